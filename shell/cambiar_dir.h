#pragma once
// The window in which the user changes the data folder (and, for the next start, the program
// folder). Accepting prepares the new data folder, makes it RutaDatos, closes the databases
// and leaves the folder in FormResult; the opener reopens the databases.
#include <QDialog>
#include <array>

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

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Abrir(int indice);

  std::array<QLineEdit*, 3> cmp_{};
  std::array<QLabel*, 2> lb_{};
  Shape* shCmp_;
  bool activado_ = false;
};

}  // namespace vex
