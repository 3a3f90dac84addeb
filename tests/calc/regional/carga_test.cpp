/*
 * Checks how one row of deductions is loaded into the boxes of one column. A CargaFila joins the
 * declaration, the column, the row, the column's share and a loader variant, and CargarReglas runs
 * a list of rules over it in order until the list ends, a rule ends the row or an error stops it.
 * Repartir works one level higher: it derives each column's share from the row's owners and loads
 * the columns in turn. Boxes add up over rows, so the order of the loads matters for the rental
 * and entity slots, and cases that must not add up start with Nueva.
 */
#include "calc/regional/carga.h"

#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/regional/bloques.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "platform/base/error.h"
#include "tests/calc/regional/base.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

class Carga : public Regional {
 protected:
  // Loads a single rental straight into one column, without the router. Repeated calls within a
  // test build on the boxes left by the earlier ones, which is how the slots get filled.
  void Alquiler(int contador, const QVariant& renta, const QString& extranjero = {}, int columna = 1) {
    FilaMemoria f = FilaMadrid(contador);
    f.Poner("AlquilerViviendaMadrid", renta).Poner("NifPaisResidencia", extranjero);
    Cargar(f, columna);
  }
};

// The amount per child by birth order: each step from its order on, the first also below it.
TEST_F(Carga, ChildrenByBirthOrderTakeTheirStepsAmountAndCount) {
  // Each step holds the birth order it starts at, its amount and the box that counts its children.
  // Order 4 falls in the step from 3, and order 0 takes the first step although it lies below it.
  const EscalaOrden escala = {{1, 100, 20}, {3, 300, 21}, {5, 500, 0}};
  for (const auto& [orden, importe] : std::vector<std::pair<int, Currency>>{{0, 100}, {2, 100}, {3, 300}, {4, 300},
                                                                             {5, 500}, {9, 500}})
    EXPECT_EQ(TramoDeOrden(escala, orden).importe, importe) << orden;
  const ReglasCarga reglas = {
      regla::HijosOrden("N", "O", escala, casilla::CUOTA_AHORRO_TOTAL, casilla::SALDO_GP_AHORRO)};
  FilaMemoria f;
  // Three children starting at order 2, so the row covers orders 2, 3 and 4.
  f.Poner("N", 3).Poner("O", 2);
  CargaFila k(e, 1, f, 0.5, 12, "C", kCargaResto);
  CargarReglas(k, reglas, {"Deducciones autonómicas"});
  EXPECT_EQ(C(casilla::CUOTA_AHORRO_TOTAL, 1), 350);  // orders 2, 3 and 4: half of 100 + 300 + 300
  // The counts follow the share too: one child in the first step gives 0.5, and two in the step
  // from 3 give 1 in the next box. The boxes serve here as plain slots, and their names have no
  // bearing on the rule.
  EXPECT_EQ(C(casilla::MINIMO_EN_BASE_GENERAL, 1), 0.5_eur);
  EXPECT_EQ(C(casilla::RES_MIN_DISCAPACIDAD, 1), 1);
  EXPECT_EQ(C(casilla::SALDO_GP_AHORRO, 1), 0.5_eur);
  // The second row has one child of order 1 and a full share, so it adds 100 to the amount and 1
  // to the count of the first step.
  f.Poner("N", 1).Poner("O", 1);
  CargaFila m(e, 1, f, 1, 12, "C", kCargaResto);
  CargarReglas(m, reglas, {"Deducciones autonómicas"});
  EXPECT_EQ(C(casilla::CUOTA_AHORRO_TOTAL, 1), 450);  // added over the rows: 350 + 100
  EXPECT_EQ(C(casilla::MINIMO_EN_BASE_GENERAL, 1), 1.5_eur);
}

// An item gathered within a pass: added in the joint column of a couple, by the row's owners;
// the router clears it at the table's first row.
TEST_F(Carga, PersonItemsAddWithinAPassAndTheFirstRowOfAPassClearsThem) {
  const ReglasCarga reglas = {regla::SumaPersonas("A", 7), regla::PorTitulares({}, {regla::SumaPersonas("B", 9)}, {})};
  // The items to clear are also collected from rules nested inside PorTitulares; if 9 were missed,
  // its total would carry over from one pass to the next.
  EXPECT_EQ(ImportesPersonaDelPase(reglas), (std::vector<int>{7, 9}));
  struct Caso {
    const char *p1, *p2;
    int columna;
    Currency declarante, conyuge;
  } casos[] = {{"D", ".", 0, 100, 0}, {"C", ".", 0, 0, 100}, {"D", "C", 0, 50, 50}, {".", ".", 0, 50, 50},
               {"D", ".", 1, 0, 0}};
  for (const Caso& k : casos) {
    // Cleared by hand because CargarReglas is called directly here, and clearing at the first row
    // of a table is the router's work.
    e.ImportesPersona(1).Importe(7) = e.ImportesPersona(2).Importe(7) = 0;
    FilaMemoria f;
    f.Poner("A", 100).Poner("B", 0).Poner("Perceptor1", k.p1).Poner("Perceptor2", k.p2);
    // The same row is loaded twice to show that items add within a pass, which is why the expected
    // figures are doubled below. A row with both owners, or with none named, gives 50 to each
    // person every time.
    for (int i = 0; i < 2; ++i) {
      CargaFila c(e, k.columna, f, 1, 12, "C", kCargaResto);
      CargarReglas(c, reglas, {"Deducciones autonómicas"});
    }
    EXPECT_EQ(e.ImportesPersona(1).Importe(7), k.declarante * 2) << k.p1 << k.p2 << k.columna;
    EXPECT_EQ(e.ImportesPersona(2).Importe(7), k.conyuge * 2) << k.p1 << k.p2 << k.columna;
  }
  e.HayConyuge = false;
  // The persons' items are for splitting the joint column between two spouses, so a declarant
  // without one gets nothing here even in column 0.
  Nueva();
  FilaMemoria f;
  f.Poner("A", 100).Poner("B", 0).Poner("Perceptor1", "D").Poner("Perceptor2", ".");
  CargaFila c(e, 0, f, 1, 12, "C", kCargaResto);
  CargarReglas(c, reglas, {"Deducciones autonómicas"});
  EXPECT_EQ(e.ImportesPersona(1).Importe(7), 0);  // no couple: nothing is shared out
  e.HayConyuge = true;
}

TEST_F(Carga, ThreeRentalsFillTheFirstSlotsThenShareTheSecond) {
  // The first rental takes the first slot alone. The second and third share the other slot: its
  // counter ends as that of the last row, 13, while its amount adds up to 600 + 700.25 = 1300.25.
  Alquiler(11, 500);
  Alquiler(12, 600, "  FR123  ");
  Alquiler(13, QVariant::fromValue(700.25_eur));
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), 11);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1_B, 1), 11);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), 500);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 1), 500);
  EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_1_EXTRANJERO, 1), 0);
  EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_2_EXTRANJERO, 1), 0);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 1), 13);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2_B, 1), 13);
  EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 1), 1300.25_eur);
  EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES_B, 1), 1300.25_eur);
  // The foreign mark of rental 12 survives the load of rental 13, which has no foreign number:
  // once set, the mark of the shared slot stays.
  EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_EXTRANJERO, 1), 1);
  EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_EXTRANJERO_2, 1), 1);
  // The totals take all three rentals: 500 + 600 + 700.25.
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 1800.25_eur);
  EXPECT_EQ(C(casilla::DED_ALQUILER_MADRID, 1), 1800.25_eur);
}

TEST_F(Carga, ATenantOverTheAgeLimitReachesTheAnnexOnly) {
  struct Caso {
    // Without unemployment the age must be below 35. With it the limit moves to below 40, so 38
    // and 39 deduct and get the mark, while 40 does not.
    int edad;
    const char* paro;
    bool deduce;
    int marca;  // box 2644
  } casos[] = {{34, "No", true, 0}, {35, "No", false, 0}, {38, "Sí", true, 1}, {39, "Sí", true, 1},
               {40, "Sí", false, 0}, {42, "Sí", false, 0}};
  for (const Caso& k : casos) {
    Nueva();
    e.EdadDeclarante = k.edad;
    FilaMemoria f = FilaMadrid(5);
    f.Poner("AlquilerViviendaMadrid", 9000).Poner("ParoAlquilerMadrid", QString(k.paro));
    Cargar(f, 1);
    SCOPED_TRACE(k.edad);
    // When the deduction is refused, the rental slot, its counter and the total stay at 0 too, so
    // the tenant's row shows up in the annex boxes alone.
    EXPECT_EQ(C(casilla::DED_ALQUILER_MADRID, 1), k.deduce ? 9000 : 0);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), k.deduce ? 5 : 0);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), k.deduce ? 9000 : 0);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), k.deduce ? 9000 : 0);
    EXPECT_EQ(C(casilla::MARCA_ALQUILER_MADRID, 1), k.marca);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1_B, 1), 5);  // the annex has it either way
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 1), 9000);
  }
}

TEST_F(Carga, TheFirstRentalSlotIsChosenByEachLoadersOwnBox) {
  FilaMemoria f = FilaMadrid(21);
  // After a rental that reached the annex only, box 1994 is taken and box 713 is still 0.
  for (const VarianteCarga* v : {&kCargaResto, &kCargaAutonomicas}) {
    Nueva();
    CargaFila k(e, 1, f, 1, 12, "C", *v);
    // The first call fills the annex slot alone. For the second, kCargaResto finds that slot taken
    // and moves on to the second one in both places, while kCargaAutonomicas finds its own first
    // slot empty and uses it, so the annex adds 100 + 200 = 300 there.
    k.AnotarArrendamientoAnexo(100);
    k.AnotarArrendamiento(200);
    const bool resto = v == &kCargaResto;
    SCOPED_TRACE(resto);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), resto ? 0 : 21);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), resto ? 0 : 200);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 1), resto ? 21 : 0);
    EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 1), resto ? 200 : 0);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 1), resto ? 100 : 300);
    EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES_B, 1), resto ? 200 : 0);
    // The total leaves out the 100 that went to the annex only, whichever loader is used.
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 200);
  }
}

TEST_F(Carga, EntitiesFillTwoSlotsAndOnlyOneLoaderAddsToTheDeduction) {
  for (const VarianteCarga* v : {&kCargaResto, &kCargaAutonomicas}) {
    Nueva();
    FilaMemoria primera = FilaMadrid(31), segunda = FilaMadrid(32), tercera = FilaMadrid(33);
    // Each CargaFila lives for one call. What the next row needs to know, such as which slot is
    // taken, is read back from the boxes of the declaration.
    CargaFila(e, 1, primera, 1, 12, "C", *v).AnotarEntidad(casilla::DED_NUEVAS_ENTIDADES_MADRID, kEntidadesA, 1000);
    CargaFila(e, 1, segunda, 1, 12, "C", *v).AnotarEntidad(casilla::DED_NUEVAS_ENTIDADES_MADRID, kEntidadesA, 200);
    CargaFila(e, 1, tercera, 1, 12, "C", *v).AnotarEntidad(casilla::DED_NUEVAS_ENTIDADES_MADRID, kEntidadesA, 30);
    const bool resto = v == &kCargaResto;
    SCOPED_TRACE(resto);
    // Both loaders fill the slots alike: 1000 in the first, and 200 + 30 in the second under the
    // last counter, 33. The difference is that kCargaAutonomicas leaves the deduction box at 0, so
    // a caller using it cannot count on this step for the deduction.
    EXPECT_EQ(C(casilla::DED_NUEVAS_ENTIDADES_MADRID, 1), resto ? 1230 : 0);
    EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, 1), 31);
    EXPECT_EQ(C(casilla::ENTIDADES_A_IMPORTE_1, 1), 1000);
    EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_2, 1), 33);
    EXPECT_EQ(C(casilla::ENTIDADES_A_IMPORTE_2, 1), 230);
    EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, 1), 1230);
  }
}

TEST_F(Carga, YoungPersonsOfTheColumn) {
  struct Caso {
    const char* nombre;
    const VarianteCarga* variante;
    // In the joint column each spouse under the limit counts 0.5, and an age of 0 does not count
    // as young. An individual column gives 0 or 1 for its own person. For community 1 under
    // kCargaResto, a person older than 65 or with at least 33 % disability counts as well, but
    // nobody counts twice, so ages 70 and 30 give 1.
    int comunidad, columna, edadD, edadC, discD, discC;
    double esperado;
  } casos[] = {
      {"joint, spouse too old", &kCargaResto, 12, 0, 30, 40, 0, 0, 0.5},
      {"joint, no spouse", &kCargaResto, 12, 0, 30, 0, 0, 0, 0.5},
      {"joint, both young", &kCargaResto, 12, 0, 30, 34, 0, 0, 1},
      {"joint, only the spouse", &kCargaAutonomicas, 9, 0, 35, 20, 0, 0, 0.5},
      {"declarant at the limit", &kCargaResto, 12, 1, 35, 20, 0, 0, 0},
      {"spouse's column", &kCargaResto, 12, 2, 50, 20, 0, 0, 1},
      {"a member's own return", &kCargaResto, 12, 3, 20, 20, 0, 0, 0},
      {"Andalucía counts the old", &kCargaResto, 1, 1, 70, 0, 0, 0, 1},
      {"Andalucía counts the disabled", &kCargaResto, 1, 2, 50, 50, 0, 33, 1},
      {"Andalucía, 65 is not old", &kCargaResto, 1, 1, 65, 0, 32, 0, 0},
      {"Andalucía joint, half each at most", &kCargaResto, 1, 0, 70, 30, 0, 0, 1},
      {"the old count only in Andalucía", &kCargaResto, 12, 1, 70, 0, 50, 0, 0},
      {"nor in the other loader", &kCargaAutonomicas, 1, 1, 70, 0, 50, 0, 0},
  };
  // Column 3 is given a type for the case of a member's own return, which belongs to neither
  // spouse and so gets 0.
  e.TiposColumna(3) = "S";
  FilaMemoria f = FilaMadrid();
  for (const Caso& k : casos) {
    e.EdadDeclarante = k.edadD;
    e.EdadConyuge = k.edadC;
    e.DiscapacidadDeclarante = k.discD;
    e.DiscapacidadConyuge = k.discC;
    // The results are 0, 0.5 or 1, which a double holds exactly, so a plain equality test is
    // enough.
    EXPECT_EQ(CargaFila(e, k.columna, f, 1, k.comunidad, "C", *k.variante).ProporcionJovenes(35), k.esperado)
        << k.nombre;
  }
}

TEST_F(Carga, TheRouterHandsTheRowToEveryColumnWithItsShare) {
  struct Caso {
    const char *p1, *p2;
    bool conyuge;
    // Shares are rounded to the cent in each column separately: half of 100.01 is 50.005, which
    // becomes 50.01 twice. The joint column takes the whole amount directly, not the sum of the
    // other two, which would be 100.02. A row owned by "2" reaches the joint column but neither
    // spouse's.
    Currency col0, col1, col2;
  } casos[] = {
      {"D", ".", true, 100.01_eur, 100.01_eur, 0},
      {"Declarante", "", true, 100.01_eur, 100.01_eur, 0},
      {"C", ".", true, 100.01_eur, 0, 100.01_eur},
      {".", ".", true, 100.01_eur, 50.01_eur, 50.01_eur},
      {".", ".", false, 100.01_eur, 100.01_eur, 0},
      {"D", "C", true, 100.01_eur, 50.01_eur, 50.01_eur},
      {"2", ".", true, 100.01_eur, 0, 0},
  };
  for (const Caso& k : casos) {
    Nueva();
    // With no owner named, this flag decides the split: a couple gets half each, and a declarant
    // alone gets everything.
    e.HayConyuge = k.conyuge;
    FilaMemoria f = FilaMadrid(1, k.p1, k.p2);
    f.Poner("DonativosClubsMadrid", QVariant::fromValue(100.01_eur));
    Repartir(f);
    SCOPED_TRACE(std::string(k.p1) + k.p2);
    EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 0), k.col0);
    EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 1), k.col1);
    EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 2), k.col2);
    EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 3), 0);  // no column 3 in this declaration
  }
}

TEST_F(Carga, OnlyTheCommunitysOwnLoaderLoadsTheRow) {
  FilaMemoria f = FilaMadrid();
  f.Poner("DonativosClubsMadrid", 100);
  // Every community without rules of its own: a Madrid row is read by nobody's rules.
  for (int comunidad = 0; comunidad <= 20; ++comunidad) {
    // Community 12 is left out because it does read this row, and those with blocks of their own
    // because the test is about the communities that have none.
    if (comunidad == 12 || BloquesAutonomicosDe(comunidad)) continue;
    e.ComunidadDeclarante = comunidad;
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 0), 0) << comunidad;
  }
  // Called for another community, the loader does nothing.
  LeerDeduccionesAutonomicasResto(e, 0, f, 1, 14, "C");
  // The second loader is called for community 12, which the first one serves. The single check
  // below covers both calls, since either would add to the same box.
  double parte = 1;
  LeerDeduccionesAutonomicas(e, 0, f, parte, 12, "C");
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 0), 0);
}

TEST_F(Carga, AnErrorEndsTheRowForThatColumnAndTheNextColumnLoads) {
  FilaMemoria f = FilaMadrid(1, "D", "C");
  // The text "mucho" cannot be read as an amount. The children come earlier in the rules and the
  // care expenses later, so the first are loaded and the second are not.
  f.Poner("HijosMadrid", 1).Poner("DonativosClubsMadrid", "mucho").Poner("CuidadoHijosMenoresMadrid", 300);
  QStringList rutinas;
  GuionErrores guion;
  // One report is expected for each of columns 0, 1 and 2, because the error ends the row for the
  // column being loaded and the router goes on with the next.
  for (int i = 0; i < 3; ++i) guion.Informe([&](const GuionErrores::Entrada& d) { rutinas << d.rutina; });
  Repartir(f);
  EXPECT_EQ(rutinas, QStringList({"Deducciones autonómicas", "Deducciones autonómicas", "Deducciones autonómicas"}));
  // What was loaded before the error stays in the boxes; nothing is rolled back.
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 0), 600);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 1), 300);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 2), 300);
  for (int col = 0; col <= 2; ++col) EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_MADRID, col), 0) << col;
}

TEST_F(Carga, ALockedStepRunsAgainAndAQuietLoaderEndsWithoutAReport) {
  FilaMemoria f = FilaMadrid();
  f.Poner("A", 10).Poner("B", 20);
  int intentos = 0;
  const ReglasCarga reglas = {
      regla::SumarParte("A", casilla::CM_INGRESOS),
      regla::Propia([&](CargaFila&) {
        // Fails on the first attempt only, as a locked record would, so the number of attempts
        // shows whether the step was run again.
        if (++intentos == 1) throw Error(3260, "bloqueada");
      }),
      regla::SumarParte("B", casilla::CUOTA_DIFERENCIAL, 2),
  };
  {
    // The inner scope ends this script of expected errors before the second one is created further
    // down.
    GuionErrores guion;
    guion.Bloqueo("Fichero", te::Reintentar);
    CargaFila k(e, 1, f, 0.5, 12, "C", kCargaResto);
    CargarReglas(k, reglas, {"Deducciones autonómicas"});
  }
  EXPECT_EQ(intentos, 2);
  // Only the locked step is repeated. Had the list restarted from the top, A would have been added
  // twice and the box would hold 10 instead of 10 × 0.5 = 5.
  EXPECT_EQ(C(casilla::CM_INGRESOS, 1), 5);
  // Factor 2 applies on top of the share: 20 × 0.5 × 2 = 20.
  EXPECT_EQ(C(casilla::CUOTA_DIFERENCIAL, 1), 20);

  // Resetting the counter makes the step fail again. With the quiet flag there is no retry and no
  // report: A, loaded before the failure, stays at 10, and B after it is not loaded.
  intentos = 0;
  GuionErrores guion;  // no box
  CargaFila k(e, 2, f, 1, 3, "C", kCargaResto);
  CargarReglas(k, reglas, {"Deducciones autonómicas", true});
  EXPECT_EQ(C(casilla::CM_INGRESOS, 2), 10);
  EXPECT_EQ(C(casilla::CUOTA_DIFERENCIAL, 2), 0);
}

TEST_F(Carga, TheOwnersOfTheRowChooseTheRulesOfTheDeclarantTheSpouseOrBoth) {
  const ReglasCarga reglas = {
      regla::PorTitulares({regla::SumarParte("A", casilla::CM_INGRESOS)},
                          {regla::SumarParte("A", casilla::CUOTA_DIFERENCIAL)},
                          {regla::SumarParte("A", casilla::RES_CM_NETO), regla::FinSi("A", "7")}),
      regla::SumarParte("A", casilla::RES_CMA_NETO)};
  struct Caso {
    const char *p1, *p2;
    bool conyuge;
    // The box that should receive the 7 tells which list ran: 10 for the declarant, 11 for the
    // spouse, 12 for both. One "D" in either position means the declarant, two named owners or
    // none mean both, and without a spouse the declarant's list runs even for a row marked "C".
    int casilla;
  } casos[] = {{"D", ".", true, 10}, {".", "D", true, 10}, {"C", "", true, 11}, {"DC", "C", true, 12},
               {"D", "D", true, 12}, {".", ".", true, 12}, {"3", ".", true, 12}, {"C", ".", false, 10},
               {".", ".", false, 10}};
  for (const Caso& k : casos) {
    Nueva();
    e.HayConyuge = k.conyuge;
    FilaMemoria f = FilaMadrid(1, k.p1, k.p2);
    f.Poner("A", 7);
    CargaFila carga(e, 0, f, 1, 9, "C", kCargaAutonomicas);
    CargarReglas(carga, reglas, {"Deducciones autonómicas"});
    SCOPED_TRACE(std::string(k.p1) + "+" + k.p2 + (k.conyuge ? "" : " without spouse"));
    // All three boxes are checked, so a case also fails if a second list ran besides the right
    // one.
    for (int b = casilla::CM_INGRESOS; b <= casilla::RES_CM_NETO; ++b) EXPECT_EQ(C(b, 0), b == k.casilla ? 7 : 0) << b;
    EXPECT_EQ(C(casilla::RES_CMA_NETO, 0), k.casilla == 12 ? 0 : 7);  // the both-case rules end the row here
  }
}

TEST_F(Carga, TheSpousesAgeForTheAgeTests) {
  FilaMemoria f = FilaMadrid();
  struct Caso {
    int comunidad, edad;
    bool conyuge;
    // In communities 17 and 10 a spouse whose age was left at 0 is tested as 88, so a missing age
    // cannot pass for a young one. Community 9 keeps the 0, and without a spouse the result is 0
    // even if an age is stored.
    int esperada;
  } casos[] = {{17, 0, true, 88}, {10, 0, true, 88}, {9, 0, true, 0}, {17, 40, true, 40}, {17, 40, false, 0}};
  for (const Caso& k : casos) {
    e.EdadConyuge = k.edad;
    e.HayConyuge = k.conyuge;
    EXPECT_EQ(CargaFila(e, 0, f, 1, k.comunidad, "C", kCargaAutonomicas).EdadConyugePrueba(), k.esperada)
        << k.comunidad << " " << k.edad << " " << k.conyuge;
  }
}

TEST_F(Carga, ARuleCanEndTheRow) {
  FilaMemoria f = FilaMadrid();
  f.Poner("Fin", "Sí").Poner("A", 10);
  // The order of the list matters: the ending rule comes first, so the 10 in A is not added to its
  // box.
  const ReglasCarga reglas = {regla::FinSi("Fin", "Sí"), regla::SumarParte("A", 10)};
  CargaFila k(e, 1, f, 1, 12, "C", kCargaResto);
  CargarReglas(k, reglas, {"Deducciones autonómicas"});
  // The flag remains set on the CargaFila, which lets a caller tell a row ended by a rule from one
  // that ran through its whole list.
  EXPECT_TRUE(k.terminada);
  EXPECT_EQ(C(casilla::CM_INGRESOS, 1), 0);
}

}  // namespace
}  // namespace vex::prueba
