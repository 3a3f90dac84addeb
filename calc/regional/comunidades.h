#pragma once
// The communities as data: the boxes each final calculator clears for the other communities,
// each community's total box with the result boxes it sums, and the nine rent boxes that the
// communities share.
#include <vector>

namespace vex {

struct EstadoCalculo;

struct DatosComunidad {
  int codigo;
  std::vector<int> limpieza;  // the clearing group, in its order
  int total;                  // the total box
  std::vector<int> sumandos;  // the result boxes summed into the total
};

// Every community with a table of deductions, in the order in which the groups are cleared.
const std::vector<DatosComunidad>& Comunidades();
// The community's data, or null for a code without deductions.
const DatosComunidad* DatosDeComunidad(int comunidad);

// The clearing frame of every final calculator: the groups of all communities but this one.
void LimpiarOtrasComunidades(EstadoCalculo& e, int columna, int comunidad);

// The nine shared rent boxes of the column set to 0 (no rent deduction and no landlords' annex).
void LimpiarCasillasComunes(EstadoCalculo& e, int columna);

// Every community's total in the column, and box 188 the total of this one; a code without a
// total leaves box 188 as it was.
void SumarDeduccionesAutonomicas(EstadoCalculo& e, int columna, int comunidad);

}  // namespace vex
