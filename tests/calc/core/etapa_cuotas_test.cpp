#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/ley.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"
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
    k(casilla::RES_BL_GENERAL) = general;
    k(casilla::MINIMO_EN_BASE_GENERAL) = minimo;
    k(casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL) = minimo;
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
  EXPECT_EQ(k(casilla::BASE_ESCALA_GENERAL), 30000_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_BASE_GENERAL), 3582.75_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_MINIMO_BASE), 5550_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_MINIMO), 527.25_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 3055.50_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_ESTATAL), 0.1018_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_BASE_GENERAL_AUT), 3582.75_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_MINIMO_AUT), 527.25_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL_AUT), 3055.50_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AUTONOMICO), 0.1018_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_TOTAL), 0.2036_eur);
  EXPECT_EQ(k(casilla::MARCA_ANUALIDADES), 0_eur);
  // The working boxes hold the last look-up.
  EXPECT_EQ(k(casilla::TRAMO_TIPO), 9.5_eur);
  EXPECT_EQ(k(casilla::TRAMO_CUOTA_EXCESO), 527.25_eur);
  EXPECT_EQ(k(casilla::CUOTA_GENERAL_TOTAL), 6111_eur);
  EXPECT_EQ(k(casilla::CUOTA_INTEGRA), 3055.50_eur);
  EXPECT_EQ(k(casilla::CUOTA_INTEGRA_TOTAL), 6111_eur);
}

TEST_F(EtapaCuotas, TheStateRateOf15Point65BecomesOf15Point66AndOneBelowATenthIsZero) {
  Base(66413_eur, 0_eur);  // 10393.68 / 66413 = 0.156500...
  Ejecutar();
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 10393.68_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_ESTATAL), 0.1566_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AUTONOMICO), 0.1565_eur);

  InicializarMatrices(e);
  Base(1000_eur, 995_eur);  // 0.47 / 1000
  Ejecutar();
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 0.47_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_ESTATAL), 0_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AUTONOMICO), 0.0004_eur);
}

TEST_F(EtapaCuotas, ExemptIncomeGivesTheRateOfBaseAndIncomeAppliedToTheBase) {
  Base(30000_eur, 5550_eur);
  k(casilla::RES_RENTAS_EXENTAS) = 5000;
  Ejecutar();
  EXPECT_EQ(k(casilla::TIPO_MEDIO_ESTATAL), 0.1087_eur);  // 3805.50 / 35000
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 3261_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL_AUT), 3261_eur);
  EXPECT_EQ(k(casilla::BASE_ESCALA_GENERAL), 30000_eur);
  for (int b : {casilla::RES_GRAV_BASE_GENERAL, casilla::RES_GRAV_BASE_GENERAL_2, casilla::RES_GRAV_BASE_GENERAL_AUT,
                casilla::RES_GRAV_BASE_GENERAL_AUT_2, casilla::RES_GRAV_MINIMO, casilla::RES_GRAV_MINIMO_2,
                casilla::RES_GRAV_MINIMO_AUT, casilla::RES_GRAV_MINIMO_AUT_2})
    EXPECT_EQ(k(b), 0_eur) << b;
}

TEST_F(EtapaCuotas, ChildSupportAnnuitiesAreTaxedApartFromTheRest) {
  Base(30000_eur, 5550_eur);
  k(casilla::RES_ANUALIDADES_HIJOS) = 6000;
  Ejecutar();
  EXPECT_EQ(k(casilla::MARCA_ANUALIDADES), 1_eur);
  EXPECT_EQ(k(casilla::BL_GENERAL_ANUALIDADES), 30000_eur);
  EXPECT_EQ(k(casilla::BL_GENERAL_SIN_ANUALIDADES), 24000_eur);
  EXPECT_EQ(k(casilla::CUOTA_ESTATAL_ANUALIDADES), 570_eur);
  EXPECT_EQ(k(casilla::CUOTA_ESTATAL_RESTO_BASE), 2682.75_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_MINIMO_2), 715.35_eur);  // the minimum increased by 1980
  EXPECT_EQ(k(casilla::RES_GRAV_MINIMO_BASE), 7530_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_BASE_GENERAL_2), 3252.75_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 2537.40_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL_AUT), 2537.40_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES), 0.0845_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES), 0.0845_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_ESTATAL), 0_eur);

  InicializarMatrices(e);
  Base(30000_eur, 5550_eur);
  k(casilla::RES_ANUALIDADES_HIJOS) = 6000;
  k(casilla::RES_RENTAS_EXENTAS) = 5000;
  Ejecutar();
  EXPECT_EQ(k(casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES), 0.0939_eur);  // (570 + 3432.75 - 715.35) / 35000
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 2817_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_BASE_GENERAL), 0_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_BASE_GENERAL_AUT), 0_eur);

  // Annuities not below the base take the ordinary way.
  InicializarMatrices(e);
  Base(30000_eur, 5550_eur);
  k(casilla::RES_ANUALIDADES_HIJOS) = 30000;
  Ejecutar();
  EXPECT_EQ(k(casilla::MARCA_ANUALIDADES), 0_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 3055.50_eur);
}

TEST_F(EtapaCuotas, AGeneralBaseNotAboveZeroKeepsTheGeneralQuotas) {
  k(casilla::RES_CUOTA_GENERAL) = 12;
  k(casilla::RES_CUOTA_GENERAL_AUT) = 8;
  k(casilla::BL_AHORRO) = 1000;
  Ejecutar();
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 12_eur);
  EXPECT_EQ(k(casilla::RES_GRAV_BASE_GENERAL), 0_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_AHORRO), 95_eur);
  EXPECT_EQ(k(casilla::CUOTA_INTEGRA_TOTAL), 12_eur + 8_eur + 95_eur + 95_eur);
}

TEST_F(EtapaCuotas, SavingsQuotasPerHalf) {
  k(casilla::BL_AHORRO) = 250000;
  Ejecutar();
  EXPECT_EQ(k(casilla::CUOTA_AHORRO_ESTATAL_BASE), 28940_eur);
  EXPECT_EQ(k(casilla::CUOTA_AHORRO_AUTONOMICA_BASE), 28940_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_AHORRO), 28940_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_AHORRO_AUT), 28940_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AHORRO_ESTATAL), 11.57_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AHORRO_AUTONOMICO), 11.57_eur);
  EXPECT_EQ(k(casilla::CUOTA_AHORRO_TOTAL), 57880_eur);
  EXPECT_EQ(k(casilla::CUOTA_INTEGRA_TOTAL), 57880_eur);

  // The allocated minimum's quota is subtracted; exempt savings income raises the rate only.
  InicializarMatrices(e);
  k(casilla::BL_AHORRO) = 10000;
  k(casilla::RES_RENTAS_EXENTAS_2) = 2000;
  k(casilla::RES_RESTO_MINIMO) = 1000;
  k(casilla::MINIMO_AUTONOMICO_AHORRO) = 2000;
  Ejecutar();
  EXPECT_EQ(k(casilla::CUOTA_AHORRO_ESTATAL_BASE), 1200_eur);
  EXPECT_EQ(k(casilla::CUOTA_AHORRO_RESTO_MINIMO), 95_eur);
  EXPECT_EQ(k(casilla::CUOTA_AHORRO_AUTONOMICA_MINIMO), 190_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AHORRO_ESTATAL), 9.2_eur);  // 1105 / 12000
  EXPECT_EQ(k(casilla::RES_CUOTA_AHORRO), 920_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AHORRO_AUTONOMICO), 8.41_eur);  // 1010 / 12000
  EXPECT_EQ(k(casilla::RES_CUOTA_AHORRO_AUT), 841_eur);
}

TEST_F(EtapaCuotas, TotalsAndTheBoxesOfTheColumnKind) {
  e.ComunidadDeclarante = 12;
  e.PatrimonioAlgunMiembro = true;
  for (int b : {casilla::PAT_BIENES_PROTEGIDOS, casilla::RDTOS_CEUTA_GENERAL, casilla::DED_RIC,
                casilla::RDTOS_CEUTA_AHORRO, casilla::CEUTA_MELILLA_AHORRO_GANANCIAS})
    k(b, 0) = k(b) = 1;
  k(casilla::RES_BL_GENERAL) = -100;
  k(casilla::BL_AHORRO, 0) = 100;
  Ejecutar(0);
  Ejecutar(1);
  EXPECT_EQ(k(casilla::PAT_MINIMO_EXENTO, 0), 0_eur);
  EXPECT_EQ(k(casilla::PAT_MINIMO_EXENTO), 700000_eur);
  EXPECT_EQ(k(casilla::MARCA_PATRIMONIO), 1_eur);
  EXPECT_EQ(k(casilla::MARCA_SIN_OBLIGACION_PERSONAL), 1_eur);
  EXPECT_EQ(k(casilla::PAT_BIENES_PROTEGIDOS), 0_eur);
  for (int b : {casilla::RDTOS_CEUTA_GENERAL, casilla::DED_RIC, casilla::RDTOS_CEUTA_AHORRO,
                casilla::CEUTA_MELILLA_AHORRO_GANANCIAS}) {
    EXPECT_EQ(k(b), 0_eur) << b;  // the bases add up below 0
    EXPECT_EQ(k(b, 0), 1_eur) << b;
  }

  InicializarMatrices(e);
  ColumnasFamilia(e);
  e.ComunidadDeclarante = 9;
  k(casilla::PAT_BIENES_PROTEGIDOS) = 1;
  Ejecutar();
  EXPECT_EQ(k(casilla::PAT_BIENES_PROTEGIDOS), 1_eur);
}

TEST_F(EtapaCuotas, TheScalesAreThoseOfTheCommunityAndTheWealthCommunity) {
  const double andalucia = 10696000, estatal = 10695996.06;
  const std::tuple<int, int, double> casos[] = {{0, 1, andalucia}, {1, 3, andalucia}, {3, 1, estatal}, {0, 0, estatal}};
  for (auto [b655, b409, limite] : casos) {
    k(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) = b655;
    k(casilla::COMUNIDAD_PATRIMONIO) = b409;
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
