#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

// A declarant's individual column (1) and the joint column (0); the pending amounts of earlier
// years are applied from a store of their own, each call written down.
class EtapaGanancias : public ::testing::Test {
 protected:
  EtapaGanancias() {
    ColumnasFamilia(e);
    p.codigo = "000001";
    p.tributacion = "C";
    c.pasos.AplicarImportesPendientes = [this](Calculo& k, int col, Currency a, int casilla, const QString& clase,
                                               int ejercicio) {
      llamadas << QString("%1 %2 [%3] %4").arg(clase).arg(ejercicio).arg(casilla).arg(a.TextoC());
      Currency& pendiente = pendientes[{clase, ejercicio}];
      const Currency aplicado = std::min(std::max(a, Currency()), pendiente);
      pendiente -= aplicado;
      k.e.Casillas(casilla, col) += aplicado;
    };
    c.pasos.CompensarPerdidasPendientes = [this](Calculo&, int col) { llamadas << QString("Perdidas %1").arg(col); };
  }

  Currency& k(int casilla, int col = 1) { return e.Casillas(casilla, col); }
  void Ejecutar(int col = 1) { GananciasLiquidacion(c, p, col); }

  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
  std::map<std::pair<QString, int>, Currency> pendientes;
  QStringList llamadas;
};

TEST_F(EtapaGanancias, ANegativeBalanceOfOneComponentIsOffsetUpToAQuarterOfTheOther) {
  struct Caso {
    Currency ganancias, perdidas, capital, capitalNegativo;
    Currency b31, b1090, b1807, b1804, b894, b1809, b186;
  } casos[] = {
      // Gains below losses against movable-capital income: a quarter of it.
      {1000_eur, 5000_eur, 2000_eur, 0_eur, 0_eur, 4000_eur, 500_eur, 0_eur, 3500_eur, 0_eur, 1500_eur},
      // No movable-capital income: the whole balance is carried forward.
      {1000_eur, 5000_eur, 0_eur, 0_eur, 0_eur, 4000_eur, 0_eur, 0_eur, 4000_eur, 0_eur, 0_eur},
      // Both negative: only the gains branch runs and the capital balance is carried whole.
      {1000_eur, 5000_eur, 0_eur, 300_eur, 0_eur, 4000_eur, 0_eur, 0_eur, 4000_eur, 300_eur, 0_eur},
      // A negative capital balance against a quarter of the gains.
      {2000_eur, 0_eur, 0_eur, 1000_eur, 2000_eur, 0_eur, 0_eur, 500_eur, 0_eur, 500_eur, 1500_eur},
      {2000_eur, 0_eur, 0_eur, 300_eur, 2000_eur, 0_eur, 0_eur, 300_eur, 0_eur, 0_eur, 1700_eur},
  };
  for (const Caso& t : casos) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    k(casilla::GP_CRIPTO_GANANCIAS) = t.ganancias;  // the last box of each list counts too
    k(casilla::GP_OTROS_TOTAL_PERDIDAS) = t.perdidas;
    k(casilla::CM_AHORRO_NETO) = t.capital;
    k(casilla::SALDO_GP_AHORRO_NEGATIVO) = t.capitalNegativo;
    Ejecutar();
    SCOPED_TRACE((t.ganancias.TextoC() + " " + t.perdidas.TextoC() + " " + t.capital.TextoC()).toStdString());
    EXPECT_EQ(k(casilla::RES_GPA_GANANCIAS), t.ganancias);
    EXPECT_EQ(k(casilla::RES_GPA_PERDIDAS), t.perdidas);
    EXPECT_EQ(k(casilla::RENTA_AHORRO_POSITIVA), t.ganancias);
    EXPECT_EQ(k(casilla::SALDO_GP_AHORRO), t.b31);
    EXPECT_EQ(k(casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL), t.b1090);
    EXPECT_EQ(k(casilla::RES_AHORRO_COMPENSADO_2), t.b1807);
    EXPECT_EQ(k(casilla::RES_AHORRO_COMPENSADO), t.b1804);
    EXPECT_EQ(k(casilla::GP_NEGATIVO_AHORRO_PENDIENTE), t.b894);
    EXPECT_EQ(k(casilla::CM_NEGATIVO_PENDIENTE), t.b1809);
    EXPECT_EQ(k(casilla::BI_AHORRO), t.b186);
  }
}

TEST_F(EtapaGanancias, PendingAmountsAreAppliedYearByYearEachCallSeeingWhatTheOthersLeft) {
  k(casilla::GP_GANANCIAS_ATRIBUCION_AHORRO) = 4000;
  k(casilla::CM_AHORRO_NETO) = 2000;
  k(casilla::MARCA_PENDIENTES) = 1;
  pendientes[{"DP2", 2018}] = 1000;
  pendientes[{"DP2", 2019}] = 2500;
  pendientes[{"MOR", 2020}] = 2600;
  Ejecutar();
  EXPECT_EQ(llamadas, QStringList({
                          "DP2 2018 [1504] 4000", "DP2 2019 [1819] 3000", "DP2 2020 [352] 500", "DP2 2021 [245] 500",
                          "MOR 2018 [1808] 2000", "MOR 2019 [1820] 2000", "MOR 2020 [351] 2000", "MOR 2021 [424] 0",
                          // What is left of the gains (500) caps the rest of their quarter (1000).
                          "MOR 2018 [1803] 500", "MOR 2019 [1512] 500", "MOR 2020 [1827] 500", "MOR 2021 [349] 500",
                          "DP1 2023 [797] 0",
                      }));
  EXPECT_EQ(k(casilla::RES_AHORRO_PENDIENTE_5), 1000_eur);
  EXPECT_EQ(k(casilla::RES_AHORRO_PENDIENTE_9), 2500_eur);
  EXPECT_EQ(k(casilla::RES_AHORRO_PENDIENTE_14), 2000_eur);
  EXPECT_EQ(k(casilla::RES_AHORRO_PENDIENTE_10), 500_eur);
  EXPECT_EQ(k(casilla::BI_AHORRO), 0_eur);
}

TEST_F(EtapaGanancias, TheQuarterOfEachComponentIsSharedByTheFourYears) {
  k(casilla::GP_GANANCIAS_ATRIBUCION_AHORRO) = 4000;
  k(casilla::MARCA_PENDIENTES) = 1;
  pendientes[{"MOR", 2018}] = 5000;
  Ejecutar();
  EXPECT_TRUE(llamadas.contains("MOR 2018 [1803] 1000"));
  EXPECT_TRUE(llamadas.contains("MOR 2019 [1512] 0"));
  EXPECT_EQ(k(casilla::RES_AHORRO_PENDIENTE_2), 1000_eur);
  EXPECT_EQ(k(casilla::BI_AHORRO), 3000_eur);

  // Gains of earlier years against a quarter of the movable-capital income.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  llamadas.clear();
  pendientes.clear();
  k(casilla::CM_AHORRO_NETO) = 2000;
  k(casilla::MARCA_PENDIENTES) = 1;
  pendientes[{"DP2", 2018}] = 300;
  Ejecutar();
  EXPECT_EQ(llamadas.mid(4, 4), QStringList({"DP2 2018 [1806] 500", "DP2 2019 [1744] 200", "DP2 2020 [1828] 200",
                                              "DP2 2021 [350] 200"}));
  EXPECT_EQ(k(casilla::BI_AHORRO), 1700_eur);
}

TEST_F(EtapaGanancias, WithoutPendingAmountsOnlyTheGeneralPartIsOffered) {
  k(casilla::GP_GANANCIAS_ATRIBUCION_AHORRO) = 4000;
  k(casilla::CM_AHORRO_NETO) = 2000;
  k(casilla::SALDO_GP_AHORRO_NEGATIVO) = 100;
  k(casilla::ATRIB_GP_GENERAL) = 700;
  Ejecutar();
  EXPECT_EQ(llamadas, QStringList({"DP1 2023 [797] 700"}));
}

TEST_F(EtapaGanancias, ASavingsBaseOfOneCentIsZero) {
  for (auto [perdidas, base] : {std::pair{999.99_eur, 0_eur}, {1000.01_eur, 0_eur}, {999.98_eur, 0.02_eur}}) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    k(casilla::GP_FONDOS_TRANSMISION) = 1000;
    k(casilla::GP_INM_TOTAL_PERDIDAS) = perdidas;
    k(casilla::CM_AHORRO_NETO) = 0;
    Ejecutar();
    if (perdidas > 1000_eur) EXPECT_EQ(k(casilla::GP_NEGATIVO_AHORRO_PENDIENTE), 0.01_eur);
    EXPECT_EQ(k(casilla::BI_AHORRO), base) << perdidas.TextoC().toStdString();
  }
}

TEST_F(EtapaGanancias, GeneralPartGainsAbsorbTheItemsAndALossIsCarried) {
  k(casilla::ATRIB_GP_GENERAL) = 300;
  k(casilla::GP_PREMIOS_GENERAL) = -50;  // ignored
  k(casilla::GP_GENERAL_TRANSMISION) = 900;
  k(casilla::GP_PERDIDAS_ATRIBUCION_GENERAL) = 200;
  k(casilla::RENTA_GENERAL_POSITIVA) = 10;
  e.ListaPartidas(1, 1) = {"A", 500_eur, {}, "*"};
  e.ListaPartidas(2, 1) = {"B", 400_eur, {}, "x"};  // not in use
  e.ListaPartidas(3, 1) = {"C", 1000_eur, {}, "*"};
  e.ListaPartidas(5, 1) = {"D", 1000_eur, {}, "*"};  // after the end of the list
  Ejecutar();
  EXPECT_EQ(k(casilla::GP_PREMIOS_GENERAL), 0_eur);
  EXPECT_EQ(k(casilla::RES_GP_GANANCIAS), 1200_eur);
  EXPECT_EQ(k(casilla::RES_GP_PERDIDAS), 200_eur);
  EXPECT_EQ(k(casilla::RES_GP_SALDO), 1000_eur);
  EXPECT_EQ(e.ListaPartidas(1, 1).Importe, 0_eur);
  EXPECT_EQ(e.ListaPartidas(2, 1).Importe, 400_eur);
  EXPECT_EQ(e.ListaPartidas(3, 1).Importe, 300_eur);
  EXPECT_EQ(e.ListaPartidas(5, 1).Importe, 1000_eur);
  EXPECT_EQ(k(casilla::RENTA_GENERAL_POSITIVA), 910_eur);
  EXPECT_EQ(llamadas, QStringList({"DP1 2023 [797] 1000"}));

  // A loss balance is never offset here: it is carried, and the income total asks for the
  // losses of earlier years.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  llamadas.clear();
  k(casilla::GP_PERDIDAS_ATRIBUCION_GENERAL) = 800;
  k(casilla::RES_SALDO_RENDIMIENTOS) = 100;
  k(casilla::MARCA_DT9) = k(casilla::MARCA_GP_SIN_SALDOS) = 5;
  Ejecutar();
  EXPECT_EQ(k(casilla::RES_GP_SALDO), 0_eur);
  EXPECT_EQ(k(casilla::SALDO_GP_GENERAL_NEGATIVO), 800_eur);
  EXPECT_EQ(k(casilla::MARCA_DT9), 5_eur);
  EXPECT_EQ(llamadas, QStringList({"Perdidas 1"}));

  InicializarMatrices(e);
  ColumnasFamilia(e);
  k(casilla::MARCA_DT9) = k(casilla::MARCA_GP_SIN_SALDOS) = 5;
  Ejecutar();
  EXPECT_EQ(k(casilla::MARCA_DT9), 0_eur);
  EXPECT_EQ(k(casilla::MARCA_GP_SIN_SALDOS), 0_eur);
}

TEST_F(EtapaGanancias, TheJointColumnSpreadsTheOffsetsOverTheSpousesItems) {
  k(casilla::GP_GANANCIAS_ATRIBUCION_AHORRO, 0) = 3000;
  k(casilla::GP_PERDIDAS_ATRIBUCION_AHORRO, 0) = 5000;  // gains balance -2000
  k(casilla::CM_AHORRO_NETO, 0) = 4000;  // offset 1000, half the balance
  e.PartidasColumna(1, 0) = {"D", 3000_eur, "I", "*"};
  e.PartidasColumna(2, 0) = {"C", -1000_eur, "I", "*"};
  e.PartidasColumna(3, 0) = {"D", 600_eur, "M", "*"};
  e.ImportesPersona(1).Importe(37) = 9;
  Ejecutar(0);
  EXPECT_EQ(k(casilla::RES_AHORRO_COMPENSADO_2, 0), 1000_eur);
  // The spouse's loss is wiped out by the larger gain and charged against it; then half goes.
  EXPECT_EQ(e.PartidasColumna(2, 0).Importe, 0_eur);
  EXPECT_EQ(e.PartidasColumna(1, 0).Importe, 1000_eur);
  EXPECT_EQ(e.PartidasColumna(3, 0).Importe, 600_eur);
  EXPECT_EQ(e.ImportesPersona(1).Importe(37), 9_eur);

  // A capital loss offset against the gains: the capital items give up the same share.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  k(casilla::GP_GANANCIAS_ATRIBUCION_AHORRO, 0) = 2000;
  k(casilla::SALDO_GP_AHORRO_NEGATIVO, 0) = 1000;  // offset 500 of 1000
  e.PartidasColumna(1, 0) = {"D", 600_eur, "M", "*"};
  e.PartidasColumna(2, 0) = {"C", 401.01_eur, "M", "*"};
  e.PartidasColumna(3, 0) = {"C", 1000_eur, "I", "*"};
  e.PartidasColumna(4, 0) = {"D", 1000_eur, "M", " "};  // ends the list
  e.ImportesPersona(1).Importe(37) = 9;
  e.ImportesPersona(2).Importe(37) = 9;
  Ejecutar(0);
  EXPECT_EQ(e.PartidasColumna(1, 0).Importe, 300_eur);
  EXPECT_EQ(e.PartidasColumna(2, 0).Importe, 200.50_eur);  // 401.01 - 200.51
  EXPECT_EQ(e.PartidasColumna(3, 0).Importe, 1000_eur);
  EXPECT_EQ(e.PartidasColumna(4, 0).Importe, 1000_eur);
  EXPECT_EQ(e.ImportesPersona(1).Importe(37), 0_eur);
  EXPECT_EQ(e.ImportesPersona(2).Importe(37), 0_eur);

  // The individual columns keep their items.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  k(casilla::GP_GANANCIAS_ATRIBUCION_AHORRO) = 2000;
  k(casilla::SALDO_GP_AHORRO_NEGATIVO) = 1000;
  e.PartidasColumna(1, 1) = {"D", 600_eur, "M", "*"};
  Ejecutar(1);
  EXPECT_EQ(k(casilla::RES_AHORRO_COMPENSADO), 500_eur);
  EXPECT_EQ(e.PartidasColumna(1, 1).Importe, 600_eur);
}

TEST_F(EtapaGanancias, WithoutAShareToSpreadTheGainItemsAbsorbTheOffsetInOrder) {
  k(casilla::GP_PERDIDAS_ATRIBUCION_AHORRO, 0) = 3000;
  k(casilla::CM_AHORRO_NETO, 0) = 4000;  // offset 1000
  e.PartidasColumna(1, 0) = {"D", -100_eur, "I", "*"};
  e.PartidasColumna(2, 0) = {"D", -200_eur, "I", "*"};
  Ejecutar(0);
  // The "D" balance is negative and the "C" one is 0: nothing is above 0 to spread over.
  EXPECT_EQ(e.PartidasColumna(1, 0).Importe, 0_eur);
  EXPECT_EQ(e.PartidasColumna(2, 0).Importe, 0_eur);
}

}  // namespace
}  // namespace vex
