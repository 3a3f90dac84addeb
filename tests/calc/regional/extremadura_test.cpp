/*
 * Checks how the deductions of community 10 travel from a memory row to the boxes of the tax form.
 * The loading tests fill the fields of a row, send it through Repartir or Pasada and read what
 * lands in each column. The computing tests skip the row: they write boxes, perceptors and person
 * items directly, run Previas on a column and read the deductions left there. Column 0 is the
 * joint one, column 1 the declarant's and column 2 the spouse's. The two halves meet in the boxes,
 * since the loader leaves an amount where the early calculator later leaves the deduction.
 */
#include "calc/regional/extremadura.h"

#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/ley.h"
#include "editions/casillas.h"
#include "editions/edicion.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "platform/base/importes.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

using namespace literales;

// Gives a row the field names the Extremadura loader asks for, so a test only has to Poner the
// ones it cares about. The defaults make record 1 with the declarant as sole holder: "." in the
// second place stands for nobody, "C" for the spouse.
FilaMemoria FilaExtremadura(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"ViviendaExtremadura", "JovenesViviendaRuralExtremadura", "FamiliaresExtremadura",
                  "AcogimientoExtremadura", "DiasAcogimientoExtremadura", "HijosPartosMultipleExtremadura",
                  "CuidadoHjjosMenoresExtremadura", "AdquisicionParticipacionesExtremadura",
                  "GastosAlquilerNormalExtremadura", "GastosAlquilerRuralExtremadura", "AdquisicionRuralExtremadura",
                  "ViveMuni3000HabiExtremadura", "InteresesVivHabiJovenesExtremadura"},
                 contador, p1, p2);
}

class Extremadura : public Regional {
 protected:
  // The community number decides which loader and calculators take the row and the column, so it
  // is set before a test body runs.
  Extremadura() { e.ComunidadDeclarante = 10; }
  // A column whose bases pass every income test.
  void BaseBaja(int columna, Currency base = 10000) {
    // Both boxes get the same figure. The default of 10,000 is under the strictest limit used
    // here, 19,000; tests of the limit itself pass a higher base, so the name does not hold for
    // them.
    C(casilla::BI_GENERAL_REDUCCIONES, columna) = base;
    C(casilla::DA_BASES, columna) = base;
  }
};

// ---- Loading ----

TEST_F(Extremadura, FosterCareGivesItsAmountPerMinorByTheDays) {
  struct Caso {
    int dias;
    Currency porMenor;
  } casos[] = {// 250 living together "igual o superior a 183 días", 125 for fewer and "superior a
               // 90 días" (Manual práctico de Renta 2022, Extremadura, por acogimiento de menores).
               {184, 250}, {183, 250}, {182, 125}, {91, 125}, {90, 0}, {89, 0}, {0, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.dias);
    Nueva();
    FilaMemoria f = FilaExtremadura(1, "D", "C");
    f.Poner("AcogimientoExtremadura", 2).Poner("DiasAcogimientoExtremadura", k.dias);
    Repartir(f);
    // Two minors at 183 days give 2 x 250 = 500 in the joint column and 250 in each spouse's. At
    // 182 days the rate falls to 125, so the figures are 250 and 125; at 90 days or fewer nothing
    // is loaded.
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_EXTREMADURA, 0), k.porMenor * 2);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_EXTREMADURA, 1), k.porMenor);  // half of the row in each spouse's column
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_EXTREMADURA, 2), k.porMenor);
  }
}

TEST_F(Extremadura, TheYoungDwellingIsLoadedWhereAPersonOfTheColumnIsYoung) {
  // The age limit is 35 inclusive: 35 loads and 36 does not. One young spouse is enough for the
  // joint column to take the whole 4,000, while an own column takes its half only if its own
  // person is young. The last two cases both have a spouse's age of 0: with a spouse present it
  // must not pass for a young person, and without one the joint column is loaded although the
  // declarant is 50.
  struct Caso {
    const char* nombre;
    bool conyuge;
    int edadDeclarante, edadConyuge;
    Currency conjunta, declarante, conyugeColumna;
  } casos[] = {
      {"both young", true, 30, 35, 4000, 2000, 2000},
      {"the declarant alone", true, 35, 36, 4000, 2000, 0},
      {"neither", true, 36, 40, 0, 0, 0},
      {"a spouse of age 0 counts as 88", true, 40, 0, 0, 0, 0},
      {"a single parent of 50: the joint column", false, 50, 0, 4000, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = k.conyuge;
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    FilaMemoria f = FilaExtremadura(1, "D", k.conyuge ? "C" : ".");
    f.Poner("ViviendaExtremadura", 4000).Poner("JovenesViviendaRuralExtremadura", 1000);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, 0), k.conjunta);
    // The row holds 1,000 of rural amount against 4,000 in total, so a quarter of the expected
    // joint amount serves both outcomes: 4,000 gives 1,000 and 0 gives 0.
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_RURAL_EXTREMADURA, 0).ADouble(), k.conjunta.ADouble() / 4);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, 1), k.declarante);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, 2), k.conyugeColumna);
  }
}

TEST_F(Extremadura, RowFieldsReachTheirBoxesWithTheirShare) {
  // Record number 7 differs from the default, so finding it in the entity counter below shows that
  // it came from this row.
  FilaMemoria f = FilaExtremadura(7, "D", "C");
  f.Poner("FamiliaresExtremadura", 1).Poner("HijosPartosMultipleExtremadura", 2);
  f.Poner("CuidadoHjjosMenoresExtremadura", 800).Poner("AdquisicionParticipacionesExtremadura", 3000);
  f.Poner("AdquisicionRuralExtremadura", 5000).Poner("ViveMuni3000HabiExtremadura", "Sí");
  Repartir(f);
  // A row of both spouses counts whole in the joint column and by half in each own one. Amounts
  // and head counts below are scaled by this share; marks and the record number are not.
  struct {
    int columna;
    Currency parte;  // the row's share in the column
  } columnas[] = {{0, 1}, {1, 0.5_eur}, {2, 0.5_eur}};
  for (const auto& k : columnas) {
    SCOPED_TRACE(k.columna);
    const double s = k.parte.ADouble();
    EXPECT_EQ(C(casilla::FAMILIARES_CANTABRIA, k.columna), Currency::DesdeDouble(s));
    // Two children give 600, that is 300 each, before the share: 600 in the joint column and 300
    // in each own one. The count goes to its own box as 2, 1 and 1.
    EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_EXTREMADURA, k.columna), RedondearImporte(600 * s));
    EXPECT_EQ(C(casilla::HIJOS_PARTO_MULTIPLE_EXTREMADURA, k.columna), Currency::DesdeDouble(2 * s));
    // A mark stays 1 in every column, never 0.5.
    EXPECT_EQ(C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT, k.columna), 1);
    // One field feeds three boxes. The 800 reach each of them as 800 in the joint column and 400
    // in an own one.
    EXPECT_EQ(C(casilla::DED_GUARDERIA_EXTREMADURA, k.columna), RedondearImporte(800 * s));
    EXPECT_EQ(C(casilla::CUIDADO_HIJOS_EXTREMADURA, k.columna), RedondearImporte(800 * s));
    EXPECT_EQ(C(casilla::CUIDADO_HIJOS_CONYUGE_EXTREMADURA, k.columna), RedondearImporte(800 * s));
    EXPECT_EQ(C(casilla::DED_PARTICIPACIONES_EXTREMADURA, k.columna), RedondearImporte(3000 * s));
    EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, k.columna), RedondearImporte(3000 * s));  // the entity record, once
    EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, k.columna), 7);
    EXPECT_EQ(C(casilla::VIVIENDA_RURAL_EXTREMADURA, k.columna), RedondearImporte(5000 * s));
    EXPECT_EQ(C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, k.columna), 1);
  }
}

// One qualifying reason is enough: age, disability or a large family. The tenant of 40 with none
// of them must leave no trace, neither in the rent boxes nor in the landlord's data or the
// person's item.
TEST_F(Extremadura, RentReachesItsBoxWhenATenantQualifies) {
  struct Caso {
    const char* nombre;
    int edad, discapacidad, familiaNumerosa;
    const char* campo;
    // The box is 0 when nothing should load. The class expected in the rent mark is 2 for normal
    // rent and 1 for rural rent.
    int casilla, clase;
    Currency itemDeclarante;
  } casos[] = {
      {"a young tenant", 30, 0, 0, "GastosAlquilerNormalExtremadura", 440, 2, 600},
      {"a disabled tenant, rural rent", 50, 65, 0, "GastosAlquilerRuralExtremadura", 442, 1, 600},
      {"a large family of 40", 40, 0, 1, "GastosAlquilerNormalExtremadura", 440, 2, 600},
      {"a tenant of 40", 40, 0, 0, "GastosAlquilerNormalExtremadura", 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = false;
    Nueva();
    e.EdadDeclarante = k.edad;
    e.DiscapacidadDeclarante = k.discapacidad;
    e.GradoFamiliaNumerosa = k.familiaNumerosa;
    // The cases share one state and the last one expects this item to be zero after three that
    // expect 600, so it starts from zero each time.
    Item(1, kAlquilerExtremadura) = Currency();
    FilaMemoria f = FilaExtremadura(3, "D");
    f.Poner(k.campo, 600).Poner("NifPaisResidencia", "PT1");
    Repartir(f);
    // The declarant's own column; the record is gathered by the joint one.
    const bool carga = k.casilla > 0;
    // Both rent boxes are looked at in every case, so rent that landed in the wrong one, or in
    // both, fails too.
    for (int b : {casilla::DED_ALQUILER_EXTREMADURA, casilla::DED_ALQUILER_RURAL_EXTREMADURA})
      EXPECT_EQ(C(b, 1), carga && b == k.casilla ? 600 : 0) << b;
    EXPECT_EQ(C(casilla::MARCA_ALQUILER_1, 1), k.clase);
    // The mark is 2 for any rent that loads, also in the cases where the family is not large, so
    // it must not be read as the grade of the family.
    EXPECT_EQ(C(casilla::MARCA_FAMILIA_NUMEROSA, 1), carga ? 2 : 0);
    // The row has a single holder, hence 1; a row of both gives 2 in the test that follows.
    EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 1), carga ? 1 : 0);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), carga ? 3 : 0);
    // The mark answers to the "PT1" given as NifPaisResidencia, and stays at 0 when the rent
    // itself does not qualify.
    EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_1_EXTRANJERO, 1), carga ? 1 : 0);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), carga ? 600 : 0);
    EXPECT_EQ(Item(1, kAlquilerExtremadura), k.itemDeclarante);
  }
  e.HayConyuge = true;
  e.GradoFamiliaNumerosa = 0;
  e.DiscapacidadDeclarante = 0;
}

TEST_F(Extremadura, RentRowsOfAPassAddToThePersonsItemsAndTheNormalRentWins) {
  e.EdadDeclarante = 30;
  e.EdadConyuge = 40;
  FilaMemoria a = FilaExtremadura(1, "D", "C");
  // The row carries both kinds of rent on purpose. Only the 1,000 of normal rent may count; the
  // 9,000 of rural rent must appear nowhere.
  a.Poner("GastosAlquilerNormalExtremadura", 1000).Poner("GastosAlquilerRuralExtremadura", 9000);
  FilaMemoria b = FilaExtremadura(2, "D", ".");
  b.Poner("GastosAlquilerNormalExtremadura", 2000);
  // A pass has to start the item afresh and then add row by row: 1,000 / 2 + 2,000 = 2,500.
  // Without the restart the result would be 14,845.
  Item(1, kAlquilerExtremadura) = 12345;  // what an earlier pass left
  Pasada({&a, &b});
  EXPECT_EQ(Item(1, kAlquilerExtremadura), 2500);  // half of the first, all of the second
  EXPECT_EQ(Item(2, kAlquilerExtremadura), 0);     // a spouse of 40 does not qualify
  EXPECT_EQ(C(casilla::DED_ALQUILER_EXTREMADURA, 0), 3000);
  EXPECT_EQ(C(casilla::DED_ALQUILER_RURAL_EXTREMADURA, 0), 0);
  // The first row's holders are counted here and the second row's in the box checked next, so the
  // two marks go by the order of the rows.
  EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 0), 2);  // a row of both
  EXPECT_EQ(C(casilla::MARCA_EDUCACION_INDIVIDUAL_CANARIAS, 0), 1);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_1, 0), 2);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_2, 0), 2);
  // The first row fills the landlord's own box and the second goes to the one for other landlords.
  // Together they make the 3,000 of the joint rent box.
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 0), 1000);
  EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 0), 2000);
  // The spouse's column does not qualify and the row of the declarant alone does not reach it.
  EXPECT_EQ(C(casilla::DED_ALQUILER_EXTREMADURA, 2), 0);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 2), 0);
}

// The rent is halved only when both spouses hold the row and both qualify. If the other one is too
// old, the qualifying spouse's column takes all 1,000 instead of losing half. The person's item
// behaves differently: in the test above it keeps only half of a shared row although the spouse is
// 40.
TEST_F(Extremadura, AnOwnColumnTakesItsShareOfTheRentWhenBothSpousesQualify) {
  struct Caso {
    const char* nombre;
    int edadConyuge;
    const char* p2;
    Currency declarante, conyuge;
  } casos[] = {
      {"both young, a row of both", 30, "C", 500, 500},
      {"both young, the declarant's row", 30, ".", 1000, 0},
      {"the spouse older, a row of both", 40, "C", 1000, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    // Only the spouse's age changes between cases. The declarant's comes from the fixture, and the
    // expected figures need it to be a qualifying one.
    e.EdadConyuge = k.edadConyuge;
    FilaMemoria f = FilaExtremadura(1, "D", k.p2);
    f.Poner("GastosAlquilerNormalExtremadura", 1000);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_ALQUILER_EXTREMADURA, 0), 1000);
    EXPECT_EQ(C(casilla::DED_ALQUILER_EXTREMADURA, 1), k.declarante);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), k.declarante);
    EXPECT_EQ(C(casilla::DED_ALQUILER_EXTREMADURA, 2), k.conyuge);
  }
  e.EdadConyuge = 30;
}

// The joint column takes half of a loan with two owners, whatever their ages, and all of a loan
// with one. The own columns follow the rule of the rent: 500 each when both are young, and the
// whole 1,000 for the declarant when the spouse is too old.
TEST_F(Extremadura, LoanInterestOfTheYoung) {
  struct Caso {
    const char* nombre;
    const char *p1, *p2;
    int edadConyuge;
    Currency conjunta, declarante, conyuge;
  } casos[] = {
      {"both owners, both young", "D", "C", 30, 500, 500, 500},
      {"the declarant's, the spouse older", "D", ".", 40, 1000, 1000, 0},
      {"both owners, the spouse older", "D", "C", 40, 500, 1000, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadConyuge = k.edadConyuge;
    FilaMemoria f = FilaExtremadura(1, k.p1, k.p2);
    f.Poner("InteresesVivHabiJovenesExtremadura", 1000);
    Repartir(f);
    EXPECT_EQ(C(casilla::INTERESES_JOVENES_EXTREMADURA, 0), k.conjunta);
    EXPECT_EQ(C(casilla::INTERESES_JOVENES_EXTREMADURA, 1), k.declarante);
    EXPECT_EQ(C(casilla::INTERESES_JOVENES_EXTREMADURA, 2), k.conyuge);
  }
  e.EdadConyuge = 30;
}

TEST_F(Extremadura, AnEditionWithoutTheRuralDeductionsEndsTheRowAfterTheRent) {
  // The fixture's state belongs to another edition, so this one is built by hand: edition, spouse,
  // matrices, family columns, community and ages. Both ages are 30, so the rent qualifies and the
  // row gets as far as the rent step.
  EstadoCalculo e2021(EdicionFy2021());
  e2021.HayConyuge = true;
  InicializarMatrices(e2021);
  ColumnasFamilia(e2021, true);
  e2021.TiposColumna(3).clear();
  e2021.ComunidadDeclarante = 10;
  e2021.EdadDeclarante = e2021.EdadConyuge = 30;
  Calculo c2021{e2021};
  // The edition's table has no rural-area fields: the row must not ask for them.
  FilaMemoria f = FilaCon({"ViviendaExtremadura", "JovenesViviendaRuralExtremadura", "FamiliaresExtremadura",
                           "AcogimientoExtremadura", "DiasAcogimientoExtremadura", "HijosPartosMultipleExtremadura",
                           "CuidadoHjjosMenoresExtremadura", "AdquisicionParticipacionesExtremadura",
                           "GastosAlquilerNormalExtremadura", "GastosAlquilerRuralExtremadura"},
                          1, "D", "C");
  f.Poner("GastosAlquilerNormalExtremadura", 1000);
  int marca = 0;
  // The router is called directly because Repartir works on the fixture's state. The results are
  // read back from e2021, the state that c2021 was built on.
  RepartirDeduccionesAutonomicas(c2021, f, "000001", "C", marca);
  EXPECT_EQ(e2021.Casillas(casilla::DED_ALQUILER_EXTREMADURA, 0), 1000);
  EXPECT_EQ(e2021.Casillas(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 0),
            1);  // a row of both counts as one holder's there
  EXPECT_EQ(e2021.Casillas(casilla::ALQUILER_TOTAL, 0), 1000);
  // The same row in this edition marks both holders.
  FilaMemoria g = FilaExtremadura(1, "D", "C");
  g.Poner("GastosAlquilerNormalExtremadura", 1000);
  Repartir(g);
  EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 0), 2);
}

// ---- Computing ----

TEST_F(Extremadura, DependentWorkCountsEachPerceptorWithLittleIncome) {
  // Both limits are inclusive: 12,000 of work and 300 of other income still give 75, and one cent
  // more of either gives 0. No work income at all also gives 0, however low the rest is.
  struct Caso {
    Currency trabajo, actividad;
    Currency deduccion;
  } casos[] = {{11000, 200, 75},   {12000, 299.99_eur, 75}, {12000.01_eur, 0, 0},
               // The rest of the income "no exceda de 300" (Manual práctico de Renta 2022,
               // Extremadura, por trabajo dependiente).
               {11000, 300, 75},   {11000, 300.01_eur, 0},  {0, 0, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.trabajo.ADouble() << " " << k.actividad.ADouble());
    Nueva();
    e.Perceptores(1, 1) = "D";
    e.TrabajoPerceptor(1, 1).RendimientoIntegroTrabajo = k.trabajo;
    e.ActividadesPerceptor(1, 1).RendimientoActividadDeduccion = k.actividad;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA, 1), k.deduccion);
  }
  // Both spouses in the joint column, each on his own.
  Nueva();
  for (int s = 1; s <= 2; ++s) {
    e.Perceptores(s, 0) = s == 1 ? "D" : "C";
    e.TrabajoPerceptor(s, 0).RendimientoIntegroTrabajo = 9000;
  }
  // Slot 3 has income but no perceptor. The list ends at the first empty slot, so the result is 2
  // x 75 = 150 and not 225.
  e.TrabajoPerceptor(3, 0).RendimientoIntegroTrabajo = 9000;  // after the first empty slot
  Previas(0);
  EXPECT_EQ(C(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA, 0), 150);
}

TEST_F(Extremadura, RentTakesTheWholeOrHalfCapByTheColumn) {
  // On 5,000 of rent the rural deduction stops at 400 and the normal one at 300, and each cap is
  // halved in an own column when the other spouse rents too: 200 and 150. The third case gives 250
  // because 5 % of 5,000 stays under the whole cap of 300. The joint column keeps the whole cap
  // even though the other item is 900.
  struct Caso {
    const char* nombre;
    int columna;
    Currency otroAlquiler;  // the other spouse's rent item
    int casilla;             // 440 the rent box loaded, 442 the rural one
    Currency deduccion, marca;
  } casos[] = {
      {"own column, both rent, rural", 1, 900, casilla::DED_ALQUILER_RURAL_EXTREMADURA, 200, 2},
      {"own column, both rent", 1, 900, casilla::DED_ALQUILER_EXTREMADURA, 150, 2},
      {"own column, the spouse does not rent", 1, 0, casilla::DED_ALQUILER_EXTREMADURA, 250, 1},
      {"joint column, rural", 0, 900, casilla::DED_ALQUILER_RURAL_EXTREMADURA, 400, 0},
      {"the spouse's column, both rent", 2, 900, casilla::DED_ALQUILER_EXTREMADURA, 150, 2},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    BaseBaja(k.columna);
    // An own column has to look at the other person's item: the spouse's column looks at person 1
    // and the declarant's at person 2.
    const int otro = k.columna == 2 ? 1 : 2;
    Item(otro, kAlquilerExtremadura) = k.otroAlquiler;
    Item(otro, 26) = k.otroAlquiler;
    C(k.casilla, k.columna) = 5000;
    C(casilla::ALQUILER_TOTAL, k.columna) = 5000;
    C(casilla::ALQUILER_ARRENDADOR_1, k.columna) = 5000;
    C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, k.columna) = 1;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_ALQUILER_EXTREMADURA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, k.columna), k.deduccion);
    // The rent paid is kept at 5,000 beside the capped deduction, so the annex shows the real rent
    // and not the reduced figure.
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, k.columna), 5000);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, k.columna), 5000);  // the landlords' annex stays
    EXPECT_EQ(C(casilla::MARCA_ALQUILER_MUNICIPIO_EXTREMADURA, k.columna), 1);
    // The mark is the number of spouses who share the cap. The joint column's 0 in the table is
    // not checked.
    if (k.columna > 0) EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, k.columna), k.marca);
  }
  // The rent of a column whose bases fail the income test: the shared boxes are cleared.
  Nueva();
  // There is no small-town mark here, so the limit is 19,000 and the extra cent fails it. The
  // total and the landlord's record must go together with the deduction, or the annex would
  // describe rent that gives no right to anything.
  BaseBaja(1, 19000.01_eur);
  C(casilla::DED_ALQUILER_EXTREMADURA, 1) = 5000;
  C(casilla::ALQUILER_TOTAL, 1) = 5000;
  C(casilla::ALQUILER_ARRENDADOR_1, 1) = 5000;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_ALQUILER_EXTREMADURA, 1), 0);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 0);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), 0);
}

// Every widow within the income test has it, wherever she lives: a small town only raises the
// limits (arts. 7 and 12 bis; Manual práctico de Renta 2022, Extremadura, para contribuyentes
// viudos). It takes the place of the dependent-work deduction.
TEST_F(Extremadura, WidowhoodWhereverTheWidowLivesTakesTheDependentWork) {
  // The loaded 99,999 is never paid out; it only counts as present or absent. Together with a
  // descendants' minimum above zero it raises the deduction from 100 to 200 and sets the
  // children's mark. If either is missing, the widow keeps 100.
  struct Caso {
    const char* nombre;
    const char* estado;
    Currency base, municipio, cargada, descendientes;
    Currency viudedad, hijos, trabajo;
  } casos[] = {
      {"a widow of a small town with descendants", "V", 15000, 1, 99999, 2000, 200, 1, 0},
      {"without descendants", "V", 15000, 1, 99999, 0, 100, 0, 0},
      {"nothing loaded", "V", 15000, 1, 0, 2000, 100, 0, 0},
      {"outside small towns", "V", 15000, 0, 99999, 2000, 200, 1, 0},
      {"outside small towns at the general limit", "V", 19000, 0, 99999, 0, 100, 0, 0},
      {"outside small towns a cent above it", "V", 19000.01_eur, 0, 99999, 0, 0, 0, 75},
      {"a small town's limit", "V", 28000, 1, 99999, 0, 100, 0, 0},
      {"not widowed", "C", 15000, 1, 99999, 2000, 0, 0, 75},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = false;
    Nueva();
    e.EstadoCivilDeclarante = k.estado;
    BaseBaja(1, k.base);
    e.Perceptores(1, 1) = "D";
    // These 9,000 would earn 75 for dependent work, so a 0 there shows that widowhood displaced
    // it, and a 75 that the widowhood deduction was refused.
    e.TrabajoPerceptor(1, 1).RendimientoIntegroTrabajo = 9000;
    C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, 1) = k.municipio;
    C(casilla::DED_VIUDOS_EXTREMADURA, 1) = k.cargada;
    C(casilla::RES_MIN_DESCENDIENTES, 1) = k.descendientes;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_VIUDOS_EXTREMADURA, 1), k.viudedad);
    EXPECT_EQ(C(casilla::MARCA_VIUDOS_EXTREMADURA, 1), k.hijos);
    EXPECT_EQ(C(casilla::MARCA_VIUDOS_SIN_NUMEROSA_EXTREMADURA, 1), k.viudedad > Currency() ? 1 : 0);
    EXPECT_EQ(C(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA, 1), k.trabajo);
  }
  e.HayConyuge = true;
  e.EstadoCivilDeclarante = "C";
}

TEST_F(Extremadura, TheIncomeTestClearsItsDeductionsUnlessALargeFamilyLivesInASmallTown) {
  // The limit is 19,000, or 28,000 with the small-town mark, and both are inclusive. Only the mark
  // and a large family together lift it; a large family without the mark still fails at 90,000.
  struct Caso {
    const char* nombre;
    Currency base, municipio;
    int familiaNumerosa;
    bool pasa;
  } casos[] = {
      {"at the limit", 19000, 0, 0, true},
      {"a cent above", 19000.01_eur, 0, 0, false},
      {"a small town's limit", 28000, 1, 0, true},
      {"above it", 28000.01_eur, 1, 0, false},
      {"a large family of a small town", 90000, 1, 1, true},
      {"a large family elsewhere", 90000, 0, 1, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.GradoFamiliaNumerosa = k.familiaNumerosa;
    BaseBaja(1, k.base);
    C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, 1) = k.municipio;
    C(casilla::FAMILIARES_DISCAPACIDAD, 1) = 2;
    C(casilla::HIJOS_NACIDOS, 1) = 1;
    C(casilla::DED_PARTO_MULTIPLE_EXTREMADURA, 1) = 300;
    C(casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA, 1) = 15;
    C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, 1) = 1000;
    Previas(1);
    // Two relatives at 150 each make 300, and 3 % of the 1,000 of dwelling makes 30. The multiple
    // birth and the school material come already computed, so passing the test leaves them as they
    // were.
    EXPECT_EQ(C(casilla::DED_FAMILIARES_DISCAPACIDAD_EXTREMADURA, 1), k.pasa ? 300 : 0);
    EXPECT_EQ(C(casilla::FAMILIARES_CANTABRIA, 1), k.pasa ? 2 : 0);
    EXPECT_EQ(C(casilla::PROGENITORES_NUMEROSA_LEON, 1), k.pasa ? 1 : 0);
    EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_EXTREMADURA, 1), k.pasa ? 300 : 0);
    EXPECT_EQ(C(casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA, 1), k.pasa ? 15 : 0);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, 1), k.pasa ? 30 : 0);
    // The two marks tell which small-town rule let the column through and never go together: this
    // one for a family that met the raised limit, the next for a large family. At 19,000 outside a
    // small town both stay at 0.
    EXPECT_EQ(C(casilla::MARCA_MUNICIPIO_PEQUENO_RENTA_EXTREMADURA, 1),
              k.pasa && k.municipio == Currency(1) && k.familiaNumerosa == 0 ? 1 : 0);
    EXPECT_EQ(C(casilla::MARCA_MUNICIPIO_PEQUENO_NUMEROSA_EXTREMADURA, 1), k.pasa && k.familiaNumerosa > 0 ? 1 : 0);
  }
  e.GradoFamiliaNumerosa = 0;
}

TEST_F(Extremadura, TheWealthTaxMinimumOfAnOwnColumnFollowsItsPersonsDisability) {
  // The minimum steps up at 33, 50 and 65. The grades 32, 33, 49 and 50 stand on both sides of the
  // first two steps.
  struct Caso {
    int grado;
    Currency minimo;
  } casos[] = {{0, 500000}, {32, 500000}, {33, 600000}, {49, 600000}, {50, 700000}, {55, 700000}, {65, 800000}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.grado);
    Nueva();
    e.DiscapacidadDeclarante = k.grado;
    e.DiscapacidadConyuge = 0;
    // All three columns are run after changing only the declarant's grade, so the spouse's fixed
    // 500,000 shows that the grade does not leak into the other column.
    for (int col = 0; col <= 2; ++col) Previas(col);
    EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 1), k.minimo);
    // A grade below 33 is stored as 0, not as it is: 32 gives 0 and 33 gives 33.
    EXPECT_EQ(C(casilla::GRADO_DISCAPACIDAD_COMPRADOR, 1), k.grado >= 33 ? k.grado : 0);
    EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 2), 500000);
    EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 0), 0);  // the joint column has none of its own
  }
  e.DiscapacidadDeclarante = 0;
}

TEST_F(Extremadura, DwellingSharesAndRuralDeductionsAtTheirRatesAndCaps) {
  BaseBaja(1);
  C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, 1) = 10000;
  C(casilla::DED_VIVIENDA_JOVENES_RURAL_EXTREMADURA, 1) = 2000;
  C(casilla::DED_PARTICIPACIONES_EXTREMADURA, 1) = 30000;
  C(casilla::VIVIENDA_RURAL_EXTREMADURA, 1) = 10000;
  C(casilla::INTERESES_JOVENES_EXTREMADURA, 1) = 3000;
  Previas(1);
  // Of the 10,000 loaded, the 2,000 of rural amount become the base, and 5 % of it is 100.
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_JOVENES_EXTREMADURA, 1), 2000);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, 1), 100);  // the rural rate on the rural amount
  // 20 % of 30,000 would be 6,000, so the cap of 4,000 applies. The detail box repeats the capped
  // figure.
  EXPECT_EQ(C(casilla::DED_PARTICIPACIONES_EXTREMADURA, 1), 4000);
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 1), 4000);
  // The rural dwelling (9,040 at 10 %) is larger than the interest (1,000 at 25 %).
  EXPECT_EQ(C(casilla::DED_VIVIENDA_RURAL_EXTREMADURA, 1), 904);
  // The rural dwelling and the interest exclude each other: 904 beats 250, so the loser's
  // deduction and its base are both cleared. The winner's base stays at the 10,000 loaded, not at
  // the 9,040 that the deduction uses.
  EXPECT_EQ(C(casilla::VIVIENDA_RURAL_EXTREMADURA, 1), 10000);
  EXPECT_EQ(C(casilla::DED_INTERESES_JOVENES_EXTREMADURA, 1), 0);
  EXPECT_EQ(C(casilla::INTERESES_JOVENES_EXTREMADURA, 1), 0);

  Nueva();
  BaseBaja(1);
  // The same choice the other way round: 10 % of 1,000 is 100, less than the 250 of the interest,
  // so now the dwelling loses both boxes.
  C(casilla::VIVIENDA_RURAL_EXTREMADURA, 1) = 1000;
  C(casilla::INTERESES_JOVENES_EXTREMADURA, 1) = 3000;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_RURAL_EXTREMADURA, 1), 0);
  EXPECT_EQ(C(casilla::VIVIENDA_RURAL_EXTREMADURA, 1), 0);
  EXPECT_EQ(C(casilla::DED_INTERESES_JOVENES_EXTREMADURA, 1), 250);
}

TEST_F(Extremadura, NurseryCapFollowsWhatEachParentTook) {
  // 10 % of 5,000 is 500, above every cap in the table. The joint column stops at 400. An own
  // column stops at 200 when the items of both parents add up to more than 400, here 600, and at
  // 400 when the other parent took nothing. The joint base of 40,000 passes, while 28,000.01 in an
  // own column does not.
  struct Caso {
    const char* nombre;
    int columna;
    Currency declarante, conyuge;  // items 29
    Currency base, deduccion;
  } casos[] = {
      {"joint column", 0, 300, 300, 40000, 400},
      {"own column, both took a lot", 1, 300, 300, 10000, 200},
      {"own column, the spouse took nothing", 1, 300, 0, 10000, 400},
      {"own column, together below the cap", 2, 100, 150, 10000, 250},
      {"above the nursery's limit", 1, 0, 0, 28000.01_eur, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    BaseBaja(k.columna, k.base);
    Item(1, 29) = k.declarante;
    Item(2, 29) = k.conyuge;
    // Work income is a condition of the nursery deduction; without this line every case would give
    // 0, as the block after the loop shows.
    C(casilla::TRAB_INGRESOS, k.columna) = 9000;
    C(casilla::DED_GUARDERIA_EXTREMADURA, k.columna) = 5000;
    C(casilla::INTERESES_JOVENES_EXTREMADURA, k.columna) = 100;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_GUARDERIA_EXTREMADURA, k.columna), k.deduccion);
    // 25 % of the 100 of interest is 25. It drops to 0 only in the case that is above the limit,
    // together with the nursery.
    EXPECT_EQ(C(casilla::DED_INTERESES_JOVENES_EXTREMADURA, k.columna), k.deduccion.EsCero() ? 0 : 25);
  }
  // Without work or activity income there is no nursery deduction.
  Nueva();
  BaseBaja(1);
  C(casilla::DED_GUARDERIA_EXTREMADURA, 1) = 1000;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_GUARDERIA_EXTREMADURA, 1), 0);
}

// The nursery's bases may be at most 28,000 (individual), but a large family living in a town under
// 3,000 inhabitants has no limit (arts. 6 and 12 bis; Manual práctico de Renta 2022, Extremadura,
// por cuidado de hijos menores and por partos múltiples; Manual de ayuda 2023, 10.10.9). 10 % of
// 5,000 is 500, capped at 400 for a parent whose spouse took nothing.
TEST_F(Extremadura, TheNurseryLimitDoesNotBindALargeFamilyOfASmallTown) {
  // Unlike the limit of 19,000, this one is not raised by the small-town mark: 28,000.01 fails
  // with it. Any grade of large family above zero lifts the limit in a small town, as the last two
  // cases show with 1 and 2.
  struct Caso {
    const char* nombre;
    Currency base, municipio;
    int familiaNumerosa;
    Currency deduccion;
  } casos[] = {
      {"a small town, at the limit", 28000, 1, 0, 400},
      {"a small town, a cent above", 28000.01_eur, 1, 0, 0},
      {"a large family elsewhere, a cent above", 28000.01_eur, 0, 1, 0},
      {"a large family of a small town, a cent above", 28000.01_eur, 1, 1, 400},
      {"a large family of a small town, far above", 90000, 1, 2, 400},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.GradoFamiliaNumerosa = k.familiaNumerosa;
    BaseBaja(1, k.base);
    C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, 1) = k.municipio;
    Item(1, 29) = 300;
    Item(2, 29) = Currency();
    C(casilla::TRAB_INGRESOS, 1) = 9000;
    C(casilla::DED_GUARDERIA_EXTREMADURA, 1) = 5000;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_GUARDERIA_EXTREMADURA, 1), k.deduccion);
  }
  e.GradoFamiliaNumerosa = 0;
}

TEST_F(Extremadura, SmallTownTakesAPartOfTheQuotaOfThePersonsWhoLiveThere) {
  struct Caso {
    const char* nombre;
    int indicadorDeclarante, indicadorConyuge;
    Currency deduccion;
  } casos[] = {
      // The joint quota of 1,500 shared by each person's total base, 31,000 and 13,000 of 44,000
      // (Manual práctico de Renta 2022, Extremadura, por residir habitualmente en municipios de
      // menos de 3.000 habitantes, particularidades en caso de tributación conjunta).
      {"both", 1, 1, 225},
      {"the declarant alone", 1, 0, 158.52_eur},  // 1,500 x 31,000 / 44,000 = 1,056.82; x 15 %
      {"the spouse alone", 0, 1, 66.48_eur},      // 1,500 x 13,000 / 44,000 = 443.18; x 15 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    BaseBaja(0, 40000);
    C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, 0) = 1;
    C(casilla::CUOTA_INTEGRA_AUT, 0) = 1500;
    // The two parts, 1,200 and 300, add up to the whole quota of 1,500 and have to be changed with
    // it.
    C(casilla::RES_CUOTA_GENERAL_AUT, 0) = 1200;
    C(casilla::RES_CUOTA_AHORRO_AUT, 0) = 300;
    C(casilla::RES_BL_GENERAL, 0) = 40000;
    C(casilla::BI_AHORRO_COPIA, 0) = 4000;
    // Each person's total base is item 52 plus item 53: 30,000 + 1,000 = 31,000 and 10,000 + 3,000
    // = 13,000. They must add up to the column's 40,000 + 4,000 = 44,000, or the shares of the
    // quota would not make a whole.
    Item(1, 52) = 30000;
    Item(2, 52) = 10000;
    Item(1, 53) = 1000;
    Item(2, 53) = 3000;
    // The indicator says who lives in the small town and so whose share counts. The shares of one
    // and the other, 158.52 and 66.48, add up to the 225 of both.
    e.ImportesPersona(1).Indicador = k.indicadorDeclarante;
    e.ImportesPersona(2).Indicador = k.indicadorConyuge;
    Previas(0);
    EXPECT_EQ(C(casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA, 0), k.deduccion);
  }
  // An own column takes its whole quota; no mark, nothing.
  Nueva();
  BaseBaja(1);
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1000;
  C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, 1) = 1;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA, 1), 150);
  Nueva();
  BaseBaja(1);
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1000;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA, 1), 0);
}

TEST_F(Extremadura, TheFinalCalculatorOnlyClearsAndTheTotalSumsTheEarlyDeductions) {
  BaseBaja(1);
  e.Perceptores(1, 1) = "D";
  e.TrabajoPerceptor(1, 1).RendimientoIntegroTrabajo = 11000;
  C(casilla::DED_PARTICIPACIONES_EXTREMADURA, 1) = 1000;
  C(casilla::DED_GUARDERIA_EXTREMADURA, 1) = 1000;
  C(casilla::TRAB_INGRESOS, 1) = 11000;
  C(casilla::DED_ALQUILER_VALENCIA, 1) = 500;  // a Valencian box
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 5000;
  C(casilla::CUOTA_LIQUIDA_AUTONOMICA, 1) = 5000;
  // The early calculator has to run first: it turns the loaded amounts into deductions, and the
  // final one must leave them standing while it clears the boxes of other communities.
  Previas(1);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ALQUILER_VALENCIA, 1), 0);
  EXPECT_EQ(C(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA, 1), 75);
  EXPECT_EQ(C(casilla::DED_PARTICIPACIONES_EXTREMADURA, 1), 200);
  EXPECT_EQ(C(casilla::DED_GUARDERIA_EXTREMADURA, 1), 100);
  // The total is 75 of dependent work + 200 (20 % of 1,000) + 100 (10 % of 1,000) = 375. The
  // cleared Valencian 500 is not in it.
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_EXTREMADURA, 1), 375);
}

}  // namespace
}  // namespace vex::prueba
