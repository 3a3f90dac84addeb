// Taxpayers of the Comunitat Valenciana computed whole by the program's run over copies of the
// edition's templates, with figures worked by hand from the agency's Manual práctico de Renta 2022
// (sede.agenciatributaria.gob.es, irpf-2022, c15 gravamen autonómico and c14 mínimo autonómico,
// Comunitat Valenciana; c17 deducciones autonómicas, Comunitat Valenciana).
#include <gtest/gtest.h>

#include <QDate>
#include <string>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

class AutonomicasValencia : public Autonomico {
 protected:
  // A single taxpayer with one job of 30,000 (social security 1,905: work income 30,000 - 1,905 -
  // 2,000 = 26,095, above the band of the work reduction) and general income that brings the
  // general base to `base`.
  void ConTrabajo(Currency base, QDate nacimiento = QDate(1985, 3, 1)) {
    Registro("17", nacimiento);
    Trabajo(30000, 1905);
    BaseGeneral(base - 26095);
  }
  // The declarant's tax period ends on `fin` (his death).
  void Periodo(QDate fin) {
    BDGeneral.Execute("UPDATE Contribuyentes SET PeriodoImpositivo = ? WHERE Codigo = '000001'", {fin});
  }
};

// The regional quota of the general base (box 53) at each bracket's limit, a cent below it and
// above the top one. Ley 13/1997, art. 2, in the wording of Decreto-ley 14/2022 (from 28 October
// 2022); Manual, c15 gravamen autonómico, Comunitat Valenciana, "B. Resto de contribuyentes".
TEST_F(AutonomicasValencia, ScaleOfThePeriodFrom28October) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {11999.99_eur, 1080},        {12000, 1080},      // 11,999.99 x 9 % = 1,079.9991
      {21999.99_eur, 2280},        {22000, 2280},      // 1,080 + 9,999.99 x 12 %
      {31999.99_eur, 3780},        {32000, 3780},      // 2,280 + 9,999.99 x 15 %
      {41999.99_eur, 5530},        {42000, 5530},      // 3,780 + 9,999.99 x 17.5 %
      {51999.99_eur, 7530},        {52000, 7530},      // 5,530 + 9,999.99 x 20 %
      {64999.99_eur, 10672.10_eur}, {65000, 10672.10_eur},  // 7,530 + 12,999.99 x 24.17 %
      {79999.99_eur, 14347.10_eur}, {80000, 14347.10_eur},  // 10,672.10 + 14,999.99 x 24.5 %
      {119999.99_eur, 24347.10_eur}, {120000, 24347.10_eur},  // 14,347.10 + 39,999.99 x 25 %
      {139999.99_eur, 29447.10_eur}, {140000, 29447.10_eur},  // 24,347.10 + 19,999.99 x 25.5 %
      {174999.99_eur, 39072.10_eur}, {175000, 39072.10_eur},  // 29,447.10 + 34,999.99 x 27.5 %
      {176000, 39367.10_eur},                                  // 39,072.10 + 1,000 x 29.5 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("17");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// A period that ended before 28 October keeps the earlier scale (Manual, c15, "A. Contribuyentes
// fallecidos con anterioridad al 28 de octubre de 2022").
TEST_F(AutonomicasValencia, ScaleOfAPeriodEndedBefore28October) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {12449.99_eur, 1245}, {12450, 1245},            // 12,449.99 x 10 % = 1,244.999
      {16999.99_eur, 1745.50_eur}, {17000, 1745.50_eur},  // 1,245 + 4,549.99 x 11 %
      {29999.99_eur, 3552.50_eur}, {30000, 3552.50_eur},  // 1,745.50 + 12,999.99 x 13.9 %
      {175000, 39077.50_eur}, {176000, 39372.50_eur},      // 39,077.50 + 1,000 x 29.5 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("17");
    Periodo(QDate(2022, 10, 27));
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// The regional minimums of Ley 13/1997, art. 2 bis (Decreto-ley 14/2022; Manual, c14, Comunitat
// Valenciana: importes del mínimo personal y familiar): taxpayer 6,105, + 1,265 from 65; first
// descendant 2,640, + 3,080 under three; disability 3,300.
TEST_F(AutonomicasValencia, RegionalMinimums) {
  struct Caso {
    const char* nombre;
    QDate nacimiento;
    int discapacidad;
    bool hijo;
    Currency contribuyente, descendientes, discapacidadMinimo, total;
  } casos[] = {
      {"a taxpayer under 65", QDate(1985, 3, 1), 0, false, 6105, 0, 0, 6105},
      {"a taxpayer of 70", QDate(1952, 3, 1), 0, false, 7370, 0, 0, 7370},
      {"a child under three", QDate(1985, 3, 1), 0, true, 6105, 5720, 0, 11825},
      {"a disability of 40 %", QDate(1985, 3, 1), 40, false, 6105, 0, 3300, 9405},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("17", k.nacimiento, k.discapacidad);
    BaseGeneral(40000);
    if (k.hijo) Hijo(QDate(2021, 5, 1));
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_MIN_CONTRIBUYENTE_AUT), k.contribuyente);
    EXPECT_EQ(Caja(casilla::RES_MIN_DESCENDIENTES_AUT), k.descendientes);
    EXPECT_EQ(Caja(casilla::RES_MIN_DISCAPACIDAD_AUT), k.discapacidadMinimo);
    EXPECT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), k.total);
  }
}

// The nursery: 15 % within a cap of 297 that the band of the main income test lowers by its factor
// 1 - (base - 27,000) / 3,000, to nothing at 30,000; above it the test fails (Manual, c17,
// Comunitat Valenciana, custodia en guarderías: no superior a 30.000 euros en declaración
// individual). The repeated first pass reads the factor the first one left.
TEST_F(AutonomicasValencia, TheNurseryCapFallsWithTheBandToNothingAtItsEnd) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {
      {27000, 297},           // 2,000 x 15 % = 300, capped at 297
      {28500, 148.50_eur},    // the cap times 0.5
      {30000, 0},             // the cap times 0
      {30000.01_eur, 0},      // above the limit
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    ConTrabajo(k.base);
    Fila(17, {{"GuarderiaValencia", 2000}});
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::DA_BASES), k.base);
    EXPECT_EQ(Caja(casilla::DED_GUARDERIA_VALENCIA), k.deduccion);
  }
}

// A child born in the year: 300 times the factor of the band, nothing above the limit (Manual,
// c17, Comunitat Valenciana, por nacimiento, adopción o acogimiento familiar).
TEST_F(AutonomicasValencia, TheBirthDeductionThroughTheBand) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{27000, 300}, {28500, 150}, {30000, 0}, {30000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("17");
    BaseGeneral(k.base);
    Hijo(QDate(2022, 6, 1));
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_NACIMIENTO_VALENCIA), k.deduccion);
  }
}

// Cultural subscriptions: 21 % of 100 while the general and savings bases are "inferior a" 50,000
// (Ley 13/1997, art. 4.Uno.x; the Manual of 2021, c17, Comunitat Valenciana, por cantidades
// destinadas a la adquisición de abonos culturales, and the filling-in help 10.15.25 give the same
// words), so 50,000 itself gives nothing. Outside the main test's band.
TEST_F(AutonomicasValencia, CulturalSubscriptionsAtTheirIncomeLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{40000, 21}, {49999.99_eur, 21}, {50000, 0}, {50000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("17");
    BaseGeneral(k.base);
    Fila(17, {{"AbonoCulturalValencia", 100}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ABONOS_CULTURALES_VALENCIA), k.deduccion);
  }
}

// The base of the cultural subscriptions is capped once a tax period, a joint return's too: 165
// (Decreto-ley 14/2022's figure; 150 before it), so 21 % of 165 = 34.65 for 400 spent by the
// declarant alone or by both spouses (Ley 13/1997, art. 4.Uno.x: "la base máxima ... por período
// impositivo").
TEST_F(AutonomicasValencia, CulturalSubscriptionsCapOfAJointReturn) {
  struct Caso {
    const char* nombre;
    Currency declarante, conyuge, deduccion;
  } casos[] = {
      {"below the cap", 100, 0, 21},
      {"the declarant above it", 400, 0, 34.65_eur},
      {"both spouses above it", 200, 200, 34.65_eur},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("17", QDate(1980, 3, 1), 0, "C-Conjunta", "C-Casado");
    Conyuge(QDate(1982, 5, 1));
    BaseGeneral(40000);
    Fila(17, {{"AbonoCulturalValencia", k.declarante}});
    if (k.conyuge > Currency()) Fila(17, {{"AbonoCulturalValencia", k.conyuge}}, "C-Cónyuge");
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ABONOS_CULTURALES_VALENCIA, "  "), k.deduccion);
  }
}

// Two descendants who give the minimum: 10 % of the regional quota the other deductions leave,
// the general and savings tax bases "no superior a" 30,000 (Manual, c17, Comunitat Valenciana,
// por contribuyentes con dos o más descendientes). A taxpayer of 67 with children of 12 and 10:
// minimum 6,105 + 1,265 + 2,640 + 2,970 = 12,980, whose quota is 12,000 x 9 % + 980 x 12 % =
// 1,197.60; at 30,000 the scale gives 2,280 + 8,000 x 15 % = 3,480, so 10 % of 2,282.40; at
// 20,000, 1,080 + 8,000 x 12 % = 2,040, so 10 % of 842.40. No other regional deduction applies.
TEST_F(AutonomicasValencia, TwoDescendantsAtTheirIncomeLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{20000, 84.24_eur}, {30000, 228.24_eur}, {30000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("17", QDate(1955, 3, 1));
    BaseGeneral(k.base);
    Hijo(QDate(2010, 5, 1));
    Hijo(QDate(2012, 5, 1), 0, QStringLiteral("44444444A"));
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::DA_BASES), k.base);
    EXPECT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), 12980);
    EXPECT_EQ(Caja(casilla::DED_DOS_DESCENDIENTES_VALENCIA), k.deduccion);
  }
}

// The young buyer's first dwelling: 5 % of 2,000, within the main income test of 30,000 in an
// individual return and lowered by the factor of its band from 27,000, so that at the limit
// itself nothing is left (Ley 13/1997, art. 4.Uno and Cinco; Manual, c17, Comunitat Valenciana,
// por primera adquisición de su vivienda habitual por contribuyentes de edad igual o inferior a 35
// años).
TEST_F(AutonomicasValencia, TheYoungBuyersDwellingThroughTheBand) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{27000, 100}, {28500, 50}, {29250, 25}, {30000, 0}, {30000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("17", QDate(1992, 3, 1));
    BaseGeneral(k.base);
    Fila(17, {{"ViviendaValencia", 2000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_VIVIENDA_JOVENES_VALENCIA), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
