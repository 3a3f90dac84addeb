#pragma once
// The frame every section form shares, on top of the engine's dialog: the form takes its name
// and table from the section table, knows its own section index, and lays its fields out with
// their captions. A section form is then its layout plus what it adds, and one registration.
#include <QString>
#include <initializer_list>
#include <memory>
#include <set>

#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"

namespace vex {

// One field of a layout: its index and the caption shown at its left (UTF-8); ancho overrides
// the column's field width (pixels).
struct CampoRotulado {
  int campo;
  const char* rotulo;
  int ancho = 0;
};

class FormularioSeccionMnt : public FormularioMnt {
  Q_OBJECT
 public:
  // The form of section `indice` (0 to 13) with that caption; its own index is its
  // IndiceSeccion until the opener sets another.
  FormularioSeccionMnt(int indice, const QString& titulo, QWidget* padre = nullptr);

  void Cmp_GotFocus(int indice) override;
  void Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) override;
  // The picker of the field the picker button serves (its index in the button's Tag).
  virtual void ImBrw_Click() {}

 protected:
  static constexpr int kAltoFila = 30;
  static constexpr int kAltoCampo = 22;
  // The first row of fields, under the tabs and the taxpayer title.
  static constexpr int kArriba = 78;

  // A column of fields from (x, y) downwards, one row each, in the given order (which is the
  // tab order); each caption "LbCampo_<index>" sits at the left of its field.
  void ColumnaCampos(int x, int y, int anchoRotulo, int anchoCampo, std::initializer_list<CampoRotulado> campos);

  // Fields whose text Enter (without Shift, Ctrl or Alt) checks as a NIF, adding or checking its
  // letter, before the key moves on.
  void CamposNif(std::initializer_list<int> campos) { camposNif_.insert(campos); }

  // The picker button "ImBrw" beside these fields: when one of them gets the focus the button
  // shows at its right (separacion twips after it, 15 twips above, the picture's width and the
  // field's height + 30 twips) with the field's index in its Tag; any other field hides it.
  // Ctrl+L on a field of conCtrlL is swallowed and runs ImBrw_Click.
  void CamposConSelector(std::initializer_list<int> campos, std::initializer_list<int> conCtrlL = {},
                         int separacion = 30);

  // Forms whose pictures react to nothing: the operation pictures, the navigation pictures and
  // the help line lose their click and hover handlers (the bar labels still take the clicks).
  void SinManejadoresImagenes(bool operaciones, bool navegacion, bool ayuda);

 private:
  std::set<int> camposNif_;
  std::set<int> camposSelector_;
  std::set<int> camposCtrlL_;
  int separacionSelector_ = 30;
};

// Registers the form class F (default-constructible) for its section.
template <typename F>
void RegistrarSeccion(int indice) {
  RegistrarFormularioSeccion(indice, [] { return std::make_unique<F>(); });
}

}  // namespace vex
