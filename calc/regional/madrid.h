#pragma once
// Comunidad de Madrid: the loading of its rows and the computing of its deductions.
#include "calc/regional/bloques.h"

namespace vex {

// Built once for each edition's figures.
const ReglasCarga& CargaMadrid(const Ley& ley);
const PasosAutonomicos& DeduccionesMadrid(const Ley& ley);
// Both, as the blocks registered against the community's descriptor.
const BloquesAutonomicos& BloquesMadrid();

}  // namespace vex
