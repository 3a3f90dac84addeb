#include "editions/edicion.h"

namespace vex {

const Edicion& EdicionActual() { return EdicionFy2019(); }

}  // namespace vex
