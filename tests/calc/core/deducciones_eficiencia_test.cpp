// The energy-efficiency deduction of residential works and the double-taxation deduction.
#include <gtest/gtest.h>

#include "calc/core/deducciones_cuota.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"

namespace vex::prueba {
namespace {

// The working column where the spouse's line is prepared in a joint return; the tests expect it
// empty afterwards.
constexpr int kT = Casillas::kColumnaTrabajo;

class Eficiencia : public BaseCalculo {
 protected:
  // The result tables must exist before a joint calculation can store a sheet, and the family
  // columns must be set up before amounts are read by column.
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
  }
  // Returns a reference, so the tests use it both to set the input boxes and to read the results.
  Currency& C(int casilla, int columna = 1) { return e.Casillas(casilla, columna); }
  // Works, base applied before and base pending of a person.
  void Obras(int persona, Currency w, Currency u = {}, Currency p = {}) {
    // All three amounts are written on each call, so an omitted one goes back to zero and a person
    // can be given new figures within a test.
    auto& r = e.ImportesPersona(persona).Importe;
    r(cuota::kObrasPersona) = w;
    r(cuota::kBaseAplicadaPersona) = u;
    r(cuota::kExcesoPersona) = p;
  }
  void Calcular(int columna = 1, const QString& tributacion = "C") {
    DeduccionEficienciaEnergetica(c, columna, tributacion, "000001");
  }
  // Counts the sheets of kind 187 whatever their person or number.
  long Hojas() { return Cuenta("SELECT * FROM OtrosResultados WHERE Campo1 = 187"); }
};

TEST_F(Eficiencia, TheYearlyBaseAndWhatIsCarriedForward) {
  // An amount already in the box must survive: the deduction is added to it, 100 + 3000 = 3100.
  C(casilla::RES_DED_OBRAS_MEJORA) = 100;  // the works blocks of the rows
  Obras(1, 6000);
  Calcular();
  EXPECT_EQ(C(casilla::EFICIENCIA_IMPORTE_EJERCICIO), Currency(6000));
  // Of the 6000 spent, 5000 is the most a year takes; 60 % of it is 3000, and the other 1000 is
  // carried forward.
  EXPECT_EQ(C(casilla::EFICIENCIA_BASE), Currency(5000));
  EXPECT_EQ(C(casilla::EFICIENCIA_DEDUCCION), Currency(3000));
  EXPECT_EQ(C(casilla::EFICIENCIA_EXCESO_ANEXO), Currency(1000));
  EXPECT_EQ(C(casilla::EFICIENCIA_EXCESO), Currency(1000));
  EXPECT_EQ(C(casilla::EFICIENCIA_MARCA_ANEXO), Currency(2));
  EXPECT_EQ(C(casilla::RES_DED_OBRAS_MEJORA), Currency(3100));
  // The spouse's column reads the spouse's record, a member's column nothing.
  Calcular(2);
  // The spouse has no works recorded yet, so the declarant's 6000 must not show up in column 2.
  EXPECT_TRUE(C(casilla::EFICIENCIA_DEDUCCION, 2).EsCero());
  Obras(2, 1000);
  Calcular(3);
  EXPECT_TRUE(C(casilla::EFICIENCIA_DEDUCCION, 3).EsCero());
}

// 15000 is the cumulative ceiling. With 14000 applied before, 1000 of the 5000 counts and gives
// 600; the 4000 above the ceiling is lost, not carried forward.
TEST_F(Eficiencia, TheCumulativeBaseLimitsTheYear) {
  Obras(1, 5000, 14000);
  Calcular();
  EXPECT_EQ(C(casilla::EFICIENCIA_IMPORTE_EJERCICIO), Currency(1000));
  EXPECT_EQ(C(casilla::EFICIENCIA_BASE), Currency(1000));
  EXPECT_EQ(C(casilla::EFICIENCIA_DEDUCCION), Currency(600));
  EXPECT_TRUE(C(casilla::EFICIENCIA_EXCESO_ANEXO).EsCero());
  // Nothing at all once 15,000 have been applied.
  Obras(2, 5000, 15000);
  Calcular(2);
  EXPECT_TRUE(C(casilla::EFICIENCIA_IMPORTE_EJERCICIO, 2).EsCero());
  EXPECT_TRUE(C(casilla::EFICIENCIA_DEDUCCION, 2).EsCero());
}

// The 3000 pending uses up part of the yearly 5000, which leaves 2000 for the new works of 4000;
// the other 2000 is carried forward.
TEST_F(Eficiencia, ThePendingBaseGoesFirst) {
  Obras(1, 4000, 0, 3000);
  Calcular();
  EXPECT_EQ(C(casilla::EFICIENCIA_PENDIENTE_INICIO), Currency(3000));
  EXPECT_EQ(C(casilla::EFICIENCIA_PENDIENTE_APLICADO), Currency(3000));
  EXPECT_TRUE(C(casilla::EFICIENCIA_PENDIENTE_RESTO).EsCero());
  EXPECT_EQ(C(casilla::EFICIENCIA_IMPORTE_EJERCICIO), Currency(4000));
  EXPECT_EQ(C(casilla::EFICIENCIA_BASE), Currency(5000));
  EXPECT_EQ(C(casilla::EFICIENCIA_EXCESO_ANEXO), Currency(2000));
  // A pending base above the yearly one leaves the rest pending.
  Obras(2, 0, 0, 7000);
  Calcular(2);
  // Of the 7000 pending, 5000 is applied and 2000 stays, with the deduction at 60 % of 5000 even
  // without works in the year.
  EXPECT_EQ(C(casilla::EFICIENCIA_PENDIENTE_APLICADO, 2), Currency(5000));
  EXPECT_EQ(C(casilla::EFICIENCIA_PENDIENTE_RESTO, 2), Currency(2000));
  EXPECT_EQ(C(casilla::EFICIENCIA_DEDUCCION, 2), Currency(3000));
}

// Each spouse alone still has 8000 left under the ceiling, so the works count in full, 3000 +
// 2000. The joint base adds up the earlier bases, 14000, and therefore takes 1000.
TEST_F(Eficiencia, TheJointReturnSharesTheCarriedBaseByEachSpousesWorks) {
  Obras(1, 3000, 7000);
  Obras(2, 2000, 7000);
  Calcular(0);
  EXPECT_EQ(C(casilla::EFICIENCIA_IMPORTE_EJERCICIO, 0), Currency(5000));
  EXPECT_EQ(C(casilla::EFICIENCIA_BASE, 0), Currency(1000));
  EXPECT_EQ(C(casilla::EFICIENCIA_DEDUCCION, 0), Currency(600));
  // The 4000 carried forward is split by works: 3000 / 5000 of it is 2400 for the declarant, and
  // the remaining 1600 goes to the spouse's sheet.
  EXPECT_EQ(C(casilla::EFICIENCIA_EXCESO_ANEXO, 0), Currency(2400));
  EXPECT_EQ(C(casilla::EFICIENCIA_EXCESO, 0), Currency(4000));
  // The spouse's line went to a sheet and the work column was cleared.
  EXPECT_EQ(C(casilla::HOJAS_EFICIENCIA, 0), Currency(1));
  EXPECT_EQ(Hojas(), 1);
  auto hoja = c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados WHERE Campo1 = 187", jet::dbOpenSnapshot);
  EXPECT_EQ(hoja.Field("Casilla1").AsLong(), 3223);
  EXPECT_EQ(hoja.Field("Cantidad1").AsCurrency(), Currency(3));
  EXPECT_EQ(hoja.Field("Casilla2").AsLong(), 3228);
  EXPECT_EQ(hoja.Field("Cantidad2").AsCurrency(), Currency(1600));
  // Anything left in the working column would be picked up by the next block that uses it.
  for (int b = 1; b < e.Casillas.NumCasillas(); ++b) EXPECT_TRUE(C(b, kT).EsCero()) << b;
  EXPECT_TRUE(C(casilla::HOJA_CLASE, 0).EsCero());
}

TEST_F(Eficiencia, TheJointPendingBaseThatStaysIsShared) {
  Obras(1, 0, 0, 4000);
  Obras(2, 0, 0, 2000);
  Calcular(0, "I");  // an individual taxation stores no sheet of the joint column
  EXPECT_EQ(C(casilla::EFICIENCIA_BASE, 0), Currency(5000));
  EXPECT_EQ(C(casilla::EFICIENCIA_PENDIENTE_INICIO, 0), Currency(4000));
  // 6000 pending less the 5000 applied leaves 1000, shared by each spouse's pending base: 1000 ×
  // 4000 / 6000 = 666.67. The applied part is the difference, 4000 - 666.67 = 3333.33.
  EXPECT_EQ(C(casilla::EFICIENCIA_PENDIENTE_RESTO, 0), 666.67_eur);
  EXPECT_EQ(C(casilla::EFICIENCIA_PENDIENTE_APLICADO, 0), 3333.33_eur);
  EXPECT_EQ(Hojas(), 0);
  // The counter of sheets still goes up, even though no sheet is stored.
  EXPECT_EQ(C(casilla::HOJAS_EFICIENCIA, 0), Currency(1));
  for (int b = 1; b < e.Casillas.NumCasillas(); ++b) EXPECT_TRUE(C(b, kT).EsCero()) << b;
}

// ---- Double taxation ----

class DobleImposicion : public Eficiencia {
 protected:
  // A general base taxed at an average rate of 0.25 over the liquid quota.
  void Cuotas() {
    // The state and regional halves add up to 5000, and 5000 / 20000 gives the 0.25.
    C(casilla::CUOTA_INTEGRA) = C(casilla::CUOTA_LIQUIDA_ESTATAL) = C(casilla::RES_CUOTA_GENERAL) = 2500;
    C(casilla::CUOTA_INTEGRA_AUT) = C(casilla::CUOTA_LIQUIDA_AUTONOMICA) = C(casilla::RES_CUOTA_GENERAL_AUT) = 2500;
    C(casilla::RES_BL_GENERAL) = 20000;
    // The rate is taken over RES_BL_GENERAL, not over this box: with 1 here the results below
    // still follow from 0.25.
    C(casilla::BL_GENERAL) = 1;
  }
};

TEST_F(DobleImposicion, TheForeignTaxUpToTheSpanishAverageRate) {
  Cuotas();
  C(casilla::DOBLE_IMPOSICION_RENTA_OTRA) = 600;  // other general income abroad
  C(casilla::RENTA_GENERAL_POSITIVA) = 20000;
  C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL) = 100;
  DeduccionDobleImposicion(c, 1);
  // The limit is 600 × 0.25 = 150, so a foreign tax of 100 is deducted whole and one of 200 is cut
  // to 150.
  EXPECT_EQ(C(casilla::RES_DED_DOBLE_IMPOSICION), Currency(100));
  // Cleared so that the next call is judged by its own result.
  C(casilla::RES_DED_DOBLE_IMPOSICION) = Currency();
  C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL) = 200;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(casilla::RES_DED_DOBLE_IMPOSICION), Currency(150));
  // Income above the column's net income counts only up to it.
  C(casilla::RES_DED_DOBLE_IMPOSICION) = Currency();
  C(casilla::DOBLE_IMPOSICION_RENTA_OTRA) = 30000;
  C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL) = 9000;
  DeduccionDobleImposicion(c, 1);
  // The call writes the capped income back to its box: 30000 becomes 20000, and 20000 × 0.25 =
  // 5000 is below the 9000 paid.
  EXPECT_EQ(C(casilla::DOBLE_IMPOSICION_RENTA_OTRA), Currency(20000));
  EXPECT_EQ(C(casilla::RES_DED_DOBLE_IMPOSICION), Currency(5000));
}

TEST_F(DobleImposicion, WorkIncomeAbroadByItsShareOfTheNetWork) {
  Cuotas();
  C(casilla::DOBLE_IMPOSICION_RENTA_TRABAJO) = 1000;
  // The net work income after reductions is 800 of 1000, so each 1000 earned abroad counts as 800.
  // Each tax of 500 is then held to the same limit of 400.
  C(casilla::RES_TRAB_NETO_REDUCIDO) = 800;
  C(casilla::TRAB_RDTO_NETO) = 1000;
  C(casilla::RENTA_GENERAL_POSITIVA) = 10000;
  C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL_2) = 500;
  C(casilla::DOBLE_IMPOSICION_RENTA_TRABAJO_2) = 1000;
  C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL) = 500;
  DeduccionDobleImposicion(c, 1);
  // part = 800, w = 1600 at 0.25 = 400 for each pair.
  EXPECT_EQ(C(casilla::RES_DED_DOBLE_IMPOSICION), Currency(800));
}

TEST_F(DobleImposicion, TheAverageRateIsCutToFourDecimals) {
  // The quota over the base is 0.12345678; rounding to four decimals would give 0.1235 and a
  // deduction of 1235.
  C(casilla::CUOTA_INTEGRA) = C(casilla::CUOTA_LIQUIDA_ESTATAL) = C(casilla::RES_CUOTA_GENERAL) = 1234.5678_eur;
  C(casilla::RES_BL_GENERAL) = 10000;
  C(casilla::BL_GENERAL) = 1;
  C(casilla::DOBLE_IMPOSICION_RENTA_OTRA) = C(casilla::RENTA_GENERAL_POSITIVA) = 10000;
  C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL) = 5000;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(casilla::RES_DED_DOBLE_IMPOSICION), Currency(1234));  // 0.1234 × 10000, not 1234.57
}

TEST_F(DobleImposicion, SavingsAbroadLimitedByTheSavingsRate) {
  C(casilla::CUOTA_INTEGRA) = C(casilla::CUOTA_LIQUIDA_ESTATAL) = 3000;
  // The savings rate adds both quotas, (500 + 100) / 3000 = 0.2, which limits the tax on 1000 to
  // 200.
  C(casilla::RES_CUOTA_AHORRO_AUT) = 500;
  C(casilla::RES_CUOTA_AHORRO) = 100;
  C(casilla::BL_AHORRO) = 3000;  // rate 0.2
  C(casilla::SALDO_GP_AHORRO) = 3000;
  C(casilla::DOBLE_IMPOSICION_RENTA_AHORRO) = 1000;
  C(casilla::RENTA_AHORRO_POSITIVA) = 3000;
  C(casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO) = 150;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(casilla::RES_DED_DOBLE_IMPOSICION), Currency(150));
  C(casilla::RES_DED_DOBLE_IMPOSICION) = Currency();
  C(casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO) = 1000;
  DeduccionDobleImposicion(c, 1);
  EXPECT_EQ(C(casilla::RES_DED_DOBLE_IMPOSICION), Currency(200));
  // Nothing without a full quota.
  C(casilla::RES_DED_DOBLE_IMPOSICION) = C(casilla::CUOTA_INTEGRA) = C(casilla::CUOTA_LIQUIDA_ESTATAL) = Currency();
  DeduccionDobleImposicion(c, 1);
  EXPECT_TRUE(C(casilla::RES_DED_DOBLE_IMPOSICION).EsCero());
}

}  // namespace
}  // namespace vex::prueba
