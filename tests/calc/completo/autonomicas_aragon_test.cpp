// Taxpayers of Aragón computed whole by the program's run: deductions at their limits, each figure
// worked out by hand from the Manual práctico de Renta 2022 (AEAT).
#include <gtest/gtest.h>

#include <QDate>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasAragon = Autonomico;

// The nursery of a child of one: 15 % of 2000 is 300, capped at 250, when the general and savings
// bases are below ("sea inferior a") 35000 (Manual práctico de Renta 2022, Aragón, por gastos de
// guardería de hijos menores de 3 años, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-aragon/gastos-guarderia-hijos-menores-3-anos.html):
// a cent below the limit the deduction is whole, at the limit itself it is gone.
TEST_F(AutonomicasAragon, NurseryBelowItsIncomeLimit) {
  for (const Currency base : {34999.99_eur, Currency(35000)}) {
    SCOPED_TRACE(base.TextoC().toStdString());
    Registro("02");
    Hijo(QDate(2021, 6, 1));
    BDRenta.Execute("UPDATE MiembrosUF SET Guarderias = 2000 WHERE Codigo = '000001'");
    BaseGeneral(base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_GUARDERIA_ARAGON), base < Currency(35000) ? Currency(250) : Currency());
  }
}

// Investments in social-economy entities: 20 % of each, at most 4000 "tanto en tributación
// individual como en tributación conjunta" (Manual práctico de Renta 2022, Aragón, por inversión en
// entidades de la economía social, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-aragon/inversion-entidades-economia-social.html).
// In a joint return the declarant's 10000 gives 2000; with the spouse's 20000 (4000) the 6000 are
// capped at 4000.
TEST_F(AutonomicasAragon, SocialEconomyCappedInAJointReturn) {
  const struct {
    Currency conyuge, deduccion;
  } casos[] = {{0, 2000}, {20000, 4000}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.conyuge.TextoC().toStdString());
    Registro("02", QDate(1980, 3, 1), 0, "C-Conjunta", "C-Casado");
    Conyuge(QDate(1982, 5, 1));
    BaseGeneral(60000);
    Fila(2, {{"EconomiaSocialAragon", 10000}});
    if (k.conyuge > Currency()) Fila(2, {{"EconomiaSocialAragon", k.conyuge}}, "C-Cónyuge");
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ECONOMIA_SOCIAL_ARAGON, "  "), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
