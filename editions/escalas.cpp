#include "editions/escalas.h"

namespace vex {

const EscalasEjercicio* EscalasDeEjercicio(int ejercicio) {
  return ejercicio == 2022 ? &EscalasFy2022() : nullptr;
}

}  // namespace vex
