#include "editions/edicion.h"

namespace vex {

const Edicion& EdicionFy2021() {
  static const Edicion e{2021, 2022, "22", "21", "1.05", 10, 5, 19, 6, 3101};
  return e;
}

}  // namespace vex
