#pragma once
// Calculation routines that only the fiscal-year 2019 edition's liquidation calls: the offset of
// a pair of amounts and the record of a descendant's other parent. Their callers, the passes of
// that edition's liquidation, are not built (calc/README.md, "Earlier editions").
#include <QString>
#include <array>

#include "platform/base/currency.h"

namespace vex {

class Casillas;

// The other parents met in one run, by slot 1 to 7 and declaration column 0 to 7 (slot 0 is not
// used); made empty for each run.
class OtrosProgenitores {
 public:
  static constexpr int kHuecos = 8;
  // A slot or column outside the table raises error 9.
  QString& operator()(int hueco, int columna);

 private:
  std::array<std::array<QString, 8>, kHuecos> nombres_;
};

// The smaller of a and b moves into the box of that column and comes off the larger, which keeps
// the rest; equal amounts both end at 0.
void CompensarImportes(Casillas& casillas, int columna, Currency& a, Currency& b, int casilla);

// Records the other parent (named by surname and name) of the descendant whose record counter is
// given: the first slot of the column that is empty or holds that name (slot 7 when slots 1 to 6
// are taken by others); for slots 1 to 4 its no-NIF box (when the NIF is blank) and its counter
// box, then the slot number into the box of the descendant's place (141 to 145, 1385 to 1389),
// when he has one.
void AnotarOtroProgenitor(Casillas& casillas, OtrosProgenitores& otros, int columna, const QString& nif,
                          long contador, const QString& nombre);

}  // namespace vex
