#include "editions/edicion.h"

namespace vex {

namespace {

// The drop is tested by LongitudCuenta, the last of its list: a drop stopped half-way is taken
// up again at the next opening.
std::vector<PasoReforma> Reforma() {
  return {{"LongitudCuenta",
           {},
           nullptr,
           {"DatosFiscalesErroneos", "SMSMensajes", "DomicilioExtranjero", "OtrosDatosExtranjero",
            "PoblacionExtranjero", "CodigoPostalExtranjero", "ProvinciaExtranjero", "PaisExtranjero",
            "TelefonoExtranjero", "MovilExtranjero", "FaxExtranjero", "LongitudCuenta"}},
          {"PaisRentaExtranjero", {{"PaisRentaExtranjero", kReformaTexto, 50}}, nullptr, {}},
          {"ForzarDedAnticipadaDeclarante",
           {{"ForzarDedAnticipadaDeclarante", kReformaMoneda, 0}, {"ForzarDedAnticipadaConyuge", kReformaMoneda, 0}},
           nullptr,
           {}},
          {"Domicilia2Pago", {{"Domicilia2Pago", kReformaTexto, 2}}, "No", {}},
          {"ConyugeDisOtroDeduccion", {{"ConyugeDisOtroDeduccion", kReformaTexto, 2}}, "No", {}}};
}

}  // namespace

const Edicion& EdicionFy2020() {
  static const Edicion e{2020, 2021, "21", "20", "1.07", 10, 5, 19, 6, 2851, Reforma(), true, true, true, false,
                         {.telefonoModem = true, .cotizacionesMiembros = true, .selectorInmuebles = true}};
  return e;
}

}  // namespace vex
