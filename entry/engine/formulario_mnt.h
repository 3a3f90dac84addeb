#pragma once
// The one dialog behind every section form: one table of the taxpayer's rows shown a record at
// a time in the field controls "Cmp_<index>", with the section tabs ("LbMnt_0" .. "LbMnt_14"
// over "Carpeta_<i>"), the operation bar ("LbOp_0" SALIR .. "LbOp_6" V.Previa, pictures
// "ImOp_<i>"), the navigation bar ("LbMov_0" Primero .. "LbMov_4" Ultimo, pictures "ImMov_<i>"),
// the list pop-up "LsCmp", the focus frame "ShCmp", the help line "LbAyuda" and its icon
// "ImInfo", the taxpayer title "LbCod", "LbDesde", the fiscal-year label "LbVEX", the agency
// mark "LbManAeat" and the views picture "ImVista".
//
// A form is its name (objectName: it keys the field catalogue and the new-record defaults), its
// table, its caption and the field controls its layout creates; it overrides a handler only to
// add its own work, and carries its own validation rules, derived columns and display extras.
// It reaches the windows above the engine through the port it is made with (puerto_mnt.h).
// The opener sets IndiceSeccion, the row to show first and LbDesde, calls Cargar and shows it modally; the first
// activation shows the first record (or asks to create one).
#include <QDialog>
#include <QString>
#include <initializer_list>
#include <set>

#include "entry/engine/busqueda.h"
#include "entry/engine/puerto_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/jet/dao.h"

class QLineEdit;

namespace vex {

class PasosGrabar;

class FormularioMnt : public QDialog {
  Q_OBJECT
 public:
  // The size of the frame, in twips.
  static constexpr int kAncho = 12600, kAlto = 8700;

  // puerto: the windows the form opens, which outlive it.
  FormularioMnt(PuertoMnt& puerto, const QString& nombre, const QString& tabla, const QString& titulo,
                QWidget* padre = nullptr);
  ~FormularioMnt() override;

  // The windows the form was made with; the section forms it asks for are made with them too.
  PuertoMnt& Mnt() const { return mnt_; }
  // The search window of that port (its Buscar), for the searches the form and its dialogs open.
  VentanaBusqueda VentanaDeBusqueda() const;

  // A field control of the layout, at that place (pixels) of the form or of a container.
  QLineEdit* CrearCampo(int indice, const QRect& geometria, QWidget* contenedor = nullptr);
  QLineEdit* Cmp(int indice) const;

  // Loading: the taxpayer code from the register form, the table, the chrome and the field
  // catalogue. Once.
  void Cargar();
  // The first activation (run by the first showing; later calls do nothing).
  void Form_Activate();

  const QString& Tabla() const { return tabla_; }
  const QString& CodigoContribuyente() const { return codigo_; }
  jet::Recordset& Rs() { return rs_; }
  QString IndiceSeccion() const { return indiceSeccion_; }
  void FijarIndiceSeccion(const QString& indice) { indiceSeccion_ = indice; }
  // The Contador of the row to show first (empty: the first row).
  const QString& ContadorInicial() const { return contadorInicial_; }
  void FijarContadorInicial(const QString& contador) { contadorInicial_ = contador; }
  // "ED" opened by the register form, "PC" by the result screen.
  QString Desde() const;
  void FijarDesde(const QString& desde);
  // Whether the form has been closed (by an operation, Esc or its close box).
  bool Descargado() const { return descargado_; }

  // Handlers that the engine and the shortcuts call by name; a form may add its own work.
  virtual void LbOp_Click(int indice);
  virtual void LbMov_Click(int indice);
  virtual void LbMnt_MouseDown(int indice, Qt::MouseButton boton);
  virtual void Cmp_GotFocus(int indice);
  virtual void Cmp_LostFocus(int indice);
  virtual void Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado);
  virtual void Cmp_KeyPress(int indice, int& caracter);
  // Any change of a field's text, also while a record is being shown ("LbVEX"'s Tag "0").
  virtual void Cmp_Change(int indice) {}
  virtual void ImVista_Click();
  // The picker of the field the picker button serves (its index in the button's Tag).
  virtual void ImBrw_Click() {}
  virtual void OpVistaPrevia();

  // Marks the tabs and operations whose windows the port lacks as not available; run at loading
  // and again before a tab or operation is obeyed.
  virtual void ActualizarDisponibles();

  // What the form itself adds to the record cycle; the engine's own form has none of them.
  // The checks of the shown record before a save or a print, in their order (RegValidar).
  virtual QList<ReglaValidacion> ReglasValidacion() const { return {}; }
  // The columns a save writes besides the fields, into the record being saved (in edit mode).
  virtual void GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) {}
  // Its work once a row has been written into its fields (RegMostrar; failures are passed over).
  virtual void MostrarExtra(jet::Recordset& rs) {}

  // The record cycle.
  bool ActivarPantallaMnt();
  bool RegNuevoD();
  bool RegEliminar();
  void RegMover(int movimiento);
  void RegOperacion(int operacion);
  void RegCalcular();
  void RegVistaPrevia();
  void RegFicha(const QString& codigo, const QString& titulo);
  void TeclasRapidas(int tecla, Qt::KeyboardModifiers estado);
  void IrASeccion(int pestana, Qt::MouseButton boton);
  void MensajeActualizando();
  void Descargar();

 protected:
  // Fields whose text Enter (without Shift, Ctrl or Alt) checks as a NIF, adding or checking its
  // letter, before the key moves on.
  void CamposNif(std::initializer_list<int> campos) { camposNif_.insert(campos); }
  // The picker button "ImBrw" beside these fields: when one of them gets the focus the button
  // shows at its right (separacion twips after it, 15 twips above, the picture's width and the
  // field's height + 30 twips) with the field's index in its Tag; any other field hides it.
  // Ctrl+L on a field of conCtrlL is swallowed and runs ImBrw_Click.
  void CamposConSelector(std::initializer_list<int> campos, std::initializer_list<int> conCtrlL = {},
                         int separacion = 30);

  // A form whose table is known only once it loads (the regional deductions' community).
  void FijarTabla(const QString& tabla) { tabla_ = tabla; }
  // The columns the taxpayer's rows come in, when another index of the table could order them.
  void FijarOrden(const QString& columnas) { orden_ = columnas; }
  // Opens the taxpayer's rows of the table as a dynaset; failures go to the error report
  // (Retry repeats the opening); false when it could not be opened.
  virtual bool AbrirTablas();
  // The first display, run by the first activation once the tables are open: true when the
  // form stays open. A section form shows its first record (or asks to create one); a form
  // with a first display of its own overrides it.
  virtual bool PrimeraPresentacion();

  // An operation's label and picture, available or not.
  void OperacionDisponible(int indice, bool disponible);
  // The hover frame "ShOp" around a picture the mouse is over: 15 twips outside it on each side.
  void SituarShOp(QWidget& control);

  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  // Every way of closing the form ends here.
  void done(int resultado) override;

 private:
  void CrearControles();
  void ConectarCampos();
  bool FiltrarCampo(QLineEdit& campo, int indice, QEvent* evento);
  void TeclaEnCampo(QLineEdit& campo, int indice, QKeyEvent& tecla);

  PuertoMnt& mnt_;
  QString tabla_;
  QString orden_;
  QString codigo_;
  QString indiceSeccion_;
  QString contadorInicial_;
  jet::Recordset rs_;
  bool cargado_ = false;
  bool aperturaFallida_ = false;
  bool primeraActivacion_ = true;
  bool descargado_ = false;
  // The field whose got-focus handler ran last and that has not lost the focus since.
  int campoConFoco_ = -1;
  std::set<int> camposNif_;
  std::set<int> camposSelector_;
  std::set<int> camposCtrlL_;
  int separacionSelector_ = 30;
};

// The form whose views popup ("ImVista") was opened last, while it exists.
FormularioMnt* FormularioDelMenu();

// The port of the data-entry form the window is, or that a detail dialog of it stands over;
// nothing for any other window.
const PuertoMnt* PuertoDeVentana(const QWidget& ventana);

// Moves the record set: 0 first, 1 previous (the first at the start), 2 the row chosen in the
// search window of that browse kind, 3 next (the last at the end), 4 last.
void RegSituar(int movimiento, jet::Recordset& rs, const QString& texto, const VentanaBusqueda& ventana);

// The icon popup's "  Vista Previa " of a section form: the preview of the form of that name that
// opened the popup, if it still is open.
void VistaPreviaSeccionConMenu(const QString& formulario);

}  // namespace vex
