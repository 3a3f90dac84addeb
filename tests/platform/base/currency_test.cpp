#include "platform/base/currency.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include <QByteArray>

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

TEST(EscalarDecimal, ZeroAndWholeNumbersUnderEveryRule) {
  struct Caso {
    double d;
    int decimales;
    std::int64_t esperado;
  } casos[] = {{0.0, 2, 0},      {-0.0, 4, 0},       {5, 0, 5},
               {5, 4, 50000},    {-7, 2, -700},      {9999999999999.0, 4, 99999999999990000},
               {1e13, 4, 100000000000000000}, {-1e13, 2, -1000000000000000}, {123456789012345.0, 2, 12345678901234500},
               {3, 6, 3000000}};
  for (const Caso& c : casos)
    for (Redondeo r : {Redondeo::MitadAlejandoDeCero, Redondeo::MitadAPar, Redondeo::HaciaMenosInfinito})
      EXPECT_EQ(EscalarDecimal(c.d, c.decimales, r), c.esperado) << c.d << " " << c.decimales;
  // A whole number whose digits do not fit still overflows.
  EXPECT_ANY_THROW(EscalarDecimal(1e15, 4, Redondeo::MitadAPar));
  EXPECT_ANY_THROW(EscalarDecimal(-9e18, 2, Redondeo::MitadAPar));
}

// Every rule at every scale gives what rounding printf's fifteen digits gives, for amounts,
// amounts times shares, and doubles next to a half or a whole number of the scale, where the
// scaled double alone could mislead.
TEST(EscalarDecimal, MatchesTheRuleOnPrintfsFifteenDigits) {
  // The fifteen digits scaled by 10^decimales: the whole part (at most 18 digits here), then
  // the first dropped digit and whether any other dropped digit is not zero.
  auto referencia = [](double d, int decimales, Redondeo regla) -> std::int64_t {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(d));
    const QByteArray s(buf);
    const int e = s.indexOf('e');
    const QByteArray digitos = s.left(e).replace(".", "");
    const int exponente = s.mid(e + 1).toInt();
    const int enteros = exponente + 1 + decimales;  // digits at or above 10^-decimales
    std::int64_t entero = 0;
    for (int i = 0; i < enteros; ++i) entero = entero * 10 + (i < digitos.size() ? digitos[i] - '0' : 0);
    int primero = 0;
    bool resto = false;
    for (int i = std::max(enteros, 0); i < digitos.size(); ++i) {
      if (i == enteros) primero = digitos[i] - '0';
      else resto = resto || digitos[i] != '0';
    }
    if (enteros < 0) resto = digitos.count('0') != digitos.size();
    bool subir = false;
    if (regla == Redondeo::MitadAlejandoDeCero) subir = primero >= 5;
    if (regla == Redondeo::MitadAPar) subir = primero > 5 || (primero == 5 && (resto || entero % 2 == 1));
    if (regla == Redondeo::HaciaMenosInfinito) subir = d < 0 && (primero != 0 || resto);
    if (subir) ++entero;
    return d < 0 ? -entero : entero;
  };
  std::vector<double> casos = {1.005, 2.675, 0.125, 0.375, 1.0 / 3, 4.9e-324, 1e-20, 0.5, 1.5, 2.5,
                               999999999.995, 0.0049999999999999, 12345.678949999999, 99999999999.995};
  std::mt19937_64 azar(20261217);
  std::uniform_real_distribution<double> parte(0.0, 1.0);
  for (int i = 0; i < 6000; ++i) {
    const double importe = double(std::int64_t(azar() % 100000000000ULL)) / 100;
    casos.push_back(importe);
    casos.push_back(importe * parte(azar));
    casos.push_back(importe * 0.19);
    casos.push_back(importe / 3);
    // a half and a whole number of the scale, and next to them by a unit of the fifteenth digit
    const double mitad = (double(std::int64_t(azar() % 10000000000ULL)) + 0.5) / std::pow(10.0, int(azar() % 5));
    casos.push_back(mitad);
    casos.push_back(std::nextafter(mitad, 0.0));
    casos.push_back(mitad * (1 + 1e-15));
    casos.push_back(importe * (1 - 2e-16));
  }
  for (double d : casos)
    for (double v : {d, -d})
      for (int decimales = 0; decimales <= 4; ++decimales)
        for (Redondeo r : {Redondeo::MitadAlejandoDeCero, Redondeo::MitadAPar, Redondeo::HaciaMenosInfinito})
          ASSERT_EQ(EscalarDecimal(v, decimales, r), referencia(v, decimales, r))
              << std::setprecision(17) << v << " " << decimales << " " << int(r);
}

// The decimal form is worked out without printf where extended precision settles it; it must
// give printf's digits for every double, near halves and powers of ten above all.
TEST(DescomponerDouble, GivesPrintfsFifteenDigits) {
  auto referencia = [](double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(d));
    QByteArray s(buf);
    const int e = s.indexOf('e');
    QByteArray digitos = s.left(e).replace(".", "");
    while (digitos.endsWith('0')) digitos.chop(1);
    return std::make_pair(digitos, s.mid(e + 1).toInt());
  };
  std::vector<double> casos = {1.005, 0.1, 0.3, 2.675, 1234.56, 999999999999.99, 9.999999999999995,
                               99999.999999999995, 1e15, 1e15 - 1, 123456789012345678.0, 1e-12, 5e-13,
                               0.0049999, 1.0 / 3, 2.0 / 3, 1e22, 1e27, 1e40, 1e300, 4.9e-324,
                               std::numeric_limits<double>::max(), std::numeric_limits<double>::min()};
  std::mt19937_64 azar(20231216);
  std::uniform_real_distribution<double> mantisa(1.0, 10.0);
  std::uniform_int_distribution<int> potencia(-15, 20);
  for (int i = 0; i < 200000; ++i) {
    const double p = std::pow(10.0, potencia(azar));
    casos.push_back(mantisa(azar) * p);
    // amounts of whole cents, and values half a unit of the fifteenth digit away from a cut
    casos.push_back(double(std::int64_t(azar() % 10000000000000ULL)) / 100);
    casos.push_back((double(std::int64_t(azar() % 100000000000000ULL)) + 0.5) * p / 1e14);
  }
  for (double d : casos) {
    for (double v : {d, -d}) {
      const Decimal15 dec = DescomponerDouble(v);
      const auto [digitos, exponente] = referencia(v);
      ASSERT_EQ(dec.digitos, digitos) << std::setprecision(17) << v;
      ASSERT_EQ(dec.exponente, exponente) << std::setprecision(17) << v;
      ASSERT_EQ(dec.negativo, v < 0);
    }
  }
  EXPECT_TRUE(DescomponerDouble(0.0).digitos.isEmpty());
}

}  // namespace
}  // namespace vex
