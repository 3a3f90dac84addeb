#pragma once
// Special income attributions (Transparencia Fiscal): international fiscal transparency, image
// rights, undertakings in tax havens and economic interest groupings or temporary unions, and
// the wealth value of the holding, of one row into one declaration column.
namespace vex {

struct EstadoCalculo;
class FilaDatos;

// A grouping block of a column that already holds one asks for a sheet of kind 18, which the
// reader stores. Errors go to the common report; the row is then left for that column.
void CalculoTransparenciaFiscal(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion);

}  // namespace vex
