#pragma once
// Calculation routines that only the earlier editions' liquidations call: the pension-plan
// totals and annex of the fiscal-year 2020 and 2019 editions (carried by the fiscal-year 2021
// one), and the fiscal-year 2019 edition's offset of a pair of amounts and record of a
// descendant's other parent. Their callers, the passes of those editions' liquidations, are not
// built (calc/README.md, "Earlier editions"). The run's edition (EstadoCalculo::Ejercicio)
// chooses each routine's form.
#include <QString>
#include <array>

#include "platform/base/currency.h"

namespace vex {

class Casillas;
struct Calculo;
struct EstadoCalculo;

// A person's carried-forward pension contributions by kind of scheme.
struct TotalesPlanes {
  Currency pla, plb, plm, plp, pld, pls;
  Currency plc;  // fiscal year 2021 only
};

// Adds to the totals the working amounts of the column's entries of the five origin-year lists
// that belong to the perceptor. In fiscal years 2020 and 2019 each amount counted becomes 0, so
// that a second call adds nothing; fiscal year 2021 keeps them and totals "PLC" too.
void SumarPlanesPorTipo(EstadoCalculo& e, int columna, int perceptor, TotalesPlanes& totales);

// The perceptor's "PLA" entries applied against the room left (which is lowered), oldest year
// first, into the annex boxes 2183 to 2198. The given box g is the edition layout's: g - 5 goes
// to 2183 and g + 1 to 2198. When the column's annex holds another person's, the writes go to the
// work column and are stored as an auxiliary sheet (kind 175; 38 in fiscal year 2019) in the
// returns that modo files.
void CalculoPlanesPLA(Calculo& c, int columna, int perceptor, int g, Currency& holgura, const QString& clave,
                      const QString& modo);

// The four box groups (tested by boxes 613, 1214, 1636 and 1321 of the column) copied into the
// work column and stored as auxiliary sheets, each with its mark box set.
void TrasladarGruposCasillas(Calculo& c, int columna, const QString& modo, const QString& clave);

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
