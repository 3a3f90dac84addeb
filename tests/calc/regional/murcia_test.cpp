/*
 * Checks the Murcia deductions along the path of a return: Repartir() spreads a record row over
 * the joint column 0 and the individual columns 1 and 2, Previas() turns the loaded boxes of one
 * column into deductions, and Finales() clears foreign boxes and adds up the total. The computing
 * tests write the input boxes directly instead of loading a row, so each one depends on a single
 * stage. Boxes change meaning between stages: one that holds an amount before Previas() may hold a
 * deduction or a mark after it. That is why each case starts from Nueva() and fills its inputs
 * again.
 */
#include "calc/regional/murcia.h"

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

// Builds a row with the Murcia fields that the tests fill by name. The default recipients "D" and
// "." leave the declarant as the only one, who gets the whole amount; "D" and "C" split it in
// halves between columns 1 and 2.
FilaMemoria FilaMurcia(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"Vivienda1Murcia", "EjercicioMurcia", "DonativosBiosanitariosMurcia", "DonacionesMurcia",
                  "RecursosRenovablesMurcia", "InversionesAguaMurcia", "AccionesCotizanMurcia",
                  "AdquisicionParticipacionesMurcia", "GastoLibrosMurcia", "HijosNacidosEjerMurcia",
                  "OrdenHijosNacidosMurcia", "ConciliacionMurcia", "CuentaCotizacionMurcia", "ArrendamientoMurcia",
                  "DiasTrabajadosMujerMurcia"},
                 contador, p1, p2);
}

class Murcia : public Regional {
 protected:
  // GoogleTest builds a new fixture for each test, so the community is in place before any test
  // body loads or computes.
  Murcia() { e.ComunidadDeclarante = 13; }
};

// ---- Loading ----

TEST_F(Murcia, TheDwellingOfTheEarlierYearsOrOfTheYoungBuyers) {
  // The year decides the box: 1999 goes to the earlier years whatever the ages, and 2015 counts
  // only for buyers of up to 35, that age included. In the individual columns each recipient needs
  // to be young. The joint column takes half the amount for each young spouse, so with ages 30 and
  // 40 it gets 5000 even though the declarant, as the only recipient, has 10000 in his own.
  struct Caso {
    const char* nombre;
    int ejercicio, edadDeclarante, edadConyuge;
    const char *p1, *p2;
    Currency antigua, conjunta, declarante, conyuge;
  } casos[] = {
      {"1999, whatever the ages", 1999, 50, 50, "D", ".", 10000, 0, 0, 0},
      {"2015, one young spouse halves the joint amount", 2015, 30, 40, "D", ".", 0, 5000, 10000, 0},
      {"2015, both young", 2015, 30, 30, "D", "C", 0, 10000, 5000, 5000},
      {"2015, both 35", 2015, 35, 35, "D", "C", 0, 10000, 5000, 5000},
      {"2015, neither young", 2015, 40, 40, "D", "C", 0, 0, 0, 0},
      {"2015, the young spouse's own column", 2015, 40, 30, "D", "C", 0, 5000, 0, 5000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    FilaMemoria f = FilaMurcia(1, k.p1, k.p2);
    f.Poner("Vivienda1Murcia", 10000).Poner("EjercicioMurcia", k.ejercicio);
    Repartir(f);
    EXPECT_EQ(C(casilla::VIVIENDA_ANTERIOR_MURCIA, 0), k.antigua);
    EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_MURCIA, 0), k.conjunta);
    EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_MURCIA, 1), k.declarante);
    EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_MURCIA, 2), k.conyuge);
  }
}

// The spouse's age of 0 must not be taken for a second buyer who fails the test: without a spouse
// the joint column keeps the whole 10000, not the half it gets when one of two spouses is too old.
TEST_F(Murcia, WithoutASpouseEveryColumnIsTheDeclarants) {
  e.HayConyuge = false;
  Nueva();
  e.EdadDeclarante = 30;
  e.EdadConyuge = 0;
  FilaMemoria f = FilaMurcia();
  f.Poner("Vivienda1Murcia", 10000).Poner("EjercicioMurcia", 2015);
  Repartir(f);
  EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_MURCIA, 0), 10000);
}

// The 35 paid doesn't enter the result. Each row stands for one child, with 120 in the joint
// column and 60 in each individual one, so two rows give 240 and 120. The children are counted in
// a different box according to which of the two amounts applies.
TEST_F(Murcia, SchoolBooksAreAFixedAmountPerRow) {
  C(casilla::MARCA_FAMILIA_NUMEROSA, 0) = C(casilla::MARCA_FAMILIA_NUMEROSA, 1) = 1;
  for (int contador : {1, 2}) {
    FilaMemoria f = FilaMurcia(contador, "D", "C");
    f.Poner("GastoLibrosMurcia", 35);
    Repartir(f);
  }
  EXPECT_EQ(C(casilla::DED_MATERIAL_ESCOLAR_MURCIA, 0), 240);
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_INDIVIDUAL_MURCIA, 0), 2);
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_PAREJA_MURCIA, 0), 0);
  EXPECT_EQ(C(casilla::MARCA_NUMEROSA_MATERIAL_MURCIA, 0), 1);
  for (int col : {1, 2}) {
    EXPECT_EQ(C(casilla::DED_MATERIAL_ESCOLAR_MURCIA, col), 120) << col;
    EXPECT_EQ(C(casilla::HIJOS_MATERIAL_PAREJA_MURCIA, col), 2) << col;
    EXPECT_EQ(C(casilla::HIJOS_MATERIAL_INDIVIDUAL_MURCIA, col), 0) << col;
  }
  EXPECT_EQ(C(casilla::MARCA_NUMEROSA_MATERIAL_MURCIA, 1), 1);
  // The large family mark is copied column by column, and column 2 was never marked above.
  EXPECT_EQ(C(casilla::MARCA_NUMEROSA_MATERIAL_MURCIA, 2), 0);
  // A single parent has the smaller amount in every column.
  Nueva();
  // With the state "P" the joint column also gets 60, and the child moves to the counter that goes
  // with the smaller amount.
  e.EstadoCivilDeclarante = "P";
  FilaMemoria f = FilaMurcia();
  f.Poner("GastoLibrosMurcia", 35);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_MATERIAL_ESCOLAR_MURCIA, 0), 60);
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_PAREJA_MURCIA, 0), 1);
  e.EstadoCivilDeclarante = "C";
}

// When the row gives an order, all its children are paid at that order: twins of order three give
// 2 x 300 = 600, not 200 + 300. With two recipients the individual column gets half, with one the
// whole. The joint counter of that order receives the number of children.
TEST_F(Murcia, BirthsByTheRowsOrder) {
  struct Caso {
    const char* nombre;
    int hijos, orden;
    const char *p1, *p2;
    Currency conjunta, individual;
    int contador;
  } casos[] = {
      {"second child of both", 1, 2, "D", "C", 200, 100, casilla::NACIMIENTOS_ORDEN_2_AUT},
      {"first child of the declarant", 1, 1, "D", ".", 100, 100, casilla::NACIMIENTOS_ORDEN_1_AUT},
      {"twins of order three", 2, 3, "D", "C", 600, 300, casilla::NACIMIENTOS_ORDEN_3_AUT},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    FilaMemoria f = FilaMurcia(1, k.p1, k.p2);
    f.Poner("HijosNacidosEjerMurcia", k.hijos).Poner("OrdenHijosNacidosMurcia", k.orden);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MURCIA, 0), k.conjunta);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MURCIA, 1), k.individual);
    EXPECT_EQ(C(k.contador, 0), k.hijos);
    EXPECT_EQ(C(casilla::MARCA_CONVIVENCIA_AUT, 0), 1);
  }
  // Without an order the last child's order in box 1469 lets the row count, at the highest amount.
  Nueva();
  FilaMemoria f = FilaMurcia();
  f.Poner("HijosNacidosEjerMurcia", 1);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MURCIA, 0), 0);
  // The first Repartir() added nothing, so the 300 below comes from the second one alone. The
  // order 1 written here only opens the way: the amount is that of a third child, and none of the
  // three order counters moves.
  C(casilla::ORDEN_ULTIMO_HIJO, 0) = 1;
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MURCIA, 0), 300);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_1_AUT, 0) + C(casilla::NACIMIENTOS_ORDEN_2_AUT, 0) +
                C(casilla::NACIMIENTOS_ORDEN_3_AUT, 0),
            0);
}

TEST_F(Murcia, ConciliationNeedsTheContributionAccount) {
  FilaMemoria f = FilaMurcia(7);
  // An account made only of blanks counts as missing, so the 1000 is not loaded at all. This also
  // keeps the second Repartir() from ending at 2000.
  f.Poner("ConciliacionMurcia", 1000).Poner("CuentaCotizacionMurcia", "  ");
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_CONCILIACION_MURCIA, 0), 0);
  f.Poner("CuentaCotizacionMurcia", "30/1234567");
  f.Poner("DiasTrabajadosMujerMurcia", 182);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_CONCILIACION_MURCIA, 0), 1000);
  EXPECT_EQ(C(casilla::CONTADOR_CONCILIACION_MURCIA, 0), 7);
  EXPECT_EQ(C(casilla::DIAS_MUJER_TRABAJADORA_MURCIA, 0), 182);  // whole, whatever the share
}

// Half of the 12000 goes to column 1. Age 40 qualifies only through the large family; otherwise
// the deduction boxes stay empty, yet the annex box still gets its 6000. The holders' mark is 2
// for a married declarant with both recipients and 1 for the state "V".
TEST_F(Murcia, TheRentOfQualifyingTenantsAndTheHoldersMark) {
  struct Caso {
    const char* nombre;
    int edad, numerosa;
    const char* estado;
    Currency personas, deduccion, rentaDeduccion, anexo, marca;
  } casos[] = {
      {"aged 40 in a large family", 40, 1, "C", 1, 6000, 6000, 6000, 2},
      {"aged 40", 40, 0, "C", 0, 0, 0, 6000, 2},
      {"young", 30, 0, "V", 1, 6000, 6000, 6000, 1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadDeclarante = k.edad;
    e.GradoFamiliaNumerosa = k.numerosa;
    e.EstadoCivilDeclarante = k.estado;
    FilaMemoria f = FilaMurcia(4, "D", "C");
    f.Poner("ArrendamientoMurcia", 12000);
    Repartir(f);
    EXPECT_EQ(C(casilla::MARCA_INQUILINO, 1), k.personas);
    EXPECT_EQ(C(casilla::DED_ALQUILER_MURCIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), k.rentaDeduccion);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 1), k.anexo);
    EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 1), k.marca);
  }
  e.GradoFamiliaNumerosa = 0;
  e.EstadoCivilDeclarante = "C";
  // The joint column counts both young spouses; a second row marks the second holder.
  Nueva();
  // Only the declarant's age is set, so the count of two tenants also rests on the spouse's age
  // that the fixture supplies.
  e.EdadDeclarante = 30;
  FilaMemoria f = FilaMurcia(1, "D", ".");
  f.Poner("ArrendamientoMurcia", 3000);
  Repartir(f);
  // Loading the same row twice adds the rent, 2 x 3000 = 6000, but not the tenants, who remain
  // two. The second holder is marked in a box of its own, leaving the first mark at 1.
  Repartir(f);
  EXPECT_EQ(C(casilla::MARCA_INQUILINO, 0), 2);
  EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 0), 1);
  EXPECT_EQ(C(casilla::MARCA_EDUCACION_INDIVIDUAL_CANARIAS, 0), 1);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 6000);
}

// The joint column of a taxpayer without a spouse: a tenant of 50 with 65 % qualifies by the
// disability as in his own column (art. 1.Trece: any of the circumstances in the taxpayer).
TEST_F(Murcia, AJointColumnWithoutASpouseQualifiesByTheDisability) {
  e.HayConyuge = false;
  e.EstadoCivilDeclarante = "S";
  struct Caso {
    int edad, grado;
    Currency personas;
  } casos[] = {{50, 65, 1}, {50, 64, 0}, {34, 0, 1}, {35, 0, 0}};
  // The pairs sit on both sides of each threshold: 65 % qualifies and 64 % does not, age 34
  // qualifies and 35 does not. One circumstance is enough. The age limit is stricter here than for
  // the dwelling of young buyers, where 35 still counts.
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.edad) + " " + std::to_string(k.grado));
    Nueva();
    e.EdadDeclarante = k.edad;
    e.DiscapacidadDeclarante = k.grado;
    FilaMemoria f = FilaMurcia(1, "D", ".");
    f.Poner("ArrendamientoMurcia", 3000);
    Repartir(f);
    EXPECT_EQ(C(casilla::MARCA_INQUILINO, 0), k.personas);
  }
}

TEST_F(Murcia, RowFieldsReachTheirBoxes) {
  FilaMemoria f = FilaMurcia(3, "D", "C");
  f.Poner("DonativosBiosanitariosMurcia", 1000).Poner("DonacionesMurcia", 500).Poner("RecursosRenovablesMurcia", 200);
  f.Poner("InversionesAguaMurcia", 100).Poner("AccionesCotizanMurcia", 4000).Poner("AdquisicionParticipacionesMurcia", 600);
  Repartir(f);
  // Column 0 expects the full amounts and column 1 half of them. The two kinds of shares also fill
  // the entity totals, group B for mab and group A for nuevas, and the row's counter of 3 isn't
  // divided.
  struct {
    int columna;
    Currency biosanitarios, donaciones, renovables, agua, mab, nuevas;
  } casos[] = {{0, 1000, 500, 200, 100, 4000, 600}, {1, 500, 250, 100, 50, 2000, 300}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_BIOSANITARIA_MURCIA, k.columna), k.biosanitarios);
    EXPECT_EQ(C(casilla::DONACIONES_MURCIA, k.columna), k.donaciones);
    EXPECT_EQ(C(casilla::DED_RENOVABLES_MURCIA, k.columna), k.renovables);
    EXPECT_EQ(C(casilla::DED_AHORRO_AGUA_MURCIA, k.columna), k.agua);
    EXPECT_EQ(C(casilla::DED_MAB_MURCIA, k.columna), k.mab);
    EXPECT_EQ(C(casilla::ENTIDADES_B_TOTAL, k.columna), k.mab);
    EXPECT_EQ(C(casilla::ENTIDADES_B_CONTADOR_1, k.columna), 3);
    EXPECT_EQ(C(casilla::DED_NUEVAS_ENTIDADES_MURCIA, k.columna), k.nuevas);
    EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, k.columna), k.nuevas);
  }
}

// ---- Early computing ----

TEST_F(Murcia, TheYoungBuyersDwellingWithinTheIncomeLimits) {
  // The young buyers' amount is taken at 5 % and capped at 300: 5000 gives 250, while 9040 would
  // give 452. Both dwellings share a room of 9040 with the state one, so after 8000 of transitoria
  // only 1040 is left, and 5 % of it is 52. The earlier years take 3 % or, beyond the income
  // limits, 2 %; 10000 is cut to 9040 and gives 271.20.
  struct Caso {
    const char* nombre;
    Currency general, ahorro, minimo, joven, antigua, transitoria;
    Currency deduccion, marca, aplicada;
  } casos[] = {
      // The general and savings bases together "inferior a" 24,107.20 and the savings base "no
      // supere" 1,800 (Manual práctico de Renta 2022, Región de Murcia, vivienda habitual por jóvenes).
      {"at the limit the rate is 0", 24107.20_eur, 0, 0, 5000, 0, 0, 0, 0, 5000},
      {"the sum below it 5 %", 22307.19_eur, 1800, 0, 5000, 0, 0, 250, 2, 5000},
      {"the sum at it: the savings base counts", 22307.20_eur, 1800, 0, 5000, 0, 0, 0, 0, 5000},
      {"capped at 300", 20000, 0, 0, 9040, 0, 0, 300, 2, 9040},
      {"within what the state dwelling left", 20000, 0, 0, 5000, 0, 8000, 52, 2, 1040},
      {"the earlier years at 3 %", 20000, 0, 0, 0, 1000, 0, 30, 1, 0},
      {"the earlier years at 2 % above the base", 30000, 0, 5000, 0, 1000, 0, 20, 1, 0},
      {"the earlier years within the room", 20000, 0, 0, 0, 10000, 0, 271.20_eur, 1, 0},
      {"a savings base above the limit", 20000, 1800.01_eur, 0, 5000, 1000, 0, 20, 1, 5000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::BI_GENERAL, 1) = k.general;
    C(casilla::BI_AHORRO, 1) = k.ahorro;
    C(casilla::RES_MIN_TOTAL_AUT, 1) = k.minimo;
    // Both amounts are inputs that Previas() overwrites. VIVIENDA_JOVENES_MURCIA becomes the part
    // that fits in the room, and VIVIENDA_ANTERIOR_MURCIA becomes a mark: 2 for a young buyers'
    // deduction, 1 for the earlier years and 0 for none. The original sum remains in
    // BASE_VIVIENDA_JOVENES_MURCIA.
    C(casilla::VIVIENDA_JOVENES_MURCIA, 1) = k.joven;
    C(casilla::VIVIENDA_ANTERIOR_MURCIA, 1) = k.antigua;
    C(casilla::BASE_VIVIENDA_C, 1) = k.transitoria;
    Previas(1);
    EXPECT_EQ(C(casilla::BASE_VIVIENDA_JOVENES_MURCIA, 1), k.joven + k.antigua);
    EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_MURCIA, 1), k.aplicada);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_MURCIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::VIVIENDA_ANTERIOR_MURCIA, 1), k.marca);
  }
}

// Both donations are deducted at 50 %. The biosanitary box goes in with the 1000 donated and comes
// out with the deduction of 500, so the amount is kept in a base box.
TEST_F(Murcia, DonationsAndResearch) {
  C(casilla::BASES_SOMETIDAS, 1) = 40000;
  C(casilla::DONACIONES_MURCIA, 1) = 500;
  C(casilla::DED_BIOSANITARIA_MURCIA, 1) = 1000;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_DONATIVOS_MURCIA, 1), 250);
  EXPECT_EQ(C(casilla::BASE_BIOSANITARIA_MURCIA, 1), 1000);
  EXPECT_EQ(C(casilla::DED_BIOSANITARIA_MURCIA, 1), 500);
  // Nothing keeps the donation limit of the common step.
  EXPECT_EQ(C(casilla::LIMITE_DONATIVOS, 1), 0);
  EXPECT_EQ(C(casilla::LIMITE_DONATIVOS_RESTANTE, 1), 0);
  // Column 2 has the donations mark, and with it the limit is kept: 10 % of the base, 4000 of
  // 40000. Column 1, without the mark, had zeros in both boxes.
  C(casilla::BASES_SOMETIDAS, 2) = 40000;
  C(casilla::MARCA_DONACIONES_MURCIA, 2) = 1;
  Previas(2);
  EXPECT_EQ(C(casilla::LIMITE_DONATIVOS, 2), 4000);
  EXPECT_EQ(C(casilla::LIMITE_DONATIVOS_RESTANTE, 2), 4000);
}

// Here the births come from the family data, not from a row, and the orders are counted back from
// the last child: two children ending at the third are the second and the third, 200 + 300 = 500.
// An individual column counts halves and gets 250. In the joint column a shared child counts as
// 0.5, so a second one gives 100.
TEST_F(Murcia, BirthsCountedFromTheLastChildsOrder) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency hijos, orden, compartido;
    Currency primero, segundo, tercero, importe;
  } casos[] = {
      {"second and third at once", 0, 2, 3, 0, 0, 1, 1, 500},
      {"a first child", 0, 1, 1, 0, 1, 0, 0, 100},
      {"in a spouse's own column half", 1, 2, 3, 0, 0, 0.5_eur, 0.5_eur, 250},
      {"a shared child in the joint column", 0, 1, 2, 0.5_eur, 0, 0.5_eur, 0, 100},
      {"triplets from the first", 0, 3, 3, 0, 1, 1, 1, 800},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::HIJOS_NACIDOS, k.columna) = k.hijos;
    C(casilla::ORDEN_ULTIMO_HIJO, k.columna) = k.orden;
    C(casilla::PARTE_CONVIVENCIA_AUT, k.columna) = k.compartido;
    // The base of 20000 is well within the limit for births, so only the order and the share
    // decide the amount.
    C(casilla::BI_GENERAL_REDUCCIONES, k.columna) = 20000;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_1_AUT, k.columna), k.primero);
    EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_2_AUT, k.columna), k.segundo);
    EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_3_AUT, k.columna), k.tercero);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MURCIA, k.columna), k.importe);
    EXPECT_EQ(C(casilla::MARCA_CONVIVENCIA_AUT, k.columna), 1);
  }
  // Loaded births keep their amount; a base above the limit clears them and the nursery.
  Nueva();
  C(casilla::DED_NACIMIENTO_MURCIA, 1) = 150;
  C(casilla::DED_GUARDERIA_MURCIA, 1) = 400;
  C(casilla::HIJOS_NACIDOS, 1) = 1;
  C(casilla::BI_GENERAL_REDUCCIONES, 1) = 30000;
  // One cent of savings takes the sum to 30000.01, which shows that both bases count towards the
  // limit. Beyond it the loaded amounts go and the child in HIJOS_NACIDOS is not counted either.
  C(casilla::BI_AHORRO_COPIA, 1) = 0.01_eur;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MURCIA, 1), 0);
  EXPECT_EQ(C(casilla::DED_GUARDERIA_MURCIA, 1), 0);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_1_AUT, 1), 0);
}

// The inputs are large on purpose so that the limits show. For renewables the base is cut from
// 20000 to 10000 before the 10 % is taken, while the two kinds of shares end at 4000 and 10000,
// repeated in their detail boxes.
TEST_F(Murcia, InvestmentsAreTakenAtTheirRatesAndCaps) {
  C(casilla::DED_RENOVABLES_MURCIA, 1) = 20000;
  C(casilla::DED_AHORRO_AGUA_MURCIA, 1) = 1000;
  C(casilla::DED_NUEVAS_ENTIDADES_MURCIA, 1) = 30000;
  C(casilla::DED_MAB_MURCIA, 1) = 60000;
  Previas(1);
  EXPECT_EQ(C(casilla::BASE_RENOVABLES_MURCIA, 1), 10000);
  EXPECT_EQ(C(casilla::DED_RENOVABLES_MURCIA, 1), 1000);
  EXPECT_EQ(C(casilla::BASE_AHORRO_AGUA_MURCIA, 1), 1000);
  EXPECT_EQ(C(casilla::DED_AHORRO_AGUA_MURCIA, 1), 60);
  EXPECT_EQ(C(casilla::DED_NUEVAS_ENTIDADES_MURCIA, 1), 4000);
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 1), 4000);
  EXPECT_EQ(C(casilla::DED_MAB_MURCIA, 1), 10000);
  EXPECT_EQ(C(casilla::ACCIONES_MAB_DETALLE, 1), 10000);
}

// Each deduction has its own income limit, and the cases step over them one at a time. In an
// individual column disability stops above 19000, books above 20000 and conciliation above 34000.
// A large family raises the limit for the books only: at 33000 they survive while disability is
// lost.
TEST_F(Murcia, IncomeLimitsOfBooksDisabilityAndConciliation) {
  struct Caso {
    const char* nombre;
    int columna, numerosa;
    Currency base, libros, discapacidad, conciliacion;
  } casos[] = {
      {"individual, low", 1, 0, 19000, 120, 200, 400},
      {"individual above the disability limit", 1, 0, 19000.01_eur, 120, 0, 400},
      {"individual above the books limit", 1, 0, 20000.01_eur, 0, 0, 400},
      {"a large family keeps the books", 1, 1, 33000, 120, 0, 400},
      {"above the conciliation limit nothing", 1, 0, 34000.01_eur, 0, 0, 0},
      {"joint", 0, 0, 24000, 120, 200, 400},
      {"joint above the books limit", 0, 0, 40000.01_eur, 0, 0, 0},
      {"joint large family", 0, 2, 53000, 120, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.GradoFamiliaNumerosa = k.numerosa;
    C(casilla::DA_BASES, k.columna) = k.base;
    C(casilla::DED_MATERIAL_ESCOLAR_MURCIA, k.columna) = 120;
    // The persons with a disability are counted in this box, and the deduction comes out in
    // DED_DISCAPACIDAD_MURCIA at 100 each.
    C(casilla::DED_DISCAPACIDAD_ANDALUCIA, k.columna) = 2;
    C(casilla::DED_CONCILIACION_MURCIA, k.columna) = 3000;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_MATERIAL_ESCOLAR_MURCIA, k.columna), k.libros);
    EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_MURCIA, k.columna), k.discapacidad);
    EXPECT_EQ(C(casilla::DED_CONCILIACION_MURCIA, k.columna), k.conciliacion);
    // The base of the conciliation is filled only together with a deduction, so a refused one
    // leaves no trace of the 3000.
    EXPECT_EQ(C(casilla::BASE_CONCILIACION_MURCIA, k.columna), k.conciliacion.EsCero() ? Currency() : Currency(3000));
  }
  e.GradoFamiliaNumerosa = 0;
}

// The deduction is 10 % of the rent with a cap of 300, halved to 150 when the mark says that the
// tenancy is shared: 5000 would give 500 in both cases, while 1200 gives 120 uncapped. The base
// must be below 24380, and at that figure the rent boxes are emptied as well.
TEST_F(Murcia, RentWithinTheCapOfTheTenants) {
  struct Caso {
    const char* nombre;
    Currency general, marca, renta, deduccion;
  } casos[] = {
      {"a sole tenant", 20000, 1, 5000, 300},
      {"a shared tenancy", 20000, 2, 5000, 150},
      {"a small rent", 20000, 1, 1200, 120},
      {"at the income limit", 24380, 1, 5000, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::BI_GENERAL_REDUCCIONES, 1) = k.general;
    C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 1) = k.marca;
    C(casilla::ALQUILER_TOTAL, 1) = C(casilla::ALQUILER_ARRENDADOR_1, 1) = C(casilla::DED_ALQUILER_MURCIA, 1) = k.renta;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_ALQUILER_MURCIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), k.deduccion.EsCero() ? Currency() : k.renta);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), k.deduccion.EsCero() ? Currency() : k.renta);
  }
  // A young buyer's dwelling deduction leaves no rent deduction.
  Nueva();
  C(casilla::BI_GENERAL_REDUCCIONES, 1) = C(casilla::BI_GENERAL, 1) = 20000;
  // A dwelling of 1000 gives only 50, yet any such deduction rules out the rent completely; the
  // two are not compared or offset.
  C(casilla::VIVIENDA_JOVENES_MURCIA, 1) = 1000;
  C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 1) = 1;
  C(casilla::ALQUILER_TOTAL, 1) = C(casilla::DED_ALQUILER_MURCIA, 1) = 5000;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_MURCIA, 1), 50);
  EXPECT_EQ(C(casilla::DED_ALQUILER_MURCIA, 1), 0);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 0);
  // Nor does the state's dwelling deduction of the transitional regime: the tenant may have "ninguna
  // deducción por inversión en vivienda habitual" in the year (Manual práctico de Renta 2022, Región
  // de Murcia, por arrendamiento de vivienda habitual).
  for (int b : {casilla::BASE_VIVIENDA_C, casilla::BASE_VIVIENDA_F, casilla::BASE_VIVIENDA_DISCAPACITADOS_O,
                casilla::BASE_VIVIENDA_H}) {
    SCOPED_TRACE(b);
    // Each of the four boxes is tried alone in a fresh case, so a single state dwelling base is
    // enough to lose the rent.
    Nueva();
    C(casilla::BI_GENERAL_REDUCCIONES, 1) = C(casilla::BI_GENERAL, 1) = 20000;
    C(b, 1) = 1000;
    C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 1) = 1;
    C(casilla::ALQUILER_TOTAL, 1) = C(casilla::ALQUILER_ARRENDADOR_1, 1) = C(casilla::DED_ALQUILER_MURCIA, 1) = 5000;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_ALQUILER_MURCIA, 1), 0);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 0);
  }
}

// Column 0 is computed from the data of both persons, so their records and the tenant marks of
// columns 1 and 2 must be in place before Previas(0). The totals in record 44 add up to 2000 +
// 4000 = 6000. Each spouse counted as a tenant brings a cap of 150, which gives 150 for one and
// 300 for both.
TEST_F(Murcia, JointRentRebuiltFromBothSpousesRecords) {
  struct Caso {
    Currency declarante, conyuge, deduccion;
  } casos[] = {{1, 0, 150}, {1, 1, 300}, {0, 0, 600}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.declarante.ADouble() << k.conyuge.ADouble());
    Nueva();
    e.ImportesPersona(1).Importe(42) = 2000;
    e.ImportesPersona(1).Importe(44) = 2000;
    e.ImportesPersona(2).Importe(43) = 4000;
    e.ImportesPersona(2).Importe(44) = 4000;
    C(casilla::MARCA_INQUILINO, 1) = k.declarante;
    C(casilla::MARCA_INQUILINO, 2) = k.conyuge;
    C(casilla::DED_ALQUILER_MURCIA, 0) = 1;  // the joint row's qualifying rent
    C(casilla::BI_GENERAL_REDUCCIONES, 0) = 10000;
    C(casilla::RES_MIN_TOTAL_AUT, 0) = 4000;
    Previas(0);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 0), 2000);
    EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 0), 4000);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 6000);
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 0), 6000);
    // With neither spouse counted the cap follows the base: 10 × 6000.
    EXPECT_EQ(C(casilla::DED_ALQUILER_MURCIA, 0), k.deduccion);
  }
}

// The amount is paid in proportion to the days: 300 x 182 / 365 = 149.589, rounded to 149.59.
// Without a child or an amount from the family there is nothing to divide, however many days were
// worked.
TEST_F(Murcia, WorkingWomenByTheDaysWorked) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, dias, hijos, otros, deduccion;
  } casos[] = {
      {"182 days", 1, 15000, 182, 0, 1, 149.59_eur},
      {"the whole year", 1, 15000, 365, 0, 1, 300},
      {"no days", 1, 15000, 0, 0, 1, 0},
      {"nothing to count", 1, 15000, 200, 0, 0, 0},
      {"above the limit", 1, 20000.01_eur, 365, 0, 1, 0},
      {"the amount the family left, by the days", 0, 40000, 73, 400, 0, 80},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::DA_BASES, k.columna) = k.base;
    C(casilla::DIAS_MUJER_TRABAJADORA_MURCIA, k.columna) = k.dias;
    C(casilla::MARCA_HIJO_1_DISCAPACIDAD_MURCIA, k.columna) = k.hijos;
    C(casilla::MARCA_HIJO_2_MURCIA, k.columna) = k.otros;
    // Previas() reads this box as the amount the family left and writes the final deduction over
    // it. It is zero except in the last case, where 400 x 73 / 365 = 80.
    C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA, k.columna) = k.hijos;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA, k.columna), k.deduccion);
  }
  Nueva();
  C(casilla::DA_BASES, 1) = 15000;
  C(casilla::DIAS_MUJER_TRABAJADORA_MURCIA, 1) = 365;
  // The child is given only in the second box. Previas() then fills the marks of the first child
  // as well, which the next test checks does not happen for a dependent person.
  C(casilla::MARCA_HIJO_2_MURCIA, 1) = 1;
  Previas(1);
  EXPECT_EQ(C(casilla::MARCA_HIJO_1_MURCIA, 1), 1);
  EXPECT_EQ(C(casilla::MARCA_HIJO_1_DISCAPACIDAD_MURCIA, 1), 2);
}

// A dependent person in her care (box 3207, 400 in box 3201 from the member walk) gives a working
// woman the deduction without any child: 400 for the whole year, 400 x 73 / 365 = 80 for 73 days
// (Manual práctico de Renta 2022, Región de Murcia, para mujeres trabajadoras: 400 euros por
// persona dependiente a su cargo; the bases "no sea superior a" 20,000).
TEST_F(Murcia, AWorkingWomansDependentPersonWithoutChildren) {
  struct Caso {
    const char* nombre;
    Currency base, dias, deduccion;
  } casos[] = {
      {"the whole year", 15000, 365, 400},
      {"73 days", 15000, 73, 80},
      {"no days", 15000, 0, 0},
      {"at the limit", 20000, 365, 400},
      {"a cent above it", 20000.01_eur, 365, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::DA_BASES, 1) = k.base;
    C(casilla::DIAS_MUJER_TRABAJADORA_MURCIA, 1) = k.dias;
    C(casilla::ASCENDIENTES_MURCIA, 1) = 1;
    // The 400 is an input here. Previas() scales it by the days or clears it, with a base of
    // exactly 20000 still accepted.
    C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA, 1) = 400;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::MARCA_HIJO_1_DISCAPACIDAD_MURCIA, 1), 0);  // no child is made up
  }
}

// ---- Final computing ----

TEST_F(Murcia, TheFinalCalculatorOnlyClearsAndTheTotalIsBox188) {
  // All the bases used by the limits get the same low figure, so none of the deductions below is
  // lost for income.
  C(casilla::DA_BASES, 1) = C(casilla::BI_GENERAL, 1) = C(casilla::BI_GENERAL_REDUCCIONES, 1) = 15000;
  C(casilla::VIVIENDA_JOVENES_MURCIA, 1) = 2000;
  C(casilla::DED_BIOSANITARIA_MURCIA, 1) = 1000;
  C(casilla::DED_RENOVABLES_MURCIA, 1) = 1000;
  for (int b : {casilla::DED_ALQUILER_CANTABRIA, casilla::DED_DONATIVOS_CANTABRIA, casilla::DED_DISCAPACIDAD_BALEARES})
    C(b, 1) = 77;  // other communities' groups
  // The deductions are computed here and Finales() must not compute them again: a second pass
  // would halve the biosanitary 500 to 250 and take 10 % of the renewables' 100.
  Previas(1);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_MURCIA, 1), 100);
  EXPECT_EQ(C(casilla::VIVIENDA_ANTERIOR_MURCIA, 1), 2);
  EXPECT_EQ(C(casilla::DED_RENOVABLES_MURCIA, 1), 100);
  EXPECT_EQ(C(casilla::DED_BIOSANITARIA_MURCIA, 1), 500);
  for (int b : {casilla::DED_ALQUILER_CANTABRIA, casilla::DED_DONATIVOS_CANTABRIA, casilla::DED_DISCAPACIDAD_BALEARES})
    EXPECT_EQ(C(b, 1), 0) << b;
  // 100 for the dwelling, 100 for renewables and 500 for the biosanitary donation make 700. The
  // three boxes of 77 are cleared and have no part in the total, which also reaches the general
  // box.
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MURCIA, 1), 700);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 700);
}

}  // namespace
}  // namespace vex::prueba
