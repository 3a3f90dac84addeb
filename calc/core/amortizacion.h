#pragma once
// The yearly depreciation of a let property.

namespace vex {

struct EstadoCalculo;
class FilaDatos;

// Boxes 2396 (the depreciation base) and 2397 (the depreciation of the year) of the column,
// from boxes 2388 to 2395 of the same column and the row's improvements of the year
// (ImporteMejora1Amor, FechaMejora1Amor, ImporteMejora2Amor, FechaMejora2Amor); the share is
// the row's share in the column. An improvement date that is not a date raises error 13 for the
// real-estate calculator to report.
void AmortizacionInmueble(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion);

}  // namespace vex
