#pragma once
// The taxpayer form "EntradaDatos": the register of taxpayers shared with the office's other
// applications, one row at a time, with the taxpayer's representative, and the hub from which
// the family form and the section forms are opened one after another (the section loop). While
// it is open every other data-entry window reads the current taxpayer from its fields.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/puerto_mnt.h"
#include "platform/base/sin_puerto.h"

class QCheckBox;
class QLabel;

namespace vex {

// The windows the taxpayer form opens, the register's and those of the subsystems above it; it
// is made with its port, which must outlive it. A window the port does not offer does nothing,
// and its button or operation shows as not available.
class PuertoEntradaDatos {
 public:
  virtual ~PuertoEntradaDatos() = default;
  // The taxpayer chooser (the recent taxpayers are in the settings file): the chosen code,
  // empty when the user left.
  virtual QString SelecUnCodigo() { return {}; }
  // The general view of taxpayers for the code: empty when the user left, else the section
  // index (or "E" when only a taxpayer was chosen), the code and the record counter, joined by ",".
  virtual bool VistaGeneralDisponible() const { return false; }
  virtual QString VistaGeneral(const QString& codigo) { return {}; }
  // The result screen of the code, modally.
  virtual bool PrecalculoDisponible() const { return false; }
  virtual void Precalculo(const QString& codigo) {}
  // The print dialog opened from data entry, for the code, modally.
  virtual bool ImprimirDisponible() const { return false; }
  virtual void Imprimir(const QString& codigo) {}
  // The summary of the taxpayer's data.
  virtual bool ResumenDatosDisponible() const { return false; }
  virtual void ResumenDatos(const QString& codigo) {}
  // The support export of the shown taxpayer: the form (its panel "PcExportar") and the code.
  virtual bool ExportarCodigoDisponible() const { return false; }
  virtual void ExportarCodigo(QWidget& formulario, const QString& codigo) {}
  // The note dialog over the taxpayer's note: true when accepted, the text then changed in place.
  virtual bool NotasDisponible() const { return false; }
  virtual bool Notas(const QString& codigo, QString& nota) { return false; }
  // The list pickers ("TipoDeVia", "TipoADMON", "TipoAUTONOMIA" with "D", "TipoMUNI" with the
  // text where its search starts, "TipoPAIS" with "U"); they write into the form's fields (the
  // municipality picker its code, name and province into 26, 13 and 14).
  virtual bool SelectorDisponible() const { return false; }
  virtual void Selector(QWidget& formulario, const QString& selector, const QString& argumento) {}
  // The detail dialogs of the register ("MasDatosFamiliaNum"; "MasDatosGradoMinConyuge" with
  // "Declarante") over the form, modally; they write its hidden fields and its changed mark.
  virtual void MasDatos(QWidget& formulario, const QString& dialogo, const QString& tag) {}
  // The agency's reference dialog: the declarant's and the spouse's references in and out (the
  // spouse's disabled without a spouse). Nothing when the user left, false when accepted, true
  // when the fiscal-data import was asked for.
  virtual bool RefBorradorDisponible() const { return false; }
  virtual std::optional<bool> RefBorrador(QString& declarante, QString& conyuge, bool conConyuge) {
    return std::nullopt;
  }
  // The fiscal-data import of the shown taxpayer, modally.
  virtual void DatosFiscales() {}
  // F4 in the telephone (field 4): the program's dialer with the number as the field holds it;
  // without one nothing.
  virtual void MarcarTelefono(const QString& numero) {}
  // The windows of the data-entry forms: the form's own (its preview, card, calculator, search),
  // and the section forms its loop opens, which are made with them too.
  virtual PuertoMnt& Mnt() { return SinPuerto<PuertoMnt>(); }
};

// The name of a community code ("01" Andalucía) in the edition folder's AUTONOMIAS.TAB; empty
// for a code it does not hold.
QString NombreAutonomia(const QString& codigo);

// The tables a deleted taxpayer's rows are removed from, in order, all of the detail database.
const QStringList& TablasEliminarContribuyente();

class EntradaDatos : public FormularioMnt {
  Q_OBJECT
 public:
  explicit EntradaDatos(PuertoEntradaDatos& puerto, QWidget* padre = nullptr);
  ~EntradaDatos() override;

  PuertoEntradaDatos& Puerto() const { return puerto_; }

  jet::Recordset& RsRepresentantes() { return representantes_; }
  // The form as the windows it opens reach it, open on its forms' port while it exists; it holds
  // the section loop's pending section (-1 none, 99 the result screen) and the counter of that
  // section's first row.
  EntradaAbierta& Abierta() { return abierta_; }
  int SeccionPendiente() const { return abierta_.SeccionPendiente(); }
  const QString& ContadorPendiente() const { return abierta_.ContadorPendiente(); }
  void FijarSeccionPendiente(int seccion) { abierta_.FijarSeccionPendiente(seccion); }

  // Record cycle and bars.
  void LbOp_Click(int indice) override;
  void LbMov_Click(int indice) override;
  void LbMnt_MouseDown(int indice, Qt::MouseButton boton) override;
  void Cmp_GotFocus(int indice) override;
  void Cmp_LostFocus(int indice) override;
  void Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) override;
  void Cmp_KeyPress(int indice, int& caracter) override;
  void Cmp_Change(int indice) override;
  void OpVistaPrevia() override;
  void ActualizarDisponibles() override;
  // The register's checks (ReglasEntradaDatos); the applications' check boxes into Apl1 to Apl5,
  // and back with the code's label and the tabs of the sections with rows.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) override;
  void MostrarExtra(jet::Recordset& rs) override;

  bool RegGrabarM();
  void RegSituarM(int indice, jet::Recordset& rs, const QString& texto);
  bool ComprobarHayRegistros();
  void SituarUltimoCodigo();
  void BuscarUnCodigo();
  void ImVistaGen_Click();
  void ImImprimir_Click();
  void ImSel_Click();
  void ImSel2_Click();
  void ImBrw_Click() override;
  void OpAnotar(const QString& codigo);
  QString ExisteConyugeParen();

  // The representative.
  void PresentarRepre(const QString& nif, bool mantenerTecleado);
  void GrabarRepresentante();

  // The recent taxpayers (entries 0 to 4 used, 5 spare).
  const std::array<QString, 6>& UltimosCodigos() const { return ultimos_; }
  void CargarUltimosCodigos();
  void ActualizarUltimosCodigos();
  void GrabarUltimosCodigos();

  // The section loop and the tabs.
  void LlamarPantalla1();
  void OpCalcular();
  void ReabrirPantalla();
  void OpRefBorrador();

  // Creating and deleting a taxpayer.
  void OpNuevo();
  // The new code typed into field 0, as Enter takes it: empty, a beep; one the register holds,
  // "El código ya existe."; otherwise RegNuevo. True when the taxpayer was created.
  bool AceptarCodigo();
  bool RegNuevo();
  bool RegEliminarM();
  // Whether the form is waiting for a new code in field 0.
  bool EntrandoCodigo() const { return entrandoCodigo_; }

 protected:
  bool AbrirTablas() override;
  bool PrimeraPresentacion() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void done(int resultado) override;

 private:
  void CrearControlesEntrada();
  QString Texto(int indice) const;
  QString Codigo() const;
  QString EntradaReciente() const;
  void MostrarCodigo(bool mostrar);
  void EnfocarCampo(int indice);
  void AbrirDetalle(int campo, const QString& dialogo, const QString& tag);
  bool Apl2Cero(const jet::Recordset& rs) const;
  void Form_Unload();
  // A taxpayer created here whose row no save has stored yet: it holds only the defaults of its
  // creation, and nothing of it is kept once it is left unchanged or unsaved.
  bool NuevoSinGrabar() const;
  // Whether leaving the shown taxpayer for another needs no save: the new one left unchanged.
  bool DejarNuevoSinGrabar() const;
  // The new taxpayer's row removed once the form stands on another row (or is closing).
  void QuitarNuevoSiSeDejo();
  void QuitarNuevo();

  PuertoEntradaDatos& puerto_;
  jet::Recordset representantes_;
  std::array<QString, 6> ultimos_;
  bool entrandoCodigo_ = false;
  bool descargado_ = false;
  QString codigoNuevo_;
  // The taxpayer shown when "Nuevo" was pressed, the last one shown if the new one goes.
  QString codigoAntesNuevo_;
  EntradaAbierta abierta_;
};

// The form opened modally from the main window over the port, at that section when there is one:
// "Entrada de datos" and the command line "ED" + section. The forms it opens are made with the
// port and its forms' port (PuertoEntradaDatos::Mnt), which must outlive them.
void AbrirEntradaDatos(PuertoEntradaDatos& puerto, std::optional<int> seccion);
// The shared popup's items of the open taxpayer form: its preview, its general view and its
// code search; nothing when it is closed.
void VistaPreviaEntradaAbierta();
void VistaGeneralEntradaAbierta();
void BuscarCodigoEntradaAbierta();
// The register's validation rules, in their order.
QList<ReglaValidacion> ReglasEntradaDatos();

}  // namespace vex
