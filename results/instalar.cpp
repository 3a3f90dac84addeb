#include "results/instalar.h"

#include "calc/core/calculo.h"
#include "calc/core/deducciones_cuota.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "calc/core/miembros.h"
#include "calc/core/patrimonio.h"
#include "calc/core/pendientes.h"
#include "calc/core/reducciones.h"
#include "calc/core/rentas.h"
#include "calc/income/instalar.h"
#include "calc/regional/instalar.h"
#include "entry/register/entrada_datos.h"
#include "platform/ui/mensajes.h"
#include "results/precalculo.h"
#include "shell/bases_datos.h"

namespace vex {

namespace {

// A run of the code over the program's databases with every module of the calculation.
void CalculoCompleto(const QString& codigo, bool& ok, QString& aviso) {
  EstadoCalculo estado;
  Calculo c(estado);
  c.BDGeneral = BDGeneral;
  c.BDRenta = BDRenta;
  c.BDLegal = BDLegal;
  c.BDTemporal = BDTemporal;
  InstalarLiquidacion(c.pasos);
  InstalarEtapasLiquidacion(c.pasos);
  InstalarPendientes(c.pasos);
  InstalarPatrimonio(c.pasos);
  InstalarIngresos(c.pasos);
  InstalarDeduccionesAutonomicas(c.pasos);
  InstalarMiembros(c.pasos);
  InstalarReducciones(c.pasos);
  InstalarDeduccionesCuota(c.pasos);
  CalcularRentas(c, codigo, ok, QString());
  aviso = estado.AvisoCalculo;
}

}  // namespace

void InstalarPrecalculo() {
  CalculoDeResultados() = CalculoCompleto;
  GanchosEntradaDatos().precalculo = [](const QString& codigo) {
    Precalculo ventana;
    ventana.FijarTag(codigo.trimmed());
    MostrarModal(ventana);
  };
}

}  // namespace vex
