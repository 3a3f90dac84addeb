#include "editions/edicion.h"

namespace vex {

const Edicion& EdicionFy2022() {
  static const Edicion e{2022, 2023, "23", "22", "1.03", 10, 5, 19, 6, 3301, {}, false, true, true, true,
                         {.calculo = true}};
  return e;
}

}  // namespace vex
