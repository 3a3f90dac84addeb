#include "editions/edicion.h"

namespace vex {

namespace {

std::vector<PasoReforma> Reforma() {
  return {{"ForzarDedAnticipadaDeclarante",
           {{"ForzarDedAnticipadaDeclarante", kReformaMoneda, 0}, {"ForzarDedAnticipadaConyuge", kReformaMoneda, 0}},
           nullptr,
           {}},
          {"Domicilia2Pago", {{"Domicilia2Pago", kReformaTexto, 2}}, "No", {}},
          {"ConyugeDisOtroDeduccion", {{"ConyugeDisOtroDeduccion", kReformaTexto, 2}}, "No", {}}};
}

}  // namespace

// No Cotizaciones: its per-taxpayer tables are 34.
const Edicion& EdicionFy2019() {
  static const Edicion e{2019, 2020, "20", "19", "1.03", 10, 5, 19, 6, 2501, Reforma(), true, false, false, false,
                         {.telefonoModem = true, .utilidades2019 = true}};
  return e;
}

}  // namespace vex
