#include "results/instalar.h"

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "entry/register/entrada_datos.h"
#include "platform/ui/mensajes.h"
#include "results/formularios_pan.h"
#include "results/impresion_resultados.h"
#include "results/precalculo.h"
#include "results/resumen_datos.h"
#include "results/vista_previa.h"
#include "shell/bases_datos.h"

namespace vex {

namespace {

// A run of the code over the program's databases with every module of the calculation.
void CalculoCompleto(const QString& codigo, bool& ok, QString& aviso) {
  EstadoCalculo estado;
  Calculo c = CalculoPrograma(estado, BDGeneral, BDRenta, BDLegal, BDTemporal);
  CalcularRentas(c, codigo, ok, QString());
  aviso = estado.AvisoCalculo;
}

}  // namespace

void InstalarPrecalculo(AccionesPrincipal& principal) {
  CalculoDeResultados() = CalculoCompleto;
  InstalarImpresionResultados();
  InstalarResumenDatos(principal);
  InstalarVistaPrevia();
  InstalarFormularios(principal);
  GanchosEntradaDatos().precalculo = [](const QString& codigo) {
    Precalculo ventana;
    ventana.FijarTag(codigo.trimmed());
    MostrarModal(ventana);
  };
}

}  // namespace vex
