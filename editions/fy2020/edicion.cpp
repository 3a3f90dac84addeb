#include "editions/edicion.h"

namespace vex {

const Edicion& EdicionFy2020() {
  static const Edicion e{2020, 2021, "21", "20", "1.07", 10, 5, 19, 6, 2851};
  return e;
}

}  // namespace vex
