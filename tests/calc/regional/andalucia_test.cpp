/*
 * Checks the Andalusian deductions in their two stages. Loading takes a detail row through
 * Repartir, which puts each column's share into the boxes; computing runs Finales on one column,
 * which applies income limits, rates and exclusions to what is there. Many computing tests skip
 * the first stage and write the boxes by hand, then set the income with Bases. Nueva separates the
 * cases, because both stages read and change the same boxes. Personal data such as ages and
 * degrees of disability lie outside the boxes and are set by each test that needs them.
 */
#include "calc/regional/andalucia.h"

#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

// Builds a row with the regional fields, of which a test then fills the ones it needs with Poner.
// By default the declarant is the sole recipient, since "." stands for nobody.
FilaMemoria FilaAndalucia(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"NumeroHijosAyudaAndalucia", "ViviendaAndalucia", "AlquilerAndalucia", "ViviendaProtegidaAndalucia",
                  "AdqAccionesAndalucia", "AdopcionInternacionalAndalucia", "SSDiscapacidadAndalucia",
                  "DiscapacitadosAndalucia", "AyudaDomesticaAndalucia", "ConyugeDiscapacitadoAndalucia",
                  "AplicaMonoParentalAndalucia", "DonacionEcologicaAndalucia"},
                 contador, p1, p2);
}

class Andalucia : public Regional {
 protected:
  // Community 1 is Andalucía; it is set in the constructor, before any test writes a box or calls
  // a calculation.
  Andalucia() { e.ComunidadDeclarante = 1; }
  // Puts the same amount in both income boxes. It has to come before Finales, which compares the
  // income with the limits.
  void Bases(int columna, Currency base) { C(casilla::DA_BASES, columna) = C(casilla::BI_GENERAL, columna) = base; }
};

// ---- Loading ----

TEST_F(Andalucia, RowsReachEveryColumnWithTheirShare) {
  // A row of both spouses: the joint column gets the whole and each spouse half. Two births give
  // 400 in the joint column and 200 in the spouse's. Counters and marks are copied undivided, and
  // so is the household help of 500.
  FilaMemoria f = FilaAndalucia(6, "D", "C");
  f.Poner("NumeroHijosAyudaAndalucia", 2).Poner("AyudaDomesticaAndalucia", 500).Poner("DiscapacitadosAndalucia", 1);
  f.Poner("AdopcionInternacionalAndalucia", 1).Poner("SSDiscapacidadAndalucia", 300).Poner("AplicaMonoParentalAndalucia", "Sí");
  f.Poner("DonacionEcologicaAndalucia", 2000).Poner("AdqAccionesAndalucia", 1000);
  Repartir(f);
  struct {
    int casilla;
    Currency conjunta, individual;
  } casos[] = {
      {casilla::DED_NACIMIENTO_ANDALUCIA, 400, 200},
      {casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, 500, 500},
      {casilla::AYUDA_DOMESTICA_ANDALUCIA, 500, 500},
      {casilla::CONTADOR_AYUDA_DOMESTICA_ANDALUCIA, 6, 6},
      {casilla::DISCAPACITADOS_ANDALUCIA, 1, 0.5_eur},
      {casilla::DED_ADOPCION_INTERNACIONAL_ANDALUCIA, 600, 300},
      {casilla::MARCA_ADOPCION_ANDALUCIA, 1, 1},
      {casilla::PARTE_ADOPCION_ANDALUCIA, 1, 0.5_eur},
      {casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, 300, 150},
      {casilla::SS_DISCAPACIDAD_ANDALUCIA, 300, 150},
      {casilla::CONTADOR_SS_DISCAPACIDAD_ANDALUCIA, 6, 6},
      {casilla::MARCA_MONOPARENTAL, 1, 1},
      {casilla::DONACIONES_ECOLOGICAS_ANDALUCIA, 2000, 1000},
      {casilla::DED_ACCIONES_ANDALUCIA, 1000, 500},
      {casilla::ENTIDADES_A_IMPORTE_1, 1000, 500},
      {casilla::ENTIDADES_A_CONTADOR_1, 6, 6},
  };
  // Column 2 stands for the individual side, which shows that the second recipient is served as
  // well as the first.
  for (const auto& k : casos) {
    EXPECT_EQ(C(k.casilla, 0), k.conjunta) << k.casilla;
    EXPECT_EQ(C(k.casilla, 2), k.individual) << k.casilla;
  }
}

TEST_F(Andalucia, RentQualifiesByAgeDisabilityOrAgeOver65) {
  // One reason at a time: nobody qualifies at 40 without disability, then youth at 34, age at 67,
  // and a disability of 33 at 40. The spouse stays at 45 so that she cannot be the reason.
  struct Caso {
    int declarante, conyuge, discapacidad;
    bool deduccion;
  } casos[] = {{40, 45, 0, false}, {34, 45, 0, true}, {67, 45, 0, true}, {40, 45, 33, true}};
  for (const Caso& k : casos) {
    Nueva();
    e.EdadDeclarante = k.declarante;
    e.EdadConyuge = k.conyuge;
    e.DiscapacidadDeclarante = k.discapacidad;
    FilaMemoria f = FilaAndalucia(3);
    f.Poner("AlquilerAndalucia", 6000);
    Repartir(f);
    SCOPED_TRACE(k.declarante);
    EXPECT_EQ(C(casilla::DED_ALQUILER_ANDALUCIA, 1), k.deduccion ? Currency(6000) : Currency());
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), k.deduccion ? Currency(3) : Currency());
    // These two boxes are filled whether or not the rent qualifies, so they are checked without
    // the condition.
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1_B, 1), 3);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 1), 6000);
  }
  e.DiscapacidadDeclarante = 0;
}

TEST_F(Andalucia, DwellingMarkAndDisabledSpouse) {
  // A dwelling row that names no recipient sets the mark. With "C" it reaches the joint and the
  // declarant's column, with "I" just the joint one.
  FilaMemoria f = FilaAndalucia(1, ".", ".");
  f.Poner("ViviendaAndalucia", 1000);
  Repartir(f, "C");
  EXPECT_EQ(C(casilla::MARCA_CONYUGE_ANDALUCIA, 0), 1);
  EXPECT_EQ(C(casilla::MARCA_CONYUGE_ANDALUCIA, 1), 1);
  Nueva();
  Repartir(f, "I");
  EXPECT_EQ(C(casilla::MARCA_CONYUGE_ANDALUCIA, 0), 1);
  EXPECT_EQ(C(casilla::MARCA_CONYUGE_ANDALUCIA, 1), 0);
  Nueva();
  // Once a recipient is named the mark stays off, with the same amount and filing mode.
  f.Poner("Perceptor1", "D");
  Repartir(f, "C");
  EXPECT_EQ(C(casilla::MARCA_CONYUGE_ANDALUCIA, 0), 0);

  struct Caso {
    int grado;
    Currency conjunta, declarante, conyuge;
  } casos[] = {{65, 0, 0, 0}, {20, 100, 100, 0}};
  for (const Caso& k : casos) {
    Nueva();
    e.DiscapacidadConyuge = k.grado;
    FilaMemoria g = FilaAndalucia(1, "D", "C");
    g.Poner("ConyugeDiscapacitadoAndalucia", "Sí");
    Repartir(g);
    EXPECT_EQ(C(casilla::DED_CONYUGE_DISCAPACIDAD_ANDALUCIA, 0), k.conjunta) << k.grado;
    EXPECT_EQ(C(casilla::DED_CONYUGE_DISCAPACIDAD_ANDALUCIA, 1), k.declarante) << k.grado;
    EXPECT_EQ(C(casilla::DED_CONYUGE_DISCAPACIDAD_ANDALUCIA, 2), k.conyuge) << k.grado;
  }
  e.DiscapacidadConyuge = 0;
}

// ---- Computing ----

TEST_F(Andalucia, DwellingOfTheYoungInTheJointColumn) {
  // The spouse of 30 is enough to make the joint column young, while the declarant's own column,
  // at 40, is not.
  e.EdadDeclarante = 40;
  e.EdadConyuge = 30;
  FilaMemoria f = FilaAndalucia(1, "D", "C");
  f.Poner("ViviendaAndalucia", 20000);
  Repartir(f);
  // Exactly at the joint limit, which is still inside; the later case exceeds it by one cent.
  Bases(0, 30000);
  Finales(0);
  // Of the 20000 invested, 9040 are accepted as base, and 5 % of that is 452. The amount then has
  // to appear in the regional total and in the overall one.
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA, 0), 452);
  EXPECT_EQ(C(casilla::VIVIENDA_ANDALUCIA_BASE, 0), 9040);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_ANDALUCIA, 0), 452);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 0), 452);
  // The declarant's own column: not young, not protected.
  Bases(1, 20000);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA, 1), 0);
  // Above the limit nothing, and the protected mark goes.
  Nueva();
  Repartir(f);
  // Written after Repartir to stand for a protected dwelling, so that the test can see Finales
  // remove the mark together with the deduction.
  C(casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA, 0) = 1;
  Bases(0, 30000.01_eur);
  Finales(0);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA, 0), 0);
  EXPECT_EQ(C(casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA, 0), 0);
  // A protected dwelling of the declarant's column.
  Nueva();
  Repartir(f);
  // The mark alone opens the deduction for a declarant who is too old for the other route.
  C(casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA, 1) = 1;
  Bases(1, 25000);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA, 1), 452);
  EXPECT_EQ(C(casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA, 1), 1);
}

TEST_F(Andalucia, RentOnTheRentPaid) {
  // 10000 of rent gives 600, or 900 with a disability. The third case has the declarant's degree
  // of 40 but column 2, the spouse's, where it does not count; in the joint column it does.
  struct Caso {
    int columna, discapacidad;
    Currency esperado;
  } casos[] = {{1, 0, 600}, {1, 40, 900}, {2, 40, 600}, {0, 40, 900}};
  for (const Caso& k : casos) {
    Nueva();
    e.DiscapacidadDeclarante = k.discapacidad;
    C(casilla::DED_ALQUILER_ANDALUCIA, k.columna) = 10000;
    C(casilla::ALQUILER_TOTAL, k.columna) = 10000;
    Bases(k.columna, 20000);
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_ALQUILER_ANDALUCIA, k.columna), k.esperado) << k.columna << " " << k.discapacidad;
    // The rent paid is kept beside the deduction, which has replaced the amount in its own box.
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, k.columna), 10000);
  }
  e.DiscapacidadDeclarante = 0;
  // Not with a dwelling investment of the transitional regime; the shared boxes go.
  Nueva();
  C(casilla::DED_ALQUILER_ANDALUCIA, 1) = 10000;
  C(casilla::ALQUILER_TOTAL, 1) = 10000;
  C(casilla::CONTADOR_ARRENDADOR_1, 1) = 4;
  // Any amount here, even 1, rules out the rent deduction, and the landlord's counter and the rent
  // total are cleared with it.
  C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O, 1) = 1;
  Bases(1, 20000);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ALQUILER_ANDALUCIA, 1), 0);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 0);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), 0);
}

TEST_F(Andalucia, LargeFamilySharedByTheAscendants) {
  e.GradoFamiliaNumerosa = 1;
  C(casilla::DFN_GENERAL, 1) = 1;
  // Two ascendants share the deduction of 200, so this column gets 100. The joint case further
  // down sets no number of ascendants and receives the full 200.
  C(casilla::DFN_ASCENDIENTES, 1) = 2;
  Bases(1, 20000);
  Finales(1, "I");
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA, 1), 100);
  EXPECT_EQ(C(casilla::MARCA_NUMEROSA_GENERAL_INDIVIDUAL_ANDALUCIA, 1), 1);
  EXPECT_EQ(C(casilla::ASCENDIENTES_NUMEROSA_ANDALUCIA, 1), 2);
  Nueva();
  C(casilla::DFN_GENERAL, 1) = 1;
  C(casilla::DFN_ASCENDIENTES, 1) = 2;
  // A birth or adoption amount in the same column excludes the large family deduction and is
  // itself left as it was.
  C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 1) = 200;
  Bases(1, 20000);
  Finales(1, "I");
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA, 1), 0);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 1), 200);
  Nueva();
  C(casilla::DFN_GENERAL, 0) = 1;
  Bases(0, 30000);
  // The filing mode chooses the mark: "C" sets the joint one, where "I" set the individual one
  // above.
  Finales(0, "C");
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA, 0), 200);
  EXPECT_EQ(C(casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA, 0), 1);
  e.GradoFamiliaNumerosa = 0;
}

TEST_F(Andalucia, BirthsByIncomeAndTheirCounts) {
  C(casilla::DED_NACIMIENTO_ANDALUCIA, 1) = 200;
  C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 1) = 400;
  // One cent above the limit for births, so the 200 are lost.
  Bases(1, 118800.01_eur);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_ANDALUCIA, 1), 0);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 1), 0);  // and beyond 25000 the member pass's amount goes too
  Nueva();
  // The amount of 200 is moved to the box for births and adoptions, and the number of children is
  // worked back from it: 200 means one.
  C(casilla::DED_NACIMIENTO_ANDALUCIA, 1) = 200;
  Bases(1, 20000);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 1), 200);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ANDALUCIA_A, 1), 1);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ANDALUCIA_B, 1), 1);
  Nueva();
  // Children born on the same date double the amount, so 200 becomes 400 and the count becomes 2.
  e.HijosMismaFecha = true;
  C(casilla::DED_NACIMIENTO_ANDALUCIA, 1) = 200;
  Bases(1, 20000);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 1), 400);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ANDALUCIA_A, 1), 2);
  e.HijosMismaFecha = false;
  // An international adoption excludes the birth; a value of no count sets none.
  Nueva();
  // 150 is not a multiple of 200, so no number of children can be derived from it.
  C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 1) = 150;
  Bases(1, 20000);
  Finales(1);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ANDALUCIA_A, 1), 0);
  // Finales runs a second time on the same column, without Nueva, so the income and the 150 are
  // still in place when the adoption excludes them.
  C(casilla::DED_ADOPCION_INTERNACIONAL_ANDALUCIA, 1) = 600;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 1), 0);
  EXPECT_EQ(C(casilla::DED_ADOPCION_INTERNACIONAL_ANDALUCIA, 1), 600);
}

TEST_F(Andalucia, AssistanceHouseholdHelpSharesAndDonations) {
  // The income limit of 80000 affects one of the two amounts. Third-party assistance gives 500 on
  // either side of it, while the 100 for the disabled person disappears at 90000.
  for (Currency suma : {Currency(90000), Currency(70000)}) {
    Nueva();
    C(casilla::DISCAPACITADOS_ANDALUCIA, 1) = 1;
    C(casilla::DED_ASISTENCIA_DISCAPACIDAD_ANDALUCIA, 1) = 0;
    C(casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, 1) = 3000;
    Bases(1, suma);
    Finales(1);
    EXPECT_EQ(C(casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, 1), 500);
    EXPECT_EQ(C(casilla::DED_ASISTENCIA_DISCAPACIDAD_ANDALUCIA, 1),
              suma > Currency(80000) ? Currency() : Currency(100));
  }
  // Household help of a couple where only the declarant has work income.
  Nueva();
  // In a joint return both spouses need work or activity income for household help. The declarant
  // has 20000 and the spouse has no record, so the amount, the counter and the detail are all
  // cleared.
  e.Perceptores(1, 0) = "D";
  e.TrabajoPerceptor(1, 0).TrabajoNeto = 20000;
  C(casilla::RES_TRAB_NETO_REDUCIDO, 0) = 20000;
  for (int b : {casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, casilla::AYUDA_DOMESTICA_ANDALUCIA}) C(b, 0) = 1000;
  C(casilla::CONTADOR_AYUDA_DOMESTICA_ANDALUCIA, 0) = 3;
  Finales(0);
  for (int b : {casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, casilla::CONTADOR_AYUDA_DOMESTICA_ANDALUCIA,
                casilla::AYUDA_DOMESTICA_ANDALUCIA})
    EXPECT_EQ(C(b, 0), 0) << b;
  e.Perceptores(2, 0) = "C";
  // An activity income of 1 is enough to count the spouse as working. The deduction is then 20 %
  // of 1000.
  e.ActividadesPerceptor(2, 0).RendimientoNetoActividad = 1;
  // The first run of Finales cleared this box, so it is filled again before the second.
  C(casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, 0) = 1000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, 0), 200);

  // Shares: 20 % of 30000 is 6000, above the cap of 4000 (Manual práctico de Renta 2022, Andalucía,
  // inversión en la adquisición de acciones y participaciones sociales: 20 por 100, límite 4.000;
  // the 50 % and 12000 are those of companies of universities or research centres only).
  Nueva();
  C(casilla::DED_ACCIONES_ANDALUCIA, 1) = 30000;
  C(casilla::DONACIONES_ECOLOGICAS_ANDALUCIA, 1) = 2000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ACCIONES_ANDALUCIA, 1), 4000);
  // The detail box repeats the capped amount, not the 30000 invested.
  EXPECT_EQ(C(casilla::ACCIONES_DETALLE, 1), 4000);
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ANDALUCIA, 1), 150);
}

TEST_F(Andalucia, ADisabledPersonsColumnHoldsItsExemptMinimum) {
  // The degree looked at is that of the column's owner. From 33 the minimum is 1250000 and from 65
  // it is 1500000; a degree of 32 leaves 700000 even beside a spouse of 70, and the joint column
  // is not raised at all.
  struct Caso {
    int columna, declarante, conyuge;
    Currency minimo;
  } casos[] = {{1, 33, 0, 1250000}, {1, 65, 0, 1500000}, {2, 65, 40, 1250000}, {1, 32, 70, 700000}, {0, 70, 70, 700000}};
  for (const Caso& k : casos) {
    Nueva();
    e.DiscapacidadDeclarante = k.declarante;
    e.DiscapacidadConyuge = k.conyuge;
    // The ordinary minimum is put in first, because Finales replaces it for a disabled person and
    // otherwise has to leave it unchanged.
    C(casilla::PAT_MINIMO_EXENTO, k.columna) = 700000;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, k.columna), k.minimo) << k.columna << " " << k.declarante;
  }
  e.DiscapacidadDeclarante = e.DiscapacidadConyuge = 0;
}

}  // namespace
}  // namespace vex::prueba
