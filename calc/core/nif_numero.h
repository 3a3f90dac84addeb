#pragma once
// An NIF, NIE or company code kept in a box as an amount, so that the declaration files can
// name relatives, transferors and beneficiaries from the box array; the model-100 writer turns
// the number back into the text.
#include <QString>

#include "platform/base/currency.h"

namespace vex {

// The encoded number, 0 for an empty text or one that does not encode. Character codes are
// ANSI codes in decimal: "12345678Z" gives 1234567890, "X1234567L" 88123456776000 (the code of
// the first letter, the digits, the code of the last letter, "000"), "B12345674" -1234567466,
// "123456789" 12345678900.
Currency NifANumero(const QString& nif);

}  // namespace vex
