#pragma once
// The one entry of the tax calculation: every code of the list computed in its passes, the
// results of the final pass left in the result tables.
#include <QString>

namespace vex {

struct Calculo;

// codigos: one taxpayer code or several joined by "|"; modo: empty (interactive) or "E"
// (batch). On a normal end ok receives CalculoCorrecto; when the run tables cannot be opened
// or closed, or an error of the driver is not retried, ok becomes False.
void CalcularRentas(Calculo& c, const QString& codigos, bool& ok, const QString& modo);

// "Abrir" opens the run tables (MiembrosUF, Resultados, OtrosResultados, LegalRenta); any other
// action closes those that are open. False after an error that was not retried.
bool AbrirCerrarTablas(Calculo& c, const QString& accion);

}  // namespace vex
