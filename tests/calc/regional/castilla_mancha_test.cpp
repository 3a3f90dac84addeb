/*
 * Checks how the regional deductions of the community with code 7 are loaded from memory rows and
 * then computed. Rows from FilaMancha go through Repartir, which writes amounts, counts, rates and
 * marks into the boxes of the joint column and of the spouses. Finales then turns one column's
 * boxes into deductions, applies income limits and incompatibilities, and adds the result to the
 * regional totals. Many inputs can come from two sources, a loaded row or a count over the family
 * members, and the cases show which one wins. Ages, marital status, family grade and the
 * repeated-pass flag are read from the shared state e, so they are set before the call they
 * affect.
 */
#include "calc/regional/castilla_mancha.h"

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

// Gives a row that already has the Mancha fields, so a test sets just the ones it is about. By
// default the declarant holds it alone and it is loaded into columns 0 and 1; with "D" and "C" the
// shared amounts are halved in columns 1 and 2.
FilaMemoria FilaMancha(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"HijosMancha", "ContribuyenteMinusvalidoMancha", "DiscapacitadosMancha", "AscendientesMancha",
                  "Donaciones15Mancha", "DonacionesInvestigacionMancha", "IdiomasMancha", "NumeroHijosIdiomasMancha",
                  "ImporteBecasMancha", "AcogimientoMenoresMancha", "AcogimientoMayoresMancha", "AlquilerNormalMancha",
                  "AlquilerIncrementadoMancha", "AplicaMonoparentalMancha", "AlquilerRestoMancha", "TipoAlquilerMancha",
                  "NIF", "TipoMunicipioHabitualMancha", "VHabitualRuralesMancha", "InteresesMancha", "InflacionMancha",
                  "TrasladoViviendaMancha"},
                 contador, p1, p2);
}

class Mancha : public Regional {
 protected:
  Mancha() { e.ComunidadDeclarante = 7; }
  // The working base (190) and the plain base (185 + 186); the net base takes box 1723 off.
  void Bases(int columna, Currency base) { C(casilla::DA_BASES, columna) = C(casilla::BI_GENERAL, columna) = base; }
  // A declarant without a spouse: column 0 is his own.
  void Soltero() {
    // The absence of a spouse is declared before Nueva opens the case, and the columns are
    // described after it. Calling this also starts a new case, so a test fills its boxes
    // afterwards.
    e.HayConyuge = false;
    Nueva();
    e.TiposColumna(0) = "S";
    e.PersonaColumna(0) = "D";
    e.TiposColumna(1).clear();
    e.EstadoCivilDeclarante = "S";
  }
};

// ---- Loading ----

TEST_F(Mancha, BirthsByTheNumberOfChildrenOfTheRow) {
  // The amount depends on how many children the row has: 100 for one, 500 for two and 900 from
  // three on, as the fourth case shows. It is the row's whole amount, not one per child, and two
  // holders take half each.
  struct Caso {
    int hijos;
    Currency conjunta, individual;
  } casos[] = {{1, 100, 50}, {2, 500, 250}, {3, 900, 450}, {4, 900, 450}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.hijos);
    Nueva();
    FilaMemoria f = FilaMancha(1, "D", "C");
    f.Poner("HijosMancha", k.hijos);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MANCHA, 0), k.conjunta);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MANCHA, 1), k.individual);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MANCHA, 2), k.individual);
  }
}

TEST_F(Mancha, DisabledTaxpayersCountWholeInTheJointColumnAndOnceInAnOwnColumn) {
  FilaMemoria f = FilaMancha(1, "D", "C");
  // The box receives a number of persons, not money. Finales later turns it into the deduction of
  // 300.
  f.Poner("ContribuyenteMinusvalidoMancha", 2);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA, 0), 2);
  EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA, 1), 1);
  EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA, 2), 1);
}

TEST_F(Mancha, AscendantsLoadedAs99ForceTheBox) {
  FilaMemoria uno = FilaMancha(1);
  uno.Poner("AscendientesMancha", 2);
  Repartir(uno);
  // Two ascendants give 150 each.
  EXPECT_EQ(C(casilla::DED_ASCENDIENTES_75_MANCHA, 0), 300);
  FilaMemoria forzado = FilaMancha(2);
  // 99 is a mark and not a number of persons: it replaces the 300 already in the box instead of
  // adding to it, and it goes unscaled into both columns. Finales then takes 99 as a sign to grant
  // nothing.
  forzado.Poner("AscendientesMancha", 99);
  Repartir(forzado);
  EXPECT_EQ(C(casilla::DED_ASCENDIENTES_75_MANCHA, 0), 99);
  EXPECT_EQ(C(casilla::DED_ASCENDIENTES_75_MANCHA, 1), 99);
}

TEST_F(Mancha, FosterCareOfMinorsByTheirNumber) {
  // The first minor gives 500 and each further one 600, so four give 500 + 3 x 600 = 2300.
  struct Caso {
    int menores;
    Currency importe;
  } casos[] = {{1, 500}, {2, 1100}, {3, 1700}, {4, 2300}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.menores);
    Nueva();
    FilaMemoria f = FilaMancha(1, "D", "C");
    f.Poner("AcogimientoMenoresMancha", k.menores);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MENORES_MANCHA, 0), k.importe);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MENORES_MANCHA, 1), RedondearImporte(k.importe * 0.5));
  }
}

TEST_F(Mancha, RowFieldsReachTheirBoxes) {
  FilaMemoria f = FilaMancha(3, "D", "C");
  f.Poner("DiscapacitadosMancha", 2).Poner("Donaciones15Mancha", 1000).Poner("DonacionesInvestigacionMancha", 600);
  // The grant has an odd number of cents on purpose: half of 80.01 is 40.005, so the individual
  // columns depend on the rounding.
  f.Poner("IdiomasMancha", 500).Poner("NumeroHijosIdiomasMancha", 3).Poner("ImporteBecasMancha", 80.01);
  f.Poner("AcogimientoMayoresMancha", 1).Poner("AplicaMonoparentalMancha", "Sí");
  f.Poner("TipoMunicipioHabitualMancha", 3).Poner("VHabitualRuralesMancha", 9000).Poner("InteresesMancha", 120);
  f.Poner("InflacionMancha", 333);
  Repartir(f);
  struct {
    int columna;
    double parte;
  } columnas[] = {{0, 1}, {1, 0.5}, {2, 0.5}};
  for (const auto& k : columnas) {
    SCOPED_TRACE(k.columna);
    const int col = k.columna;
    // Takes a Currency, so 80.01 is scaled from its exact value, and the product is rounded as the
    // loaded amounts are.
    const auto parte = [&k](Currency v) { return RedondearImporte(v * k.parte); };
    EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_FAMILIARES_MANCHA, col), parte(600));
    EXPECT_EQ(C(casilla::DED_COOPERACION_MANCHA, col), parte(1000));
    EXPECT_EQ(C(casilla::DED_INVESTIGACION_MANCHA, col), parte(600));
    EXPECT_EQ(C(casilla::DONACIONES_INVESTIGACION_MANCHA, col), parte(600));
    EXPECT_EQ(C(casilla::IDIOMAS_MANCHA, col), parte(500));
    EXPECT_EQ(C(casilla::HIJOS_IDIOMAS_MANCHA, col), 3);  // whole
    EXPECT_EQ(C(casilla::BECAS_MANCHA, col), parte(80.01_eur));
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MAYORES_MANCHA, col), parte(600));
    EXPECT_EQ(C(casilla::MARCA_MONOPARENTAL, col), 1);
    // This is a rate waiting for the quota, so two holders do not split it. Halving it would halve
    // the deduction of each spouse on his own quota.
    EXPECT_EQ(C(casilla::DED_RESIDENCIA_RURAL_MANCHA, col), 0.25_eur);
    EXPECT_EQ(C(casilla::MARCA_MUNICIPIO_RURAL_MANCHA_3, col), 1);
    EXPECT_EQ(C(casilla::MARCA_MUNICIPIO_RURAL_MANCHA_1, col), 0);
    EXPECT_EQ(C(casilla::VIVIENDA_RURAL_MANCHA, col), parte(9000));
    EXPECT_EQ(C(casilla::INTERESES_VIVIENDA_MANCHA, col), parte(120));
    EXPECT_EQ(C(casilla::INFLACION_MANCHA, col), parte(333));
  }
}

TEST_F(Mancha, RuralRateByTheMunicipalitysCode) {
  // The four codes have a rate and a mark of their own in consecutive boxes, and codes 1 and 4
  // share the same rate. An unknown code such as 5 leaves both the rate and the marks at zero.
  struct Caso {
    int codigo;
    Currency tasa;
    int marca;
  } casos[] = {{1, 0.2_eur, 2923}, {2, 0.15_eur, 2924}, {3, 0.25_eur, 2925}, {4, 0.2_eur, 2926}, {5, 0, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.codigo);
    Nueva();
    FilaMemoria f = FilaMancha();
    f.Poner("TipoMunicipioHabitualMancha", k.codigo);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_RESIDENCIA_RURAL_MANCHA, 0), k.tasa);
    // Goes through the four marks and not just the expected one, so a second mark set by mistake
    // would be noticed.
    for (int b = casilla::MARCA_MUNICIPIO_RURAL_MANCHA_1; b <= casilla::MARCA_MUNICIPIO_RURAL_MANCHA_4; ++b)
      EXPECT_EQ(C(b, 0), b == k.marca ? Currency(1) : Currency()) << b;
  }
}

TEST_F(Mancha, YoungTenantsRentGoesToTheDeductionSlotsOthersToTheAnnex) {
  // At 30 the rent of 1000 + 2000 fills the deduction slots and the annex. At 40 the slots stay
  // empty and the annex, the boxes ending in B, still records 3000 and the row's counter.
  struct Caso {
    int edad;
    Currency normal, incrementado, total, anexo;
  } casos[] = {{30, 1000, 2000, 3000, 3000}, {40, 0, 0, 0, 3000}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.edad);
    Nueva();
    e.EdadDeclarante = e.EdadConyuge = k.edad;
    FilaMemoria f = FilaMancha(4);
    f.Poner("AlquilerNormalMancha", 1000).Poner("AlquilerIncrementadoMancha", 2000);
    Repartir(f);
    EXPECT_EQ(C(casilla::ALQUILER_JOVENES_MANCHA, 0), k.normal);
    EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_MANCHA, 0), k.incrementado);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), k.total);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 0), k.total);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 0), k.total.EsCero() ? Currency() : Currency(4));
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 0), k.anexo);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1_B, 0), 4);
    // The type is 2 for normal rent and 1 for increased rent. A row with both uses the two type
    // boxes, normal first, and does so whatever the tenant's age.
    EXPECT_EQ(C(casilla::TIPO_ALQUILER_1, 0), 2);
    EXPECT_EQ(C(casilla::TIPO_ALQUILER_2, 0), 1);
  }
  e.EdadDeclarante = e.EdadConyuge = 30;
  // A row of the increased rent alone marks the first slot.
  Nueva();
  // With no normal rent before it, the increased rent moves up to the first type box instead of
  // leaving a gap there.
  FilaMemoria f = FilaMancha(5);
  f.Poner("AlquilerIncrementadoMancha", 500);
  Repartir(f);
  EXPECT_EQ(C(casilla::TIPO_ALQUILER_1, 0), 1);
  EXPECT_EQ(C(casilla::TIPO_ALQUILER_2, 0), 0);
}

TEST_F(Mancha, OtherRentsByTheirType) {
  // Types 2, 3 and 4 lead to a group of five boxes in a row, and the third of these also needs a
  // disability of at least 65. A type without a group, or a tenant who fails the test, leaves the
  // groups untouched and the rental in the annex.
  struct Caso {
    const char* nombre;
    int tipo, discapacidad;
    const char* p2;
    const char* nif;
    int grupo;  // 0: no group written
    Currency titulares, sinNif;
  } casos[] = {
      {"large family", 2, 0, ".", "", casilla::ALQUILER_NUMEROSA_MANCHA, 1, 1},
      {"single parent, both spouses own it, with the landlord's NIF", 3, 0, "C", "12345678Z",
       casilla::ALQUILER_MONOPARENTAL_MANCHA, 2, 0},
      {"disabled tenant", 4, 65, ".", "", casilla::ALQUILER_DISCAPACIDAD_MANCHA, 1, 1},
      {"not disabled enough", 4, 64, ".", "", 0, 0, 0},
      {"a type without a group", 7, 0, ".", "", 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.DiscapacidadDeclarante = k.discapacidad;
    // An earlier rental of the column, in the first slots.
    FilaMemoria antes = FilaMancha(1);
    antes.Poner("AlquilerNormalMancha", 1000);
    Repartir(antes);
    FilaMemoria f = FilaMancha(8, "D", k.p2);
    f.Poner("AlquilerRestoMancha", 4000).Poner("TipoAlquilerMancha", k.tipo).Poner("NIF", k.nif);
    Repartir(f);
    // The rental is recorded whatever the type.
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 5000);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 0), 1);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 0), 8);
    EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 0), 4000);
    EXPECT_EQ(C(casilla::ALQUILER_DACION_PAGO_MANCHA, 0), 0);
    // These are the first boxes of the three groups. The expected one is skipped, and with grupo
    // at 0 nothing is skipped, so the fifteen boxes must be empty.
    for (int g : {2946, 2951, 2956}) {
      if (g == k.grupo) continue;
      for (int b = g; b < g + 5; ++b) EXPECT_EQ(C(b, 0), 0) << b;
    }
    if (k.grupo) {
      EXPECT_EQ(C(k.grupo, 0), 4000);
      EXPECT_EQ(C(k.grupo + 1, 0), 365);
      // The third box of the group counts the holders, the fourth keeps the row's counter, and the
      // fifth is 1 when the row has no landlord's number.
      EXPECT_EQ(C(k.grupo + 2, 0), k.titulares);
      EXPECT_EQ(C(k.grupo + 3, 0), 8);
      EXPECT_EQ(C(k.grupo + 4, 0), k.sinNif);
      // The group empties the landlords' annex of the earlier rentals.
      for (int b : {casilla::CONTADOR_ARRENDADOR_1_B, casilla::ALQUILER_ARRENDADOR_1_B,
                    casilla::CONTADOR_ARRENDADOR_2_B, casilla::ALQUILER_OTROS_ARRENDADORES_B})
        EXPECT_EQ(C(b, 0), 0) << b;
    } else {
      EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1_B, 0), 1);
      EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 0), 1000);
      EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2_B, 0), 8);
      EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES_B, 0), 4000);
    }
  }
  e.DiscapacidadDeclarante = 0;
}

TEST_F(Mancha, ATransferInPaymentKeepsItsRentAndTheRowGoesOn) {
  FilaMemoria f = FilaMancha(2);
  // Type 1 has a box of its own and no group. The fields after it are filled as well, because the
  // row has to go on being read once the rent is stored.
  f.Poner("AlquilerRestoMancha", 3000).Poner("TipoAlquilerMancha", 1);
  f.Poner("TipoMunicipioHabitualMancha", 2).Poner("VHabitualRuralesMancha", 500).Poner("InteresesMancha", 80);
  f.Poner("InflacionMancha", 100);
  Repartir(f);
  EXPECT_EQ(C(casilla::ALQUILER_DACION_PAGO_MANCHA, 0), 3000);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 3000);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1_B, 0), 2);  // no group: the annex keeps it
  EXPECT_EQ(C(casilla::DED_RESIDENCIA_RURAL_MANCHA, 0), 0.15_eur);
  EXPECT_EQ(C(casilla::VIVIENDA_RURAL_MANCHA, 0), 500);
  EXPECT_EQ(C(casilla::INTERESES_VIVIENDA_MANCHA, 0), 80);
  EXPECT_EQ(C(casilla::INFLACION_MANCHA, 0), 100);
}

// ---- Final computing ----

TEST_F(Mancha, FamilyDeductionsWithinTheWorkingBase) {
  // The limits on the working base are 27,000 for an individual column and 36,000 for the joint
  // one, both inclusive, and a cent more clears the four deductions. Births and the taxpayer's own
  // disability come from either the loader or the members. Relatives give 300 each, so two give
  // 600.
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, nacidosCore, propia, propiaCore, familiaresCore;  // 1864, 147, 1140, 1139
    Currency nacimiento, contribuyente, familiares, mayores;
  } casos[] = {
      {"births counted by the members", 1, 20000, 500, 0, 0, 0, 500, 0, 0, 150},
      // The two disability deductions exclude each other only for one same person (Manual práctico
      // de Renta 2022, Castilla-La Mancha, por discapacidad de ascendientes o descendientes,
      // incompatibilidad): the taxpayer's 300 stays beside 300 for each relative; the over-75
      // amount goes with the taxpayer's own deduction.
      {"the taxpayer's 300 beside the relatives' 600", 1, 20000, 0, 0, 1, 2, 0, 300, 600, 0},
      {"one of each in an own column", 1, 20000, 0, 0, 1, 1, 0, 300, 300, 0},
      {"one of each in the joint column, and the over-75", 0, 30000, 0, 0, 1, 1, 0, 300, 300, 150},
      {"the relatives' alone", 0, 30000, 0, 0, 0, 2, 0, 0, 600, 150},
      {"the taxpayer's alone", 1, 20000, 0, 1, 0, 0, 0, 300, 0, 0},
      {"the working base at the individual limit", 1, 27000, 500, 0, 0, 0, 500, 0, 0, 150},
      {"above the individual limit", 1, 27000.01_eur, 500, 1, 0, 1, 0, 0, 0, 0},
      {"above the joint limit", 0, 36000.01_eur, 500, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    const int col = k.columna;
    C(casilla::DA_BASES, col) = k.base;
    C(casilla::DED_NACIMIENTO_MANCHA_FAMILIA, col) = k.nacidosCore;
    C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA, col) = k.propia;
    C(casilla::CONTRIBUYENTES_DISCAPACIDAD_GRAVE, col) = k.propiaCore;
    C(casilla::FAMILIARES_DISCAPACIDAD, col) = k.familiaresCore;
    // Present in every case, so its loss can be traced to a cause. It goes when the limit is
    // passed, and in an individual column when the taxpayer has his own disability deduction. The
    // joint column keeps it beside that deduction.
    C(casilla::DED_MAYORES_75_MANCHA, col) = 150;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MANCHA, col), k.nacimiento);
    EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA, col), k.contribuyente);
    EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_FAMILIARES_MANCHA, col), k.familiares);
    EXPECT_EQ(C(casilla::DED_MAYORES_75_MANCHA, col), k.mayores);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MANCHA, col), k.nacimiento + k.contribuyente + k.familiares + k.mayores);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, col), C(casilla::DED_AUTONOMICAS_MANCHA, col));
  }
}

TEST_F(Mancha, LargeFamilies) {
  // The general grade gives 200 and the special one 400. A disability raises them from 65 on, so
  // 64 still gives 200. A married individual column takes half, which makes 100 for the general
  // grade, and 450 for the special one with a disability. With a title that does not cover the
  // year, both the amount and the marks are zero.
  struct Caso {
    const char* nombre;
    int grado, columna, discapacidad;
    Currency sinTitulo, deduccion, general, especial, conyuges;  // 1380 and the results
  } casos[] = {
      {"general, married individual column", 1, 1, 0, 0, 100, 1, 0, 2},
      {"special, disabled declarant, married individual column", 2, 1, 65, 0, 450, 0, 1, 2},
      {"general, joint", 1, 0, 0, 0, 200, 1, 0, 2},
      {"special, joint", 2, 0, 0, 0, 400, 0, 1, 2},
      {"general with a disability of 64 %", 1, 0, 64, 0, 200, 1, 0, 2},
      {"a title not covering the year", 1, 0, 0, 1, 0, 0, 0, 0},
      {"no large family", 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.GradoFamiliaNumerosa = k.grado;
    e.DiscapacidadDeclarante = k.discapacidad;
    C(casilla::DA_BASES, k.columna) = 20000;
    C(casilla::MARCA_TITULO_CADUCADO, k.columna) = k.sinTitulo;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_MANCHA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::MARCA_NUMEROSA_GENERAL_CANARIAS, k.columna), k.general);
    EXPECT_EQ(C(casilla::MARCA_NUMEROSA_ESPECIAL_CANARIAS, k.columna), k.especial);
    EXPECT_EQ(C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS, k.columna), k.conyuges);
  }
  e.GradoFamiliaNumerosa = 0;
  e.DiscapacidadDeclarante = 0;
  // A member counted as disabled raises it, and a single parent is one ascendant.
  Soltero();
  e.GradoFamiliaNumerosa = 1;
  C(casilla::DA_BASES, 0) = 20000;
  // The declarant's own disability is zero here, so the rise from 200 to 300 comes from this
  // member. With one ascendant the 300 is not halved.
  C(casilla::DESCENDIENTES_DISCAPACIDAD_GRAVE, 0) = 1;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_MANCHA, 0), 300);
  EXPECT_EQ(C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS, 0), 1);
  e.GradoFamiliaNumerosa = 0;
}

// 15 % of each. The research donations are capped by a tenth of the regional quota (box 48); the
// cooperation ones have a base of at most a tenth of the base liquidable (box 167) and no quota cap
// (Manual práctico de Renta 2022, Castilla-La Mancha, cantidades donadas para la cooperación
// internacional al desarrollo: "la base de la deducción no podrá exceder del 10 por 100 de la base
// liquidable"), so the 1000 against a quota of 1000 keeps its 150 (it gave 100).
TEST_F(Mancha, DonationsWithinATenthOfTheQuotaOrOfTheBase) {
  // Each donation moves with its own cap. For cooperation, a base of 8000 admits 800 and gives
  // 120, while the fall of the quota from 5000 to 1000 changes nothing. For research, 15 % of 2000
  // is 300 and fits in a tenth of 5000, but a quota of 2500 cuts it to 250.
  struct Caso {
    int casilla;
    Currency donado, cuota, baseLiquidable, deduccion;
  } casos[] = {
      {casilla::DED_COOPERACION_MANCHA, 1000, 5000, 20000, 150},
      {casilla::DED_COOPERACION_MANCHA, 1000, 1000, 20000, 150},
      {casilla::DED_COOPERACION_MANCHA, 1000, 5000, 10000, 150},        // the base at its cap, 1000
      {casilla::DED_COOPERACION_MANCHA, 1000, 5000, 9990, 149.85_eur},  // 999 x 15 %
      {casilla::DED_COOPERACION_MANCHA, 1000, 5000, 8000, 120},         // 800 x 15 %
      {casilla::DED_INVESTIGACION_MANCHA, 2000, 5000, 20000, 300},
      {casilla::DED_INVESTIGACION_MANCHA, 2000, 2500, 20000, 250},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.casilla);
    Nueva();
    C(k.casilla, 1) = k.donado;
    C(casilla::CUOTA_INTEGRA_AUT, 1) = k.cuota;
    C(casilla::BASES_SOMETIDAS, 1) = k.baseLiquidable;
    Finales(1);
    EXPECT_EQ(C(k.casilla, 1), k.deduccion);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), k.deduccion);
  }
}

TEST_F(Mancha, CareOfAscendants) {
  // A loaded amount wins over the count: 450 stays although two counted ascendants would give 300.
  // A 99 from either source means no deduction, and then the detail box, 5 at the start, is
  // emptied too.
  struct Caso {
    const char* nombre;
    Currency cargado, contados, detalle;
    Currency deduccion, detalleFinal;
  } casos[] = {
      {"counted by the members", 0, 2, 5, 300, 5},
      {"loaded", 450, 2, 5, 450, 5},
      {"loaded as 99", 99, 0, 5, 0, 0},
      {"counted as 99", 0, 99, 5, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::DA_BASES, 1) = 20000;
    C(casilla::DED_ASCENDIENTES_75_MANCHA, 1) = k.cargado;
    C(casilla::ASCENDIENTES_MAYORES_75, 1) = k.contados;
    C(casilla::CONTADOR_ASCENDIENTE_MAYOR_75, 1) = k.detalle;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_ASCENDIENTES_75_MANCHA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::CONTADOR_ASCENDIENTE_MAYOR_75, 1), k.detalleFinal);
  }
}

TEST_F(Mancha, BooksWithinTheLimitPerChild) {
  // The gross amount is 15 % of the languages plus the whole of the books, less the grants: 500
  // and 50 with a grant of 20 give 75 + 50 - 20 = 105. It is held to a limit per child that falls
  // as the net base rises: 100, 75, 50 and nothing in an individual column, so two children at
  // 8000 allow 150 out of 225. Large families have one higher limit, 150 or 300 in the joint
  // column. Grants above the expenses give zero, not a negative amount.
  struct Caso {
    const char* nombre;
    int columna, grado;
    Currency base, hijos, idiomas, material, becas;
    Currency deduccion;
  } casos[] = {
      {"individual, net base 8000, two children", 1, 0, 8000, 2, 500, 150, 0, 150},
      {"individual up to 6500", 1, 0, 6500, 2, 500, 150, 0, 200},
      {"individual above 10000", 1, 0, 10000.01_eur, 2, 500, 150, 0, 100},
      {"individual above 12500", 1, 0, 12500.01_eur, 2, 500, 150, 0, 0},
      {"individual large family up to 30000", 1, 1, 30000, 2, 2000, 150, 0, 300},
      {"individual large family above 30000", 1, 1, 30000.01_eur, 2, 500, 150, 0, 0},
      {"joint up to 12000", 0, 0, 12000, 1, 500, 150, 0, 200},
      {"joint above 12000", 0, 0, 12000.01_eur, 1, 500, 150, 0, 100},
      {"joint above 20000", 0, 0, 20000.01_eur, 2, 500, 150, 0, 150},
      {"joint above 25000", 0, 0, 25000.01_eur, 2, 500, 150, 0, 0},
      {"joint large family", 0, 2, 40000, 1, 2000, 150, 0, 300},
      {"grants above the expenses", 1, 0, 5000, 2, 500, 50, 200, 0},
      {"grants taken off within the cap", 1, 0, 5000, 2, 500, 50, 20, 105},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.GradoFamiliaNumerosa = k.grado;
    const int col = k.columna;
    // The net base is the plain base less the descendants' minimum. Adding 1000 here and taking it
    // off through the next box leaves exactly k.base, and shows that the limits look at the net
    // figure.
    C(casilla::BI_GENERAL, col) = k.base + 1000;
    C(casilla::RES_MIN_DESCENDIENTES_AUT, col) = 1000;
    C(casilla::HIJOS_IDIOMAS_MANCHA, col) = k.hijos;
    C(casilla::IDIOMAS_MANCHA, col) = k.idiomas;
    C(casilla::MATERIAL_ESCOLAR_MANCHA, col) = k.material;
    C(casilla::BECAS_MANCHA, col) = k.becas;
    // Set beforehand in every case, because Finales has to empty it when there is no deduction and
    // leave it alone otherwise.
    C(casilla::MARCA_FAMILIA_NUMEROSA, col) = 1;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_LIBROS_IDIOMAS_MANCHA, col), k.deduccion);
    EXPECT_EQ(C(casilla::MARCA_FAMILIA_NUMEROSA, col), k.deduccion.EsCero() ? Currency() : Currency(1));
  }
  e.GradoFamiliaNumerosa = 0;
}

TEST_F(Mancha, BooksChildrenFromTheLoaderOrTheMembers) {
  // A married taxpayer's loaded children stay in box 2579.
  C(casilla::BI_GENERAL, 1) = 5000;
  C(casilla::HIJOS_IDIOMAS_MANCHA, 1) = 2;
  C(casilla::IDIOMAS_MANCHA, 1) = 1000;
  Finales(1, "I");
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA, 1), 2);
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_ENTEROS_MANCHA, 1), 0);
  EXPECT_EQ(C(casilla::DED_LIBROS_IDIOMAS_MANCHA, 1), 150);
  // An unmarried taxpayer filing individually has them in box 2580.
  Soltero();
  C(casilla::BI_GENERAL, 0) = 5000;
  C(casilla::HIJOS_IDIOMAS_MANCHA, 0) = 2;
  C(casilla::IDIOMAS_MANCHA, 0) = 1000;
  Finales(0, "I");
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA, 0), 0);
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_ENTEROS_MANCHA, 0), 2);
  // Without loaded children, the members counted give the cap.
  Soltero();
  C(casilla::BI_GENERAL, 0) = 5000;
  // The row's single child gives way to the three counted among the members, and the 3 is copied
  // into both boxes of children. The limit is then 3 x 100 = 300 and cuts the 400 spent.
  C(casilla::HIJOS_MANCHA, 0) = 1;
  C(casilla::HIJOS_MATERIAL_ENTEROS_MANCHA, 0) = 3;
  C(casilla::MATERIAL_ESCOLAR_MANCHA, 0) = 400;
  Finales(0, "I");
  EXPECT_EQ(C(casilla::HIJOS_MANCHA, 0), 3);
  EXPECT_EQ(C(casilla::HIJOS_IDIOMAS_MANCHA, 0), 3);
  EXPECT_EQ(C(casilla::DED_LIBROS_IDIOMAS_MANCHA, 0), 300);
}

TEST_F(Mancha, RentOfYoungTenants) {
  // Increased rent gives 20 % up to 612, so 3500 would be 700 and is cut. Normal rent gives 15 %
  // up to 450. With both kinds, the 15 % applies to the whole 3000 and gives 450, where separate
  // rates would have made 150 + 400 = 550. The limits on the base are 12,500 for an individual
  // column and 25,000 for the joint one.
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, normal, incrementado, renta;
    Currency deduccion;
  } casos[] = {
      {"increased rent of 3500", 1, 10000, 0, 3500, 3500, 612},
      {"normal rent of 4000", 1, 10000, 4000, 0, 4000, 450},
      {"normal rent of 2000", 1, 10000, 2000, 0, 2000, 300},
      {"both: the normal rate on the whole rent", 1, 10000, 1000, 2000, 3000, 450},
      {"joint within its limit", 0, 25000, 0, 1000, 1000, 200},
      {"above the individual limit", 1, 12500.01_eur, 0, 3500, 3500, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    const int col = k.columna;
    C(casilla::BI_GENERAL, col) = k.base;
    C(casilla::ALQUILER_JOVENES_MANCHA, col) = k.normal;
    C(casilla::DED_ALQUILER_JOVENES_MANCHA, col) = k.incrementado;
    C(casilla::ALQUILER_TOTAL, col) = C(casilla::ALQUILER_ARRENDADOR_1, col) = k.renta;
    C(casilla::CONTADOR_ARRENDADOR_1, col) = 1;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_MANCHA, col), k.deduccion);
    // If there was normal rent, this box ends with a copy of the deduction in place of the rent.
    // With increased rent alone it stays empty.
    EXPECT_EQ(C(casilla::ALQUILER_JOVENES_MANCHA, col),
              k.deduccion.EsCero() || k.normal.EsCero() ? Currency() : k.deduccion);
    // The rent boxes are kept for the declaration with the deduction, emptied without it.
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, col), k.deduccion.EsCero() ? Currency() : k.renta);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, col), k.deduccion.EsCero() ? Currency() : Currency(1));
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, col), k.deduccion);
  }
}

TEST_F(Mancha, GroupRentsPassTheFirstPassAndAreDecidedByTheRepeatedOne) {
  // The deduction is 15 % of the rent up to 450, so 4000 gives 450 and not 600. A mark of 2 means
  // two ascendants: a married taxpayer's individual column takes half, 225, but under joint
  // taxation the same column keeps 450. The limit of 12,500 counts only in the repeated pass,
  // which is why a base of 50,000 still gets 450 in the first one.
  struct Caso {
    const char* nombre;
    int marcador, resultado, columna;
    Currency marca, base;
    bool segunda;
    const char* tributacion;
    Currency deduccion;
  } casos[] = {
      {"large family, married individual column, two ascendants", casilla::MARCA_ALQUILER_NUMEROSA_MANCHA,
       casilla::DED_ALQUILER_NUMEROSA_MANCHA, 1, 2, 10000, true, "I", 225},
      {"the same under joint taxation", casilla::MARCA_ALQUILER_NUMEROSA_MANCHA, casilla::DED_ALQUILER_NUMEROSA_MANCHA,
       1, 2, 10000, true, "C", 450},
      {"single parent", casilla::MARCA_ALQUILER_MONOPARENTAL_MANCHA, casilla::DED_ALQUILER_MONOPARENTAL_MANCHA, 1, 1,
       10000, true, "I", 450},
      {"disabled tenant", casilla::MARCA_ALQUILER_DISCAPACIDAD_MANCHA, casilla::DED_ALQUILER_DISCAPACIDAD_MANCHA, 1, 1,
       12500, true, "I", 450},
      {"first pass above the limit", casilla::MARCA_ALQUILER_DISCAPACIDAD_MANCHA,
       casilla::DED_ALQUILER_DISCAPACIDAD_MANCHA, 1, 1, 50000, false, "I", 450},
      {"repeated pass above the limit", casilla::MARCA_ALQUILER_DISCAPACIDAD_MANCHA,
       casilla::DED_ALQUILER_DISCAPACIDAD_MANCHA, 1, 1, 12500.01_eur, true, "I", 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    // Set after Nueva and before Finales, which reads it to decide whether the income limit
    // applies yet.
    e.RepetirPasada = k.segunda;
    const int col = k.columna;
    C(casilla::BI_GENERAL, col) = k.base;
    C(k.marcador, col) = k.marca;
    C(casilla::ALQUILER_TOTAL, col) = C(casilla::ALQUILER_ARRENDADOR_1, col) = 4000;
    C(casilla::CONTADOR_ARRENDADOR_1, col) = 1;
    Finales(col, k.tributacion);
    EXPECT_EQ(C(k.resultado, col), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, col), k.deduccion.EsCero() ? Currency() : Currency(4000));
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, col), k.deduccion);
  }
  e.RepetirPasada = false;
  // The joint column takes the spouses' rent boxes from their person records.
  Nueva();
  C(casilla::BI_GENERAL, 0) = 20000;
  C(casilla::MARCA_ALQUILER_MONOPARENTAL_MANCHA, 0) = 2;
  // The column's own rent boxes are left empty, so the result can come only from the person
  // records. Figure 42 feeds the first landlord, 43 the other landlords and 44 the total, with the
  // spouses added together: 1000 + 1000 = 2000, whose 15 % is 300.
  e.ImportesPersona(1).Importe(42) = 1000;
  e.ImportesPersona(2).Importe(43) = 1000;
  e.ImportesPersona(1).Importe(44) = 1000;
  e.ImportesPersona(2).Importe(44) = 1000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_ALQUILER_MONOPARENTAL_MANCHA, 0), 300);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 0), 1000);
  EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 0), 1000);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 2000);
}

TEST_F(Mancha, ALargeFamilyKeepsTheLargerOfItsTwoDeductions) {
  // Both deductions are possible in each case and the smaller one is cleared. The special grade
  // with a disability gives 450 against a rent deduction of 225. The general grade gives 100, so
  // there the rent wins. When the rent loses, its boxes are emptied with it.
  struct Caso {
    int grado, discapacidad;
    Currency familia, alquiler;
  } casos[] = {{2, 65, 450, 0}, {1, 0, 0, 225}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.grado);
    Nueva();
    e.GradoFamiliaNumerosa = k.grado;
    e.DiscapacidadDeclarante = k.discapacidad;
    C(casilla::DA_BASES, 1) = C(casilla::BI_GENERAL, 1) = 10000;
    C(casilla::MARCA_ALQUILER_NUMEROSA_MANCHA, 1) = 2;
    C(casilla::ALQUILER_TOTAL, 1) = 4000;
    Finales(1, "I");
    EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_MANCHA, 1), k.familia);
    EXPECT_EQ(C(casilla::DED_ALQUILER_NUMEROSA_MANCHA, 1), k.alquiler);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), k.alquiler.EsCero() ? Currency() : Currency(4000));
  }
  e.GradoFamiliaNumerosa = 0;
  e.DiscapacidadDeclarante = 0;
}

TEST_F(Mancha, FosterCareWithinThePlainBase) {
  // The two amounts are already deductions when they arrive, so Finales has nothing to calculate
  // and just keeps or clears them together. The limit itself, 12,500 or 25,000 in the joint
  // column, still passes.
  struct Caso {
    int columna;
    Currency base, queda;
  } casos[] = {{1, 12500, 2300}, {1, 12500.01_eur, 0}, {0, 25000, 2300}, {0, 25000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.columna << " " << k.base.TextoC().toStdString());
    Nueva();
    C(casilla::BI_GENERAL, k.columna) = k.base;
    C(casilla::DED_ACOGIMIENTO_MENORES_MANCHA, k.columna) = 2300;
    C(casilla::DED_ACOGIMIENTO_MAYORES_MANCHA, k.columna) = 600;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MENORES_MANCHA, k.columna), k.queda);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MAYORES_MANCHA, k.columna), k.queda.EsCero() ? Currency() : Currency(600));
  }
}

TEST_F(Mancha, RuralResidenceAndDwelling) {
  // This box holds the rate on the way in and the amount on the way out: 0.25 x 1000 = 250. The
  // dwelling is cut to a base of 12,000, which is written back, and gives 15 %, 1800.
  C(casilla::DED_RESIDENCIA_RURAL_MANCHA, 1) = 0.25_eur;
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1000;
  C(casilla::VIVIENDA_RURAL_MANCHA, 1) = 15000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_RESIDENCIA_RURAL_MANCHA, 1), 250);
  EXPECT_EQ(C(casilla::VIVIENDA_RURAL_MANCHA, 1), 12000);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_RURAL_MANCHA, 1), 1800);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 2050);
  // A negative regional quota gives nothing.
  C(casilla::DED_RESIDENCIA_RURAL_MANCHA, 2) = 0.2_eur;
  // The product would be -2, and a negative deduction would increase the tax, so the result stops
  // at zero.
  C(casilla::CUOTA_INTEGRA_AUT, 2) = -10;
  Finales(2);
  EXPECT_EQ(C(casilla::DED_RESIDENCIA_RURAL_MANCHA, 2), 0);
}

TEST_F(Mancha, SingleParentAgainstItsRent) {
  // The deduction of 200 needs the mark, a child counted and a marital status other than married.
  // It competes with the single parent's rent deduction, and the larger stays: 4000 of rent gives
  // 450 and wins, 1000 gives 150 and loses. The loser's boxes are cleared, including the rent
  // total.
  struct Caso {
    const char* nombre;
    const char* estado;
    Currency marca, hijos, alquiler;
    Currency deduccion, alquilerFinal;
  } casos[] = {
      {"single parent", "S", 1, 1, 0, 200, 0},
      {"widowed", "V", 1, 1, 0, 200, 0},
      {"married", "C", 1, 1, 0, 0, 0},
      {"not marked", "S", 0, 1, 0, 0, 0},
      {"without children counted", "S", 1, 0, 0, 0, 0},
      {"a rent deduction of 450 wins", "D", 1, 1, 4000, 0, 450},
      {"the single-parent deduction beats a smaller rent", "S", 1, 1, 1000, 200, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Soltero();
    // Has to follow Soltero, which sets the status to "S" each time it is called.
    e.EstadoCivilDeclarante = k.estado;
    C(casilla::DA_BASES, 0) = C(casilla::BI_GENERAL, 0) = 10000;
    C(casilla::RES_MIN_DESCENDIENTES, 0) = 2400;
    C(casilla::HIJOS_GALICIA_CUIDADO, 0) = k.hijos;
    C(casilla::MARCA_MONOPARENTAL, 0) = k.marca;
    if (k.alquiler > Currency()) {
      C(casilla::MARCA_ALQUILER_MONOPARENTAL_MANCHA, 0) = 1;
      C(casilla::ALQUILER_TOTAL, 0) = k.alquiler;
    }
    Finales(0, "I");
    EXPECT_EQ(C(casilla::DED_MONOPARENTAL_MANCHA, 0), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_MONOPARENTAL_MANCHA, 0), k.alquilerFinal);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), k.alquilerFinal.EsCero() ? Currency() : k.alquiler);
  }
  e.EstadoCivilDeclarante = "C";
}

TEST_F(Mancha, NurseryAboveThePlainBaseLimit) {
  // The limit is 27,000 of plain base, inclusive. A cent above it empties the deduction and the
  // box beside it, and at the limit exactly the loaded 300 stays in the other spouse's column.
  C(casilla::BI_GENERAL, 1) = 27000.01_eur;
  C(casilla::CONTADOR_GUARDERIA_MANCHA, 1) = 1000;
  C(casilla::DED_GUARDERIA_MANCHA, 1) = 300;
  Finales(1);
  EXPECT_EQ(C(casilla::CONTADOR_GUARDERIA_MANCHA, 1), 0);
  EXPECT_EQ(C(casilla::DED_GUARDERIA_MANCHA, 1), 0);
  C(casilla::BI_GENERAL, 2) = 27000;
  C(casilla::DED_GUARDERIA_MANCHA, 2) = 300;
  Finales(2);
  EXPECT_EQ(C(casilla::DED_GUARDERIA_MANCHA, 2), 300);
}

TEST_F(Mancha, FirstDwellingInterestOfYoungTaxpayers) {
  // Young means under 40: 39 passes and 40 does not. An individual column looks at the age of its
  // own person, and the joint column adds one share for each young spouse. The share is 150 up to
  // a base of 12,500, or 25,000 in the joint column, and 100 above it, so two young spouses reach
  // 300. The deduction does not exceed the interest paid, 120 in the eighth case, and ends above
  // 27,000.
  struct Caso {
    const char* nombre;
    int columna, edadDeclarante, edadConyuge;
    Currency base, intereses, deduccion;
  } casos[] = {
      {"declarant's column, low base", 1, 39, 50, 12500, 400, 150},
      {"declarant's column", 1, 39, 50, 12500.01_eur, 400, 100},
      {"declarant of 40", 1, 40, 30, 10000, 400, 0},
      {"spouse's column", 2, 50, 39, 10000, 400, 150},
      {"joint, both young", 0, 30, 30, 25000, 400, 300},
      {"joint, one young", 0, 30, 45, 25000.01_eur, 400, 100},
      {"joint, none young", 0, 45, 45, 20000, 400, 0},
      {"below the cap", 0, 30, 30, 20000, 120, 120},
      {"above the family limit", 1, 30, 30, 27000.01_eur, 400, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    C(casilla::BI_GENERAL, k.columna) = k.base;
    C(casilla::INTERESES_VIVIENDA_MANCHA, k.columna) = k.intereses;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_INTERESES_VIVIENDA_MANCHA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.deduccion);
  }
  e.EdadDeclarante = e.EdadConyuge = 30;
}

TEST_F(Mancha, InflationByThePlainBaseAndTheDescendants) {
  // The upper ends of these brackets are exclusive, unlike the other income limits: 12,500 already
  // belongs to the middle bracket and 30,000 gives nothing. Descendants raise the amount, so one
  // turns the middle 150 into 187.50, a quarter more. The joint column of a married couple doubles
  // it, 300 to 600, and the result is lowered to the amount entered when that is smaller.
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, descendientes, pagado, deduccion;
  } casos[] = {
      {"base 11000, two descendants", 1, 11000, 2, 1000, 300},
      {"joint column of a married couple", 0, 11000, 2, 1000, 600},
      {"lowered to the amount entered", 0, 11000, 2, 450, 450},
      {"below 21000", 1, 20999.99_eur, 1, 1000, 187.50_eur},
      {"below 30000", 1, 29999.99_eur, 0, 1000, 100},
      {"at 30000", 1, 30000, 0, 1000, 0},
      {"at 12500 the middle bracket", 1, 12500, 0, 1000, 150},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::BI_GENERAL, k.columna) = k.base;
    C(casilla::DESCENDIENTES_CON_MINIMO, k.columna) = k.descendientes;
    C(casilla::INFLACION_MANCHA, k.columna) = k.pagado;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_INFLACION_MANCHA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MANCHA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.deduccion);
  }
}

TEST_F(Mancha, UpTo2021ALargeFamilyKeepsBothDeductionsAndTheChildrenStayInBox2579) {
  // Only the year changes here, not the law, so these differences hang on this field. With the
  // later rule the rent deduction of 225 would be cleared, as it is smaller than the family's 450.
  e.Ejercicio = 2021;
  e.GradoFamiliaNumerosa = 2;
  e.DiscapacidadDeclarante = 65;
  C(casilla::DA_BASES, 1) = C(casilla::BI_GENERAL, 1) = 10000;
  C(casilla::MARCA_ALQUILER_NUMEROSA_MANCHA, 1) = 2;
  C(casilla::ALQUILER_TOTAL, 1) = 4000;
  Finales(1, "I");
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_MANCHA, 1), 450);
  EXPECT_EQ(C(casilla::DED_ALQUILER_NUMEROSA_MANCHA, 1), 225);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 4000);
  e.GradoFamiliaNumerosa = 0;
  e.DiscapacidadDeclarante = 0;
  // Opens a new case without setting the year again, so the second part relies on 2021 staying in
  // force. For this same single taxpayer the later years put the two children in the other box.
  Soltero();
  C(casilla::BI_GENERAL, 0) = 5000;
  C(casilla::HIJOS_IDIOMAS_MANCHA, 0) = 2;
  C(casilla::IDIOMAS_MANCHA, 0) = 1000;
  Finales(0, "I");
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA, 0), 2);
  EXPECT_EQ(C(casilla::HIJOS_MATERIAL_ENTEROS_MANCHA, 0), 0);
}

TEST_F(Mancha, TheEarlierYearHasHalfTheBooksLimitsAndNeitherInterestNorInflation) {
  const Ley* ley2021 = LeyDeEjercicio(2021);
  ASSERT_TRUE(ley2021);
  const LeyCastillaLaMancha& l = Figuras<LeyCastillaLaMancha>(*ley2021);
  // Half of the 75 per child that the later year allows in its second bracket. The joint limit for
  // large families, 150, is likewise half of 300.
  EXPECT_EQ(l.librosIndividual.tramos[1].limite, 37.5_eur);
  EXPECT_EQ(l.librosConjunta.numerosa.limite, 150);
  EXPECT_FALSE(l.intereses);
  EXPECT_TRUE(l.inflacion.empty());
  // Its rows are loaded without the two fields of the later year, which its table lacks.
  e.LeyEjercicio = ley2021;
  // Starts from a row with a single field, because FilaMancha would bring in the later year's
  // fields as well. The others are added below with null values, so they are present but load
  // nothing.
  FilaMemoria f = FilaCon({"IdiomasMancha"});
  f.Poner("IdiomasMancha", 100);
  for (const char* campo :
       {"HijosMancha", "ContribuyenteMinusvalidoMancha", "DiscapacitadosMancha", "AscendientesMancha",
        "Donaciones15Mancha", "DonacionesInvestigacionMancha", "NumeroHijosIdiomasMancha", "ImporteBecasMancha",
        "AcogimientoMenoresMancha", "AcogimientoMayoresMancha", "AlquilerNormalMancha", "AlquilerIncrementadoMancha",
        "AplicaMonoparentalMancha", "AlquilerRestoMancha", "TipoAlquilerMancha", "NIF", "TipoMunicipioHabitualMancha",
        "VHabitualRuralesMancha"})
    f.Poner(campo, QVariant());
  Repartir(f);
  EXPECT_EQ(C(casilla::IDIOMAS_MANCHA, 0), 100);
}

}  // namespace
}  // namespace vex::prueba
