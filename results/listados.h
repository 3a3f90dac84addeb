#pragma once
// The main menu's listings over a code range chosen in LimitesCod: the register of taxpayers
// (entry 10, RptContribuyentes) and the results of their declarations, calculated afresh
// (entry 12, RptResDecla over the scratch table ResultadosDeclaraciones).
#include <QString>
#include <functional>

#include "platform/print/informe.h"

namespace vex {

struct AccionesPrincipal;

// The calculation of one code in batch mode for the results listing: true when it ended well
// (the whole calculation over the program's databases once InstalarListados has run; tests
// script it).
std::function<bool(const QString& codigo)>& CalculoListado();

void ListadoContribuyentes();
// Its parts: the rows for an answer of LimitesCod, read through deKwo's command
// "Contribuyentes" (left open), and its report coloured for the theme.
TablaInforme DatosContribuyentes(const QString& respuesta);
Informe InformeContribuyentes();
void ListadoResultadoDeclaraciones();

// The main menu's listings by entry number (7, 10, 12 and 13 so far), with the hourglass meanwhile;
// other numbers run nothing.
void LanzarListado(int entrada);

// Entries 7, 10, 12 and 13 of the main menu, entry 26 (the re-check of presented returns,
// RevisionRentas), the calculation of the results listing, and the release
// of the report record sets when the databases close.
void InstalarListados(AccionesPrincipal& principal);

}  // namespace vex
