/*
 * Gives the family form its contributions window and telephone dialing when the edition has them.
 * The contributions window receives this port itself, so it can use the same services as the form.
 */
#include "app/puerto_miembros.h"

#include "app/anteriores/cotizaciones_miembros.h"
#include "app/anteriores/telefono.h"
#include "editions/edicion.h"

namespace vex {

bool PuertoMiembrosPrograma::CotizacionesMiembroDisponible() const { return ventanas_.cotizacionesMiembros; }

void PuertoMiembrosPrograma::CotizacionesMiembro(MiembrosUF& formulario) {
  if (ventanas_.cotizacionesMiembros) CotizacionesMiembros(formulario, *this);
}

void PuertoMiembrosPrograma::MarcarTelefono(const QString& numero) {
  if (ventanas_.telefonoModem) LlamarTelefono(numero);
}

}  // namespace vex
