#pragma once
// Modes 3 and 9 run the browser in a process of its own, so that its window can outlive the
// helper (the main program waits for the helper to end). The helper starts its own program
// detached with kInterruptorAparte, the local socket's name and a command line of its own whose
// "/R=" is a new secret file with the reference; the browser process checks the reference,
// downloads (3) or opens the view page (9) in one profile, sends one report over the socket and
// then stays while its window is shown: a hidden mode 3 ends at once.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace vex::nubo {

inline constexpr const char* kInterruptorAparte = "--navegador-aparte";

struct InformeAparte {
  enum class Tipo : qint32 { Hecho, Rechazo, Fallo };
  Tipo tipo = Tipo::Fallo;
  qint32 numero = 0;      // the agency's code (Rechazo) or the run-time error (Fallo)
  QString descripcion;    // the agency's description or the error's
  QString direccion;      // the address the browser was last sent to
  QByteArray texto;       // mode 3: the download's text (Windows-1252, CR LF)
};

// The helper's side: starts the program with that line and waits, with window events turning,
// at most esperaMs for the report; nothing when the process could not start, ended without a
// report or the time ran out.
std::optional<InformeAparte> EjecutarAparte(const QString& programa, const QString& linea, int esperaMs);

// The browser process (arguments after the program's name: kInterruptorAparte, socket, line);
// returns the exit code once its window is gone.
int ProcesoAparte(const QStringList& argumentos);

}  // namespace vex::nubo
