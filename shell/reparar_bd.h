#pragma once
// The window in which the user repairs and compacts a database file that start-up found
// damaged. Start-up shows it modally (MostrarModal) once the shared databases are closed:
//   RepararBD w; MostrarModal(w);
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vex {

class EtiquetaPulsable;

class RepararBD : public QDialog {
 public:
  explicit RepararBD(QWidget* parent = nullptr);

  // "Inicio": after the user agrees to replace the file, repairs it and compacts it; the file
  // as it was is kept beside it ("MDB2.CPY") until the repaired one is in place.
  void OpRepararBD();
  // The picture: a file chooser (shown modally, object name "SeleccionarMdb") starting in the
  // field's folder.
  void SeleccionarMdb();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Terminar();

  QLineEdit* cmp_;
  EtiquetaPulsable* image1_;
  QLabel* lb_;
  QPushButton* inicio_;
  QPushButton* salir_;
};

}  // namespace vex
