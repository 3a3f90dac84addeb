#pragma once
// Section 2, one row per property the taxpayer owns or lets: its identification, ownership
// and use, values, rent and expenses, the four-year carry-forward of the interest and repairs
// above the rent, and the depreciation of a let property and of its accessory items.
#include <array>

#include "calc/core/amortizacion.h"
#include "entry/sections/formulario_seccion.h"
#include "platform/base/currency.h"

class QComboBox;

namespace vex {

// The interest and repairs are deductible up to the rent; what the earlier four years left
// pending is applied first, oldest first, and this year's excess carries forward.
struct Arrastre {
  std::array<Currency, 4> aplicado;  // oldest year first
  std::array<Currency, 3> resto;     // the three later years (the oldest year's rest lapses)
  Currency pendienteEjercicio;
};
Arrastre CalcularArrastre(Currency ingresos, Currency gastos, const std::array<Currency, 4>& pendientes);

// The depreciation of an accessory item: its amounts, its days let and its special
// depreciation (any above 0 leaves no normal depreciation).
struct DatosAccesorio {
  int dias = 0;
  Currency catastral, construccion, adquisicion, gastos, mejorasAnteriores, mejorasEjercicio, especial;
};
ResultadoAmortizacion AmortizacionAccesorio(const DatosAccesorio& d, double tipo, int ejercicio);

class Inmobiliario;

// What an edition adds to the property form and its depreciation dialog, which the program of
// that edition provides (app/anteriores). The base adds nothing.
class PuertoInmobiliario {
 public:
  virtual ~PuertoInmobiliario() = default;
  // "Gastos COVID": the amount (field 201, shown with the picture "ImCovid" beside it) and the
  // lessee's NIF (field 202, hidden), both edited in the edition's dialog, which the picture
  // opens. Without them the form has neither.
  virtual bool GastosCovidDisponible() const { return false; }
  virtual void GastosCovid(Inmobiliario& formulario) {}
  // A depreciation dialog that shows one accessory item at a time: it gets the dialog and its
  // combo box "CbIn" (above the boxes "PcIn0" to "PcIn2", laid out side by side) once the fields
  // are made, and switches the boxes. Without it the boxes stay side by side, with no combo box.
  virtual bool SelectorAccesoriosDisponible() const { return false; }
  virtual void SelectorAccesorios(QWidget& dialogo, QComboBox& cbIn) {}
};

class Inmobiliario : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  // puerto: the edition's additions, which outlive the form; none, the common form.
  explicit Inmobiliario(PuertoMnt& mnt, PuertoInmobiliario* puerto = nullptr, QWidget* padre = nullptr);

  // The edition's additions the form was made with, nothing without them.
  PuertoInmobiliario* Puerto() const { return puerto_; }

  // Its checks; which value the calculation uses and the repair total into its detail on a
  // save; the carry-forward shown again on display.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) override;
  void MostrarExtra(jet::Recordset& rs) override;
  void Cmp_Change(int indice) override;
  // The detail dialogs by picture index 0 to 5, each with its field highlighted meanwhile; an
  // accessory item has none.
  void ImSel_Click(int indice);
  // The property an accessory item belongs to, from the taxpayer's let properties.
  void Im_Click();
  // The cadastre office's site ([General] "WebCatastro"; none set, nothing opens).
  void ImRegula_Click();

  // The derived fields; the dialogs call the totals once they have copied their amounts in.
  void CalculoPendiente();
  void Total_GastosReparacion();
  // "P" personal services, "C" contract formalisation, "J" legal defence.
  void Total_Otros(const QString& clase);
  void Total_Amortizacion();
  // Item 10 the property, 23, 63 and 89 the accessory items 1 to 3: writes the item's base and
  // normal depreciation and returns the normal depreciation without the dated improvements.
  Currency Amortizacion(int item);

 protected:
  void changeEvent(QEvent* evento) override;
  // The detail dialog of a picture index 0 to 5 over the form, modally: the tenants, the expenses
  // "R" and "P", the depreciation, the expenses "C" and "J" (inmobiliario_detalle.h).
  virtual void AbrirDetalle(int indice);

 private:
  Currency Importe(int campo) const;
  void Escribir(int campo, Currency importe);
  void SegundoTitular();
  void Accesorio();

  PuertoInmobiliario* puerto_;
};

}  // namespace vex
