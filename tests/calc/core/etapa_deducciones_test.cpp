/*
 * Runs DeduccionesLiquidacion on column 1 of a state built in memory and checks the deduction
 * boxes it leaves behind. Each test presets input boxes or rows, runs the stage and reads results
 * back from the same state, so a box can be input and output at once. The steps the stage calls
 * through c.pasos are replaced by recorders that append a line to llamadas, which lets tests check
 * which steps ran, in what order and with which arguments. Tests with several scenarios must reset
 * between runs, because boxes, rows and the call log outlive a run.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

// The recorders write to no box, so an amount found after a run comes from the stage itself or
// from what the test preset. A test that needs a step with an effect installs its own, as the
// business investment test does.
class EtapaDeducciones : public ::testing::Test {
 protected:
  // The recorders capture this, which holds because c lives and dies with the fixture. Community
  // 14 is the default: it goes to the common regional step with no preliminary one, so a plain run
  // logs exactly three calls.
  EtapaDeducciones() {
    ColumnasFamilia(e);
    e.ComunidadDeclarante = 14;
    p.codigo = "000001";
    p.tributacion = "I";
    p.modo = "E";
    PasosCalculo& s = c.pasos;
    s.DeduccionVivienda = [this](Calculo&, int col, int com, const QString& trib) {
      llamadas << QString("Vivienda %1 %2 %3").arg(col).arg(com).arg(trib);
    };
    s.CalculoDeduccionesAutonomicasPrevias = [this](Calculo&, int col, int com) {
      llamadas << QString("Previas %1 %2").arg(col).arg(com);
    };
    s.DeduccionEficienciaEnergetica = [this](Calculo&, int col, const QString& trib, const QString& codigo) {
      // Both strings go into a single arg call, so a percent marker inside one of them would not
      // be replaced by the other.
      llamadas << QString("Eficiencia %1 %2 %3").arg(col).arg(trib, codigo);
    };
    s.CalculoDeduccionesAndalucia = [this](Calculo&, int col, int com, const QString& modo, const QString& trib) {
      llamadas << QString("Andalucia %1 %2 %3 %4").arg(col).arg(com).arg(modo, trib);
    };
    s.CalculoDeduccionesAragonAsturiasCanarias = [this](Calculo&, int col, int com, const QString& trib) {
      llamadas << QString("AragonAsturiasCanarias %1 %2 %3").arg(col).arg(com).arg(trib);
    };
    s.CalculoDeduccionesAutonomicas = [this](Calculo&, int col, int com, const QString& modo, const QString& trib) {
      llamadas << QString("Autonomicas %1 %2 %3 %4").arg(col).arg(com).arg(modo, trib);
    };
  }

  // Returns a reference into the state, so the same call presets a box before the run and reads it
  // afterwards.
  Currency& k(int casilla) { return e.Casillas(casilla, 1); }
  void Ejecutar() { DeduccionesLiquidacion(c, p, 1); }
  // Leaves p and c.pasos as they are, so a step replaced inside a test stays replaced. It does not
  // assign the community either; a test that depends on it sets it after this call.
  void Reiniciar() {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    llamadas.clear();
  }
  // The row is filled by position: letter, rate, a default value, then base. Base and rate are
  // therefore in the opposite order to this method's parameters.
  void Donacion(int fila, const char* letra, Currency base, Currency tipo = {}) {
    e.FilasDeduccion(fila, 1) = {QString::fromLatin1(letra), tipo, {}, base};
  }

  // Must stay declared before c, which is built from it; members are constructed in declaration
  // order.
  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
  QStringList llamadas;
};

// The whole list is compared, so order counts: housing, then the preliminary step for 6, 10, 13,
// 16 and 17, then energy efficiency, then one regional step. Communities 2, 3 and 5 share a step
// that is not passed the mode.
TEST_F(EtapaDeducciones, TheRegionalCalculatorIsChosenByTheCommunity) {
  const std::pair<int, QStringList> casos[] = {
      {1, {"Vivienda 1 1 I", "Eficiencia 1 I 000001", "Andalucia 1 1 E I"}},
      {2, {"Vivienda 1 2 I", "Eficiencia 1 I 000001", "AragonAsturiasCanarias 1 2 I"}},
      {3, {"Vivienda 1 3 I", "Eficiencia 1 I 000001", "AragonAsturiasCanarias 1 3 I"}},
      {5, {"Vivienda 1 5 I", "Eficiencia 1 I 000001", "AragonAsturiasCanarias 1 5 I"}},
      {4, {"Vivienda 1 4 I", "Eficiencia 1 I 000001", "Autonomicas 1 4 E I"}},
      {9, {"Vivienda 1 9 I", "Eficiencia 1 I 000001", "Autonomicas 1 9 E I"}},
      {14, {"Vivienda 1 14 I", "Eficiencia 1 I 000001", "Autonomicas 1 14 E I"}},
      {6, {"Vivienda 1 6 I", "Previas 1 6", "Eficiencia 1 I 000001", "Autonomicas 1 6 E I"}},
      {10, {"Vivienda 1 10 I", "Previas 1 10", "Eficiencia 1 I 000001", "Autonomicas 1 10 E I"}},
      {13, {"Vivienda 1 13 I", "Previas 1 13", "Eficiencia 1 I 000001", "Autonomicas 1 13 E I"}},
      {16, {"Vivienda 1 16 I", "Previas 1 16", "Eficiencia 1 I 000001", "Autonomicas 1 16 E I"}},
      {17, {"Vivienda 1 17 I", "Previas 1 17", "Eficiencia 1 I 000001", "Autonomicas 1 17 E I"}},
  };
  for (const auto& [comunidad, esperadas] : casos) {
    Reiniciar();
    e.ComunidadDeclarante = comunidad;
    Ejecutar();
    EXPECT_EQ(llamadas, esperadas) << comunidad;
  }
}

TEST_F(EtapaDeducciones, CeutaAndMelillaTakeSixtyPerCentOfTheirShareOfEachQuota) {
  // The quota's share is 1000 x 5000 / 10000 = 500, and 60 % of it is 300, split into two halves
  // of 150.
  k(casilla::CUOTA_GENERAL_TOTAL) = 1000;
  k(casilla::BI_GENERAL_REDUCCIONES) = 10000;
  k(casilla::RDTOS_CEUTA_GENERAL) = 5000;
  Ejecutar();
  EXPECT_EQ(k(casilla::DED_CEUTA_AHORRO), 300_eur);
  EXPECT_EQ(k(casilla::RES_DED_CEUTA), 150_eur);
  EXPECT_EQ(k(casilla::RES_DED_CEUTA_AUT), 150_eur);

  // Never above 60 % of the general quota; each savings kind capped apart.
  Reiniciar();
  // This earlier amount must not show up on top of the result, which is made of the three parts
  // alone.
  k(casilla::DED_CEUTA_AHORRO) = 500;
  k(casilla::CUOTA_GENERAL_TOTAL) = 1000;
  k(casilla::BI_GENERAL_REDUCCIONES) = 10000;
  k(casilla::RDTOS_CEUTA_GENERAL) = 10000;
  // Savings income of 2000 over a base of 1000 would give 500 x 2 x 0.6 = 600, so it stops at 60 %
  // of the quota, 300. The gains give 500 x 500 / 1000 x 0.6 = 150 and stay under that cap.
  k(casilla::CUOTA_AHORRO_TOTAL) = 500;
  k(casilla::BI_AHORRO) = 1000;
  k(casilla::RDTOS_CEUTA_AHORRO) = 2000;
  k(casilla::CEUTA_MELILLA_AHORRO_GANANCIAS) = 500;
  Ejecutar();
  EXPECT_EQ(k(casilla::DED_CEUTA_AHORRO), 600_eur + 300_eur + 150_eur);
  EXPECT_EQ(k(casilla::RES_DED_CEUTA), 525_eur);
}

TEST_F(EtapaDeducciones, HistoricHeritageIsCappedAtATenthOfTheBaseAndHalved) {
  // The base box is overwritten with its limit, 10 % of 30000 = 3000. The deduction is 15 % of
  // that, 450, and the total counts both halves.
  k(casilla::BASE_PATRIMONIO_HISTORICO) = 5000;
  k(casilla::BASES_SOMETIDAS) = 30000;
  Ejecutar();
  EXPECT_EQ(k(casilla::BASE_PATRIMONIO_HISTORICO), 3000_eur);
  EXPECT_EQ(k(casilla::DED_PATRIMONIO_HISTORICO), 450_eur);
  EXPECT_EQ(k(casilla::RES_DED_BIC), 225_eur);
  EXPECT_EQ(k(casilla::RES_DED_BIC_AUT), 225_eur);
  EXPECT_EQ(k(casilla::DEDUCCIONES_TOTAL), 450_eur);
}

// Within the first 150, rows "A" and "B" earn 85 % and "C" and "D" 80 %; the rest earns the row's
// own rate. For "B" with 400: 150 x 0.85 + 250 x 0.4 = 227.50. With "D" in row 40 and "A" in row
// 1, "D" uses up the allowance, 120 + 87.50 = 207.50, and "A" gets only 100 x 0.45 = 45.
TEST_F(EtapaDeducciones, DonationsShareOneAllowanceOf150InWalkingOrder) {
  struct Caso {
    std::vector<std::tuple<int, const char*, Currency, Currency>> filas;
    Currency b126, b78, b835, b561, b563, b832, b833;
  } casos[] = {
      {{{1, "A", 100_eur, 0.45_eur}}, 85_eur, 0_eur, 0_eur, 0_eur, 0_eur, 0_eur, 0_eur},
      {{{10, "B", 100_eur, 0.4_eur}}, 85_eur, 0_eur, 0_eur, 0_eur, 0_eur, 0_eur, 0_eur},
      {{{10, "B", 400_eur, 0.4_eur}}, 227.50_eur, 0_eur, 0_eur, 0_eur, 0_eur, 0_eur, 0_eur},
      // The higher row is walked first and takes the allowance.
      {{{40, "D", 400_eur, 0.35_eur}, {45, "A", 150_eur, 0.45_eur}}, 127.50_eur, 140_eur, 400_eur, 0_eur, 0_eur, 0_eur,
       0_eur},
      {{{1, "A", 100_eur, 0.45_eur}, {40, "D", 400_eur, 0.35_eur}}, 45_eur, 207.50_eur, 400_eur, 0_eur, 0_eur, 0_eur,
       0_eur},
      {{{30, "C", 100_eur, 0.4_eur}}, 0_eur, 80_eur, 100_eur, 0_eur, 0_eur, 0_eur, 0_eur},
      // Rows of a limited base: 400 and 200 of the second.
      {{{50, "E", 400_eur, 0.2_eur}, {51, "E", 400_eur, 0.2_eur}}, 0_eur, 0_eur, 0_eur, 120_eur, 600_eur, 0_eur,
       0_eur},
      {{{60, "F", 1000_eur, 0.1_eur}}, 0_eur, 0_eur, 0_eur, 0_eur, 0_eur, 1000_eur, 100_eur},
  };
  for (const Caso& t : casos) {
    Reiniciar();
    // Large enough that the 15 % and 10 % limits, 15000 and 10000, cut none of these rows.
    k(casilla::BASES_SOMETIDAS) = 100000;
    for (const auto& [fila, letra, base, tipo] : t.filas) Donacion(fila, letra, base, tipo);
    Ejecutar();
    // Shows only the first row's letter, and "A" and "B" each open two cases, so the amounts are
    // needed to tell those apart.
    SCOPED_TRACE(std::get<1>(t.filas[0]));
    EXPECT_EQ(k(casilla::DED_DONATIVOS_PRIORITARIOS), t.b126);
    EXPECT_EQ(k(casilla::DED_DONATIVOS_LEY49), t.b78);
    EXPECT_EQ(k(casilla::BASE_DONATIVOS_CD), t.b835);
    EXPECT_EQ(k(casilla::DED_DONATIVOS_E), t.b561);
    EXPECT_EQ(k(casilla::BASE_DONATIVOS_E), t.b563);
    EXPECT_EQ(k(casilla::BASE_DONATIVOS_F), t.b832);
    EXPECT_EQ(k(casilla::DED_DONATIVOS_F), t.b833);
    // The expected half goes through the stage's rounding helper, so both sides round alike.
    EXPECT_EQ(k(casilla::RES_DED_DONATIVOS), etapas::R((t.b126 + t.b78 + t.b561 + t.b833) * 0.5));
    for (const auto& fila : t.filas) {
      // The run empties the rows it has used; a second run needs them entered again.
      EXPECT_TRUE(e.FilasDeduccion(std::get<0>(fila), 1).Codigo.isEmpty());
      EXPECT_EQ(e.FilasDeduccion(std::get<0>(fila), 1).Base, 0_eur);
    }
  }
}

TEST_F(EtapaDeducciones, DonationBasesAreCutToTheirLimitsFromTheLastRowDown) {
  // 15 % of the base for the rows "A" and "B": 150 of 200.
  k(casilla::BASES_SOMETIDAS) = 1000;
  Donacion(1, "A", 100_eur, 0.45_eur);
  Donacion(2, "A", 100_eur, 0.45_eur);
  Ejecutar();
  // The 150 left fits inside the allowance, so the rows' own 0.45 never applies: 50 x 0.85 + 100 x
  // 0.85 = 127.50.
  EXPECT_EQ(k(casilla::BASE_DONATIVOS_AB), 150_eur);
  EXPECT_EQ(k(casilla::DED_DONATIVOS_PRIORITARIOS), 42.50_eur + 85_eur);

  // 10 % less what the first rows took for the others: 100 of 350.
  Reiniciar();
  k(casilla::BASES_SOMETIDAS) = 1000;
  Donacion(50, "E", 50_eur, 0.2_eur);
  Donacion(60, "F", 300_eur, 0.1_eur);
  Ejecutar();
  // The limit is 100 and "E" has taken 50 of it, so the 300 of "F" shrinks to 50 and earns 5.
  EXPECT_EQ(k(casilla::BASE_DONATIVOS_F), 50_eur);
  EXPECT_EQ(k(casilla::DED_DONATIVOS_F), 5_eur);
  EXPECT_EQ(k(casilla::DED_DONATIVOS_E), 10_eur);

  // An excess below 1 cuts nothing.
  Reiniciar();
  k(casilla::BASES_SOMETIDAS) = 1000;
  // The limit is 150 and the excess 0.99, so the base stays whole.
  Donacion(1, "B", 150.99_eur, 0.4_eur);
  Ejecutar();
  EXPECT_EQ(k(casilla::BASE_DONATIVOS_AB), 150.99_eur);
}

TEST_F(EtapaDeducciones, RentalAndNewCompanies) {
  k(casilla::DA_BASES) = 20000;
  k(casilla::BASE_ALQUILER_TRANSITORIO) = 8000;
  k(casilla::RET_TRABAJO_FILAS) = 80000;
  Ejecutar();
  EXPECT_EQ(k(casilla::BASE_ALQUILER_TRANSITORIO), 5801.42_eur);  // 9040 - 1.4125 x 2292.80
  // 10.05 % of 5801.42, rounded to cents, then split into equal halves.
  EXPECT_EQ(k(casilla::DED_ALQUILER_ESTATAL), 583.04_eur);
  EXPECT_EQ(k(casilla::RES_DED_ALQUILER), 291.52_eur);
  EXPECT_EQ(k(casilla::RES_DED_ALQUILER_AUT), 291.52_eur);
  EXPECT_EQ(k(casilla::BASE_NUEVAS_EMPRESAS), 60000_eur);
  // 30 % of 60000, kept whole in one box, unlike the rental deduction.
  EXPECT_EQ(k(casilla::RES_DED_EMPRESAS_NUEVAS), 18000_eur);

  Reiniciar();
  // The income at which the rental base reaches exactly zero: 24107.20 - 17707.20 = 6400, and 6400
  // x 1.4125 = 9040. The counters and related boxes must be cleared along with it.
  k(casilla::DA_BASES) = 24107.2_eur;
  for (int b : {casilla::CONTADOR_ALQUILER_TRANSITORIO, casilla::BASE_ALQUILER_TRANSITORIO,
                casilla::ALQUILER_ESTATAL_ANTERIOR, casilla::CONTADOR_ALQUILER_ESTATAL, casilla::ALQUILER_ESTATAL_OTROS,
                casilla::CONTADOR_NUEVAS_EMPRESAS_1, casilla::CONTADOR_NUEVAS_EMPRESAS_2})
    k(b) = 1;
  Ejecutar();
  for (int b : {casilla::CONTADOR_ALQUILER_TRANSITORIO, casilla::BASE_ALQUILER_TRANSITORIO,
                casilla::ALQUILER_ESTATAL_ANTERIOR, casilla::CONTADOR_ALQUILER_ESTATAL, casilla::ALQUILER_ESTATAL_OTROS,
                casilla::CONTADOR_NUEVAS_EMPRESAS_1, casilla::CONTADOR_NUEVAS_EMPRESAS_2})
    EXPECT_EQ(k(b), 0_eur) << b;
  EXPECT_EQ(k(casilla::RES_DED_ALQUILER), 0_eur);
}

TEST_F(EtapaDeducciones, BusinessInvestmentEntriesAreAppliedByYearWithTheirGroupsAmount) {
  // The higher rate needs an amount strictly above 10 % of the quota: 1000.01 against 10000 gives
  // 0.5, while exactly 1000 gives 0.25. A zero quota also gives 0.25, even with 5000.
  for (auto [cuota, investigacion, limite] :
       {std::tuple{10000_eur, 1000.01_eur, 0.5_eur}, {10000_eur, 1000_eur, 0.25_eur}, {0_eur, 5000_eur, 0.25_eur},
        {10000_eur, 0_eur, 0.25_eur}}) {
    Reiniciar();
    k(casilla::CUOTA_INTEGRA_TOTAL) = cuota;
    // This box carries the amount in and the rate out, so it has to be filled again before each
    // run.
    k(casilla::LIMITE_INCENTIVOS_EMPRESARIALES) = investigacion;
    Ejecutar();
    EXPECT_EQ(k(casilla::LIMITE_INCENTIVOS_EMPRESARIALES), limite) << investigacion.TextoC().toStdString();
  }

  Reiniciar();
  k(casilla::CUOTA_INTEGRA_TOTAL) = 10000;
  k(casilla::LIMITE_INCENTIVOS_EMPRESARIALES) = 2000;
  // Each entry is its index, year and box. The indexes are deliberately out of year order; entries
  // 2 and 4 have a year and box that do not go together and must be skipped.
  const std::tuple<int, int, int> entradas[] = {
      {0, 2019, 839}, {1, 2013, 468}, {2, 2019, 999}, {3, 2013, 453}, {4, 2011, 839}, {5, 2021, 1354}, {6, 2020, 842},
      {7, 2022, 872},
  };
  for (auto [j, ejercicio, casilla] : entradas) {
    e.FilasInversion(j, 1).TipoInversion = "X";
    e.FilasInversion(j, 1).Ejercicio = ejercicio;
    e.FilasInversion(j, 1).Casilla = casilla;
  }
  c.pasos.AplicarInvEmpresariales = [this](Calculo&, int col, Currency cuota, int j, Currency& acumulado, int casilla) {
    llamadas << QString("Inversion %1 %2 %3 %4 [%5]").arg(col).arg(cuota.TextoC()).arg(j).arg(acumulado.TextoC()).arg(casilla);
    // Adding through the reference reveals which entries share a running amount: 0, 6 and 5... see
    // 10 and 20 only within one group, as entries 0, 6 and 7 do, while 1, 3 and 5 each start from
    // 0.
    acumulado += 10;
  };
  Ejecutar();
  // The first three log lines are the usual steps. Calls then follow the year, 2013 to 2022, not
  // the index.
  EXPECT_EQ(llamadas.mid(3, 6), QStringList({"Inversion 1 10000 1 0 [501]", "Inversion 1 10000 3 0 [501]",
                                             "Inversion 1 10000 0 0 [501]", "Inversion 1 10000 6 10 [501]",
                                             "Inversion 1 10000 5 0 [501]", "Inversion 1 10000 7 20 [501]"}));
  EXPECT_EQ(llamadas.size(), 9);
  // Entry 0 takes the general rate, 0.5 because 2000 exceeds 10 % of the quota; entries 1 and 3
  // show that the rate also depends on the box, even within one year.
  EXPECT_EQ(e.FilasInversion(0, 1).PorcentajeLimite, 0.5_eur);
  EXPECT_EQ(e.FilasInversion(1, 1).PorcentajeLimite, 0.9_eur);
  EXPECT_EQ(e.FilasInversion(3, 1).PorcentajeLimite, 0_eur);

  // The boxes of the later years gathered into the first.
  Reiniciar();
  for (int b : {casilla::INV_EMPRESARIAL_ANTERIOR, casilla::INV_EMPRESARIAL_842, casilla::INV_EMPRESARIAL_845,
                casilla::INV_EMPRESARIAL_848, casilla::INV_EMPRESARIAL_851, casilla::INV_EMPRESARIAL_GRUPO2_C,
                casilla::INV_EMPRESARIAL_458, casilla::INV_EMPRESARIAL_461, casilla::INV_EMPRESARIAL_464,
                casilla::INV_EMPRESARIAL_467})
    k(b) = 1;
  Ejecutar();
  // Ten boxes of 1 end as two totals of 5, so nothing is lost or counted twice.
  EXPECT_EQ(k(casilla::INV_EMPRESARIAL_ANTERIOR), 5_eur);
  EXPECT_EQ(k(casilla::INV_EMPRESARIAL_GRUPO2_C), 5_eur);
}

TEST_F(EtapaDeducciones, CanaryReserveReinvestedProfitsAndTheInvestmentBC) {
  k(casilla::RIC_DOTACION) = 50000;
  k(casilla::TIPO_MEDIO_TOTAL) = 0.2_eur;
  k(casilla::RES_CUOTA_GENERAL) = 3000;
  k(casilla::RES_CUOTA_GENERAL_AUT) = 3000;
  k(casilla::BI_GENERAL) = 30000;
  k(casilla::RES_AE_ATRIBUCION) = 5000;
  k(casilla::RES_AE_NETO_DIRECTA) = 5000;
  Ejecutar();
  // Sum of the two activity income boxes. Their share of the quota is 6000 x 10000 / 30000 = 2000,
  // and 80 % of it, 1600, is far below 50000 x 0.2 = 10000.
  EXPECT_EQ(k(casilla::RIC_RENDIMIENTOS), 10000_eur);
  EXPECT_EQ(k(casilla::DED_RIC), 1600_eur);  // 80 % of the quota's share of the activity income
  EXPECT_EQ(k(casilla::RES_DED_RIC), 800_eur);
  EXPECT_EQ(k(casilla::RES_DED_RIC_AUT), 800_eur);

  Reiniciar();
  k(casilla::BENEFICIOS_REINVERTIDOS) = 10000;
  k(casilla::RES_BL_GENERAL) = 20000;
  k(casilla::RENTA_GENERAL_POSITIVA) = 40000;
  k(casilla::CUOTA_INTEGRA) = 100;
  k(casilla::CUOTA_INTEGRA_AUT) = 100;
  k(casilla::DED_INVERSIONES_EMPRESARIALES) = 50;
  k(casilla::INVERSION_BC) = 1000;
  k(casilla::BI_GENERAL_REDUCCIONES) = 10000;
  k(casilla::RES_CUOTA_GENERAL) = 3000;
  k(casilla::RES_CUOTA_GENERAL_AUT) = 3000;
  Ejecutar();
  // 10000 x 20000 / 40000.
  EXPECT_EQ(k(casilla::BENEFICIOS_REINVERTIDOS_BASE), 5000_eur);
  EXPECT_EQ(k(casilla::DED_BENEFICIOS_REINVERTIDOS), 200_eur);  // 250 capped at the full quota
  EXPECT_EQ(k(casilla::DED_I_D_I), 200_eur);
  // The 50 already in the box is kept and 200 is added before the halves are taken.
  EXPECT_EQ(k(casilla::DED_INVERSIONES_EMPRESARIALES), 250_eur);
  EXPECT_EQ(k(casilla::RES_DED_INV_EMPRESARIAL), 125_eur);
  EXPECT_EQ(k(casilla::RES_DED_INV_EMPRESARIAL_AUT), 125_eur);
  EXPECT_EQ(k(casilla::RES_DED_RIC_2), 150_eur);
  EXPECT_EQ(k(casilla::RES_DED_RIC_AUT_2), 150_eur);

  Reiniciar();
  k(casilla::BENEFICIOS_REINVERTIDOS) = 10000;
  k(casilla::RES_BL_GENERAL) = 5000;
  k(casilla::RENTA_GENERAL_POSITIVA) = 40000;
  k(casilla::MARCA_TIPO_BENEFICIOS_REINVERTIDOS) = 1;
  k(casilla::CUOTA_INTEGRA) = 1000;
  Ejecutar();
  EXPECT_EQ(k(casilla::BENEFICIOS_REINVERTIDOS_BASE), 5000_eur);
  // With the mark set, the deduction is 2.5 % of the base, and the quota of 1000 does not cap it.
  EXPECT_EQ(k(casilla::DED_BENEFICIOS_REINVERTIDOS), 125_eur);

  // Nothing deducted clears the profits boxes.
  Reiniciar();
  k(casilla::BENEFICIOS_REINVERTIDOS) = 10000;
  k(casilla::MARCA_TIPO_BENEFICIOS_REINVERTIDOS) = 1;
  Ejecutar();
  EXPECT_EQ(k(casilla::BENEFICIOS_REINVERTIDOS), 0_eur);
  EXPECT_EQ(k(casilla::MARCA_TIPO_BENEFICIOS_REINVERTIDOS), 0_eur);
}

TEST_F(EtapaDeducciones, RegionalTotalsAndTheTotalOfTheStage) {
  e.ComunidadDeclarante = 9;
  k(casilla::DED_NACIMIENTO_CATALUNYA) = 10;
  k(casilla::DED_PAGADORES_CATALUNYA) = 5;
  k(casilla::DED_NACIMIENTO_ANDALUCIA) = 1;
  k(casilla::DED_HIJOS_0_3_RIOJA) = 2;
  // The housing recorders leave their boxes alone and there is no rental base, so these four
  // presets survive the run and make up the total of 4; the regional 15 stays out of it.
  for (int b : {casilla::DED_VIVIENDA_ESTATAL, casilla::DED_VIVIENDA_AUTONOMICA, casilla::RES_DED_ALQUILER,
                casilla::RES_DED_ALQUILER_AUT})
    k(b) = 1;
  Ejecutar();
  EXPECT_EQ(k(casilla::DED_AUTONOMICAS_CATALUNYA), 15_eur);
  EXPECT_EQ(k(casilla::RES_DED_AUTONOMICAS), 15_eur);
  EXPECT_EQ(k(casilla::DED_AUTONOMICAS_ANDALUCIA), 1_eur);  // every community's total, whatever the column's
  EXPECT_EQ(k(casilla::DED_AUTONOMICAS_RIOJA), 2_eur);
  EXPECT_EQ(k(casilla::DEDUCCIONES_TOTAL), 4_eur);

  Reiniciar();
  e.ComunidadDeclarante = 14;
  // For community 14 the preset 7 must survive, and Catalonia's 10 must not replace it.
  k(casilla::RES_DED_AUTONOMICAS) = 7;
  k(casilla::DED_NACIMIENTO_CATALUNYA) = 10;
  Ejecutar();
  EXPECT_EQ(k(casilla::RES_DED_AUTONOMICAS), 7_eur);
}

}  // namespace
}  // namespace vex
