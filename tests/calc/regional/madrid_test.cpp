/*
 * Checks the Madrid deductions in the two stages they pass through: Cargar() takes a record row
 * and a share and adds its amounts to the boxes of one column, and Final() then applies rates,
 * caps and income limits. The stages share the boxes read through C(box, column), where column 0
 * is the joint return and 1 and 2 are the declarant and the spouse, besides the taxpayer data in e
 * and the personal figures in Item(). Final() can replace a loaded amount with the deduction in
 * the same box, so the order of calls matters. The last tests follow the result into the regional
 * total and the liquid quota.
 */
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/madrid.h"

#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

class Madrid : public Regional {
 protected:
  // The bases of a column: general base, no savings.
  void Bases(int columna, Currency base) {
    // The limits are not all read from one box (the donations test fills BASES_SOMETIDAS alone),
    // so the four get the same figure and a test need not know which of them a deduction looks at.
    C(casilla::DA_BASES, columna) = C(casilla::BI_GENERAL, columna) = C(casilla::BI_GENERAL_REDUCCIONES, columna) =
        C(casilla::BASES_SOMETIDAS, columna) = base;
  }
};

// ---- Loading ----

TEST_F(Madrid, MultipleBirthDoublesTheAmountPerChild) {
  // Two children of a multiple birth give 2 x 1200 = 2400 at the full share. At 0.5 both the
  // amount and the count of children are halved, to 1200 and 1.
  FilaMemoria f = FilaMadrid(1, ".", ".");
  f.Poner("HijosMadrid", 2).Poner("PartoMultipleMadrid", "Sí");
  Cargar(f, 0);
  Cargar(f, 1, 0.5);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 0), 2400);
  EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_MADRID, 0), 2);
  EXPECT_EQ(C(casilla::HIJOS_PARTO_MULTIPLE_MADRID, 0), 2);
  EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_MADRID, 0), 2);
  EXPECT_EQ(C(casilla::MARCA_PARTO_MULTIPLE, 0), 1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 1), 1200);
  EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_MADRID, 1), 1);

  // The row survives and only the boxes start again, so the one changed field explains the
  // difference: without a multiple birth each child gives 600, and 2 x 600 = 1200.
  Nueva();
  f.Poner("PartoMultipleMadrid", "No");
  Cargar(f, 0);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 0), 1200);
  EXPECT_EQ(C(casilla::HIJOS_PARTO_MULTIPLE_MADRID, 0), 0);
  EXPECT_EQ(C(casilla::MARCA_PARTO_MULTIPLE, 0), 0);
}

// One row feeds three deductions at half share: 1 x 600 x 0.5 = 300 for the earlier child, 2 x
// 1500 x 0.5 = 1500 for the fostered adults and 1 x 600 x 0.5 = 300 for the adoption. The counts
// are halved too, while the marks stay whole numbers.
TEST_F(Madrid, ChildrenOfEarlierYearsAndFosterCare) {
  FilaMemoria f = FilaMadrid();
  f.Poner("HijosEjerAnterioresMadrid", 1).Poner("AcogimientoMadrid", 2).Poner("AdopcionInternacionalMadrid", 1);
  Cargar(f, 1, 0.5);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 1), 300);
  EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_MADRID, 1), 0.5_eur);
  EXPECT_EQ(C(casilla::MARCA_HIJOS_ANTERIORES_MADRID, 1), 2);
  EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MAYORES_MADRID, 1), 1500);
  EXPECT_EQ(C(casilla::ACOGIMIENTO_MENORES_MADRID, 1), 1);
  EXPECT_EQ(C(casilla::MARCA_ACOGIMIENTO_MENORES_MADRID, 1), 1);
  EXPECT_EQ(C(casilla::DED_ADOPCION_INTERNACIONAL_MADRID, 1), 300);
  EXPECT_EQ(C(casilla::ADOPCION_INTERNACIONAL_MADRID, 1), 0.5_eur);
  EXPECT_EQ(C(casilla::MARCA_ADOPCION_INTERNACIONAL_MADRID, 1), 2);

  // The amount rises with the order of the fostered child: 600 for the first, 750 for the second
  // and 900 from the third on. Five children therefore give 600 + 750 + 3 x 900 = 4050.
  struct {
    int menores;
    Currency importe;
  } menores[] = {{1, 600}, {2, 1350}, {3, 2250}, {5, 4050}};
  for (const auto& k : menores) {
    Nueva();
    FilaMemoria m = FilaMadrid();
    m.Poner("AcogimientoMenoresMadrid", k.menores);
    Cargar(m, 1);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MENORES_MADRID, 1), k.importe) << k.menores;
  }
}

TEST_F(Madrid, EducationalExpensesByKind) {
  struct Caso {
    int tipo;
    const char* tributacion;
    int casilla;
    Currency deduccion;
    int detalle;
    // Further boxes with the value expected in each, zeros included, so that a row is also seen to
    // leave alone the boxes of another kind.
    std::vector<std::pair<int, Currency>> grupo;
  } casos[] = {
      {1,
       "C",
       casilla::GASTOS_EDUCATIVOS_ESCOLARIDAD_MADRID,
       900,
       casilla::GASTOS_EDUCATIVOS_GRUPO_1_MADRID,
       {{casilla::GASTOS_EDUCATIVOS_GRUPO_1_MENOR_MADRID, 0}, {casilla::MARCA_GASTOS_EDUCATIVOS_MADRID, 1}}},
      {0,
       "I",
       casilla::GASTOS_EDUCATIVOS_ESCOLARIDAD_MADRID,
       900,
       casilla::GASTOS_EDUCATIVOS_GRUPO_1_MADRID,
       {{casilla::GASTOS_EDUCATIVOS_GRUPO_1_MENOR_MADRID, 0}, {casilla::MARCA_GASTOS_EDUCATIVOS_MADRID, 2}}},
      {4,
       "C",
       casilla::GASTOS_EDUCATIVOS_ESCOLARIDAD_MADRID,
       1000,
       casilla::GASTOS_EDUCATIVOS_GRUPO_1_MADRID,
       {{casilla::GASTOS_EDUCATIVOS_GRUPO_1_MENOR_MADRID, 1}, {casilla::MARCA_GASTOS_EDUCATIVOS_MADRID, 1}}},
      {2,
       "C",
       casilla::GASTOS_EDUCATIVOS_IDIOMAS_MADRID,
       400,
       casilla::GASTOS_EDUCATIVOS_IDIOMAS_BASE_MADRID,
       {{casilla::MARCA_GASTOS_EDUCATIVOS_MADRID, 2}, {casilla::GASTOS_EDUCATIVOS_GRUPO_1_MADRID, 0}}},
      {3,
       "C",
       casilla::GASTOS_EDUCATIVOS_VESTUARIO_MADRID,
       400,
       casilla::GASTOS_EDUCATIVOS_VESTUARIO_BASE_MADRID,
       {{casilla::MARCA_GASTOS_EDUCATIVOS_MADRID, 2}, {casilla::GASTOS_EDUCATIVOS_GRUPO_1_MADRID, 0}}},
  };
  // Whatever the cap does to the deduction, the detail box keeps the full 10000 paid. For kind 1
  // the 15 % would be 1500 and the cap leaves 900; for kind 3 the 5 % would be 500 and the cap
  // leaves 400.
  for (const Caso& k : casos) {
    Nueva();
    FilaMemoria f = FilaMadrid();
    f.Poner("GastosEducativosMadrid", 10000).Poner("TipoGastoEducativoMadrid", k.tipo);
    Cargar(f, 1, 1, k.tributacion);
    SCOPED_TRACE(k.tipo);
    EXPECT_EQ(C(k.casilla, 1), k.deduccion);
    EXPECT_EQ(C(k.detalle, 1), 10000);
    for (const auto& [b, v] : k.grupo) EXPECT_EQ(C(b, 1), v) << b;
  }

  // An expense below the cap shows the bare rate of kind 3: 5 % of 2000 is 100.
  Nueva();
  FilaMemoria f = FilaMadrid();
  f.Poner("GastosEducativosMadrid", 2000).Poner("TipoGastoEducativoMadrid", 3);
  Cargar(f, 1);
  EXPECT_EQ(C(casilla::GASTOS_EDUCATIVOS_VESTUARIO_MADRID, 1), 100);
  EXPECT_EQ(C(casilla::GASTOS_EDUCATIVOS_VESTUARIO_BASE_MADRID, 1), 2000);

  // Each row of the first kinds takes the next free group.
  Nueva();
  // Four rows of 1000 at 15 % add up to 4 x 150 = 600. There are three groups, so the fourth row
  // joins the third one, which ends at 2000 instead of losing the expense.
  f.Poner("GastosEducativosMadrid", 1000).Poner("TipoGastoEducativoMadrid", 1);
  for (int i = 0; i < 4; ++i) Cargar(f, 1);
  EXPECT_EQ(C(casilla::GASTOS_EDUCATIVOS_ESCOLARIDAD_MADRID, 1), 600);
  EXPECT_EQ(C(casilla::GASTOS_EDUCATIVOS_GRUPO_1_MADRID, 1), 1000);
  EXPECT_EQ(C(casilla::GASTOS_EDUCATIVOS_GRUPO_2_MADRID, 1), 1000);
  EXPECT_EQ(C(casilla::GASTOS_EDUCATIVOS_GRUPO_3_MADRID, 1), 2000);
}

// The recipient decides whose age counts: "C" the spouse's, "D" the declarant's, and "." or an
// empty text either of them. The age has to be below 35, so 34 qualifies and 35 does not, and an
// age of 0 means no young owner. The last two cases load the same spouse's row into both
// individual columns, and just the spouse's own column gets the 1000.
TEST_F(Madrid, SelfEmploymentOfYoungOwners) {
  struct Caso {
    int columna;
    const char* perceptor;
    int edadD, edadC;
    bool suma;
  } casos[] = {
      {0, "C", 40, 30, true}, {0, "C", 30, 0, false}, {0, "D", 30, 40, true}, {0, "D", 35, 20, false},
      {0, ".", 40, 34, true}, {0, ".", 40, 40, false}, {0, "2", 20, 20, false}, {0, "", 40, 30, true},
      {2, "C", 40, 30, true}, {1, "C", 40, 30, false},
  };
  for (const Caso& k : casos) {
    Nueva();
    e.EdadDeclarante = k.edadD;
    e.EdadConyuge = k.edadC;
    FilaMemoria f = FilaMadrid(1, k.perceptor, ".");
    f.Poner("AutoEmpleoMadrid", "Sí");
    Cargar(f, k.columna, 1);
    EXPECT_EQ(C(casilla::DED_AUTOEMPLEO_MADRID, k.columna), k.suma ? 1000 : 0)
        << k.columna << " " << k.perceptor << " " << k.edadD << "/" << k.edadC;
  }
}

// Loads five unrelated fields at once and checks that the share of 0.5 reaches the amounts but not
// the row's counter, which stays 7.
TEST_F(Madrid, FlagsSharesAndAmounts) {
  FilaMemoria f = FilaMadrid(7);
  f.Poner("IngresosReducidosMadrid", "Sí")
      .Poner("DonativosClubsMadrid", QVariant::fromValue(100.01_eur))
      .Poner("CuidadoHijosMenoresMadrid", 1000)
      .Poner("AccionesNuevasMadrid", 3000)
      .Poner("AccionesCotizanMadrid", 5000);
  Cargar(f, 1, 0.5);
  EXPECT_EQ(C(casilla::MARCA_INGRESOS_REDUCIDOS_MADRID, 1), 0);
  // Half of 100.01 is 50.005, which is rounded up to the cent.
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 1), 50.01_eur);
  EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_MADRID, 1), 500);
  EXPECT_EQ(C(casilla::CUIDADO_HIJOS_MENORES_MADRID, 1), 500);
  EXPECT_EQ(C(casilla::DED_NUEVAS_ENTIDADES_MADRID, 1), 1500);
  EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, 1), 7);
  EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, 1), 1500);
  EXPECT_EQ(C(casilla::DED_MAB_MADRID, 1), 2500);
  EXPECT_EQ(C(casilla::ENTIDADES_B_CONTADOR_1, 1), 7);
  EXPECT_EQ(C(casilla::ENTIDADES_B_TOTAL, 1), 2500);
  // The mark runs opposite to the field: "No" sets it and "Sí" leaves it at 0. Final() computes
  // the deduction for two descendants when it finds the mark at 0, so a "No" in the row holds that
  // computation back.
  f.Poner("IngresosReducidosMadrid", "No");
  Cargar(f, 1);
  EXPECT_EQ(C(casilla::MARCA_INGRESOS_REDUCIDOS_MADRID, 1), 1);
}

// ---- Computing ----

TEST_F(Madrid, RentAboveAFifthOfTheBasesIsDeductedUpToAThousand) {
  // The deduction is 30 % of the rent, capped at 1000, and needs a rent strictly above 20 % of the
  // base. With a base of 10000 the threshold is 2000, and 3000 gives 900; with 24000 it is 4800,
  // and a rent of exactly 4800 gives nothing. The base may reach 25620, and one cent more loses
  // the deduction.
  struct Caso {
    Currency base, renta;
    Currency deduccion;
  } casos[] = {{24000, 12000, 1000}, {10000, 3000, 900}, {24000, 4800, 0}, {25620, 12000, 1000},
               {25620.01_eur, 12000, 0}, {40000, 12000, 0}};
  for (const Caso& k : casos) {
    Nueva();
    Bases(1, k.base);
    FilaMemoria f = FilaMadrid(3);
    f.Poner("AlquilerViviendaMadrid", QVariant::fromValue(k.renta));
    Cargar(f, 1);
    Final(1, 12);
    SCOPED_TRACE(k.base.TextoC().toStdString() + " " + k.renta.TextoC().toStdString());
    EXPECT_EQ(C(casilla::DED_ALQUILER_MADRID, 1), k.deduccion);
    // A refused deduction also empties the rent boxes and the landlord's counter that Cargar() had
    // filled, so the form shows no rent without a deduction.
    const bool hay = !k.deduccion.EsCero();
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 1), hay ? k.renta : Currency());
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), hay ? k.renta : Currency());
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), hay ? k.renta : Currency());
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), hay ? 3 : 0);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1_B, 1), 3);  // the annex stays
  }
}

// The base of 30000 would be too high for an individual column, so this also shows that the joint
// column has a higher limit. The rent shown is 6000 + 6000 from the two half shares.
TEST_F(Madrid, TheJointColumnShowsTheRentOfBothIndividualColumns) {
  FilaMemoria f = FilaMadrid(3, "D", "C");
  f.Poner("AlquilerViviendaMadrid", 12000);
  for (int col = 0; col <= 2; ++col) Cargar(f, col, col == 0 ? 1 : 0.5);
  Bases(0, 30000);
  Final(0, 12);
  EXPECT_EQ(C(casilla::DED_ALQUILER_MADRID, 0), 1000);
  EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 0), 12000);
}

// Here no row is loaded: the births come from NACIMIENTOS_AUT, two at 600 each. An individual
// column needs a base of up to 30000 and a sum of both spouses' item 31 of up to 60000. The joint
// column looks at its own base alone, and 36200 still passes.
TEST_F(Madrid, ChildrenCountedByTheFamilyStepAndTheFamilyTest) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, item31;
    Currency esperado;
  } casos[] = {
      {"individual", 1, 29000, 58000, 1200},
      {"spouses above 60000", 1, 29000, 60000.01_eur, 0},
      {"spouses at 60000", 1, 29000, 60000, 1200},
      {"base over the limit", 1, 30000.01_eur, 0, 0},
      {"joint ignores the spouses' figures", 0, 36200, 90000, 1200},
  };
  for (const Caso& k : casos) {
    Nueva();
    Bases(k.columna, k.base);
    C(casilla::NACIMIENTOS_AUT, k.columna) = 2;
    // The figure is split between the spouses because the limit applies to their sum; neither part
    // exceeds 60000 in the case of 60000.01.
    Item(1, 31) = k.item31 - 20000;
    Item(2, 31) = 20000;
    Final(k.columna, 12, "I");
    SCOPED_TRACE(k.nombre);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, k.columna), k.esperado);
    const bool hay = !k.esperado.EsCero();
    EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_MADRID, k.columna), hay ? 2 : 0);
    EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_MADRID, k.columna), hay ? 2 : 0);
  }

  // A multiple birth loaded from the row stays while the family test holds.
  Nueva();
  // With both items at zero the spouses' sum cannot decide the result, which leaves the base as
  // the one thing that changes below.
  Item(1, 31) = 0;
  Item(2, 31) = 0;
  FilaMemoria f = FilaMadrid();
  f.Poner("HijosMadrid", 2).Poner("PartoMultipleMadrid", "Sí");
  Cargar(f, 1);
  C(casilla::NACIMIENTOS_AUT, 1) = 2;
  Bases(1, 29000);
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 1), 2400);
  // Final() runs again over the boxes of the first pass, and the base above 30000 has to clear the
  // 2400 already there.
  Bases(1, 31000);
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 1), 0);
}

// The mark of a multiple birth raises the counted children from 600 to 1200 each even though no
// row was loaded.
TEST_F(Madrid, ChildrenOfAMultipleBirthAndAdoptionsCountedByTheFamilyStep) {
  C(casilla::NACIMIENTOS_AUT, 1) = 2;
  C(casilla::MARCA_PARTO_MULTIPLE, 1) = 1;
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 1), 2400);
  EXPECT_EQ(C(casilla::HIJOS_PARTO_MULTIPLE_MADRID, 1), 2);

  Nueva();
  e.EstadoCivilDeclarante = "P";
  C(casilla::HIJOS_ADOPTADOS, 1) = 1;
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 1), 300);
  EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_MADRID, 1), 1);
  EXPECT_EQ(C(casilla::MARCA_HIJOS_ANTERIORES_MADRID, 1), 1);
}

// The limit is 30000 for each family member: the couple and two descendants make 4 x 30000 =
// 120000, and the limit itself still qualifies. The deduction is the capped 900 set while loading.
TEST_F(Madrid, EducationalExpensesWithinTheFamilyIncomeLimit) {
  e.HayConyuge = true;
  FilaMemoria f = FilaMadrid();
  f.Poner("GastosEducativosMadrid", 10000).Poner("TipoGastoEducativoMadrid", 1);
  struct {
    Currency renta;
    Currency deduccion;
  } casos[] = {{120000, 900}, {120000.01_eur, 0}};
  for (const auto& k : casos) {
    Nueva();
    C(casilla::DESCENDIENTES_CON_MINIMO, 1) = 2;  // four members: 120000
    C(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 1) = 3;
    Cargar(f, 1);
    Item(1, 0) = k.renta - 50000;
    Item(2, 0) = 50000;
    Final(1, 12);
    EXPECT_EQ(C(casilla::DED_GASTOS_EDUCATIVOS_MADRID, 1), k.deduccion) << k.renta.TextoC().toStdString();
    // The count of descendants is filled in both cases, including the one that loses the
    // deduction.
    EXPECT_EQ(C(casilla::DESCENDIENTES_EDUCATIVOS_MADRID, 1), 3);
  }
}

// The general rate is 20 % with a cap of 400: 1500 gives 300, while 3000 would give 600 and stops
// at 400. A large family reaches 500. Three members put the income limit at 90000, and a cent
// above it clears the amount, as does having no child of the age.
TEST_F(Madrid, CareOfChildrenUnderThree) {
  struct Caso {
    const char* nombre;
    int numerosa;
    Currency pagado, menores, renta;
    Currency deduccion;
  } casos[] = {
      {"large family, capped", 1, 3000, 1, 20000, 500},
      {"general rate", 0, 1500, 1, 20000, 300},
      {"general cap", 0, 3000, 1, 20000, 400},
      {"income over the limit", 0, 3000, 1, 90000.01_eur, 0},
      {"no child of the age", 0, 3000, 0, 20000, 0},
  };
  for (const Caso& k : casos) {
    Nueva();
    e.GradoFamiliaNumerosa = k.numerosa;
    C(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 1) = 2;  // three with the column's person: 90000
    C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO, 1) = k.menores;
    FilaMemoria f = FilaMadrid();
    f.Poner("CuidadoHijosMenoresMadrid", QVariant::fromValue(k.pagado));
    Cargar(f, 1);
    Item(1, 0) = k.renta;
    Final(1, 12);
    EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_MADRID, 1), k.deduccion) << k.nombre;
  }
}

TEST_F(Madrid, InvestmentsInEntities) {
  FilaMemoria f = FilaMadrid(4);
  f.Poner("AccionesNuevasMadrid", 30000);
  Cargar(f, 1);
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_NUEVAS_ENTIDADES_MADRID, 1), 6000);
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 1), 6000);
  EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, 1), 4);

  // Shares of the alternative market exclude those of new entities.
  f.Poner("AccionesCotizanMadrid", 60000);
  Nueva();
  Cargar(f, 1);
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_MAB_MADRID, 1), 10000);
  EXPECT_EQ(C(casilla::ACCIONES_MAB_DETALLE, 1), 10000);
  for (int b : {casilla::DED_NUEVAS_ENTIDADES_MADRID, casilla::ENTIDADES_A_CONTADOR_1, casilla::ENTIDADES_A_IMPORTE_1,
                casilla::ENTIDADES_A_TOTAL, casilla::ACCIONES_DETALLE})
    EXPECT_EQ(C(b, 1), 0) << b;
}

// The tenth is taken after the other deductions: 3000 - 100 - 600 = 2300, which gives 230. The
// incomes add up to 24000, the highest sum that qualifies.
TEST_F(Madrid, TwoDescendantsTakeATenthOfTheQuotaLeft) {
  C(casilla::DESCENDIENTES_COMPUTADOS, 1) = 2;
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 3000;
  C(casilla::RES_DED_BIC_AUT, 1) = 100;
  C(casilla::DED_ADOPCION_INTERNACIONAL_MADRID, 1) = 600;
  Item(1, 0) = 20000;
  Item(2, 0) = 4000;
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_DOS_DESCENDIENTES_MADRID, 1), 230);
  EXPECT_EQ(C(casilla::MARCA_INGRESOS_REDUCIDOS_MADRID, 1), 1);

  // Marked already (by the row or an earlier pass): the mark goes and the amount stays.
  C(casilla::DED_DOS_DESCENDIENTES_MADRID, 1) = 55;
  Final(1, 12);
  EXPECT_EQ(C(casilla::MARCA_INGRESOS_REDUCIDOS_MADRID, 1), 0);
  EXPECT_EQ(C(casilla::DED_DOS_DESCENDIENTES_MADRID, 1), 55);

  Nueva();
  C(casilla::DESCENDIENTES_COMPUTADOS, 1) = 2;
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 3000;
  // Item(1, 0) is not set again: the case counts on Nueva() keeping its 20000, so that the sum is
  // 24000.01, one cent too much.
  Item(2, 0) = 4000.01_eur;
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_DOS_DESCENDIENTES_MADRID, 1), 0);
}

// At most a tenth of the base counts, here 3000 of the 5000 donated, and 15 % of it is 450. The
// base box keeps the whole 5000.
TEST_F(Madrid, DonationsUpToATenthOfTheBase) {
  C(casilla::BASES_SOMETIDAS, 1) = 30000;
  C(casilla::DED_DONATIVOS_CLUBES_MADRID, 1) = 5000;
  Final(1, 12);
  EXPECT_EQ(C(casilla::BASE_DONATIVOS_CLUBES_MADRID, 1), 5000);
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 1), 450);

  C(casilla::BASES_SOMETIDAS, 1) = -100;
  // The amount must be written again because the first Final() left the deduction of 450 in this
  // box. A negative base then gives a limit of zero, not a negative deduction.
  C(casilla::DED_DONATIVOS_CLUBES_MADRID, 1) = 5000;
  Final(1, 12);
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 1), 0);
}

TEST_F(Madrid, TheTotalIsTheSumOfTheDeductions) {
  Bases(1, 24000);
  FilaMemoria f = FilaMadrid(2);
  f.Poner("AlquilerViviendaMadrid", 12000)
      .Poner("AdopcionInternacionalMadrid", 1)
      .Poner("DonativosClubsMadrid", 1000)
      .Poner("GastosEducativosMadrid", 2000)
      .Poner("TipoGastoEducativoMadrid", 1);
  Cargar(f, 1);
  // Finales() takes the step from single deductions to their total, which has to arrive both in
  // Madrid's own box and in the general one.
  Finales(1);
  // rent 1000, adoption 600, donations 150, education 300
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MADRID, 1), 2050);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 2050);
}

TEST_F(Madrid, ATotalAboveTheRegionalQuotaLeavesTheRegionalLiquidQuotaAtZero) {
  FilaMemoria f = FilaMadrid(1, ".", ".");
  f.Poner("HijosMadrid", 2).Poner("PartoMultipleMadrid", "Sí");
  Cargar(f, 1, 0.5);
  Bases(1, 20000);
  Finales(1);
  // An ASSERT, since the quotas below only make sense against a total of exactly 2 x 1200 x 0.5 =
  // 1200.
  ASSERT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 1200);
  PasadaLiquidacion p;
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1000;  // the regional full quota
  ResultadoLiquidacion(c, p, 1);
  EXPECT_FALSE(p.interrumpida);
  EXPECT_EQ(C(casilla::CUOTA_LIQUIDA_AUTONOMICA, 1), 0);
  // The same pass is used again with a larger quota: 1500 - 1200 = 300, whereas 1000 - 1200 was
  // held at zero.
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1500;
  ResultadoLiquidacion(c, p, 1);
  EXPECT_EQ(C(casilla::CUOTA_LIQUIDA_AUTONOMICA, 1), 300);
}

}  // namespace
}  // namespace vex::prueba
