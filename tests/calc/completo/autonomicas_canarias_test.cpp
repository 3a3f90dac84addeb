// Taxpayers of Canarias computed whole by the program's run: the regional scale at the edges of
// its brackets, and the deductions at their income limits, each figure worked out by hand from the
// Manual práctico de Renta 2022 (AEAT).
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using Canarias = Autonomico;

// The regional scale (Manual práctico de Renta 2022, gravamen autonómico, Canarias,
// https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c15-calculo-impuesto-determinacion-cuotas-integras/gravamen-base-liquidable-general/gravamen-autonomico/comunidad-autonoma-canarias.html):
// the quota of the base less that of the minimum, 5550 x 9 % = 499.50.
TEST_F(Canarias, ScaleAtTheEdgesOfItsBrackets) {
  const struct {
    Currency base, cuota;
  } casos[] = {
      {13010, 671.40_eur},      // 1170.90
      {16000, 1015.25_eur},     // 1170.90 + 2990 x 11.5 %
      {18468, 1299.07_eur},     // 1798.57
      {25000, 2213.55_eur},     // 1798.57 + 6532 x 14 %
      {34327, 3519.33_eur},     // 4018.83
      {44327, 5369.33_eur},     // 4018.83 + 10000 x 18.5 %
      {55276, 7394.89_eur},     // 7894.39, the decree's quota
      {70000, 10855.03_eur},    // 7894.39 + 14724 x 23.5 %
      {90000, 15555.03_eur},    // 16054.53
      {100000, 18055.03_eur},   // 16054.53 + 10000 x 25 %
      {120000, 23055.03_eur},   // 23554.53
      {150000, 30855.03_eur},   // 23554.53 + 30000 x 26 %, above the top limit
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("05");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
  }
}

// The births of the year by their order: 240 for the first or second child (Manual práctico de
// Renta 2022, Canarias, nacimiento o adopción de hijos, disposición adicional cuarta.Tres), for each
// child: two rows of one child each and one row of two children alike give 480.
TEST_F(Canarias, BirthsAreAddedOverTheRows) {
  for (int filas : {1, 2}) {
    SCOPED_TRACE(filas);
    Registro("05");
    BaseGeneral(30000);
    if (filas == 1) {
      Fila(5, {{"HijosCanarias", 2}, {"NumeroOrdenCanarias", 1}});
    } else {
      Fila(5, {{"HijosCanarias", 1}, {"NumeroOrdenCanarias", 1}});
      Fila(5, {{"HijosCanarias", 1}, {"NumeroOrdenCanarias", 2}});
    }
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_NACIMIENTO_CANARIAS), 480);
    EXPECT_EQ(Caja(casilla::NACIMIENTOS_PRIMERO_SEGUNDO_CANARIAS), 2);
  }
}

// The family and rent limits are sums of the general and savings bases that may not exceed ("no
// sea superior a") them: 42900 for the disabled taxpayer's 360 (Manual práctico de Renta 2022,
// Canarias, contribuyentes con discapacidad y mayores de 65 años, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-canarias/contribuyentes-discapacidad-mayores-65-anos.html),
// 22000 for 24 % of the rent, at most 720 (alquiler de vivienda habitual, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-canarias/alquiler-vivienda-habitual.html),
// 24000 for 25 % of the rent linked to a transfer in payment, at most 1200
// (arrendamiento-vivienda-habitual-vinculado-operaciones-pago.html of the same chapter).
TEST_F(Canarias, LimitsThatTheBasesMayNotExceed) {
  const struct {
    const char* nombre;
    Currency base;
    const char* campo;
    Currency valor;
    int casilla;
    Currency deduccion;
  } casos[] = {
      {"disabled taxpayer inside", 30000, "MinusvalidoCanarias", 1, casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS,
       360},
      {"disabled taxpayer at the limit", 42900, "MinusvalidoCanarias", 1,
       casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS, 360},
      {"disabled taxpayer a cent above", 42900.01_eur, "MinusvalidoCanarias", 1,
       casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS, 0},
      {"rent inside", 15000, "AlquilerCanarias", 2000, casilla::DED_ALQUILER_CANARIAS, 480},
      {"rent at the limit", 22000, "AlquilerCanarias", 3000, casilla::DED_ALQUILER_CANARIAS, 720},
      {"rent a cent above", 22000.01_eur, "AlquilerCanarias", 3000, casilla::DED_ALQUILER_CANARIAS, 0},
      {"rent not above a tenth of the base", 22000, "AlquilerCanarias", 2200, casilla::DED_ALQUILER_CANARIAS, 0},
      {"transfer in payment inside", 20000, "AlquilerDacionPagoCanarias", 2000, casilla::DED_DACION_PAGO_CANARIAS, 500},
      {"transfer in payment at the limit", 24000, "AlquilerDacionPagoCanarias", 6000, casilla::DED_DACION_PAGO_CANARIAS,
       1200},
      {"transfer in payment a cent above", 24000.01_eur, "AlquilerDacionPagoCanarias", 4000,
       casilla::DED_DACION_PAGO_CANARIAS, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("05");
    BaseGeneral(k.base);
    Fila(5, {{k.campo, k.valor}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(k.casilla), k.deduccion);
  }
}

// The move to another island for work: 300 while the general and savings bases do not exceed ("no
// sea superior a") 39000 in an individual return and 52000 in a joint one, not the 42900 / 57200 of
// the family deductions (Manual práctico de Renta 2022, Canarias, por trasladar la residencia
// habitual a otra isla del Archipiélago, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-canarias/trasladar-residencia-habitual-otra-isla-ae.html).
// Work income of 30000 with no social security gives 28000 net (less the 2000 of other expenses),
// the rest of the base is movable capital; the cap, the quota of the work income, is far above 300.
TEST_F(Canarias, MoveToAnotherIslandWithinItsOwnLimit) {
  const struct {
    const char* nombre;
    bool conjunta;
    Currency capital, deduccion;
  } casos[] = {
      {"individual inside", false, 5000, 300},
      {"individual at 39000", false, 11000, 300},
      {"individual a cent above", false, 11000.01_eur, 0},
      {"individual at the family limit", false, 14900, 0},
      {"joint at 52000", true, 24000, 300},
      {"joint a cent above", true, 24000.01_eur, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    if (k.conjunta) {
      Registro("05", QDate(1980, 3, 1), 0, "C-Conjunta", "C-Casado");
      Conyuge(QDate(1982, 5, 1));
    } else {
      Registro("05");
    }
    Trabajo(30000, Currency());
    BaseGeneral(k.capital);
    Fila(5, {{"TrasladoIslasCanarias", "Sí"}});
    ASSERT_TRUE(Calcular());
    const QString columna = k.conjunta ? QStringLiteral("  ") : QStringLiteral("A ");
    EXPECT_EQ(Caja(casilla::BI_GENERAL, columna), Currency(28000) + k.capital);
    EXPECT_EQ(Caja(casilla::DED_TRASLADO_ISLA_CANARIAS, columna), k.deduccion);
  }
}

// The price rise, for every taxpayer by the general and savings bases: 225 below (inferior a)
// 20000, 175 from 20000 and below 25000, 125 from 25000 and below 30000, nothing from 30000 on
// (Manual práctico de Renta 2022, Canarias, por el alza de precios, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-canarias/alza-precios.html).
TEST_F(Canarias, PriceRiseByTheBandsOfTheBases) {
  const struct {
    Currency base, deduccion;
  } casos[] = {{19999.99_eur, 225}, {20000, 175}, {24999.99_eur, 175}, {25000, 125}, {29999.99_eur, 125}, {30000, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("05");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALZA_PRECIOS_CANARIAS), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
