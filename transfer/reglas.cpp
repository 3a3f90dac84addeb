#include "editions/reglas_traspaso.h"

namespace vex {

const ReglasTraspaso* ReglasTraspasoDe(int ejercicio) {
  for (const ReglasTraspaso* r :
       {&ReglasTraspasoFy2022(), &ReglasTraspasoFy2021(), &ReglasTraspasoFy2020(), &ReglasTraspasoFy2019()})
    if (r->ejercicio == ejercicio) return r;
  return nullptr;
}

}  // namespace vex
