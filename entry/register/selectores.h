#pragma once
// The list pickers over the edition folder's lookup files: street types, countries,
// municipalities (all of Spain and those of La Rioja), activity headings, communities and tax
// offices. One dialog serves them all; what tells them apart is a row of data (DefSelector):
// caption, files, when the list is read, how a line is read and shown, and what an accepted
// line writes into which field of the calling form for each mode.
//
// Controls by name: the search box "Cmp" with its caption "Label1", the list "List1" and, in the
// municipality picker only, the button "CmSig".
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vex {

struct DefSelector;

class SelectorLista : public QDialog {
  Q_OBJECT
 public:
  // nombre: "TipoDeVia", "TipoPAIS", "TipoMUNI", "TipoMUNI_Rioja", "TipoEPIGRAFE",
  // "TipoAUTONOMIA" or "TipoADMON". llamador: the form whose fields an accepted line fills.
  // The pickers whose list does not depend on the mode or the argument read it here.
  SelectorLista(const QString& nombre, QWidget* llamador, QWidget* padre = nullptr);
  ~SelectorLista() override;

  // The mode and the argument (the municipality pickers' start text, the headings' activity
  // kind), set before the picker is shown.
  void FijarModo(const QString& modo) { modo_ = modo; }
  void FijarArgumento(const QString& argumento) { argumento_ = argumento; }
  const QString& Modo() const { return modo_; }

  // The first activation: the list read if it waits for the mode, the first line selected, the start
  // text put into the box. False when the list is empty: the picker is then not shown.
  bool Form_Activate();

  QLineEdit* Cmp() const { return cmp_; }
  QListWidget* List1() const { return lista_; }
  QPushButton* CmSig() const { return siguiente_; }

  // The box's text looked for in the list (from the line after the selected one in the
  // municipality picker).
  void BuscarTextoEnLista();
  // The selected line into the caller's fields (the municipality picker: into its choice), then
  // closed.
  void PasarSeleccion();
  // The municipality picker's accepted line (code;name;province;); nothing before one or in the
  // other pickers.
  const std::optional<QString>& Municipio() const { return municipio_; }

  // The province names as read (the municipality picker) and the delegations (the offices').
  const QStringList& Provincias() const { return provincias_; }
  const std::array<QString, 101>& Delegaciones() const { return delegaciones_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Cargar();
  // The lines of a lookup file; false (told to the user) when it is missing.
  bool LeerLineas(const QString& fichero, const QString& aviso, QStringList& lineas) const;
  void EscribirCampo(int indice, const QString& texto) const;

  const DefSelector& def_;
  QWidget* llamador_;
  QString modo_, argumento_;
  QLabel* etiqueta_;
  QLineEdit* cmp_;
  QListWidget* lista_;
  QPushButton* siguiente_ = nullptr;
  QStringList provincias_;
  std::array<QString, 101> delegaciones_;
  std::optional<QString> municipio_;
  bool cargada_ = false;
  bool activada_ = false;
};

// Loads the picker for the caller (none for the municipality picker, which writes no field),
// with that mode and argument, and shows it modally when its list has lines. The municipality
// picker answers its choice (code;name;province;), nothing when the user left; the others write
// the caller's fields themselves and answer nothing.
std::optional<QString> AbrirSelector(const QString& nombre, QWidget* llamador, const QString& modo,
                                     const QString& argumento = {});

// The municipality of that code (five digits) as the picker answers it (code;name;province;),
// silently nothing when MUNICIPIOS.TAB lacks it: for a code typed by hand.
std::optional<QString> MunicipioDeCodigo(const QString& codigo);
// A municipality code changed by hand in its field (the taxpayer form's 26, "ENT", the family
// form's 23, "FAM"): the town and the province fields take the code's, as from the picker.
void MunicipioTecleado(QLineEdit& codigo, const QString& destino);

// The taxpayer form's pickers, for its port (its Selector), over the form.
void SelectorEntradaDatos(QWidget& formulario, const QString& selector, const QString& argumento);

}  // namespace vex
