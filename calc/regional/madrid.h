#pragma once
// Comunidad de Madrid: the loading of its rows and the computing of its deductions.
#include "calc/regional/calculadora.h"
#include "calc/regional/carga.h"

namespace vex {

const ReglasCarga& CargaMadrid();
const PasosAutonomicos& DeduccionesMadrid();

}  // namespace vex
