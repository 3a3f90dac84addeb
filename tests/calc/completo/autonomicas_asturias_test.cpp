// Taxpayers of the Principado de Asturias computed whole by the program's run, each figure worked
// out by hand from the Manual práctico de Renta 2022 (AEAT).
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasAsturias = Autonomico;

// Public transport: 100 % of the season tickets, at most 100 for each taxpayer, so in a joint
// return 100 for each spouse with the right (Manual práctico de Renta 2022, Principado de
// Asturias, por gastos de transporte público para residentes en concejos en riesgo de
// despoblación, A. En general, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-principado-asturias/gastos-transporte-publico-residentes-zonas-riesgo.html).
TEST_F(AutonomicasAsturias, TransportCapOfEachSpouseInAJointReturn) {
  const struct {
    const char* nombre;
    Currency declarante, conyuge, deduccion;
  } casos[] = {
      {"both above the cap", 150, 120, 200},
      {"one above, one below", 150, 60, 160},
      {"the declarant alone", 150, 0, 100},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("03", QDate(1980, 3, 1), 0, "C-Conjunta", "C-Casado");
    Conyuge(QDate(1982, 5, 1));
    BaseGeneral(40000);
    Fila(3, {{"GastosTransporteAsturias", k.declarante}});
    if (k.conyuge > Currency()) Fila(3, {{"GastosTransporteAsturias", k.conyuge}}, "C-Cónyuge");
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_TRANSPORTE_RURAL_ASTURIAS, "  "), k.deduccion);
  }
}

// The start as self-employed: 1000 for each taxpayer, so 2000 in a joint return where both
// spouses start (Manual práctico de Renta 2022, Principado de Asturias, para contribuyentes que se
// establezcan como trabajadores por cuenta propia o autónomos en concejos en riesgo de
// despoblación, https://sede.agenciatributaria.gob.es/Sede/ca_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-principado-asturias/contribuyentes-que-se-establezcan-autonomos-riesgo.html).
TEST_F(AutonomicasAsturias, SelfEmployedStartOfEachSpouseInAJointReturn) {
  const struct {
    const char* nombre;
    bool conyuge;
    Currency deduccion;
  } casos[] = {{"both spouses", true, 2000}, {"the declarant alone", false, 1000}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("03", QDate(1980, 3, 1), 0, "C-Conjunta", "C-Casado");
    Conyuge(QDate(1982, 5, 1));
    BaseGeneral(40000);
    Fila(3, {{"InicioActividadAsturias", "Sí"}});
    if (k.conyuge) Fila(3, {{"InicioActividadAsturias", "Sí"}}, "C-Cónyuge");
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_AUTONOMOS_RURAL_ASTURIAS, "  "), k.deduccion);
  }
}

// The start as self-employed needs bases of at most 35000 in an individual return, whatever the
// rent: an urban rent, whose own limit is 26000, does not lower it (model 100 help for 2022,
// Principado de Asturias, 10.3.16, https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-ayuda-presentacion/irpf-2022/10-cumplimentacion-irpf-deducciones-autonomicas/10_3-principado-asturias/10_3_16-contribuyentes-que-se-establezcan-trabajadores.html).
TEST_F(AutonomicasAsturias, SelfEmployedStartBesideAnUrbanRentAtItsOwnLimit) {
  const struct {
    Currency base, inicio, alquiler;
  } casos[] = {
      {30000, 1000, 0},         // past the rent's 26000: no rent deduction
      {35000, 1000, 0},
      {35000.01_eur, 0, 0},
      {20000, 1000, 300},       // 10 % of the rent of 3000
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("03");
    BaseGeneral(k.base);
    Fila(3, {{"InicioActividadAsturias", "Sí"}, {"AlquilerViviendaAsturias", 3000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_AUTONOMOS_RURAL_ASTURIAS), k.inicio);
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_ASTURIAS), k.alquiler);
  }
}

// The dwelling in a council at risk of depopulation: 5 % of what was paid, 10 % for a taxpayer
// of 35 or younger, of a large family or of a single-parent family (Manual práctico de Renta
// 2022, Principado de Asturias, por adquisición o rehabilitación de vivienda habitual en concejos
// en riesgo de despoblación, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-principado-asturias/adqu-rehabilit-vivienda-habitual-zonas-despoblamiento.html):
// a single parent of 52 with a child of 10, 10 % of 8000.
TEST_F(AutonomicasAsturias, RuralDwellingOfASingleParent) {
  const struct {
    const char* nombre;
    bool monoparental;
    Currency deduccion;
  } casos[] = {{"single parent", true, 800}, {"no single-parent family", false, 400}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("03", QDate(1970, 3, 1));
    Hijo(QDate(2012, 9, 1));
    BaseGeneral(30000);
    Fila(3, {{"ViviendaRuralDespoblaAsturias", 8000}, {"AplicaMonoParenAsturias", k.monoparental ? "Sí" : "No"}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_VIVIENDA_RURAL_ASTURIAS), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
