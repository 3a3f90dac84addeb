#include <gtest/gtest.h>

#include <QStringList>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

class EtapaDeducciones : public ::testing::Test {
 protected:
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

  Currency& k(int casilla) { return e.Casillas(casilla, 1); }
  void Ejecutar() { DeduccionesLiquidacion(c, p, 1); }
  void Reiniciar() {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    llamadas.clear();
  }
  void Donacion(int fila, const char* letra, Currency base, Currency tipo = {}) {
    e.FilasDeduccion(fila, 1) = {QString::fromLatin1(letra), tipo, {}, base};
  }

  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
  QStringList llamadas;
};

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
  k(33) = 1000;
  k(27) = 10000;
  k(192) = 5000;
  Ejecutar();
  EXPECT_EQ(k(82), 300_eur);
  EXPECT_EQ(k(1197), 150_eur);
  EXPECT_EQ(k(1198), 150_eur);

  // Never above 60 % of the general quota; each savings kind capped apart.
  Reiniciar();
  k(82) = 500;
  k(33) = 1000;
  k(27) = 10000;
  k(192) = 10000;
  k(30) = 500;
  k(186) = 1000;
  k(80) = 2000;
  k(3037) = 500;
  Ejecutar();
  EXPECT_EQ(k(82), 600_eur + 300_eur + 150_eur);
  EXPECT_EQ(k(1197), 525_eur);
}

TEST_F(EtapaDeducciones, HistoricHeritageIsCappedAtATenthOfTheBaseAndHalved) {
  k(834) = 5000;
  k(167) = 30000;
  Ejecutar();
  EXPECT_EQ(k(834), 3000_eur);
  EXPECT_EQ(k(72), 450_eur);
  EXPECT_EQ(k(1191), 225_eur);
  EXPECT_EQ(k(1192), 225_eur);
  EXPECT_EQ(k(83), 450_eur);
}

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
    k(167) = 100000;
    for (const auto& [fila, letra, base, tipo] : t.filas) Donacion(fila, letra, base, tipo);
    Ejecutar();
    SCOPED_TRACE(std::get<1>(t.filas[0]));
    EXPECT_EQ(k(126), t.b126);
    EXPECT_EQ(k(78), t.b78);
    EXPECT_EQ(k(835), t.b835);
    EXPECT_EQ(k(561), t.b561);
    EXPECT_EQ(k(563), t.b563);
    EXPECT_EQ(k(832), t.b832);
    EXPECT_EQ(k(833), t.b833);
    EXPECT_EQ(k(1193), etapas::R((t.b126 + t.b78 + t.b561 + t.b833) * 0.5));
    for (const auto& fila : t.filas) {
      EXPECT_TRUE(e.FilasDeduccion(std::get<0>(fila), 1).Codigo.isEmpty());
      EXPECT_EQ(e.FilasDeduccion(std::get<0>(fila), 1).Base, 0_eur);
    }
  }
}

TEST_F(EtapaDeducciones, DonationBasesAreCutToTheirLimitsFromTheLastRowDown) {
  // 15 % of the base for the rows "A" and "B": 150 of 200.
  k(167) = 1000;
  Donacion(1, "A", 100_eur, 0.45_eur);
  Donacion(2, "A", 100_eur, 0.45_eur);
  Ejecutar();
  EXPECT_EQ(k(257), 150_eur);
  EXPECT_EQ(k(126), 42.50_eur + 85_eur);

  // 10 % less what the first rows took for the others: 100 of 350.
  Reiniciar();
  k(167) = 1000;
  Donacion(50, "E", 50_eur, 0.2_eur);
  Donacion(60, "F", 300_eur, 0.1_eur);
  Ejecutar();
  EXPECT_EQ(k(832), 50_eur);
  EXPECT_EQ(k(833), 5_eur);
  EXPECT_EQ(k(561), 10_eur);

  // An excess below 1 cuts nothing.
  Reiniciar();
  k(167) = 1000;
  Donacion(1, "B", 150.99_eur, 0.4_eur);
  Ejecutar();
  EXPECT_EQ(k(257), 150.99_eur);
}

TEST_F(EtapaDeducciones, RentalAndNewCompanies) {
  k(190) = 20000;
  k(736) = 8000;
  k(105) = 80000;
  Ejecutar();
  EXPECT_EQ(k(736), 5801.42_eur);  // 9040 - 1.4125 x 2292.80
  EXPECT_EQ(k(503), 583.04_eur);
  EXPECT_EQ(k(737), 291.52_eur);
  EXPECT_EQ(k(502), 291.52_eur);
  EXPECT_EQ(k(830), 60000_eur);
  EXPECT_EQ(k(71), 18000_eur);

  Reiniciar();
  k(190) = 24107.2_eur;
  for (int b : {735, 736, 505, 504, 513, 1247, 1248}) k(b) = 1;
  Ejecutar();
  for (int b : {735, 736, 505, 504, 513, 1247, 1248}) EXPECT_EQ(k(b), 0_eur) << b;
  EXPECT_EQ(k(737), 0_eur);
}

TEST_F(EtapaDeducciones, BusinessInvestmentEntriesAreAppliedByYearWithTheirGroupsAmount) {
  for (auto [cuota, investigacion, limite] :
       {std::tuple{10000_eur, 1000.01_eur, 0.5_eur}, {10000_eur, 1000_eur, 0.25_eur}, {0_eur, 5000_eur, 0.25_eur},
        {10000_eur, 0_eur, 0.25_eur}}) {
    Reiniciar();
    k(49) = cuota;
    k(1384) = investigacion;
    Ejecutar();
    EXPECT_EQ(k(1384), limite) << investigacion.TextoC().toStdString();
  }

  Reiniciar();
  k(49) = 10000;
  k(1384) = 2000;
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
    acumulado += 10;
  };
  Ejecutar();
  EXPECT_EQ(llamadas.mid(3, 6), QStringList({"Inversion 1 10000 1 0 [501]", "Inversion 1 10000 3 0 [501]",
                                             "Inversion 1 10000 0 0 [501]", "Inversion 1 10000 6 10 [501]",
                                             "Inversion 1 10000 5 0 [501]", "Inversion 1 10000 7 20 [501]"}));
  EXPECT_EQ(llamadas.size(), 9);
  EXPECT_EQ(e.FilasInversion(0, 1).PorcentajeLimite, 0.5_eur);
  EXPECT_EQ(e.FilasInversion(1, 1).PorcentajeLimite, 0.9_eur);
  EXPECT_EQ(e.FilasInversion(3, 1).PorcentajeLimite, 0_eur);

  // The boxes of the later years gathered into the first.
  Reiniciar();
  for (int b : {839, 842, 845, 848, 851, 455, 458, 461, 464, 467}) k(b) = 1;
  Ejecutar();
  EXPECT_EQ(k(839), 5_eur);
  EXPECT_EQ(k(455), 5_eur);
}

TEST_F(EtapaDeducciones, CanaryReserveReinvestedProfitsAndTheInvestmentBC) {
  k(1773) = 50000;
  k(1135) = 0.2_eur;
  k(705) = 3000;
  k(706) = 3000;
  k(185) = 30000;
  k(40) = 5000;
  k(17) = 5000;
  Ejecutar();
  EXPECT_EQ(k(1615), 10000_eur);
  EXPECT_EQ(k(77), 1600_eur);  // 80 % of the quota's share of the activity income
  EXPECT_EQ(k(75), 800_eur);
  EXPECT_EQ(k(76), 800_eur);

  Reiniciar();
  k(1730) = 10000;
  k(32) = 20000;
  k(2068) = 40000;
  k(43) = 100;
  k(48) = 100;
  k(501) = 50;
  k(191) = 1000;
  k(27) = 10000;
  k(705) = 3000;
  k(706) = 3000;
  Ejecutar();
  EXPECT_EQ(k(1731), 5000_eur);
  EXPECT_EQ(k(1733), 200_eur);  // 250 capped at the full quota
  EXPECT_EQ(k(1653), 200_eur);
  EXPECT_EQ(k(501), 250_eur);
  EXPECT_EQ(k(1112), 125_eur);
  EXPECT_EQ(k(1113), 125_eur);
  EXPECT_EQ(k(73), 150_eur);
  EXPECT_EQ(k(74), 150_eur);

  Reiniciar();
  k(1730) = 10000;
  k(32) = 5000;
  k(2068) = 40000;
  k(2794) = 1;
  k(43) = 1000;
  Ejecutar();
  EXPECT_EQ(k(1731), 5000_eur);
  EXPECT_EQ(k(1733), 125_eur);

  // Nothing deducted clears the profits boxes.
  Reiniciar();
  k(1730) = 10000;
  k(2794) = 1;
  Ejecutar();
  EXPECT_EQ(k(1730), 0_eur);
  EXPECT_EQ(k(2794), 0_eur);
}

TEST_F(EtapaDeducciones, RegionalTotalsAndTheTotalOfTheStage) {
  e.ComunidadDeclarante = 9;
  k(1442) = 10;
  k(1802) = 5;
  k(428) = 1;
  k(3258) = 2;
  for (int b : {69, 1183, 737, 502}) k(b) = 1;
  Ejecutar();
  EXPECT_EQ(k(1145), 15_eur);
  EXPECT_EQ(k(188), 15_eur);
  EXPECT_EQ(k(434), 1_eur);  // every community's total, whatever the column's
  EXPECT_EQ(k(1448), 2_eur);
  EXPECT_EQ(k(83), 4_eur);

  Reiniciar();
  e.ComunidadDeclarante = 14;
  k(188) = 7;
  k(1442) = 10;
  Ejecutar();
  EXPECT_EQ(k(188), 7_eur);
}

}  // namespace
}  // namespace vex
