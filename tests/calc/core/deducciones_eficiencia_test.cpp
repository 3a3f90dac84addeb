// The energy-efficiency deduction of residential works and the double-taxation deduction.
#include <gtest/gtest.h>

#include "calc/core/deducciones_cuota.h"
#include "tests/calc/core/base_calculo.h"

namespace vex::prueba {
namespace {

constexpr int kT = Casillas::kColumnaTrabajo;

class Eficiencia : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
  }
  Currency& C(int casilla, int columna = 1) { return e.Casillas(casilla, columna); }
  // Works, base applied before and base pending of a person.
  void Obras(int persona, Currency w, Currency u = {}, Currency p = {}) {
    auto& r = e.ImportesPersona(persona).Importe;
    r(cuota::kObrasPersona) = w;
    r(cuota::kBaseAplicadaPersona) = u;
    r(cuota::kExcesoPersona) = p;
  }
  void Calcular(int columna = 1, const QString& tributacion = "C") {
    DeduccionEficienciaEnergetica(c, columna, tributacion, "000001");
  }
  long Hojas() { return Cuenta("SELECT * FROM OtrosResultados WHERE Campo1 = 187"); }
};

TEST_F(Eficiencia, TheYearlyBaseAndWhatIsCarriedForward) {
  C(2899) = 100;  // the works blocks of the rows
  Obras(1, 6000);
  Calcular();
  EXPECT_EQ(C(3222), Currency(6000));
  EXPECT_EQ(C(2896), Currency(5000));
  EXPECT_EQ(C(2897), Currency(3000));
  EXPECT_EQ(C(3228), Currency(1000));
  EXPECT_EQ(C(2898), Currency(1000));
  EXPECT_EQ(C(3223), Currency(2));
  EXPECT_EQ(C(2899), Currency(3100));
  // The spouse's column reads the spouse's record, a member's column nothing.
  Calcular(2);
  EXPECT_TRUE(C(2897, 2).EsCero());
  Obras(2, 1000);
  Calcular(3);
  EXPECT_TRUE(C(2897, 3).EsCero());
}

TEST_F(Eficiencia, TheCumulativeBaseLimitsTheYear) {
  Obras(1, 5000, 14000);
  Calcular();
  EXPECT_EQ(C(3222), Currency(1000));
  EXPECT_EQ(C(2896), Currency(1000));
  EXPECT_EQ(C(2897), Currency(600));
  EXPECT_TRUE(C(3228).EsCero());
  // Nothing at all once 15,000 have been applied.
  Obras(2, 5000, 15000);
  Calcular(2);
  EXPECT_TRUE(C(3222, 2).EsCero());
  EXPECT_TRUE(C(2897, 2).EsCero());
}

TEST_F(Eficiencia, ThePendingBaseGoesFirst) {
  Obras(1, 4000, 0, 3000);
  Calcular();
  EXPECT_EQ(C(3224), Currency(3000));
  EXPECT_EQ(C(3225), Currency(3000));
  EXPECT_TRUE(C(3226).EsCero());
  EXPECT_EQ(C(3222), Currency(4000));
  EXPECT_EQ(C(2896), Currency(5000));
  EXPECT_EQ(C(3228), Currency(2000));
  // A pending base above the yearly one leaves the rest pending.
  Obras(2, 0, 0, 7000);
  Calcular(2);
  EXPECT_EQ(C(3225, 2), Currency(5000));
  EXPECT_EQ(C(3226, 2), Currency(2000));
  EXPECT_EQ(C(2897, 2), Currency(3000));
}

TEST_F(Eficiencia, TheJointReturnSharesTheCarriedBaseByEachSpousesWorks) {
  Obras(1, 3000, 7000);
  Obras(2, 2000, 7000);
  Calcular(0);
  EXPECT_EQ(C(3222, 0), Currency(5000));
  EXPECT_EQ(C(2896, 0), Currency(1000));
  EXPECT_EQ(C(2897, 0), Currency(600));
  EXPECT_EQ(C(3228, 0), Currency(2400));
  EXPECT_EQ(C(2898, 0), Currency(4000));
  // The spouse's line went to a sheet and the work column was cleared.
  EXPECT_EQ(C(3227, 0), Currency(1));
  EXPECT_EQ(Hojas(), 1);
  auto hoja = c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados WHERE Campo1 = 187", jet::dbOpenSnapshot);
  EXPECT_EQ(hoja.Field("Casilla1").AsLong(), 3223);
  EXPECT_EQ(hoja.Field("Cantidad1").AsCurrency(), Currency(3));
  EXPECT_EQ(hoja.Field("Casilla2").AsLong(), 3228);
  EXPECT_EQ(hoja.Field("Cantidad2").AsCurrency(), Currency(1600));
  for (int b = 1; b < e.Casillas.NumCasillas(); ++b) EXPECT_TRUE(C(b, kT).EsCero()) << b;
  EXPECT_TRUE(C(1200, 0).EsCero());
}

TEST_F(Eficiencia, TheJointPendingBaseThatStaysIsShared) {
  Obras(1, 0, 0, 4000);
  Obras(2, 0, 0, 2000);
  Calcular(0, "I");  // an individual taxation stores no sheet of the joint column
  EXPECT_EQ(C(2896, 0), Currency(5000));
  EXPECT_EQ(C(3224, 0), Currency(4000));
  EXPECT_EQ(C(3226, 0), 666.67_eur);
  EXPECT_EQ(C(3225, 0), 3333.33_eur);
  EXPECT_EQ(Hojas(), 0);
  EXPECT_EQ(C(3227, 0), Currency(1));
  for (int b = 1; b < e.Casillas.NumCasillas(); ++b) EXPECT_TRUE(C(b, kT).EsCero()) << b;
}

// ---- Double taxation ----

class DobleImposicion : public Eficiencia {
 protected:
  // A general base taxed at an average rate of 0.25 over the liquid quota.
  void Cuotas() {
    C(43) = C(44) = C(705) = 2500;
    C(48) = C(46) = C(706) = 2500;
    C(32) = 20000;
    C(125) = 1;
  }
};

TEST_F(DobleImposicion, TheForeignTaxUpToTheSpanishAverageRate) {
  Cuotas();
  C(2850) = 600;  // other general income abroad
  C(2068) = 20000;
  C(2064) = 100;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(85), Currency(100));
  C(85) = Currency();
  C(2064) = 200;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(85), Currency(150));
  // Income above the column's net income counts only up to it.
  C(85) = Currency();
  C(2850) = 30000;
  C(2064) = 9000;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(2850), Currency(20000));
  EXPECT_EQ(C(85), Currency(5000));
}

TEST_F(DobleImposicion, WorkIncomeAbroadByItsShareOfTheNetWork) {
  Cuotas();
  C(2065) = 1000;
  C(5) = 800;
  C(3) = 1000;
  C(2068) = 10000;
  C(3033) = 500;
  C(3031) = 1000;
  C(2064) = 500;
  DeduccionDobleImposicion(c, 1);
  // part = 800, w = 1600 at 0.25 = 400 for each pair.
  EXPECT_EQ(C(85), Currency(800));
}

TEST_F(DobleImposicion, TheAverageRateIsCutToFourDecimals) {
  C(43) = C(44) = C(705) = 1234.5678_eur;
  C(32) = 10000;
  C(125) = 1;
  C(2850) = C(2068) = 10000;
  C(2064) = 5000;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(85), Currency(1234));  // 0.1234 × 10000, not 1234.57
}

TEST_F(DobleImposicion, SavingsAbroadLimitedByTheSavingsRate) {
  C(43) = C(44) = 3000;
  C(36) = 500;
  C(37) = 100;
  C(38) = 3000;  // rate 0.2
  C(31) = 3000;
  C(2067) = 1000;
  C(2069) = 3000;
  C(2066) = 150;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(85), Currency(150));
  C(85) = Currency();
  C(2066) = 1000;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(85), Currency(200));
  // Nothing without a full quota.
  C(85) = C(43) = C(44) = Currency();
  DeduccionDobleImposicion(c, 1);
  EXPECT_TRUE(C(85).EsCero());
}

}  // namespace
}  // namespace vex::prueba
