#pragma once
// A modem on a serial port, driven with text commands at 9600 bauds, 8 data bits, no parity,
// one stop bit. The program dials a telephone number with it so that the user speaks on the
// handset on the same line: the modem dials, returns to command mode and hangs up.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;

namespace vex::serie {

// The program's port numbers, as the user knows them ("COM1" to "COM16").
inline constexpr int kPrimerPuerto = 1, kUltimoPuerto = 16;

// The device of a port number when the settings name none: COMn is /dev/ttyS(n-1).
QString DispositivoPorDefecto(int puerto);

// The number as the modem dials it: blanks, dots, dashes and brackets removed.
QString LimpiarNumero(const QString& numero);

// "ATDT<number>;" CR: tone dialling, back to command mode after dialling.
QByteArray OrdenMarcar(const QString& numero);
// "ATH" CR.
QByteArray OrdenColgar();

class Modem {
 public:
  // How opening the port ended; the two failures the user can mend by naming another port are
  // told apart from the rest.
  enum class Apertura { Abierto, PuertoNoValido, PuertoEnUso, OtroError };

  Modem();
  ~Modem();
  Modem(const Modem&) = delete;
  Modem& operator=(const Modem&) = delete;

  Apertura Abrir(const QString& dispositivo);
  bool Abierto() const;
  void Cerrar();
  // What the last failure said.
  QString TextoError() const;

  // These raise vex::Error when the port is not open or the system refuses.
  void VaciarEntrada();
  void Enviar(const QByteArray& orden);

  // Reads what the modem answers, processing window events meanwhile, until the answer holds
  // "OK" (true), until parar() says so, or until the time limit passes (false).
  bool EsperarOk(const std::function<bool()>& parar, int limiteMs);
  // Everything the modem answered so far.
  const QByteArray& Respuesta() const { return respuesta_; }

 private:
  std::unique_ptr<QSerialPort> puerto_;
  QByteArray respuesta_;
};

}  // namespace vex::serie
