#pragma once
// The record search of the data-entry forms: a read-only query per browse kind (the calling
// form's name or a picker's), shown in the search window's grid, which gives back the key of the
// chosen row. The window is handed to each search by its caller: the register's grid
// (MostrarBrwMnt, entry/register/brw_mnt.h), which a form reaches through its port.
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/jet/valor.h"

namespace vex::jet {
class Database;
class Recordset;
}  // namespace vex::jet

namespace vex {

enum class BaseBusqueda { General, Renta, Legal };

struct ColumnaBusqueda {
  enum Alineacion { Izquierda, Derecha, Centro };
  QString campo;   // the query's column or alias the grid column shows
  QString titulo;
  int ancho = 0;   // twips
  Alineacion alineacion = Izquierda;
  QString formato;  // "#,##0.00", "#0.00" or empty
  QString orden;    // what a click on the heading sorts by (the source column or sum of an alias)
};

// What the search window is given.
struct Busqueda {
  QString tipo;     // the browse kind, the window's Tag: it tells which key the window returns
  QString titulo;   // caption
  BaseBusqueda base = BaseBusqueda::Renta;
  QString consulta; // the query without its ordering clause
  QString orden;    // the ordering clause's expression list
  std::vector<jet::Valor> parametros;  // the values of the query's "?", in order
  QList<ColumnaBusqueda> columnas;
  int filasVisibles = 0;  // rows the grid shows: the row count within 5 to 23
  // A database other than the program's own three (last year's register): when set, the browse
  // reads it instead of base's.
  jet::Database* otraBase = nullptr;

  QString Sql() const;  // consulta + " ORDER BY " + orden
  int AnchoColumnas() const;
};

// The query and grid of a browse kind: codigo is the taxpayer code (the Registro value for
// "Legal"), tipo and moneda serve "Legal" only; comunidad is the taxpayer's community code that
// "DedAuto" reads its table by. None for a kind that has no search.
std::optional<Busqueda> DefinirBusqueda(const QString& tipo, const QString& codigo, const QString& tipoLegal = {},
                                        const QString& moneda = {}, const QString& comunidad = {});

// A search window: shows the open rows (positioned on the first row to show) modally and returns
// the chosen row's key, empty when cancelled. An empty one chooses nothing.
using VentanaBusqueda = std::function<QString(const Busqueda&, jet::Recordset&)>;

// The key of the current row by browse kind: the trimmed code for the taxpayer kinds, the
// epigraph, the NIF, the cadastral reference, the accessory property's values joined by "|",
// and the Contador for every other kind.
QString ClaveBusqueda(const QString& tipo, const jet::Recordset& fila);

// The form in which typed search texts are compared: upper-cased, accents and diaeresis taken
// off the vowels ("VALÈNCIA", "València" and "VALENCIA" alike); "Ñ" and "Ç" stay letters of
// their own. What a list shows is never changed, only compared in this form.
QString TextoComparable(const QString& texto);
// True when texto holds buscado, both compared in that form.
bool ContieneTexto(const QString& texto, const QString& buscado);

// Opens the search of that kind in the window and returns the chosen key, or an empty text
// (cancelled, no rows, unknown kind: each told to the user).
QString RegBuscar(const VentanaBusqueda& ventana, const QString& tipo, const QString& codigo, const QString& tipoLegal,
                  const QString& moneda, const QString& valorInicial);
// Section index 0 to 13 to its form's search; any other index gives an empty text.
QString BuscarEnSeccion(const VentanaBusqueda& ventana, int seccion, const QString& codigo);
// The "Buscar" of record navigation: leaves the record set on the row chosen in the window, or
// where it was.
void RegSituarBusqueda(const VentanaBusqueda& ventana, jet::Recordset& registro, const QString& formulario);

}  // namespace vex
