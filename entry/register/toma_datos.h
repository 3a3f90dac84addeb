#pragma once
// The blank data-collection sheets: chosen data-entry screens printed as forms to fill by hand,
// each a landscape sheet drawn from the form's own controls (its captions in their fonts, an
// empty box at every field, the number of its value list in the boxes of list fields) with a
// legend of those lists at its foot. Nothing is read from the databases.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "entry/engine/campos.h"

class QCheckBox;
class QLineEdit;

namespace vex {

class PaginaTwips;
class PuertoMnt;

// The value lists of one sheet, numbered from 0 in the order their fields are met.
class LeyendaToma {
 public:
  static constexpr int kListas = 8;   // lists the legend holds and prints
  static constexpr int kTextos = 25;  // display texts printed per list
  static constexpr int kCorte = 34;   // characters a display text keeps

  // The number of the list (the items after the width and rows in a list field's Tag), added with
  // the next number when new; -1 once the legend holds kListas others.
  int Numero(const QString& lista);
  int Listas() const { return int(listas_.size()); }
  // Its display texts as printed: cut to kCorte, a blank one "(en blanco)", at most kTextos.
  const QStringList& Textos(int numero) const { return textos_[numero]; }
  // min(longest text, 35) × 80 + 100 twips.
  int AnchoColumna(int numero) const;
  // The lists side by side from x 200, each "(n)" and its texts one a line, from y down.
  void Imprimir(PaginaTwips& pagina, double y) const;

 private:
  QStringList listas_;
  std::vector<QStringList> textos_;
};

// Run before each sheet's job starts, with the form's name; the program runs nothing. Tests point
// the printer at a file of its own for every job through it.
using AntesDeHoja = std::function<void(const QString& formulario)>;

// One sheet of a loaded, hidden form as one print job on the program's printer: any form, the
// regional-deductions form for one community (its frame only), the quota-deductions form with
// its first class panel. A job the printer cannot start or that ends in error raises
// err::ErrorImpresora; any other failure while drawing is passed over.
void ImprimirHojaToma(QWidget& formulario, const AntesDeHoja& antes = {});
void ImprimirPantallaAuto(QWidget& formulario, int region, const AntesDeHoja& antes = {});
void ImprimirPantallaDedCuota(QWidget& formulario, const AntesDeHoja& antes = {});

// "Toma Previa de Datos": the boxes "ChOp_0" (the taxpayer form) to "ChOp_14" (section 13),
// the copies "Cmp_0" and the community of the regional sheet "Cmp_1" (enabled while box 12 is
// ticked), "CmOp_0" "&Salir" and "CmOp_1" "&Imprimir".
class TomaDeDatos : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kCasillas = 15;
  static constexpr int kCasillaAuto = 12;

  // formularios: the data-entry forms' windows, of which the sheets take the section forms and
  // the edition's look; it outlives the dialog. antes: run before each sheet's job.
  explicit TomaDeDatos(PuertoMnt& formularios, QWidget* padre = nullptr, AntesDeHoja antes = {});

  QCheckBox* ChOp(int indice) const;
  QLineEdit* Cmp(int indice) const;

  // Prints the ticked screens, once per copy each.
  void OpImprimir();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void ImprimirSeleccion(int copias, int region);

  PuertoMnt& formularios_;
  AntesDeHoja antes_;
};

// Main-menu entry 14: the dialog modally, over the forms' windows (which outlive it).
void AbrirTomaDeDatos(PuertoMnt& formularios);

}  // namespace vex
