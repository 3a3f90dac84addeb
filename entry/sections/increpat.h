#pragma once
// Section 8, the capital gains and losses: one row per transmission, prize, subsidy or other
// gain. A row carries at most one subsidy, whose year, total and pending amount are edited in
// a dialog opened from the subsidy's field; the amounts of an instalment sale still to be
// collected are edited in another, opened from field 20.
#include <functional>
#include <vector>

#include "entry/engine/dialogo_detalle.h"
#include "entry/sections/formulario_seccion.h"
#include "entry/sections/informe_ganancia.h"

namespace vex {

class IncrePat : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  // The fields that hold a subsidy or public aid, in the order the checks name them.
  static constexpr int kSubvenciones[5] = {11, 45, 6, 61, 48};
  // Field 20, the amount pending collection: the sum of fields 55 to 59.
  static constexpr int kPendienteCobro = 20;

  // What "Informe" runs on the form: the calculation report unless a test hands another; empty,
  // nothing.
  using Informe = std::function<void(IncrePat&)>;
  explicit IncrePat(PuertoMnt& puerto, Informe informe = InformeCalculoGanancia, QWidget* padre = nullptr);

  // Its checks, and what runs after every display.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void MostrarExtra(jet::Recordset& rs) override;
  void Cmp_KeyPress(int indice, int& caracter) override;
  void Cmp_Change(int indice) override;
  // The subsidy dialog of the field in the button's Tag.
  void ImBrw_Click() override;
  // 0 the help document, 1 the amounts pending collection.
  void ImSel_Click(int indice);
  // The calculation report of the row ("Informe").
  void ImCalculo_Click();

  // True when that field holds an amount, or when no subsidy field does: a row holds one subsidy.
  bool NingunImporteInformado(int indice) const;
  void Total_PendienteCobro();
  // An attribution of income (a share with "Atribución de rentas") has no second holder.
  void SegundoTitular();

 protected:
  // The first activation also brings "Informe" to the front; wider than the frame's forms, the
  // form keeps itself on the screen.
  bool PrimeraPresentacion() override;

 private:
  void AbrirSubvencion(int indice);

  Informe informe_;
};

// The subsidy of one field of the form (its index in the dialog's Tag): year, total, the amount
// applied this year and what stays pending.
class MasDatosGPSubvenciones : public DialogoDetalle {
  Q_OBJECT
 public:
  MasDatosGPSubvenciones(QWidget& increPat, int campo);

  // The total is at least the applied amount; in the fiscal year the rest is pending.
  void AsignarValores();

 protected:
  void DefinirCampos() override;
  void AlActivar() override;
  bool Comprobar(Validacion& v) override;

 private:
  bool reaccionar_ = false;
};

// Up to four later years with the amount to collect in each, and a remainder.
class MasDatosGPPendientes : public DialogoDetalle {
  Q_OBJECT
 public:
  explicit MasDatosGPPendientes(QWidget& increPat);

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion& v) override;
  void TotalesPadre() override;
};

// The list codes the checks compare, with the list each must belong to.
struct CodigoComparado {
  const char* lista;
  const char* codigo;
};
const std::vector<CodigoComparado>& CodigosComparadosIncrePat();

}  // namespace vex
