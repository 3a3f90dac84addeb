#pragma once
// The window in which the user picks the colour theme of this edition.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace vex {

class EtiquetaPulsable;
class Shape;

class Colores : public QDialog {
 public:
  explicit Colores(QWidget* parent = nullptr);

  // Marks the theme: the marker LbSel beside its picture, the index in its tag.
  void SelecColor(int indice);
  // Frames the theme's picture with Sh.
  void SituarSh(int indice);
  // The marked theme; -1 when none.
  int Marcado() const;

 private:
  void GrabarColor();

  std::array<EtiquetaPulsable*, 4> imCol_{};
  EtiquetaPulsable* lbSel_;
  Shape* sh_;
  QLabel* lbTexto_;
  QPushButton* cmdSalir_;
};

}  // namespace vex
