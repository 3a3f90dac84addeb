#pragma once
// One pass over a declaration key: the set-up of the declaration, the walk of the input tables
// through the readers, the folding of the scratch columns and the annex sheets, and the
// liquidation.
#include <QString>

namespace vex {

struct Calculo;

// Trims the code; empties it when the key must not be computed. An error that ends the pass
// sets CalculoCorrecto False and skips the liquidation.
void CalcularDeclaracion(Calculo& c, QString& codigo, const QString& modo);

// "Autonomicas" and the community code in two digits; empty for a code that names no
// community, so that no other name ever reaches SQL.
QString TablaAutonomica(int comunidad);

}  // namespace vex
