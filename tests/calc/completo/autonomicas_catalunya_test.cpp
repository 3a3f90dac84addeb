// Taxpayers of Cataluña computed whole by the program's run over copies of the edition's
// templates, with figures worked by hand from the agency's Manual práctico de Renta 2022
// (sede.agenciatributaria.gob.es, irpf-2022, c15 gravamen autonómico and c17 deducciones
// autonómicas, Comunidad Autónoma de Cataluña).
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasCatalunya = Autonomico;

// The regional quota of the general base (box 53). Ley 24/2010, artículo único, in the wording of
// Ley 2/2021, art. 41 (from 1 January 2022); Manual, c15, Cataluña.
TEST_F(AutonomicasCatalunya, Scale) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {12449.99_eur, 1307.25_eur}, {12450, 1307.25_eur},      // 12,449.99 x 10.5 % = 1,307.2490
      {17707.19_eur, 1938.11_eur}, {17707.20_eur, 1938.11_eur},  // 1,307.25 + 5,257.19 x 12 %
      {20999.99_eur, 2399.10_eur}, {21000, 2399.10_eur},      // 1,938.11 + 3,292.79 x 14 %
      {33007.19_eur, 4200.18_eur}, {33007.20_eur, 4200.18_eur},  // 2,399.10 + 12,007.19 x 15 %
      {53407.19_eur, 8035.38_eur}, {53407.20_eur, 8035.38_eur},  // 4,200.18 + 20,399.99 x 18.8 %
      {89999.99_eur, 15902.83_eur}, {90000, 15902.83_eur},    // 8,035.38 + 36,592.79 x 21.5 %
      {119999.99_eur, 22952.83_eur}, {120000, 22952.83_eur},  // 15,902.83 + 29,999.99 x 23.5 %
      {174999.99_eur, 36427.83_eur}, {175000, 36427.83_eur},  // 22,952.83 + 54,999.99 x 24.5 %
      {176000, 36682.83_eur},                                 // 36,427.83 + 1,000 x 25.5 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("09");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// Cataluña has no minimums of its own in 2022 (Manual, c14, mínimo autonómico: it is not among
// the communities that changed them), so the regional quota (box 706) is the scale of 30,000
// (3,749.10) less the scale of the state's minimum, at 10.5 %.
TEST_F(AutonomicasCatalunya, TheStatesMinimums) {
  CuotaConMinimos("09", {
      {"70 years old", QDate(1952, 3, 1), 0, QDate(), 3045.60_eur},             // 5,550 + 1,150: 703.50
      {"80 years old", QDate(1942, 3, 1), 0, QDate(), 2898.60_eur},             // + 1,400 = 8,100: 850.50
      {"disabled 40 %", QDate(1980, 3, 1), 40, QDate(), 2851.35_eur},           // 5,550 + 3,000: 897.75
      {"a child of 1", QDate(1980, 3, 1), 0, QDate(2021, 9, 1), 2620.35_eur},  // + 2,400 + 2,800: 1,128.75
  });
}

// Twins born in 2022 to a single mother: 300 for each child of a single-parent family (Ley
// 21/2001, art. 1.3; Manual, c17, Cataluña, por el nacimiento o adopción de un hijo), 600.
TEST_F(AutonomicasCatalunya, ASingleParentsTwins) {
  Registro("09");
  BaseGeneral(20000);
  Hijo(QDate(2022, 5, 1));
  Hijo(QDate(2022, 5, 1), 0, QStringLiteral("44444444A"));
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Caja(casilla::DED_NACIMIENTO_CATALUNYA), 600);
}

// The rent of a tenant of 32 or less (10 % of 5,000, at most 300) above a tenth of his net
// income: the bases less the personal and family minimum (5,550) "no supere" 20,000 in an
// individual return (Ley 31/2002, art. 1.1; Manual, c17, Cataluña, por alquiler de la vivienda
// habitual). A base exactly at the limit keeps it.
TEST_F(AutonomicasCatalunya, TheYoungTenantsRentAtTheIncomeLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{20000, 300}, {25550, 300}, {25550.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("09", QDate(1995, 3, 1));
    BaseGeneral(k.base);
    Fila(9, {{"AlquilerCatalunya", 5000}});
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), 5550);
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_CATALUNYA), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_CATALUNYA), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

// The return due only to a second payer: the regional quota above the state one, for gross
// work income above 14,000 and "igual o inferior a" 22,000 (Manual, c17, Cataluña, por
// obligación de declarar por tener más de un pagador). A single job and nothing else.
TEST_F(AutonomicasCatalunya, TheSecondPayerAtTheWorkIncomeLimit) {
  struct Caso {
    Currency ingresos;
    bool aplica;
  } casos[] = {{20000, true}, {22000, true}, {22000.01_eur, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ingresos.TextoC().toStdString());
    Registro("09");
    Trabajo(k.ingresos, Cotizacion(k.ingresos));
    Fila(9, {{"MasDeUnPagadorCatalunya", QStringLiteral("Sí")}});
    ASSERT_TRUE(Calcular());
    const Currency exceso = Caja(casilla::CUOTA_INTEGRA_AUT) - Caja(casilla::CUOTA_INTEGRA);
    if (k.aplica) {
      ASSERT_GT(exceso, Currency());
      EXPECT_EQ(Caja(casilla::DED_PAGADORES_CATALUNYA), exceso);
    } else {
      EXPECT_EQ(Caja(casilla::DED_PAGADORES_CATALUNYA), Currency());
    }
  }
}

}  // namespace
}  // namespace vex::prueba
