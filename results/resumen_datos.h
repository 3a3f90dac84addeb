#pragma once
// The data summary of one taxpayer: an HTML page, "RESUMEN DE DATOS", with the declarant's card
// and one table per data-entry section, written as code + ".Htm" in the temporary folder and
// opened with the desktop's program for it. What each section shows is data of the legal
// database (ListadosHTML, Apli "KWO", Titulo "LM"): its query, column design, subtitle and the
// marker of the page skeleton it replaces.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "platform/base/currency.h"

namespace vex {

class PuertoEntradaDatos;
namespace jet {
class Recordset;
class Valor;
}  // namespace jet

// One ListadosHTML row as the summary reads it: design without line breaks, slices upper-cased.
struct EntradaListado {
  QString diseno, titulo, subtitulo, marca, select, listas;
};

// One column of a design: "www" width, type letter, field name upper-cased up to ";", heading.
struct ColumnaListado {
  QString cabecera, campo, tipo;
  int ancho = 0;
};

// The columns of the entry's design, one per piece ended by "|".
QList<ColumnaListado> LMColumnas(const EntradaListado& entrada);
// The text of one cell (type A, F, D, T, 0, N or L; slice "SS?LL" of a list column, "0F" for
// the rest), escaped for HTML after the width cut, its blanks as "&nbsp;".
QString LMValorCampo(const jet::Valor& valor, int ancho, const QString& tipo, const QString& trozo);
// The header band of a section table: subtitle and the headings aligned like their columns.
QString LMCabecera(const QList<ColumnaListado>& columnas, const QString& subtitulo, const QString& fuente);
// The totals line: the "T" columns' totals highlighted, the others blank.
QString LMTotales(const QList<ColumnaListado>& columnas, const QList<Currency>& totales);
// One section's table over the open query in place of the entry's marker; a query without rows
// removes the marker. An error is reported ("LMDetalle()") and leaves the marker.
void LMDetalle(QString& pagina, const EntradaListado& entrada, jet::Recordset& rs, const QString& fuente);
// The declarant's card from the query's first record, domestic or foreign by "Domicilio". The
// query gives the full name under the alias "NombreCompleto".
void LMDetalleDeclarante(QString& pagina, const EntradaListado& entrada, jet::Recordset& rs);

// The page of the code at that moment; nothing when it failed (reported, "ListadoMaestro$()").
std::optional<QString> ListadoMaestro(const QString& codigo, const QDateTime& ahora = QDateTime::currentDateTime());
// The page written and opened; false when the code is not in the register or the page could
// not be made or written (no file then).
bool MostrarResumenDatos(const QString& codigo);
// Main-menu entry 11: the code asked through the code picker of the taxpayer form's port. The
// taxpayer form's summary is MostrarResumenDatos, which the program's port of that form opens.
void OpResumenDatos(PuertoEntradaDatos& entrada);

}  // namespace vex
