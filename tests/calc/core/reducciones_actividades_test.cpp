// The reductions of the net income of economic activities: qualifying activities, small incomes
// and activities started recently.
#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/reducciones.h"
#include "editions/casillas.h"
#include "editions/edicion.h"
#include "tests/calc/core/comun.h"

namespace vex::prueba {
namespace {

// Each test writes amounts straight into the state e, runs one reduction on it and reads the
// result back from the boxes. Before a further case the tests call InicializarMatrices and then
// ColumnasFamilia, so that one case's boxes do not feed the next. The expected figures carry the
// rules: the thresholds, the slopes between them and the caps.
class Actividades : public ::testing::Test {
 protected:
  Actividades() { ColumnasFamilia(e); }
  // Returns a reference, so the same call plants an input and reads a result. Column 1 is the
  // declarant's own; the start-of-activity test passes 0 for the joint column.
  Currency& C(int b, int col = 1) { return e.Casillas(b, col); }
  // The declarant's activity in his own column: net income, what may qualify, other activity income.
  void Actividad(Currency neto, Currency reducible, Currency otra = {}) {
    e.Perceptores(1, 1) = "D";
    auto& a = e.ActividadesPerceptor(1, 1);
    // The perceptor's total includes the other activity income, while the reducible part does not.
    // The small income test varies this total through otra and leaves the reducible part at 0.
    a.RendimientoNetoPerceptor = reducible + otra;
    a.RendimientoActividadReducible = reducible;
    a.RendimientoNetoActividad = neto;
    C(casilla::RES_AE_DIRECTA) = neto;
  }
  // marca is a member that the reduction sets, and it carries over to the next call. A test that
  // wants a fresh run puts it back to 0 first.
  void Reducir(int casilla) { ReduccionActividadesEconomicas(c, marca, 1, casilla); }

  EstadoCalculo e;
  // Built on e, so e has to stay declared above it.
  Calculo c{e};
  int marca = 0;
};

// The reduction is 2,000 plus 3,700 up to a net income of 11,250, and the 3,700 falls in a
// straight line to nothing at 14,450. For 13,000 that is 3,700 - 1,750 × 3,700 / 3,200 = 1,676.56,
// so 3,676.56 in all. A disability of 40 adds 3,500 and one of 65 adds 7,750.
TEST_F(Actividades, QualifyingActivitiesTaperAboveElevenThousandTwoHundredFifty) {
  struct Caso {
    int neto;
    Currency otraRenta;
    int discapacidad;
    Currency reduccion;
  } casos[] = {
      {11250, 0, 0, 5700},
      {10000, 6500, 0, 5700},  // other income "superiores a 6.500" takes it away, 6,500 does not
      {10000, 6500.01_eur, 0, 2000},
      {13000, 0, 0, Currency::DesdeCentimos(367656)},
      {14450, 0, 0, 2000},
      {10000, 6501, 0, 2000},   // other income: neither the 3,700 nor the limit of the income
      {1000, 6501, 0, 2000},
      {10000, 0, 40, 9200},
      {10000, 0, 65, 10000},    // 13,450 limited to the qualifying income
      {900, 0, 0, 900},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.neto);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    marca = 0;
    Actividad(k.neto, k.neto);
    C(casilla::TRAB_NETO) = k.otraRenta;
    e.DiscapacidadPerceptor(1, 1) = k.discapacidad;
    // The decision for the qualifying reduction. With it the small income box stays at zero and
    // marca stays at 0.
    e.ReduccionActividadPerceptor(1, 1) = "S";
    Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);
    EXPECT_EQ(C(casilla::RES_AE_RED_DIRECTA), k.reduccion);
    EXPECT_TRUE(C(casilla::RES_AE_RED_GENERAL_DIRECTA).EsCero());
    EXPECT_EQ(marca, 0);
  }
}

TEST_F(Actividades, WithoutTheDecisionOrWithWorkIncomeTheSmallIncomeReductionApplies) {
  Actividad(9000, 9000);
  Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);  // not decided for the perceptor
  EXPECT_TRUE(C(casilla::RES_AE_RED_DIRECTA).EsCero());
  EXPECT_EQ(C(casilla::RES_AE_RED_GENERAL_DIRECTA), Currency::DesdeCentimos(121500));  // 1,620 - 1,000 × 0.405
  EXPECT_EQ(marca, 1);

  // The second trial pass takes it as decided; gross work income "no superior a" 4,000 keeps it,
  // a cent more excludes it.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  marca = 0;
  Actividad(9000, 9000);
  // Set once for the rest of the test. The blocks below give no "S" either, so they count on the
  // mode outlasting InicializarMatrices.
  e.ModoPrueba = 2;
  Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);
  EXPECT_EQ(C(casilla::RES_AE_RED_DIRECTA), Currency(5700));
  InicializarMatrices(e);
  ColumnasFamilia(e);
  marca = 0;
  Actividad(9000, 9000);
  e.TrabajoPerceptor(1, 1).RendimientoIntegroTrabajo = 4000;
  Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);
  EXPECT_EQ(C(casilla::RES_AE_RED_DIRECTA), Currency(5700));
  InicializarMatrices(e);
  ColumnasFamilia(e);
  marca = 0;
  Actividad(9000, 9000);
  e.TrabajoPerceptor(1, 1).RendimientoIntegroTrabajo = 4000.01_eur;
  Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);
  EXPECT_TRUE(C(casilla::RES_AE_RED_DIRECTA).EsCero());
}

// Renta is the perceptor's whole activity income and sets the taper: 10,000 gives 1,620 - 2,000 ×
// 0.405 = 810. Neto is the activity's own net income and caps the result: 500 cuts 1,620 to 500,
// and -100 gives zero, not a negative reduction.
TEST_F(Actividades, SmallIncomesTaperBetweenEightAndTwelveThousand) {
  struct Caso {
    int renta, neto;
    Currency reduccion;
  } casos[] = {{8000, 50000, 1620}, {10000, 50000, 810}, {12000, 50000, 0}, {5000, 500, 500}, {5000, -100, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.renta);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    marca = 0;
    Actividad(k.neto, 0, k.renta);
    // Replaces the net income that Actividad put in the box. Reductions up to 1,620 are still
    // expected, so the cap comes from the activity record and not from this box.
    C(casilla::RES_AE_DIRECTA) = 1;
    Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);
    EXPECT_EQ(C(casilla::RES_AE_RED_GENERAL_DIRECTA), k.reduccion);
    // Holds for the cases with no reduction too: marca tells that this path was taken, not that an
    // amount was granted.
    EXPECT_EQ(marca, 1);
  }
}

TEST_F(Actividades, OnlyOneKindKeepsTheSmallIncomeReductionWithinTheJointLimit) {
  Actividad(50000, 0, 6000);
  C(casilla::RES_AE_OBJETIVA) = 3000;
  Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);
  Reducir(casilla::RES_AE_RED_GENERAL_OBJETIVA);
  EXPECT_EQ(C(casilla::RES_AE_RED_GENERAL_DIRECTA), Currency(1620));
  EXPECT_TRUE(C(casilla::RES_AE_RED_GENERAL_OBJETIVA).EsCero());

  // A later kind that gets more takes it from the earlier one.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Actividad(50000, 0, 6000);
  // Stands for the result of an earlier kind, lower than the 1,620 the next call works out.
  C(casilla::RES_AE_RED_GENERAL_DIRECTA) = 1000;
  marca = 0;
  Reducir(casilla::RES_AE_RED_GENERAL_OBJETIVA);
  EXPECT_EQ(C(casilla::RES_AE_RED_GENERAL_OBJETIVA), Currency(1620));
  EXPECT_TRUE(C(casilla::RES_AE_RED_GENERAL_DIRECTA).EsCero());

  // The work-income reduction leaves 700 of the joint limit.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Actividad(50000, 0, 6000);
  // The joint limit is 3,700, so 3,000 of work-income reduction cuts the 1,620 to 700.
  C(casilla::TRAB_REDUCCION) = 3000;
  marca = 0;
  Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);
  EXPECT_EQ(C(casilla::RES_AE_RED_GENERAL_DIRECTA), Currency(700));
  // Above the limit, so nothing is left. The box still holds the 700 of the previous call, which
  // this one has to replace with zero.
  C(casilla::TRAB_REDUCCION) = 4000;
  marca = 0;
  Reducir(casilla::RES_AE_RED_GENERAL_DIRECTA);
  EXPECT_TRUE(C(casilla::RES_AE_RED_GENERAL_DIRECTA).EsCero());
}

// The base is capped at 100,000 both for one item and for the sum: 150,000 alone and 80,000 +
// 80,000 each give 20,000, while 15,000 gives 3,000. The second item belongs to person 2, so the
// joint column adds up the persons.
TEST_F(Actividades, StartOfActivityTwentyPercentPerItemAndInAll) {
  struct Caso {
    std::vector<int> partidas;
    Currency total, reduccion;
  } casos[] = {{{150000}, 0, 20000}, {{80000, 80000}, 0, 20000}, {{10000, 5000}, 0, 3000}};
  for (const auto& k : casos) {
    InicializarMatrices(e);
    e.ImportesPersona(1).Importe(23) = k.total;
    for (std::size_t j = 0; j < k.partidas.size(); ++j)
      e.ImportesPersona(j == 0 ? 1 : 2).Importe(13 + int(j)) = k.partidas[j];
    ReduccionInicioActividad(c, 0, 0);
    EXPECT_EQ(C(casilla::RES_AE_RED_INICIO, 0), k.reduccion);
    // Clears the item slots by hand for the next case. Slot 23, the total, lies outside this range
    // and is assigned anew at the top of the loop.
    for (int j = 13; j <= 22; ++j) e.ImportesPersona(1).Importe(j) = e.ImportesPersona(2).Importe(j) = Currency();
  }
  // Each item's share of the activity reductions is taken off first; a trial pass records its result.
  InicializarMatrices(e);
  e.ImportesPersona(1).Importe(13) = 60000;
  e.ImportesPersona(2).Importe(14) = 40000;
  // The total against which each item's share is measured: 60 % and 40 % of the 10,000 and the
  // 1,000 below.
  e.ImportesPersona(1).Importe(23) = 100000;
  C(casilla::RES_AE_RED_DIRECTA, 0) = 10000;
  C(casilla::RES_AE_RED_GENERAL_DIRECTA, 0) = 1000;
  C(casilla::RES_AE_NETO_DIRECTA, 0) = 50000;
  e.ModoPrueba = 2;
  ReduccionInicioActividad(c, 0, 2);
  // 60,000 - 6,000 - 600 and 40,000 - 4,000 - 400, at 20 %.
  EXPECT_EQ(C(casilla::RES_AE_RED_INICIO, 0), Currency(10680 + 7120));
  // The recorded result is the net box less the new reduction, 32,200. The 10,000 and the 1,000
  // are not taken off it again.
  EXPECT_EQ(e.ResultadoPrueba(2, 1, 0), Currency(50000 - 17800));
}

// The edition is given when the state is built, so this test makes its own instead of using the
// fixture. Two items of 80,000 give 20 % of 160,000, where the fixture's edition stops at 20,000.
TEST(ActividadesEdicion, EarlierEditionsHaveNoCapOfTheWhole) {
  EstadoCalculo e(EdicionFy2021());
  Calculo c(e);
  e.ImportesPersona(1).Importe(13) = 80000;
  e.ImportesPersona(1).Importe(14) = 80000;
  ReduccionInicioActividad(c, 0, 0);
  EXPECT_EQ(e.Casillas(casilla::RES_AE_RED_INICIO, 0), Currency(32000));
}

}  // namespace
}  // namespace vex::prueba
