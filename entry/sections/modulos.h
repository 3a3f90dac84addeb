#pragma once
// Section 5: business activities whose net yield is worked out by modules. The user types the
// heading; the form shows its description, module definitions and unit yields from the edition's
// legal table (LegalRenta) and works out each module's yield from the units typed. Two kinds of
// heading have a regularisation dialog: the staff headings with two staff modules (ImRegulaEspe)
// and the restaurant and café headings (Mesas, the tables of module 4); the staff dialog of
// module 1 (ImRegula) serves every heading. Saving a row derives its declaration columns.
#include <QString>

#include "entry/engine/dialogo_detalle.h"
#include "entry/engine/registro_mnt.h"
#include "entry/sections/formulario_seccion.h"
#include "platform/base/currency.h"
#include "platform/jet/dao.h"

class QLabel;

namespace vex {

struct LeyEntradaModulos;

class Modulos : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  explicit Modulos(PuertoMnt& puerto, QWidget* padre = nullptr);
  ~Modulos() override;

  // The two fixed heading lists.
  static bool EpigrafePersonal(const QString& epigrafe);
  static bool EpigrafeMesas(const QString& epigrafe);

  // Field i + 14 = units of field i times the unit yield of field i + 7 (units fields 14 to 20).
  void CalRdtoModulo(int indice);
  // The fields a newly accepted heading starts from.
  void IniCamposPan();
  // Opens the staff dialog: 1 module 1 alone, 2 and 3 module 1 or 2 of a staff heading.
  void LlamarRegularizacion(int modo);
  // The heading's description, definitions and unit yields from LegalRenta (positioned).
  void PresentarEpigrafe(bool limpiar);
  // Looks the heading up and, when it changed, asks whether to start the module data afresh.
  bool ValidarEpigrafe(const QString& epigrafe);
  // Field 47 "No" empties and disables field 48.
  void ReglaLorca();
  const QString& EpigrafeRecordado() const { return recordado_; }

  // Its checks, its derived columns (DerivadosModulos) and the Lorca rule on display.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) override;
  void MostrarExtra(jet::Recordset& rs) override;
  void Cmp_Change(int indice) override;
  void Cmp_GotFocus(int indice) override;
  void Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) override;
  void Cmp_LostFocus(int indice) override;
  void Cmp_KeyPress(int indice, int& caracter) override;
  void LbMov_Click(int indice) override;
  void LbOp_Click(int indice) override;
  void ImBrw_Click() override;
  void ImRegula_Click();
  void ImRegulaEspe_Click();
  void Mesas_Click();

 protected:
  bool AbrirTablas() override;
  bool PrimeraPresentacion() override;
  void done(int resultado) override;

 private:
  // The remembered heading is the trimmed heading of the row shown.
  void RecordarEpigrafe();
  // ImRegulaEspe for a staff heading, else Mesas for a table heading, else neither.
  void ImagenEspecial();
  void OcultarImagenesEspeciales();

  jet::Recordset legal_;
  QString recordado_;
};

// "Regularización Personal Asalariado": hours worked into staff units and the employment
// incentive. Its Tag is the mode ("1", "2", "3"); LbRUni carries the unit yield's text.
class RegulaPerAsa : public DialogoDetalle {
  Q_OBJECT
 public:
  RegulaPerAsa(Modulos& modulos, int modo, const QString& rendimientoUnidad);

  // The employment scale: each band of the staff units at its own rate.
  static double AplicarEscala(const LeyEntradaModulos& ley, double unidades);
  void RegularizacionPerAsa();
  void RegularizacionPerAsaEsp(int modulo);
  void CmOp_Click(int indice) override;

 protected:
  void DefinirCampos() override;
  void AlActivar() override;
  bool Comprobar(Validacion&) override { return true; }
  void Cmp_KeyPress(int indice, int& caracter) override;

 private:
  void Recalcular();
  // Staff units of the hours typed; false when the agreed hours are 0.
  bool UnidadesActuales();
  Currency CampoPadre(int indice) const;

  Modulos& modulos_;
  int modo_;
  bool sinCalculo_ = false;
  Currency actual_, anterior_, incentivo_;
  QLabel* lbActual_ = nullptr;
  QLabel* lbIncentivo_ = nullptr;
  QLabel* lbRUni_ = nullptr;
};

// "MESAS": seats per table, tables and days into the table units of module 4.
class RegulaMesas : public DialogoDetalle {
  Q_OBJECT
 public:
  explicit RegulaMesas(Modulos& modulos);

  void CalculaUni();
  void CmOp_Click(int indice) override;
  // The units as the dialog shows them (LbIncen).
  QString TextoUnidades() const;

 protected:
  void DefinirCampos() override;
  void AlActivar() override;
  bool Comprobar(Validacion&) override { return true; }
  void Cmp_KeyPress(int indice, int& caracter) override;

 private:
  Modulos& modulos_;
  bool sinCalculo_ = false;
  QLabel* lbUnidades_ = nullptr;
};

// The full-year value whose prorating over the days, cut to hundredths, gives back the units:
// the search climbs a cent at a time from the estimate minus a cent, and stops at the first
// candidate that reaches the units, or after a bounded number of steps.
Currency AnualizarUnidades(Currency valor, int base, Currency unidades, int dias, int diasEjercicio);

// The derived columns of a row being saved (in edit mode): staff hours, module units and days,
// the season, then the activity flags and corrector-index codes.
void DerivadosModulos(QWidget& formulario, jet::Recordset& rs, PasosGrabar& pasos);

}  // namespace vex
