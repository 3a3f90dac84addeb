#pragma once
// Shared by the tests of the calculation core: amounts written as literals, amounts printed as
// amounts, and the columns of a family that files jointly and individually.
#include <ostream>

#include "calc/core/estado_calculo.h"
#include "editions/escalas.h"

namespace vex {

inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.TextoC().toStdString(); }

namespace prueba {

using namespace literales;

// Column 0 joint, 1 the declarant's, 2 the spouse's, 3 the own return of member 2.
inline void ColumnasFamilia(EstadoCalculo& e, bool conConyuge = true) {
  const char* tipos[] = {"C", "S", "S", "S"};
  const char* personas[] = {" ", "D", "C", "2"};
  for (int c = 0; c < 4; ++c) {
    e.TiposColumna(c) = QString::fromLatin1(tipos[c]);
    e.PersonaColumna(c) = QString::fromLatin1(personas[c]);
  }
  e.HayConyuge = conConyuge;
}

}  // namespace prueba
}  // namespace vex
