// Taxpayers of Extremadura computed whole by the program's run over copies of the edition's
// templates, with figures worked by hand from the agency's Manual práctico de Renta 2022
// (sede.agenciatributaria.gob.es, irpf-2022, c15 gravamen autonómico and c17 deducciones
// autonómicas, Comunidad Autónoma de Extremadura).
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasExtremadura = Autonomico;

// The regional quota of the general base (box 53). Decreto Legislativo 1/2018, art. 1; Manual,
// c15, gravamen autonómico, Extremadura (the scale of 2022).
TEST_F(AutonomicasExtremadura, Scale) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {12449.99_eur, 1182.75_eur}, {12450, 1182.75_eur},    // 12,449.99 x 9.5 % = 1,182.749
      {20199.99_eur, 2151.50_eur}, {20200, 2151.50_eur},    // 1,182.75 + 7,749.99 x 12.5 %
      {24199.99_eur, 2771.50_eur}, {24200, 2771.50_eur},    // 2,151.50 + 3,999.99 x 15.5 %
      {35199.99_eur, 4586.50_eur}, {35200, 4586.50_eur},    // 2,771.50 + 10,999.99 x 16.5 %
      {59999.99_eur, 9670.50_eur}, {60000, 9670.50_eur},    // 4,586.50 + 24,799.99 x 20.5 %
      {80199.99_eur, 14417.50_eur}, {80200, 14417.50_eur},  // 9,670.50 + 20,199.99 x 23.5 %
      {99199.99_eur, 18977.50_eur}, {99200, 18977.50_eur},  // 14,417.50 + 18,999.99 x 24 %
      {120199.99_eur, 24122.50_eur}, {120200, 24122.50_eur},  // 18,977.50 + 20,999.99 x 24.5 %
      {121200, 24372.50_eur},                                 // 24,122.50 + 1,000 x 25 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("10");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// Extremadura has no minimums of its own in 2022 (Manual, c14, mínimo autonómico: it is not
// among the communities that changed them), so the regional quota (box 706) is the scale of
// 30,000 (3,728.50) less the scale of the state's minimum, at 9.5 %.
TEST_F(AutonomicasExtremadura, TheStatesMinimums) {
  CuotaConMinimos("10", {
      {"70 years old", QDate(1952, 3, 1), 0, QDate(), 3092.00_eur},             // 5,550 + 1,150: 636.50
      {"80 years old", QDate(1942, 3, 1), 0, QDate(), 2959.00_eur},             // + 1,400 = 8,100: 769.50
      {"disabled 40 %", QDate(1980, 3, 1), 40, QDate(), 2916.25_eur},           // 5,550 + 3,000: 812.25
      {"a child of 1", QDate(1980, 3, 1), 0, QDate(2021, 9, 1), 2707.25_eur},  // + 2,400 + 2,800: 1,021.25
  });
}

// A minor fostered by a single taxpayer: 250 for 183 days or more of living together, 125 for
// fewer and more than 90 (art. 4; Manual, c17, Extremadura, por acogimiento de menores).
TEST_F(AutonomicasExtremadura, FosterCareByTheDaysOfLivingTogether) {
  struct Caso {
    int dias;
    Currency deduccion;
  } casos[] = {{183, 250}, {182, 125}, {91, 125}, {90, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.dias);
    Registro("10");
    BaseGeneral(15000);
    Fila(10, {{"AcogimientoExtremadura", 1}, {"DiasAcogimientoExtremadura", k.dias}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ACOGIMIENTO_EXTREMADURA), k.deduccion);
  }
}

// The widowed taxpayer's 100 within the income test, wherever he lives: the general and savings
// bases "no sea superior a" 19,000 in an individual return, or 28,000 for a resident of a
// municipality of fewer than 3,000 inhabitants (arts. 7 and 12 bis; Manual, c17, Extremadura, para
// contribuyentes viudos). The small town's own 15 % of the quota (box 3192) is apart.
TEST_F(AutonomicasExtremadura, TheWidowsDeductionAtTheLimitsOfBothKindsOfTown) {
  struct Caso {
    const char* nombre;
    Currency base;
    bool pequeno;
    Currency viudedad;
  } casos[] = {
      {"elsewhere, within the limit", 15000, false, 100},
      {"elsewhere, at it", 19000, false, 100},
      {"elsewhere, a cent above it", 19000.01_eur, false, 0},
      {"in a small town, at its limit", 28000, true, 100},
      {"in a small town, a cent above it", 28000.01_eur, true, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("10", QDate(1960, 3, 1), 0, QStringLiteral("I-Individual"), QStringLiteral("V-Viudo"));
    BaseGeneral(k.base);
    if (k.pequeno) Fila(10, {{"ViveMuni3000HabiExtremadura", QStringLiteral("Sí")}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_VIUDOS_EXTREMADURA), k.viudedad);
  }
}

// The rent of a tenant under 36: 5 % of 3,000 (the cap of 300 is the rent of 6,000), within the
// general limit of 19,000 "no sea superior a" (arts. 9 and 12 bis; Manual, c17, Extremadura, por
// arrendamiento de vivienda habitual).
TEST_F(AutonomicasExtremadura, TheYoungTenantsRentAtTheGeneralLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{15000, 150}, {19000, 150}, {19000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("10", QDate(1992, 3, 1));
    BaseGeneral(k.base);
    Fila(10, {{"GastosAlquilerNormalExtremadura", 3000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_EXTREMADURA), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_EXTREMADURA), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

// The dependent worker's 75: full work income "no supere" 12,000 (art. 2; Manual, c17,
// Extremadura, por percibir retribuciones del trabajo dependiente). One job and nothing else.
TEST_F(AutonomicasExtremadura, TheDependentWorkAtItsIncomeLimit) {
  struct Caso {
    Currency ingresos, deduccion;
  } casos[] = {{9000, 75}, {12000, 75}, {12000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ingresos.TextoC().toStdString());
    Registro("10");
    Trabajo(k.ingresos, Cotizacion(k.ingresos));
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA), k.deduccion);
  }
}

// The same 75 asks that "la suma del resto de los rendimientos netos, ganancias y pérdidas
// patrimoniales e imputaciones de renta no exceda de 300 euros" (Manual, c17, Extremadura, por
// trabajo dependiente): a job of 10,000 and movable capital, a flat's imputed income (a revised
// cadastral value at 1.1 % for the whole year) or a gain on shares bought and sold in 2022.
TEST_F(AutonomicasExtremadura, TheDependentWorkAgainstTheRestOfTheIncome) {
  struct Caso {
    const char* nombre;
    Currency capital, catastral, ganancia, deduccion;
  } casos[] = {
      {"movable capital at 300", 300, 0, 0, 75},
      {"movable capital a cent past it", 300.01_eur, 0, 0, 0},
      {"an imputed 220", 0, 20000, 0, 75},    // 20,000 x 1.1 %
      {"an imputed 330", 0, 30000, 0, 0},     // 30,000 x 1.1 %
      {"a gain of 300", 0, 0, 300, 75},
      {"a gain a cent past it", 0, 0, 300.01_eur, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("10");
    for (const char* t : {"[Capital Inmobiliario]", "[Ganancias Patrimoniales]"})
      BDRenta.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Trabajo(10000, Cotizacion(10000));
    if (k.capital > Currency()) BaseGeneral(k.capital);
    if (k.catastral > Currency())
      BDRenta.Execute(
          "INSERT INTO [Capital Inmobiliario] (Codigo, Calcular, CalculaRenta, CalculaPatrimonio, TipoInmueble, "
          "Titular, Perceptor1, Perceptor2, IngresoIntegro, ValorCatastral, CatastroRevisado, DiasUsoInmueble, "
          "InmuebleAccesorio, Reduccion) VALUES ('000001', 'Sí', 'Sí', 'Sí', 'OV-Otros inmuebles', 'P-Propietario', "
          "'D-Declarante', '.', 0, ?, 'Sí', 365, 'No', 'No')",
          {k.catastral});
    if (k.ganancia > Currency())
      BDRenta.Execute(
          "INSERT INTO [Ganancias Patrimoniales] (Codigo, Calcular, Clase, Perceptor1, Perceptor2, FechaAdquisicion, "
          "FechaTransmision, ValorAdquisicion, ValorTransmision, NoReduccion, AtribucionRentas) "
          "VALUES ('000001', 'Sí', '1-Acciones con cotización Ley 24/98', 'D-Declarante', '.', ?, ?, 1000, ?, 'Sí', "
          "'No')",
          {QDate(2022, 2, 1), QDate(2022, 6, 15), Currency(1000) + k.ganancia});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA), k.deduccion);
  }
}

// The care of a child of 14 or less: 10 % of 2,000 within the cap of 400, the general and
// savings bases "no sea superior a" 28,000 in an individual return (art. 7; Manual, c17,
// Extremadura, por cuidado de hijos menores de hasta 14 años inclusive). A job of 30,000 (work
// income 26,095) and general income make the base; the deduction asks for work income.
TEST_F(AutonomicasExtremadura, ChildCareAtItsIncomeLimit) {
  struct Caso {
    Currency base, deduccion;
  } casos[] = {{27000, 200}, {28000, 200}, {28000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("10");
    Trabajo(30000, 1905);
    BaseGeneral(k.base - 26095);
    Hijo(QDate(2015, 5, 1));
    Fila(10, {{"CuidadoHjjosMenoresExtremadura", 2000}});
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::DA_BASES), k.base);
    EXPECT_EQ(Caja(casilla::DED_GUARDERIA_EXTREMADURA), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
