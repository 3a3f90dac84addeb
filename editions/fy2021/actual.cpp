#include "editions/edicion.h"

namespace vex {

const Edicion& EdicionActual() { return EdicionFy2021(); }

}  // namespace vex
