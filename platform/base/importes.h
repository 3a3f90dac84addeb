#pragma once
// Rounding of amounts to cents: the one place where the program rounds.
#include "platform/base/currency.h"

namespace vex {

// To cents, half away from zero, the half judged on the amount's decimal form to 15
// significant digits (2.675 gives 2.68 though it is not exact in binary). Error 6 when the
// result does not fit in currency.
Currency RedondearImporte(double importe);
// The same on an exact amount (ten-thousandths to cents, half away from zero).
Currency RedondearImporte(Currency importe);

// The greatest whole cent not above the amount (1.239 gives 1.23, -1.231 gives -1.24), cut on
// the decimal form so that no cent is lost to binary representation (0.29 stays 0.29).
Currency TruncarCentimos(double importe);

}  // namespace vex
