#pragma once
// The members of the taxpayer's family unit other than the declarant (the spouse, the
// children, the ascendants and others), one row each of MiembrosUF: section 0 of a return. The
// joint return, the family minimums and the family deductions of the calculation read them.
// The form adds to the section frame the fields that follow the relationship, the pickers, the
// disability, nursery and maternity buttons and the default of who applies a child's
// maternity deduction.
#include <QString>
#include <functional>
#include <optional>

#include "entry/engine/formulario_mnt.h"
#include "entry/register/mas_datos.h"

class QLabel;

namespace vex {

class MiembrosUF;

// The windows this form opens that higher modules of the register and the program provide:
// whoever builds the form hands them over. The base opens none.
class PuertoMiembrosUF : public PuertoCotizaciones {
 public:
  // The street-type picker in that mode ("UF"): it writes field 15 of the form itself.
  virtual void TipoDeVia(QWidget& formulario, const QString& modo) {}
  // The municipality picker over the form, its start the text of the field: the choice
  // (code;name;province;), nothing when the user left.
  virtual std::optional<QString> TipoMuni(QWidget& formulario, const QString& argumento) { return std::nullopt; }
  // The country picker in that mode ("UE"): it writes field 54 itself.
  virtual void TipoPais(QWidget& formulario, const QString& modo) {}
  // The maternity and nursery contribution forms, quien = who applies the deduction (field 52's
  // text); they read and write the fields of this form, which stays loaded underneath.
  virtual void CotizacionesMat(QWidget& formulario, const QString& quien) {}
  virtual void CotizacionesGuar(QWidget& formulario, const QString& quien) {}
  // Whether the edition's form has the contributions button ("Cotizaciones" and the picture
  // beside field 51, shown for every member); with it the button's click replaces the
  // maternity form there.
  virtual bool CotizacionesMiembroDisponible() const { return false; }
  virtual void CotizacionesMiembro(MiembrosUF& formulario) {}
  // F4 in the telephone (field 10): the program's dialer with the number as the field holds it;
  // without one nothing.
  virtual void MarcarTelefono(const QString& numero) {}
};

class MiembrosUF : public FormularioMnt {
  Q_OBJECT
 public:
  // puerto: the family form's own windows; mnt: those of every data-entry form (the calculator,
  // the card, the other sections). Both outlive the form.
  MiembrosUF(PuertoMiembrosUF& puerto, PuertoMnt& mnt);

  // The community of the taxpayer form's field 29 when the form was made.
  const QString& Comunidad() const { return comunidad_; }

  void Cmp_Change(int indice) override;
  void Cmp_LostFocus(int indice) override;
  void Cmp_KeyPress(int indice, int& caracter) override;
  // F4 in the telephone (field 10) dials it through the port.
  void Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) override;

  // Section 0's record checks; who applies a child's maternity deduction once a row is shown.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void MostrarExtra(jet::Recordset& rs) override;

  void ImBrw_Click() override;
  void ImSel_Click();
  void ImSel2_Click(int indice);
  void ImCot_Click();
  // The contributions button's picture under the mouse: the hover frame around it.
  void ImCot_MouseMove();
  void ImGuar_Click();
  // Whether the taxpayer has a spouse or a child row.
  bool ExisteConyugeHijos();

 private:
  void CrearDisposicion();
  // Who applies the deduction must have a spouse row when it is the spouse.
  bool ConyugeParaDeduccion();
  using Contribucion = void (PuertoMiembrosUF::*)(QWidget&, const QString&);
  void AbrirContribucion(Contribucion forma, const QString& deduccion);

  PuertoMiembrosUF& puerto_;
  QString comunidad_;
};

// Default of who applies a child's maternity deduction (field 52), for the row shown.
void QuienAplicaMaternidad(QWidget& formulario);

// The register form's two detail dialogs over the taxpayer form, modally, reaching their
// windows through the port (for the taxpayer form's port, its MasDatos).
void MasDatosEntradaDatos(QWidget& entrada, PuertoMiembrosUF& puerto, const QString& dialogo, const QString& origen);

}  // namespace vex
