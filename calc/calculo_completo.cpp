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

Calculo CalculoPrograma(EstadoCalculo& estado, const jet::Database& general, const jet::Database& renta,
                        const jet::Database& legal, const jet::Database& temporal) {
  Calculo c(estado);
  c.BDGeneral = general;
  c.BDRenta = renta;
  c.BDLegal = legal;
  c.BDTemporal = temporal;
  InstalarCalculo(c.pasos);
  return c;
}

}  // namespace vex
