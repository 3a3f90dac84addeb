#pragma once
// Showing a record in a data-entry form and saving it back, for every data-entry form alike:
// the register form, the section forms and the dialogs that save through them. What a form
// adds is its own (FormularioMnt::MostrarExtra after a record is shown, GrabarDerivados for the
// columns derived from the entered values when it is saved); a window that is no data-entry
// form adds nothing.
#include <QString>
#include <functional>

#include "platform/jet/valor.h"

class QWidget;

namespace vex {
namespace jet {
class Recordset;
}

// The statements of one save. Each runs as its own step: an invalid call (5), a control or a
// column the form or table lacks (340, 3018, 3265) and a zero-length text refused by a column
// (3315) are passed over and the next step runs; any other error goes to the common error report
// with the save's table name, Retry repeats the step and any other answer abandons the save.
class PasosGrabar {
 public:
  explicit PasosGrabar(QString tabla) : tabla_(std::move(tabla)) {}
  void Paso(const std::function<void()>& sentencia);
  // A column assignment as one step.
  void Asignar(jet::Recordset& rs, const QString& columna, const jet::Valor& valor);

 private:
  QString tabla_;
};

// The table named in the save's error reports: "Contribuyentes" for the register form, empty for
// every other form.
QString TablaDeFormulario(const QWidget& formulario);

// Writes the current row into the field controls (display format), with "LbVEX"'s Tag "0"
// meanwhile, keeps the row as read for the next save's check (RegGrabar), shows "LbManAeat" for
// a row brought from the agency, and runs the form's extras. Nothing is reported: a control or
// column missing is passed over.
void RegMostrar(QWidget& formulario, jet::Recordset& rs);

// Validates the shown record and stores it, its derived columns included, in one transaction.
// True when stored, and when there is nothing to store (no record set, no rows); false when
// validation refused it (nothing changed), when another program changed or deleted the row
// since the form read it (see below), or when a failure was not retried (rolled back). The
// changed mark is cleared only once the transaction has committed, so a record that could not
// be stored still asks to be saved when it is left.
//
// Two programs (or two desks on a shared data folder) may show the same row. The form keeps the
// row as it read it (RegMostrar, and each save); inside the save's transaction the row is read
// again and compared with it, column by column, before anything is written:
//  - a field the user left as read (its text shows the value read) is not written over what
//    another program stored in its column since, and shows that value once saved; over a column
//    nobody changed it is written back as shown, the normalising every save has done (a list
//    field's whole code string); a derived column the save would write at its read value keeps
//    what is stored now likewise;
//  - a field the user changed whose column another program changed too (to another value) is a
//    clash: nothing is written, the user is told and the typed values stay on screen, marked as
//    changed; leaving without saving and entering again shows the row as it is now;
//  - a row deleted meanwhile (or replaced by another row under its place) is never written: the
//    user is told, nothing is saved.
// A form that has not read the row through RegMostrar (no read row kept) writes every field.
bool RegGrabar(QWidget& formulario, jet::Recordset& rs);

// The shown row as stored now against the row the form read: the same, changed by another
// program, or gone (deleted, or another row in its place). Reads the row again (the record set
// then holds it as stored); run inside the transaction that is about to delete it. A form
// that has read no row of it finds it the same.
enum class EstadoFila { Igual, Cambiada, Eliminada };
EstadoFila EstadoFilaLeida(QWidget& formulario, jet::Recordset& rs);
// Tells the user that the shown record could not be saved (eliminar false) or deleted because
// another program changed or deleted it since it was read.
void AvisarFilaAjena(QWidget& formulario, EstadoFila estado, bool eliminar);

// Set (true) on the form each time RegGrabar stores its record; a form that needs to know
// whether a row it made has been stored since clears it.
inline constexpr char kPropRegistroGrabado[] = "RegistroGrabado";
// The Contador of the row "Nuevo" stored and RegGrabar has not stored since; none otherwise.
inline constexpr char kPropFilaNueva[] = "FilaNuevaSinGrabar";

// Shows the current row as it is stored now, unless the shown record holds unsaved changes:
// a window the form opened may have written the row meanwhile.
void RegMostrarGuardado(QWidget& formulario, jet::Recordset& rs);

// Before leaving the form: true when it must stay open. Only a changed record of a table with
// rows asks "¿ Grabar antes de Salir ?" (Yes saves and stays only when that fails; Cancel stays).
// No leaves the form as it is stored, so a row that "Nuevo" made and nobody saved goes again
// (QuitarFilaNueva): it would otherwise count in the calculation as a row of defaults.
bool GrabarAntesDeSalir(QWidget& formulario, jet::Recordset& rs);

// "Nuevo" stores its row at once; the form keeps that row's Contador until RegGrabar stores it.
void RecordarFilaNueva(QWidget& formulario, const jet::Recordset& rs);
// Deletes the new row that was never saved, when the record set stands on it; forgets it anyway.
void QuitarFilaNueva(QWidget& formulario, jet::Recordset& rs);

}  // namespace vex
