// Taxpayers of Cantabria computed whole by the program's run: the regional scale at the edges of
// its brackets, and the deductions at their income limits, each figure worked out by hand from the
// Manual práctico de Renta 2022 (AEAT).
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using Cantabria = Autonomico;

// The regional scale (Manual práctico de Renta 2022, gravamen autonómico, Cantabria,
// https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c15-calculo-impuesto-determinacion-cuotas-integras/gravamen-base-liquidable-general/gravamen-autonomico/comunidad-autonoma-cantabria.html)
// less the quota of the minimum, 5550 x 9.5 % = 527.25.
TEST_F(Cantabria, ScaleAtTheEdgesOfItsBrackets) {
  const struct {
    Currency base, cuota;
  } casos[] = {
      {12450, 655.50_eur},      // 1182.75
      {20200, 1585.50_eur},     // 2112.75
      {34000, 3655.50_eur},     // 4182.75
      {40000, 4765.50_eur},     // 4182.75 + 6000 x 18.5 %
      {46000, 5875.50_eur},     // 6402.75
      {50000, 6655.50_eur},     // 6402.75 + 4000 x 19.5 %
      {60000, 8605.50_eur},     // 9132.75
      {70000, 11055.50_eur},    // 9132.75 + 10000 x 24.5 %
      {90000, 15955.50_eur},    // 16482.75
      {100000, 18505.50_eur},   // 16482.75 + 10000 x 25.5 %, above the top limit
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("06");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
  }
}

// The rent of a tenant under 35: 10 %, at most 300, when the bases liquidable less the personal and
// family minimum are below (inferior a) 22946 (Manual práctico de Renta 2022, Cantabria,
// arrendamiento de vivienda habitual por jóvenes, mayores y personas con discapacidad,
// https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-cantabria/arrendamiento-vivienda-habitual-jovenes-mayores-discapacidad.html):
// a base of 28495.99 less 5550 is 22945.99.
TEST_F(Cantabria, RentOfTheYoungBelowTheFamilyLimit) {
  const struct {
    Currency base, renta, deduccion;
  } casos[] = {{20000, 2500, 250}, {28495.99_eur, 3000, 300}, {28495.99_eur, 4000, 300}, {28496, 3000, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE((k.base.TextoC() + " " + k.renta.TextoC()).toStdString());
    Registro("06", QDate(1992, 3, 1));
    BaseGeneral(k.base);
    Fila(6, {{"AlquilerCantabria", k.renta}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_CANTABRIA), k.deduccion);
  }
}

// The single parent's 300 and the birth's 150, when the bases liquidable less the personal and family
// minimum are below 31485 in every return (Manual práctico de Renta 2022, Cantabria, familias
// monoparentales, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-cantabria/familias-monoparentales.html;
// nacimiento y adopción de hijos, https://sede.agenciatributaria.gob.es/Sede/ca_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-cantabria/nacimiento-adopcion-hijos.html).
// A single mother of a child born in 2022: 5550 + 2400 + 2800 = 10750 of minimum, so a base of
// 42234.99 leaves 31484.99 and one of 42235 the limit itself.
TEST_F(Cantabria, SingleParentAndBirthBelowTheirLimit) {
  const struct {
    Currency base, nacimiento, monoparental;
  } casos[] = {{30000, 150, 300}, {42234.99_eur, 150, 300}, {42235, 0, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("06");
    Hijo(QDate(2022, 2, 1));
    BaseGeneral(k.base);
    Fila(6, {{"AplicaMonoparentalCantabria", "Sí"}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), 10750);
    EXPECT_EQ(Caja(casilla::DED_NACIMIENTO_CANTABRIA), k.nacimiento);
    EXPECT_EQ(Caja(casilla::DED_MONOPARENTAL_CANTABRIA), k.monoparental);
  }
}

// The inflation of 2022: 100 in an individual return when the bases liquidable less the personal
// and family minimum are below (inferior a) 22946 (Manual práctico de Renta 2022, Cantabria, para
// mitigar el impacto de la inflación en la adquisición de productos básicos en 2022): a base of
// 28495.99 less 5550 is 22945.99, one of 28496 the limit itself.
TEST_F(Cantabria, InflationBelowTheFamilyLimit) {
  const struct {
    Currency base, deduccion;
  } casos[] = {{20000, 100}, {28495.99_eur, 100}, {28496, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("06");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_INFLACION_CANTABRIA), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
