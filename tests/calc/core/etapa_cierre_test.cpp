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
  k(casilla::CUOTA_LIQUIDA_ESTATAL, 0) = 300;
  k(casilla::CUOTA_LIQUIDA_AUTONOMICA, 0) = 200;
  k(casilla::RED_PLANES_DISCAPACITADOS, 0) = 1;
  k(casilla::RED_PLANES_PENSIONES, 0) = 4;
  k(casilla::DED_FAMILIA_NUMEROSA_VALENCIA, 0) = 5;
  k(casilla::AE_DIFERENCIAS_POSITIVAS, 0) = 6;
  k(casilla::ACT_DIRECTA_NETO_PROPIO, 0) = 100;
  k(casilla::RES_AE_OBJETIVA, 0) = -50;  // a loss in one kind does not lower the others
  k(casilla::RES_AE_AGRARIA, 0) = 30;
  k(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 0) = 9;
  Ejecutar(0);
  EXPECT_EQ(llamadas, QStringList({"Pendientes 0 C 000001"}));
  EXPECT_EQ(p.marca, " ");
  EXPECT_EQ(k(casilla::MARCA_PATRIMONIO, 0), 2_eur);
  EXPECT_EQ(p.CuotaLiquidaPrevia, 500_eur);
  EXPECT_EQ(importe(0, 32), 1_eur);
  EXPECT_EQ(importe(0, 35), 4_eur);
  EXPECT_EQ(importe(0, 41), 5_eur);
  EXPECT_EQ(e.Casilla2805Persona(0), 6_eur);
  EXPECT_EQ(importe(0, 47), 130_eur);
  EXPECT_EQ(k(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 1), 9_eur);
  EXPECT_EQ(k(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 2), 9_eur);
  EXPECT_EQ(importe(0, 0), 0_eur);  // only in some communities

  // Without quota-dependent deductions nothing is kept; a declaration without a spouse's
  // column leaves that column alone.
  Reiniciar();
  e.DeduccionCuotaPendiente.clear();
  e.PersonaColumna(2) = "2";
  p.CuotaLiquidaPrevia = 77;
  k(casilla::CUOTA_LIQUIDA_ESTATAL, 0) = 300;
  k(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 0) = 9;
  e.ComunidadDeclarante = 8;
  k(casilla::DA_BASES, 0) = 1000;
  k(casilla::NIVEL_NACIMIENTO_LEON, 0) = 3;
  Ejecutar(0);
  EXPECT_EQ(p.CuotaLiquidaPrevia, 0_eur);
  EXPECT_EQ(k(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 2), 0_eur);
  EXPECT_EQ(importe(0, 0), 1000_eur);
  EXPECT_EQ(importe(0, 26), 3_eur);

  Reiniciar();
  e.RepetirPasada = true;
  k(casilla::DA_BASES, 0) = 1000;
  Ejecutar(0);
  EXPECT_EQ(importe(0, 0), 0_eur);
}

TEST_F(EtapaCierre, EveryIndividualColumnRunsTheWealthTaxWithThePassMark) {
  p.CuotaLiquidaPrevia = 500;
  e.DeduccionCuotaPendiente = "X";
  k(casilla::COMUNIDAD_PATRIMONIO) = 9;
  k(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA, 2) = 12;
  k(casilla::COMUNIDAD_PATRIMONIO, 2) = 9;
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
      k(casilla::RES_BL_GENERAL, col) = t.b32;
      k(casilla::PLANES_DISCAPACITADO_1_CODIGO, col) = t.b604;
      k(casilla::BL_GENERAL, col) = t.b125;
      k(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, col) = 40;
      k(casilla::BL_AHORRO_INDIVIDUAL, col) = 50;
      Ejecutar(col);
      SCOPED_TRACE(t.tributacion.toStdString() + " " + t.b32.TextoC().toStdString() + " " + std::to_string(col));
      EXPECT_EQ(e.ImportesIndividuales(col).Casilla132, t.c132);
      EXPECT_EQ(e.ImportesIndividuales(col).Casilla695, t.c695);
      EXPECT_EQ(e.ImportesIndividuales(col).Casilla125, t.c125);
    }
  }
  // A member's own return has no entry of its own and stops nothing.
  Reiniciar();
  k(casilla::BL_GENERAL, 3) = -500;
  k(casilla::AE_DIFERENCIAS_POSITIVAS, 3) = 8;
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
    k(casilla::HIJOS_ACOGIDOS, 1) = declarante;
    k(casilla::HIJOS_ACOGIDOS, 2) = conyuge;
    for (int b :
         {casilla::CM_INGRESOS, casilla::CM_GENERAL_INGRESOS, casilla::RES_CM_ATRIBUCION, casilla::RES_CMA_ATRIBUCION})
      k(b, 2) = 1;
    Ejecutar(2);
    EXPECT_EQ(e.RepetirPasadaColumnas, repetir) << declarante.TextoC().toStdString() << " " << conyuge.TextoC().toStdString();
    EXPECT_EQ(importe(2, 9), 4_eur);
  }
  Reiniciar();
  e.ComunidadDeclarante = 16;
  k(casilla::HIJOS_ACOGIDOS, 2) = 12;
  k(casilla::CM_INGRESOS, 2) = 1;
  Ejecutar(2);
  EXPECT_EQ(e.RepetirPasadaColumnas, 0);
  EXPECT_EQ(importe(2, 9), 0_eur);
}

TEST_F(EtapaCierre, ThePersonsRecord) {
  const std::pair<int, int> columnas[] = {{1, 1}, {2, 2}, {3, 3}};
  for (auto [col, persona] : columnas) {
    Reiniciar();
    k(casilla::RES_BL_GENERAL, col) = 1000;
    k(casilla::BI_AHORRO_COPIA, col) = 200;
    k(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, col) = 1;
    k(casilla::BASES_SOMETIDAS, col) = 1200;
    k(casilla::GP_NEGATIVO_GENERAL_PENDIENTE, col) = 3;
    k(casilla::GP_NEGATIVO_AHORRO_PENDIENTE, col) = 4;
    k(casilla::CM_NEGATIVO_PENDIENTE, col) = 5;
    k(casilla::TRAB_NETO, col) = 10;
    k(casilla::RES_AE_DIRECTA, col) = 20;
    k(casilla::RES_AE_OBJETIVA, col) = -5;
    k(casilla::RES_AE_ATRIBUCION, col) = 1;
    k(casilla::AE_REDUCCION_IRREGULAR, col) = 100;
    k(casilla::ACT_DIRECTA_NETO_PROPIO, col) = 7;
    k(casilla::RES_AE_RED_GENERAL_DIRECTA, col) = 11;
    k(casilla::RES_AE_RED_GENERAL_AGRARIA, col) = 12;
    k(casilla::RES_AE_RED_GENERAL_OBJETIVA, col) = 13;
    k(casilla::AE_DIFERENCIAS_POSITIVAS, col) = 14;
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
  k(casilla::RES_BL_GENERAL) = -1;
  k(casilla::ALQUILER_TOTAL) = 3;
  k(casilla::ALQUILER_ARRENDADOR_1) = 4;
  Ejecutar();
  EXPECT_EQ(importe(1, 52), 9_eur);
  EXPECT_EQ(importe(1, 42), 4_eur);
  EXPECT_EQ(importe(1, 44), 3_eur);
}

TEST_F(EtapaCierre, WhatTheNextPassReadsIsWrittenInTheFirstOnly) {
  const auto preparar = [&] {
    k(casilla::DA_BASES) = 1000;
    k(casilla::RES_MIN_TOTAL_AUT) = 100;
    k(casilla::DESCENDIENTES_CON_MINIMO) = 2;
    k(casilla::DED_FAMILIA_NUMEROSA_VALENCIA) = 3;
    k(casilla::DED_OBRAS_VALENCIA) = 4;
    k(casilla::TRAB_NETO) = 10;
    k(casilla::DED_GUARDERIA_EXTREMADURA) = 5;
    k(casilla::RES_CMA_NETO) = 50;
    k(casilla::RES_GP_GANANCIAS) = 20;
    k(casilla::RES_GP_PERDIDAS) = 5;
    k(casilla::DED_ALQUILER_VALENCIA) = 0;
    k(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA) = 6;
    k(casilla::RES_DED_VIVIENDA_AUT_1) = 7;
  };
  // Communities of the list, or a disabled-spouse deduction in any of the first three columns.
  for (auto [comunidad, columna2012, escribe] :
       {std::tuple{12, -1, true}, {3, -1, true}, {17, -1, true}, {7, -1, false}, {7, 0, true}, {14, 2, true}}) {
    Reiniciar();
    e.ComunidadDeclarante = comunidad;
    if (columna2012 >= 0) k(casilla::RES_DED_CONY_DISCAPACIDAD, columna2012) = 1;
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
  k(casilla::DED_ALQUILER_EXTREMADURA) = 8;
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
      {2, {{casilla::DED_MAYORES_70_ARAGON, 3_eur}}, {{29, 3_eur}}},
      {5,
       {{casilla::DED_GUARDERIA_CANARIAS, 1_eur},
        {casilla::DED_EDUCACION_CANARIAS, 2_eur},
        {casilla::DED_FAMILIA_NUMEROSA_CANARIAS, 3_eur}},
       {{24, 1_eur}, {27, 2_eur}, {29, 3_eur}}},
      {4, {{casilla::DED_CONCILIACION_BALEARES, 4_eur}}, {{29, 4_eur}}},
      {6, {{casilla::ALQUILER_TOTAL, 7_eur}, {casilla::DA_BASES, 900_eur}}, {{29, 7_eur}, {0, 900_eur}, {44, 7_eur}}},
      {13, {{casilla::DED_GUARDERIA_MURCIA, 9_eur}}, {{29, 9_eur}}},
      {8, {{casilla::DED_NACIMIENTO_FAMILIA_LEON, 1_eur}, {casilla::NIVEL_NACIMIENTO_LEON, 0_eur}}, {{26, 1_eur}}},
      {8, {{casilla::DED_NACIMIENTO_FAMILIA_LEON, 1_eur}, {casilla::NIVEL_NACIMIENTO_LEON, 2_eur}}, {{26, 2_eur}}},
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
  k(casilla::NIVEL_NACIMIENTO_LEON) = 3;
  Ejecutar();
  EXPECT_EQ(importe(0, 26), 5_eur);
  EXPECT_EQ(importe(1, 26), 3_eur);
}

}  // namespace
}  // namespace vex
