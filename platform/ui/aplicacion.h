#pragma once
// The application object of every program with windows. Qt ends a program when an exception
// leaves an event handler or a slot; every routine traps its own errors, and what one lets
// through is caught here, handed to the report of untrapped errors the program built it with,
// and the program goes on with the next event.
//
// SIGTERM, SIGINT and SIGHUP end the event loops instead of the process, so that the program
// ends as it does when the user leaves it: its windows and databases close and the working files
// beside the data go. A second signal while that runs ends the process at once.
#include <QApplication>
#include <functional>

#include "platform/base/error.h"

class QSocketNotifier;

namespace vex {

// Where an error that reached the application object goes: modulo is the caption of the window
// the event was for, rutina names the object and the event ("CmOp_1_MouseButtonRelease()").
// Nothing can be repeated there, so a retry is never offered. The program gives its error-report
// window (shell/errores.h); without one the common report (TratarError) gets it.
using InformeNoAtrapado = std::function<void(const QString& modulo, const QString& rutina, const Error& error)>;

class Aplicacion : public QApplication {
 public:
  // A test runner leaves the signals alone: they end it as they end any console program.
  enum class Senales { TerminanLosBucles, SinAtender };
  Aplicacion(int& argc, char** argv, InformeNoAtrapado informe = {}, Senales senales = Senales::TerminanLosBucles);
  ~Aplicacion() override;
  bool notify(QObject* receptor, QEvent* evento) override;

  // QApplication::exec(), but a signal that came during start-up (a dialog's loop ended for it,
  // or none was running) ends it at once.
  static int exec();
  // The signal that ended the event loops, 0 while none has.
  static int Senal();
  // What the program returns after that signal, as a shell reports a process it ended: 128 + it.
  static int CodigoSalida(int senal) { return 128 + senal; }

 private:
  void AtenderSenal();
  InformeNoAtrapado informe_;
  QSocketNotifier* aviso_ = nullptr;
};

// What the application object does with an error that escaped while delivering that event
// (the module and routine as above; for an object without a window the module is its name):
// the report given, else the common report.
void TratarErrorNoAtrapado(const QObject* receptor, const QEvent* evento, const Error& error,
                           const InformeNoAtrapado& informe);

}  // namespace vex
