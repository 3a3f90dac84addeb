// Taxpayers of Galicia computed whole by the program's run over copies of the edition's
// templates, with figures worked by hand from the agency's Manual práctico de Renta 2022
// (sede.agenciatributaria.gob.es, irpf-2022, c15 gravamen autonómico, c14 mínimo autonómico and
// c17 deducciones autonómicas, Comunidad Autónoma de Galicia).
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasGalicia = Autonomico;

// The regional quota of the general base (box 53). Decreto Legislativo 1/2011, art. 4, in the
// wording of Ley 7/2022 (from 1 January 2022); Manual, c15, Galicia: the third bracket starts at
// 21,068.60 (12,985.35 + 8,083.25).
TEST_F(AutonomicasGalicia, Scale) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {12985.34_eur, 1168.68_eur}, {12985.35_eur, 1168.68_eur},  // 12,985.34 x 9 % = 1,168.6806
      {21068.59_eur, 2110.38_eur}, {21068.60_eur, 2110.38_eur},  // 1,168.68 + 8,083.24 x 11.65 %
      {21069.60_eur, 2110.53_eur},                                // 2,110.38 + 1 x 14.9 %
      {35199.99_eur, 4215.96_eur}, {35200, 4215.96_eur},          // 2,110.38 + 14,131.39 x 14.9 %
      {59999.99_eur, 8779.16_eur}, {60000, 8779.16_eur},          // 4,215.96 + 24,799.99 x 18.4 %
      {61000, 9004.16_eur},                                       // 8,779.16 + 1,000 x 22.5 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("11");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// The regional minimums of Decreto Legislativo 1/2011, art. 4 bis (Ley 7/2022; Manual, c14,
// Galicia): taxpayer 5,789, + 1,199 from 65; first descendant 2,503, + 2,920 under three;
// disability 3,129.
TEST_F(AutonomicasGalicia, RegionalMinimums) {
  struct Caso {
    const char* nombre;
    QDate nacimiento;
    int discapacidad;
    bool hijo;
    Currency contribuyente, descendientes, discapacidadMinimo;
  } casos[] = {
      {"a taxpayer under 65", QDate(1985, 3, 1), 0, false, 5789, 0, 0},
      {"a taxpayer of 70", QDate(1952, 3, 1), 0, false, 6988, 0, 0},
      {"a child under three", QDate(1985, 3, 1), 0, true, 5789, 5423, 0},
      {"a disability of 40 %", QDate(1985, 3, 1), 40, false, 5789, 0, 3129},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("11", k.nacimiento, k.discapacidad);
    BaseGeneral(40000);
    if (k.hijo) Hijo(QDate(2020, 5, 1));
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_MIN_CONTRIBUYENTE_AUT), k.contribuyente);
    EXPECT_EQ(Caja(casilla::RES_MIN_DESCENDIENTES_AUT), k.descendientes);
    EXPECT_EQ(Caja(casilla::RES_MIN_DISCAPACIDAD_AUT), k.discapacidadMinimo);
    EXPECT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), k.contribuyente + k.descendientes + k.discapacidadMinimo);
  }
}

// The young tenant's rent (10 % of 3,000, at most 300): the taxable base "no sea superior a"
// 22,000 in every return (Manual, c17, Galicia, por alquiler de la vivienda habitual).
TEST_F(AutonomicasGalicia, TheYoungTenantsRentAtTheIncomeLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{18000, 300}, {22000, 300}, {22000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("11", QDate(1992, 3, 1));
    BaseGeneral(k.base);
    Fila(11, {{"AlquilerViviendaGalicia", 3000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_JOVENES_GALICIA), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_GALICIA), k.deduccion);
  }
}

// The care of a child under three (30 % of 2,000, at most 400 for one child): the base less the
// personal and family minimum "no supere" 22,000 in an individual return (Manual, c17, Galicia,
// por cuidado de hijos menores). The minimum is 5,789 + 2,503 + 2,920 = 11,212.
TEST_F(AutonomicasGalicia, ChildCareAtTheFamilyLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{30000, 400}, {33212, 400}, {33212.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("11");
    BaseGeneral(k.base);
    Hijo(QDate(2020, 5, 1));
    Fila(11, {{"CuidadoHijosMenoresGalicia", 2000}});
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), 11212);
    EXPECT_EQ(Caja(casilla::DED_CUIDADO_HIJOS_GALICIA), k.deduccion);
  }
}

// A first child born in the year: 360 while the base less the personal and family minimum
// (5,789 + 2,503 + 2,920 = 11,212) is "igual o inferior a" 22,000, 300 above it (Decreto
// Legislativo 1/2011, art. 5.Dos; Manual, c17, Galicia, por nacimiento o adopción de hijos).
TEST_F(AutonomicasGalicia, TheBirthAmountAtTheFamilyLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{30000, 360}, {33212, 360}, {33212.01_eur, 300}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("11");
    BaseGeneral(k.base);
    Hijo(QDate(2022, 6, 1));
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), 11212);
    EXPECT_EQ(Caja(casilla::DED_NACIMIENTO_GALICIA), k.deduccion);
  }
}

// A first child born the year before: the order's 360 again while the base less the minimum
// (11,212) is "igual o menor a" 22,000 (Manual, c17, Galicia, por nacimiento o adopción de hijos:
// aplicación de la deducción en los dos períodos impositivos siguientes); a cent above it the
// order's amount is no longer given.
TEST_F(AutonomicasGalicia, TheFollowingYearsAmountAtTheFamilyLimit) {
  struct Caso {
    Currency base;
    bool orden;
  } casos[] = {{30000, true}, {33212, true}, {33212.01_eur, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("11");
    BaseGeneral(k.base);
    Hijo(QDate(2021, 5, 1));
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), 11212);
    if (k.orden)
      EXPECT_EQ(Caja(casilla::DED_NACIMIENTO_GALICIA), 360);
    else
      EXPECT_LT(Caja(casilla::DED_NACIMIENTO_GALICIA), Currency(360));
  }
}

// A first child born the year before, through the bands of the two following years: the order's
// 360 while the base less the minimum (11,212) is at most 22,000, 300 a child from 22,000.01 to
// 31,000, nothing above (the agency's help of 2022, 10.11.1, Galicia, por nacimiento o adopción de
// hijos: https://sede.agenciatributaria.gob.es/Sede/ca_es/ayuda/manuales-videos-folletos/manuales-ayuda-presentacion/irpf-2022/10-cumplimentacion-irpf-deducciones-autonomicas/10_11-galicia/10_11_1-nacimiento-adopcion-hijos.html).
TEST_F(AutonomicasGalicia, TheFollowingYearsBands) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{33212, 360}, {33212.01_eur, 300}, {42212, 300}, {42212.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("11");
    BaseGeneral(k.base);
    Hijo(QDate(2021, 5, 1));
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), 11212);
    EXPECT_EQ(Caja(casilla::DED_NACIMIENTO_GALICIA), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
