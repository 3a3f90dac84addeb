#pragma once
// What the regional module brings for a community: the rules of its loader and the steps of its
// early and final calculators. Each community's file defines its blocks; `comunidades.cpp`
// registers them against the community's descriptor (calc/core/comunidades.h).
#include "calc/regional/calculadora.h"
#include "calc/regional/carga.h"

namespace vex {

struct BloquesAutonomicos {
  const ReglasCarga* carga = nullptr;
  const PasosAutonomicos* previas = nullptr;
  const PasosAutonomicos* final = nullptr;
};

// The blocks of the community, registering every community's once; null when it has none.
const BloquesAutonomicos* BloquesAutonomicosDe(int comunidad);

}  // namespace vex
