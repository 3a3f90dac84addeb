// Taxpayers of Castilla-La Mancha computed whole by the program's run: the regional scale at the
// edges of its brackets, and the deductions at their income limits, each figure worked out by hand
// from the Manual práctico de Renta 2022 (AEAT).
#include <gtest/gtest.h>

#include <QDate>
#include <initializer_list>
#include <string>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

class CastillaLaMancha : public Autonomico {
 protected:
  // A single taxpayer of 42 with work income that no reduction lowers: the general base is the
  // income less the 2000 of other expenses.
  void Trabajador(Currency ingresos) {
    Registro("07");
    Trabajo(ingresos, Currency());
  }
};

// The regional scale (Manual práctico de Renta 2022, gravamen autonómico, Castilla-La Mancha,
// https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c15-calculo-impuesto-determinacion-cuotas-integras/gravamen-base-liquidable-general/gravamen-autonomico/comunidad-autonoma-castilla-mancha.html):
// the quota of the base less that of the minimum, 5550 x 9.5 % = 527.25.
TEST_F(CastillaLaMancha, ScaleAtTheEdgesOfItsBrackets) {
  const struct {
    Currency base, cuota;
  } casos[] = {
      {8000, 232.75_eur},             // 760 - 527.25
      {12450, 655.50_eur},            // 1182.75
      {16000, 1081.50_eur},           // 1182.75 + 3550 x 12 %
      {20200, 1585.50_eur},           // 2112.75
      {30000, 3055.50_eur},           // 2112.75 + 9800 x 15 %
      {35200, 3835.50_eur},           // 4362.75
      {50000, 6573.50_eur},           // 4362.75 + 14800 x 18.5 %
      {60000, 8423.50_eur},           // 8950.75
      {80000, 12923.50_eur},          // 8950.75 + 20000 x 22.5 %, above the top limit
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("07");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::BI_GENERAL_REDUCCIONES), k.base);
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
  }
}

// The rent linked to a transfer of the dwelling in payment of its mortgage: 15 % of the rent, at
// most 450, when the general and savings bases less the descendant minimum do not exceed 12500
// (Manual práctico de Renta 2022, Castilla-La Mancha, arrendamiento de vivienda habitual vinculado
// a determinadas operaciones de dación en pago, https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-castilla-mancha/arrendamiento-vivienda-habitual-vinculado-dacion-pago.html).
TEST_F(CastillaLaMancha, RentLinkedToATransferInPayment) {
  const struct {
    Currency base, renta, deduccion;
  } casos[] = {
      {10000, 2000, 300},          // within the limit: 15 % of 2000
      {12500, 3000, 450},          // at the limit: 450 of 3000
      {12500, 4000, 450},          // the cap
      {12500.01_eur, 3000, 0},     // a cent above it
  };
  for (const auto& k : casos) {
    SCOPED_TRACE((k.base.TextoC() + " " + k.renta.TextoC()).toStdString());
    Registro("07");
    BaseGeneral(k.base);
    Fila(7, {{"AlquilerRestoMancha", k.renta}, {"TipoAlquilerMancha", 1}, {"NIF", "12345678Z"}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::ALQUILER_DACION_PAGO_MANCHA), k.renta);
    EXPECT_EQ(Caja(casilla::DED_DACION_PAGO_MANCHA), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_MANCHA), k.deduccion);
  }
  // Two rows of the same kind add their rents: 1000 + 1500 at 15 %.
  Registro("07");
  BaseGeneral(10000);
  Fila(7, {{"AlquilerRestoMancha", 1000}, {"TipoAlquilerMancha", 1}, {"NIF", "12345678Z"}});
  Fila(7, {{"AlquilerRestoMancha", 1500}, {"TipoAlquilerMancha", 1}, {"NIF", "12345678Z"}});
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Caja(casilla::ALQUILER_DACION_PAGO_MANCHA), 2500);
  EXPECT_EQ(Caja(casilla::DED_DACION_PAGO_MANCHA), 375);
}

// The move of the habitual residence for work to a sparsely populated zone: 500 for each person who
// moved, in the year of the move and in the next; the move of the year needs the bases liquidable
// below 22946; at most the regional quota of the work and activity income (Manual práctico de
// Renta 2022, Castilla-La Mancha, traslado de vivienda habitual, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-castilla-mancha/traslado-vivienda-habitual.html).
TEST_F(CastillaLaMancha, MoveOfTheHabitualResidence) {
  const struct {
    const char* nombre;
    Currency ingresos;
    int anio;
    Currency deduccion;
  } casos[] = {
      // Base 22945.99, quota 2112.75 + 2745.99 x 15 % - 527.25 = 1997.40.
      {"moved this year, a cent below the limit", 24945.99_eur, 2022, 500},
      {"moved this year, at the limit", 24946, 2022, 0},
      {"moved the year before, whatever the base", 24946, 2021, 500},
      {"moved two years before", 24946, 2020, 0},
      // Work of 15000 less 2000 and a reduction of 5565 - 1.5 x 1885 = 2737.50: base 10262.50, quota
      // 974.94 - 527.25 = 447.69, all of it from work.
      {"within the quota of the work income", 15000, 2022, 447.69_eur},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Trabajador(k.ingresos);
    Fila(7, {{"TrasladoViviendaMancha", k.anio}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_TRASLADO_VIVIENDA_MANCHA), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_MANCHA), k.deduccion);
  }
}

// A couple filing jointly who both moved in the year: 500 each, 1000. The declarant's work of 20000
// is 18000 net, the spouse's 13000 is 13000 - 2000 - 5565 = 5435: a joint base of 23435, less the
// joint reduction of 3400, 20035 liquidable, below 31485; its quota 2092.95 - 527.25 = 1565.70 is
// all from work.
TEST_F(CastillaLaMancha, AMoveOfBothSpousesInTheJointReturn) {
  Registro("07", QDate(1980, 3, 1), 0, "C-Conjunta", "C-Casado");
  Conyuge(QDate(1982, 5, 1));
  Trabajo(20000, Currency());
  Trabajo(13000, Currency(), "C-Cónyuge");
  Fila(7, {{"TrasladoViviendaMancha", 2022}}, "D-Declarante", "C-Cónyuge");
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Caja(casilla::DED_TRASLADO_VIVIENDA_MANCHA, "  "), 1000);
}

// The inflation deduction: the amount paid within a cap by the general and savings bases, below
// (inferior a) 30000, 21000 and 12500 (Manual práctico de Renta 2022, Castilla-La Mancha, para
// compensar los efectos de la inflación, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-castilla-mancha/compensar-efectos-inflacion.html).
TEST_F(CastillaLaMancha, InflationByTheBasesBelowEachLimit) {
  const struct {
    Currency base, deduccion;
  } casos[] = {{12499.99_eur, 200}, {12500, 150}, {20999.99_eur, 150}, {21000, 100}, {29999.99_eur, 100}, {30000, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("07");
    BaseGeneral(k.base);
    Fila(7, {{"InflacionMancha", 500}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_INFLACION_MANCHA), k.deduccion);
  }
}

// The family deductions when the general and savings bases do not exceed 27000 in an individual
// return, at the limit and a cent past it (Manual práctico de Renta 2022, Castilla-La Mancha, por
// nacimiento o adopción de hijos: 100 for the first child; por discapacidad del contribuyente: 300
// from 65 %).
TEST_F(CastillaLaMancha, FamilyDeductionsAtAndJustPastTheirIncomeLimit) {
  const struct {
    const char* nombre;
    int discapacidad;
    bool hijo;
    int casilla;
    Currency importe;
  } deducciones[] = {{"birth of a first child", 0, true, casilla::DED_NACIMIENTO_MANCHA, 100},
                     {"disabled taxpayer", 65, false, casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA, 300}};
  for (const auto& d : deducciones)
    for (const Currency base : {Currency(27000), 27000.01_eur}) {
      SCOPED_TRACE(std::string(d.nombre) + " " + base.TextoC().toStdString());
      Registro("07", QDate(1980, 3, 1), d.discapacidad);
      if (d.hijo) Hijo(QDate(2022, 5, 1));
      BaseGeneral(base);
      ASSERT_TRUE(Calcular());
      EXPECT_EQ(Caja(d.casilla), base == Currency(27000) ? d.importe : Currency());
    }
}

// The taxpayer's disability deduction and that for disabled ascendants or descendants exclude each
// other only for one same person: 300 for each taxpayer of 65 % and 300 for each such relative giving
// the disability minimum, so a disabled taxpayer with a disabled child has 300 + 300 (Manual práctico
// de Renta 2022, Castilla-La Mancha, por discapacidad de ascendientes o descendientes, incompatibilidad,
// https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-castilla-mancha/discapacidad-ascendientes-descendientes.html).
TEST_F(CastillaLaMancha, TheTwoDisabilityDeductionsForDifferentPersons) {
  const struct {
    const char* nombre;
    bool conjunta;
    int declarante, conyuge, hijo, hijos;
    Currency contribuyentes, familiares;  // boxes 147 and 148
  } casos[] = {
      {"disabled taxpayer and child, individual", false, 65, 0, 65, 1, 300, 300},
      {"disabled taxpayer and two disabled children, individual", false, 65, 0, 65, 2, 300, 600},
      {"disabled taxpayer, child of 64 %", false, 65, 0, 64, 1, 300, 0},
      {"disabled child alone, individual", false, 0, 0, 65, 1, 0, 300},
      // The child of the unit gives the relatives' deduction in the joint column, not the taxpayer's.
      {"disabled declarant and child, joint", true, 65, 0, 65, 1, 300, 300},
      {"both spouses and the child, joint", true, 65, 70, 65, 1, 600, 300},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    if (k.conjunta) {
      Registro("07", QDate(1980, 3, 1), k.declarante, "C-Conjunta", "C-Casado");
      Conyuge(QDate(1982, 5, 1), k.conyuge);
    } else {
      Registro("07", QDate(1980, 3, 1), k.declarante);
    }
    Hijo(QDate(2010, 4, 1), k.hijo);
    if (k.hijos > 1) Hijo(QDate(2012, 9, 1), k.hijo, QStringLiteral("44444444A"));
    BaseGeneral(20000);
    ASSERT_TRUE(Calcular());
    const QString columna = k.conjunta ? QStringLiteral("  ") : QStringLiteral("A ");
    EXPECT_EQ(Caja(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA, columna), k.contribuyentes);
    EXPECT_EQ(Caja(casilla::DED_DISCAPACIDAD_FAMILIARES_MANCHA, columna), k.familiares);
  }
}

// The donations to cooperation and against poverty: 15 % of a base that may not exceed 10 % of the
// taxpayer's base liquidable; no part of the quota caps it (Manual práctico de Renta 2022,
// Castilla-La Mancha, por cantidades donadas para la cooperación internacional al desarrollo,
// https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-castilla-mancha/cantidades-donadas-cooperacion-internacional-desarrollo.html).
// A base of 20000 caps the donations at 2000, so 300; its regional quota is 1561.50 (2088.75 less
// the 527.25 of the minimum), whose tenth, 156.15, is no cap.
TEST_F(CastillaLaMancha, CooperationDonationsWithinATenthOfTheBase) {
  const struct {
    Currency donacion, deduccion;
  } casos[] = {{1000, 150}, {2000, 300}, {2000.01_eur, 300}, {3000, 300}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.donacion.TextoC().toStdString());
    Registro("07");
    BaseGeneral(20000);
    Fila(7, {{"Donaciones15Mancha", k.donacion}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), 1561.50_eur);
    EXPECT_EQ(Caja(casilla::DED_COOPERACION_MANCHA), k.deduccion);
  }
}

// The birth deduction goes by the children of each birth, not by the births of the year: 100 for a
// birth of one child, 500 for a birth of two, 900 for three or more, so two single births in the
// year give 100 each (Manual práctico de Renta 2022, Castilla-La Mancha, por nacimiento o adopción
// de hijos, https://sede.agenciatributaria.gob.es/Sede/ca_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-castilla-mancha/nacimiento-adopcion-hijos.html).
TEST_F(CastillaLaMancha, BirthsByTheChildrenOfEachBirth) {
  const struct {
    const char* nombre;
    std::initializer_list<QDate> hijos;
    Currency deduccion;
  } casos[] = {
      {"one birth of one child", {QDate(2022, 5, 1)}, 100},
      {"two single births", {QDate(2022, 1, 10), QDate(2022, 12, 20)}, 200},
      {"twins", {QDate(2022, 5, 1), QDate(2022, 5, 1)}, 500},
      {"triplets", {QDate(2022, 5, 1), QDate(2022, 5, 1), QDate(2022, 5, 1)}, 900},
      {"a single birth and then twins", {QDate(2022, 1, 10), QDate(2022, 11, 3), QDate(2022, 11, 3)}, 600},
      {"a child born the year before and one born this year", {QDate(2021, 6, 1), QDate(2022, 6, 1)}, 100},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("07");
    const char* nifs[] = {"33333333P", "44444444A", "55555555K"};
    int i = 0;
    for (const QDate& fecha : k.hijos) Hijo(fecha, 0, QString::fromLatin1(nifs[i++]));
    BaseGeneral(20000);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_NACIMIENTO_MANCHA), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
