#pragma once
// Each community's total of regional deductions: its total box and the deduction boxes the
// regional calculators fill and the total sums, as its descriptor gives them
// (calc/core/comunidades.h).
namespace vex {

struct EstadoCalculo;

// Every community's total in the column, whatever its community, and box 188 the total of this
// one; a code without a total leaves box 188 as it was.
void SumarDeduccionesAutonomicas(EstadoCalculo& e, int columna, int comunidad);

}  // namespace vex
