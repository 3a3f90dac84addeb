#include "calc/calculo_completo.h"

#include "calc/core/calculo.h"
#include "calc/core/deducciones_cuota.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "calc/core/miembros.h"
#include "calc/core/patrimonio.h"
#include "calc/core/pendientes.h"
#include "calc/core/reducciones.h"
#include "calc/income/instalar.h"
#include "calc/regional/instalar.h"
#include "shell/bases_datos.h"

namespace vex {

void InstalarCalculo(PasosCalculo& pasos) {
  InstalarLiquidacion(pasos);
  InstalarEtapasLiquidacion(pasos);
  InstalarMiembros(pasos);
  InstalarReducciones(pasos);
  InstalarPendientes(pasos);
  InstalarDeduccionesCuota(pasos);
  InstalarPatrimonio(pasos);
  InstalarIngresos(pasos);
  InstalarDeduccionesAutonomicas(pasos);
}

Calculo CalculoPrograma(EstadoCalculo& estado) {
  Calculo c(estado);
  c.BDGeneral = BDGeneral;
  c.BDRenta = BDRenta;
  c.BDLegal = BDLegal;
  c.BDTemporal = BDTemporal;
  InstalarCalculo(c.pasos);
  return c;
}

}  // namespace vex
