/*
 * Runs a modem call from a modal dialog. Showing the dialog with a number queues Llamar, which
 * sets the buttons and calls Dial; Dial opens the port, has the user lift the handset, sends the
 * number, waits for the answer and hangs up. Colgar doesn't touch the modem: it changes colgar_
 * and the button state, which the wait inside Dial polls. The port number lives in the general INI
 * file and is replaced there when the user picks another.
 */
#include "app/anteriores/telefono.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"

namespace vex {

namespace {
const QString kReposo = QStringLiteral("(sin espacios en blanco)");
const QString kSeccion = QStringLiteral("General");
// Used in two ways: alone it is the key of the chosen port number, and with a number appended, as
// in "Modem COM3", the key of that port's device.
const QString kClavePuerto = QStringLiteral("Modem COM");

QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, int izquierda) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  b->setGeometry(Pixeles(izquierda), Pixeles(1100), Pixeles(1200), Pixeles(400));
  // Without this, Enter in the number field would press one of the dialog's buttons.
  b->setAutoDefault(false);
  return b;
}
}  // namespace

Telefono::Telefono(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Telefono"));
  setWindowTitle(QStringLiteral("Llamada por Teléfono"));
  setFixedSize(Pixeles(4200), Pixeles(1800));
  lb_[0] = new QLabel(QStringLiteral("Número "), this);
  lb_[0]->setObjectName(QStringLiteral("Lb_0"));
  lb_[0]->setGeometry(Pixeles(150), Pixeles(300), Pixeles(800), Pixeles(300));
  status_ = new QLineEdit(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setGeometry(Pixeles(950), Pixeles(250), Pixeles(3000), Pixeles(330));
  lb_[1] = new QLabel(kReposo, this);
  lb_[1]->setObjectName(QStringLiteral("Lb_1"));
  lb_[1]->setGeometry(Pixeles(950), Pixeles(650), Pixeles(3000), Pixeles(300));
  dial_ = Boton(this, QStringLiteral("DialButton"), QStringLiteral("&Llamar"), 150);
  cancel_ = Boton(this, QStringLiteral("CancelButton"), QStringLiteral("&Colgar"), 1500);
  quit_ = Boton(this, QStringLiteral("QuitButton"), QStringLiteral("&Salir"), 2850);
  cancel_->setEnabled(false);
  connect(dial_, &QPushButton::clicked, this, &Telefono::Llamar);
  connect(cancel_, &QPushButton::clicked, this, &Telefono::Colgar);
  connect(quit_, &QPushButton::clicked, this, &QDialog::reject);
  FormInicializar(*this, 0, 0, true, true);
}

// However the dialog ends, its destruction closes the modem, including after a Dial that returned
// early with the port open.
Telefono::~Telefono() { modem_.Cerrar(); }

void Telefono::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A dialog can receive more than one show event; only the first fills the field and dials.
  if (activado_) return;
  activado_ = true;
  PunteroNormal();
  status_->setText(numero_);
  // The whole number selected on focus, so that typing replaces it.
  status_->selectAll();
  // The zero timer puts the call off until control is back in the event loop, because Llamar
  // doesn't return until the call is over and would hold up this event.
  if (!numero_.isEmpty()) QTimer::singleShot(0, this, &Telefono::Llamar);
}

void Telefono::closeEvent(QCloseEvent* e) {
  modem_.Cerrar();
  QDialog::closeEvent(e);
}

void Telefono::Llamar() {
  const QString numero = serie::LimpiarNumero(status_->text());
  status_->setText(numero);
  lb_[1]->setText(QStringLiteral("Marcando..."));
  dial_->setEnabled(false);
  quit_->setEnabled(false);
  // Must come before Dial: its wait also ends when this button is disabled, so a call started with
  // it disabled would be cut off at the first poll.
  cancel_->setEnabled(true);
  cancel_->setFocus();
  Dial(numero);
  dial_->setEnabled(true);
  quit_->setEnabled(true);
  cancel_->setEnabled(false);
  lb_[1]->setText(kReposo);
  status_->setText(numero);
}

void Telefono::Colgar() {
  // Only a request: the wait in Dial sees the flag at its next poll, clears it and goes on to hang
  // up.
  colgar_ = true;
  cancel_->setEnabled(false);
  lb_[1]->setText(kReposo);
}

void Telefono::Dial(const QString& numero) {
  modem_.Cerrar();
  QString puerto = LeerIni(FicheroIniGeneral, kSeccion, kClavePuerto).trimmed();
  if (puerto.isEmpty()) puerto = QStringLiteral("2");
  // Repeats until a port opens or fails for some reason other than being invalid or in use. With
  // the setting "abc", toInt fails, no device is tried and SelectPuerto asks at once.
  for (;;) {
    bool esNumero = false;
    const int n = puerto.toInt(&esNumero);
    // A setting that is no port number is asked for again like a port that failed.
    const auto apertura = esNumero && n >= serie::kPrimerPuerto && n <= serie::kUltimoPuerto
                              ? modem_.Abrir(DispositivoPuerto(n))
                              : serie::Modem::Apertura::PuertoNoValido;
    if (apertura != serie::Modem::Apertura::PuertoNoValido && apertura != serie::Modem::Apertura::PuertoEnUso) break;
    modem_.Cerrar();
    const int otro = SelectPuerto(puerto);
    if (otro == 0) return;
    puerto = QString::number(otro);
    // Saved before it is tried, so the choice is kept for later calls even if this port fails too
    // and the loop asks again.
    GrabarIni(FicheroIniGeneral, kSeccion, kClavePuerto, puerto);
  }
  try {
    modem_.VaciarEntrada();
    const QString aviso = QStringLiteral(
        "Para llamar por teléfono desde esta aplicación:\n\n1.- Encienda el módem.\n"
        "2.- Coja el teléfono conectado a la línea del módem.\n3.- Pulse el botón de Aceptar.");
    // Cancelling leaves before anything is dialled; the port stays open until the next Dial, the
    // close event or the destructor closes it.
    if (MsgBox(aviso, mb::OKCancelar, QStringLiteral("Marcado Automático")) != rb::Aceptar) return;
    modem_.Enviar(serie::OrdenMarcar(numero));
    const bool contestado = modem_.EsperarOk(
        [this] {
          // True ends the wait. The flag is cleared here so that this request doesn't also stop
          // the next call.
          if (!colgar_ && cancel_->isEnabled()) return false;
          colgar_ = false;
          return true;
        },
        kEsperaOkMs);
    if (contestado) lb_[1]->setText(QStringLiteral("En conexión ..."));
    // Sent whether the modem answered, the time ran out or the user cancelled.
    modem_.Enviar(serie::OrdenColgar());
    modem_.Cerrar();
  } catch (const std::exception& e) {
    // The port is released before the error is shown, and the exception stops here, so Llamar
    // still restores its buttons.
    modem_.Cerrar();
    TratarError(objectName(), QStringLiteral("Dial()"), ErrorDesde(e));
  }
}

void LlamarTelefono(const QString& numero) {
  PunteroEspera();
  // The dialog lives on the stack, so MostrarModal has to block until it is finished. The wait
  // cursor set above lasts until showEvent puts the normal one back.
  Telefono dialogo;
  dialogo.FijarNumero(numero.trimmed());
  MostrarModal(dialogo);
  PunteroNormal();
}

int SelectPuerto(const QString& fallido) {
  QString rechazado = fallido;
  for (;;) {
    const QString texto = QStringLiteral("El puerto ") + rechazado +
                          QStringLiteral(
                              " no está disponible. Seleccione el puerto donde está conectado su módem:\n"
                              "1 - COM1\n2 - COM2\n3 - COM3\n4 - COM4\netc.\n\n(ha de ser un nº del 1 al 16)");
    const QString respuesta = InputBox(texto, QStringLiteral("Seleccionar Puerto"), QStringLiteral("1")).trimmed();
    // Cancelling and a blank answer both give 0, which Dial takes as giving up.
    if (respuesta.isEmpty()) return 0;
    bool esNumero = false;
    const int n = respuesta.toInt(&esNumero);
    if (esNumero && n >= serie::kPrimerPuerto && n <= serie::kUltimoPuerto) return n;
    // The next prompt names the rejected answer instead of the port that failed first: after
    // "COM3", which is not a number, it says that port COM3 is not available.
    rechazado = respuesta;
  }
}

QString DispositivoPuerto(int puerto) {
  // For port 3 the key is "Modem COM3"; a blank value counts as no setting.
  const QString ajuste = LeerIni(FicheroIniGeneral, kSeccion, kClavePuerto + QString::number(puerto)).trimmed();
  return ajuste.isEmpty() ? serie::DispositivoPorDefecto(puerto) : ajuste;
}

}  // namespace vex
