// The main-home deduction from the amounts the quota-deduction rows gathered.
#include <gtest/gtest.h>

#include <map>

#include "calc/core/deducciones_cuota.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"

namespace vex::prueba {
namespace {

// Community codes handed to DeduccionVivienda. Madrid is the default of Calcular, and the last two
// tests pass Catalonia for its regional rules.
constexpr int kMadrid = 13, kCataluna = 9;

// Works without database rows: a test plants the base boxes, Calcular runs the deduction, and the
// results are read from the same table of boxes. The run also rewrites the bases, so tests that
// call it again clear the earlier figures and plant the bases anew.
class Vivienda : public BaseCalculo {
 protected:
  void SetUp() override { ColumnasFamilia(e); }
  Currency& C(int casilla, int columna = 1) { return e.Casillas(casilla, columna); }
  // Taxation stays at "I" whatever the column, including the joint column 0.
  void Calcular(int comunidad = kMadrid, int columna = 1) { DeduccionVivienda(c, columna, comunidad, "I"); }
};

// The base is cut from 10000 to 9040, and 7.5 % of that is 678 for the state half and the same for
// the regional half.
TEST_F(Vivienda, AcquisitionRowsStopAtTheMaximumBase) {
  C(casilla::BASE_VIVIENDA_C) = 10000;
  Calcular();
  EXPECT_EQ(C(casilla::DED_VIVIENDA_AC_ESTATAL), Currency(678));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_AC_AUTONOMICA), Currency(678));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_1), Currency(678));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_1), Currency(678));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_ESTATAL), Currency(678));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_AUTONOMICA), Currency(678));
  // The base box ends with the amount accepted, not the amount invested.
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_C), Currency(9040));
  for (int r = 1; r <= 3; ++r) EXPECT_TRUE(e.FilasDeduccion(r, 1).Codigo.isEmpty()) << r;
}

// The first bracket holds 4520. The 3000 of the first base leaves 1520 of it for the financed
// purchase, whose other 1480 falls beyond.
TEST_F(Vivienda, TheFinancedPurchaseTakesWhatTheFirstBracketLeft) {
  C(casilla::BASE_VIVIENDA_C) = 3000;
  C(casilla::BASE_VIVIENDA_D) = 3000;
  Calcular();
  // "A" 3000 and "B" 1520 in the first bracket, "D" 1480 beyond it, all at 7.5 %.
  EXPECT_EQ(C(casilla::DED_VIVIENDA_AC_ESTATAL), Currency(225));
  // Both parts of the financed purchase end in this box: 1520 and 1480 make 3000, and 7.5 % of
  // that is 225.
  EXPECT_EQ(C(casilla::DED_VIVIENDA_BD_ESTATAL), Currency(225));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_1), Currency(450));
  // The accepted amounts are gathered in one base box, 3000 and 3000, and the other is emptied.
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_C), Currency(6000));
  EXPECT_TRUE(C(casilla::BASE_VIVIENDA_D).EsCero());
  // The split can still be read from the bases of rows 2 and 3 after the run.
  EXPECT_EQ(e.FilasDeduccion(2, 1).Base, Currency(1520));
  EXPECT_EQ(e.FilasDeduccion(3, 1).Base, Currency(1480));
}

TEST_F(Vivienda, LaterPurchasesFurtherAmountsAndRehabilitation) {
  C(casilla::BASE_VIVIENDA_E) = 9500;
  C(casilla::BASE_VIVIENDA_F) = 2000;
  C(casilla::BASE_VIVIENDA_H) = 1000;
  Calcular();
  // Row "E" fills the maximum; "F" and "H" find nothing left.
  EXPECT_EQ(C(casilla::DED_VIVIENDA_TRANSITORIA_ESTATAL), Currency(678));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_TRANSITORIA_AUTONOMICA), Currency(678));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_1), Currency(678));
  // The accepted part of "E" moves to this box, cut from 9500 to 9040, and its own box is emptied.
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_C), Currency(9040));
  EXPECT_TRUE(C(casilla::BASE_VIVIENDA_E).EsCero());
  EXPECT_TRUE(C(casilla::BASE_VIVIENDA_F).EsCero());
  EXPECT_TRUE(C(casilla::RES_DED_VIVIENDA_2).EsCero());
  // Alone, "F" and "H" have their own boxes.
  C(casilla::BASE_VIVIENDA_C) = C(casilla::BASE_VIVIENDA_E) = C(casilla::DED_VIVIENDA_TRANSITORIA_ESTATAL) =
      C(casilla::DED_VIVIENDA_TRANSITORIA_AUTONOMICA) = Currency();
  // Planted again because the first run emptied "F". The 9040 it left in the first base box had to
  // be cleared as well, or it would have used up the maximum once more.
  C(casilla::BASE_VIVIENDA_F) = 2000;
  C(casilla::BASE_VIVIENDA_H) = 1000;
  Calcular();
  // 7.5 % of 2000 is 150 and of 1000 is 75, which together make the 225 of the totals.
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_2), Currency(150));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_2), Currency(150));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_4), Currency(75));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_4), Currency(75));
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_F), Currency(2000));
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_H), Currency(1000));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_ESTATAL), Currency(225));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_AUTONOMICA), Currency(225));
}

// This base has its own maximum of 12080 and a rate of 10 % in each half, so 13000 gives 1208 and
// not 1300.
TEST_F(Vivienda, WorksForADisabledPersonStopAtTheirMaximum) {
  C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O) = 13000;
  Calcular();
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_3), Currency(1208));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_3), Currency(1208));
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O), Currency(12080));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_ESTATAL), Currency(1208));
  C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O) = 5000;
  C(casilla::BASE_VIVIENDA_DISCAPACITADOS_P) = 2000;
  // Only the partial boxes are cleared. The result box still holds 1208 from the first run and
  // must read 700 after the second, which shows that it is written afresh and not added to.
  C(casilla::DED_VIVIENDA_MO_ESTATAL) = C(casilla::DED_VIVIENDA_NP_ESTATAL) = C(casilla::DED_VIVIENDA_MO_AUTONOMICA) =
      C(casilla::DED_VIVIENDA_NP_AUTONOMICA) = Currency();
  Calcular();
  EXPECT_EQ(C(casilla::DED_VIVIENDA_MO_ESTATAL), Currency(500));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_NP_ESTATAL), Currency(200));
  // 5000 and 2000 stay below the maximum together, so both count in full: 500 and 200.
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_3), Currency(700));
}

TEST_F(Vivienda, RowsLeftByEarlierDeductionsAreNotTaken) {
  // A leftover row with a code this deduction also uses, but another rate. The result must still
  // be 7.5 % of the 1000 planted below, which is 75.
  e.FilasDeduccion(2, 1) = {"A", 0.45_eur, {}, {}};
  C(casilla::BASE_VIVIENDA_C) = 1000;
  Calcular();
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_1), Currency(75));
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_C), Currency(1000));
}

// With all bases at zero, the partial, result and total boxes listed must stay at zero too. The
// box number is printed on failure, since the loop hides which one it was.
TEST_F(Vivienda, NothingInvestedNothingDeducted) {
  Calcular();
  for (int b :
       {casilla::DED_VIVIENDA_AC_ESTATAL, casilla::DED_VIVIENDA_BD_ESTATAL, casilla::DED_VIVIENDA_MO_ESTATAL,
        casilla::DED_VIVIENDA_NP_ESTATAL, casilla::DED_VIVIENDA_AC_AUTONOMICA, casilla::DED_VIVIENDA_MO_AUTONOMICA,
        casilla::DED_VIVIENDA_BD_AUTONOMICA, casilla::DED_VIVIENDA_NP_AUTONOMICA,
        casilla::DED_VIVIENDA_TRANSITORIA_ESTATAL, casilla::DED_VIVIENDA_TRANSITORIA_AUTONOMICA,
        casilla::RES_DED_VIVIENDA_1, casilla::RES_DED_VIVIENDA_AUT_1, casilla::RES_DED_VIVIENDA_3,
        casilla::RES_DED_VIVIENDA_AUT_3, casilla::DED_VIVIENDA_ESTATAL, casilla::DED_VIVIENDA_AUTONOMICA,
        casilla::RES_DED_VIVIENDA_2, casilla::RES_DED_VIVIENDA_4})
    EXPECT_TRUE(C(b).EsCero()) << b;
}

// Four runs change one condition at a time: the plain case, a later purchase, income at the limit
// and income one cent above it.
TEST_F(Vivienda, AYoungCatalanDeclarantGetsTheIncreasedRegionalRate) {
  e.HayConyuge = false;
  e.EdadDeclarante = 30;
  C(casilla::DA_BASES) = 25000;
  C(casilla::BASE_VIVIENDA_C) = 1000;
  Calcular(kCataluna);
  EXPECT_EQ(C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA), Currency(2));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_1), Currency(75));
  // The increased regional rate is 9 %, so 1000 gives 90, while the state half stays at 75.
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_1), Currency(90));
  EXPECT_EQ(e.MarcaViviendaDeclarante, 0);
  // A home bought since 30 July 2011 keeps the ordinary rate.
  for (int b : {casilla::DED_VIVIENDA_AC_ESTATAL, casilla::DED_VIVIENDA_AC_AUTONOMICA, casilla::RES_DED_VIVIENDA_1,
                casilla::RES_DED_VIVIENDA_AUT_1, casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA})
    C(b) = Currency();
  C(casilla::BASE_VIVIENDA_C) = 1000;
  C(casilla::MARCA_VIVIENDA_POST_2011) = 1;
  Calcular(kCataluna);
  // The mark is still 2 although the ordinary rate was applied: it follows the person's
  // conditions, not the rate finally used.
  EXPECT_EQ(C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA), Currency(2));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_1), Currency(75));
  // Bases less the minimum that "no exceda" 30,000 keep the increased rate at 30,000 itself.
  for (int b :
       {casilla::DED_VIVIENDA_AC_ESTATAL, casilla::DED_VIVIENDA_AC_AUTONOMICA, casilla::RES_DED_VIVIENDA_1,
        casilla::RES_DED_VIVIENDA_AUT_1, casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA, casilla::MARCA_VIVIENDA_POST_2011})
    C(b) = Currency();
  // The later-purchase mark was cleared with the results just above; left in place, it would keep
  // the rate at 7.5 % and hide the effect of the limit.
  C(casilla::DA_BASES) = 30000;
  C(casilla::BASE_VIVIENDA_C) = 1000;
  Calcular(kCataluna);
  EXPECT_EQ(C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA), Currency(2));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_1), Currency(90));
  // Above the income limit nothing is increased, and the person is marked.
  for (int b :
       {casilla::DED_VIVIENDA_AC_ESTATAL, casilla::DED_VIVIENDA_AC_AUTONOMICA, casilla::RES_DED_VIVIENDA_1,
        casilla::RES_DED_VIVIENDA_AUT_1, casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA, casilla::MARCA_VIVIENDA_POST_2011})
    C(b) = Currency();
  // One cent over the limit is enough to lose the increase: the regional half falls from 90 to 75
  // and the mark stays at zero.
  C(casilla::DA_BASES) = 30000.01_eur;
  C(casilla::BASE_VIVIENDA_C) = 1000;
  Calcular(kCataluna);
  EXPECT_TRUE(C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA).EsCero());
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_1), Currency(75));
  // This mark was 0 in the first run, where the increase applied, and becomes 1 once income rules
  // it out.
  EXPECT_EQ(e.MarcaViviendaDeclarante, 1);
}

// The state half is worked out from the joint base, 7.5 % of 8000, which is 600. The regional half
// is not: it is the sum of the two persons' own amounts, 300 and 120, so 420 replaces the 600 that
// the joint base would give.
TEST_F(Vivienda, TheCatalanJointReturnTakesTheSpousesOwnRegionalAmounts) {
  e.EdadDeclarante = e.EdadConyuge = 40;
  // Amount 39 of each person stands in for what their individual calculations would have left
  // there.
  e.ImportesPersona(1).Importe(39) = 300;
  e.ImportesPersona(2).Importe(39) = 120;
  C(casilla::BASE_VIVIENDA_C, 0) = 8000;
  Calcular(kCataluna, 0);
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_1, 0), Currency(600));
  EXPECT_EQ(C(casilla::RES_DED_VIVIENDA_AUT_1, 0), Currency(420));
  EXPECT_EQ(C(casilla::DED_VIVIENDA_AUTONOMICA, 0), Currency(420));
}

}  // namespace
}  // namespace vex::prueba
