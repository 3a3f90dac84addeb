// The fiscal-year 2019 edition's offset of amount pairs and its record of other parents.
#include "calc/core/anteriores.h"

#include <gtest/gtest.h>

#include "calc/core/casillas.h"
#include "editions/edicion.h"
#include "platform/base/error.h"

namespace vex {
namespace {

int NumeroDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.numero();
  }
  return 0;
}

TEST(CompensarImportes, TheSmallerMovesIntoTheBoxAndComesOffTheLarger) {
  struct {
    int a, b, restoA, restoB, caja;
  } casos[] = {{100, 40, 60, 0, 40}, {40, 100, 0, 60, 40}, {50, 50, 0, 0, 50}, {0, 30, 0, 30, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(std::to_string(k.a) + " / " + std::to_string(k.b));
    Casillas c(EdicionFy2019().numCasillas, Casillas::kColumnas);
    c(28, 2) = 5;  // the box adds to what it holds
    Currency a = k.a, b = k.b;
    CompensarImportes(c, 2, a, b, 28);
    EXPECT_EQ(a, Currency(k.restoA));
    EXPECT_EQ(b, Currency(k.restoB));
    EXPECT_EQ(c(28, 2), Currency(5 + k.caja));
    EXPECT_EQ(c(28, 1), Currency());
  }
}

TEST(CompensarImportes, ABoxBeyondTheEditionsCountIsError9) {
  Casillas c(EdicionFy2019().numCasillas, Casillas::kColumnas);
  Currency a = 1, b = 2;
  EXPECT_EQ(NumeroDe([&] { CompensarImportes(c, 0, a, b, EdicionFy2019().numCasillas); }), err::IndiceFueraDeIntervalo);
}

class OtroProgenitor : public ::testing::Test {
 protected:
  static constexpr int kColumna = 3;
  // Descendant counters 11 to 20 in the ten places, in order.
  void SetUp() override {
    const int lugares[] = {141, 142, 143, 144, 145, 1385, 1386, 1387, 1388, 1389};
    for (int i = 0; i < 10; ++i) c(lugares[i], kColumna) = 11 + i;
  }
  Currency Caja(int b) const { return c(b, kColumna); }
  Casillas c{EdicionFy2019().numCasillas, Casillas::kColumnas};
  OtrosProgenitores otros;
};

TEST_F(OtroProgenitor, ParentsTakeSlotsByNameAndTheirBoxes) {
  AnotarOtroProgenitor(c, otros, kColumna, "  ", 11, "PEREZ ANA");       // place 141, no NIF
  AnotarOtroProgenitor(c, otros, kColumna, "12345678Z", 16, "LOPEZ LUIS");  // place 1385
  AnotarOtroProgenitor(c, otros, kColumna, "", 15, "PEREZ ANA");         // same parent, place 145
  AnotarOtroProgenitor(c, otros, kColumna, "X", 20, "GIL EVA");          // place 1389
  EXPECT_EQ(otros(1, kColumna), "PEREZ ANA");
  EXPECT_EQ(otros(2, kColumna), "LOPEZ LUIS");
  EXPECT_EQ(otros(3, kColumna), "GIL EVA");
  // Slot 1: no NIF, and the counter of the descendant seen last.
  EXPECT_EQ(Caja(1098), Currency(1));
  EXPECT_EQ(Caja(491), Currency(15));
  // Slot 2 had a NIF.
  EXPECT_EQ(Caja(551), Currency());
  EXPECT_EQ(Caja(550), Currency(16));
  EXPECT_EQ(Caja(670), Currency());
  EXPECT_EQ(Caja(669), Currency(20));
  // Each place's box names its parent's slot.
  EXPECT_EQ(Caja(1868), Currency(1));
  EXPECT_EQ(Caja(1758), Currency(1));
  EXPECT_EQ(Caja(1759), Currency(2));
  EXPECT_EQ(Caja(1611), Currency(3));
  EXPECT_EQ(Caja(1869), Currency()) << "place 142's descendant has no other parent";
  EXPECT_EQ(c(1098, kColumna - 1), Currency()) << "other columns are untouched";
}

TEST_F(OtroProgenitor, SlotsBeyondTheFourthWriteNoBoxAndTheSeventhTakesTheRest) {
  const char* nombres[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  for (int i = 0; i < 4; ++i) AnotarOtroProgenitor(c, otros, kColumna, "N", 11 + i, nombres[i]);
  const Casillas antes = c;
  for (int i = 4; i < 8; ++i) AnotarOtroProgenitor(c, otros, kColumna, "", 15 + i - 4, nombres[i]);
  EXPECT_EQ(otros(5, kColumna), "E");
  EXPECT_EQ(otros(6, kColumna), "F");
  EXPECT_EQ(otros(7, kColumna), "H") << "slot 7 takes every further parent, the last one's name";
  for (int b = 0; b < c.NumCasillas(); ++b) ASSERT_EQ(c(b, kColumna), antes(b, kColumna)) << "box " << b;
}

TEST_F(OtroProgenitor, ADescendantInNoPlaceGetsOnlyTheSlotsBoxes) {
  AnotarOtroProgenitor(c, otros, kColumna, "", 99, "PEREZ ANA");
  EXPECT_EQ(Caja(491), Currency(99));
  for (int b : {1868, 1869, 1865, 1873, 1758, 1759, 1604, 1600, 1610, 1611}) EXPECT_EQ(Caja(b), Currency()) << b;
}

TEST_F(OtroProgenitor, AColumnOrSlotOutsideTheTableIsError9) {
  EXPECT_EQ(NumeroDe([&] { AnotarOtroProgenitor(c, otros, Casillas::kColumnas, "", 11, "A"); }),
            err::IndiceFueraDeIntervalo);
  EXPECT_EQ(NumeroDe([&] { otros(OtrosProgenitores::kHuecos, 0); }), err::IndiceFueraDeIntervalo);
}

}  // namespace
}  // namespace vex
