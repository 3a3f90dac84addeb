#pragma once
// The starting values of a new record of a section table, by the name of its form.
#include <QList>
#include <QString>
#include <utility>

namespace vex::jet {
class Recordset;
class Valor;
}  // namespace vex::jet

namespace vex {

// The columns a new record of that form starts with, in the order they are set; empty for a
// name without defaults (the register form, an empty name). The agricultural yield indices are
// those of the current edition's fiscal year.
QList<std::pair<QString, jet::Valor>> ValoresRegNuevo(const QString& formulario);
// The same for the yield indices of a given fiscal year.
QList<std::pair<QString, jet::Valor>> ValoresRegNuevo(const QString& formulario, int ejercicio);

// Writes those values into the current row of the record set (being added); neither saves nor
// moves it. A column the table lacks is passed over; other errors go to the common error report.
void IniValoresRegNuevo(const QString& formulario, jet::Recordset& registro);

}  // namespace vex
