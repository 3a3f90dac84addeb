#pragma once
// The frame every section form shares, on top of the engine's dialog: the form takes its name
// and table from the section table, knows its own section index, and lays its fields out with
// their captions. A section form is then its layout plus what it adds; the forms' table
// (secciones_entrada.h) makes it by its index.
#include <QString>
#include <functional>
#include <initializer_list>

#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "shell/etiqueta_pulsable.h"

namespace vex {

// One field of a layout: its index and the caption shown at its left (UTF-8); ancho overrides
// the column's field width (pixels).
struct CampoRotulado {
  int campo;
  const char* rotulo;
  int ancho = 0;
};

// A caption or picture of a section form, named, that runs its action on a click.
EtiquetaPulsable* CrearPulsable(const QString& nombre, const QString& texto, QWidget* padre,
                                std::function<void()> alPulsar);

class FormularioSeccionMnt : public FormularioMnt {
  Q_OBJECT
 public:
  // The form of section `indice` (0 to 13) with that caption, reaching its windows through the
  // port; its own index is its IndiceSeccion until the opener sets another.
  FormularioSeccionMnt(PuertoMnt& puerto, int indice, const QString& titulo, QWidget* padre = nullptr);

 protected:
  static constexpr int kAltoFila = 30;
  static constexpr int kAltoCampo = 22;
  // The first row of fields, under the tabs and the taxpayer title.
  static constexpr int kArriba = 78;

  // A column of fields from (x, y) downwards, one row each, in the given order (which is the
  // tab order); each caption "LbCampo_<index>" sits at the left of its field.
  void ColumnaCampos(int x, int y, int anchoRotulo, int anchoCampo, std::initializer_list<CampoRotulado> campos);

  // Forms whose pictures react to nothing: the operation pictures, the navigation pictures and
  // the help line lose their click and hover handlers (the bar labels still take the clicks).
  void SinManejadoresImagenes(bool operaciones, bool navegacion, bool ayuda);
};

}  // namespace vex
