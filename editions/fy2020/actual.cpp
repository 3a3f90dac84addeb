#include "editions/edicion.h"

namespace vex {

const Edicion& EdicionActual() { return EdicionFy2020(); }

}  // namespace vex
