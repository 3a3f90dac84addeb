// Taxpayers of Castilla y León computed whole by the program's run over copies of the edition's
// templates, with figures worked by hand from the agency's Manual práctico de Renta 2022
// (sede.agenciatributaria.gob.es, irpf-2022, c15 gravamen autonómico and c17 deducciones
// autonómicas, Comunidad de Castilla y León).
#include <gtest/gtest.h>

#include <QDate>
#include <utility>
#include <vector>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasCastillaLeon = Autonomico;

// The regional quota of the general base (box 53). Decreto Legislativo 1/2013, art. 1, in the
// wording of Ley 2/2022, art. 1.1 (from 1 January 2022); Manual, c15, Castilla y León.
TEST_F(AutonomicasCastillaLeon, Scale) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {12449.99_eur, 1120.50_eur}, {12450, 1120.50_eur},      // 12,449.99 x 9 % = 1,120.4991
      {20199.99_eur, 2050.50_eur}, {20200, 2050.50_eur},      // 1,120.50 + 7,749.99 x 12 %
      {35199.99_eur, 4150.50_eur}, {35200, 4150.50_eur},      // 2,050.50 + 14,999.99 x 14 %
      {53407.19_eur, 7518.83_eur}, {53407.20_eur, 7518.83_eur},  // 4,150.50 + 18,207.19 x 18.5 %
      {54407.20_eur, 7733.83_eur},                            // 7,518.83 + 1,000 x 21.5 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("08");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// The family deductions at the limit of art. 10: the bases less the personal and family minimum
// (5,550) "no supere" 18,900 in an individual return, a general base of 24,450 (Manual, c17,
// Castilla y León: por familia numerosa, por nacimiento o adopción de hijos, por gastos de
// adopción). Each takes its place within the regional quota (box 1785, what is applied).
// - a large family of four descendants: 500 + 820 for the fourth;
// - a first child born in the year: 1,010;
// - an adoption (not abroad): 784, within the same limit as the international one.
TEST_F(AutonomicasCastillaLeon, FamilyDeductionsAtTheLimitOfArticle10) {
  struct Caso {
    const char* nombre;
    Currency base;
    std::vector<std::pair<const char*, int>> campos;
    int casilla;
    Currency deduccion;
  } casos[] = {
      {"a large family within the limit", 20000, {{"FamiliaLeon", 4}}, casilla::DED_FAMILIA_NUMEROSA_LEON, 1320},
      {"a large family at it", 24450, {{"FamiliaLeon", 4}}, casilla::DED_FAMILIA_NUMEROSA_LEON, 1320},
      {"a large family a cent above it", 24450.01_eur, {{"FamiliaLeon", 4}}, casilla::DED_FAMILIA_NUMEROSA_LEON, 0},
      {"a birth at the limit", 24450, {{"HijosLeon", 1}, {"NumeroOrdenLeon", 1}}, casilla::DED_NACIMIENTO_LEON, 1010},
      {"a birth a cent above it",
       24450.01_eur,
       {{"HijosLeon", 1}, {"NumeroOrdenLeon", 1}},
       casilla::DED_NACIMIENTO_LEON,
       0},
      {"an adoption within the limit",
       20000,
       {{"AdopcionNacionalLeon", 1}},
       casilla::DED_ADOPCION_INTERNACIONAL_LEON,
       784},
      {"an adoption at it", 24450, {{"AdopcionNacionalLeon", 1}}, casilla::DED_ADOPCION_INTERNACIONAL_LEON, 784},
      {"an adoption a cent above it",
       24450.01_eur,
       {{"AdopcionNacionalLeon", 1}},
       casilla::DED_ADOPCION_INTERNACIONAL_LEON,
       0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("08");
    BaseGeneral(k.base);
    if (k.campos.size() == 1)
      Fila(8, {{k.campos[0].first, k.campos[0].second}});
    else
      Fila(8, {{k.campos[0].first, k.campos[0].second}, {k.campos[1].first, k.campos[1].second}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(k.casilla), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_FAMILIA_APLICADA_LEON), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

// The rent of a tenant under 36 (20 % of 3,000, at most 459) within the same limit of art. 10
// (Manual, c17, Castilla y León, por alquiler de vivienda habitual para jóvenes).
TEST_F(AutonomicasCastillaLeon, TheYoungTenantsRentAtTheLimitOfArticle10) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{20000, 459}, {24450, 459}, {24450.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("08", QDate(1992, 3, 1));
    BaseGeneral(k.base);
    Fila(8, {{"Alquiler20CastillaLeon", 3000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_JOVENES_LEON), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_LEON), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

// The donations to foundations and for the heritage, the heritage investments and the research
// donations take their bases within one tenth of the bases together (art. 9; Manual, c17,
// Castilla y León, por cantidades donadas para el fomento de la investigación: "la base máxima
// conjunta de las tres deducciones"): with a base of 10,000, 600 donated to a foundation and
// 1,000 to research count 600 and 400, at 15 %: 90 and 60.
TEST_F(AutonomicasCastillaLeon, ResearchDonationsShareTheTenthOfTheBases) {
  Registro("08");
  BaseGeneral(10000);
  Fila(8, {{"DonacionesLeon", 600}, {"FomentoInvestigacionLeon", 1000}});
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Caja(casilla::DED_DONACIONES_PATRIMONIO_LEON), 90);
  EXPECT_EQ(Caja(casilla::DED_INVESTIGACION_LEON), 60);
  EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_LEON), 150);
  EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), 150);
}

}  // namespace
}  // namespace vex::prueba
