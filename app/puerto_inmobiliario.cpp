/*
 * Offers the property form two additions, each under its own edition flag. The action tests the
 * flag again, so calling it in an edition without that addition leaves the form or dialog as it
 * was.
 */
#include "app/puerto_inmobiliario.h"

#include "app/anteriores/gastos_covid.h"
#include "app/anteriores/selector_inmuebles.h"
#include "editions/edicion.h"

namespace vex {

bool PuertoInmobiliarioPrograma::GastosCovidDisponible() const { return ventanas_.gastosCovid; }

void PuertoInmobiliarioPrograma::GastosCovid(Inmobiliario& formulario) {
  if (ventanas_.gastosCovid) AbrirGastosCovid(formulario);
}

bool PuertoInmobiliarioPrograma::SelectorAccesoriosDisponible() const { return ventanas_.selectorInmuebles; }

void PuertoInmobiliarioPrograma::SelectorAccesorios(QWidget& dialogo, QComboBox& cbIn) {
  if (ventanas_.selectorInmuebles) InstalarSelectorInmuebles(dialogo, cbIn);
}

}  // namespace vex
