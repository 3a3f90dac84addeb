// Taxpayers of the Illes Balears computed whole by the program's run: the regional scale and
// minimums, and the deductions at their income limits, each figure worked out by hand from the
// Manual práctico de Renta 2022 (AEAT).
#include <gtest/gtest.h>

#include <QDate>
#include <string>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using Baleares = Autonomico;

// The regional scale (Manual práctico de Renta 2022, gravamen autonómico, Illes Balears,
// https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c15-calculo-impuesto-determinacion-cuotas-integras/gravamen-base-liquidable-general/gravamen-autonomico/comunidad-autonoma-illes-balears.html)
// less the quota of the regional minimum of 6105 for every taxpayer, 6105 x 9.5 % = 579.98
// (Manual práctico de Renta 2022, cap. 14, Illes Balears, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c14-adecuacion-impuesto-circunstancias-personales/minimo-autonomico-personal-familiar/comunidad-autonoma-illes-balears.html).
TEST_F(Baleares, ScaleAtTheEdgesOfItsBracketsLessTheRegionalMinimum) {
  const struct {
    Currency base, cuota;
  } casos[] = {
      {10000, 370.02_eur},      // 950
      {14000, 840.02_eur},      // 950 + 4000 x 11.75 %
      {18000, 1310.02_eur},     // 1890
      {24000, 2195.02_eur},     // 1890 + 6000 x 14.75 %
      {30000, 3080.02_eur},     // 3660
      {40000, 4855.02_eur},     // 3660 + 10000 x 17.75 %
      {48000, 6275.02_eur},     // 6855
      {60000, 8585.02_eur},     // 6855 + 12000 x 19.25 %
      {70000, 10510.02_eur},    // 11090
      {80000, 12710.02_eur},    // 11090 + 10000 x 22 %
      {90000, 14910.02_eur},    // 15490
      {100000, 17210.02_eur},   // 15490 + 10000 x 23 %
      {120000, 21810.02_eur},   // 22390
      {150000, 29010.02_eur},   // 22390 + 30000 x 24 %
      {175000, 35010.02_eur},   // 35590
      {200000, 41260.02_eur},   // 35590 + 25000 x 25 %, above the top limit
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("04");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_MIN_CONTRIBUYENTE_AUT), 6105);
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
  }
}

// The age increases of the regional minimum: 6105 + 1265 from 65, + 1540 more from 75. With a
// base of 30000 (3660): 6105 + 1265 = 7370 gives 700.15, 8910 gives 846.45.
TEST_F(Baleares, MinimumByAge) {
  const struct {
    QDate nacimiento;
    Currency minimo, cuota;
  } casos[] = {{QDate(1952, 3, 1), 7370, 2959.85_eur}, {QDate(1942, 3, 1), 8910, 2813.55_eur}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nacimiento.year());
    Registro("04", k.nacimiento);
    BaseGeneral(30000);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_MIN_CONTRIBUYENTE_AUT), k.minimo);
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
  }
}

// The disability of the taxpayers and members: 88 each for a physical 33 % to 64 %, 165 for a
// psychic one, when the general and savings bases do not exceed 33000 (Manual práctico de Renta
// 2022, Illes Balears, declarantes con discapacidad física, psíquica o sensorial o con descendientes
// con esta condición, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-illes-balears/declarantes-discapacidad-descendientes-condicion.html).
TEST_F(Baleares, DisabilityOfEveryRowWithinTheLimit) {
  const struct {
    const char* nombre;
    Currency base;
    int fisicas, psiquicas;  // rows of one person each
    Currency deduccion;
  } casos[] = {
      {"two physical rows", 20000, 2, 0, 176},
      {"a psychic row at the limit", 33000, 0, 1, 165},
      {"a psychic row a cent above", 33000.01_eur, 0, 1, 0},
      {"a physical row a cent above", 33000.01_eur, 1, 0, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("04");
    BaseGeneral(k.base);
    for (int i = 0; i < k.fisicas; ++i) Fila(4, {{"MinusvalidoBaleares", 1}});
    for (int i = 0; i < k.psiquicas; ++i) Fila(4, {{"MinusvalidoBalearesPsiquico", 1}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_DISCAPACIDAD_BALEARES), k.deduccion);
  }
}

// The rise of variable mortgage interest over 2021, at most 250, when the bases do not exceed
// 33000 (Manual práctico de Renta 2022, Illes Balears, compensar el incremento del coste de los
// préstamos hipotecarios con tipo de interés variable, https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-illes-balears/compensar-incremento-coste-prestamos-tipo-variable.html).
TEST_F(Baleares, MortgageInterestRiseAtTheLimit) {
  const struct {
    Currency base, actual, anterior, deduccion;
  } casos[] = {{20000, 1000, 900, 100}, {33000, 1200, 800, 250}, {33000.01_eur, 1200, 800, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("04");
    BaseGeneral(k.base);
    Fila(4, {{"InteresesEjerActualBaleares", k.actual}, {"InteresesEjerAnteriorBaleares", k.anterior}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_HIPOTECA_VARIABLE_BALEARES), k.deduccion);
  }
}

// Limits that the general and savings bases may not exceed ("no supere"), at them and a cent past
// them (Manual práctico de Renta 2022, Illes Balears): 30000 for half of the sustainability works
// of the dwelling, 1000 of 2000; 12500 for 15 % of a sports patronage of 1000; 33000 for 15 % of
// the rent of 2000 of a tenant under 36.
TEST_F(Baleares, EachDeductionAtAndJustPastItsIncomeLimit) {
  const struct {
    const char* nombre;
    Currency limite;
    const char* campo;
    Currency valor;
    int casilla;
    Currency importe;
  } deducciones[] = {
      {"sustainability works", 30000, "MejoraViviendaBaleares", 2000, casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES,
       1000},
      {"sports patronage", 12500, "DonacionesDeportivasBaleares", 1000, casilla::DED_MECENAZGO_DEPORTIVO_BALEARES, 150},
      {"rent of the young", 33000, "AlquilerViviendaBaleares", 2000, casilla::DED_ALQUILER_COLECTIVOS_BALEARES, 300},
  };
  for (const auto& d : deducciones)
    for (const Currency base : {d.limite, d.limite + 0.01_eur}) {
      SCOPED_TRACE(std::string(d.nombre) + " " + base.TextoC().toStdString());
      Registro("04", QDate(1990, 3, 1));
      BaseGeneral(base);
      Fila(4, {{d.campo, d.valor}});
      ASSERT_TRUE(Calcular());
      EXPECT_EQ(Caja(d.casilla), base == d.limite ? d.importe : Currency());
    }
}

// Sports patronage of a whole year: 15 %, at most 660 (600 only for a taxpayer who died before 31
// December 2022) (Manual práctico de Renta 2022, Illes Balears, por donaciones, cesiones de uso o
// contratos de comodato y convenios de colaboración, relativos al mecenazgo deportivo,
// https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-illes-balears/donaciones-cesiones-comodato-cv-colaboracion-deportivo.html).
TEST_F(Baleares, SportsPatronageCappedAt660ForTheWholeYear) {
  const struct {
    Currency donacion, deduccion;
  } casos[] = {{4000, 600}, {4400, 660}, {5000, 660}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.donacion.TextoC().toStdString());
    Registro("04");
    BaseGeneral(12500);  // the income limit, whose regional quota of 663.77 holds the whole cap
    Fila(4, {{"DonacionesDeportivasBaleares", k.donacion}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_MECENAZGO_DEPORTIVO_BALEARES), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
