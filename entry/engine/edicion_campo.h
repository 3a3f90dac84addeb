#pragma once
// Editing of a field control: entering and leaving it (edit and display formats, the frame
// around it, its help line, the changed mark), the key filters by field type, moving the focus
// with Enter and the arrows, the list pop-up "LsCmp" that list fields share, and the calculator
// on numeric fields. The section forms route their field events here; detail dialogs call the
// building blocks from handlers of their own. Keys are Qt key codes, characters Unicode codes;
// setting either to 0 drops the key.
#include <QString>
#include <Qt>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMouseEvent;
class QWidget;

namespace vex {

// The key's character as the classic key-press saw it (8 Backspace, 13 Enter, 27 Esc, 1 to 26
// Ctrl+A to Ctrl+Z), -1 for a key without one.
int CaracterDeTecla(const QKeyEvent& tecla);
namespace jet {
class Recordset;
}

void CampoEntrar(QWidget& formulario, int indice);
void CampoSalir(QWidget& formulario, int indice);
// A calculator shown modally with a start value: the accepted readout, nothing when the user
// cancelled it.
using VentanaCalculadora = std::function<std::optional<QString>(const QString& inicial)>;

// The key-down of a field; Esc may close the form (after GrabarAntesDeSalir), F4 opens the
// calculator on a numeric field.
void CampoTecla(QWidget& formulario, int indice, int& tecla, Qt::KeyboardModifiers estado, jet::Recordset& rs,
                const VentanaCalculadora& calculadora);
// Enter and Down move to the next field, Up to the previous one (as Tab and Shift+Tab pressed
// on the form would), without Shift, Ctrl or Alt held; F1 opens the help page.
void TeclaMoverFoco(QWidget& formulario, int& tecla, Qt::KeyboardModifiers estado);
// A Tab (adelante) or Shift+Tab pressed on the window: without Shift it is handled once the
// current event is done, as a posted key is; with Shift it is handled before this returns.
void EnviarTecla(QWidget& ventana, bool adelante);
// A display-only field that the cursor passes over: sends the focus on and says so.
bool CampoSaltar(QWidget& formulario, int indice);

// The filter of a field's type (tipo empty: the field's own "Tag").
void FiltrarTeclaCampo(QLineEdit& campo, int& caracter, const QString& tipo = {});
void FiltrarTeclaEntero(int& caracter);
void FiltrarTeclaDecimal(const QString& texto, int& caracter);
void FiltrarTeclaImporte(QLineEdit& campo, int& caracter);
void FiltrarTeclaSigno(QLineEdit& campo, int& caracter);

// The field's list under it (over it when below there is no room above the form's help line),
// filled, as wide as its longest item and as tall as its items up to the rows its list text
// gives (within the window); nothing for a field without a list. It takes no focus: the field
// keeps it, and the list follows the field's keys (TeclaEnLista). It closes as the focus leaves
// the field, at a press elsewhere in the window, or when the program writes the field's text; a
// press on the field opens it again. A click on an item chooses it (ElegirDeLista).
// margen: in twips, how far left of the field the list starts and, for a list as wide as its
// field ("****"), how much wider it is.
struct MargenLista {
  int izquierda = 15, ancho = 30;
};
void DesplegarLista(QListWidget& lista, QLineEdit& campo, MargenLista margen = {});
// A key of a list field: closed, Down or an item's first letter opens its list; open, Down, Up,
// Home, End, Page Down, Page Up and first letters move the selection, Enter puts the selected
// item into the field and marks the record changed (the key then goes on as Enter does, to the
// next field), and Esc closes the list, the field as it was. True when the list took the key,
// which then goes no further. Keys with Ctrl or Alt are never the list's.
bool TeclaEnLista(QWidget& formulario, QLineEdit& campo, const QKeyEvent& tecla);
// The list's selected item into its field, the record marked changed, and on to the next field.
void ElegirDeLista(QWidget& formulario);
// What the list's window does once an item has been put into a field by Enter or a click, with
// that field's index.
void AlElegirDeLista(QListWidget& lista, std::function<void(int campo)> accion);
// The first item equal to the text (-1 none); BuscarEnLista compares trimmed and upper-cased.
int IndiceEnLista(const QListWidget& lista, const QString& texto);
int BuscarEnLista(const QListWidget& lista, const QString& texto);
// Moves "ShCmp" and "LsCmp" into the container of the field.
void MoverMarcoAContenedor(QWidget& formulario, int indice);

// The field's help text from the edition's help file (section the form's name, key the index),
// seven blanks before it for the icon, "|" as a line break; empty (icon hidden) when none.
QString AyudaCampo(QWidget& formulario, const QString& indice);
// The calculator over the field's value (its text when numeric, else "0"), the field in the
// highlight colour meanwhile; the answer goes into the field, a negative one where negatives are
// not allowed is refused with a message. An empty calculator opens nothing.
void AbrirCalculadora(QLineEdit& campo, bool negativos, const VentanaCalculadora& calculadora);
void SeleccionarTexto(QLineEdit& campo);
// Entering a field selects its text, also when a click gave the focus (the click would place
// the caret and drop the selection: the text is selected again once the button is up, unless
// the user dragged a selection of his own), so that a paste replaces it as a typed key does.
void SeleccionarAlEntrar(QLineEdit& campo, Qt::FocusReason razon);
// A click into the field that has the focus already: blanks, which are no text of the user's,
// end selected as on entering, so that what he types replaces them instead of following them.
void ClicEnCampo(QLineEdit& campo, const QMouseEvent& m);
// Keeps the field's text as the one that a refused value gives back.
void RecordarTextoAlEntrar(QLineEdit& campo);
// Whether the field's text is not the one it had when it was entered.
bool CambiadoDesdeEntrar(const QLineEdit& campo);
// The NIF check of a field, on Enter and on leaving it: the letter added or its correction
// offered (ComprobarLetraDNI). Leaving (alSalir) does not ask again about a text checked
// already and unchanged since.
void ComprobarNifCampo(QLineEdit& campo, bool alSalir);
// Leaving a date field: a date that cannot be is told at once, named by the field's caption
// (it stays as typed, for the user to mend; the save refuses it).
void AvisarFechaAlSalir(QWidget& formulario, QLineEdit& campo);
// Leaving a number field: a text that is no number or exceeds the field's digits is refused
// with a message and the text the field had on entering comes back. False when refused.
bool AceptarNumeroAlSalir(QLineEdit& campo);
// The municipality chosen in the picker (code;name;province;) into the form's fields of the
// register ("ENT": 26, 13, 14) or of the family ("FAM": 23, 22, 24); an empty choice changes
// nothing.
void PonerMunicipio(QWidget& formulario, const QString& destino, const QString& municipio);

}  // namespace vex
