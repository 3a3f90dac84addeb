#pragma once
// The post-processing codes of the model-100 page items (column 14), applied to the value after
// the length and date step: most turn a raw value or a box into the agency's code.
#include <QString>

namespace vex {

class Item100;

// Applies the item's code to v; false when the evaluation ends here without touching the line.
bool AplicarPostProceso100(Item100& it, QString& v);

// ---- Pure rules ----
// Civil status letter to the agency's code ("S" when empty); "1" in a member's own file.
QString CodigoEstadoCivil100(const QString& estado, bool deMiembro);
// Days from the date to the end of the fiscal year: 365 minus the days since 1 January.
QString DiasHastaFinEjercicio100(const QString& fecha, int ejercicio);

}  // namespace vex
