/*
 * Checks the regional deductions of the Balearic Islands in two stages: table rows are spread over
 * the boxes of the joint column (0), the declarant's (1) and the spouse's (2), and then a column's
 * loaded amounts are turned into deductions. Loading tests build a row with FilaBaleares and pour
 * it with Repartir, Seguir or Pasada; most computing tests write the boxes directly, set the bases
 * with Bases and call Finales for one column. The boxes and the declaration e are shared by the
 * cases of a loop, so each case starts from Nueva and sets its period, ages and bases before it
 * loads or computes. Settings changed in e are put back by hand at the end of a loop. The last
 * test joins both stages, from a row to the regional total.
 */
#include "calc/regional/baleares.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/core/calculo.h"
#include "calc/core/ley.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

using namespace literales;

// The counter is the row's number, which loading copies into some boxes; p1 and p2 are its owners.
// "D" with "." is a row of the declarant alone, "D" with "C" one shared by both spouses, so that
// an individual column normally takes half of its amounts.
FilaMemoria FilaBaleares(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"DonacionesLenguaCatalanaBaleares", "DonacionesDeportivasBaleares", "DonacionesMecenazgoBaleares",
                  "DonacionesInvestigacionBaleares", "IdiomasBaleares", "NumeroHijosIdiomasBaleares",
                  "MejoraViviendaBaleares", "MinusvalidoBaleares", "MinusvalidoBalearesPsiquico",
                  "NumeroHijosEstudiosBaleares", "ImporteSeguroArrendamientoBaleares", "Donaciones3SectorBaleares",
                  "SubvencionesEmergenciasBaleares", "InteresesEjerActualBaleares", "InteresesEjerAnteriorBaleares",
                  "DescendientesAcogidosBaleares", "NumDiasDescendientesBaleares", "AlquilerTrasladoBaleares",
                  "AccionesNuevasBaleares", "AlquilerViviendaBaleares"},
                 contador, p1, p2);
}

class Baleares : public Regional {
 protected:
  // The ages of 40 keep both spouses out of the tenants under 36, so a test of the rent by groups
  // has to lower the age, or give another ground, before a column qualifies.
  Baleares() {
    e.ComunidadDeclarante = 4;
    e.EdadDeclarante = e.EdadConyuge = 40;
  }
  // Writes the same amount to both base boxes because the income tests do not all read the same
  // one: the disability check uses BI_GENERAL_REDUCCIONES, others BI_GENERAL. A case that must
  // tell them apart overwrites one of them after this call.
  void Bases(int columna, Currency base) {
    C(casilla::BI_GENERAL_REDUCCIONES, columna) = C(casilla::BI_GENERAL, columna) = base;
  }
};

// ---- Loading ----

TEST_F(Baleares, DisabilityAmountsIgnoreTheShareAndMarkTheColumns) {
  // Two passes of a row with two physical disabilities and one psychic give four and two amounts:
  // 4 x 88 = 352 and 2 x 165 = 330 for the whole year, 4 x 80 = 320 and 2 x 150 = 300 for a period
  // that ended early.
  struct Caso {
    int periodo;
    Currency fisica, psiquica;
  } casos[] = {{0, 352, 330}, {1, 320, 300}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.periodo);
    Nueva();
    e.PeriodoBaleares = k.periodo;
    // The row belongs to both spouses, yet the three columns expect the same full amount: halving
    // by owners would leave 176 instead of 352 in columns 1 and 2.
    FilaMemoria f = FilaBaleares(1, "D", "C");
    f.Poner("MinusvalidoBaleares", 2).Poner("MinusvalidoBalearesPsiquico", 1);
    // The second pass shows which boxes add and which are just set. Repartir does not empty the
    // boxes, only Nueva does, so amounts double here.
    Repartir(f);
    Repartir(f);
    for (int col = 0; col <= 2; ++col) {
      EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_FISICA_BALEARES, col), k.fisica)
          << col;  // two persons of each row, added by each row
      EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_PSIQUICA_BALEARES, col), k.psiquica) << col;
    }
    // In the joint column these boxes hold numbers of persons taken from the row and are
    // overwritten, not added: after two passes they still say 2 and 1, not 4 and 2.
    EXPECT_EQ(C(casilla::DISCAPACITADOS_CONJUNTA_BALEARES, 0), 2);
    EXPECT_EQ(C(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 0), 1);
    // The boxes change their meaning with the column. In column 1 the 2 here is the row's number
    // of persons, while the 2 of the next check is a count of the rows poured.
    EXPECT_EQ(C(casilla::DISCAPACITADOS_FISICOS_BALEARES, 1), 2);
    EXPECT_EQ(C(casilla::DISCAPACITADOS_CONJUNTA_BALEARES, 1), 2);  // one more for each row after the joint column
    EXPECT_EQ(C(casilla::DISCAPACITADOS_CONTADOR_BALEARES, 1), 1);
    EXPECT_EQ(C(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 1), 1);
    EXPECT_EQ(C(casilla::DISCAPACITADOS_FISICOS_BALEARES, 2), 2);
    EXPECT_EQ(C(casilla::DISCAPACITADOS_CONJUNTA_BALEARES, 2), 0);
  }
  e.PeriodoBaleares = 0;
  // A later row adds its amount to the last case's 320 (88 for each person, Decreto Legislativo
  // 1/2014 de las Illes Balears, art. 6).
  FilaMemoria f = FilaBaleares();
  // There is no Nueva before this row, and the expected 408 depends on that: 320 left by the last
  // case plus one person at the whole-year 88.
  f.Poner("MinusvalidoBaleares", 1);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_FISICA_BALEARES, 0), 408);
}

TEST_F(Baleares, LanguageLessonsCountTheChildrenByTheRowsOwners) {
  struct Caso {
    const char* nombre;
    bool conyuge;
    const char *p1, *p2;
    // In order: the children of rows owned by both parents, those of rows owned by one, the mark
    // that goes with the latter, and the children counted in the column. The mark tells a lone
    // owner who has a spouse (1) from a taxpayer without one (2).
    Currency ambos, uno, marca, contados;
  } casos[] = {
      {"both parents", true, "D", "C", 2, 0, 0, 2},
      {"one parent", true, "D", ".", 0, 2, 1, 2},
      {"no spouse", false, "D", ".", 0, 2, 2, 2},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = k.conyuge;
    Nueva();
    FilaMemoria f = FilaBaleares(1, k.p1, k.p2);
    f.Poner("IdiomasBaleares", 900).Poner("NumeroHijosIdiomasBaleares", 2);
    Repartir(f);
    EXPECT_EQ(C(casilla::HIJOS_IDIOMAS_ENTEROS_BALEARES, 0), k.ambos);
    EXPECT_EQ(C(casilla::HIJOS_IDIOMAS_COMPARTIDOS_BALEARES, 0), k.uno);
    EXPECT_EQ(C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT, 0), k.marca);
    EXPECT_EQ(C(casilla::DED_IDIOMAS_BALEARES, 0), 900);
    EXPECT_EQ(C(casilla::BASE_IDIOMAS_BALEARES, 0), 900);
    // The joint column counts both children whoever owns the row; what differs is the box that
    // remembers the ownership, which the cap for each child needs later.
    EXPECT_EQ(C(casilla::HIJOS_IDIOMAS_BALEARES, 0), k.contados);
  }
  e.HayConyuge = true;
}

TEST_F(Baleares, RowFieldsReachTheirBoxesWithTheirShare) {
  // The row number 4 differs from the other small values, so it can be recognised in the two
  // relocation-rent counters below. Both owners are named so that the declarant's column gets
  // half.
  FilaMemoria f = FilaBaleares(4, "D", "C");
  f.Poner("DonacionesLenguaCatalanaBaleares", 100).Poner("DonacionesDeportivasBaleares", 200);
  f.Poner("DonacionesMecenazgoBaleares", 300).Poner("DonacionesInvestigacionBaleares", 400);
  f.Poner("MejoraViviendaBaleares", 500).Poner("NumeroHijosEstudiosBaleares", 2);
  f.Poner("ImporteSeguroArrendamientoBaleares", 600).Poner("Donaciones3SectorBaleares", 700);
  f.Poner("SubvencionesEmergenciasBaleares", 800).Poner("DescendientesAcogidosBaleares", 900);
  f.Poner("NumDiasDescendientesBaleares", 200).Poner("AlquilerTrasladoBaleares", 1000);
  f.Poner("NifPaisResidencia", "FR123").Poner("AccionesNuevasBaleares", 1100);
  Repartir(f);
  struct {
    int columna;
    // The fraction of the row a column receives: the joint column takes all of it, the declarant's
    // one half, for example 900 and 450.
    double parte;
  } casos[] = {{0, 1}, {1, 0.5}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    const auto parte = [&](double v) { return Currency::DesdeDouble(v * k.parte); };
    EXPECT_EQ(C(casilla::DED_LENGUA_CATALANA_BALEARES, k.columna), parte(100));
    EXPECT_EQ(C(casilla::DED_MECENAZGO_DEPORTIVO_BALEARES, k.columna), parte(200));
    EXPECT_EQ(C(casilla::DED_MECENAZGO_BALEARES, k.columna), parte(300));
    EXPECT_EQ(C(casilla::DED_INVESTIGACION_BALEARES, k.columna), parte(400));
    EXPECT_EQ(C(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, k.columna), parte(500));
    // A number of children is shared like money: two children of a row of both parents are 2 in
    // the joint column and 1 in the declarant's. The computing stage multiplies this share by the
    // amount for each child.
    EXPECT_EQ(C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES, k.columna), parte(2));
    EXPECT_EQ(C(casilla::HIJOS_ESTUDIOS_BALEARES, k.columna), parte(2));
    EXPECT_EQ(C(casilla::MARCA_ESTUDIOS_BALEARES, k.columna), 1);
    EXPECT_EQ(C(casilla::DED_SEGURO_ALQUILER_BALEARES, k.columna), parte(600));
    EXPECT_EQ(C(casilla::DED_TERCER_SECTOR_BALEARES, k.columna), parte(700));
    EXPECT_EQ(C(casilla::DED_EMERGENCIAS_BALEARES, k.columna), parte(800));
    EXPECT_EQ(C(casilla::DED_CONCILIACION_BALEARES, k.columna), parte(900));
    // Days, row counters and marks are not shared: halving the 200 days would halve the deduction
    // a second time when it is prorated.
    EXPECT_EQ(C(casilla::DIAS_DESCENDIENTES_BALEARES, k.columna), 200);
    EXPECT_EQ(C(casilla::DED_ALQUILER_TRASLADO_BALEARES, k.columna), parte(1000));
    EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES, k.columna), 4);
    EXPECT_EQ(C(casilla::MARCA_ALQUILER_TRASLADO_BALEARES, k.columna), 1);
    EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES_2, k.columna), 4);
    EXPECT_EQ(C(casilla::DED_ACCIONES_NUEVAS_BALEARES, k.columna), parte(1100));
    // The investment is also added to this total of entities, so a change in how the row is shared
    // has to keep the two boxes equal.
    EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, k.columna), parte(1100));
  }
}

TEST_F(Baleares, MortgageInterestOfEachSpouseAddsWithinThePass) {
  // A row of both: each spouse half; the individual columns only their boxes.
  FilaMemoria ambos = FilaBaleares(1, "D", "C");
  ambos.Poner("InteresesEjerActualBaleares", 1000).Poner("InteresesEjerAnteriorBaleares", 400);
  FilaMemoria declarante = FilaBaleares(2, "D", ".");
  declarante.Poner("InteresesEjerActualBaleares", 300).Poner("InteresesEjerAnteriorBaleares", 100);
  Repartir(ambos);
  // Item 7 of a person gathers the interest of the current year and item 6 that of the previous
  // one. They are kept by person because the joint deduction needs each spouse's own rise, which
  // the sum in column 0 no longer shows.
  EXPECT_EQ(e.ImportesPersona(1).Importe(7), 500);
  EXPECT_EQ(e.ImportesPersona(1).Importe(6), 200);
  EXPECT_EQ(e.ImportesPersona(2).Importe(7), 500);
  EXPECT_EQ(e.ImportesPersona(2).Importe(6), 200);
  EXPECT_EQ(C(casilla::INTERESES_ACTUAL_BALEARES, 1), 500);
  EXPECT_EQ(C(casilla::INTERESES_ANTERIOR_BALEARES, 1), 200);
  // A second row of the declarant adds to his items.
  Seguir(declarante);
  Seguir(declarante);
  EXPECT_EQ(e.ImportesPersona(1).Importe(7), 1100);
  EXPECT_EQ(e.ImportesPersona(1).Importe(6), 400);
  EXPECT_EQ(e.ImportesPersona(2).Importe(7), 500);
  EXPECT_EQ(C(casilla::INTERESES_ACTUAL_BALEARES, 0), 1600);
  // The next pass gathers them again.
  Repartir(declarante);
  EXPECT_EQ(e.ImportesPersona(1).Importe(7), 300);
  EXPECT_EQ(e.ImportesPersona(2).Importe(7), 0);
}

TEST_F(Baleares, TheRentByGroupsQualifiesTheColumnOnce) {
  // One ground is enough to qualify: under 36, a disability of 65 %, a psychic disability in the
  // row, or age 40 in a large family. The last case but one and the last are aged 50, so that age
  // cannot be what lets them in.
  struct Caso {
    const char* nombre;
    int edad, grado, numerosa;
    Currency psiquica;
    // Expected for column 1: whether it qualifies, the marks that say by which ground, and the
    // rent taken. The large family and the psychic disability leave a mark of their own; youth and
    // the 65 % do not.
    Currency califica, numerosaMarca, psiquicaMarca, deduccion;
  } casos[] = {
      {"aged 40 in a large family", 40, 0, 1, 0, 1, 1, 0, 6000},
      {"aged 40", 40, 0, 0, 0, 0, 0, 0, 0},
      {"young", 35, 0, 0, 0, 1, 0, 0, 6000},
      {"severely disabled", 50, 65, 0, 0, 1, 0, 0, 6000},
      {"a psychic disability of the row", 50, 0, 0, 1, 1, 0, 1, 6000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadDeclarante = k.edad;
    e.DiscapacidadDeclarante = k.grado;
    e.GradoFamiliaNumerosa = k.numerosa;
    FilaMemoria f = FilaBaleares(3, "D", "C");
    // Half of the 12000 belongs to the declarant, hence the 6000 of the cases that qualify.
    f.Poner("AlquilerViviendaBaleares", 12000).Poner("MinusvalidoBalearesPsiquico", k.psiquica.ADouble());
    Repartir(f);
    EXPECT_EQ(C(casilla::MARCA_INQUILINO, 1), k.califica);
    EXPECT_EQ(C(casilla::MARCA_INQUILINO_NUMEROSA_BALEARES, 1), k.numerosaMarca);
    EXPECT_EQ(C(casilla::MARCA_INQUILINO_DISCAPACIDAD_BALEARES, 1), k.psiquicaMarca);
    EXPECT_EQ(C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES, 1), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), k.deduccion);
    // The rent paid to the landlord is recorded even when the column does not qualify; only the
    // deduction and the total depend on the group.
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 1), 6000);
  }
  e.DiscapacidadDeclarante = e.GradoFamiliaNumerosa = 0;
  // Once the column qualifies, a later row of tenants who would not still counts.
  Nueva();
  e.EdadDeclarante = 30;
  FilaMemoria f = FilaBaleares(1, "D", ".");
  f.Poner("AlquilerViviendaBaleares", 3000);
  Repartir(f);
  // The age changes between two passes over the same boxes. The first row, at 30, sets the mark
  // and adds 3000; the second, at 40, would fail by itself but finds the mark and brings the sum
  // to 6000. Testing each row alone would leave 3000.
  e.EdadDeclarante = 40;
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES, 1), 6000);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 6000);
}

// The joint column of a taxpayer without a spouse (a parent with his children) is his: a tenant
// of 65 % or more qualifies at any age, as one under 36 does (Manual práctico de Renta 2022, Illes
// Balears, por arrendamiento de la vivienda habitual a favor de determinados colectivos).
TEST_F(Baleares, TheJointColumnWithoutASpouseIsTheDeclarantsTenant) {
  // The cases come in pairs on each side of an edge: 65 % passes and 64 % does not at the age of
  // 50, 35 years pass and 36 do not without a disability.
  struct Caso {
    const char* nombre;
    int edad, grado;
    Currency califica;
  } casos[] = {
      {"severely disabled, aged 50", 50, 65, 1},
      {"disabled below 65 %, aged 50", 50, 64, 0},
      {"aged 35", 35, 0, 1},
      {"aged 36", 36, 0, 0},
  };
  // Without a spouse the joint column has one tenant to look at, so the declarant's age and
  // disability decide it alone.
  e.HayConyuge = false;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadDeclarante = k.edad;
    e.DiscapacidadDeclarante = k.grado;
    FilaMemoria f = FilaBaleares(1, "D", ".");
    f.Poner("AlquilerViviendaBaleares", 3000);
    Repartir(f);
    EXPECT_EQ(C(casilla::MARCA_INQUILINO, 0), k.califica);
    // The row has a single owner, so the joint column takes the whole 3000 when it qualifies and
    // stays empty otherwise.
    EXPECT_EQ(C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES, 0), k.califica == Currency(1) ? Currency(3000) : Currency());
  }
  e.HayConyuge = true;
  e.DiscapacidadDeclarante = 0;
}

// ---- Computing ----

TEST_F(Baleares, CheckAByThePeriodForEveryDisability) {
  // The whole-year limits are 33000 for an individual column and 52800 for the joint one, and the
  // limit itself passes. An early period has lower ones: 12500.01 already fails in column 1 for
  // period 1.
  struct Caso {
    const char* nombre;
    int periodo, columna;
    // The base and the three amounts a case starts from. The deduction is the sum of the physical
    // and psychic amounts; the family's amount stands in when neither was loaded, as in the fourth
    // case, 0 + 0 giving way to 330.
    Currency base, fisica, psiquica, familia;
    Currency deduccion, libros, conciliacion;
  } casos[] = {
      {"the whole year at the limit", 0, 1, 33000, 88, 0, 0, 88, 100, 100},
      {"above it", 0, 1, 33000.01_eur, 88, 0, 0, 0, 0, 0},
      {"above it the psychic amount goes too", 0, 1, 33000.01_eur, 88, 165, 0, 0, 0, 0},
      {"the family's amount when nothing was loaded", 0, 0, 52800, 0, 0, 330, 330, 100, 100},
      {"joint above the limit", 0, 0, 52800.01_eur, 0, 0, 330, 0, 0, 0},
      {"a period ended early clears the conciliation too", 1, 1, 12500.01_eur, 80, 0, 0, 0, 0, 0},
      {"a period ended in the spring", 2, 0, 33000, 80, 0, 0, 80, 100, 100},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoBaleares = k.periodo;
    Bases(k.columna, k.base);
    C(casilla::DED_DISCAPACIDAD_FISICA_BALEARES, k.columna) = k.fisica;
    C(casilla::DED_DISCAPACIDAD_PSIQUICA_BALEARES, k.columna) = k.psiquica;
    C(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, k.columna) = k.familia;
    C(casilla::DED_LIBROS_TEXTO_BALEARES, k.columna) = 100;
    // Within the limit 250 gives 100, which is 40 % and below the cap. The zeros expected
    // elsewhere can then only come from the income check.
    C(casilla::DED_CONCILIACION_BALEARES, k.columna) = 250;
    // The conciliation deduction needs income from work or an activity. Without this 1 it would be
    // zero in all the cases and the income limit would not be tested.
    C(casilla::TRAB_RDTO_NETO, k.columna) = 1;
    Finales(k.columna, "I");
    EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_BALEARES, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::DED_LIBROS_TEXTO_BALEARES, k.columna), k.libros);
    EXPECT_EQ(C(casilla::DED_CONCILIACION_BALEARES, k.columna), k.conciliacion);
  }
  e.PeriodoBaleares = 0;
}

TEST_F(Baleares, LanguageLessonsCappedPerChild) {
  struct Caso {
    const char* nombre;
    // The deduction is 15 % of the 1000 paid, 150, within a cap by children. Children of one
    // parent's rows count half: 2 / 2 x 110 = 110. Those of both parents were already halved on
    // loading, so a count of 1 gives 110 too. Five children allow 2.5 x 110 = 275, and the 150
    // stands.
    Currency contados, ambos, minimo, deduccion;
    int periodo = 0;
  } casos[] = {
      {"one parent's rows", 2, 0, 1, 110},
      {"both parents' rows, the share already in the count", 1, 2, 1, 110},
      {"a low amount", 5, 0, 1, 150},
      {"no descendant minimum", 2, 0, 0, 0},
      // A taxpayer who died before 31 December: 100 a child (Manual práctico de Renta 2022, Illes
      // Balears, por gastos de aprendizaje extraescolar de idiomas extranjeros).
      {"a period that ended early", 2, 0, 1, 100, 2},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoBaleares = k.periodo;
    Bases(1, k.periodo == 0 ? 20000 : 12000);  // within the limit of the period
    C(casilla::DED_IDIOMAS_BALEARES, 1) = C(casilla::BASE_IDIOMAS_BALEARES, 1) = 1000;
    C(casilla::HIJOS_IDIOMAS_BALEARES, 1) = k.contados;
    C(casilla::HIJOS_IDIOMAS_ENTEROS_BALEARES, 1) = k.ambos;
    // The descendant minimum is the proof that there are children to deduct for; at zero, both the
    // deduction and its base are cleared.
    C(casilla::RES_MIN_DESCENDIENTES, 1) = k.minimo;
    Finales(1, "I");
    EXPECT_EQ(C(casilla::DED_IDIOMAS_BALEARES, 1), k.deduccion);
    EXPECT_EQ(C(casilla::BASE_IDIOMAS_BALEARES, 1), k.minimo.EsCero() ? Currency() : Currency(1000));
  }
  e.PeriodoBaleares = 0;
}

TEST_F(Baleares, WorksPatronageAndDonations) {
  struct Caso {
    const char* nombre;
    int periodo;
    // Research is 25 % of 1000 but at most 15 % of the quota: 250 with a quota of 10000, 150 with
    // one of 1000. The Catalan language donation is 15 % within 10 % of the quota: 150, or 100
    // with the small quota.
    Currency base, cuota, obras, detalleObras, mecenazgo, deportivo, investigacion, catalan;
  } casos[] = {
      // Sports patronage: 660 for the whole year, 600 for a period that ended early.
      {"the whole year", 0, 25000, 1000, 5000, 25000, 660, 660, 150, 100},
      {"a period ended in the spring", 2, 12500, 10000, 5000, 25000, 600, 600, 250, 150},
      {"above the limits", 0, 52800.01_eur, 10000, 0, 0, 0, 0, 250, 150},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoBaleares = k.periodo;
    // The last case goes a cent above the joint limit. It clears the works and both kinds of
    // patronage, while research, language and shares keep their deductions because they do not
    // look at this limit.
    Bases(0, k.base);
    C(casilla::CUOTA_INTEGRA_AUT, 0) = k.cuota;
    C(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, 0) = 25000;
    C(casilla::DED_MECENAZGO_BALEARES, 0) = 10000;
    C(casilla::DED_MECENAZGO_DEPORTIVO_BALEARES, 0) = 10000;
    C(casilla::DED_INVESTIGACION_BALEARES, 0) = 1000;
    C(casilla::DED_LENGUA_CATALANA_BALEARES, 0) = 1000;
    // The amount is written into the box, not poured from rows of two investors, so 30 % of it,
    // 9000, stops at a single cap even though the column is the joint one.
    C(casilla::DED_ACCIONES_NUEVAS_BALEARES, 0) = 30000;
    Finales(0, "I");
    EXPECT_EQ(C(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, 0), k.obras);
    // The detail box keeps the 25000 spent although the deduction stops at 5000; it is emptied
    // only together with the deduction.
    EXPECT_EQ(C(casilla::BASE_SOSTENIBILIDAD_VIVIENDA_BALEARES, 0), k.detalleObras);
    EXPECT_EQ(C(casilla::DED_MECENAZGO_BALEARES, 0), k.mecenazgo);
    EXPECT_EQ(C(casilla::DED_MECENAZGO_DEPORTIVO_BALEARES, 0), k.deportivo);
    EXPECT_EQ(C(casilla::DED_INVESTIGACION_BALEARES, 0), k.investigacion);
    EXPECT_EQ(C(casilla::BASE_INVESTIGACION_BALEARES, 0), 1000);
    EXPECT_EQ(C(casilla::DED_LENGUA_CATALANA_BALEARES, 0), k.catalan);
    EXPECT_EQ(C(casilla::BASE_LENGUA_CATALANA_BALEARES, 0), 1000);
    // Shares of new companies: 30 % within 6600, 6000 for a taxpayer who died before 31 December
    // (Manual práctico de Renta 2022, model 100 help, Illes Balears, 10.4.6).
    const Currency acciones = k.periodo == 0 ? Currency(6600) : Currency(6000);
    EXPECT_EQ(C(casilla::DED_ACCIONES_NUEVAS_BALEARES, 0), acciones);
    EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 0), acciones);
  }
  e.PeriodoBaleares = 0;
}

// Shares of new companies: 30 % of the investment, at most 6600 for each taxpayer who invested, so
// in the joint column of a couple each spouse's within his own cap; 6000 for a taxpayer who died
// before 31 December 2022 (model 100 help for 2022, Illes Balears, 10.4.6, por inversión en la
// adquisición de acciones o participaciones sociales de nuevas entidades o de reciente creación,
// https://sede.agenciatributaria.gob.es/Sede/va_es/ayuda/manuales-videos-folletos/manuales-ayuda-presentacion/irpf-2022/10-cumplimentacion-irpf-deducciones-autonomicas/10_4-illes-balears/10_4_6-inversion-adquisicion-acciones.html).
TEST_F(Baleares, SharesOfNewCompaniesCappedForEachInvestor) {
  struct Caso {
    const char* nombre;
    int periodo;
    // The first case tells separate caps from a pooled one: 9000 cut to 6600 plus 3000 is 9600,
    // whereas 30 % of the joint 40000 within 13200 would give 12000.
    Currency declarante, conyuge;  // each spouse's row
    Currency conjunta, individualD;
  } casos[] = {
      {"both invest, the declarant past his cap", 0, 30000, 10000, 6600 + 3000, 6600},
      {"both past their caps", 0, 30000, 25000, 13200, 6600},
      {"the declarant at the cap", 0, 22000, 0, 6600, 6600},
      {"the declarant a cent past it", 0, 22000.04_eur, 0, 6600, 6600},  // 6600.01
      {"a period ended early", 1, 30000, 0, 6000, 6000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoBaleares = k.periodo;
    FilaMemoria d = FilaBaleares(1, "D", ".");
    d.Poner("AccionesNuevasBaleares", k.declarante.ADouble());
    FilaMemoria c = FilaBaleares(2, "C", ".");
    c.Poner("AccionesNuevasBaleares", k.conyuge.ADouble());
    // Both rows go through one pass, so each spouse's investment is at hand when the joint column
    // is computed. A second Repartir would open a new pass instead of completing this one.
    Pasada({&d, &c});
    Finales(0);
    // The individual column is computed after the joint one from the same loaded data, so
    // computing column 0 must leave column 1 and the persons' amounts as they were.
    Finales(1, "I");
    EXPECT_EQ(C(casilla::DED_ACCIONES_NUEVAS_BALEARES, 0), k.conjunta);
    EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 0), k.conjunta);
    EXPECT_EQ(C(casilla::DED_ACCIONES_NUEVAS_BALEARES, 1), k.individualD);
  }
  e.PeriodoBaleares = 0;
}

TEST_F(Baleares, RentByGroups) {
  struct Caso {
    const char* nombre;
    int columna;
    // The rent gives 15 % within a cap of 440: the joint 3000 give 450, cut to 440, and the
    // individual 2000 give 300. The last field is the rent that the boxes must show afterwards.
    Currency grupo, vivienda, deduccion, renta;
  } casos[] = {
      {"joint, rebuilt from both spouses' records", 0, 1, 0, 440, 3000},
      {"individual", 1, 1, 0, 300, 2000},
      {"beside a dwelling-investment deduction", 1, 1, 50, 0, 0},
      {"a tenant of none of the groups", 1, 0, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    // The declarant's items hold 2000 and the spouse's 1000. The joint column has to replace the
    // 2000 loaded in its boxes by their sum, 3000; an individual column keeps its own.
    e.ImportesPersona(1).Importe(42) = 2000;
    e.ImportesPersona(1).Importe(44) = 2000;
    e.ImportesPersona(2).Importe(43) = 1000;
    e.ImportesPersona(2).Importe(44) = 1000;
    Bases(k.columna, 20000);
    C(casilla::MARCA_INQUILINO, k.columna) = k.grupo;
    C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES, k.columna) = C(casilla::ALQUILER_TOTAL, k.columna) =
        C(casilla::ALQUILER_ARRENDADOR_1, k.columna) = 2000;
    // Any base for investment in the dwelling rules out the rent deduction, even in a column of a
    // qualifying tenant.
    C(casilla::BASE_VIVIENDA_C, k.columna) = k.vivienda;
    Finales(k.columna, "I");
    EXPECT_EQ(C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, k.columna), k.deduccion);
    // Unlike the base boxes of other deductions, the rent itself is cleared when there is no
    // deduction, so no detail is left without an amount.
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, k.columna), k.renta);
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, k.columna), k.renta);
  }
}

TEST_F(Baleares, CheckBByThePeriodAndTheLargeFamily) {
  struct Caso {
    const char* nombre;
    // The limit depends on both: 33000 for the whole year, 20000 in period 1 and 22000 in period
    // 2. A large family raises the last two by 30 %, to 26000 and 28600, which is why 26000 passes
    // in the third case and 20000.01 fails in the fourth.
    int periodo, numerosa;
    Currency base;
    bool pasa;
    // The studies away have their own limits and a deceased taxpayer's amount of 1500 (model 100
    // help for 2022, Illes Balears, 10.4.11): 30000 before 31 March, 33000 after.
    Currency estudios;
    // So has the relocation rent (10.4.13): 30000 before 31 March, 33000 after.
    bool traslado;
  } casos[] = {
      {"the whole year", 0, 0, 33000, true, 1760, true},
      {"the whole year above", 0, 0, 33000.01_eur, false, 0, false},
      {"early, large family", 1, 1, 26000, true, 1500, true},
      {"early, above, the studies stay", 1, 0, 20000.01_eur, false, 1500, true},
      {"spring, large family above", 2, 1, 28600.01_eur, false, 1500, true},
      {"spring", 2, 0, 22000, true, 1500, true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoBaleares = k.periodo;
    e.GradoFamiliaNumerosa = k.numerosa;
    Bases(1, k.base);
    // Studies are limited to half the quota. With 10000 that half is 5000, above the amounts
    // expected here, so only the income limits decide.
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 10000;
    C(casilla::RES_MIN_DESCENDIENTES, 1) = 1;
    C(casilla::DED_MECENAZGO_BALEARES, 1) = 1000;
    C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES, 1) = 1;
    C(casilla::DED_ALQUILER_TRASLADO_BALEARES, 1) = 1000;
    // The row counters describe the relocation rent and must disappear with it. They stay at 3
    // when that deduction survives even though the patronage does not.
    C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES, 1) = C(casilla::MARCA_ALQUILER_TRASLADO_BALEARES, 1) =
        C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES_2, 1) = 3;
    Finales(1, "I");
    EXPECT_EQ(C(casilla::DED_MECENAZGO_BALEARES, 1), k.pasa ? Currency(150) : Currency());
    EXPECT_EQ(C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES, 1), k.estudios);
    EXPECT_EQ(C(casilla::DED_ALQUILER_TRASLADO_BALEARES, 1), k.traslado ? Currency(150) : Currency());
    EXPECT_EQ(C(casilla::BASE_ALQUILER_TRASLADO_BALEARES, 1), k.traslado ? Currency(1000) : Currency());
    EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES, 1), k.traslado ? Currency(3) : Currency());
  }
  e.PeriodoBaleares = e.GradoFamiliaNumerosa = 0;
}

// Higher studies away from the island: 1760 a child for the whole year within bases of 33000; a
// taxpayer who died before 31 December takes 1500, or 1600 with bases below 18000, within 30000
// when he died before 31 March and 33000 after (model 100 help for 2022, Illes Balears, 10.4.11,
// https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-ayuda-presentacion/irpf-2022/10-cumplimentacion-irpf-deducciones-autonomicas/10_4-illes-balears/10_4_11-cursar-estudios-fuera-residencia.html).
TEST_F(Baleares, StudiesAwayByThePeriodAtTheirLimits) {
  // Each edge is tried on both sides. The higher amount needs a base strictly below 18000, so
  // 18000 itself takes 1500; the whole year has no such step and gives 1760 below it as well.
  struct Caso {
    int periodo;
    Currency base, deduccion;
  } casos[] = {
      {0, 17999.99_eur, 1760}, {0, 33000, 1760},         {0, 33000.01_eur, 0},
      {1, 17999.99_eur, 1600}, {1, 18000, 1500},         {1, 30000, 1500},    {1, 30000.01_eur, 0},
      {2, 17999.99_eur, 1600}, {2, 33000, 1500},         {2, 33000.01_eur, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.periodo) + " " + k.base.TextoC().toStdString());
    Nueva();
    e.PeriodoBaleares = k.periodo;
    Bases(1, k.base);
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 10000;
    C(casilla::RES_MIN_DESCENDIENTES, 1) = 1;
    C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES, 1) = 1;
    Finales(1, "I");
    EXPECT_EQ(C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES, 1), k.deduccion);
  }
  e.PeriodoBaleares = 0;
}

// The rent after a temporary move to another island: 15 %, at most 440 for the whole year and 400
// for a taxpayer who died before 31 December, within bases of 33000, 30000 for one who died before
// 31 March (model 100 help for 2022, Illes Balears, 10.4.13,
// https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-ayuda-presentacion/irpf-2022/10-cumplimentacion-irpf-deducciones-autonomicas/10_4-illes-balears/10_4_13-arrendamiento-vivienda-traslado-temporal.html);
// a rent of 4000 gives 600 before the cap.
TEST_F(Baleares, RelocationRentByThePeriodAtItsLimits) {
  struct Caso {
    int periodo;
    Currency base, deduccion;
  } casos[] = {
      {0, 33000, 440}, {0, 33000.01_eur, 0}, {1, 30000, 400}, {1, 30000.01_eur, 0},
      {2, 33000, 400}, {2, 33000.01_eur, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.periodo) + " " + k.base.TextoC().toStdString());
    Nueva();
    e.PeriodoBaleares = k.periodo;
    Bases(1, k.base);
    // No quota is set in this test and the cap is still reached, so this deduction, unlike the
    // studies, does not depend on the quota.
    C(casilla::DED_ALQUILER_TRASLADO_BALEARES, 1) = 4000;
    C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES, 1) = 7;
    Finales(1, "I");
    EXPECT_EQ(C(casilla::DED_ALQUILER_TRASLADO_BALEARES, 1), k.deduccion);
    EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES, 1), k.deduccion.EsCero() ? Currency() : Currency(7));
  }
  e.PeriodoBaleares = 0;
}

TEST_F(Baleares, StudiesInsuranceRelocationAndSubsidies) {
  Bases(0, 20000);
  C(casilla::CUOTA_INTEGRA_AUT, 0) = 3000;
  C(casilla::RES_MIN_DESCENDIENTES, 0) = 1;
  C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES, 0) = C(casilla::HIJOS_ESTUDIOS_BALEARES, 0) = 2;
  // 75 % of 1000 would be 750, so the cap of 440 applies. One cap holds here even in the joint
  // column, whereas the relocation rent below gets two.
  C(casilla::DED_SEGURO_ALQUILER_BALEARES, 0) = 1000;
  C(casilla::DED_ALQUILER_TRASLADO_BALEARES, 0) = 10000;
  C(casilla::RES_BL_GENERAL, 0) = 15000;
  C(casilla::DED_EMERGENCIAS_BALEARES, 0) = 1000;
  // The two average rates are added before they are applied: 0.09 + 0.01 makes the 10 % that turns
  // 750 into 75.
  C(casilla::TIPO_MEDIO_AUTONOMICO, 0) = 0.09_eur;
  C(casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES, 0) = 0.01_eur;
  Finales(0, "I");
  EXPECT_EQ(C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES, 0), 1500);  // 3520 within half the quota
  EXPECT_EQ(C(casilla::HIJOS_ESTUDIOS_BALEARES, 0), 2);
  EXPECT_EQ(C(casilla::BASE_SEGURO_ALQUILER_BALEARES, 0), 1000);
  EXPECT_EQ(C(casilla::DED_SEGURO_ALQUILER_BALEARES, 0), 440);
  EXPECT_EQ(C(casilla::DED_ALQUILER_TRASLADO_BALEARES, 0), 880);  // the joint cap of a couple
  EXPECT_EQ(C(casilla::BASE_EMERGENCIAS_BALEARES, 0), 1000);
  EXPECT_EQ(C(casilla::DED_EMERGENCIAS_BALEARES, 0), 75);  // 750 of the subsidy at 10 %
  // Without children studying away their details go; without a descendant minimum the deduction.
  Nueva();
  Bases(1, 20000);
  C(casilla::HIJOS_ESTUDIOS_BALEARES, 1) = C(casilla::MARCA_ESTUDIOS_BALEARES, 1) = 1;
  // The same rent as above, now in an individual column: 15 % is 1500 again, but the cap is one
  // person's 440 instead of 880.
  C(casilla::DED_ALQUILER_TRASLADO_BALEARES, 1) = 10000;
  // No average rate is set after Nueva, so the subsidy has nothing to be multiplied by and its
  // deduction is zero.
  C(casilla::DED_EMERGENCIAS_BALEARES, 1) = 1000;
  Finales(1, "I");
  EXPECT_EQ(C(casilla::HIJOS_ESTUDIOS_BALEARES, 1), 0);
  EXPECT_EQ(C(casilla::MARCA_ESTUDIOS_BALEARES, 1), 0);
  EXPECT_EQ(C(casilla::DED_ALQUILER_TRASLADO_BALEARES, 1), 440);
  EXPECT_EQ(C(casilla::DED_EMERGENCIAS_BALEARES, 1), 0);
}

TEST_F(Baleares, MortgageInterestRise) {
  struct Caso {
    const char* nombre;
    bool conyuge;
    int columna;
    const char* tributacion;
    // The deduction is the rise in interest up to 250 for each person: 1200 - 800 = 400 is cut to
    // 250, 1000 - 900 = 100 stays whole, and a fall gives nothing, not a negative amount.
    Currency actual, anterior, base, deduccion;
  } casos[] = {
      {"single, 1200 over 800", false, 1, "I", 1200, 800, 20000, 250},
      {"single, 1000 over 900", false, 1, "I", 1000, 900, 20000, 100},
      {"single, 800 under 900", false, 1, "I", 800, 900, 20000, 0},
      // "no supere 33.000" (Manual práctico de Renta 2022, Illes Balears, compensar el incremento del
      // coste de los préstamos hipotecarios): the limit itself passes.
      {"at the income limit", false, 1, "I", 1200, 800, 33000, 250},
      {"a cent above it", false, 1, "I", 1200, 800, 33000.01_eur, 0},
      {"joint, each person's rise", true, 0, "C", 1, 1, 30000, 350},
      {"joint taxation in a spouse's column, by the persons", true, 1, "C", 1, 1, 30000, 350},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = k.conyuge;
    Nueva();
    // Joint taxation reads these items and not the boxes: the declarant's rise of 100 plus the
    // spouse's 500 cut to 250 makes 350. The single cases have the same items but must use their
    // own column's boxes.
    e.ImportesPersona(1).Importe(7) = 1000;
    e.ImportesPersona(1).Importe(6) = 900;
    e.ImportesPersona(2).Importe(7) = 1500;
    e.ImportesPersona(2).Importe(6) = 1000;
    Bases(k.columna, k.base);
    // The joint cases put 1 in both boxes, a rise of zero, so that their 350 can come only from
    // the persons' items.
    C(casilla::INTERESES_ACTUAL_BALEARES, k.columna) = k.actual;
    C(casilla::INTERESES_ANTERIOR_BALEARES, k.columna) = k.anterior;
    Finales(k.columna, k.tributacion);
    EXPECT_EQ(C(casilla::DED_HIPOTECA_VARIABLE_BALEARES, k.columna), k.deduccion);
    // The interest is cleared only above the income limit. A case without a rise keeps its 800 in
    // the box although its deduction is zero.
    EXPECT_EQ(C(casilla::INTERESES_ACTUAL_BALEARES, k.columna), k.base > Currency(33000) ? Currency() : k.actual);
  }
  e.HayConyuge = true;
  // A period that ended early has no such deduction.
  Nueva();
  e.PeriodoBaleares = 2;
  Bases(1, 10000);
  C(casilla::INTERESES_ACTUAL_BALEARES, 1) = 1200;
  C(casilla::INTERESES_ANTERIOR_BALEARES, 1) = 800;
  Finales(1, "I");
  EXPECT_EQ(C(casilla::DED_HIPOTECA_VARIABLE_BALEARES, 1), 0);
  e.PeriodoBaleares = 0;
}

TEST_F(Baleares, ThirdSectorAndConciliation) {
  struct Caso {
    const char* nombre;
    int columna;
    // 40 % of 2000 is 800, above the cap of 660. When the spouse has an amount of his own, an
    // individual column gets half the cap, 330. Days other than zero prorate it, 330 x 200 / 365 =
    // 180.82; zero days mean no proration.
    Currency otro, dias, trabajo, base;
    // The number of parents is 2 only for an individual column whose spouse also has an amount. It
    // is kept even when the deduction falls to zero, as the last two cases show.
    Currency deduccion, padres;
  } casos[] = {
      {"the declarant's column, the spouse has his own", 1, 100, 0, 1, 20000, 330, 2},
      {"the same over 200 days", 1, 100, 200, 1, 20000, 180.82_eur, 2},
      {"the spouse has none: the whole cap", 1, 0, 0, 1, 20000, 660, 1},
      {"the joint column", 0, 100, 0, 1, 20000, 660, 1},
      {"without work or activity income", 1, 100, 0, 0, 20000, 0, 2},
      {"above the income limit", 1, 100, 0, 1, 33000.01_eur, 0, 2},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.ImportesPersona(2).Importe(29) = k.otro;
    Bases(k.columna, k.base);
    // This has to come after Bases, which would overwrite it. The 33000.01 of the last case then
    // stays in BI_GENERAL alone and clears the conciliation.
    C(casilla::BI_GENERAL_REDUCCIONES, k.columna) = 10000;  // the disability test of its own base
    C(casilla::DED_CONCILIACION_BALEARES, k.columna) = 2000;
    C(casilla::DIAS_DESCENDIENTES_BALEARES, k.columna) = k.dias;
    C(casilla::TRAB_RDTO_NETO, k.columna) = k.trabajo;
    C(casilla::DED_TERCER_SECTOR_BALEARES, k.columna) = 400;
    Finales(k.columna, "I");
    EXPECT_EQ(C(casilla::DED_CONCILIACION_BALEARES, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::BASE_CONCILIACION_BALEARES, k.columna), 2000);
    EXPECT_EQ(C(casilla::PROGENITORES_CONCILIACION_BALEARES, k.columna), k.padres);
    // 25 % of at most 165 for the whole year (Manual práctico de Renta 2022, Illes Balears, por
    // donaciones a entidades del tercer sector).
    EXPECT_EQ(C(casilla::DED_TERCER_SECTOR_BALEARES, k.columna), 41.25_eur);
    EXPECT_EQ(C(casilla::BASE_TERCER_SECTOR_BALEARES, k.columna), 400);
  }
}

// The landlord's rent-default insurance: 75 % of the premiums, at most 440 for the whole year and
// 400 for a taxpayer who died before 31 December 2022 (Manual práctico de Renta 2022, Illes
// Balears, por arrendamiento de bienes inmuebles destinados a vivienda, deducción del arrendador).
TEST_F(Baleares, LandlordsInsuranceCapByThePeriod) {
  struct Caso {
    int periodo;
    Currency primas, deduccion;
  } casos[] = {
      // 586.64 x 75 % = 439.98, under the cap; 586.68 x 75 % = 440.01, a cent past it
      {0, 500, 375},        {0, 586.64_eur, 439.98_eur}, {0, 586.68_eur, 440}, {0, 1000, 440},
      {1, 500, 375},        {1, 1000, 400},       {2, 1000, 400},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.periodo) + " " + k.primas.TextoC().toStdString());
    Nueva();
    e.PeriodoBaleares = k.periodo;
    C(casilla::DED_SEGURO_ALQUILER_BALEARES, 1) = k.primas;
    Finales(1, "I");
    EXPECT_EQ(C(casilla::DED_SEGURO_ALQUILER_BALEARES, 1), k.deduccion);
    // The base box keeps the premiums paid, not the part that was enough to reach the cap.
    EXPECT_EQ(C(casilla::BASE_SEGURO_ALQUILER_BALEARES, 1), k.primas);
  }
  e.PeriodoBaleares = 0;
}

// Third-sector donations: 25 % of at most 165 for the whole year, of at most 150 for a taxpayer
// who died before 31 December 2022 (Manual práctico de Renta 2022, Illes Balears, por donaciones a
// entidades del tercer sector, base máxima de la deducción).
TEST_F(Baleares, ThirdSectorCapByThePeriod) {
  struct Caso {
    int periodo;
    // A cent past the cap does not show in the result: 165.01 x 25 % is 41.2525, the same to the
    // cent. The larger donations prove the cap: 400 would give 100 without it, and 160 in period 2
    // would give 40 instead of 37.50.
    Currency donacion, deduccion;
  } casos[] = {
      {0, 160, 40},      {0, 165, 41.25_eur}, {0, 165.01_eur, 41.25_eur}, {0, 400, 41.25_eur},
      {1, 150, 37.50_eur}, {1, 150.01_eur, 37.50_eur}, {2, 160, 37.50_eur},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.periodo) + " " + k.donacion.TextoC().toStdString());
    Nueva();
    e.PeriodoBaleares = k.periodo;
    C(casilla::DED_TERCER_SECTOR_BALEARES, 1) = k.donacion;
    Finales(1, "I");
    EXPECT_EQ(C(casilla::DED_TERCER_SECTOR_BALEARES, 1), k.deduccion);
    EXPECT_EQ(C(casilla::BASE_TERCER_SECTOR_BALEARES, 1), k.donacion);
  }
  e.PeriodoBaleares = 0;
}

TEST_F(Baleares, ThroughTheTableLoopToTheTotal) {
  FilaMemoria f = FilaBaleares(1, "D", ".");
  f.Poner("MejoraViviendaBaleares", 25000).Poner("MinusvalidoBaleares", 1).Poner("Donaciones3SectorBaleares", 400);
  Repartir(f);
  // The bases are set after loading and before Finales, which reads them. At 20000 the column is
  // within the limits of both the works and the disability, so no part of the row is lost.
  Bases(1, 20000);
  // A leftover in a box of another community must be cleared and stay out of the total.
  C(casilla::DED_ALQUILER_CANTABRIA, 1) = 77;  // another community's group
  Finales(1, "I");
  EXPECT_EQ(C(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, 1), 5000);
  EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_BALEARES, 1), 88);
  EXPECT_EQ(C(casilla::DED_TERCER_SECTOR_BALEARES, 1), 41.25_eur);  // 25 % of the 2022 cap of 165
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 1), 0);
  // 5000 + 88 + 41.25 = 5129.25. The same sum has to reach the community's total and the general
  // result box, so a deduction computed but not included in the sum would show here.
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_BALEARES, 1), 5129.25_eur);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 5129.25_eur);
}

}  // namespace
}  // namespace vex::prueba
