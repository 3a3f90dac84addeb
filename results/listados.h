#pragma once
// The main menu's listings over a code range chosen in LimitesCod: the register of taxpayers
// (entry 10, RptContribuyentes) and the results of their declarations, calculated afresh
// (entry 12, RptResDecla over the scratch table ResultadosDeclaraciones).
#include <QString>
#include <functional>

#include "platform/print/informe.h"
#include "results/puerto_calculo.h"
#include "shell/menu_principal.h"

namespace vex {

void ListadoContribuyentes();
// Its parts: the rows for an answer of LimitesCod, read through deKwo's command
// "Contribuyentes" (left open), and its report coloured for the theme.
TablaInforme DatosContribuyentes(const QString& respuesta);
Informe InformeContribuyentes();
// The codes of the range calculated again in batch mode through calculo, then the report.
void ListadoResultadoDeclaraciones(PuertoCalculo& calculo);

// The main menu's listings by their entry, with the hourglass meanwhile; other entries run
// nothing. "Resultado de declaraciones" and "Importes pendientes de compensar" calculate
// through calculo.
void LanzarListado(OpMenu entrada, PuertoCalculo& calculo);

}  // namespace vex
