#pragma once
// The clearing frame of the final calculators and the nine rent boxes that the communities share.
// The communities themselves are descriptors (calc/core/comunidades.h).
namespace vex {

struct EstadoCalculo;

// The clearing frame of every final calculator: the groups of all communities but this one.
void LimpiarOtrasComunidades(EstadoCalculo& e, int columna, int comunidad);

// The nine shared rent boxes of the column set to 0 (no rent deduction and no landlords' annex).
void LimpiarCasillasComunes(EstadoCalculo& e, int columna);

}  // namespace vex
