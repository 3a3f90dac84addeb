// The wealth tax inside a pass: the rows of the table loop and the storage's joint-limit call.
#include <gtest/gtest.h>

#include "calc/core/declaracion.h"
#include "calc/core/patrimonio.h"
#include "calc/core/resultados.h"
#include "tests/calc/core/detalle.h"

namespace vex::prueba {
namespace {

class PatrimonioEnPasada : public BaseDetalle {
 protected:
  void SetUp() override {
    BaseDetalle::SetUp();
    InstalarPatrimonio(c.pasos);
  }
};

TEST_F(PatrimonioEnPasada, InstallsTheReaderAndTheQuota) {
  PasosCalculo pasos;
  InstalarPatrimonio(pasos);
  EXPECT_TRUE(pasos.LeerDatosPatrimoniales);
  EXPECT_TRUE(pasos.CalculoCuotaPatrimonio);
}

TEST_F(PatrimonioEnPasada, TheTableLoopHandsTheCodesRowsToTheReader) {
  c.BDRenta.Execute("DROP TABLE [Datos Patrimoniales]");
  Crear("Datos Patrimoniales",
        "Codigo TEXT(9), Calcular TEXT(2), Contador LONG, Apartado TEXT(60), Perceptor1 TEXT(20), "
        "Perceptor2 TEXT(20), ValorPatrimonial CURRENCY, PorcentajeParticipacion CURRENCY");
  const QString campos = "Codigo, Calcular, Contador, Apartado, Perceptor1, Perceptor2, ValorPatrimonial, "
                         "PorcentajeParticipacion";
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
  EXPECT_EQ(C(209, 0), Currency(50000));
  EXPECT_EQ(C(209, 1), Currency(25000));
  EXPECT_EQ(C(209, 2), Currency(25000));
  EXPECT_EQ(C(218, 1), Currency(25000));
  EXPECT_EQ(C(219, 0), Currency(8000));
  EXPECT_EQ(C(219, 1), Currency(0));
  EXPECT_EQ(C(219, 2), Currency(8000));
  EXPECT_EQ(C(218, 2), Currency(25000));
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
  C(49, 0) = 10000;
  C(190, 0) = 20000;
  // The declarant lives in Madrid under the state rules; the spouse under Madrid's.
  C(218, 1) = 1700000;
  C(211, 1) = 771099.16_eur;
  C(409, 1) = 12;
  C(655, 1) = 99;
  C(218, 2) = 1300000;
  C(212, 2) = 699363.33_eur;
  C(409, 2) = 12;
  for (int col : {1, 2}) {
    C(221, col) = 700000;
    QString marca = "N";
    const int comunidad = C(655, col) > Currency() ? 99 : 12;
    c.pasos.CalculoCuotaPatrimonio(c, col, 0, 0, marca, "C", comunidad);
  }
  EXPECT_EQ(C(655, 1), Currency(0));

  QString individual;
  e.CalculoCorrecto = true;
  GrabarResultados(c, "000001", "C", individual, 0);
  EXPECT_TRUE(e.CalculoCorrecto);
  EXPECT_EQ(individual, "S");
  // 2,000 of joint excess shared 3 to 1; Madrid's bonus only where its rules apply.
  EXPECT_EQ(C(230, 1), 3990.36_eur);
  EXPECT_EQ(C(235, 1), 3990.36_eur);
  EXPECT_EQ(C(230, 2), 1664.37_eur);
  EXPECT_EQ(C(627, 2), 1664.37_eur);
  EXPECT_EQ(C(235, 2), Currency(0));
  auto declarante = Fila("Resultados", "000001", "A ");
  ASSERT_FALSE(declarante.Eof());
  EXPECT_EQ(ImporteBloque(declarante.Field("Cantidad").AsBytes(), 235), 3990.36_eur);
  EXPECT_EQ(ImporteBloque(declarante.Field("Cantidad").AsBytes(), 90), Currency(0));
  auto conyuge = Fila("Resultados", "000001", "B ");
  ASSERT_FALSE(conyuge.Eof());
  EXPECT_EQ(ImporteBloque(conyuge.Field("Cantidad").AsBytes(), 230), 1664.37_eur);
}

}  // namespace
}  // namespace vex::prueba
