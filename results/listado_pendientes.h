#pragma once
// Main-menu entry 13, "Importes pendientes de compensar": every taxpayer of this application
// calculated afresh, and for each declaration and owner the amounts that the calculation left
// pending for later years, read from the boxes it stored (the declaration's box image in
// Resultados, then each of its sheets in OtrosResultados). One line per amount in the scratch
// table ResultadosDeclaraciones, printed by RptPendientes. Codes whose calculation failed are
// named before the report and left out of it.
#include <QString>
#include <vector>

#include "platform/base/currency.h"
#include "results/puerto_calculo.h"

namespace vex {

struct LeyGanancias;

// Who owns an item's amount in a joint declaration.
enum class TitularPendiente {
  Casilla,   // the code in the category's owner box (2, 3, 4, 5)
  Fila,      // the row's own person
  Conyuge,   // the spouse (code 3)
  Conjunta,  // the joint declaration as a whole (code 10)
};

struct PartidaPendiente {
  QString etiqueta;  // the category's text and the year
  int casilla = 0;   // the amount's box
  TitularPendiente titular = TitularPendiente::Casilla;
  int casillaTitular = 0;  // for TitularPendiente::Casilla
  // The box's untouched value ("no amount"); 0 when every positive amount counts.
  Currency limite;
};

// The items in the order they are examined: each category year by year, its years ending with
// the fiscal year. The remaining room of the two cumulative limits is an amount only below the
// limit itself.
std::vector<PartidaPendiente> PartidasPendientes(int ejercicio, const LeyGanancias& ley);

// The owner's declaration code ("  ", "A ", "B ", "H1", "H2") of a joint declaration's item by
// the owner code (2, 3, 4, 5, 10; any other value is "H1").
QString PersonaTitular(const Currency& codigo);

// Entry 13: every taxpayer calculated again in batch mode through calculo, then the report.
void ErrorListadoCantidadesPendientes(PuertoCalculo& calculo);

}  // namespace vex
