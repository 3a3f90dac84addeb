#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/ley.h"
#include "calc/core/liquidacion.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

// Community 7 has no scale of its own: below 300000 its regional scale gives the state quota.
class EtapaCuotas : public ::testing::Test {
 protected:
  EtapaCuotas() {
    ColumnasFamilia(e);
    e.ComunidadDeclarante = 7;
  }

  Currency& k(int casilla, int col = 1) { return e.Casillas(casilla, col); }
  void Ejecutar(int col = 1) { CuotasLiquidacion(c, p, col); }
  void Base(Currency general, Currency minimo) {
    k(32) = general;
    k(20) = minimo;
    k(1727) = minimo;
  }

  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
};

TEST(CuotaAhorro, BracketsOfTheSavingsScale) {
  const std::pair<Currency, Currency> casos[] = {
      {6000_eur, 570_eur},       {6000.01_eur, 570_eur},   {50000_eur, 5190_eur},  {50000.01_eur, 5190_eur},
      {50000.02_eur, 5190_eur},  {60000_eur, 6340_eur},    {200000_eur, 22440_eur}, {250000_eur, 28940_eur},
      {1000_eur, 95_eur},        {0_eur, 0_eur},
  };
  const LeyAhorro& escala = LeyDeEjercicio(2022)->ahorro;
  for (auto [base, cuota] : casos) EXPECT_EQ(CuotaAhorro(escala, base), cuota) << base.TextoC().toStdString();
  // Before 2021 the 11.5 % bracket is the top one: a file without the third limit.
  LeyAhorro antes = escala;
  antes.tramos = 3;
  EXPECT_EQ(CuotaAhorro(antes, 250000_eur), 28190_eur);
}

TEST(TipoMedioTruncado, FourDecimalsCutAtEveryRate) {
  const std::tuple<Currency, Currency, Currency> casos[] = {
      {3055.50_eur, 30000_eur, 0.1018_eur},  // 0.10185
      {950.99_eur, 10000_eur, 0.0950_eur},   // below 10 per cent
      {95.99_eur, 10000_eur, 0.0095_eur},    // below 1 per cent
      {1_eur, 0_eur, 0_eur},
      {1_eur, -5_eur, 0_eur},
  };
  for (auto [q, b, tipo] : casos) EXPECT_EQ(TipoMedioTruncado(q, b), tipo) << q.TextoC().toStdString() << "/" << b.TextoC().toStdString();
}

TEST_F(EtapaCuotas, OrdinaryWayTheMinimumsQuotaIsSubtractedAndTheRateTruncated) {
  Base(30000_eur, 5550_eur);
  Ejecutar();
  EXPECT_EQ(k(674), 30000_eur);
  EXPECT_EQ(k(52), 3582.75_eur);
  EXPECT_EQ(k(707), 5550_eur);
  EXPECT_EQ(k(701), 527.25_eur);
  EXPECT_EQ(k(705), 3055.50_eur);
  EXPECT_EQ(k(174), 0.1018_eur);
  EXPECT_EQ(k(53), 3582.75_eur);
  EXPECT_EQ(k(703), 527.25_eur);
  EXPECT_EQ(k(706), 3055.50_eur);
  EXPECT_EQ(k(173), 0.1018_eur);
  EXPECT_EQ(k(1135), 0.2036_eur);
  EXPECT_EQ(k(199), 0_eur);
  // The working boxes hold the last look-up.
  EXPECT_EQ(k(177), 9.5_eur);
  EXPECT_EQ(k(175), 527.25_eur);
  EXPECT_EQ(k(33), 6111_eur);
  EXPECT_EQ(k(43), 3055.50_eur);
  EXPECT_EQ(k(49), 6111_eur);
}

TEST_F(EtapaCuotas, TheStateRateOf15Point65BecomesOf15Point66AndOneBelowATenthIsZero) {
  Base(66413_eur, 0_eur);  // 10393.68 / 66413 = 0.156500...
  Ejecutar();
  EXPECT_EQ(k(705), 10393.68_eur);
  EXPECT_EQ(k(174), 0.1566_eur);
  EXPECT_EQ(k(173), 0.1565_eur);

  InicializarMatrices(e);
  Base(1000_eur, 995_eur);  // 0.47 / 1000
  Ejecutar();
  EXPECT_EQ(k(705), 0.47_eur);
  EXPECT_EQ(k(174), 0_eur);
  EXPECT_EQ(k(173), 0.0004_eur);
}

TEST_F(EtapaCuotas, ExemptIncomeGivesTheRateOfBaseAndIncomeAppliedToTheBase) {
  Base(30000_eur, 5550_eur);
  k(189) = 5000;
  Ejecutar();
  EXPECT_EQ(k(174), 0.1087_eur);  // 3805.50 / 35000
  EXPECT_EQ(k(705), 3261_eur);
  EXPECT_EQ(k(706), 3261_eur);
  EXPECT_EQ(k(674), 30000_eur);
  for (int b : {52, 58, 53, 59, 701, 702, 703, 704}) EXPECT_EQ(k(b), 0_eur) << b;
}

TEST_F(EtapaCuotas, ChildSupportAnnuitiesAreTaxedApartFromTheRest) {
  Base(30000_eur, 5550_eur);
  k(41) = 6000;
  Ejecutar();
  EXPECT_EQ(k(199), 1_eur);
  EXPECT_EQ(k(50), 30000_eur);
  EXPECT_EQ(k(51), 24000_eur);
  EXPECT_EQ(k(54), 570_eur);
  EXPECT_EQ(k(55), 2682.75_eur);
  EXPECT_EQ(k(702), 715.35_eur);  // the minimum increased by 1980
  EXPECT_EQ(k(707), 7530_eur);
  EXPECT_EQ(k(58), 3252.75_eur);
  EXPECT_EQ(k(705), 2537.40_eur);
  EXPECT_EQ(k(706), 2537.40_eur);
  EXPECT_EQ(k(1131), 0.0845_eur);
  EXPECT_EQ(k(1132), 0.0845_eur);
  EXPECT_EQ(k(174), 0_eur);

  InicializarMatrices(e);
  Base(30000_eur, 5550_eur);
  k(41) = 6000;
  k(189) = 5000;
  Ejecutar();
  EXPECT_EQ(k(1131), 0.0939_eur);  // (570 + 3432.75 - 715.35) / 35000
  EXPECT_EQ(k(705), 2817_eur);
  EXPECT_EQ(k(52), 0_eur);
  EXPECT_EQ(k(53), 0_eur);

  // Annuities not below the base take the ordinary way.
  InicializarMatrices(e);
  Base(30000_eur, 5550_eur);
  k(41) = 30000;
  Ejecutar();
  EXPECT_EQ(k(199), 0_eur);
  EXPECT_EQ(k(705), 3055.50_eur);
}

TEST_F(EtapaCuotas, AGeneralBaseNotAboveZeroKeepsTheGeneralQuotas) {
  k(705) = 12;
  k(706) = 8;
  k(38) = 1000;
  Ejecutar();
  EXPECT_EQ(k(705), 12_eur);
  EXPECT_EQ(k(52), 0_eur);
  EXPECT_EQ(k(37), 95_eur);
  EXPECT_EQ(k(49), 12_eur + 8_eur + 95_eur + 95_eur);
}

TEST_F(EtapaCuotas, SavingsQuotasPerHalf) {
  k(38) = 250000;
  Ejecutar();
  EXPECT_EQ(k(1847), 28940_eur);
  EXPECT_EQ(k(1848), 28940_eur);
  EXPECT_EQ(k(37), 28940_eur);
  EXPECT_EQ(k(36), 28940_eur);
  EXPECT_EQ(k(671), 11.57_eur);
  EXPECT_EQ(k(672), 11.57_eur);
  EXPECT_EQ(k(30), 57880_eur);
  EXPECT_EQ(k(49), 57880_eur);

  // The allocated minimum's quota is subtracted; exempt savings income raises the rate only.
  InicializarMatrices(e);
  k(38) = 10000;
  k(1326) = 2000;
  k(18) = 1000;
  k(1728) = 2000;
  Ejecutar();
  EXPECT_EQ(k(1847), 1200_eur);
  EXPECT_EQ(k(1846), 95_eur);
  EXPECT_EQ(k(1849), 190_eur);
  EXPECT_EQ(k(671), 9.2_eur);  // 1105 / 12000
  EXPECT_EQ(k(37), 920_eur);
  EXPECT_EQ(k(672), 8.41_eur);  // 1010 / 12000
  EXPECT_EQ(k(36), 841_eur);
}

TEST_F(EtapaCuotas, TotalsAndTheBoxesOfTheColumnKind) {
  e.ComunidadDeclarante = 12;
  e.PatrimonioAlgunMiembro = true;
  for (int b : {571, 192, 77, 80, 3037}) k(b, 0) = k(b) = 1;
  k(32) = -100;
  k(38, 0) = 100;
  Ejecutar(0);
  Ejecutar(1);
  EXPECT_EQ(k(221, 0), 0_eur);
  EXPECT_EQ(k(221), 700000_eur);
  EXPECT_EQ(k(136), 1_eur);
  EXPECT_EQ(k(137), 1_eur);
  EXPECT_EQ(k(571), 0_eur);
  for (int b : {192, 77, 80, 3037}) {
    EXPECT_EQ(k(b), 0_eur) << b;  // the bases add up below 0
    EXPECT_EQ(k(b, 0), 1_eur) << b;
  }

  InicializarMatrices(e);
  ColumnasFamilia(e);
  e.ComunidadDeclarante = 9;
  k(571) = 1;
  Ejecutar();
  EXPECT_EQ(k(571), 1_eur);
}

TEST_F(EtapaCuotas, TheScalesAreThoseOfTheCommunityAndTheWealthCommunity) {
  const double andalucia = 10696000, estatal = 10695996.06;
  const std::tuple<int, int, double> casos[] = {{0, 1, andalucia}, {1, 3, andalucia}, {3, 1, estatal}, {0, 0, estatal}};
  for (auto [b655, b409, limite] : casos) {
    k(655) = b655;
    k(409) = b409;
    Ejecutar();
    EXPECT_EQ(e.EscalaPatrimonio(1).limite, limite) << b655 << " " << b409;
  }
  e.ComunidadDeclarante = 1;
  Ejecutar();
  EXPECT_EQ(e.EscalaAutonomica(1).limite, 60000_eur);
  EXPECT_EQ(e.EscalaAutonomica(1).cuota, 8910_eur);
}

}  // namespace
}  // namespace vex
