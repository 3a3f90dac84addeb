#include "editions/edicion.h"

namespace vex {

const Edicion& EdicionActual() { return EdicionFy2022(); }

}  // namespace vex
