/*
 * Checks the Aragon regional deductions in two stages. Repartir spreads an input row over the
 * boxes of column 0 (joint), 1 (declarant) and 2 (spouse), and Finales turns one column's boxes
 * into deductions. A deduction's box usually holds the loaded count or amount first and the
 * computed deduction afterwards, so what an assertion means depends on whether Finales has run.
 * Rows add up in the boxes until Nueva starts a new case. Several computing tests skip the rows
 * and write the boxes directly, which isolates Finales from the loading.
 */
#include "calc/regional/aragon.h"

#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

// Builds a row with the fields the Aragon loader reads. p1 and p2 are its owners: "D" with "." is
// the declarant's alone, "C" with "." the spouse's, and "D" with "C" belongs to both, half to each
// individual column. contador identifies the row in the boxes that record where an amount came
// from.
FilaMemoria FilaAragon(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"HijosAragon", "CuidadoPersonasAragon", "AdopcionInternacionalAragon", "DonacionesEcologicasAragon",
                  "ViviendaTerrorismoAragon", "AccionesAragon", "AccionesNuevasAragon", "ViviendaRuralAragon",
                  "ArrendamientoHabitualAragon", "ArrendamientoSocialAragon", "NumeroHijosLibrosAragon",
                  "LibrosTextoAragon", "ImporteBecasAragon", "HijosMunicipiosPequenosAragon", "EconomiaSocialAragon"},
                 contador, p1, p2);
}

class Aragon : public Regional {
 protected:
  // The community code selects the regional rules, so it has to be in place before a row is loaded
  // or a column computed.
  Aragon() { e.ComunidadDeclarante = 2; }
  // Gives three income boxes the same figure, so that a case lies on one side of an income limit
  // whichever of them a deduction reads. Call it before Finales for that column.
  void Bases(int columna, Currency base) {
    C(casilla::DA_BASES, columna) = C(casilla::BI_GENERAL, columna) = C(casilla::BI_GENERAL_REDUCCIONES, columna) =
        base;
  }
};

// ---- Loading ----

TEST_F(Aragon, CountsAndAmountsReachEveryColumnWithTheirShare) {
  FilaMemoria f = FilaAragon(1, "D", "C");
  f.Poner("HijosAragon", 1).Poner("AdopcionInternacionalAragon", 1).Poner("CuidadoPersonasAragon", 1);
  // Half of 1000.01 is 500.005, so this amount also tests the rounding: each individual column
  // must show 500.01, and the two together exceed the joint column by a cent.
  f.Poner("DonacionesEcologicasAragon", 1000.01).Poner("ArrendamientoSocialAragon", 100);
  Repartir(f);
  struct {
    int columna;
    Currency hijos, adopcion, cuidado, ecologicas, social;
  } casos[] = {{0, 1, 600, 1, 1000.01_eur, 100}, {1, 1, 300, 0.5_eur, 500.01_eur, 50}, {2, 1, 300, 0.5_eur, 500.01_eur, 50}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_TERCER_HIJO_ARAGON, k.columna), k.hijos);  // whole, not shared
    // The adoption is turned into money while loading: one child gives 600, or 300 for a half
    // share. The dependants below stay a count, 1 or 0.5, until Finales.
    EXPECT_EQ(C(casilla::DED_ADOPCION_INTERNACIONAL_ARAGON, k.columna), k.adopcion);
    EXPECT_EQ(C(casilla::DED_DEPENDIENTES_ARAGON, k.columna), k.cuidado);  // four decimals
    EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ARAGON, k.columna), k.ecologicas);
    EXPECT_EQ(C(casilla::DED_ALQUILER_SOCIAL_ARAGON, k.columna), k.social);
  }
}

TEST_F(Aragon, SharesFillTheirEntityGroupsSlotBySlot) {
  // No Nueva between the rows, since the test needs them to accumulate. AccionesAragon feeds the B
  // group and AccionesNuevasAragon the A group, each with two slots and a total.
  for (int contador : {4, 5, 6}) {
    FilaMemoria f = FilaAragon(contador);
    f.Poner("AccionesAragon", 1000).Poner("AccionesNuevasAragon", 200);
    Repartir(f);
  }
  EXPECT_EQ(C(casilla::DED_MAB_ARAGON, 1), 3000);
  EXPECT_EQ(C(casilla::ENTIDADES_B_TOTAL, 1), 3000);
  EXPECT_EQ(C(casilla::ENTIDADES_B_CONTADOR_1, 1), 4);
  EXPECT_EQ(C(casilla::ENTIDADES_B_IMPORTE_1, 1), 1000);
  EXPECT_EQ(C(casilla::ENTIDADES_B_CONTADOR_2, 1), 6);  // a third row takes the second slot again
  // The second slot adds the amounts of rows 5 and 6, 1000 + 1000, while its counter is replaced
  // by the later one. The slots therefore still sum to the total: 1000 + 2000 = 3000.
  EXPECT_EQ(C(casilla::ENTIDADES_B_IMPORTE_2, 1), 2000);
  EXPECT_EQ(C(casilla::DED_ACCIONES_INVESTIGACION_ARAGON, 1), 600);
  EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, 1), 600);
  EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, 1), 4);
  EXPECT_EQ(C(casilla::ENTIDADES_A_IMPORTE_2, 1), 400);
}

// Finales is not called here, so the expected figures are the part of the 10000 that qualifies by
// age and not yet a deduction. The last two cases load the same row and differ in the column read:
// the declarant's half counts at 35, the spouse's does not at 40.
TEST_F(Aragon, RuralDwellingCountsTheYoungOwners) {
  struct Caso {
    int declarante, conyuge;
    const char* p1;
    const char* p2;
    int columna;
    Currency esperado;
  } casos[] = {
      {30, 40, ".", ".", 0, 5000},  // half the joint column's persons are young
      {30, 40, "D", "C", 0, 10000}, // a whole row: its first owner decides
      {30, 40, "C", ".", 0, 0},     // the spouse's own row: the spouse is 40
      {30, 40, "D", ".", 0, 10000}, // the declarant's own row
      {30, 30, "D", "C", 0, 10000},
      {36, 40, "D", "C", 0, 0},
      {35, 40, "D", "C", 1, 5000},  // 35 still counts; share 0.5
      {35, 40, "D", "C", 2, 0},
  };
  for (const Caso& k : casos) {
    // Without a fresh start the amount of one case would be added to that of the next.
    Nueva();
    e.EdadDeclarante = k.declarante;
    e.EdadConyuge = k.conyuge;
    FilaMemoria f = FilaAragon(1, k.p1, k.p2);
    f.Poner("ViviendaRuralAragon", 10000);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_RURAL_ARAGON, k.columna), k.esperado) << k.p1 << k.p2 << " column " << k.columna;
  }
}

TEST_F(Aragon, SocialEconomyCapsEachRowAndEveryColumn) {
  for (int importe : {30000, 10000}) {
    // The counter is derived from the amount, 30 for 30000 and 10 for 10000, so the slot
    // assertions can tell which row landed where.
    FilaMemoria f = FilaAragon(importe / 1000);
    f.Poner("EconomiaSocialAragon", importe);
    Repartir(f);
  }
  // 4000 + 2000 capped at 4000 in the joint column too (Manual práctico de Renta 2022, Aragón,
  // inversión en entidades de la economía social: "4.000 euros, tanto en tributación individual
  // como en tributación conjunta").
  EXPECT_EQ(C(casilla::DED_ECONOMIA_SOCIAL_ARAGON, 0), 4000);
  EXPECT_EQ(C(casilla::DED_ECONOMIA_SOCIAL_ARAGON, 1), 4000);  // 6000 capped, then 6000 again
  // The total and the slots keep the invested amounts, 30000 + 10000, untouched by the cap. The
  // deduction is a fifth of each row: 6000 held to 4000, plus 2000, held to 4000 again.
  EXPECT_EQ(C(casilla::ECONOMIA_SOCIAL_TOTAL, 1), 40000);
  EXPECT_EQ(C(casilla::ECONOMIA_SOCIAL_CONTADOR_1, 1), 30);
  EXPECT_EQ(C(casilla::ECONOMIA_SOCIAL_IMPORTE_1, 1), 30000);
  EXPECT_EQ(C(casilla::ECONOMIA_SOCIAL_CONTADOR_2, 1), 10);
  EXPECT_EQ(C(casilla::ECONOMIA_SOCIAL_IMPORTE_2, 1), 10000);
}

// The option's leading number picks the mark and the amount, 100 for a first child and 150 for a
// second, which is then divided by the number of parents. In these cases that number follows the
// row's second owner and not the presence of a spouse: the last case has no spouse, yet "C" makes
// two parents and 100 / 2 = 50.
TEST_F(Aragon, SmallTownBirthAndItsNumberOfParents) {
  struct Caso {
    bool conyuge;
    const char* estado;
    const char* valor;
    const char* p2;
    int marca;
    Currency padres, importe;
  } casos[] = {
      {false, "V", "2-Segundo hijo", ".", casilla::MARCA_POBLACION_PEQUENA_2, 1, 150},
      {true, "C", "1-Primer hijo", "C", casilla::MARCA_POBLACION_PEQUENA_1, 2, 50},
      {true, "C", "1-Primer hijo", ".", casilla::MARCA_POBLACION_PEQUENA_1, 1, 100},  // the declarant's alone
      {false, "D", "1-Primer hijo", "C", casilla::MARCA_POBLACION_PEQUENA_1, 2, 50},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.estado);
    e.HayConyuge = k.conyuge;
    Nueva();
    e.EstadoCivilDeclarante = k.estado;
    FilaMemoria f = FilaAragon(1, "D", k.p2);
    f.Poner("HijosMunicipiosPequenosAragon", k.valor);
    Repartir(f);
    EXPECT_EQ(C(k.marca, 1), 1);
    EXPECT_EQ(C(casilla::PADRES_POBLACION_PEQUENA, 1), k.padres);
    EXPECT_EQ(C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON, 1), k.importe);
  }
  e.HayConyuge = true;
  Nueva();
  FilaMemoria f = FilaAragon();
  // A row with no option chosen must not count a parent either, although it has an owner.
  f.Poner("HijosMunicipiosPequenosAragon", ".");
  Repartir(f);
  EXPECT_EQ(C(casilla::PADRES_POBLACION_PEQUENA, 1), 0);
  EXPECT_EQ(C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON, 1), 0);
}

TEST_F(Aragon, RentLinkedToATransferInPaymentKeepsItsLandlord) {
  FilaMemoria f = FilaAragon(7);
  f.Poner("ArrendamientoHabitualAragon", 6000).Poner("NifPaisResidencia", "PT123");
  Repartir(f);
  // After loading, this box holds the whole rent. The same box is read again below, once Finales
  // has replaced it with the deduction.
  EXPECT_EQ(C(casilla::DED_DACION_PAGO_ARAGON, 1), 6000);
  EXPECT_EQ(C(casilla::CONTADOR_DACION_PAGO, 1), 7);
  EXPECT_EQ(C(casilla::MARCA_DACION_PAGO_EXTRANJERO, 1), 1);
  EXPECT_EQ(C(casilla::ALQUILER_DACION_PAGO, 1), 6000);
  Bases(1, 15000);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_DACION_PAGO_ARAGON, 1), 480);  // 10 % of the 4800 cap
  EXPECT_EQ(C(casilla::DACION_PAGO_BASE, 1), 480);
  // The joint column is over its income limit here. The landlord's counter, the foreign mark and
  // the rent must go together with the deduction, or the column would describe a rent that deducts
  // nothing.
  Bases(0, 25000.01_eur);
  Finales(0);
  for (int b : {casilla::DED_DACION_PAGO_ARAGON, casilla::CONTADOR_DACION_PAGO, casilla::MARCA_DACION_PAGO_EXTRANJERO,
                casilla::ALQUILER_DACION_PAGO, casilla::DACION_PAGO_BASE})
    EXPECT_EQ(C(b, 0), 0) << b;
}

// ---- Computing ----

TEST_F(Aragon, InternationalAdoptionOfARowOfBoth) {
  FilaMemoria f = FilaAragon(1, "D", "C");
  f.Poner("AdopcionInternacionalAragon", 1);
  Repartir(f);
  // The adoption already holds its final amount, so Finales must leave it as loaded and just carry
  // it into the regional total and from there into the result box.
  for (int col = 0; col <= 2; ++col) Finales(col);
  EXPECT_EQ(C(casilla::DED_ADOPCION_INTERNACIONAL_ARAGON, 0), 600);
  EXPECT_EQ(C(casilla::DED_ADOPCION_INTERNACIONAL_ARAGON, 1), 300);
  EXPECT_EQ(C(casilla::DED_ADOPCION_INTERNACIONAL_ARAGON, 2), 300);
  for (int col = 0; col <= 2; ++col) {
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_ARAGON, col), C(casilla::DED_ADOPCION_INTERNACIONAL_ARAGON, col)) << col;
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, col), C(casilla::DED_AUTONOMICAS_ARAGON, col)) << col;
  }
}

TEST_F(Aragon, OfTheShareDeductionsOnlyTheLargerStays) {
  FilaMemoria f = FilaAragon(3);
  // A fifth of 60000 is 12000, held to 10000; a fifth of 10000 is 2000. The larger deduction is
  // kept, and the loser's detail box and entity group are emptied with it.
  f.Poner("AccionesAragon", 60000).Poner("AccionesNuevasAragon", 10000);
  Repartir(f);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_MAB_ARAGON, 1), 10000);
  EXPECT_EQ(C(casilla::ACCIONES_MAB_DETALLE, 1), 10000);
  EXPECT_EQ(C(casilla::DED_ACCIONES_INVESTIGACION_ARAGON, 1), 0);
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 1), 0);
  for (int b : {casilla::ENTIDADES_A_CONTADOR_1, casilla::ENTIDADES_A_IMPORTE_1, casilla::ENTIDADES_A_TOTAL})
    EXPECT_EQ(C(b, 1), 0) << b;
  // The winning group keeps the invested amount, not the capped deduction.
  EXPECT_EQ(C(casilla::ENTIDADES_B_IMPORTE_1, 1), 60000);

  // The new companies' deduction of 4000 against 2000 of quoted shares.
  Nueva();
  // The same row is reused with both amounts replaced. Now 30000 gives 6000, held to 4000, so the
  // other deduction wins and the B group is the one cleared.
  f.Poner("AccionesAragon", 10000).Poner("AccionesNuevasAragon", 30000);
  Repartir(f);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ACCIONES_INVESTIGACION_ARAGON, 1), 4000);
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 1), 4000);
  EXPECT_EQ(C(casilla::DED_MAB_ARAGON, 1), 0);
  EXPECT_EQ(C(casilla::ENTIDADES_B_IMPORTE_1, 1), 0);
}

TEST_F(Aragon, SchoolbooksByIncomeLessTheGrants) {
  FilaMemoria f = FilaAragon(1, "D", "C");
  f.Poner("NumeroHijosLibrosAragon", 2).Poner("LibrosTextoAragon", 200).Poner("ImporteBecasAragon", 50);
  Repartir(f);
  // The joint column has the whole row: 200 spent and 50 of grants. An individual column has half
  // of each, 100 and 25, which is where the results of 75 and 25 in the table below come from.
  Bases(0, 15000);
  Finales(0);
  EXPECT_EQ(C(casilla::DED_LIBROS_TEXTO_ARAGON, 0), 150);  // 50 per child doubled, cap 200, less 50
  EXPECT_EQ(C(casilla::LIBROS_ARAGON_HIJO_1, 0), 100);
  EXPECT_EQ(C(casilla::LIBROS_ARAGON_HIJO_2, 0), 100);
  EXPECT_EQ(C(casilla::BECAS_ARAGON_HIJO_1, 0), 25);

  struct Caso {
    int columna;
    Currency base;
    // 1 marks a large family, which raises both the income limit and the amount per child: 29000
    // still deducts where an ordinary family gets nothing at 12500.01. In both such cases the
    // money spent is below the cap, so the result is the spending less the grants: 100 - 25 and
    // 200 - 50.
    int numerosa;
    Currency esperado;
  } casos[] = {
      {1, 6500, 0, 75},     // 50 per child: cap 100 of the 100 spent, less 25
      {1, 10000.01_eur, 0, 25},  // 25 per child
      {1, 12500.01_eur, 0, 0},
      {1, 29000, 1, 75},    // large family: 75 per child
      {0, 25000.01_eur, 0, 0},
      {0, 39000, 1, 150},   // large family, joint: 150 per child (doubled), cap 600
  };
  for (const Caso& k : casos) {
    Nueva();
    e.GradoFamiliaNumerosa = k.numerosa;
    Repartir(f);
    Bases(k.columna, k.base);
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_LIBROS_TEXTO_ARAGON, k.columna), k.esperado)
        << k.columna << " " << k.base.TextoC().toStdString();
  }
  e.GradoFamiliaNumerosa = 0;
}

TEST_F(Aragon, ThirdChildAndDependantsByAdjustedIncome) {
  struct Caso {
    int columna;
    // The children that count are the smaller of those born and those beyond the second. With 3
    // and 2 that is min(2, 1) = 1, giving 600; with 4 and 2 it is min(2, 2) = 2, giving 1200.
    Currency base, hijos, nacidos;
    Currency esperado;
  } casos[] = {
      {0, 30000, 3, 1, 600},
      {0, 35000.01_eur, 3, 1, 500},
      {1, 20000, 3, 1, 300},  // an individual column halves its amount
      {0, 30000, 2, 1, 0},    // two children only
      {0, 30000, 3, 2, 600},  // with three children only one of those born counts
      {0, 30000, 4, 2, 1200},
  };
  for (const Caso& k : casos) {
    Nueva();
    C(casilla::DA_BASES, k.columna) = k.base;
    C(casilla::DESCENDIENTES_CON_MINIMO, k.columna) = k.hijos;
    C(casilla::HIJOS_NACIDOS, k.columna) = k.nacidos;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_TERCER_HIJO_ARAGON, k.columna), k.esperado)
        << k.columna << " " << k.base.TextoC().toStdString();
  }

  Nueva();
  C(casilla::DA_BASES, 1) = 20000;
  // No dependant has been loaded from a row, so the 75 comes from this box alone.
  C(casilla::PESO_DISCAPACITADOS_GRAVES, 1) = 1;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_DEPENDIENTES_ARAGON, 1), 75);
  EXPECT_EQ(C(casilla::MARCA_DEPENDIENTES_ARAGON_1, 1), 1);
  EXPECT_EQ(C(casilla::MARCA_DEPENDIENTES_ARAGON_2, 1), 2);
  Nueva();
  C(casilla::DA_BASES, 1) = 21000.01_eur;
  // Here the count is one a row would have loaded. The base, a cent over 21000, removes the
  // deduction, but the second mark is still expected.
  C(casilla::DED_DEPENDIENTES_ARAGON, 1) = 1;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_DEPENDIENTES_ARAGON, 1), 0);
  EXPECT_EQ(C(casilla::MARCA_DEPENDIENTES_ARAGON_2, 1), 1);
}

TEST_F(Aragon, RatesAndCapsOfTheAmountDeductions) {
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 3000;
  C(casilla::DED_DONACIONES_ECOLOGICAS_ARAGON, 1) = 2000;  // 400, capped at a tenth of the quota
  C(casilla::DED_VIVIENDA_TERRORISMO_ARAGON, 1) = 10000;
  // The rates follow from the results: 2.26 % of 20000 is 452 here, and 2.712 % of 10000 is 271.2
  // for the dwelling above.
  C(casilla::DED_VIVIENDA_RURAL_ARAGON, 1) = 20000;
  C(casilla::DA_BASES, 1) = 20000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ARAGON, 1), 300);
  // Finales overwrites the deduction's own box, so the amount it started from has to survive in a
  // separate one.
  EXPECT_EQ(C(casilla::DONACIONES_ECOLOGICAS_ARAGON, 1), 2000);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_TERRORISMO_ARAGON, 1), 271.2_eur);
  EXPECT_EQ(C(casilla::VIVIENDA_TERRORISMO_ARAGON_BASE, 1), 10000);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_RURAL_ARAGON, 1), 452);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_ARAGON_BASE, 1), 20000);
}

TEST_F(Aragon, SmallTownBirthAgainstTheDisabledChildsBirth) {
  C(casilla::DA_BASES, 1) = 20000;
  C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON, 1) = 75;  // doubled: 150
  C(casilla::MARCA_POBLACION_PEQUENA_2, 1) = 1;
  C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON, 1) = 200;
  // The two births exclude each other. 150 loses to 200, and the small-town mark must be cleared
  // along with its amount.
  Finales(1);
  EXPECT_EQ(C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON, 1), 0);
  EXPECT_EQ(C(casilla::MARCA_POBLACION_PEQUENA_2, 1), 0);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON, 1), 200);
  EXPECT_EQ(C(casilla::MARCA_CONYUGE_NACIMIENTO_DISCAPACIDAD_ARAGON, 1), 1);
  EXPECT_EQ(C(casilla::CODIGO_NACIMIENTO_DISCAPACIDAD_ARAGON, 1), 2);

  Nueva();
  C(casilla::DA_BASES, 1) = 20000;
  // As loaded, 150 would lose to 200; doubled to 300 it wins. The comparison must therefore come
  // after the doubling.
  C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON, 1) = 150;
  C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON, 1) = 200;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON, 1), 300);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON, 1), 0);
}

TEST_F(Aragon, AnIndividualColumnHoldsTheExemptMinimumOfTheWealthTax) {
  C(casilla::PAT_MINIMO_EXENTO, 0) = 700000;
  C(casilla::PAT_MINIMO_EXENTO, 1) = 700000;
  // Finales also adjusts this box, which is not a deduction: an individual column is lowered from
  // 700000 to 400000 and the joint one is left alone. The regional totals must stay at zero.
  Finales(0);
  Finales(1);
  EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 1), 400000);
  EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 0), 700000);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_ARAGON, 1), 0);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 0);
}

TEST_F(Aragon, NurseryNeedsTheBaseWithinItsLimits) {
  struct Caso {
    int columna;
    // Two limits apply. Savings may reach 4000 exactly, so 30000 with 4000.01 fails although the
    // sum is low. The sum of both bases must stay below 35000, or 50000 in the joint column:
    // 30999.99 + 4000 passes and 31000 + 4000 does not.
    Currency general, ahorro;
    Currency esperado;
  } casos[] = {{1, 30000, 4000, 250}, {1, 30000, 4000.01_eur, 0}, {1, 31000, 4000.01_eur, 0},
               {1, 31000.01_eur, 4000, 0},
               // The bases "sea inferior a" 35000 / 50000 (Manual práctico de Renta 2022, Aragón,
               // gastos de guardería de hijos menores de 3 años): the limit itself does not pass.
               {1, 30999.99_eur, 4000, 250}, {1, 31000, 4000, 0}, {0, 45999.99_eur, 4000, 250}, {0, 46000, 4000, 0}};
  for (const Caso& k : casos) {
    Nueva();
    C(casilla::BL_GENERAL, k.columna) = k.general;
    C(casilla::BL_AHORRO, k.columna) = k.ahorro;
    C(casilla::DED_GUARDERIA_ARAGON, k.columna) = 250;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_GUARDERIA_ARAGON, k.columna), k.esperado)
        << k.columna << " " << k.general.TextoC().toStdString();
  }
}

TEST_F(Aragon, OverSeventyInTheSecondPass) {
  // An individual column without income of its own loses it.
  C(casilla::DED_MAYORES_70_ARAGON, 1) = 75;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_MAYORES_70_ARAGON, 1), 0);
  Nueva();
  C(casilla::DED_MAYORES_70_ARAGON, 1) = 75;
  // A net work income of 1 is enough to keep the deduction.
  C(casilla::TRAB_RDTO_NETO, 1) = 1;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_MAYORES_70_ARAGON, 1), 75);
  // The joint column of the second pass takes each person's amount of the first.
  Nueva();
  e.RepetirPasada = true;
  C(casilla::DA_BASES, 0) = 30000;
  // This 500 is there to be discarded: in the repeated pass the joint column is rebuilt from the
  // persons' amounts, and just one person has any, 75.
  C(casilla::DED_MAYORES_70_ARAGON, 0) = 500;
  e.ImportesPersona(1).Importe(29) = 75;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_MAYORES_70_ARAGON, 0), 75);
  // The person's 75 is still stored, since Nueva has not been called, so the zero can be put down
  // to the income limit.
  C(casilla::DA_BASES, 0) = 35000.01_eur;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_MAYORES_70_ARAGON, 0), 0);
  e.RepetirPasada = false;
}

}  // namespace
}  // namespace vex::prueba
