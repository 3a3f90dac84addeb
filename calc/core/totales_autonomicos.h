#pragma once
// Each community's total of regional deductions: its total box and the deduction boxes the
// regional calculators fill and the total sums.
#include <initializer_list>

namespace vex {

struct EstadoCalculo;

struct TotalAutonomico {
  int comunidad, total;
  std::initializer_list<int> sumandos;
};

// The fifteen communities with deductions of their own, by code.
const TotalAutonomico* TotalesAutonomicos(int& cuantos);
// The community's total, or null for a code without deductions of its own.
const TotalAutonomico* TotalDeComunidad(int comunidad);

// Every community's total in the column, whatever its community, and box 188 the total of this
// one; a code without a total leaves box 188 as it was.
void SumarDeduccionesAutonomicas(EstadoCalculo& e, int columna, int comunidad);

}  // namespace vex
