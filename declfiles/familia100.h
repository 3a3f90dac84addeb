#pragma once
// The family-member fields of the model-100 file (code E020): the text of one field of the
// member whose counter a box holds, chosen by the item's column 11.
#include <QString>

namespace vex {

class Item100;

// fuente and casilla are the evaluation's working copies of columns 2 and 5: some kinds write
// them back (slot 0 for the taxpayer, the member's cohabitation, 0 for a member not found).
QString FormatoCampoMiembro(Item100& it, int& fuente, int& casilla);

// The relationship letter of a member: p the perceptor letter, spouse's declaration, cohabitation
// and whether another filiation applies.
QString LetraParentesco100(QString p, bool conyugeComputa, bool declaracionConyuge, int convivencia,
                           bool otraFiliacion);

}  // namespace vex
