#pragma once
// "Llamada por Teléfono": dials a number through the modem so that the user speaks on the
// handset of the same line. The modem dials, returns to command mode and hangs up.
#include <QDialog>
#include <QString>

#include "platform/serial/modem.h"
#include "shell/tel_email.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vex {

class Telefono : public QDialog {
 public:
  // How long the dial waits for the modem's "OK" before hanging up.
  static constexpr int kEsperaOkMs = 60000;

  explicit Telefono(QWidget* parent = nullptr);
  ~Telefono() override;

  // The number the dialog dials as soon as it is shown (none: it waits for the user).
  void FijarNumero(const QString& numero) { numero_ = numero; }

  // "&Llamar": cleans the number in the field and dials it.
  void Llamar();
  // "&Colgar": stops the wait for the modem's answer.
  void Colgar();

  QLineEdit* Status() const { return status_; }
  QLabel* Lb(int i) const { return lb_[i]; }
  QPushButton* DialButton() const { return dial_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* QuitButton() const { return quit_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Dial(const QString& numero);

  QString numero_;
  bool activado_ = false;
  bool colgar_ = false;
  serie::Modem modem_;
  QLineEdit* status_;
  QLabel* lb_[2];
  QPushButton *dial_, *cancel_, *quit_;
};

// The hourglass, the trimmed number handed to the dialog and the dialog shown modally.
void LlamarTelefono(const QString& numero);

// The telephone list's dialer in an edition with the modem: LlamarTelefono.
class MarcadorModem : public MarcadorTelefono {
 public:
  bool Disponible() const override { return true; }
  void Marcar(const QString& numero) override { LlamarTelefono(numero); }
};

// Asks for the port of the modem after the given one failed: 1 to 16, or 0 when the user gives up.
int SelectPuerto(const QString& fallido);

// The device of a port number: the setting "Modem COMn" of VEX.INI, else /dev/ttyS(n-1).
QString DispositivoPuerto(int puerto);

}  // namespace vex
