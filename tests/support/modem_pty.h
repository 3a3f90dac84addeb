#pragma once
// A modem for the tests: the master side of a pseudo-terminal, whose slave is the device the
// program opens as its serial port. It records every byte the program writes and, when told
// to, answers "OK" to a dial command as a modem does.
#include <QByteArray>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace vex::prueba {

class ModemPty {
 public:
  explicit ModemPty(bool contesta = true);
  ~ModemPty();
  ModemPty(const ModemPty&) = delete;
  ModemPty& operator=(const ModemPty&) = delete;

  bool Valido() const { return maestro_ >= 0; }
  // The device the program opens, e.g. "/dev/pts/5".
  const QString& Dispositivo() const { return dispositivo_; }
  // Everything received so far.
  QByteArray Recibido();

 private:
  void Leer();

  int maestro_ = -1;
  // Held open so that the program closing its side does not hang the line up.
  int esclavo_ = -1;
  bool contesta_;
  bool contestado_ = false;
  QString dispositivo_;
  QByteArray recibido_;
  std::unique_ptr<QSocketNotifier> aviso_;
};

}  // namespace vex::prueba
