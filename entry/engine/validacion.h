#pragma once
// Checking the record a data-entry form shows before it is stored or printed. Each form has an
// ordered list of rules of its own (FormularioMnt::ReglasValidacion); every rule that fails
// adds one line "=> " + finding to a single box, and the first failing field gets the focus.
// On every form but the register form the failing fields are coloured.
#include <QList>
#include <QString>
#include <functional>

#include "platform/base/currency.h"

class QLineEdit;
class QWidget;

namespace vex {

// The working state of one check, handed to every rule of the form.
class Validacion {
 public:
  Validacion(QWidget& formulario, int modo);

  QWidget& Formulario() const { return formulario_; }
  // 0 saving, 1 printing.
  int Modo() const { return modo_; }

  // Reading the fields (a missing field reads as an empty one).
  QLineEdit* Campo(int i) const;
  QString Texto(int i) const;
  QString Recortado(int i) const;
  bool Vacio(int i) const;
  // The text read as the display format writes numbers; empty or unreadable is 0.
  Currency Importe(int i) const;
  long long Entero(int i) const;
  // The code string of the item the list field shows (Tag from its sixth character).
  QString CodigoLista(int i) const;
  // How the findings name a field: its caption on the form ("LbCampo_<i>", "LbCmp_<i>" or
  // "Lb_<i>", without a closing colon), its column when it has none.
  QString Rotulo(int i) const;
  // Writes a tidied text back into the field.
  void Escribir(int i, const QString& texto);

  // A failing rule: the focus field becomes the first failing field unless one was found
  // before; coloreado (-1 for none) is coloured except on the register form.
  void Fallo(int campo, const QString& hallazgo) { Fallo(campo, campo, hallazgo); }
  void Fallo(int foco, int coloreado, const QString& hallazgo);
  // A failing rule whose text goes into the box as it stands: no "=> " lead, no line break.
  void FalloLiteral(int foco, int coloreado, const QString& texto);
  // Ends the form's list after the current rule.
  void Terminar() { terminado_ = true; }
  bool Terminado() const { return terminado_; }

  // Checks common to several forms; each reports its own finding and returns true when it failed.
  // The trimmed text is written back unless reescribir is false; a non-empty invalid date fails.
  bool ComprobarFecha(int i, bool reescribir = true);
  // Amount above the cap (100, or 99.99 where a form says so): "... entre 0 y 99,99".
  bool TopePorcentaje(int i, Currency tope = Currency(100));
  // Above 10: "... entre 0 y 9,99"; above 1: "... entre 0 y 0,999".
  bool TopeCoeficiente(int i);
  bool TopeIndice(int i);
  // A day and month "dd-mm" of the fiscal year.
  bool ComprobarPeriodoImpositivo(int i);
  // Upper-cased and written back; a non-empty code must be in the edition's street types.
  bool ComprobarTipoVia(int i);
  // Trimmed, upper-cased and written back; one of "KM.", "NUM", "OTR", "S/N" (an empty field
  // passes unless obligatorio).
  bool ComprobarTipoNumeracion(int i, bool obligatorio);
  // Tidies without findings: the control digits of bank, office, digits and account (asking
  // before replacing wrong ones) and the IBAN check digits.
  void OrdenarCuentaBancaria(int banco, int oficina, int digitos, int cuenta, int iban);
  void OrdenarCuentaTexto(int i);
  void OrdenarNif(int i);

  const QString& Mensaje() const { return mensaje_; }
  int PrimerFallo() const { return primero_; }

 private:
  QWidget& formulario_;
  int modo_;
  bool colorear_;
  QString mensaje_;
  int primero_ = -9;
  bool terminado_ = false;
};

using ReglaValidacion = std::function<void(Validacion&)>;

// Runs the rules over the window's fields. True when none failed (and without rules); false
// after the box "Verificar los siguientes datos:" was shown.
bool RegValidar(QWidget& formulario, int modo, const QList<ReglaValidacion>& reglas);
// The same with the form's own rules; a window that is no data-entry form has none.
bool RegValidar(QWidget& formulario, int modo);

// A date the system's parser accepts, day-month-year.
bool FechaValida(const QString& texto);
// The street-type table of the edition folder holds the code anywhere (true without the file).
bool ExisteTipoVia(const QString& codigo);

QString MsgRango9_99(const QString& columna);
QString MsgRango0_999(const QString& columna);
QString MsgRango99_99(const QString& columna);
QString MsgFechaIncorrecta(const QString& columna);

}  // namespace vex
