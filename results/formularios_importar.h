#pragma once
// "Imp&ortar" of the official forms: model 102 filled from what the program already knows, the
// stored result of the taxpayer's last calculation (the second instalment), the spouse among the
// family members and the register's bank account.
#include <QString>

#include "results/formularios.h"

namespace vex {

class ImpresosPan;

// Asks, clears every field's value (and, but for model 102, its text), imports and recalculates;
// the sheet is drawn again and the form counts as changed.
void OpImportar(ImpresosPan& v);

// The import itself; RsContribuyentes must stand on the taxpayer. False when there was nothing
// to import (told); the names and accounts may be written already then.
bool ICargarValImportar(Impreso& imp, const QString& codigo, const QString& tipo, const QString& modelo);

}  // namespace vex
