#pragma once
// Section 4: activities whose net yield is worked out by direct estimation. Three totals of the
// form (other income, other expenses, other staff expenses) are no columns: each sums the
// hidden detail fields that its dialog edits, and is shown again after every display and every
// accepted dialog. The heading field takes its code and description from the heading picker of
// the activity's kind.
#include <QString>

#include "entry/engine/dialogo_detalle.h"
#include "entry/sections/formulario_seccion.h"

namespace vex {

class Directa : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  // The display totals and the detail fields behind each.
  static constexpr int kTotalIngresos = 11, kTotalGastos = 45, kTotalPersonal = 46;

  explicit Directa(PuertoMnt& puerto, QWidget* padre = nullptr);

  // The heading family of an activity kind ("A01" 6, "A02" 7, "A03" 1, "A05" 2, "A04" 3, else 0).
  static int TipoActividad(const QString& texto);

  void Total_OtrosIngresos();
  void Total_OtrosGastos();
  void Total_OtrosGastosPersonal();

  // Its checks and its totals on display.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void MostrarExtra(jet::Recordset& rs) override;
  void Cmp_KeyPress(int indice, int& caracter) override;
  void ImBrw_Click() override;
  // 0 other staff expenses (field 46), 1 other income (11), 2 other expenses (45).
  void ImSel_Click(int indice);

 private:
  void Total(int total, std::initializer_list<int> detalle);
};

// One detail dialog of Directa: its fields copy the form's hidden fields; no checks.
class MasDatosDirecta : public DialogoDetalle {
  Q_OBJECT
 public:
  // 0 other staff expenses, 1 other income, 2 other expenses.
  MasDatosDirecta(Directa& directa, int cual);

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion&) override { return true; }
  void TotalesPadre() override;

 private:
  int cual_;
};

}  // namespace vex
