#pragma once
// The movable-capital form and the other-wealth-data form: both pick the country of their
// field 34 from the edition's country list, and the movable-capital form locks its second
// holder when the row is an attribution of income (a share and the entity's NIF).
#include <vector>

#include "entry/sections/formulario_seccion.h"

namespace vex {

// A section form whose field 34 takes a country code from the country picker (Ctrl+L or the
// button beside it); the picker's mode says into which form's field the code goes.
class SeccionConPais : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  SeccionConPais(PuertoMnt& puerto, int indice, const QString& titulo, const QString& modoPais,
                 QWidget* padre = nullptr);
  void ImBrw_Click() override;

 private:
  QString modoPais_;
};

// Section 3, one row per account, security, insurance or dividend.
class Mobiliario : public SeccionConPais {
  Q_OBJECT
 public:
  explicit Mobiliario(PuertoMnt& puerto, QWidget* padre = nullptr);
  // Its checks, and the second-holder rule on display.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void MostrarExtra(jet::Recordset& rs) override;
  void Cmp_Change(int indice) override;

 private:
  void SegundoTitular();
};

// Section 12, one row per item of wealth or debt entered nowhere else.
class OtrosDatos : public SeccionConPais {
  Q_OBJECT
 public:
  explicit OtrosDatos(PuertoMnt& puerto, QWidget* padre = nullptr);
  QList<ReglaValidacion> ReglasValidacion() const override;
};

// The display texts the rules of both forms compare a list field with, and the list each belongs
// to: a text that is no item of its list would silently switch its rule off.
struct TextoComparado {
  const char* lista;
  const char* texto;
};
const std::vector<TextoComparado>& TextosComparados();

// An attribution of income (a share above 0 and the entity's NIF) has no second holder: field 6
// and its caption "Lb_24" are locked and the field blanked; otherwise both are enabled.
void SegundoTitularAtribucion(FormularioMnt& f, int porcentaje, int nif);

}  // namespace vex
