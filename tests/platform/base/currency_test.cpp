#include "platform/base/currency.h"

#include <gtest/gtest.h>
#include <limits>

#include "platform/base/error.h"

namespace vex {
namespace {

TEST(Currency, ArithmeticIsExactInTenThousandths) {
  const Currency a = Currency::DesdeDiezmilesimas(1);  // 0.0001
  Currency s;
  for (int i = 0; i < 10000; ++i) s += a;
  EXPECT_EQ(s, Currency(1));
  EXPECT_EQ(Currency::DesdeCentimos(10) + Currency::DesdeCentimos(20), Currency::DesdeCentimos(30));
  EXPECT_EQ((Currency::DesdeCentimos(-150) * 3).Diezmilesimas(), -45000);
  EXPECT_DOUBLE_EQ(Currency::DesdeCentimos(150) * 0.5, 0.75);
}

TEST(Currency, OverflowRaisesError6) {
  const Currency max = Currency::DesdeDiezmilesimas(std::numeric_limits<std::int64_t>::max());
  try {
    (void)(max + Currency::DesdeDiezmilesimas(1));
    FAIL() << "no overflow";
  } catch (const Error& e) {
    EXPECT_EQ(e.numero(), err::Desbordamiento);
  }
  EXPECT_THROW((void)Currency::DesdeDouble(1e300), Error);
}

TEST(Currency, FromDoubleRoundsItsDecimalFormHalfToEven) {
  struct Caso { double d; std::int64_t esperado; };
  const Caso casos[] = {
      {0.1, 1000}, {2.675, 26750}, {0.00005, 0}, {0.00015, 2}, {0.00025, 2}, {-0.00015, -2},
      {1234567.8912, 12345678912}, {0.1 + 0.2, 3000}, {-7.00006, -70001}, {0, 0}};
  for (const Caso& c : casos) EXPECT_EQ(Currency::DesdeDouble(c.d).Diezmilesimas(), c.esperado) << c.d;
}

TEST(Currency, PlainText) {
  EXPECT_EQ(Currency::DesdeDiezmilesimas(-125000).TextoC(), "-12.5");
  EXPECT_EQ(Currency(3).TextoC(), "3");
  EXPECT_EQ(Currency::DesdeDiezmilesimas(1).TextoC(), "0.0001");
}

TEST(EscalarDecimal, RulesOnTheFifteenDigitForm) {
  // 1.005 is 1.00499999999999989... in binary; its 15-digit form is 1.005.
  EXPECT_EQ(EscalarDecimal(1.005, 2, Redondeo::MitadAlejandoDeCero), 101);
  EXPECT_EQ(EscalarDecimal(-1.005, 2, Redondeo::MitadAlejandoDeCero), -101);
  EXPECT_EQ(EscalarDecimal(0.0049999, 2, Redondeo::MitadAlejandoDeCero), 0);
  EXPECT_EQ(EscalarDecimal(0.0001, 2, Redondeo::HaciaMenosInfinito), 0);
  EXPECT_EQ(EscalarDecimal(-0.0001, 2, Redondeo::HaciaMenosInfinito), -1);
  EXPECT_EQ(EscalarDecimal(999999999999.99, 2, Redondeo::HaciaMenosInfinito), 99999999999999);
}

}  // namespace
}  // namespace vex
