// Taxpayers of La Rioja computed whole by the program's run over copies of the edition's
// templates, with figures worked by hand from the agency's Manual práctico de Renta 2022
// (sede.agenciatributaria.gob.es, irpf-2022, c15 gravamen autonómico, c14 mínimo autonómico and
// c17 deducciones autonómicas, Comunidad Autónoma de La Rioja).
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasRioja = Autonomico;

// The regional quota of the general base (box 53). Ley 10/2017, art. 31; Manual, c15, La Rioja.
TEST_F(AutonomicasRioja, Scale) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {12449.99_eur, 1120.50_eur}, {12450, 1120.50_eur},  // 12,449.99 x 9 % = 1,120.4991
      {20199.99_eur, 2019.50_eur}, {20200, 2019.50_eur},  // 1,120.50 + 7,749.99 x 11.6 %
      {35199.99_eur, 4209.50_eur}, {35200, 4209.50_eur},  // 2,019.50 + 14,999.99 x 14.6 %
      {49999.99_eur, 6991.90_eur}, {50000, 6991.90_eur},  // 4,209.50 + 14,799.99 x 18.8 %
      {59999.99_eur, 8941.90_eur}, {60000, 8941.90_eur},  // 6,991.90 + 9,999.99 x 19.5 %
      {119999.99_eur, 23941.90_eur}, {120000, 23941.90_eur},  // 8,941.90 + 59,999.99 x 25 %
      {121000, 24211.90_eur},                                 // 23,941.90 + 1,000 x 27 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("16");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// A descendant's disability minimum is La Rioja's own: 3,300 from 33 % and 9,900 from 65 %
// (Ley 10/2017, art. 31 bis; Manual, c14, La Rioja, importes del mínimo por discapacidad de
// descendientes); the assistance amount stays the state's 3,000.
TEST_F(AutonomicasRioja, ADisabledDescendantsMinimum) {
  struct Caso {
    int grado;
    Currency discapacidad;
  } casos[] = {{40, 3300}, {70, 12900}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.grado);
    Registro("16");
    BaseGeneral(30000);
    Hijo(QDate(2010, 5, 1), k.grado);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_MIN_DISCAPACIDAD_AUT), k.discapacidad);
    EXPECT_EQ(Caja(casilla::RES_MIN_DESCENDIENTES_AUT), 2400);  // the first descendant's amount is the state's
  }
}

// The young tenant's rent (10 % of 3,000, capped at 300) within the income test of the young
// people's deductions: the general base subject to tax "no exceda" 18,030 in an individual return
// (Manual, c17, La Rioja, por arrendamiento de vivienda habitual para contribuyentes menores de
// 36 años). A base exactly at the limit keeps it.
TEST_F(AutonomicasRioja, TheYoungTenantsRentAtTheIncomeLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{15000, 300}, {18030, 300}, {18030.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("16", QDate(1992, 3, 1));
    BaseGeneral(k.base);
    Fila(16, {{"AlquilerRioja", 3000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_JOVENES_RIOJA), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_RIOJA), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
