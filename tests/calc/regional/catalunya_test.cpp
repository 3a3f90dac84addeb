/*
 * Checks the Cataluña deductions in the two stages that produce them. In the first, Repartir()
 * spreads a row over the boxes of column 0 (joint), 1 (declarant) and 2 (spouse); in the second,
 * Finales(col) turns what one column holds into deductions, often in the very box that held the
 * loaded amount. The stages are tested apart: the final tests write their inputs straight into
 * boxes through C(box, column) and load no row. Both stages read the household from the shared e,
 * so the cases set ages, marital status or edition there before the stage runs. The table-driven
 * tests call Nueva() per case because loading adds to what a box already holds, and a leftover
 * amount would change the next result.
 */
#include "calc/regional/catalunya.h"

#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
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

// Builds a row with the Cataluña fields, which a test then fills with Poner(). The counter numbers
// the row and ends up in the landlord and entity slots. p1 and p2 name its holders: "D" or "C"
// with "." gives a single holder, while "D" and "C" together share the row between both.
FilaMemoria FilaCatalunya(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"HijosCatalunya", "DonacionLenguaCatalana", "PrestamosCatalunya", "InvestigacionCatalunya",
                  "MedioAmbienteCatalunya", "RehabilitacionCatalunya", "AlquilerCatalunya",
                  "ContribuyenteViudoCatalunya", "MasDeUnPagadorCatalunya", "AngelInversorCatalunya",
                  "AngelInversorUniversidadCatalunya"},
                 contador, p1, p2);
}

// googletest constructs a new fixture for each TEST_F, so the community code is already in e
// before a test body runs.
class Catalunya : public Regional {
 protected:
  Catalunya() { e.ComunidadDeclarante = 9; }
};

// ---- Loading ----

TEST_F(Catalunya, BirthsTakeTheAmountPerHolderWhateverTheShare) {
  // The rate is 150 for each child and holder. Two children of both holders give 2 x 150 x 2 = 600
  // in the joint column and 300 in each individual one; with a single holder the joint column
  // takes that holder's 300 and the other column stays at 0. The number of holders also decides
  // which box receives the joint count of 2.
  struct Caso {
    const char* p1;
    const char* p2;
    Currency conjunta, declarante, conyuge;
    int casillaConjunta;  // the count box of the joint column
  } casos[] = {
      {"D", "C", 600, 300, 300, casilla::HIJOS_NACIMIENTO_AMBOS_CATALUNYA},
      {"D", ".", 300, 300, 0, casilla::HIJOS_NACIMIENTO_UNO_CATALUNYA},
      {"C", ".", 300, 0, 300, casilla::HIJOS_NACIMIENTO_UNO_CATALUNYA},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.p1 << k.p2);
    Nueva();
    FilaMemoria f = FilaCatalunya(1, k.p1, k.p2);
    f.Poner("HijosCatalunya", 2);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CATALUNYA, 0), k.conjunta);
    EXPECT_EQ(C(k.casillaConjunta, 0), 2);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CATALUNYA, 1), k.declarante);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CATALUNYA, 2), k.conyuge);
    EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_AMBOS_CATALUNYA, 1) + C(casilla::HIJOS_NACIMIENTO_AMBOS_CATALUNYA, 2),
              0);  // an individual column counts its children as one holder's
  }
}

// A row's children of a single-parent family take 300 each, as the couple's (Manual práctico de
// Renta 2022, Cataluña, por el nacimiento o adopción de un hijo); a married taxpayer without his
// spouse's row is no single parent and takes 150 each.
TEST_F(Catalunya, ARowsBirthsOfASingleParentTakeTheCouplesAmountEach) {
  // Two children in a row of one holder: 2 x 300 = 600 for a single parent, 2 x 150 = 300
  // otherwise. HayConyuge is false throughout, so the marital status alone makes the difference.
  struct Caso {
    const char* estado;
    Currency deduccion, monoparental;
  } casos[] = {{"S", 600, 1}, {"D", 600, 1}, {"V", 600, 1}, {"C", 300, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.estado);
    e.HayConyuge = false;
    Nueva();
    e.EstadoCivilDeclarante = k.estado;
    FilaMemoria f = FilaCatalunya(1, "D", ".");
    f.Poner("HijosCatalunya", 2);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CATALUNYA, 0), k.deduccion);
    EXPECT_EQ(C(casilla::MARCA_MONOPARENTAL_CATALUNYA, 0), k.monoparental);
  }
  e.HayConyuge = true;
  e.EstadoCivilDeclarante = "C";
}

TEST_F(Catalunya, RowFieldsReachTheirBoxesWithTheirShare) {
  // With both holders on the row, the joint column takes the full amounts and each individual
  // column takes half.
  FilaMemoria f = FilaCatalunya(4, "D", "C");
  f.Poner("DonacionLenguaCatalana", 1000).Poner("PrestamosCatalunya", 300).Poner("InvestigacionCatalunya", 500);
  f.Poner("MedioAmbienteCatalunya", 200).Poner("RehabilitacionCatalunya", 10000.01);
  f.Poner("ContribuyenteViudoCatalunya", "Sí").Poner("MasDeUnPagadorCatalunya", "Sí");
  f.Poner("AngelInversorCatalunya", 25000).Poner("AngelInversorUniversidadCatalunya", 30000);
  Repartir(f);
  struct {
    int columna;
    Currency lengua, prestamos, investigacion, medio, rehabilitacion, angel, universidad;
  } casos[] = {{0, 1000, 300, 500, 200, 10000.01_eur, 25000, 30000},
               {1, 500, 150, 250, 100, 5000.01_eur, 12500, 15000},
               {2, 500, 150, 250, 100, 5000.01_eur, 12500, 15000}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_LENGUA_CATALANA, k.columna), k.lengua);
    EXPECT_EQ(C(casilla::DED_PRESTAMOS_ESTUDIOS_CATALUNYA, k.columna), k.prestamos);
    EXPECT_EQ(C(casilla::DED_INVESTIGACION_CATALUNYA, k.columna), k.investigacion);
    EXPECT_EQ(C(casilla::DED_MEDIO_AMBIENTE_CATALUNYA, k.columna), k.medio);
    EXPECT_EQ(C(casilla::DED_REHABILITACION_CATALUNYA, k.columna), k.rehabilitacion);
    // A "Sí" becomes a 1 in each column. Marks are not split by share as amounts are.
    EXPECT_EQ(C(casilla::DED_VIUDEDAD_CATALUNYA, k.columna), 1);
    EXPECT_EQ(C(casilla::DED_PAGADORES_CATALUNYA, k.columna), 1);
    EXPECT_EQ(C(casilla::DED_ANGEL_INVERSOR_CATALUNYA, k.columna), k.angel);
    EXPECT_EQ(C(casilla::DED_ANGEL_UNIVERSIDAD_CATALUNYA, k.columna), k.universidad);
    // One entity record for both investments, through the row's counter.
    EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, k.columna), k.angel + k.universidad);
    // The first entity slot holds the sum of both investments: 25000 + 30000 = 55000 in the joint
    // column and 27500 in each individual one. The counter beside it is the row's own 4, not the
    // number of investments.
    EXPECT_EQ(C(casilla::ENTIDADES_A_IMPORTE_1, k.columna), k.angel + k.universidad);
    EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, k.columna), 4);
  }
}

TEST_F(Catalunya, RentsFillTheRentalSlotsAndTheYoungMarkNeedsNoRent) {
  // Two rows of one tenant, so the rents must add up to 4000 + 1000 = 5000 while each landlord
  // keeps a slot. The second row also carries a foreign NIF, which accounts for the foreign
  // landlord's mark expected below.
  FilaMemoria a = FilaCatalunya(1, "D");
  a.Poner("AlquilerCatalunya", 4000);
  FilaMemoria b = FilaCatalunya(2, "D");
  b.Poner("AlquilerCatalunya", 1000).Poner("NifPaisResidencia", "FR123");
  Repartir(a);
  Repartir(b);
  EXPECT_EQ(C(casilla::DED_ALQUILER_CATALUNYA, 1), 5000);
  // The names of these two boxes speak of other matters, yet both must be 1 once the rents are
  // loaded.
  EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 1), 1);
  EXPECT_EQ(C(casilla::MARCA_EDUCACION_INDIVIDUAL_CANARIAS, 1), 1);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), 1);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), 4000);
  // The second landlord's counter goes to slot 2, but the amount goes to the box for other
  // landlords.
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 1), 2);
  EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 1), 1000);
  EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_EXTRANJERO, 1), 1);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 5000);
  // This box serves as the young tenant's mark: the final rent test fills it from its joven field
  // to entitle a tenant by age.
  EXPECT_EQ(C(casilla::MARCA_DISCAPACIDAD_VIUDO, 1), 1);  // a declarant of 30

  // The age limit lies between 32, which is marked, and 33, which is not. One young holder is
  // enough to mark the joint column, and the other holder's own column stays at 0. These rows set
  // no rent, so the mark has to come from the ages alone and the rent total must remain 0.
  struct Caso {
    int edadDeclarante, edadConyuge;
    Currency conjunta, declarante, conyuge;
  } casos[] = {{30, 40, 1, 1, 0}, {40, 32, 1, 0, 1}, {33, 33, 0, 0, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.edadDeclarante << " " << k.edadConyuge);
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    Repartir(FilaCatalunya(1, "D", "C"));
    EXPECT_EQ(C(casilla::MARCA_DISCAPACIDAD_VIUDO, 0), k.conjunta);
    EXPECT_EQ(C(casilla::MARCA_DISCAPACIDAD_VIUDO, 1), k.declarante);
    EXPECT_EQ(C(casilla::MARCA_DISCAPACIDAD_VIUDO, 2), k.conyuge);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 0);
  }
  e.EdadDeclarante = e.EdadConyuge = 30;
}

TEST_F(Catalunya, NoInvestmentLeavesTheEntityGroupEmpty) {
  FilaMemoria f = FilaCatalunya(1, "D");
  // The zeros are written explicitly to cover a row that has the fields but no money in them. Its
  // counter of 1 must not occupy the entity slot, or an entity would appear without an investment.
  f.Poner("AngelInversorCatalunya", 0).Poner("AngelInversorUniversidadCatalunya", 0);
  Repartir(f);
  EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, 0), 0);
  EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, 0), 0);
}

// ---- Final computing ----

TEST_F(Catalunya, BirthsAreComputedOnceByColumnAndFamily) {
  // previo and previoCuenta are what the deduction and individual count boxes hold before
  // Finales(), and nacidos is the number of births to compute from. The twins give 2 x 300 = 600
  // in the joint column of a couple and 2 x 150 = 300 in an individual one. A single parent's
  // children go to the individual count box even in the joint column, because they have one
  // holder.
  struct Caso {
    const char* nombre;
    bool conyuge;
    const char* estado;
    int columna;
    Currency nacidos, previo, previoCuenta;
    Currency deduccion, conjunta, individual, monoparental;
  } casos[] = {
      {"twins, joint column of a couple", true, "C", 0, 2, 0, 0, 600, 2, 0, 0},
      {"twins, individual column of a married taxpayer", true, "C", 1, 2, 0, 0, 300, 0, 2, 0},
      // 300 for each child of a single-parent family (Manual práctico de Renta 2022, Cataluña,
      // por el nacimiento o adopción de un hijo): 3 x 300.
      {"single mother filing alone, three children", false, "S", 0, 3, 0, 0, 900, 0, 3, 1},
      {"a widower alone", false, "V", 0, 1, 0, 0, 300, 0, 1, 1},
      {"a couple without a spouse's row, not single", false, "C", 0, 2, 0, 0, 300, 0, 2, 0},
      {"a later pass keeps the first amount", true, "C", 1, 2, 150, 1, 150, 0, 1, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = k.conyuge;
    Nueva();
    e.EstadoCivilDeclarante = k.estado;
    C(casilla::HIJOS_NACIDOS, k.columna) = k.nacidos;
    C(casilla::DED_NACIMIENTO_CATALUNYA, k.columna) = k.previo;
    C(casilla::HIJOS_NACIMIENTO_UNO_CATALUNYA, k.columna) = k.previoCuenta;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CATALUNYA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_AMBOS_CATALUNYA, k.columna), k.conjunta);
    EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_UNO_CATALUNYA, k.columna), k.individual);
    EXPECT_EQ(C(casilla::MARCA_MONOPARENTAL_CATALUNYA, k.columna), k.monoparental);
  }
  e.HayConyuge = true;
  e.EstadoCivilDeclarante = "C";
}

TEST_F(Catalunya, DonationsTakeTheirRateCappedByTheQuota) {
  // Each deduction is the lower of a rate on the donation and a share of the regional quota.
  // Language takes 15% up to 10% of the quota: 1000 gives 150, but a quota of 900 caps it at 90.
  // Research takes 25% up to 10%: 250, or 200 with a quota of 2000. Environment takes 15% up to
  // 5%: 150, or 100 with a quota of 2000.
  struct Caso {
    int casilla, detalle;
    Currency donado, cuota, deduccion;
  } casos[] = {
      {casilla::DED_LENGUA_CATALANA, casilla::BASE_LENGUA_CATALANA, 1000, 900, 90},
      {casilla::DED_LENGUA_CATALANA, casilla::BASE_LENGUA_CATALANA, 1000, 20000, 150},
      {casilla::DED_INVESTIGACION_CATALUNYA, casilla::BASE_INVESTIGACION_CATALUNYA, 1000, 20000, 250},
      {casilla::DED_INVESTIGACION_CATALUNYA, casilla::BASE_INVESTIGACION_CATALUNYA, 1000, 2000, 200},
      {casilla::DED_MEDIO_AMBIENTE_CATALUNYA, casilla::BASE_MEDIO_AMBIENTE_CATALUNYA, 1000, 20000, 150},
      {casilla::DED_MEDIO_AMBIENTE_CATALUNYA, casilla::BASE_MEDIO_AMBIENTE_CATALUNYA, 1000, 2000, 100},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.casilla << " " << k.cuota.TextoC().toStdString());
    Nueva();
    C(k.casilla, 1) = k.donado;
    C(casilla::CUOTA_INTEGRA_AUT, 1) = k.cuota;
    Finales(1);
    EXPECT_EQ(C(k.casilla, 1), k.deduccion);
    // Finales() replaces the donation with the deduction in the same box, so the donated amount
    // survives only in the detail box.
    EXPECT_EQ(C(k.detalle, 1), k.donado);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_CATALUNYA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), k.deduccion);
  }
}

TEST_F(Catalunya, RentAboveATenthOfTheIncomeOfAnEntitledTenant) {
  // A tenant needs an entitling condition, a rent above a tenth of the income and a base within
  // its limit. The deduction is a tenth of the rent, 500 here, held to 300 for an ordinary
  // individual column; the large family, the single parent and the joint column get the full 500.
  // With an income of 50000 the rent of 5000 equals the tenth exactly and gives nothing, so that
  // comparison is strict.
  struct Caso {
    const char* nombre;
    bool conyuge;
    const char* estado;
    int columna, familiaNumerosa;
    Currency parado, joven, descendientes, renta, base;
    Currency deduccion, monoparental;
  } casos[] = {
      {"unemployed", true, "C", 1, 0, 1, 0, 0, 30000, 19999, 300, 0},
      {"large family", true, "C", 1, 1, 1, 0, 0, 30000, 19999, 500, 0},
      // The base less the minimum "no supere" its limit (Ley 31/2002, art. 1.1; Manual práctico de
      // Renta 2022, Cataluña, por alquiler de la vivienda habitual).
      {"base at the limit", true, "C", 1, 0, 1, 0, 0, 30000, 20000, 300, 0},
      {"base a cent above the limit", true, "C", 1, 0, 1, 0, 0, 30000, 20000.01_eur, 0, 0},
      {"the rent is not above a tenth", true, "C", 1, 0, 1, 0, 0, 50000, 19999, 0, 0},
      {"no entitled group", true, "C", 1, 0, 0, 0, 0, 30000, 19999, 0, 0},
      {"young tenant", true, "C", 1, 0, 0, 1, 0, 30000, 19999, 300, 0},
      {"single parent", false, "S", 0, 0, 0, 0, 1, 30000, 19999, 500, 1},
      {"married with children is no single parent", true, "C", 1, 0, 0, 0, 1, 30000, 19999, 0, 0},
      {"joint column", true, "C", 0, 0, 1, 0, 0, 30000, 29999, 500, 0},
      {"joint column at its limit", true, "C", 0, 0, 1, 0, 0, 30000, 30000, 500, 0},
      {"joint column a cent above it", true, "C", 0, 0, 1, 0, 0, 30000, 30000.01_eur, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = k.conyuge;
    Nueva();
    e.EstadoCivilDeclarante = k.estado;
    e.GradoFamiliaNumerosa = k.familiaNumerosa;
    const int col = k.columna;
    // The final stage expects the rent in these three boxes, as loading leaves it.
    C(casilla::DED_ALQUILER_CATALUNYA, col) = C(casilla::ALQUILER_TOTAL, col) = C(casilla::ALQUILER_ARRENDADOR_1, col) =
        5000;
    C(casilla::CONTADOR_ARRENDADOR_1, col) = 1;
    C(casilla::RES_SALDO_RENDIMIENTOS, col) = k.renta;
    // The extra 100 cancels the minimum of 100 set on the next line, so k.base is exactly the net
    // amount compared with the limit. It also shows that the minimum is subtracted: without that,
    // the cases at 20000 and 30000 would fail.
    C(casilla::DA_BASES, col) = k.base + 100;
    C(casilla::RES_MIN_TOTAL_AUT, col) = 100;
    C(casilla::MARCA_PARADO_CATALUNYA, col) = k.parado;
    C(casilla::MARCA_DISCAPACIDAD_VIUDO, col) = k.joven;
    C(casilla::RES_MIN_DESCENDIENTES, col) = k.descendientes;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_ALQUILER_CATALUNYA, col), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, col), k.deduccion);
    // In this calculation the box marks the single parent, despite its name: the large family case
    // expects 0 here.
    EXPECT_EQ(C(casilla::MARCA_FAMILIA_NUMEROSA, col), k.monoparental);
    // Without a deduction neither the deduction nor the landlords' annex is shown.
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, col), k.deduccion.EsCero() ? Currency() : Currency(5000));
    // This box keeps the rent of 5000 that gave the right to the deduction, not the 300 or 500
    // deducted.
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, col), k.deduccion.EsCero() ? Currency() : Currency(5000));
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, col), k.deduccion.EsCero() ? Currency() : Currency(1));
  }
  e.HayConyuge = true;
  e.EstadoCivilDeclarante = "C";
  e.GradoFamiliaNumerosa = 0;
}

TEST_F(Catalunya, WidowhoodRenovationAndBusinessAngels) {
  // The widowhood box enters as a mark of 1 and leaves as an amount: 300 for column 1, which has a
  // descendant with a minimum, and 150 for column 2, which has none.
  C(casilla::DED_VIUDEDAD_CATALUNYA, 1) = 1;
  C(casilla::DESCENDIENTES_CON_MINIMO, 1) = 1;
  C(casilla::DED_VIUDEDAD_CATALUNYA, 2) = 1;
  C(casilla::DED_REHABILITACION_CATALUNYA, 1) = 10000;
  C(casilla::DED_REHABILITACION_CATALUNYA, 2) = 5000;
  C(casilla::DED_ANGEL_INVERSOR_CATALUNYA, 1) = 25000;
  C(casilla::DED_ANGEL_UNIVERSIDAD_CATALUNYA, 1) = 30000;
  C(casilla::DED_ANGEL_INVERSOR_CATALUNYA, 2) = 1000;
  C(casilla::DED_ANGEL_UNIVERSIDAD_CATALUNYA, 2) = 1000;
  Finales(1);
  Finales(2);
  EXPECT_EQ(C(casilla::DED_VIUDEDAD_CATALUNYA, 1), 300);
  EXPECT_EQ(C(casilla::MARCA_VIUDOS_EXTREMADURA, 1), 1);
  EXPECT_EQ(C(casilla::DED_VIUDEDAD_CATALUNYA, 2), 150);
  EXPECT_EQ(C(casilla::MARCA_VIUDOS_EXTREMADURA, 2), 0);
  // The rate is 1.5%. It would give 150 on 10000, so the ceiling of 135.60 applies; on 5000 it
  // gives 75, below the ceiling. The base box keeps the whole 10000 even when the ceiling applies.
  EXPECT_EQ(C(casilla::DED_REHABILITACION_CATALUNYA, 1), 135.60_eur);
  EXPECT_EQ(C(casilla::BASE_REHABILITACION_CATALUNYA, 1), 10000);
  EXPECT_EQ(C(casilla::DED_REHABILITACION_CATALUNYA, 2), 75);
  // Both investments end in this one box. Column 2 gets 800 for 1000 + 1000, so the two rates add
  // up to 80%. At such rates column 1 would reach at least 20000, so its 18000 shows that a
  // ceiling applies.
  EXPECT_EQ(C(casilla::DED_ANGEL_INVERSOR_CATALUNYA, 1), 18000);
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 1), 18000);
  EXPECT_EQ(C(casilla::DED_ANGEL_INVERSOR_CATALUNYA, 2), 800);
  // 300 + 135.60 + 18000 = 18435.60. Column 2 likewise gives 150 + 75 + 800 = 1025.
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_CATALUNYA, 1), 18435.60_eur);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), C(casilla::DED_AUTONOMICAS_CATALUNYA, 1));
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 2), 1025);
}

TEST_F(Catalunya, SecondPayerTakesTheRegionalQuotaAboveTheStateOne) {
  // The deduction is the regional quota, fixed at 1900 below, less the state one: 1900 - 1700 =
  // 200. A state quota of 2000 would make it negative, and it stops at 0. Work income must be
  // above 14000 and at most 22000, imputed income at most 1000 and gains at most 1600. Any rented
  // income or balance rules the deduction out.
  struct Caso {
    const char* nombre;
    int columna;
    Currency trabajo1, trabajo2, imputadas, arrendadas, ganancias, saldo, cuotaEstatal;
    Currency deduccion;
  } casos[] = {
      {"individual", 1, 15000, 0, 0, 0, 0, 0, 1700, 200},
      {"work income above the limit", 1, 22000.01_eur, 0, 0, 0, 0, 0, 1700, 0},
      {"work income at the limit", 1, 22000, 0, 0, 0, 0, 0, 1700, 200},
      {"work income at the floor", 1, 14000, 0, 0, 0, 0, 0, 1700, 0},
      {"imputed real-estate income", 1, 15000, 0, 1000.01_eur, 0, 0, 0, 1700, 0},
      {"imputed income at its limit", 1, 15000, 0, 1000, 0, 0, 0, 1700, 200},
      {"rented real estate", 1, 15000, 0, 0, 1, 0, 0, 1700, 0},
      {"gains at their limit", 1, 15000, 0, 0, 0, 1600, 0, 1700, 200},
      {"gains above their limit", 1, 15000, 0, 0, 0, 1600.01_eur, 0, 1700, 0},
      {"a gains balance", 1, 15000, 0, 0, 0, 0, 1, 1700, 0},
      {"state quota above the regional one", 1, 15000, 0, 0, 0, 0, 0, 2000, 0},
      {"joint column adds the persons' work income", 0, 8000, 7000, 0, 0, 0, 0, 1700, 200},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    const int col = k.columna;
    C(casilla::DED_PAGADORES_CATALUNYA, col) = 1;
    // Work income belongs to persons, so the joint case writes 8000 and 7000 into columns 1 and 2
    // and leaves column 0 empty; only their sum of 15000 passes the floor of 14000. The cases must
    // keep to columns 0 and 1, because the next line would overwrite an amount written to column
    // 2.
    C(casilla::TRAB_INGRESOS, col == 0 ? 1 : col) = k.trabajo1;
    C(casilla::TRAB_INGRESOS, 2) = k.trabajo2;
    C(casilla::RES_INM_RENTAS_IMPUTADAS, col) = k.imputadas;
    C(casilla::RES_INM_NETO_REDUCIDO, col) = k.arrendadas;
    C(casilla::RES_GP_SALDO, col) = k.ganancias;
    C(casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL, col) = k.saldo;
    C(casilla::CUOTA_INTEGRA_AUT, col) = 1900;
    C(casilla::CUOTA_INTEGRA, col) = k.cuotaEstatal;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_PAGADORES_CATALUNYA, col), k.deduccion);
  }
}

// The earlier edition's rent test subtracts the state minimum, and a balance of gains or losses
// does not exclude the second payer's deduction.
TEST_F(Catalunya, TheEarlierEditionsRentAndSecondPayerTests) {
  // Each case runs both deductions in one pass, so it also shows that a change in one test leaves
  // the other deduction alone. The third case separates the editions: with a state minimum of 100
  // the 2021 rule leaves 24900 as well, and the rent deduction is lost.
  struct Caso {
    int ejercicio;
    Currency minimoEstatal, saldo, alquiler, pagador;
  } casos[] = {
      {2022, 5001, 0, 0, 200},    // the regional minimum leaves 24900, above the limit
      {2021, 5001, 0, 300, 200},  // the state one leaves 19999
      {2021, 100, 0, 0, 200},
      {2022, 5001, 1, 0, 0},
      {2021, 5001, 1, 300, 200},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.ejercicio << " " << k.minimoEstatal.ADouble() << " " << k.saldo.ADouble());
    Nueva();
    e.LeyEjercicio = LeyDeEjercicio(k.ejercicio);
    // ASSERT rather than EXPECT, so the test stops here instead of running Finales() with a null
    // law.
    ASSERT_NE(e.LeyEjercicio, nullptr);
    C(casilla::DED_ALQUILER_CATALUNYA, 1) = C(casilla::ALQUILER_TOTAL, 1) = C(casilla::ALQUILER_ARRENDADOR_1, 1) = 5000;
    C(casilla::RES_SALDO_RENDIMIENTOS, 1) = 30000;
    C(casilla::DA_BASES, 1) = 25000;
    C(casilla::RES_MIN_TOTAL_AUT, 1) = 100;
    C(casilla::RES_MIN_TOTAL, 1) = k.minimoEstatal;
    C(casilla::MARCA_PARADO_CATALUNYA, 1) = 1;
    C(casilla::DED_PAGADORES_CATALUNYA, 1) = 1;
    C(casilla::TRAB_INGRESOS, 1) = 15000;
    // This is the general balance, whereas the previous test fills the savings one. Under the 2022
    // rules either of them excludes the second payer's deduction.
    C(casilla::SALDO_GP_GENERAL_NEGATIVO, 1) = k.saldo;
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 1900;
    C(casilla::CUOTA_INTEGRA, 1) = 1700;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_ALQUILER_CATALUNYA, 1), k.alquiler);
    EXPECT_EQ(C(casilla::DED_PAGADORES_CATALUNYA, 1), k.pagador);
  }
}

TEST_F(Catalunya, IndividualColumnsTakeTheWealthTaxMinimum) {
  // Only the joint column is filled beforehand. The 500000 in columns 1 and 2 must therefore come
  // from Finales(), while the joint 700000 has to pass through it unchanged.
  C(casilla::PAT_MINIMO_EXENTO, 0) = 700000;
  for (int col = 0; col <= 2; ++col) Finales(col);
  EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 0), 700000);
  EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 1), 500000);
  EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 2), 500000);
}

TEST_F(Catalunya, TheDwellingRateMarker) {
  // The mark is 1 for the increased rate, 2 for a young buyer whose base is too high for it, and 0
  // otherwise. Disability prevails over age: the spouse of 30 with a degree of 70 gets 1, although
  // age alone would give 2 on a base of 40000. A degree of 33 is recorded but earns no mark, while
  // 65 does.
  struct Caso {
    const char* nombre;
    int columna, edadDeclarante, edadConyuge, discapacidadDeclarante, discapacidadConyuge;
    Currency base, condicion;
    Currency marca, grado;
  } casos[] = {
      {"a disabled declarant", 1, 40, 40, 65, 0, 40000, 0, 1, 65},
      {"a degree recorded beside it", 1, 40, 40, 33, 0, 40000, 0, 0, 33},
      {"a young declarant", 1, 32, 40, 0, 0, 40000, 0, 2, 0},
      {"a young declarant with a low base", 1, 32, 40, 0, 0, 29999, 0, 1, 0},
      {"an older declarant", 1, 33, 40, 0, 0, 40000, 0, 0, 0},
      {"a young spouse", 2, 40, 30, 0, 0, 40000, 0, 2, 0},
      {"a disabled spouse", 2, 40, 30, 0, 70, 40000, 0, 1, 70},
      {"joint, both young", 0, 30, 30, 0, 0, 40000, 0, 2, 0},
      {"joint, one young", 0, 30, 40, 0, 0, 40000, 0, 2, 0},
      {"joint, a spouse of age 0 is not young", 0, 40, 0, 0, 0, 40000, 0, 0, 0},
      {"the core's condition", 1, 40, 40, 0, 0, 40000, 1, 1, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    e.DiscapacidadDeclarante = k.discapacidadDeclarante;
    e.DiscapacidadConyuge = k.discapacidadConyuge;
    C(casilla::DA_BASES, k.columna) = k.base;
    // A nonzero value here grants the increased rate by itself, to a buyer who is neither young
    // nor disabled.
    C(casilla::DESCENDIENTES_DISCAPACITADOS_MENORES, k.columna) = k.condicion;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA, k.columna), k.marca);
    EXPECT_EQ(C(casilla::GRADO_DISCAPACIDAD_COMPRADOR, k.columna), k.grado);
  }
  e.EdadDeclarante = e.EdadConyuge = 30;
  e.DiscapacidadDeclarante = e.DiscapacidadConyuge = 0;
}

// A young buyer keeps the increased rate while the bases less the personal and family minimum
// "no exceda" 30,000 (Manual práctico de Renta 2022, Cataluña, tramo autonómico de la deducción
// por inversión en vivienda habitual): at the limit he keeps it, a cent above he does not.
TEST_F(Catalunya, TheIncreasedDwellingRateAtItsIncomeLimit) {
  // The last two cases repeat the first two with a minimum: 35550 - 5550 = 30000 is still within
  // the limit, and one cent more is not. Above the limit the mark falls to 2 and not to 0, because
  // the buyer is still young.
  struct Caso {
    Currency base, minimo, marca;
  } casos[] = {
      {30000, 0, 1},
      {30000.01_eur, 0, 2},
      {35550, 5550, 1},
      {35550.01_eur, 5550, 2},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Nueva();
    e.EdadDeclarante = 32;
    C(casilla::DA_BASES, 1) = k.base;
    C(casilla::RES_MIN_TOTAL_AUT, 1) = k.minimo;
    Finales(1);
    EXPECT_EQ(C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA, 1), k.marca);
  }
  e.EdadDeclarante = 30;
}

// Cataluña has no clearing group of its own: its calculator clears every other community's.
TEST_F(Catalunya, ClearsEveryOtherCommunitysGroup) {
  int grupos = 0;
  for (const DescriptorComunidad& d : Comunidades()) {
    if (!d.limpieza.empty()) ++grupos;
    // The 7 is a nonzero filler, so a 0 after Finales() proves that the box was cleared and not
    // merely empty from the start.
    for (int b : d.limpieza) C(b, 1) = 7;
  }
  // Guards the loop below, which checks only the boxes the table lists: if a group vanished from
  // the table, its boxes would go unchecked and the loop would still pass. A community that gains
  // a group changes this number.
  EXPECT_EQ(grupos, 13);
  Finales(1);
  for (const DescriptorComunidad& d : Comunidades())
    for (int b : d.limpieza) EXPECT_EQ(C(b, 1), 0) << d.nombre << " " << b;
}

}  // namespace
}  // namespace vex::prueba
