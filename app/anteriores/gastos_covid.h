#pragma once
// "Gastos COVID" of the fiscal-year 2021 property form: the lessee's NIF and the amount of the
// rent expense. The dialog keeps nothing of its own: it edits the property form's fields 202
// (NIF) and 201 (amount), which the form stores with its row.
#include "entry/engine/dialogo_detalle.h"

namespace vex {

class MasDatosInmCovid : public DialogoDetalle {
  Q_OBJECT
 public:
  static constexpr int kCampoImporte = 201, kCampoNif = 202;
  // The property form's field that says the property is an accessory of another ("Sí").
  static constexpr int kCampoAccesorio = 34;

  explicit MasDatosInmCovid(QWidget& inmobiliario);

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion& v) override;
};

// The click on the picture beside "Gastos COVID": an accessory property is told to give its
// expenses on the main property; otherwise the dialog, with the amount field highlighted
// meanwhile, and the focus back on it afterwards.
void AbrirGastosCovid(QWidget& inmobiliario);

}  // namespace vex
