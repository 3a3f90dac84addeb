// Taxpayers of Extremadura and the Comunitat Valenciana computed whole by the program's run over
// copies of the edition's templates: the early deductions reach the community's total and box 188
// of the stored column.
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using ExtremaduraValencia = Autonomico;

TEST_F(ExtremaduraValencia, AValencianEcologicalDonationReachesBox188) {
  Contribuyente("17", 30000);
  BDRenta.Execute("INSERT INTO Autonomicas17 (Codigo, Calcular, Perceptor1, Perceptor2, EcologicaValencia) "
                  "VALUES ('000001', 'Sí', 'D-Declarante', '.', 1000)");
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Caja(casilla::DONACIONES_ECOLOGICAS_VALENCIA), 1000);
  EXPECT_EQ(Caja(casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA),
            242.50_eur);  // 20 % of the first 150 and 25 % of the rest
  EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_VALENCIA), 242.50_eur);
  EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), 242.50_eur);
  EXPECT_EQ(Caja(casilla::PAT_MINIMO_EXENTO), 500000);
}

// Dependent work of little income gives Extremadura's 75 without any row of its table, and the
// own column's wealth-tax minimum follows the disability.
TEST_F(ExtremaduraValencia, ExtremadurasDependentWorkAndWealthTaxMinimum) {
  struct Caso {
    int discapacidad;
    Currency minimo;
  } casos[] = {{0, 500000}, {55, 700000}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.discapacidad);
    Contribuyente("10", 11000, k.discapacidad);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA), 75);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_EXTREMADURA), 75);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), 75);
    EXPECT_EQ(Caja(casilla::PAT_MINIMO_EXENTO), k.minimo);
    EXPECT_EQ(Caja(casilla::GRADO_DISCAPACIDAD_COMPRADOR), k.discapacidad);
  }
  // Above the work income of the deduction: nothing.
  Contribuyente("10", 12500);
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Caja(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA), 0);
  EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), 0);
}

}  // namespace
}  // namespace vex::prueba
