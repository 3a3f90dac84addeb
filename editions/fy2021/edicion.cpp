#include "editions/edicion.h"

namespace vex {

namespace {

// Each group tested by its first column alone: a register holding ForzarDedAnticipadaDeclarante
// without ForzarDedAnticipadaConyuge never gets the second.
std::vector<PasoReforma> Reforma() {
  return {{"PaisRentaExtranjero", {{"PaisRentaExtranjero", kReformaTexto, 50}}, nullptr, {}},
          {"ForzarDedAnticipadaDeclarante",
           {{"ForzarDedAnticipadaDeclarante", kReformaMoneda, 0}, {"ForzarDedAnticipadaConyuge", kReformaMoneda, 0}},
           nullptr,
           {}},
          {"Domicilia2Pago", {{"Domicilia2Pago", kReformaTexto, 2}}, "No", {}},
          {"ConyugeDisOtroDeduccion", {{"ConyugeDisOtroDeduccion", kReformaTexto, 2}}, "No", {}},
          {"HijosExcedenFamNum", {{"HijosExcedenFamNum", kReformaByte, 0}}, nullptr, {}}};
}

}  // namespace

const Edicion& EdicionFy2021() {
  static const Edicion e{2021, 2022, "22", "21", "1.05", 10, 5, 19, 6, 3101, Reforma(), true, true, true, false,
                         {.telefonoModem = true, .gastosCovid = true, .selectorInmuebles = true}};
  return e;
}

}  // namespace vex
