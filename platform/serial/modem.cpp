#include "platform/serial/modem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSerialPort>

#include "platform/base/error.h"

namespace vex::serie {

QString DispositivoPorDefecto(int puerto) { return QStringLiteral("/dev/ttyS%1").arg(puerto - 1); }

QString LimpiarNumero(const QString& numero) {
  QString limpio;
  for (const QChar c : numero.trimmed()) {
    if (c != u' ' && c != u'.' && c != u'-' && c != u'(' && c != u')') limpio += c;
  }
  return limpio;
}

QByteArray OrdenMarcar(const QString& numero) { return "ATDT" + numero.toLatin1() + ";\r"; }

QByteArray OrdenColgar() { return QByteArrayLiteral("ATH\r"); }

Modem::Modem() : puerto_(std::make_unique<QSerialPort>()) {}

Modem::~Modem() { Cerrar(); }

Modem::Apertura Modem::Abrir(const QString& dispositivo) {
  Cerrar();
  respuesta_.clear();
  puerto_->setPortName(dispositivo);
  if (!puerto_->open(QIODevice::ReadWrite)) {
    switch (puerto_->error()) {
      case QSerialPort::DeviceNotFoundError: return Apertura::PuertoNoValido;
      case QSerialPort::PermissionError: return Apertura::PuertoEnUso;
      default: return Apertura::OtroError;
    }
  }
  const bool ajustado = puerto_->setBaudRate(QSerialPort::Baud9600) && puerto_->setDataBits(QSerialPort::Data8) &&
                        puerto_->setParity(QSerialPort::NoParity) && puerto_->setStopBits(QSerialPort::OneStop) &&
                        puerto_->setFlowControl(QSerialPort::NoFlowControl);
  if (!ajustado) {
    puerto_->close();
    return Apertura::OtroError;
  }
  return Apertura::Abierto;
}

bool Modem::Abierto() const { return puerto_->isOpen(); }

void Modem::Cerrar() {
  if (puerto_->isOpen()) puerto_->close();
}

QString Modem::TextoError() const { return puerto_->errorString(); }

namespace {
// The run-time error of a port that is not open or that the system refused.
[[noreturn]] void FalloPuerto(const QSerialPort& puerto) {
  throw Error(err::DispositivoNoPreparado, QStringLiteral("%1: %2 (%3)")
                                               .arg(DescripcionError(err::DispositivoNoPreparado),
                                                    puerto.portName(), puerto.errorString()));
}
}  // namespace

void Modem::VaciarEntrada() {
  if (!puerto_->isOpen()) FalloPuerto(*puerto_);
  puerto_->clear(QSerialPort::Input);
  puerto_->readAll();
  respuesta_.clear();
}

void Modem::Enviar(const QByteArray& orden) {
  if (!puerto_->isOpen() || puerto_->write(orden) != orden.size()) FalloPuerto(*puerto_);
  // The command must be on the line before the caller waits for the answer or closes the port.
  while (puerto_->bytesToWrite() > 0) {
    if (!puerto_->waitForBytesWritten(1000)) FalloPuerto(*puerto_);
  }
}

bool Modem::EsperarOk(const std::function<bool()>& parar, int limiteMs) {
  if (!puerto_->isOpen()) FalloPuerto(*puerto_);
  const QDeadlineTimer limite(limiteMs);
  while (!limite.hasExpired()) {
    puerto_->waitForReadyRead(20);
    respuesta_ += puerto_->readAll();
    if (respuesta_.contains("OK")) return true;
    QCoreApplication::processEvents();
    if (parar && parar()) return false;
  }
  return false;
}

}  // namespace vex::serie
