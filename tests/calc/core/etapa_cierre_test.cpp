#include <gtest/gtest.h>

#include <QStringList>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

// Column 0 joint, 1 the declarant's, 2 the spouse's, 3 a member's own return.
class EtapaCierre : public ::testing::Test {
 protected:
  EtapaCierre() {
    Reiniciar();
    e.ComunidadDeclarante = 14;
    p.codigo = "000001";
    p.tributacion = "C";
    e.DatosPago.ImprimirPatrimonioDeclarante = 1;
    e.DatosPago.ImprimirPatrimonioConyuge = 2;
    c.pasos.AtribuirPendientes = [this](Calculo&, int col, const QString& trib, const QString& codigo) {
      llamadas << QString("Pendientes %1 %2 %3").arg(col).arg(trib, codigo);
    };
    c.pasos.CalculoCuotaPatrimonio = [this](Calculo&, int col, int impD, int impC, QString& marca,
                                            const QString& trib, int comunidad) {
      llamadas << QString("Patrimonio %1 %2 %3 %4 %5 %6").arg(col).arg(impD).arg(impC).arg(marca, trib).arg(comunidad);
      marca = "P";
    };
  }

  void Reiniciar() {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    e.ImportesPersona.Vaciar();
    for (int n = 1; n <= 2; ++n)
      e.ImportesIndividuales(n) = {999999_eur, 999999_eur, 999999_eur};
    llamadas.clear();
  }
  Currency& k(int casilla, int col = 1) { return e.Casillas(casilla, col); }
  Currency& importe(int persona, int m) { return e.ImportesPersona(persona).Importe(m); }
  void Ejecutar(int col = 1) { CierreColumna(c, p, col); }

  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
  QStringList llamadas;
};

TEST_F(EtapaCierre, TheJointColumnKeepsItsQuotaAndRecordButNeverRunsTheWealthTax) {
  e.DeduccionCuotaPendiente = "X";
  k(44, 0) = 300;
  k(46, 0) = 200;
  k(684, 0) = 1;
  k(682, 0) = 4;
  k(1441, 0) = 5;
  k(2805, 0) = 6;
  k(1301, 0) = 100;
  k(557, 0) = -50;  // a loss in one kind does not lower the others
  k(555, 0) = 30;
  k(182, 0) = 9;
  Ejecutar(0);
  EXPECT_EQ(llamadas, QStringList({"Pendientes 0 C 000001"}));
  EXPECT_EQ(p.marca, " ");
  EXPECT_EQ(k(136, 0), 2_eur);
  EXPECT_EQ(p.CuotaLiquidaPrevia, 500_eur);
  EXPECT_EQ(importe(0, 32), 1_eur);
  EXPECT_EQ(importe(0, 35), 4_eur);
  EXPECT_EQ(importe(0, 41), 5_eur);
  EXPECT_EQ(e.Casilla2805Persona(0), 6_eur);
  EXPECT_EQ(importe(0, 47), 130_eur);
  EXPECT_EQ(k(182, 1), 9_eur);
  EXPECT_EQ(k(182, 2), 9_eur);
  EXPECT_EQ(importe(0, 0), 0_eur);  // only in some communities

  // Without quota-dependent deductions nothing is kept; a declaration without a spouse's
  // column leaves that column alone.
  Reiniciar();
  e.DeduccionCuotaPendiente.clear();
  e.PersonaColumna(2) = "2";
  p.CuotaLiquidaPrevia = 77;
  k(44, 0) = 300;
  k(182, 0) = 9;
  e.ComunidadDeclarante = 8;
  k(190, 0) = 1000;
  k(2592, 0) = 3;
  Ejecutar(0);
  EXPECT_EQ(p.CuotaLiquidaPrevia, 0_eur);
  EXPECT_EQ(k(182, 2), 0_eur);
  EXPECT_EQ(importe(0, 0), 1000_eur);
  EXPECT_EQ(importe(0, 26), 3_eur);

  Reiniciar();
  e.RepetirPasada = true;
  k(190, 0) = 1000;
  Ejecutar(0);
  EXPECT_EQ(importe(0, 0), 0_eur);
}

TEST_F(EtapaCierre, EveryIndividualColumnRunsTheWealthTaxWithThePassMark) {
  p.CuotaLiquidaPrevia = 500;
  e.DeduccionCuotaPendiente = "X";
  k(409) = 9;
  k(655, 2) = 12;
  k(409, 2) = 9;
  Ejecutar(1);
  EXPECT_EQ(p.marca, "P");
  EXPECT_EQ(p.CuotaLiquidaPrevia, 500_eur);  // kept for the other individual columns
  Ejecutar(2);
  EXPECT_EQ(llamadas, QStringList({"Pendientes 1 C 000001", "Patrimonio 1 1 2 N C 9", "Pendientes 2 C 000001",
                                   "Patrimonio 2 1 2 N C 12"}));
}

TEST_F(EtapaCierre, TheIndividualResultsForTheJointColumn) {
  struct Caso {
    QString tributacion;
    Currency b32, b604, b125;
    Currency c132, c695, c125;
  } casos[] = {
      {"C", 0_eur, 1_eur, -500_eur, 40_eur, 50_eur, 500_eur},
      {" ", -1_eur, 1_eur, 0_eur, 40_eur, 50_eur, 999999_eur},
      {"C", 0_eur, 0_eur, -500_eur, 999999_eur, 999999_eur, 500_eur},
      {"C", 1_eur, 1_eur, 0_eur, 999999_eur, 999999_eur, 999999_eur},
      // Individual taxation asks for no comparison.
      {"I", 0_eur, 1_eur, -500_eur, 999999_eur, 999999_eur, 999999_eur},
  };
  for (const Caso& t : casos) {
    for (int col : {1, 2}) {
      Reiniciar();
      p.tributacion = t.tributacion;
      k(32, col) = t.b32;
      k(1513, col) = t.b604;
      k(125, col) = t.b125;
      k(132, col) = 40;
      k(695, col) = 50;
      Ejecutar(col);
      SCOPED_TRACE(t.tributacion.toStdString() + " " + t.b32.TextoC().toStdString() + " " + std::to_string(col));
      EXPECT_EQ(e.ImportesIndividuales(col).Casilla132, t.c132);
      EXPECT_EQ(e.ImportesIndividuales(col).Casilla695, t.c695);
      EXPECT_EQ(e.ImportesIndividuales(col).Casilla125, t.c125);
    }
  }
  // A member's own return has no entry of its own and stops nothing.
  Reiniciar();
  k(125, 3) = -500;
  k(2805, 3) = 8;
  Ejecutar(3);
  EXPECT_EQ(e.Casilla2805Persona(3), 8_eur);
  EXPECT_EQ(e.ImportesIndividuales(1).Casilla125, 999999_eur);
  EXPECT_EQ(e.ImportesIndividuales(2).Casilla125, 999999_eur);
}

TEST_F(EtapaCierre, InValenciaTheSpousesColumnAsksForARepeatFromBox1537) {
  const std::tuple<Currency, Currency, int> casos[] = {
      {5_eur, 12_eur, 2}, {12_eur, 5_eur, 1}, {5_eur, 5_eur, 1}, {0_eur, 0_eur, 0}, {12_eur, 12_eur, 0}};
  for (auto [declarante, conyuge, repetir] : casos) {
    Reiniciar();
    e.ComunidadDeclarante = 17;
    e.RepetirPasadaColumnas = 0;
    k(1537, 1) = declarante;
    k(1537, 2) = conyuge;
    for (int b : {10, 1626, 19, 130}) k(b, 2) = 1;
    Ejecutar(2);
    EXPECT_EQ(e.RepetirPasadaColumnas, repetir) << declarante.TextoC().toStdString() << " " << conyuge.TextoC().toStdString();
    EXPECT_EQ(importe(2, 9), 4_eur);
  }
  Reiniciar();
  e.ComunidadDeclarante = 16;
  k(1537, 2) = 12;
  k(10, 2) = 1;
  Ejecutar(2);
  EXPECT_EQ(e.RepetirPasadaColumnas, 0);
  EXPECT_EQ(importe(2, 9), 0_eur);
}

TEST_F(EtapaCierre, ThePersonsRecord) {
  const std::pair<int, int> columnas[] = {{1, 1}, {2, 2}, {3, 3}};
  for (auto [col, persona] : columnas) {
    Reiniciar();
    k(32, col) = 1000;
    k(246, col) = 200;
    k(3193, col) = 1;
    k(167, col) = 1200;
    k(129, col) = 3;
    k(894, col) = 4;
    k(1809, col) = 5;
    k(123, col) = 10;
    k(1628, col) = 20;
    k(557, col) = -5;
    k(40, col) = 1;
    k(2818, col) = 100;
    k(1301, col) = 7;
    k(554, col) = 11;
    k(556, col) = 12;
    k(558, col) = 13;
    k(2805, col) = 14;
    Ejecutar(col);
    EXPECT_EQ(importe(persona, 52), 1000_eur);
    EXPECT_EQ(importe(persona, 53), 200_eur);
    EXPECT_EQ(e.ImportesPersona(persona).Indicador, 1);
    EXPECT_EQ(importe(persona, 2), 1200_eur);
    EXPECT_EQ(importe(persona, 38), 3_eur);
    EXPECT_EQ(importe(persona, 36), 4_eur);
    EXPECT_EQ(importe(persona, 37), 5_eur);
    EXPECT_EQ(importe(persona, 46), 126_eur);
    EXPECT_EQ(importe(persona, 47), 8_eur);
    EXPECT_EQ(importe(persona, 48), 11_eur);
    EXPECT_EQ(importe(persona, 49), 12_eur);
    EXPECT_EQ(importe(persona, 50), 13_eur);
    EXPECT_EQ(importe(persona, 51), 21_eur);
    EXPECT_EQ(e.Casilla2805Persona(persona), 14_eur);
    EXPECT_EQ(importe(persona, 42), 0_eur);
    EXPECT_EQ(importe(persona, 0), 0_eur);  // not in this community
    EXPECT_EQ(p.marca, "P");
  }
  // A base not above 0 leaves what an earlier pass kept.
  Reiniciar();
  importe(1, 52) = 9;
  k(32) = -1;
  k(1414) = 3;
  k(1128) = 4;
  Ejecutar();
  EXPECT_EQ(importe(1, 52), 9_eur);
  EXPECT_EQ(importe(1, 42), 4_eur);
  EXPECT_EQ(importe(1, 44), 3_eur);
}

TEST_F(EtapaCierre, WhatTheNextPassReadsIsWrittenInTheFirstOnly) {
  const auto preparar = [&] {
    k(190) = 1000;
    k(1726) = 100;
    k(184) = 2;
    k(1441) = 3;
    k(659) = 4;
    k(123) = 10;
    k(1798) = 5;
    k(13) = 50;
    k(1085) = 20;
    k(1086) = 5;
    k(1294) = 0;
    k(1138) = 6;
    k(1188) = 7;
  };
  // Communities of the list, or a disabled-spouse deduction in any of the first three columns.
  for (auto [comunidad, columna2012, escribe] :
       {std::tuple{12, -1, true}, {3, -1, true}, {17, -1, true}, {7, -1, false}, {7, 0, true}, {14, 2, true}}) {
    Reiniciar();
    e.ComunidadDeclarante = comunidad;
    if (columna2012 >= 0) k(2012, columna2012) = 1;
    preparar();
    Ejecutar();
    const Currency v = escribe ? 1_eur : 0_eur;
    SCOPED_TRACE(comunidad);
    EXPECT_EQ(importe(1, 0), v * 1000);
    EXPECT_EQ(importe(1, 1), v * 100);
    EXPECT_EQ(importe(1, 30), v * 2);
    EXPECT_EQ(importe(1, 41), v * 3);
    EXPECT_EQ(importe(1, 27), v * 4);
    EXPECT_EQ(importe(1, 24), v * 10);
    EXPECT_EQ(importe(1, 29), v * 5);
    EXPECT_EQ(importe(1, 31), v * 65);
    EXPECT_EQ(importe(1, 26), v * 6);
    EXPECT_EQ(importe(1, 39), v * 7);
  }
  Reiniciar();
  e.ComunidadDeclarante = 12;
  e.RepetirPasada = true;
  preparar();
  Ejecutar();
  EXPECT_EQ(importe(1, 0), 0_eur);
  e.RepetirPasada = false;

  // Amount 39 once only; amount 26 from box 440 in Extremadura.
  Reiniciar();
  e.ComunidadDeclarante = 10;
  preparar();
  k(440) = 8;
  importe(1, 39) = 1;
  Ejecutar();
  EXPECT_EQ(importe(1, 39), 1_eur);
  EXPECT_EQ(importe(1, 26), 8_eur);
}

TEST_F(EtapaCierre, CommunitySpecificAmounts) {
  struct Caso {
    int comunidad;
    std::vector<std::pair<int, Currency>> cajas;
    std::vector<std::pair<int, Currency>> importes;
  } casos[] = {
      {2, {{2018, 3_eur}}, {{29, 3_eur}}},
      {5, {{1476, 1_eur}, {1574, 2_eur}, {712, 3_eur}}, {{24, 1_eur}, {27, 2_eur}, {29, 3_eur}}},
      {4, {{1072, 4_eur}}, {{29, 4_eur}}},
      {6, {{1414, 7_eur}, {190, 900_eur}}, {{29, 7_eur}, {0, 900_eur}, {44, 7_eur}}},
      {13, {{1509, 9_eur}}, {{29, 9_eur}}},
      {8, {{1644, 1_eur}, {2592, 0_eur}}, {{26, 1_eur}}},
      {8, {{1644, 1_eur}, {2592, 2_eur}}, {{26, 2_eur}}},
  };
  for (const Caso& t : casos) {
    Reiniciar();
    e.ComunidadDeclarante = t.comunidad;
    for (auto [b, v] : t.cajas) k(b) = v;
    Ejecutar();
    for (auto [m, v] : t.importes) EXPECT_EQ(importe(1, m), v) << t.comunidad << " amount " << m;
  }
  // The family unit's amount of Castilla y León is set once.
  EXPECT_EQ(importe(0, 26), 2_eur);
  importe(0, 26) = 5;
  k(2592) = 3;
  Ejecutar();
  EXPECT_EQ(importe(0, 26), 5_eur);
  EXPECT_EQ(importe(1, 26), 3_eur);
}

}  // namespace
}  // namespace vex
