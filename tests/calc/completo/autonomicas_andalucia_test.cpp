// Taxpayers of Andalucía computed whole by the program's run: the regional scale and minimums, and
// the deductions at their income limits, each figure worked out by hand from the Manual práctico de
// Renta 2022 (AEAT).
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <string>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using Andalucia = Autonomico;

// The regional scale (Manual práctico de Renta 2022, gravamen autonómico, Andalucía,
// https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c15-calculo-impuesto-determinacion-cuotas-integras/gravamen-base-liquidable-general/gravamen-autonomico/comunidad-autonoma-andalucia.html)
// less the quota of the regional minimum, 5790 x 9.5 % = 550.05.
TEST_F(Andalucia, ScaleAtTheEdgesOfItsBrackets) {
  const struct {
    Currency base, cuota;
  } casos[] = {
      {10000, 399.95_eur},     // 950
      {13000, 684.95_eur},     // 1235
      {17000, 1164.95_eur},    // 1235 + 4000 x 12 %
      {21100, 1656.95_eur},    // 2207
      {30000, 2991.95_eur},    // 2207 + 8900 x 15 %
      {35200, 3771.95_eur},    // 4322
      {50000, 6509.95_eur},    // 4322 + 14800 x 18.5 %
      {60000, 8359.95_eur},    // 8910
      {70000, 10609.95_eur},   // 8910 + 10000 x 22.5 %, above the top limit
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("01");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
  }
}

// The regional minimums (Manual práctico de Renta 2022, cap. 14, cuadro comparativo, Andalucía):
// 5790, + 1200 from 65, + 1460 from 75, + 3130 for a disability of 33 % to 64 %, 9390 and 3130 of
// assistance from 65 %, 2510 for the first descendant and 2920 more under 3. With a base of 30000,
// 3542 less the minimum's quota.
TEST_F(Andalucia, MinimumsWhereTheyDifferFromTheStates) {
  CuotaConMinimos("01", {
      {"70 years old", QDate(1952, 3, 1), 0, QDate(), 2877.95_eur},           // 6990 x 9.5 % = 664.05
      {"80 years old", QDate(1942, 3, 1), 0, QDate(), 2739.25_eur},           // 8450: 802.75
      {"disabled 40 %", QDate(1980, 3, 1), 40, QDate(), 2694.60_eur},         // 8920: 847.40
      {"disabled 70 %", QDate(1980, 3, 1), 70, QDate(), 1669.80_eur},         // 18310: 1235 + 5310 x 12 %
      {"a child of 10", QDate(1980, 3, 1), 0, QDate(2012, 9, 1), 2753.50_eur},  // 8300: 788.50
      {"a child of 1", QDate(1980, 3, 1), 0, QDate(2021, 9, 1), 2476.10_eur},   // 11220: 1065.90
  });
}

// The rent of the habitual dwelling of a tenant under 35: 15 %, at most 600 (900 for a disabled
// tenant), when the general and savings bases are not above 25000 (Manual práctico de Renta 2022,
// Andalucía, por cantidades invertidas en el alquiler de vivienda habitual, art. 10 Ley 5/2021:
// "no sea superior a 25.000 euros en tributación individual").
TEST_F(Andalucia, RentAtTheIncomeLimit) {
  const struct {
    Currency base, renta, deduccion;
  } casos[] = {{20000, 3000, 450}, {25000, 3000, 450}, {25000, 5000, 600}, {25000.01_eur, 3000, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE((k.base.TextoC() + " " + k.renta.TextoC()).toStdString());
    Registro("01", QDate(1990, 3, 1));
    BaseGeneral(k.base);
    Fila(1, {{"AlquilerAndalucia", k.renta}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_ANDALUCIA), k.deduccion);
  }
}

// A spouse who died in the year is not in the survivor's joint return: his disability neither
// makes the rent a disabled tenant's (600, not 900, for a young survivor) nor qualifies a survivor
// who is neither young nor old nor disabled.
TEST_F(Andalucia, ASpouseWhoDiedTakesNoPartInTheRent) {
  const struct {
    QDate nacimiento;
    Currency deduccion;
  } casos[] = {{QDate(1990, 3, 1), 600}, {QDate(1972, 3, 1), 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nacimiento.year());
    Registro("01", k.nacimiento, 0, "C-Conjunta", "C-Casado");
    Conyuge(QDate(1985, 5, 1), 50, QDate(2022, 6, 1));
    BaseGeneral(20000);
    Fila(1, {{"AlquilerAndalucia", 6000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_ANDALUCIA, "  "), k.deduccion);
  }
}

// International adoption: 600 for each child when the bases do not exceed 80000 (Manual práctico
// de Renta 2022, Andalucía, adopción de hijos en el ámbito internacional, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-andalucia/adopcion-hijos-ambito-internacional.html).
TEST_F(Andalucia, InternationalAdoptionAtTheIncomeLimit) {
  const struct {
    Currency base, deduccion;
  } casos[] = {{50000, 600}, {80000, 600}, {80000.01_eur, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("01");
    BaseGeneral(k.base);
    Fila(1, {{"AdopcionInternacionalAndalucia", 1}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ADOPCION_INTERNACIONAL_ANDALUCIA), k.deduccion);
  }
}

// The dwelling of the young: 5 % of what was paid, within 9040, when the buyer is under 35; in a
// joint return one young spouse is enough for the whole amount (Manual práctico de Renta 2022,
// Andalucía, inversión en vivienda habitual que tenga la consideración de protegida y por las
// personas jóvenes, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-andalucia/inversion-vivienda-habitual-protegida-personas-jovenes.html).
// A joint return without a spouse has no young spouse.
TEST_F(Andalucia, DwellingOfTheYoungInAJointReturn) {
  const struct {
    const char* nombre;
    QDate nacimiento;
    bool conyuge;
    Currency deduccion;
  } casos[] = {
      {"a single parent of 40", QDate(1982, 3, 1), false, 0},
      {"a single parent of 30", QDate(1992, 3, 1), false, 250},
      {"a young spouse and one of 40", QDate(1992, 3, 1), true, 250},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("01", k.nacimiento, 0, "C-Conjunta", k.conyuge ? "C-Casado" : "S-Soltero");
    if (k.conyuge)
      Conyuge(QDate(1982, 5, 1));
    else
      Hijo(QDate(2012, 9, 1));
    BaseGeneral(20000);
    Fila(1, {{"ViviendaAndalucia", 5000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA, "  "), k.deduccion);
  }
}

// Every income limit that the bases may not exceed ("no supere", Manual práctico de Renta 2022,
// Andalucía): exactly at the limit the deduction is whole, a cent above it is gone. 25000 for the
// dwelling of the young (5 % of 5000), the disabled taxpayer (150) and the birth (200) (arts. 9,
// 16 and 11); 80000 for the single parent (100) and the assistance to a disabled person (100)
// (arts. 13 and 18).
TEST_F(Andalucia, EachDeductionAtAndJustPastItsIncomeLimit) {
  const struct {
    const char* nombre;
    Currency limite;
    int discapacidad;
    std::function<void()> datos;
    int casilla;
    Currency importe;
  } deducciones[] = {
      {"dwelling of the young", 25000, 0, [&] { Fila(1, {{"ViviendaAndalucia", 5000}}); }, 430, 250},
      {"disabled taxpayer", 25000, 40, [] {}, 427, 150},
      {"birth", 25000, 0, [&] { Hijo(QDate(2022, 5, 1)); }, 784, 200},
      {"single parent", 80000, 0,
       [&] {
         Hijo(QDate(2012, 9, 1));
         Fila(1, {{"AplicaMonoParentalAndalucia", "Sí"}});
       },
       708, 100},
      {"assistance", 80000, 0, [&] { Fila(1, {{"DiscapacitadosAndalucia", 1}}); }, 422, 100},
  };
  for (const auto& d : deducciones)
    for (const Currency base : {d.limite, d.limite + 0.01_eur}) {
      SCOPED_TRACE(std::string(d.nombre) + " " + base.TextoC().toStdString());
      Registro("01", QDate(1990, 3, 1), d.discapacidad);
      BaseGeneral(base);
      d.datos();
      ASSERT_TRUE(Calcular());
      EXPECT_EQ(Caja(d.casilla), base == d.limite ? d.importe : Currency());
    }
}

// Shares of a company: 20 % of what was invested, at most 4000 (Manual práctico de Renta 2022,
// Andalucía, inversión en la adquisición de acciones y participaciones sociales, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-andalucia/inversion-adquisicion-acciones-participaciones-sociales.html).
// 10000 gives 2000; 20000 gives 4000, the cap itself; 30000 would give 6000 and is capped.
TEST_F(Andalucia, SharesAtTheGeneralRateAndCap) {
  const struct {
    Currency invertido, deduccion;
  } casos[] = {{10000, 2000}, {20000, 4000}, {30000, 4000}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.invertido.TextoC().toStdString());
    Registro("01");
    BaseGeneral(60000);
    Fila(1, {{"AdqAccionesAndalucia", k.invertido}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ACCIONES_ANDALUCIA), k.deduccion);
  }
}

// Household help of a head of the household of 75 or more needs no work income: 20 % of the
// employer's contributions, at most 500 (Manual práctico de Renta 2022, Andalucía, por ayuda
// doméstica, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-andalucia/ayuda-domestica.html).
// A taxpayer with movable-capital income alone: 75 on 31 December gives 20 % of 1000, and of 3000
// the cap; at 74 neither age nor work income qualifies him.
TEST_F(Andalucia, HouseholdHelpFromSeventyFiveWithoutWorkIncome) {
  const struct {
    QDate nacimiento;
    Currency pagado, deduccion;
  } casos[] = {{QDate(1947, 3, 1), 1000, 200}, {QDate(1947, 3, 1), 3000, 500}, {QDate(1948, 3, 1), 1000, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE((k.nacimiento.toString(Qt::ISODate) + " " + k.pagado.TextoC()).toStdString());
    Registro("01", k.nacimiento);
    BaseGeneral(20000);
    Fila(1, {{"AyudaDomesticaAndalucia", k.pagado}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_AYUDA_DOMESTICA_ANDALUCIA), k.deduccion);
  }
}

// Education expenses of a child: 15 % of 2000 is 300, capped at 150 for each descendant, when the
// bases are not greater than 80000 (Manual práctico de Renta 2022, Andalucía, por gastos
// educativos, https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-andalucia/gastos-educativos-nueva.html).
TEST_F(Andalucia, EducationExpensesAtTheIncomeLimit) {
  for (const Currency base : {Currency(80000), 80000.01_eur}) {
    SCOPED_TRACE(base.TextoC().toStdString());
    Registro("01");
    Hijo(QDate(2012, 9, 1));
    BDRenta.Execute("UPDATE MiembrosUF SET MaterialEscolar = 2000 WHERE Codigo = '000001'");
    BaseGeneral(base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_GASTOS_EDUCATIVOS_ANDALUCIA), base == Currency(80000) ? Currency(150) : Currency());
  }
}

}  // namespace
}  // namespace vex::prueba
