#include "editions/edicion.h"

namespace vex {

const Edicion* EdicionDeEjercicio(int ejercicio) {
  for (const Edicion* e : {&EdicionFy2022(), &EdicionFy2021(), &EdicionFy2020(), &EdicionFy2019()})
    if (e->ejercicio == ejercicio) return e;
  return nullptr;
}

}  // namespace vex
