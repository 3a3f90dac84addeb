#pragma once
// The window in which the user changes the data folder (and, for the next start, the program
// folder). Accepting prepares the new data folder, makes it RutaDatos and closes the databases;
// the opener reopens them.
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;

namespace vex {

class Shape;

class CambiarDir : public QDialog {
 public:
  explicit CambiarDir(QWidget* parent = nullptr);

  // The "Aceptar" button's check and change; true closes the window.
  bool AceptarDirectorios();
  // Browsing for the data folder (0) or the program folder (1) with SelecDir.
  void Examinar(int campo);
  // The new data folder once accepted; nothing while the user has not accepted one.
  const std::optional<QString>& CarpetaNueva() const { return carpetaNueva_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Abrir(int indice);

  std::array<QLineEdit*, 3> cmp_{};
  std::array<QLabel*, 2> lb_{};
  Shape* shCmp_;
  bool activado_ = false;
  std::optional<QString> carpetaNueva_;
};

// The window shown modally (menu entry 110, F3, the data-folder label, a failed start-up): the
// new data folder when accepted, nothing when the user left.
std::optional<QString> MostrarCambiarDir();

}  // namespace vex
