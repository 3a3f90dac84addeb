// The wealth tax inside a pass: the rows of the table loop and the storage's joint-limit call.
#include <gtest/gtest.h>

#include "calc/core/declaracion.h"
#include "calc/core/patrimonio.h"
#include "calc/core/resultados.h"
#include "editions/casillas.h"
#include "tests/calc/core/detalle.h"

namespace vex::prueba {
namespace {

// Fixture whose SetUp adds the wealth tax steps to the pass of the detail fixture. The base goes
// first, so the steps land in a `c` that is already prepared.
class PatrimonioEnPasada : public BaseDetalle {
 protected:
  void SetUp() override {
    BaseDetalle::SetUp();
    InstalarPatrimonio(c.pasos);
  }
};

// A fresh set of steps is used, not the one SetUp filled, so both slots can only have been filled
// by the call under test.
TEST_F(PatrimonioEnPasada, InstallsTheReaderAndTheQuota) {
  PasosCalculo pasos;
  InstalarPatrimonio(pasos);
  EXPECT_TRUE(pasos.LeerDatosPatrimoniales);
  EXPECT_TRUE(pasos.CalculoCuotaPatrimonio);
}

// Rows 1 and 2 have code 000001 and Calcular "Sí". Row 3 is marked "No" and row 4 belongs to
// 000002; their odd amounts of 7 and 9 would spoil the round totals if they got through.
TEST_F(PatrimonioEnPasada, TheTableLoopHandsTheCodesRowsToTheReader) {
  c.BDRenta.Execute("DROP TABLE [Datos Patrimoniales]");
  Crear("Datos Patrimoniales",
        "Codigo TEXT(9), Calcular TEXT(2), Contador LONG, Apartado TEXT(60), Perceptor1 TEXT(20), "
        "Perceptor2 TEXT(20), ValorPatrimonial CURRENCY, PorcentajeParticipacion CURRENCY");
  const QString campos = "Codigo, Calcular, Contador, Apartado, Perceptor1, Perceptor2, ValorPatrimonial, "
                         "PorcentajeParticipacion";
  // 50 % of 100,000 is 50,000, and the two perceptores take half each, 25,000 in columns 1 and 2.
  // The debt in the next row names the spouse alone and has a null share, which counts as the
  // whole 8,000.
  Insertar("Datos Patrimoniales", campos, "'000001', 'Sí', 1, 'I -Seguros de vida', 'D', 'C', 100000, 50");
  Insertar("Datos Patrimoniales", campos, "'000001', 'Sí', 2, 'DE-Deudas', 'C', NULL, 8000, NULL");
  Insertar("Datos Patrimoniales", campos, "'000001', 'No', 3, 'I -Seguros de vida', 'D', NULL, 7, NULL");
  Insertar("Datos Patrimoniales", campos, "'000002', 'Sí', 4, 'I -Seguros de vida', 'D', NULL, 9, NULL");
  Miembro(1, "Cónyuge");
  e.CalculoCorrecto = true;
  QString codigo = "000001";
  CalcularDeclaracion(c, codigo, {});
  EXPECT_TRUE(e.CalculoCorrecto);
  EXPECT_TRUE(leidos.contains("Acumular"));
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  EXPECT_EQ(C(casilla::PAT_SEGUROS_VIDA, 0), Currency(50000));
  EXPECT_EQ(C(casilla::PAT_SEGUROS_VIDA, 1), Currency(25000));
  EXPECT_EQ(C(casilla::PAT_SEGUROS_VIDA, 2), Currency(25000));
  EXPECT_EQ(C(casilla::PAT_BIENES_NO_EXENTOS, 1), Currency(25000));
  EXPECT_EQ(C(casilla::PAT_DEUDAS, 0), Currency(8000));
  EXPECT_EQ(C(casilla::PAT_DEUDAS, 1), Currency(0));
  EXPECT_EQ(C(casilla::PAT_DEUDAS, 2), Currency(8000));
  // The spouse's debt of 8,000 is not taken off this box; it stays in its own box and the assets
  // remain at 25,000.
  EXPECT_EQ(C(casilla::PAT_BIENES_NO_EXENTOS, 2), Currency(25000));
}

// Joint income tax: the liquidation computed each individual column's quota up to the limit;
// the storage works out the joint limit and stores it.
TEST_F(PatrimonioEnPasada, StorageWorksOutTheJointLimitAndKeepsTheStateRules) {
  for (int i = 0; i < 3; ++i) {
    e.TiposColumna(i) = columnas[std::size_t(i)].first;
    e.PersonaColumna(i) = columnas[std::size_t(i)].second;
  }
  e.HayConyuge = true;
  const auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  C(casilla::CUOTA_INTEGRA_TOTAL, 0) = 10000;
  C(casilla::DA_BASES, 0) = 20000;
  // The declarant lives in Madrid under the state rules; the spouse under Madrid's.
  C(casilla::PAT_BIENES_NO_EXENTOS, 1) = 1700000;
  C(casilla::PAT_ARTE, 1) = 771099.16_eur;
  C(casilla::COMUNIDAD_PATRIMONIO, 1) = 12;
  C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA, 1) = 99;
  C(casilla::PAT_BIENES_NO_EXENTOS, 2) = 1300000;
  C(casilla::PAT_OTROS_BIENES, 2) = 699363.33_eur;
  C(casilla::COMUNIDAD_PATRIMONIO, 2) = 12;
  for (int col : {1, 2}) {
    C(casilla::PAT_MINIMO_EXENTO, col) = 700000;
    QString marca = "N";
    // 99 asks for the state rules and 12 for Madrid's. The quota step clears the box of the
    // elected rules, as the check after the loop shows, so the argument has to be worked out
    // before the call.
    const int comunidad = C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA, col) > Currency() ? 99 : 12;
    c.pasos.CalculoCuotaPatrimonio(c, col, 0, 0, marca, "C", comunidad);
  }
  EXPECT_EQ(C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA, 1), Currency(0));

  QString individual;
  e.CalculoCorrecto = true;
  // The storage starts from the quotas the loop left in the boxes. It must still treat the
  // declarant under the state rules, although the box that said so is now zero.
  GrabarResultados(c, "000001", "C", individual, 0);
  EXPECT_TRUE(e.CalculoCorrecto);
  EXPECT_EQ(individual, "S");
  // 2,000 of joint excess shared 3 to 1; Madrid's bonus only where its rules apply.
  EXPECT_EQ(C(casilla::PAT_CUOTA_TRAS_LIMITE, 1), 3990.36_eur);
  EXPECT_EQ(C(casilla::PAT_CUOTA_RESULTANTE, 1), 3990.36_eur);
  EXPECT_EQ(C(casilla::PAT_CUOTA_TRAS_LIMITE, 2), 1664.37_eur);
  EXPECT_EQ(C(casilla::PAT_BONIFICACION_AUTONOMICA, 2), 1664.37_eur);
  EXPECT_EQ(C(casilla::PAT_CUOTA_RESULTANTE, 2), Currency(0));
  // The stored blocks are read back to show that the limited figures reached the table and not
  // just the array. "A " is the declarant's row and "B " the spouse's.
  auto declarante = Fila("Resultados", "000001", "A ");
  ASSERT_FALSE(declarante.Eof());
  EXPECT_EQ(ImporteBloque(declarante.Field("Cantidad").AsBytes(), casilla::PAT_CUOTA_RESULTANTE), 3990.36_eur);
  EXPECT_EQ(ImporteBloque(declarante.Field("Cantidad").AsBytes(), casilla::RESINGDEV), Currency(0));
  auto conyuge = Fila("Resultados", "000001", "B ");
  ASSERT_FALSE(conyuge.Eof());
  EXPECT_EQ(ImporteBloque(conyuge.Field("Cantidad").AsBytes(), casilla::PAT_CUOTA_TRAS_LIMITE), 1664.37_eur);
}

}  // namespace
}  // namespace vex::prueba
