#pragma once
// Comunidad de Madrid: the loading of its rows and the computing of its deductions.
#include "calc/regional/bloques.h"

namespace vex {

const ReglasCarga& CargaMadrid();
const PasosAutonomicos& DeduccionesMadrid();
// Both, as the blocks registered against the community's descriptor.
const BloquesAutonomicos& BloquesMadrid();

}  // namespace vex
