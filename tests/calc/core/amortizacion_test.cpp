#include "calc/core/amortizacion.h"

#include <QDate>
#include <gtest/gtest.h>
#include <vector>

#include "calc/core/fila.h"
#include "editions/casillas.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

// A let property of column 1 with its boxes 2388 to 2395 laid out.
class Amortizacion : public ::testing::Test {
 protected:
  Amortizacion() {
    fila.Poner("ImporteMejora1Amor", 0.0).Poner("FechaMejora1Amor", QVariant());
    fila.Poner("ImporteMejora2Amor", 0.0).Poner("FechaMejora2Amor", QVariant());
  }
  Currency& C(int casilla) { return e.Casillas(casilla, 1); }
  void Inmueble(Currency dias, Currency catastral, Currency construccion, Currency adquisicion,
                Currency gastos, Currency mejorasAnteriores, Currency mejorasEjercicio) {
    C(casilla::INM_AMORT_DIAS) = dias;
    C(casilla::INM_AMORT_CATASTRAL) = catastral;
    C(casilla::INM_AMORT_CATASTRAL_CONSTRUCCION) = construccion;
    C(casilla::INM_AMORT_ADQUISICION) = adquisicion;
    C(casilla::INM_AMORT_GASTOS) = gastos;
    C(casilla::INM_AMORT_MEJORAS_ANTERIORES) = mejorasAnteriores;
    C(casilla::INM_AMORT_MEJORAS_EJERCICIO) = mejorasEjercicio;
  }
  EstadoCalculo e;
  FilaMemoria fila;
};

TEST_F(Amortizacion, AcquisitionValueTimesTheConstructionShare) {
  Inmueble(365_eur, 50000_eur, 30000_eur, 100000_eur, 10000_eur, 0_eur, 0_eur);
  AmortizacionInmueble(e, fila, 1, 1);
  EXPECT_EQ(C(casilla::INM_AMORT_BASE), 66000_eur);  // 110000 x 0.6
  EXPECT_EQ(C(casilla::INM_AMORTIZACION), 1980_eur);
}

TEST_F(Amortizacion, ConstructionShareKeepsFourDecimals) {
  Inmueble(0_eur, 30000_eur, 10000_eur, 100000_eur, 0_eur, 0_eur, 0_eur);
  AmortizacionInmueble(e, fila, 1, 1);
  EXPECT_EQ(C(casilla::INM_AMORT_BASE), 33330_eur);  // 0.3333, not a third
  EXPECT_EQ(C(casilla::INM_AMORTIZACION), 999.9_eur);
}

// The share is kept for the pairs met last: pairs that share a value, more of them than places to
// keep them, each keep their own share whatever came between them.
TEST_F(Amortizacion, EachPairOfValuesKeepsItsOwnConstructionShare) {
  struct Caso {
    Currency catastral, construccion, adquisicion, base;
  };
  std::vector<Caso> casos;
  // One cadastral value, forty construction values: shares of n thousandths of 110,000.
  for (int n = 1; n <= 40; ++n)
    casos.push_back({100000_eur, Currency(100 * n), 100000_eur, Currency(110 * n)});
  // One construction value, the divisors of 10,000 times it as cadastral values: shares of 1 / d.
  for (int d = 1; d <= 10000; ++d)
    if (10000 % d == 0) casos.push_back({Currency::DesdeUnidades(10000LL * d), 10000_eur, Currency::DesdeUnidades(1099990000LL),
                        Currency::DesdeUnidades(1100000000LL / d)});
  for (int vuelta = 0; vuelta < 3; ++vuelta)
    for (const Caso& c : casos) {
      Inmueble(0_eur, c.catastral, c.construccion, c.adquisicion, 10000_eur, 0_eur, 0_eur);
      AmortizacionInmueble(e, fila, 1, 1);
      EXPECT_EQ(C(casilla::INM_AMORT_BASE), c.base)
          << vuelta << " " << c.catastral.TextoC().toStdString() << " " << c.construccion.TextoC().toStdString();
    }
}

TEST_F(Amortizacion, WithoutCadastralValueTheConstructionValueIsTheBase) {
  Inmueble(0_eur, 0_eur, 10000_eur, 100000_eur, 0_eur, 2000_eur, 3000_eur);
  AmortizacionInmueble(e, fila, 1, 1);
  EXPECT_EQ(C(casilla::INM_AMORT_BASE), 10000_eur);
  EXPECT_EQ(C(casilla::INM_AMORTIZACION), 300_eur);  // 3 % of 10000, below the 5000 of improvements
  // With little to depreciate the year's amount stops at it.
  Inmueble(0_eur, 0_eur, 10000_eur, 100000_eur, 0_eur, 0_eur, 120_eur);
  AmortizacionInmueble(e, fila, 1, 1);
  EXPECT_EQ(C(casilla::INM_AMORT_BASE), 10000_eur);
  EXPECT_EQ(C(casilla::INM_AMORTIZACION), 120_eur);
}

TEST_F(Amortizacion, DaysLetProrateTheYear) {
  const std::pair<Currency, Currency> casos[] = {
      {182_eur, 987.29_eur},  // 1980 x 182 / 365
      {365_eur, 1980_eur},
      {366_eur, 1980_eur},    // more than a year counts as none
      {0_eur, 1980_eur},
  };
  for (const auto& [dias, importe] : casos) {
    Inmueble(dias, 50000_eur, 30000_eur, 100000_eur, 10000_eur, 0_eur, 0_eur);
    AmortizacionInmueble(e, fila, 1, 1);
    EXPECT_EQ(C(casilla::INM_AMORTIZACION), importe) << dias.TextoC().toStdString();
  }
}

TEST_F(Amortizacion, ImprovementsOfTheYearCountTheirDays) {
  struct Caso {
    QVariant fecha;
    Currency esperada;
  };
  // Base 66000 + 3650 of the year's improvements; the improvement adds its share of the days
  // left in the year: 3650 x 3 % x days / 365.
  const Caso casos[] = {
      {QStringLiteral("01-01-2022"), 1980_eur + 109.5_eur},
      {QStringLiteral("31/12/2022"), 1980_eur + 0.3_eur},
      {QDate(2022, 7, 2), 1980_eur + 54.90_eur},  // 183 days
  };
  for (const Caso& c : casos) {
    Inmueble(0_eur, 50000_eur, 30000_eur, 100000_eur, 10000_eur, 0_eur, 3650_eur);
    fila.Poner("ImporteMejora1Amor", 3650.0).Poner("FechaMejora1Amor", c.fecha);
    AmortizacionInmueble(e, fila, 1, 1);
    EXPECT_EQ(C(casilla::INM_AMORT_BASE), 69650_eur);
    EXPECT_EQ(C(casilla::INM_AMORTIZACION), c.esperada) << c.fecha.toString().toStdString();
  }
}

TEST_F(Amortizacion, SecondImprovementOnlyWithTheFirst) {
  Inmueble(0_eur, 50000_eur, 30000_eur, 100000_eur, 10000_eur, 1000_eur, 0_eur);
  fila.Poner("ImporteMejora2Amor", 3650.0).Poner("FechaMejora2Amor", "01-01-2022");
  AmortizacionInmueble(e, fila, 1, 1);
  EXPECT_EQ(C(casilla::INM_AMORTIZACION), 2010_eur);  // 3 % of 67000, no improvement of the year

  fila.Poner("ImporteMejora1Amor", 730.0).Poner("FechaMejora1Amor", "01-07-2022");
  AmortizacionInmueble(e, fila, 1, 0.5);
  // 3 % of (66000 + 1000) plus 184 / 365 of 3 % x 0.5 x 730 (5.52) plus 365 / 365 of 3 % x 0.5 x 3650 (54.75)
  EXPECT_EQ(C(casilla::INM_AMORTIZACION), 2010_eur + 5.52_eur + 54.75_eur);
}

TEST_F(Amortizacion, AnImprovementDateThatIsNoDateIsAnError) {
  Inmueble(0_eur, 50000_eur, 30000_eur, 100000_eur, 10000_eur, 0_eur, 0_eur);
  fila.Poner("ImporteMejora1Amor", 100.0).Poner("FechaMejora1Amor", "mañana");
  try {
    AmortizacionInmueble(e, fila, 1, 1);
    FAIL() << "no error";
  } catch (const Error& err) {
    EXPECT_EQ(err.numero(), err::TiposNoCoinciden);
  }
}

}  // namespace
}  // namespace vex
