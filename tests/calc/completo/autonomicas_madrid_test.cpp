// Taxpayers of the Comunidad de Madrid computed whole by the program's run over copies of the
// edition's templates, with figures worked by hand from the agency's Manual práctico de Renta 2022
// (sede.agenciatributaria.gob.es, irpf-2022, c15 gravamen autonómico, c14 mínimo autonómico and
// c17 deducciones autonómicas, Comunidad de Madrid).
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasMadrid = Autonomico;

// The regional quota of the general base (box 53). Decreto Legislativo 1/2010, art. 1, in the
// wording of Ley 8/2022 (from 1 January 2022); Manual, c15, Comunidad de Madrid.
TEST_F(AutonomicasMadrid, Scale) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {12960.44_eur, 1101.64_eur}, {12960.45_eur, 1101.64_eur},  // 12,960.44 x 8.5 % = 1,101.6374
      {18433.19_eur, 1687.22_eur}, {18433.20_eur, 1687.22_eur},  // 1,101.64 + 5,472.74 x 10.7 %
      {34360.49_eur, 3725.91_eur}, {34360.50_eur, 3725.91_eur},  // 1,687.22 + 15,927.29 x 12.8 %
      {55596.89_eur, 7421.04_eur}, {55596.90_eur, 7421.04_eur},  // 3,725.91 + 21,236.39 x 17.4 %
      {56596.90_eur, 7626.04_eur},                                // 7,421.04 + 1,000 x 20.5 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("12");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// The regional minimums deflated by 4.1 % (Decreto Legislativo 1/2010, arts. 2 to 2 quater, Ley
// 8/2022; Manual, c14, Comunidad de Madrid): taxpayer 5,777.55, + 1,197.15 from 65; first
// descendant 2,498.40, + 2,914.80 under three; disability 3,123.
TEST_F(AutonomicasMadrid, RegionalMinimums) {
  struct Caso {
    const char* nombre;
    QDate nacimiento;
    int discapacidad;
    bool hijo;
    Currency contribuyente, descendientes, discapacidadMinimo;
  } casos[] = {
      {"a taxpayer under 65", QDate(1985, 3, 1), 0, false, 5777.55_eur, 0, 0},
      {"a taxpayer of 70", QDate(1952, 3, 1), 0, false, 6974.70_eur, 0, 0},
      {"a child under three", QDate(1985, 3, 1), 0, true, 5777.55_eur, 5413.20_eur, 0},
      {"a disability of 40 %", QDate(1985, 3, 1), 40, false, 5777.55_eur, 0, 3123},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("12", k.nacimiento, k.discapacidad);
    BaseGeneral(40000);
    if (k.hijo) Hijo(QDate(2020, 5, 1));
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_MIN_CONTRIBUYENTE_AUT), k.contribuyente);
    EXPECT_EQ(Caja(casilla::RES_MIN_DESCENDIENTES_AUT), k.descendientes);
    EXPECT_EQ(Caja(casilla::RES_MIN_DISCAPACIDAD_AUT), k.discapacidadMinimo);
    EXPECT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), k.contribuyente + k.descendientes + k.discapacidadMinimo);
  }
}

// Deductions at their income limits, both "no supere" (Manual, c17, Comunidad de Madrid):
// - a child born in the year (600): the general and savings bases up to 30,000 in an individual
//   return (por nacimiento o adopción de hijos);
// - the rent of a tenant under 35 (30 % of the rent, at most 1,000) above a fifth of the bases:
//   the bases up to 25,620 (por arrendamiento de vivienda habitual).
TEST_F(AutonomicasMadrid, DeductionsAtTheirIncomeLimits) {
  struct Caso {
    const char* nombre;
    Currency base;
    const char* campo;
    double valor;
    int casilla;
    Currency deduccion;
  } casos[] = {
      {"a birth within the limit", 25000, "HijosMadrid", 1, casilla::DED_NACIMIENTO_MADRID, 600},
      {"a birth at it", 30000, "HijosMadrid", 1, casilla::DED_NACIMIENTO_MADRID, 600},
      {"a birth a cent above it", 30000.01_eur, "HijosMadrid", 1, casilla::DED_NACIMIENTO_MADRID, 0},
      {"a rent within the limit", 20000, "AlquilerViviendaMadrid", 6000, casilla::DED_ALQUILER_MADRID, 1000},
      {"a rent at it", 25620, "AlquilerViviendaMadrid", 6000, casilla::DED_ALQUILER_MADRID, 1000},
      {"a rent a cent above it", 25620.01_eur, "AlquilerViviendaMadrid", 6000, casilla::DED_ALQUILER_MADRID, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("12", QDate(1992, 3, 1));
    BaseGeneral(k.base);
    Fila(12, {{k.campo, k.valor}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(k.casilla), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_MADRID), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

// Schooling expenses of a child (15 % of 1,000): the family's bases "no supere" 30,000 for each
// member of the family unit, 60,000 for the taxpayer and his child (Decreto Legislativo 1/2010,
// art. 11; Manual, c17, Comunidad de Madrid, por gastos educativos).
TEST_F(AutonomicasMadrid, SchoolingExpensesAtTheLimitPerMember) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{50000, 150}, {60000, 150}, {60000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("12");
    BaseGeneral(k.base);
    Hijo(QDate(2012, 5, 1));
    Fila(12, {{"GastosEducativosMadrid", 1000}, {"TipoGastoEducativoMadrid", 1}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_GASTOS_EDUCATIVOS_MADRID), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
