#pragma once
// The day proration of the fiscal-year 2020 and 2019 calculation: amounts of a property held
// part of the year brought to the days held, and the imputed income of what remains.
#include <QString>

#include "platform/base/currency.h"

namespace vex {

struct Ley;

// p, q, r and s are changed in place. Mode "*" or an empty date prorates nothing; mode "I"
// counts the days from the date to 31 December, any other mode from 1 January to the date,
// both inclusive, within the fiscal year (a date outside it counts no days), over the days of
// that year (366 in 2020, 365 in 2019). Returns (r - s) at the imputation rate, never negative.
Currency ProrratearDias(const Ley& ley, int ejercicio, const QString& modo, const QString& fecha, Currency& p,
                        Currency& q, Currency& r, Currency& s);

}  // namespace vex
