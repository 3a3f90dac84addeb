/*
 * Checks the regional deductions of community 6 in the stages a return goes through. Repartir
 * loads a row into column 0 (joint), 1 (declarant) and 2 (spouse), Previas turns the loaded
 * amounts of one column into capped deductions, and Finales applies the income limits and adds up
 * the total. Many tests enter at a later stage by writing its input boxes through C, so the same
 * box can hold a sum spent or a head count before the stage and the deduction after it. Boxes and
 * declaration are shared by the cases of a test, hence the Nueva at the start of each case that
 * runs a stage.
 */
#include "calc/regional/cantabria.h"

#include <gtest/gtest.h>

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

// The two owner arguments decide the split: "D" with "." gives column 1 the whole amount and
// column 2 nothing, while "D" with "C" gives each of them half. The joint column takes the whole,
// except for the rent, which also depends on the ages.
FilaMemoria FilaCantabria(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"AlquilerCantabria", "FamiliaresCantabria", "DonacionesCantabria", "AcogimientoCantabria",
                  "AdquisicionAccionesCantabria", "ObrasMejoraCantabria", "NIF", "ObrasMejoraPendientesCantabria",
                  "GastosEnfermedadCantabria", "AplicaMonoparentalCantabria"},
                 contador, p1, p2);
}

class Cantabria : public Regional {
 protected:
  // The community is set before any row is loaded, because the loading rules are chosen by it.
  Cantabria() { e.ComunidadDeclarante = 6; }
  // The bases the final block reads: the family base and the taxable base of the column.
  void Bases(int columna, Currency base) {
    // One value goes into all three boxes. A test that needs the family base and the taxable base
    // to differ overwrites one afterwards, as TheFamilyLimitsAreStrict does with BI_GENERAL.
    C(casilla::BL_GENERAL, columna) = C(casilla::BI_GENERAL, columna) = C(casilla::DA_BASES, columna) = base;
  }
};

// ---- Loading ----

TEST_F(Cantabria, RentCountsTheQualifyingTenantsOfTheColumn) {
  struct Caso {
    const char* nombre;
    int edadDeclarante, edadConyuge, discapacidadConyuge;
    // The joint column counts half the rent for each spouse who qualifies by being young, 65 or
    // older, or 65 % disabled. With ages 30 and 40 that is 7000.25 / 2 = 3500.125, kept without
    // rounding to cents. The declarant's column looks at the declarant alone, so a disabled spouse
    // leaves it at 0.
    Currency conjunta, declarante, conyuge;
  } casos[] = {
      {"one young spouse halves the joint rent", 30, 40, 0, 3500.125_eur, 7000.25_eur, 0},
      {"both young", 30, 30, 0, 7000.25_eur, 7000.25_eur, 0},
      {"neither qualifies", 40, 40, 0, 0, 0, 0},
      {"elderly declarant", 65, 40, 0, 3500.125_eur, 7000.25_eur, 0},
      {"disabled spouse", 40, 40, 65, 3500.125_eur, 0, 0},
      {"64 % is not enough", 64, 40, 64, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    e.DiscapacidadConyuge = k.discapacidadConyuge;
    FilaMemoria f = FilaCantabria(1, "D");
    f.Poner("AlquilerCantabria", 7000.25);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 0), k.conjunta);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), k.conjunta);  // the rental slots take the same rent
    EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 1), k.declarante);
    // The spouse's column stays at 0 in these cases because the row belongs to the declarant
    // alone, whatever the spouse's age or disability.
    EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 2), k.conyuge);
  }
  // The last case leaves 64 here, so the field is put back before the test ends.
  e.DiscapacidadConyuge = 0;
}

// Without a spouse there is no second half to lose: one qualifying person gives the joint column
// the full 5000, not 2500.
TEST_F(Cantabria, AnElderlyDeclarantAloneHasTheWholeRent) {
  e.HayConyuge = false;
  Nueva();
  e.EdadDeclarante = 66;
  FilaMemoria f = FilaCantabria(1, "D");
  f.Poner("AlquilerCantabria", 5000);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 0), 5000);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 5000);
}

TEST_F(Cantabria, RowFieldsReachTheirBoxesWithTheirShare) {
  // With both owners named, each individual column gets half of the amounts that are shared, and
  // counter 3 must turn up in the entity slot of all three columns.
  FilaMemoria f = FilaCantabria(3, "D", "C");
  f.Poner("FamiliaresCantabria", 2).Poner("DonacionesCantabria", 1000).Poner("AcogimientoCantabria", 1);
  f.Poner("AdquisicionAccionesCantabria", 600).Poner("ObrasMejoraCantabria", 4000).Poner("NIF", " 12345678Z ");
  f.Poner("ObrasMejoraPendientesCantabria", 300).Poner("GastosEnfermedadCantabria", 800);
  f.Poner("AplicaMonoparentalCantabria", "Sí");
  Repartir(f);
  // Foster care is loaded as an amount, not as a count: the 1 in the row becomes 360 in the joint
  // column and 180 for each spouse. The other figures are the row's own, whole or halved.
  struct {
    int columna;
    Currency familiares, donaciones, acogimiento, acciones, obras, pendientes, enfermedad;
  } casos[] = {{0, 2, 1000, 360, 600, 4000, 300, 800}, {1, 1, 500, 180, 300, 2000, 150, 400},
               {2, 1, 500, 180, 300, 2000, 150, 400}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::FAMILIARES_CANTABRIA, k.columna), k.familiares);
    EXPECT_EQ(C(casilla::DED_DONATIVOS_CANTABRIA, k.columna), k.donaciones);
    EXPECT_EQ(C(casilla::DONACIONES_CANTABRIA, k.columna), k.donaciones);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_CANTABRIA, k.columna), k.acogimiento);
    EXPECT_EQ(C(casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, k.columna), k.acciones);
    EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, k.columna), k.acciones);  // the entity group's total
    EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, k.columna), 3);           // through the row's counter
    EXPECT_EQ(C(casilla::DED_OBRAS_MEJORA_CANTABRIA, k.columna), k.obras);
    // The NIF is stored as a number without its outer spaces: the digits 12345678 followed by 90
    // in place of the Z. It is an identifier, so it is the same in all columns and is not halved.
    EXPECT_EQ(C(casilla::NIF_ARRENDADOR_CANTABRIA, k.columna), 1234567890);
    EXPECT_EQ(C(casilla::NIF_ARRENDADOR_CANTABRIA_2, k.columna), 1234567890);
    EXPECT_EQ(C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA, k.columna), k.pendientes);
    EXPECT_EQ(C(casilla::DED_ENFERMEDAD_CANTABRIA, k.columna), k.enfermedad);
    // The "Sí" becomes a fixed 300 in each column, also untouched by the half share.
    EXPECT_EQ(C(casilla::DED_MONOPARENTAL_CANTABRIA, k.columna), 300);
  }
}

TEST_F(Cantabria, NineRelativesMeansNoneAndAnEmptyNifIsZero) {
  FilaMemoria f = FilaCantabria(1, "D", "C");
  // A 9 is a code, not a count. Halving it to 4.5 would lose its meaning, and Finales relies on
  // finding 9 to grant nothing for relatives.
  f.Poner("FamiliaresCantabria", 9).Poner("ObrasMejoraCantabria", 100).Poner("NIF", "");
  Repartir(f);
  for (int col = 0; col <= 2; ++col) {
    EXPECT_EQ(C(casilla::FAMILIARES_CANTABRIA, col), 9) << col;  // whatever the share
    EXPECT_EQ(C(casilla::NIF_ARRENDADOR_CANTABRIA, col), 0) << col;
    EXPECT_EQ(C(casilla::NIF_ARRENDADOR_CANTABRIA_2, col), 0) << col;
  }
}

// ---- Early computing ----

TEST_F(Cantabria, DonationsTakeWhatTheStateDeductionsLeftOfTheLimit) {
  // The limit is 10 % of 40000, that is 4000. The state donations use 1000 + 500 of it, which
  // leaves 2500, so the 5000 donated here is cut to 2500 and 15 % of that gives 375.
  C(casilla::BASES_SOMETIDAS, 1) = 40000;
  C(casilla::BASE_PATRIMONIO_HISTORICO, 1) = 1000;
  C(casilla::BASE_DONATIVOS_CD, 1) = 500;
  C(casilla::DED_DONATIVOS_CANTABRIA, 1) = 5000;
  Previas(1);
  EXPECT_EQ(C(casilla::LIMITE_DONATIVOS, 1), 4000);
  EXPECT_EQ(C(casilla::DONATIVOS_ESTATALES_LIMITE, 1), 1500);
  EXPECT_EQ(C(casilla::LIMITE_DONATIVOS_RESTANTE, 1), 2500);
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CANTABRIA, 1), 375);
  // Donations the state already counted beyond the limit leave nothing.
  C(casilla::BASE_PATRIMONIO_HISTORICO, 2) = 5000;
  // Here the state donations of 5000 exceed the limit of 4000. The remainder stops at 0 instead of
  // going to -1000, which would otherwise produce a negative deduction.
  C(casilla::BASES_SOMETIDAS, 2) = 40000;
  C(casilla::DED_DONATIVOS_CANTABRIA, 2) = 100;
  Previas(2);
  EXPECT_EQ(C(casilla::LIMITE_DONATIVOS_RESTANTE, 2), 0);
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CANTABRIA, 2), 0);
}

TEST_F(Cantabria, SharesAreCappedAndCopiedToTheirDetail) {
  // At 15 % the first purchase would give 1500 and is cut to 1000, while the second gives 300 and
  // stays under the cap. The detail box receives the figure after the cap.
  C(casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, 1) = 10000;
  C(casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, 2) = 2000;
  Previas(1);
  Previas(2);
  EXPECT_EQ(C(casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, 1), 1000);
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 1), 1000);
  EXPECT_EQ(C(casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, 2), 300);
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 2), 300);
}

TEST_F(Cantabria, WorksTakeTheCapAfterTheAmountsPending) {
  struct Caso {
    const char* nombre;
    int columna, discapacidadDeclarante, discapacidadConyuge;
    Currency obras, pendientes;
    // The year's works give 15 %, but the pending amounts use up the cap first. In the first case
    // the cap is 2500: 300 pending leaves 2200 of the 3000, and 800 is carried forward. The cap is
    // 1500 for a joint return without disability and 1000 for an individual one, or 1500 if that
    // column's own person is disabled. In the last case 1000 of the pending 1200 fills the cap, so
    // the year's whole 600 is carried.
    Currency deduccion, aplicado, arrastre;
  } casos[] = {
      {"joint, both disabled", 0, 65, 70, 20000, 300, 2200, 300, 800},
      {"joint, none disabled", 0, 0, 0, 20000, 0, 1500, 0, 1500},
      {"individual", 1, 0, 65, 10000, 0, 1000, 0, 500},
      {"individual, disabled declarant", 1, 65, 0, 10000, 0, 1500, 0, 0},
      {"the pending amounts take the whole cap", 2, 0, 0, 4000, 1200, 0, 1000, 600},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.DiscapacidadDeclarante = k.discapacidadDeclarante;
    e.DiscapacidadConyuge = k.discapacidadConyuge;
    C(casilla::DED_OBRAS_MEJORA_CANTABRIA, k.columna) = k.obras;
    C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA, k.columna) = k.pendientes;
    // Written so that the check below can tell a NIF that was kept from one that was cleared,
    // which happens when the year's works end with no deduction.
    C(casilla::NIF_ARRENDADOR_CANTABRIA_2, k.columna) = 1234;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_OBRAS_MEJORA_CANTABRIA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA, k.columna), k.aplicado);
    EXPECT_EQ(C(casilla::DED_OBRAS_EXCESO_CANTABRIA, k.columna), k.arrastre);
    // The base boxes keep the amounts as entered, because the deduction boxes they came from are
    // overwritten with the results.
    EXPECT_EQ(C(casilla::BASE_OBRAS_MEJORA_CANTABRIA, k.columna), k.obras);
    EXPECT_EQ(C(casilla::BASE_OBRAS_PENDIENTES_CANTABRIA, k.columna), k.pendientes);
    EXPECT_EQ(C(casilla::NIF_ARRENDADOR_CANTABRIA_2, k.columna), k.deduccion.EsCero() ? Currency() : Currency(1234));
  }
  e.DiscapacidadDeclarante = e.DiscapacidadConyuge = 0;
}

TEST_F(Cantabria, IllnessIsCappedByColumnAndDisability) {
  struct Caso {
    int columna, discapacidadDeclarante, discapacidadConyuge;
    // The deduction is 10 % of the expense up to a cap: 3000 gives 300, while 9000 would give 900.
    // An individual column stops at 500, or 600 if its own person is disabled, so the declarant's
    // 65 does nothing for column 2. The joint column allows 700 plus 100 for each disabled spouse.
    Currency gasto, deduccion;
  } casos[] = {
      {1, 65, 0, 9000, 600}, {1, 0, 0, 9000, 500},   {2, 65, 0, 9000, 500}, {0, 0, 0, 9000, 700},
      {0, 65, 65, 9000, 900}, {0, 65, 0, 9000, 800}, {1, 0, 0, 3000, 300},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.columna << " " << k.discapacidadDeclarante << " " << k.discapacidadConyuge);
    Nueva();
    e.DiscapacidadDeclarante = k.discapacidadDeclarante;
    e.DiscapacidadConyuge = k.discapacidadConyuge;
    C(casilla::DED_ENFERMEDAD_CANTABRIA, k.columna) = k.gasto;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::GASTOS_ENFERMEDAD_CANTABRIA, k.columna), k.gasto);
    EXPECT_EQ(C(casilla::DED_ENFERMEDAD_CANTABRIA, k.columna), k.deduccion);
  }
  e.DiscapacidadDeclarante = e.DiscapacidadConyuge = 0;
}

// ---- Final computing ----

TEST_F(Cantabria, RentAboveATenthOfTheBaseInTheIndividualColumn) {
  struct Caso {
    // A tenth of the base of 20000 is 2000. A rent of 2500 passes it and gives 10 %, 250; 4000
    // would give 400 and is cut to 300; 1800 does not pass, and then the rent boxes are cleared
    // along with the deduction.
    Currency renta, deduccion;
  } casos[] = {{2500, 250}, {4000, 300}, {1800, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.renta.ADouble());
    Nueva();
    // No age is set here, so the fixture's declarant has to qualify as a tenant; otherwise no rent
    // would reach the boxes.
    FilaMemoria f = FilaCantabria(1, "D");
    f.Poner("AlquilerCantabria", k.renta.ADouble());
    Repartir(f);
    Bases(1, 20000);
    Finales(1);
    EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), k.deduccion.EsCero() ? Currency() : k.renta);
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 1), k.deduccion.EsCero() ? Currency() : k.renta);
    EXPECT_EQ(C(casilla::DED_INFLACION_CANTABRIA, 1), 100);
  }
}

TEST_F(Cantabria, JointRentCountsEachSpouseAgainstHisOwnBase) {
  // Item 0 of a person is the base and item 29 the rent. The first spouse's 2400 is above a tenth
  // of 18000 and gives 240; the second's 2400 is below a tenth of 30000 and gives nothing. The
  // rent box still shows the full 4800.
  e.ImportesPersona(1).Importe(0) = 18000;
  e.ImportesPersona(1).Importe(29) = 2400;
  e.ImportesPersona(2).Importe(0) = 30000;
  e.ImportesPersona(2).Importe(29) = 2400;
  C(casilla::ALQUILER_TOTAL, 0) = 4800;
  Bases(0, 30000);
  Finales(0);
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 0), 240);
  EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, 0), 240);
  EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 0), 4800);
  EXPECT_EQ(C(casilla::DED_INFLACION_CANTABRIA, 0), 200);
  // Both above a tenth: the joint cap.
  Nueva();
  // Each rent of 4000 would give 400, together 800, which the joint cap cuts to 600.
  e.ImportesPersona(2).Importe(0) = 20000;
  e.ImportesPersona(1).Importe(29) = 4000;
  e.ImportesPersona(2).Importe(29) = 4000;
  C(casilla::ALQUILER_TOTAL, 0) = 8000;
  Bases(0, 30000);
  Finales(0);
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 0), 600);
}

TEST_F(Cantabria, TheFamilyLimitsAreStrict) {
  struct Caso {
    int columna;
    // The base must be below the limit, not equal to it: 22946 for an individual return and 31485
    // for a joint one, with one cent less as the last value that passes.
    Currency base;
    bool pasa;
  } casos[] = {{1, 22945.99_eur, true}, {1, 22946, false}, {0, 31484.99_eur, true}, {0, 31485, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.columna << " " << k.base.ADouble());
    Nueva();
    for (int b : {casilla::DED_GUARDERIA_CANTABRIA, casilla::DED_GUARDERIA_DESPOBLAMIENTO_CANTABRIA,
                  casilla::MARCA_DESPOBLAMIENTO_CANTABRIA, casilla::DED_ENFERMEDAD_CANTABRIA})
      C(b, k.columna) = 100;
    C(casilla::ALQUILER_TOTAL, k.columna) = C(casilla::DED_ALQUILER_CANTABRIA, k.columna) = 3000;
    Bases(k.columna, k.base);
    // The taxable base is lowered so that the rent of 3000 clears its tenth, 1000, and the family
    // base alone decides the outcome.
    C(casilla::BI_GENERAL, k.columna) = 10000;
    // The joint column reads the rent from the persons' items, not just from the boxes, so both
    // are reset and the whole 3000 is given to the first person.
    for (int p = 1; p <= 2; ++p) e.ImportesPersona(p).Importe(29) = 0;
    e.ImportesPersona(1).Importe(29) = 3000;
    Finales(k.columna);
    for (int b : {casilla::DED_GUARDERIA_CANTABRIA, casilla::DED_GUARDERIA_DESPOBLAMIENTO_CANTABRIA,
                  casilla::MARCA_DESPOBLAMIENTO_CANTABRIA, casilla::DED_ENFERMEDAD_CANTABRIA})
      EXPECT_EQ(C(b, k.columna), k.pasa ? Currency(100) : Currency()) << b;
    EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, k.columna), k.pasa ? Currency(300) : Currency());
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, k.columna), k.pasa ? Currency(3000) : Currency());
    // Failing the family limit also removes the inflation amount, not only the deductions entered
    // above.
    EXPECT_EQ(C(casilla::DED_INFLACION_CANTABRIA, k.columna).EsCero(), !k.pasa);
  }
}

TEST_F(Cantabria, SingleParentAndBirthsAtTheJointLimit) {
  struct Caso {
    int columna;
    Currency base, monoparental, nacimientos;
  // Both below ("inferior a") 31485 in every return (Manual práctico de Renta 2022, Cantabria,
  // familias monoparentales; nacimiento y adopción de hijos).
  } casos[] = {{1, 31485, 0, 0}, {1, 31485.01_eur, 0, 0}, {1, 31484.99_eur, 300, 300}, {0, 20000, 300, 300}};
  // Unlike the limits for rent and illness, 31485 holds here for the individual column too, so
  // 31484.99 passes in column 1 although it is far above 22946.
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.columna << " " << k.base.ADouble());
    Nueva();
    C(casilla::DED_MONOPARENTAL_CANTABRIA, k.columna) = 300;
    C(casilla::NACIMIENTOS_AUT, k.columna) = 2;
    Bases(k.columna, k.base);
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_MONOPARENTAL_CANTABRIA, k.columna), k.monoparental);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CANTABRIA, k.columna), k.nacimientos);
  }
}

TEST_F(Cantabria, RelativesFosterCareAndTheTotal) {
  struct Caso {
    // A number of relatives loaded from the row replaces the one already counted: 0 leaves the
    // count of 1, worth 150, 2 overrides it and gives 300, and 9 cancels the count of 2.
    Currency contados, cargados, cuidado, detalle;
  } casos[] = {{1, 0, 150, 1}, {1, 2, 300, 2}, {2, 9, 0, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.cargados.ADouble());
    Nueva();
    Bases(1, 15000);
    // This box goes in as a head count and comes out of Finales as an amount; the number used
    // moves to the detail box.
    C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, 1) = k.contados;
    C(casilla::FAMILIARES_CANTABRIA, 1) = k.cargados;
    C(casilla::DED_ACOGIMIENTO_CANTABRIA, 1) = 2500;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, 1), k.cuidado);
    EXPECT_EQ(C(casilla::FAMILIARES_CUIDADO_CANTABRIA, 1), k.detalle);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_CANTABRIA, 1), 1800);
    // For two relatives the sum is 300 + 1800 + 100 = 2200, where 1800 is what the cap leaves of
    // the 2500 for foster care.
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_CANTABRIA, 1), k.cuidado + 1800 + 100);  // with the inflation amount
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), C(casilla::DED_AUTONOMICAS_CANTABRIA, 1));
  }
}

TEST_F(Cantabria, TheEarlierEditionHasOtherAmountsAndNoInflationAmount) {
  e.LeyEjercicio = LeyDeEjercicio(2021);
  // An assertion that ends the test at once, so Finales does not run with a null law.
  ASSERT_NE(e.LeyEjercicio, nullptr);
  Bases(1, 15000);
  C(casilla::NACIMIENTOS_AUT, 1) = 1;
  C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, 1) = 1;
  C(casilla::DED_ACOGIMIENTO_CANTABRIA, 1) = 2500;
  Finales(1);
  // The inputs match those used above for the later edition, where one relative gives 150 and
  // foster care stops at 1800; under the 2021 law they give 100 and 1200.
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_CANTABRIA, 1), 100);
  EXPECT_EQ(C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, 1), 100);
  EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_CANTABRIA, 1), 1200);
  EXPECT_EQ(C(casilla::DED_INFLACION_CANTABRIA, 1), 0);
}

}  // namespace
}  // namespace vex::prueba
