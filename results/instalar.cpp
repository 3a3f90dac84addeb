#include "results/instalar.h"

#include "entry/register/entrada_datos.h"
#include "platform/ui/mensajes.h"
#include "results/formularios_pan.h"
#include "results/impresion_resultados.h"
#include "results/precalculo.h"
#include "results/resumen_datos.h"
#include "results/vista_previa.h"

namespace vex {

void InstalarPrecalculo(AccionesPrincipal& principal, PuertoCalculo& calculo, PuertoResultados& ventanas,
                        PuertoFormularios& formularios) {
  InstalarResumenDatos(principal);
  InstalarVistaPrevia();
  InstalarFormularios(principal, formularios);
  GanchosEntradaDatos().precalculo = [&calculo, &ventanas](const QString& codigo) {
    Precalculo ventana(calculo, ventanas);
    ventana.FijarTag(codigo.trimmed());
    MostrarModal(ventana);
  };
}

}  // namespace vex
