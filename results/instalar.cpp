/*
 * Runs the result screen modally for a trimmed code, and passes the program's ports on to the
 * installers of the data summary and the official forms.
 */
#include "results/instalar.h"

#include "platform/ui/mensajes.h"
#include "results/formularios_pan.h"
#include "results/impresion_resultados.h"
#include "results/precalculo.h"
#include "results/resumen_datos.h"
#include "results/vista_previa.h"

namespace vex {

void AbrirPrecalculo(const QString& codigo, PuertoCalculo& calculo, PuertoResultados& ventanas,
                     PuertoMnt& secciones) {
  Precalculo ventana(calculo, ventanas, secciones);
  // The code is set before the window is shown.
  ventana.FijarTag(codigo.trimmed());
  MostrarModal(ventana);
}

void InstalarPrecalculo(AccionesPrincipal& principal, PuertoEntradaDatos& entrada, PuertoFormularios& formularios) {
  InstalarResumenDatos(principal, entrada);
  InstalarFormularios(principal, formularios);
}

}  // namespace vex
