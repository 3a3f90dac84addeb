#include "editions/edicion.h"

namespace vex {

const Edicion& EdicionFy2019() {
  static const Edicion e{2019, 2020, "20", "19", "1.03", 10, 5, 19, 6, 2501};
  return e;
}

}  // namespace vex
