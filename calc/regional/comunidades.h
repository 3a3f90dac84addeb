#pragma once
// The communities as data: the boxes each final calculator clears for the other communities and
// the nine rent boxes that the communities share. Their totals are the liquidation's
// (calc/core/totales_autonomicos.h).
#include <vector>

namespace vex {

struct EstadoCalculo;

struct DatosComunidad {
  int codigo;
  std::vector<int> limpieza;  // the clearing group, in its order
};

// Every community with a table of deductions, in the order in which the groups are cleared.
const std::vector<DatosComunidad>& Comunidades();
// The community's data, or null for a code without deductions.
const DatosComunidad* DatosDeComunidad(int comunidad);

// The clearing frame of every final calculator: the groups of all communities but this one.
void LimpiarOtrasComunidades(EstadoCalculo& e, int columna, int comunidad);

// The nine shared rent boxes of the column set to 0 (no rent deduction and no landlords' annex).
void LimpiarCasillasComunes(EstadoCalculo& e, int columna);

}  // namespace vex
