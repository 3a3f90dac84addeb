#include "app/anteriores/cotizaciones_miembros.h"

#include "entry/engine/registro_mnt.h"
#include "entry/register/mas_datos.h"
#include "entry/register/miembros_uf.h"
#include "platform/ui/mensajes.h"

namespace vex {

void CotizacionesMiembros(MiembrosUF& formulario, PuertoCotizaciones& cotizaciones) {
  if (!RegGrabar(formulario, formulario.Rs())) return;
  if (!formulario.ExisteConyugeHijos()) {
    PunteroNormal();
    MsgBox(QStringLiteral("No se permite informar Cotizaciones porque no existe ningún miembro de\n"
                          "la Unidad Familiar que su parentesco sea 'Cónyuge' o 'Hijo/a'."),
           mb::Informacion, QStringLiteral("Información"));
    return;
  }
  PunteroEspera();
  cotizaciones.AbrirCotizaciones(formulario);
  PunteroNormal();
}

}  // namespace vex
