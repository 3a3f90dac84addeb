#pragma once
// A CUPS scheduler of the test's own: cupsd in the foreground on 127.0.0.1 with its
// configuration and folders in a temporary folder, one raw queue whose device is a socket
// listener of the test, which keeps the bytes of every job it receives. CUPS_SERVER points at
// the scheduler while it runs; destroying it stops the scheduler and puts CUPS_SERVER back.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace vex::prueba {

class CupsPrueba {
 public:
  // The queue's name.
  explicit CupsPrueba(const QString& cola = QStringLiteral("Matricial"));
  ~CupsPrueba();
  CupsPrueba(const CupsPrueba&) = delete;
  CupsPrueba& operator=(const CupsPrueba&) = delete;

  // Whether the scheduler runs and takes jobs; otherwise Error() says what failed.
  bool Listo() const;
  QString Error() const;
  QString Cola() const;
  // Waits until at least n jobs have reached the listener (false after the time limit); the
  // jobs' bytes in the order they arrived.
  bool EsperarTrabajos(int n, int milisegundos = 30000) const;
  std::vector<QByteArray> Trabajos() const;
  // The scheduler's log, for a failing test's message.
  QString Registro() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vex::prueba
