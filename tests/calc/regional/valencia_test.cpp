/*
 * Checks the Valencian regional deductions in the three stages a tax column goes through: rows are
 * loaded into boxes and person items, Previas() turns loaded amounts into early deductions, and
 * Finales() applies income limits, factors and caps and adds up the total. Tests usually walk a
 * table of cases, call Nueva(), set the boxes by hand and run one stage, so a stage can be tested
 * without the ones before it. Column 0 is the joint return, 1 the declarant and 2 the spouse.
 * PeriodoValencia picks one of two sets of amounts and stays set across Nueva(), so tests set it
 * for each case or turn it off again. The last test leaves Valencia and walks codes 1 to 17 to
 * check the total in box 188.
 */
#include "calc/regional/valencia.h"

#include <QDate>
#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/ley.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/bloques.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace valencia_prueba {

using namespace literales;
using namespace valencia;

// Builds a row with the Valencian fields, its counter and its holders; the tests fill in the rest
// with Poner(). The holders are "D" for the declarant, "C" for the spouse and "." for nobody. The
// default row belongs to the declarant alone. With "D" and "C" an amount is halved between the own
// columns, so 6,000 of rent reaches column 1 as 3,000.
FilaMemoria FilaValencia(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon(
      {"HijosValencia", "HijosNacidos12Valencia", "NacimientoMultipleValencia", "ContribuyenteValencia",
       "AscendientesValencia", "ViviendaValencia", "ViviendaDiscapacitadosValencia", "AyudasValencia",
       "EcologicaValencia", "BienesValencia", "ConservarValencia", "DonacionLenguaValencia",
       "ConservarSinLimiteValencia", "AplicaConciliTrabaValencia", "MesesConciliTrabaValencia",
       "ArrendamientoValencia", "DiasArrendamientoValencia", "AlquilerViviendaActividadValencia",
       "DiasArrendamientoActValencia", "NIF", "ObrasMejoraValencia", "ObrasMejoraEjercicioValencia",
       "AbonoCulturalValencia", "DonacionesUsoComodatoValencia", "DedRentasArrendamientoValencia",
       "RecursosRenovablesValencia", "RenovablesEjercicioValencia", "EsHabitualRecursosRenovablesValencia",
       "GuarderiaValencia", "DiasGuarderiaValencia", "Aplica2oMasHijosValencia", "HijosMaterialEscolarValencia",
       "DiasParoMaterialEscolarValencia", "AplicaMonoParentalValencia", "AyudasERTEValencia",
       "TipoVehiculoElectricoValencia", "ElectrificacionBicisValencia", "DespoblamientoValencia",
       "InteresesEjercicioValencia", "InteresesAnteriorValencia", "FechaPrestamoValencia", "FertilidadValencia"},
      contador, p1, p2);
}

class Valencia : public Regional {
 protected:
  // GoogleTest builds a new fixture object for each test, so every test of this class starts with
  // a Valencian taxpayer. A test that uses Regional directly has to set the code itself, as the
  // last one here does.
  Valencia() { e.ComunidadDeclarante = 17; }
  // The two sets of amounts: the earlier one of a period ended before the change.
  struct Periodo {
    const char* nombre;
    // The value to give e.PeriodoValencia; true selects the earlier amounts. Tables with other
    // inputs carry their own member of this name and do not loop over kPeriodos.
    bool anterior;
  };
  static constexpr Periodo kPeriodos[] = {{"later set", false}, {"earlier set", true}};
};

// ---- Loading ----

TEST_F(Valencia, ChildrenAndMultipleBirths) {
  for (const Periodo& periodo : kPeriodos) {
    SCOPED_TRACE(periodo.nombre);
    Nueva();
    e.PeriodoValencia = periodo.anterior;
    FilaMemoria a = FilaValencia(1, "D", "C");
    // Both rows belong to the two spouses. The number of children reaches each column whole, while
    // the birth of the last 12 months is split into halves of 0.5, which the final stage
    // multiplies by the amount per child.
    a.Poner("HijosValencia", 2).Poner("HijosNacidos12Valencia", 1);
    FilaMemoria b = FilaValencia(2, "D", "C");
    b.Poner("NacimientoMultipleValencia", "Sí");
    Pasada({&a});
    // 9999 is the mark for "no multiple birth", not an amount. It has to give way once a row says
    // "Sí": the second pass replaces it with 246, or 224 in the earlier set, in the joint column
    // and with half of that, 123 or 112, in the declarant's.
    EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_VALENCIA, 0), 9999);  // none yet
    EXPECT_EQ(C(casilla::HIJOS_VALENCIA, 0), 2);
    EXPECT_EQ(C(casilla::HIJOS_VALENCIA, 1), 2);  // the count is not shared
    EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_VALENCIA, 1), 1);
    EXPECT_EQ(C(casilla::HIJOS_ACOGIDOS, 1), 0.5_eur);
    EXPECT_EQ(C(casilla::HIJOS_NACIDOS_12_VALENCIA, 1), 0.5_eur);
    Pasada({&b});
    const Currency pareja = periodo.anterior ? 224 : 246;
    EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_VALENCIA, 0), pareja);
    EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_VALENCIA, 1), RedondearImporte(pareja / 2));
  }
  e.PeriodoValencia = false;
}

TEST_F(Valencia, TaxpayersWithADisabilityAndAscendants) {
  struct Caso {
    // The box takes the smaller of the number typed in the row and the number counted from the
    // family data: 2 against 1 gives 1, and 1 against 3 gives 1. A typed 10 is a case of its own
    // and gives the mark 9999 even though one person was counted.
    Currency contribuyentes, contados, casilla;
  } casos[] = {{2, 1, 1}, {1, 3, 1}, {10, 1, 9999}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.contribuyentes.ADouble());
    Nueva();
    C(casilla::MAYORES_DISCAPACITADOS, 0) = k.contados;
    FilaMemoria f = FilaValencia(1, "D", "C");
    f.Poner("ContribuyenteValencia", k.contribuyentes.ADouble()).Poner("AscendientesValencia", 3);
    Repartir(f);
    EXPECT_EQ(C(casilla::HIJOS_RENTAS_EXENTAS, 0), k.casilla);
    EXPECT_EQ(C(casilla::DED_ASCENDIENTES_VALENCIA, 0), 3);  // both holders: the whole count in the joint column
    EXPECT_EQ(C(casilla::DED_ASCENDIENTES_VALENCIA, 1), 1.5_eur);
    // This mark holds the number of holders of the row: 2 here, and 1 in the spouse's own row
    // below. It has to be kept beside the amount, because 1.5 alone does not tell how the
    // ascendants were shared.
    EXPECT_EQ(C(casilla::MARCA_ASCENDIENTES_VALENCIA, 1), 2);
  }
  // A row held by the spouse alone fills column 2 with the whole count, with no halving.
  Nueva();
  FilaMemoria f = FilaValencia(1, "C", ".");
  f.Poner("AscendientesValencia", 1);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_ASCENDIENTES_VALENCIA, 2), 1);
  EXPECT_EQ(C(casilla::MARCA_ASCENDIENTES_VALENCIA, 2), 1);
}

TEST_F(Valencia, TheYoungAndTheDisabledBuyersDwelling) {
  // Each case sits on one side of a limit: 35 is still young and 36 is not, and a disability of 65
  // % counts while 64 % does not. The psychic mark depends on the same 65 %, so the flag alone
  // leaves it at 0. The row is shared, hence 5,000 of the 10,000 and 3,000 of the 6,000.
  struct Caso {
    const char* nombre;
    int edadDeclarante, discapacidadDeclarante;
    bool psiquica;
    Currency joven, discapacidad, psiquicaMarca;
  } casos[] = {
      {"a declarant of 35", 35, 0, false, 5000, 0, 0},
      {"a declarant of 36", 36, 0, false, 0, 0, 0},
      {"disabled 65 % with a psychic disability", 50, 65, true, 0, 3000, 1},
      {"a psychic disability below 65 % leaves no mark", 50, 64, true, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.DiscapacidadDeclarante = k.discapacidadDeclarante;
    e.PsiquicaDeclarante = k.psiquica;
    FilaMemoria f = FilaValencia(1, "D", "C");
    f.Poner("ViviendaValencia", 10000).Poner("ViviendaDiscapacitadosValencia", 6000);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 1), k.joven);
    EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_VALENCIA, 1), k.joven);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, 1), k.discapacidad);
    EXPECT_EQ(C(casilla::VIVIENDA_DISCAPACIDAD_VALENCIA, 1), k.discapacidad);
    EXPECT_EQ(C(casilla::MARCA_DISCAPACIDAD_PSIQUICA_VALENCIA, 1), k.psiquicaMarca);
    // The joint column writes no box: the owners' records take their halves.
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 0), 0);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, 0), 0);
    // The person items keep each owner's half whether or not that person qualifies: the declarant
    // of 36 still has 5,000 here. The test of age and disability for the joint column comes later,
    // in Previas(0), which needs the amounts untouched.
    EXPECT_EQ(Item(1, kViviendaJoven), 5000);
    EXPECT_EQ(Item(2, kViviendaDiscapacidad), 3000);
  }
  e.EdadDeclarante = 30;
  e.DiscapacidadDeclarante = 0;
  e.PsiquicaDeclarante = false;
}

TEST_F(Valencia, PersonItemsOfTheRowsOfAPassAreAdded) {
  FilaMemoria a = FilaValencia(1, "D", ".");
  a.Poner("ViviendaValencia", 4000).Poner("ArrendamientoValencia", 3000).Poner("AlquilerViviendaActividadValencia", 1000);
  FilaMemoria b = FilaValencia(2, "D", "C");
  b.Poner("ViviendaValencia", 2000).Poner("ArrendamientoValencia", 2000).Poner("AlquilerViviendaActividadValencia", 500);
  // 777 stands for what an earlier pass left in the items. A pass must start its sums from nothing
  // and then add row by row; if it added to the old value, the first item would end at 5,777
  // instead of 5,000.
  for (int persona : {1, 2})
    for (int importe : {kAlquiler, kTopeAlquiler, kAlquilerActividad, kViviendaJoven}) Item(persona, importe) = 777;
  Pasada({&a, &b});
  // The declarant has the whole first row and half of the second, 4,000 + 1,000, and the spouse
  // the other 1,000. The rent follows the same sum, 3,000 + 1,000, and so does the activity rent,
  // 1,000 + 250.
  EXPECT_EQ(Item(1, kViviendaJoven), 5000);
  EXPECT_EQ(Item(2, kViviendaJoven), 1000);
  EXPECT_EQ(Item(1, kAlquiler), 4000);
  EXPECT_EQ(Item(2, kAlquiler), 1000);
  EXPECT_EQ(Item(1, kAlquilerActividad), 1250);
  EXPECT_EQ(Item(2, kAlquilerActividad), 250);
  // A young declarant and spouse of 30: the rate of the young, a cap for each contract.
  EXPECT_EQ(Item(1, kTipoAlquiler), 0.25_eur);
  // The declarant takes part in two contracts, so the cap is 2 x 950 = 1,900, while the spouse is
  // in the shared one only. The shared contract gives each of them the whole 950 because the
  // couple is taxed jointly.
  EXPECT_EQ(Item(1, kTopeAlquiler), 1900);
  EXPECT_EQ(Item(2, kTopeAlquiler), 950);
}

TEST_F(Valencia, WorkAndFamilyMonthsAndTheirMonthlyAmount) {
  struct Caso {
    const char* nombre;
    bool anterior;
    int meses;
    Currency importe;
    // The months are filled from the end of the year backwards. With January at 2721 the twelve
    // boxes run up to 2732, so 3 months are boxes 2730 to 2732 and a whole year starts at 2721.
    int primerMes;  // the first month box set to 100
  } casos[] = {
      {"0 months are the year, later set", false, 0, 460, 2721},
      {"0 months, earlier set", true, 0, 418, 2721},
      {"3 months", false, 3, 115, 2730},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoValencia = k.anterior;
    FilaMemoria f = FilaValencia(1, "D", ".");
    // Months given as 0 mean the whole year, so the boxes show 12 and the amount is complete.
    // Otherwise it is in proportion: 460 x 3 / 12 = 115.
    f.Poner("AplicaConciliTrabaValencia", "Sí").Poner("MesesConciliTrabaValencia", k.meses);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_CONCILIACION_VALENCIA, 1), k.importe);
    EXPECT_EQ(C(casilla::MESES_CONCILIACION_VALENCIA, 1), k.meses == 0 ? 12 : k.meses);
    EXPECT_EQ(C(casilla::CONCILIACION_VALENCIA_HIJO_1, 1), k.meses == 0 ? 12 : k.meses);
    for (int b = casilla::MESES_CONCILIACION_VALENCIA_1; b <= casilla::MESES_CONCILIACION_VALENCIA_12; ++b)
      EXPECT_EQ(C(b, 1), b >= k.primerMes ? 100 : 0) << b;
  }
  e.PeriodoValencia = false;
  Nueva();
  // A row that says "No" has to undo what is already in the box: the 5 left here must go to 0, or
  // the final stage would find a child to deduct for.
  C(casilla::CONCILIACION_VALENCIA_HIJO_1_C, 1) = 5;
  FilaMemoria f = FilaValencia(1, "D", ".");
  f.Poner("AplicaConciliTrabaValencia", "No");
  Repartir(f);
  EXPECT_EQ(C(casilla::CONCILIACION_VALENCIA_HIJO_1_C, 1), 0);
  EXPECT_EQ(C(casilla::DED_CONCILIACION_VALENCIA, 1), 0);
}

TEST_F(Valencia, RentTakesTheRateAndCapOfItsTenants) {
  // The rate depends on how many conditions the tenant meets: 20 % for none, 25 % for the young,
  // 30 % for young and disabled together, with caps of 800, 950 and 1,100 (1,000 in the earlier
  // set). The member tramo records the same choice as 2, 1 and 3. The last two cases differ in the
  // kind of return alone: a couple's shared contract has its cap halved to 400 when they are taxed
  // individually and keeps the 800 when taxed jointly.
  struct Caso {
    const char* nombre;
    bool anterior;
    int edad, discapacidad;
    const char* estado;
    const char* tributacion;
    const char *p1, *p2;
    int columna;
    Currency tipo, tope, titulares, tramo;
  } casos[] = {
      {"young and disabled", false, 30, 70, "S", "I", "D", ".", 1, 0.3_eur, 1100, 1, 3},
      {"young and disabled, earlier set", true, 30, 70, "S", "I", "D", ".", 1, 0.3_eur, 1000, 1, 3},
      {"young", false, 30, 0, "S", "I", "D", ".", 1, 0.25_eur, 950, 1, 1},
      {"neither", false, 40, 0, "S", "I", "D", ".", 1, 0.2_eur, 800, 1, 2},
      {"married, taxed individually, a row of both", false, 40, 0, "C", "I", "D", "C", 1, 0.2_eur, 400, 2, 2},
      {"married, taxed jointly, a row of both", false, 40, 0, "C", "C", "D", "C", 1, 0.2_eur, 800, 2, 2},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoValencia = k.anterior;
    e.EdadDeclarante = k.edad;
    e.DiscapacidadDeclarante = k.discapacidad;
    e.EstadoCivilDeclarante = k.estado;
    FilaMemoria f = FilaValencia(5, k.p1, k.p2);
    f.Poner("ArrendamientoValencia", 6000);
    Repartir(f, k.tributacion);
    // The rent is split by the holders of the row, whatever the kind of return; the cap is what
    // changes with the return.
    const Currency renta = std::string(k.p2) == "." ? 6000 : 3000;
    EXPECT_EQ(C(casilla::DED_ALQUILER_VALENCIA, k.columna), renta);
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, k.columna), renta);
    EXPECT_EQ(C(casilla::TIPO_ALQUILER_VALENCIA, k.columna), k.tipo);
    EXPECT_EQ(C(casilla::TOPE_ALQUILER_VALENCIA, k.columna), k.tope);
    EXPECT_EQ(C(casilla::ALQUILER_VALENCIA_1, k.columna), k.tramo);
    // The row gives no days, and a contract without days counts as the whole year.
    EXPECT_EQ(C(casilla::DIAS_ALQUILER_VALENCIA_1, k.columna), 365);
    EXPECT_EQ(C(casilla::TITULARES_ALQUILER_VALENCIA_1, k.columna), k.titulares);
  }
  e.PeriodoValencia = false;
  e.EdadDeclarante = 30;
  e.DiscapacidadDeclarante = 0;
  e.EstadoCivilDeclarante = "C";
}

// The first row of a pass goes to the first contract's boxes and the second to the other
// landlords' boxes, each with its own days and marks. The total box adds the two rents, 3,000 +
// 1,000. The second row gives no days and so gets 365.
TEST_F(Valencia, TwoRentRowsUseTheTwoRecords) {
  FilaMemoria a = FilaValencia(1, "D", ".");
  a.Poner("ArrendamientoValencia", 3000).Poner("DiasArrendamientoValencia", 200);
  FilaMemoria b = FilaValencia(2, "D", ".");
  b.Poner("ArrendamientoValencia", 1000);
  Pasada({&a, &b});
  EXPECT_EQ(C(casilla::ALQUILER_VALENCIA_1, 1), 1);  // a young declarant
  EXPECT_EQ(C(casilla::DIAS_ALQUILER_VALENCIA_1, 1), 200);
  EXPECT_EQ(C(casilla::MARCA_CONJUNTA_ALQUILER_VALENCIA_1, 1), 2);  // married, taxed jointly
  EXPECT_EQ(C(casilla::ALQUILER_VALENCIA_2, 1), 1);
  EXPECT_EQ(C(casilla::DIAS_ALQUILER_VALENCIA_2, 1), 365);
  EXPECT_EQ(C(casilla::MARCA_CONJUNTA_ALQUILER_VALENCIA_2, 1), 2);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 1), 3000);
  EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES_B, 1), 1000);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 4000);
  // The joint column's record: the declarant's cap of the first contract counts the whole year
  // once there are two.
  EXPECT_EQ(Item(1, kTopeAlquiler), RedondearImporte(950 * 200.0 / 365) + 950);
}

TEST_F(Valencia, NurseryAtItsRateWithinItsCap) {
  // The rate is 15 % and the cap 297, or 270 in the earlier set: 1,000 gives 150, while 2,000
  // would give 300 and stops at 297. A shared row taxed individually halves both the expense and
  // the cap, so 4,000 becomes 2,000 against 148.50. The 81.38 of the 100 days agrees with 297 x
  // 0.274, the share of the year rounded to three decimals; 297 x 100 / 365 in one step would
  // round to 81.37.
  struct Caso {
    const char* nombre;
    bool anterior;
    Currency gasto;
    int dias;
    const char *p2, *tributacion;
    Currency recorte, deduccion;
  } casos[] = {
      {"1,000", false, 1000, 0, ".", "C", 0, 150},
      {"2,000: the cap", false, 2000, 0, ".", "C", 0, 297},
      {"2,000, earlier set", true, 2000, 0, ".", "C", 0, 270},
      {"100 days", false, 2000, 100, ".", "C", 0, 81.38_eur},
      {"a row of both taxed individually", false, 4000, 0, "C", "I", 0, 148.5_eur},
      {"the same, earlier set", true, 4000, 0, "C", "I", 0, 135},
      {"the band takes half of the person's cap", false, 2000, 0, ".", "C", 0.5_eur, 148.5_eur},
      // At the band's end G is 0: nothing of the cap is left (Manual práctico de Renta 2022, Comunitat
      // Valenciana, custodia en guarderías: the limit times the factor of the band).
      {"the band takes all of it", false, 2000, 0, ".", "C", 1, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoValencia = k.anterior;
    // The share of the cap that is lost, from 0 for nothing to 1 for the whole cap. Finales() of
    // an earlier pass writes it and the loading of the nursery reads it, so this test puts it in
    // by hand before the row is loaded: 297 x (1 - 0.5) = 148.50.
    Item(1, kRecorte) = k.recorte;
    FilaMemoria f = FilaValencia(1, "D", k.p2);
    f.Poner("GuarderiaValencia", k.gasto.ADouble()).Poner("DiasGuarderiaValencia", k.dias);
    Repartir(f, k.tributacion);
    EXPECT_EQ(C(casilla::DED_GUARDERIA_VALENCIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::GUARDERIA_VALENCIA_1_DIAS, 1), k.dias == 0 ? 365 : k.dias);
    EXPECT_EQ(C(casilla::GUARDERIA_VALENCIA_1_GASTO, 1),
              std::string(k.p2) == "." ? k.gasto : RedondearImporte(k.gasto / 2));
  }
  e.PeriodoValencia = false;
  // Back to zero, since a cut left here would lower the nursery of whatever is loaded next.
  Item(1, kRecorte) = Currency();
}

TEST_F(Valencia, RenewablesByTheYearOfTheInvestment) {
  // The year of the investment chooses two boxes, one for the installation itself and one for the
  // sum of its group. Installations of 2022 are split by whether the dwelling is the habitual one,
  // 2021 has a sum of its own, and 2020, 2019 and 2018 share one. The "Sí" in the rows before 2022
  // plays no part in the choice checked here.
  struct Caso {
    int anio;
    const char* habitual;
    int importe, acumulado;
  } casos[] = {{2022, "Sí", casilla::RENOVABLES_VALENCIA_1, casilla::RENOVABLES_VALENCIA_HABITUAL},
               {2022, "No", casilla::RENOVABLES_VALENCIA_1, casilla::RENOVABLES_VALENCIA_NO_HABITUAL},
               {2021, "Sí", casilla::RENOVABLES_VALENCIA_ANO_1, casilla::RENOVABLES_VALENCIA_ANTERIOR},
               {2020, "Sí", casilla::RENOVABLES_VALENCIA_ANO_2, casilla::RENOVABLES_VALENCIA_ANTERIORES},
               {2019, "Sí", casilla::RENOVABLES_VALENCIA_ANO_3, casilla::RENOVABLES_VALENCIA_ANTERIORES},
               {2018, "Sí", casilla::RENOVABLES_VALENCIA_ANO_ANTIGUO, casilla::RENOVABLES_VALENCIA_ANTERIORES}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.anio << k.habitual);
    Nueva();
    FilaMemoria f = FilaValencia(1, "D", ".");
    f.Poner("RecursosRenovablesValencia", 5000).Poner("RenovablesEjercicioValencia", k.anio);
    f.Poner("EsHabitualRecursosRenovablesValencia", k.habitual);
    Repartir(f);
    EXPECT_EQ(C(k.importe, 1), 5000);
    EXPECT_EQ(C(k.acumulado, 1), 5000);
    EXPECT_EQ(C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_1, 1), 100);
  }
  // A second installation of the year takes the second slot.
  Nueva();
  FilaMemoria a = FilaValencia(1, "D", ".");
  // The first row does not say whether the dwelling is habitual and gets class 1; the "No" of the
  // second gives class 2. The two investments of 2022 must not be added into one slot, since their
  // classes differ.
  a.Poner("RecursosRenovablesValencia", 5000).Poner("RenovablesEjercicioValencia", 2022);
  FilaMemoria b = FilaValencia(2, "D", ".");
  b.Poner("RecursosRenovablesValencia", 1000).Poner("RenovablesEjercicioValencia", 2022).Poner(
      "EsHabitualRecursosRenovablesValencia", "No");
  Pasada({&a, &b});
  EXPECT_EQ(C(casilla::RENOVABLES_VALENCIA_1, 1), 5000);
  EXPECT_EQ(C(casilla::RENOVABLES_VALENCIA_2, 1), 1000);
  EXPECT_EQ(C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_2, 1), 100);
  EXPECT_EQ(C(casilla::CLASE_RENOVABLES_VALENCIA_1, 1), 1);
  EXPECT_EQ(C(casilla::CLASE_RENOVABLES_VALENCIA_2, 1), 2);
}

TEST_F(Valencia, OtherFieldsOfTheRow) {
  // One shared row fills nearly the whole form, and the loop below reads it back in the three
  // columns. It shows which fields are amounts, halved in the own columns, and which are marks,
  // counters or days, copied as they are.
  FilaMemoria f = FilaValencia(9, "D", "C");
  f.Poner("AyudasValencia", 400).Poner("EcologicaValencia", 1000).Poner("BienesValencia", 200);
  f.Poner("ConservarValencia", 300).Poner("DonacionLenguaValencia", 100).Poner("ConservarSinLimiteValencia", 50);
  // The boxes hold numbers, so the tax number loses its surrounding spaces and its final letter
  // turns into digits: Z becomes 90, which is its character code.
  f.Poner("NIF", " 12345678Z ").Poner("ObrasMejoraValencia", 800).Poner("ObrasMejoraEjercicioValencia", 600);
  f.Poner("AbonoCulturalValencia", 200).Poner("DonacionesUsoComodatoValencia", 60).Poner("DedRentasArrendamientoValencia", 1000);
  f.Poner("Aplica2oMasHijosValencia", "No").Poner("HijosMaterialEscolarValencia", 2).Poner("DiasParoMaterialEscolarValencia", 100);
  f.Poner("AplicaMonoParentalValencia", "Sí").Poner("AyudasERTEValencia", 500).Poner("TipoVehiculoElectricoValencia", 2);
  f.Poner("ElectrificacionBicisValencia", 3000).Poner("DespoblamientoValencia", "Sí");
  f.Poner("AlquilerViviendaActividadValencia", 2000).Poner("NifPaisResidencia", "FR1");
  Repartir(f);
  struct {
    int columna;
    // The column's share of the row: the whole in the joint column and half in each own column,
    // because both spouses hold it.
    double s;
  } columnas[] = {{0, 1}, {1, 0.5}, {2, 0.5}};
  for (const auto& k : columnas) {
    SCOPED_TRACE(k.columna);
    // The share is taken first and the result rounded to the cent afterwards, so the expected
    // values follow the order of the loader.
    const auto parte = [&k](double v) { return RedondearImporte(v * k.s); };
    EXPECT_EQ(C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA, k.columna), parte(400));
    EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA, k.columna), parte(1000));
    EXPECT_EQ(C(casilla::DONACIONES_ECOLOGICAS_VALENCIA, k.columna), parte(1000));
    EXPECT_EQ(C(casilla::DED_DONACIONES_BIENES_CULTURALES_VALENCIA, k.columna), parte(200));
    EXPECT_EQ(C(casilla::DED_PATRIMONIO_CULTURAL_VALENCIA, k.columna), parte(300));
    EXPECT_EQ(C(casilla::DED_LENGUA_VALENCIANA, k.columna), parte(100));
    EXPECT_EQ(C(casilla::DONACION_LENGUA_VALENCIANA, k.columna), parte(100));
    EXPECT_EQ(C(casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA, k.columna), parte(50));
    EXPECT_EQ(C(casilla::NIF_OBRAS_VALENCIA, k.columna), 1234567890);
    EXPECT_EQ(C(casilla::DED_OBRAS_VALENCIA, k.columna), parte(800));
    EXPECT_EQ(C(casilla::NIF_OBRAS_PERIODO_VALENCIA, k.columna), 1234567890);
    EXPECT_EQ(C(casilla::DED_OBRAS_PERIODO_VALENCIA, k.columna), parte(600));
    EXPECT_EQ(C(casilla::OBRAS_PERIODO_VALENCIA_COPIA, k.columna), parte(600));
    EXPECT_EQ(C(casilla::PORCENTAJE_OBRAS_PERIODO_VALENCIA, k.columna), Currency::DesdeDouble(100 * k.s));
    EXPECT_EQ(C(casilla::DED_ABONOS_CULTURALES_VALENCIA, k.columna), parte(200));
    EXPECT_EQ(C(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA, k.columna), parte(60));
    EXPECT_EQ(C(casilla::DED_ALQUILER_REFERENCIA_VALENCIA, k.columna), parte(1000));
    // 0.5 is a mark here and not half of something, as it is the same in the three columns. It
    // says that the row answered "No", and Finales() grants no deduction for two or more
    // descendants when it finds it.
    EXPECT_EQ(C(casilla::DED_DOS_DESCENDIENTES_VALENCIA, k.columna), 0.5_eur);
    // Two children at 110 each make 220 before the share. The 100 days are only stored at this
    // point; it is Previas() that reduces the amount by them.
    EXPECT_EQ(C(casilla::DED_MATERIAL_ESCOLAR_VALENCIA, k.columna), parte(220));
    EXPECT_EQ(C(casilla::DIAS_MATERIAL_ESCOLAR_VALENCIA, k.columna), 100);
    EXPECT_EQ(C(casilla::HIJOS_MATERIAL_CONYUGE_VALENCIA, k.columna), 2);
    EXPECT_EQ(C(casilla::MARCA_MATERIAL_VALENCIA, k.columna), k.s == 1 ? 1 : 2);
    EXPECT_EQ(C(casilla::MARCA_MONOPARENTAL, k.columna), 1);
    EXPECT_EQ(C(casilla::AYUDAS_ERTE_VALENCIA, k.columna), parte(500));
    EXPECT_EQ(C(casilla::VEHICULOS_VALENCIA_2, k.columna), parte(3000));
    // This mark also counts holders, 2 for the shared row and 1 for the row of the declarant alone
    // further down.
    EXPECT_EQ(C(casilla::MARCA_BICIS_VALENCIA, k.columna), 2);
    EXPECT_EQ(C(casilla::MARCA_DESPOBLAMIENTO_VALENCIA, k.columna), 1);
    // The amount for depopulation is not shared out: each own column gets the same 330 as the
    // joint one.
    EXPECT_EQ(C(casilla::DED_DESPOBLAMIENTO_VALENCIA, k.columna), 330);
    EXPECT_EQ(C(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA, k.columna), parte(2000));
    EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_ACTIVIDAD_VALENCIA, k.columna), 9);
    EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_EXTRANJERO_VALENCIA, k.columna), 1);
    EXPECT_EQ(C(casilla::DIAS_ALQUILER_ACTIVIDAD_VALENCIA, k.columna), 365);
    EXPECT_EQ(C(casilla::MARCA_ALQUILER_ACTIVIDAD_VALENCIA, k.columna), 2);
  }
  // A vehicle of a category without a box is marked only.
  Nueva();
  FilaMemoria v = FilaValencia(1, "D", ".");
  // Categories 1 to 5 have a box each. Category 6 has none, so its price must not end up in a
  // neighbouring box, which the loop over the five checks.
  v.Poner("TipoVehiculoElectricoValencia", 6).Poner("ElectrificacionBicisValencia", 3000);
  Repartir(v, "I");
  EXPECT_EQ(C(casilla::MARCA_BICIS_VALENCIA, 1), 1);
  for (int b : {casilla::VEHICULOS_VALENCIA_1, casilla::VEHICULOS_VALENCIA_2, casilla::VEHICULOS_VALENCIA_3,
                casilla::VEHICULOS_VALENCIA_4, casilla::VEHICULOS_VALENCIA_5})
    EXPECT_EQ(C(b, 1), 0) << b;
}

// A taxpayer who died before the change keeps the earlier amounts: 100 a child and 300.
TEST_F(Valencia, SchoolMaterialAndDepopulationByTheSetOfThePeriod) {
  struct Caso {
    bool anterior;
    Currency material, despoblamiento;
  } casos[] = {{false, 220, 330}, {true, 200, 300}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.anterior);
    Nueva();
    e.PeriodoValencia = k.anterior;
    // The amount for material is the number of children times the amount per child, 2 x 110 = 220
    // or 2 x 100 = 200, while the one for depopulation is fixed for the column.
    FilaMemoria f = FilaValencia(1, "D", ".");
    f.Poner("HijosMaterialEscolarValencia", 2).Poner("DespoblamientoValencia", "Sí");
    Repartir(f, "I");
    EXPECT_EQ(C(casilla::DED_MATERIAL_ESCOLAR_VALENCIA, 1), k.material);
    EXPECT_EQ(C(casilla::MARCA_DESPOBLAMIENTO_VALENCIA, 1), 1);
    EXPECT_EQ(C(casilla::DED_DESPOBLAMIENTO_VALENCIA, 1), k.despoblamiento);
  }
}

TEST_F(Valencia, LoanInterestAndFertilityOnlyInTheLaterSet) {
  // The interest is loaded only when the row also has interest for the year before, as the
  // deduction is on the rise between the two; with 0 there, neither amount is stored. The days
  // matter for a loan taken out during 2021: from 1 to 31 December is a difference of 30. A loan
  // of 2020 needs no such correction and leaves 0.
  struct Caso {
    const char* nombre;
    bool anterior;
    double anteriorInteres;
    QDate fecha;
    Currency ejercicio, dias, fertilidad;
  } casos[] = {
      {"a loan of 1 December 2021", false, 800, QDate(2021, 12, 1), 1000, 30, 1},
      {"a loan of an earlier year", false, 800, QDate(2020, 5, 1), 1000, 0, 1},
      {"without the year before's interest", false, 0, QDate(2021, 12, 1), 0, 0, 1},
      {"the earlier set", true, 800, QDate(2021, 12, 1), 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoValencia = k.anterior;
    FilaMemoria f = FilaValencia(4, "D", ".");
    f.Poner("InteresesEjercicioValencia", 1000).Poner("InteresesAnteriorValencia", k.anteriorInteres);
    f.Poner("FechaPrestamoValencia", k.fecha).Poner("FertilidadValencia", "Sí");
    Repartir(f);
    // The Valencian loader stores the loan interest in boxes named after the Balearic Islands, so
    // a change to those boxes touches both communities.
    EXPECT_EQ(C(casilla::INTERESES_ACTUAL_BALEARES, 1), k.ejercicio);
    EXPECT_EQ(C(casilla::INTERESES_ANTERIOR_BALEARES, 1), k.ejercicio.EsCero() ? 0 : 800);
    EXPECT_EQ(C(casilla::DIAS_PRESTAMO_VALENCIA, 1), k.dias);
    // The row's counter is kept only when days were stored, so that the days can be traced to
    // their row.
    EXPECT_EQ(C(casilla::CONTADOR_PRESTAMO_VALENCIA, 1), k.dias.EsCero() ? 0 : 4);
    // Loading leaves just a mark of 1. Age and sex are tested in Previas(), which turns the mark
    // into an amount or into 0.
    EXPECT_EQ(C(casilla::DED_FERTILIDAD_VALENCIA, 1), k.fertilidad);
  }
  e.PeriodoValencia = false;
}

// ---- Early computing ----

TEST_F(Valencia, EcologicalAndHeritageDonationsByTheirTwoRates) {
  // The first 150 take 20 % and the rest 25 %: 1,000 gives 30 + 212.50. At 150.04 the four cents
  // above the step add 0.01, which checks the rounding right after the change of rate.
  struct Caso {
    Currency donacion, deduccion;
  } casos[] = {{1000, 242.5_eur}, {150, 30}, {100, 20}, {150.04_eur, 30.01_eur}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.donacion.ADouble());
    Nueva();
    // The same box holds the donation before Previas() and the deduction after it. Each case
    // therefore starts from Nueva() and runs the stage once.
    C(casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA, 1) = k.donacion;
    C(casilla::DED_DONACIONES_BIENES_CULTURALES_VALENCIA, 1) = k.donacion;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::DED_DONACIONES_BIENES_CULTURALES_VALENCIA, 1), k.deduccion);
  }
}

TEST_F(Valencia, VehiclesByTheCapsOfTheirCategory) {
  // The deduction is 10 % of the price within the cap of the category. 500 gives 50, below any cap
  // met here, whereas 10 % of 20,000 is 2,000 and is cut to 154, 140 or 55.
  struct Caso {
    const char* nombre;
    bool anterior;
    int casilla;
    Currency precio, deduccion;
  } casos[] = {
      {"the first category, later set", false, casilla::VEHICULOS_VALENCIA_1, 20000, 154},
      {"the first category, earlier set", true, casilla::VEHICULOS_VALENCIA_1, 20000, 140},
      {"the fifth category, below its cap", false, casilla::VEHICULOS_VALENCIA_5, 500, 50},
      {"the second category", false, casilla::VEHICULOS_VALENCIA_2, 20000, 55},
      {"none", false, casilla::VEHICULOS_VALENCIA_1, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoValencia = k.anterior;
    C(k.casilla, 1) = k.precio;
    C(casilla::MARCA_BICIS_VALENCIA, 1) = 1;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_VEHICULOS_VALENCIA, 1), k.deduccion);
    // The mark goes with the deduction: when no price was loaded it must be cleared, or the return
    // would declare a vehicle without an amount.
    EXPECT_EQ(C(casilla::MARCA_BICIS_VALENCIA, 1), k.deduccion.EsCero() ? 0 : 1);
  }
  e.PeriodoValencia = false;
}

TEST_F(Valencia, TheJointColumnTakesTheYoungAndTheDisabledSpousesOwnAmounts) {
  // Each spouse's item counts at 5 % only if that spouse qualifies: 4,000 gives 200, and the 2,000
  // of a young spouse brings it to 300. A spouse with 65 % adds 3,000 x 5 % = 150, while the
  // declarant's 1,000 stays out. The later set tests BL_GENERAL, and one cent over 47,000 loses
  // everything; the earlier set ignores it and tests DA_BASES, with 16,212.56 as the last amount
  // that passes.
  struct Caso {
    const char* nombre;
    bool anterior;
    int edadConyuge, discapacidadConyuge;
    Currency base, base190, joven, discapacidad, detalle;
  } casos[] = {
      {"the declarant of 30 alone", false, 40, 0, 40000, 40000, 200, 0, 4000},
      {"both young", false, 30, 0, 40000, 40000, 300, 0, 6000},
      {"a disabled spouse", false, 40, 65, 40000, 40000, 200, 150, 4000},
      {"above the limit", false, 30, 0, 47000.01_eur, 40000, 0, 0, 0},
      {"earlier set: box 190 counts", true, 30, 0, 40000, 16212.56_eur, 300, 0, 0},
      {"earlier set above it", true, 30, 0, 1000, 16212.57_eur, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoValencia = k.anterior;
    e.EdadConyuge = k.edadConyuge;
    e.DiscapacidadConyuge = k.discapacidadConyuge;
    Item(1, kViviendaJoven) = 4000;
    Item(2, kViviendaJoven) = 2000;
    Item(1, kViviendaDiscapacidad) = 1000;
    Item(2, kViviendaDiscapacidad) = 3000;
    C(casilla::BL_GENERAL, 0) = k.base;
    C(casilla::DA_BASES, 0) = k.base190;
    // If the stage read this box instead of the items, 5 % of 9,000 would show up as 450 and no
    // case would match.
    C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 0) = 9000;  // a joint column's own boxes are not the deduction's
    Previas(0);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 0), k.joven);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, 0), k.discapacidad);
    EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_VALENCIA, 0), k.detalle);
  }
  e.PeriodoValencia = false;
  e.EdadConyuge = 30;
  e.DiscapacidadConyuge = 0;
  // An own column at its rate, within the individual limit.
  for (const Currency base : {30000_eur, 30000.01_eur}) {
    Nueva();
    C(casilla::BL_GENERAL, 1) = base;
    C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 1) = 1000;
    C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, 1) = 500;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 1), base == 30000 ? 50 : 0);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, 1), base == 30000 ? 25 : 0);
  }
}

// An owner's expenses on the Valencian cultural heritage: 20 % of the first 150, 25 % of the rest.
TEST_F(Valencia, OwnersHeritageExpensesByTheTwoRatesOfADonation) {
  struct Caso {
    Currency gasto, deduccion;
  } casos[] = {{100, 20}, {150, 30}, {350, 80}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.gasto.TextoC().toStdString());
    Nueva();
    // The base is high enough for its 30 % limit, 3,000, to stay out of the way, so the cases show
    // the rates alone: 350 gives 30 + 200 x 25 % = 80.
    C(casilla::BASES_SOMETIDAS, 1) = 10000;
    C(casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA, 1) = k.gasto;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA, 1), k.deduccion);
  }
}

TEST_F(Valencia, DwellingAidsRentAndDonationsWithinThirtyPerCentOfTheBase) {
  // The same loaded aid is cut to 224 in the joint column and to half, 112, in an own column.
  C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA, 0) = 500;
  C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA, 1) = 500;
  C(casilla::DED_ALQUILER_REFERENCIA_VALENCIA, 1) = 5000;
  C(casilla::BASES_SOMETIDAS, 1) = 1000;  // 30 %: 300
  // These four donations draw on one allowance of 300 in a fixed order: the language takes 200,
  // the heritage 80, the owner's expenses the last 20 of their 40, and the other purposes find
  // nothing. Changing that order in the calculation would move the cut to another deduction and
  // break the amounts below.
  C(casilla::DED_LENGUA_VALENCIANA, 1) = 200;
  C(casilla::DED_PATRIMONIO_CULTURAL_VALENCIA, 1) = 80;
  C(casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA, 1) = 40;
  C(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA, 1) = 100;
  C(casilla::BASE_DONATIVOS_CD, 1) = 1;
  // The material is reduced by days: 110 x 73 / 365 = 22. The aid of 1,000 agrees with the sum of
  // the two average rates, 10 % + 5 %, which gives 150.
  C(casilla::DED_MATERIAL_ESCOLAR_VALENCIA, 1) = 110;
  C(casilla::DIAS_MATERIAL_ESCOLAR_VALENCIA, 1) = 73;
  C(casilla::AYUDAS_ERTE_VALENCIA, 1) = 1000;
  C(casilla::RES_BL_GENERAL, 1) = 5000;
  C(casilla::TIPO_MEDIO_AUTONOMICO, 1) = 0.1_eur;
  C(casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES, 1) = 0.05_eur;
  Previas(0);
  Previas(1);
  EXPECT_EQ(C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA, 0), 224);
  EXPECT_EQ(C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA, 1), 112);
  EXPECT_EQ(C(casilla::MARCA_AYUDAS_VIVIENDA_VALENCIA, 1), 1);
  EXPECT_EQ(C(casilla::DED_ALQUILER_REFERENCIA_VALENCIA, 1), 165);  // 3,300 at 5 %
  EXPECT_EQ(C(casilla::DED_LENGUA_VALENCIANA, 1), 42.5_eur);  // 200 at 20 % up to 150, 25 % above: 30 + 12.50
  EXPECT_EQ(C(casilla::DED_PATRIMONIO_CULTURAL_VALENCIA, 1), 20);   // 80 of the 100 left
  EXPECT_EQ(C(casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA, 1),
            4);  // 20 of the 20 left, at 20 % as the first 150 of an owner's expenses
  EXPECT_EQ(C(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA, 1), 0);    // nothing left
  EXPECT_EQ(C(casilla::DED_MATERIAL_ESCOLAR_VALENCIA, 1), 22);
  EXPECT_EQ(C(casilla::DED_ERTE_VALENCIA, 1), 150);
}

// Donations or loans for use to other cultural, scientific or sporting purposes: 25 %; with the
// state deduction for donations (box 835) the first 150 take 20 % and the rest 25 % (Manual, c17,
// Comunitat Valenciana, por donaciones o cesiones de uso o comodatos para otros fines): of 1,000,
// 150 x 20 % + 850 x 25 % = 30 + 212.50. The base's 30 % (of 100,000) is no limit here.
TEST_F(Valencia, OtherPurposesDonationsTakeTheLowerRateOnTheirFirst150WithTheStateDeduction) {
  struct Caso {
    const char* nombre;
    Currency estatal, donacion, deduccion;
  } casos[] = {
      {"without the state deduction", 0, 1000, 250},
      {"with it", 1, 1000, 242.50_eur},
      {"with it, within the first 150", 1, 100, 20},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::BASES_SOMETIDAS, 1) = 100000;
    C(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA, 1) = k.donacion;
    // One euro is enough to bring in the lower rate: the box is read as a sign that the state
    // deduction was taken, not as an amount.
    C(casilla::BASE_DONATIVOS_CD, 1) = k.estatal;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA, 1), k.deduccion);
  }
}

TEST_F(Valencia, FertilityForAWomanOf40To45AndTheLoanInterestsRise) {
  // The deduction is for women from 40 to 45, both ages included; "M" is a woman and "H" a man. An
  // own column looks at its own person, so column 2 of a man gets nothing although his wife is 40.
  // The joint column accepts either spouse, here a wife of 45 with a husband of 30.
  struct Caso {
    const char* nombre;
    int columna;
    const char *sexoD, *sexoC;
    int edadD, edadC;
    Currency deduccion;
  } casos[] = {
      {"a declarant of 40", 1, "M", "H", 40, 50, 100},
      {"a declarant of 46", 1, "M", "H", 46, 50, 0},
      {"a declarant of 39", 1, "M", "H", 39, 50, 0},
      {"a man of 40", 1, "H", "M", 40, 50, 0},
      {"the joint column of a wife of 45", 0, "H", "M", 30, 45, 100},
      {"the spouse's column of a man", 2, "M", "H", 40, 40, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.SexoDeclarante = k.sexoD;
    e.SexoConyuge = k.sexoC;
    e.EdadDeclarante = k.edadD;
    e.EdadConyuge = k.edadC;
    C(casilla::DED_FERTILIDAD_VALENCIA, k.columna) = 1;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_FERTILIDAD_VALENCIA, k.columna), k.deduccion);
  }
  e.EdadDeclarante = e.EdadConyuge = 30;
  // Set before Nueva() on purpose or not, the value has to last through it: with the later set a
  // woman of 40 would get 100 and the mark of 1 would not remain.
  e.PeriodoValencia = true;
  Nueva();
  C(casilla::DED_FERTILIDAD_VALENCIA, 1) = 1;
  e.SexoDeclarante = "M";
  e.EdadDeclarante = 40;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_FERTILIDAD_VALENCIA, 1), 1);  // the earlier set has no such deduction: the mark stays
  e.PeriodoValencia = false;
  e.EdadDeclarante = 30;

  struct Hipoteca {
    // Half of the rise in interest is deducted, up to 100: 150 gives 75 and 1,000 stops at 100.
    // For a loan with 30 days in the year before, the 3,600 is brought to those days first, 3,600
    // x 30 / 360 = 300, and half of the rise over 200 is 50. A fall gives 0 and never a negative
    // amount, and an amount in BASE_VIVIENDA_C rules the deduction out.
    const char* nombre;
    Currency ejercicio, anterior, dias, vivienda, deduccion;
  } hipotecas[] = {
      {"a rise of 150", 1000, 850, 0, 0, 75},
      {"a rise above the cap", 2000, 1000, 0, 0, 100},
      {"a loan of the year before, 30 days", 3600, 200, 30, 0, 50},
      {"no rise", 800, 900, 0, 0, 0},
      {"the dwelling deduction taken", 1000, 850, 0, 10, 0},
  };
  for (const Hipoteca& h : hipotecas) {
    SCOPED_TRACE(h.nombre);
    Nueva();
    C(casilla::INTERESES_ACTUAL_BALEARES, 1) = h.ejercicio;
    C(casilla::INTERESES_ANTERIOR_BALEARES, 1) = h.anterior;
    C(casilla::DIAS_PRESTAMO_VALENCIA, 1) = h.dias;
    C(casilla::BASE_VIVIENDA_C, 1) = h.vivienda;
    Previas(1);
    EXPECT_EQ(C(casilla::DED_FINANCIACION_VIVIENDA_VALENCIA, 1), h.deduccion);
  }
}


// ---- Final computing ----

TEST_F(Valencia, BirthsMultipleBirthsAndDisabledChildren) {
  struct Caso {
    // A birth is worth 300, whether it comes from the rows (cargados) or from the family data
    // (contados), and a loaded 0.5 gives 150. Twins keep 600 in an own column, but the 246 for the
    // multiple birth is halved to 123. A disabled child without brothers or sisters gives 246;
    // with them it is 303 for each disabled child, so two give 606, and half of that in an own
    // column.
    const char* nombre;
    int columna;
    Currency cargados, contados, discapacitados, hijos;
    bool mismaFecha;
    Currency nacimiento, multiple, discapacidad;
  } casos[] = {
      {"two loaded children, an own column", 1, 2, 0, 0, 0, false, 300, 0, 0},
      {"a loaded child shared with the other parent", 1, 0.5_eur, 0, 0, 0, false, 150, 0, 0},
      {"a child counted by the family pass", 0, 0, 1, 0, 0, false, 300, 0, 0},
      {"twins of the year, joint column", 0, 0, 2, 0, 0, true, 600, 246, 0},
      {"twins, an own column", 1, 0, 2, 0, 0, true, 600, 123, 0},
      {"one disabled child alone", 0, 0, 0, 1, 1, false, 0, 0, 246},
      {"two disabled children and another", 0, 0, 0, 2, 3, false, 0, 0, 606},
      {"the same, an own column", 1, 0, 0, 2, 3, false, 0, 0, 303},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.HijosMismaFecha = k.mismaFecha;
    C(casilla::HIJOS_VALENCIA, k.columna) = k.cargados;
    C(casilla::HIJOS_NACIDOS, k.columna) = k.contados;
    C(casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA, k.columna) = k.discapacitados;
    C(casilla::DESCENDIENTES_DISCAPACITADOS_2, k.columna) = k.hijos;
    // The mark for "none" must not be taken for an amount. Two children born on the same date
    // override it, and in the other cases it has to end at 0.
    C(casilla::DED_PARTO_MULTIPLE_VALENCIA, k.columna) = 9999;  // loaded as none
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_VALENCIA, k.columna), k.nacimiento);
    EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_VALENCIA, k.columna), k.multiple);
    EXPECT_EQ(C(casilla::CONVIVENCIA_PARTO_MULTIPLE_VALENCIA, k.columna), k.multiple.EsCero() ? 0 : 2);
    EXPECT_EQ(C(casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA, k.columna), k.discapacidad);
  }
  e.HijosMismaFecha = false;
}

TEST_F(Valencia, SpecialLargeFamilyFallsWithItsFactor) {
  struct Caso {
    // The amount is whole up to 54,000 and falls to nothing over the next 4,000: at 56,000 the
    // factor is 1 - 2,000 / 4,000 = 0.5, which leaves 330. At 58,000 the deduction is 0 but the
    // mark is still 1; one cent more removes the mark too.
    Currency base, deduccion;
  } casos[] = {{50000, 660}, {54000, 660}, {56000, 330}, {58000, 0}, {58000.01_eur, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.ADouble());
    Nueva();
    e.GradoFamiliaNumerosa = 2;
    Item(1, kFamiliaNumerosa) = 660;  // the declarant's own column took it: the joint one takes all
    C(casilla::BL_GENERAL, 0) = k.base;
    C(casilla::MARCA_MONOPARENTAL, 0) = 1;
    Finales(0);
    EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA, 0), k.deduccion);
    EXPECT_EQ(C(casilla::MARCA_FAMILIA_NUMEROSA_ESPECIAL, 0),
              k.base <= 58000 ? 1 : 0);  // the mark is of the amount before its factor
  }
  // Not claimed: nothing.
  Nueva();
  C(casilla::BL_GENERAL, 0) = 10000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA, 0), 0);
  e.GradoFamiliaNumerosa = 0;
  Item(1, kFamiliaNumerosa) = Currency();
}

TEST_F(Valencia, TheGeneralFactorLowersTheDeductionsOfTheBand) {
  struct Caso {
    const char* nombre;
    bool anterior;
    int columna;
    // The cut is the part of the band already covered: in the later set 28,500 is halfway from
    // 27,000 to 30,000, and 45,500 halfway to the joint limit of 47,000. The birth falls from 300
    // to 150, or from 270 to 135 in the earlier set, and the 101 loaded for the dwelling to 50.50.
    Currency base, recorte, nacimiento, vivienda;
  } casos[] = {
      {"individual, later set, 28,500", false, 1, 28500, 0.5_eur, 150, 50.5_eur},
      {"individual, later set, 27,000", false, 1, 27000, 0, 300, 101},
      {"individual, later set, 30,000: the band's end", false, 1, 30000, 1, 0, 0},
      {"individual, earlier set, 24,000", true, 1, 24000, 0.5_eur, 135, 50.5_eur},
      {"joint, later set, 45,500", false, 0, 45500, 0.5_eur, 150, 50.5_eur},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoValencia = k.anterior;
    // What an earlier pass left is written over.
    Item(0, kRecorte) = Item(1, kRecorte) = 0.25_eur;
    C(casilla::BL_GENERAL, k.columna) = k.base;
    C(casilla::HIJOS_NACIDOS, k.columna) = 1;
    C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, k.columna) = 101;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_VALENCIA, k.columna), k.nacimiento);
    EXPECT_EQ(Item(k.columna, kRecorte), k.recorte);  // what the nursery of the next pass loses
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, k.columna), k.vivienda);
  }
  Item(0, kRecorte) = Item(1, kRecorte) = Currency();
  e.PeriodoValencia = false;
}

// The earlier set's joint band runs from 37,000 to 40,000: at its end the factor is nothing.
TEST_F(Valencia, AnEarlierSetsJointColumnAtTheBandsEndGetsNothing) {
  e.PeriodoValencia = true;
  C(casilla::BL_GENERAL, 0) = 40000;
  C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 0) = 500;
  C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, 0) = 300;
  C(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA, 0) = 1000;
  C(casilla::DIAS_ALQUILER_ACTIVIDAD_VALENCIA, 0) = 365;
  Item(1, kAlquilerActividad) = 1000;
  // The tax due is well above the amounts claimed, so the zeros below can come only from the
  // factor and not from a lack of tax to deduct from.
  C(casilla::CUOTA_INTEGRA_AUT, 0) = 5000;
  C(casilla::CUOTA_LIQUIDA_AUTONOMICA, 0) = 5000;
  Finales(0);
  EXPECT_EQ(Item(0, kRecorte), 1);  // the nursery of the next pass loses its whole cap too
  for (int b :
       {casilla::DED_VIVIENDA_JOVENES_VALENCIA, casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA,
        casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA, casilla::DED_AUTONOMICAS_VALENCIA, casilla::RES_DED_AUTONOMICAS})
    EXPECT_EQ(C(b, 0), 0) << b;
  Item(0, kRecorte) = Currency();
  e.PeriodoValencia = false;
}

TEST_F(Valencia, WorkAndFamilyNeedsTheColumnsWorkOrActivityIncome) {
  // Work income and social security contributions are both needed. Either one at 0 clears the
  // deduction, and with it the month boxes, which would otherwise list months with no amount
  // behind them.
  struct Caso {
    const char* nombre;
    Currency trabajo, cotizaciones, deduccion;
  } casos[] = {{"with work income", 9000, 500, 460}, {"without income", 0, 500, 0}, {"without contributions", 9000, 0, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    // The income is looked up through the recipient of the work record, so the record has to name
    // the declarant before its net income counts for column 1.
    e.Perceptores(1, 1) = "D";
    e.TrabajoPerceptor(1, 1).TrabajoNeto = k.trabajo;
    C(casilla::DED_CONCILIACION_VALENCIA, 1) = 460;
    C(casilla::MESES_CONCILIACION_VALENCIA, 1) = 12;
    C(casilla::CONCILIACION_VALENCIA_HIJO_1_C, 1) = 1;
    C(casilla::CONCILIACION_VALENCIA_HIJO_1, 1) = 12;
    C(casilla::TRAB_SEGURIDAD_SOCIAL, 1) = k.cotizaciones;
    for (int b = casilla::MESES_CONCILIACION_VALENCIA_1; b <= casilla::MESES_CONCILIACION_VALENCIA_12; ++b)
      C(b, 1) = 100;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_CONCILIACION_VALENCIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::MESES_CONCILIACION_VALENCIA_1, 1), k.deduccion.EsCero() ? 0 : 100);
  }
}

TEST_F(Valencia, TheSecondIncomeTestClearsTheFamilyDeductions) {
  // 1,000 above the individual limit of 30,000. The amounts come in already loaded, and the stage
  // has to empty them rather than just leave them out of the total.
  C(casilla::BL_GENERAL, 1) = 31000;
  C(casilla::HIJOS_NACIDOS, 1) = 1;
  C(casilla::DED_GUARDERIA_VALENCIA, 1) = 297;
  C(casilla::DED_ASCENDIENTES_VALENCIA, 1) = 1;
  C(casilla::DED_MAYORES_DISCAPACIDAD_VALENCIA, 1) = 1;
  C(casilla::DED_MATERIAL_ESCOLAR_VALENCIA, 1) = 110;
  C(casilla::DED_OBRAS_VALENCIA, 1) = 1000;
  Finales(1);
  for (int b :
       {casilla::DED_NACIMIENTO_VALENCIA, casilla::DED_GUARDERIA_VALENCIA, casilla::DED_ASCENDIENTES_VALENCIA,
        casilla::DED_MAYORES_DISCAPACIDAD_VALENCIA, casilla::DED_MATERIAL_ESCOLAR_VALENCIA, casilla::DED_OBRAS_VALENCIA,
        casilla::DED_FAMILIA_NUMEROSA_VALENCIA, casilla::HIJOS_NACIMIENTO_VALENCIA, casilla::MARCA_NACIMIENTO_VALENCIA})
    EXPECT_EQ(C(b, 1), 0) << b;

  // Within it: the ascendants and the nursery of parents with income.
  Nueva();
  C(casilla::BL_GENERAL, 1) = 20000;
  C(casilla::ASCENDIENTES_VALENCIA, 1) = 2;
  C(casilla::DED_GUARDERIA_VALENCIA, 1) = 297;
  // The nursery needs income of the parent as well as a low base: with 9,000 in this item the 297
  // stays, and the same column with an empty item loses it. The ascendants do not depend on it in
  // this case and give 2 x 197 = 394.
  Item(1, kRendimientos) = 9000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ASCENDIENTES_VALENCIA, 1), 394);
  EXPECT_EQ(C(casilla::DED_GUARDERIA_VALENCIA, 1), 297);
  Nueva();
  C(casilla::BL_GENERAL, 1) = 20000;
  C(casilla::DED_GUARDERIA_VALENCIA, 1) = 297;
  Item(1, kRendimientos) = Currency();
  Finales(1);
  EXPECT_EQ(C(casilla::DED_GUARDERIA_VALENCIA, 1), 0);
}

// The earlier set's second test has the limits of the main one, 25,000 individual and 40,000
// joint (Manual de ayuda de Renta 2021, 10.15.8, where the 2022 page sends a taxpayer who died
// before 28 October), and the ascendants' 179 falls through the earlier bands: from 23,000 over
// 2,000 individual, from 37,000 over 3,000 joint (179 x 0.5 = 89.50 in the middle of each).
TEST_F(Valencia, TheEarlierSetsAscendantsWithinItsJointLimit) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, deduccion;
  } casos[] = {
      {"joint, above the individual limit", 0, 25000.01_eur, 179},
      {"joint, the whole amount's limit", 0, 37000, 179},
      {"joint, the middle of the band", 0, 38500, 89.50_eur},
      {"joint, the band's end", 0, 40000, 0},
      {"joint, a cent past the limit", 0, 40000.01_eur, 0},
      {"individual, the middle of the band", 1, 24000, 89.50_eur},
      {"individual, a cent past the limit", 1, 25000.01_eur, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.PeriodoValencia = true;
    C(casilla::BL_GENERAL, k.columna) = k.base;
    C(casilla::ASCENDIENTES_VALENCIA, k.columna) = 1;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_ASCENDIENTES_VALENCIA, k.columna), k.deduccion);
  }
  e.PeriodoValencia = false;
}

TEST_F(Valencia, FosterCareTakesItsAmountInBox1537) {
  struct Caso {
    const char* nombre;
    int columna, marca;
    // The counts of children that go in and the amounts expected out. HIJOS_ACOGIDOS is loaded as
    // a count and ends as an amount, 300 for one child, and the birth deduction takes the same
    // figure.
    Currency acogidos, unoODos, acogimiento, nacimiento;
  } casos[] = {
      {"a fostered child", 1, 0, 1, 0, 300, 300},
      {"the column the marker names takes twice", 1, 1, 1, 0, 600, 600},
      {"a child of one or two, an own column of a couple", 2, 0, 0, 1, 150, 150},
      {"the same, named by the marker", 2, 2, 0, 1, 300, 300},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    // This holds the number of a column, and that column takes double: 300 becomes 600, and the
    // 150 of a spouse's own column becomes 300. 0 names no column. It is set back to 0 after the
    // loop so that later columns are not doubled.
    e.RepetirPasadaColumnas = k.marca;
    C(casilla::BL_GENERAL, k.columna) = 20000;
    C(casilla::HIJOS_ACOGIDOS, k.columna) = k.acogidos;
    C(casilla::HIJOS_ADOPTADOS, k.columna) = k.unoODos;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::HIJOS_ACOGIDOS, k.columna), k.acogimiento);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_VALENCIA, k.columna), k.nacimiento);
  }
  e.RepetirPasadaColumnas = 0;
}

TEST_F(Valencia, RentOfAnOwnColumnByItsContracts) {
  struct Caso {
    // The rent at 20 % is 1,200, above the cap in both cases, so the days act on the cap: 800 x
    // 182 / 365 = 398.90.
    int dias;
    Currency deduccion;
  } casos[] = {{365, 800}, {182, 398.9_eur}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.dias);
    Nueva();
    C(casilla::BL_GENERAL, 1) = 20000;
    C(casilla::DED_ALQUILER_VALENCIA, 1) = 6000;
    C(casilla::ALQUILER_ARRENDADOR_1_B, 1) = 6000;
    C(casilla::ALQUILER_TOTAL, 1) = 6000;
    C(casilla::ALQUILER_ARRENDADOR_1, 1) = 6000;
    C(casilla::TIPO_ALQUILER_VALENCIA, 1) = 0.2_eur;
    C(casilla::TOPE_ALQUILER_VALENCIA, 1) = 800;
    C(casilla::DIAS_ALQUILER_VALENCIA_1, 1) = k.dias;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_ALQUILER_VALENCIA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, 1), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 1), 6000);
  }
  // A second contract of half a year at its own cap.
  Nueva();
  C(casilla::BL_GENERAL, 1) = 20000;
  // Each contract is compared with its own cap before the two are added. The first gives 1,000 x
  // 20 % = 200, below 800; the second has 73 of 365 days, a fifth of the cap, which is 160.
  C(casilla::ALQUILER_ARRENDADOR_1_B, 1) = 1000;
  C(casilla::ALQUILER_OTROS_ARRENDADORES_B, 1) = 6000;
  C(casilla::TIPO_ALQUILER_VALENCIA, 1) = 0.2_eur;
  C(casilla::TOPE_ALQUILER_VALENCIA, 1) = 800;
  C(casilla::DIAS_ALQUILER_VALENCIA_1, 1) = 365;
  C(casilla::DIAS_ALQUILER_VALENCIA_2, 1) = 73;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ALQUILER_VALENCIA, 1), 360);  // 200 + the second's 1,200 within 160
  // A dwelling investment leaves no rent deduction and clears the shared rent boxes.
  Nueva();
  C(casilla::BL_GENERAL, 1) = 20000;
  C(casilla::ALQUILER_ARRENDADOR_1_B, 1) = 6000;
  C(casilla::ALQUILER_ARRENDADOR_1, 1) = 6000;
  C(casilla::ALQUILER_TOTAL, 1) = 6000;
  C(casilla::TIPO_ALQUILER_VALENCIA, 1) = 0.2_eur;
  C(casilla::TOPE_ALQUILER_VALENCIA, 1) = 800;
  // Any dwelling deduction in this box would compete with the rent, so the rent gives way. Its
  // shared boxes have to be emptied as well, since other communities' deductions use them too.
  C(casilla::RES_DED_VIVIENDA_1, 1) = 100;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ALQUILER_VALENCIA, 1), 0);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), 0);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 0);
}

TEST_F(Valencia, RentOfTheJointColumnByTheSpousesRecords) {
  struct Caso {
    // With equal rates the two rents become one record: 6,000 x 20 % = 1,200 within 800, and the
    // spouse's item is emptied. With two rates each spouse has half a cap, 400 + 475 = 875. With
    // one rate at 0 the other keeps the whole 950, and 3,000 x 25 % = 750 fits in it.
    const char* nombre;
    Currency tipoD, tipoC, deduccion, rentaConyuge;
  } casos[] = {
      {"the same rate: one record, the whole cap", 0.2_eur, 0.2_eur, 800, 0},
      {"two rates: each half the cap", 0.2_eur, 0.25_eur, 875, 1900},
      {"a rate of 0 takes nothing, nor halves the other's cap", 0, 0.25_eur, 750, 3000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::BL_GENERAL, 0) = 30000;
    C(casilla::ALQUILER_TOTAL, 0) = 6000;
    for (int p : {1, 2}) {
      Item(p, kAlquiler) = 3000;
      Item(p, kTopeAlquiler) = p == 1 ? 800 : 950;
    }
    Item(1, kTipoAlquiler) = k.tipoD;
    Item(2, kTipoAlquiler) = k.tipoC;
    Finales(0);
    EXPECT_EQ(C(casilla::DED_ALQUILER_VALENCIA, 0), k.deduccion);
    // The spouse's item ends as the rent that the deduction really used, the amount divided by the
    // rate: 475 / 0.25 = 1,900, and 750 / 0.25 = 3,000.
    EXPECT_EQ(Item(2, kAlquiler), k.rentaConyuge);
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 0), 6000);
  }
}

TEST_F(Valencia, ActivityRentWorksAndCulture) {
  struct Caso {
    const char* nombre;
    int columna;
    // It tells whether the cap is shared; 1 is enough to halve 224 to 112 and 1,100 to 550. The
    // joint column is not halved by it, as it already stands for both spouses, and the cultural
    // vouchers do not look at it.
    Currency otro;  // the other spouse's deduction item
    Currency alquiler, obras, cultura;
  } casos[] = {
      {"an own column, the spouse has none", 1, 0, 224, 1100, 34.65_eur},
      {"an own column, the spouse has his own", 1, 1, 112, 550, 34.65_eur},
      // One cap a tax period in a joint column too (Ley 13/1997, art. 4.Uno.x): 21 % of 165, not
      // of twice it as this case once expected.
      {"the joint column", 0, 1, 224, 1100, 34.65_eur},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::BL_GENERAL, k.columna) = k.columna == 0 ? 40000 : 20000;
    C(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA, k.columna) = 3000;
    Item(1, kAlquilerActividad) = 3000;
    C(casilla::DIAS_ALQUILER_ACTIVIDAD_VALENCIA, k.columna) = 365;
    C(casilla::CONTADOR_ALQUILER_ACTIVIDAD_VALENCIA, k.columna) = 4;
    C(casilla::DED_OBRAS_PERIODO_VALENCIA, k.columna) = 20000;
    C(casilla::NIF_OBRAS_PERIODO_VALENCIA, k.columna) = 77;
    C(casilla::DED_ABONOS_CULTURALES_VALENCIA, k.columna) = 400;
    Item(2, kAlquileres) = k.otro;
    Item(2, kObrasPeriodo) = k.otro;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA, k.columna), k.alquiler);
    EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_ACTIVIDAD_VALENCIA, k.columna), 4);
    EXPECT_EQ(C(casilla::DED_OBRAS_PERIODO_VALENCIA, k.columna), k.obras);
    EXPECT_EQ(C(casilla::NIF_OBRAS_PERIODO_VALENCIA, k.columna), 77);
    EXPECT_EQ(C(casilla::DED_ABONOS_CULTURALES_VALENCIA, k.columna), k.cultura);
  }
  // The works of a column of the band: the cap by the factor.
  Nueva();
  // 28,500 is the middle of the band, so the factor is 0.5. It acts on the cap, already halved by
  // the spouse's own works: 1,100 / 2 x 0.5 = 275.
  C(casilla::BL_GENERAL, 1) = 28500;
  C(casilla::DED_OBRAS_PERIODO_VALENCIA, 1) = 20000;
  Item(2, kObrasPeriodo) = 1;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_OBRAS_PERIODO_VALENCIA, 1), 275);
  // Culture a cent below its income limit, at it ("inferior a" 50,000) and a cent past it; works
  // of a disabled couple at the higher rate.
  for (const auto& [base, cultura] :
       {std::pair{49999.99_eur, 34.65_eur}, std::pair{50000_eur, 0_eur}, std::pair{50000.01_eur, 0_eur}}) {
    Nueva();
    C(casilla::BL_GENERAL, 1) = base;
    C(casilla::DED_ABONOS_CULTURALES_VALENCIA, 1) = 200;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_ABONOS_CULTURALES_VALENCIA, 1), cultura);
  }
  Nueva();
  // The spouse's disability of 33 % raises the rate in the declarant's column too: 1,000 of works
  // gives 500, which is 50 %.
  e.DiscapacidadConyuge = 33;
  C(casilla::BL_GENERAL, 1) = 20000;
  C(casilla::DED_OBRAS_PERIODO_VALENCIA, 1) = 1000;
  C(casilla::OBRAS_PERIODO_VALENCIA, 1) = 1000;
  C(casilla::NIF_OBRAS_PERIODO_VALENCIA, 1) = 77;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_OBRAS_PERIODO_VALENCIA, 1), 500);
  EXPECT_EQ(C(casilla::OBRAS_PERIODO_VALENCIA, 1), 0);
  e.DiscapacidadConyuge = 0;
  // Nothing to deduct: the detail boxes go.
  Nueva();
  // Details that describe a deduction must not remain without it. Above, the counter of 4 and the
  // 77 stay because their deductions have an amount; here they are cleared.
  C(casilla::CONTADOR_ALQUILER_ACTIVIDAD_VALENCIA, 1) = 4;
  C(casilla::MARCA_ARRENDADOR_EXTRANJERO_VALENCIA, 1) = 1;
  C(casilla::NIF_OBRAS_VALENCIA, 1) = 5;
  C(casilla::NIF_OBRAS_PERIODO_VALENCIA, 1) = 77;
  Finales(1);
  for (int b : {casilla::CONTADOR_ALQUILER_ACTIVIDAD_VALENCIA, casilla::MARCA_ARRENDADOR_EXTRANJERO_VALENCIA,
                casilla::NIF_OBRAS_VALENCIA, casilla::NIF_OBRAS_PERIODO_VALENCIA})
    EXPECT_EQ(C(b, 1), 0) << b;
}

TEST_F(Valencia, InstallationsTakeOneCapInTheOrderOfTheirYears) {
  // One cap of 8,800 is used up from the oldest group to the newest: 5,000 + 3,000 leave 800 for
  // this year's 2,000, and 1,200 is the excess. The older groups take 20 % and the habitual
  // dwelling of this year 40 %: 1,000 + 600 + 320 = 1,920.
  C(casilla::RENOVABLES_VALENCIA_ANTERIORES, 0) = 5000;
  C(casilla::RENOVABLES_VALENCIA_ANTERIOR, 0) = 3000;
  C(casilla::RENOVABLES_VALENCIA_HABITUAL, 0) = 2000;
  Finales(0);
  EXPECT_EQ(C(casilla::RENOVABLES_VALENCIA_ANTERIORES_APLICADO, 0), 5000);
  EXPECT_EQ(C(casilla::RENOVABLES_VALENCIA_ANTERIOR_APLICADO, 0), 3000);
  EXPECT_EQ(C(casilla::RENOVABLES_VALENCIA_HABITUAL_APLICADO, 0), 800);
  EXPECT_EQ(C(casilla::RENOVABLES_VALENCIA_HABITUAL_EXCESO, 0), 1200);
  EXPECT_EQ(C(casilla::DED_RENOVABLES_VALENCIA, 0), 1920);
  // An own column of a couple without its share takes half the cap.
  Nueva();
  // No percentage was loaded, so the stage writes 50 and works with a cap of 4,400: the excess is
  // 600, and 20 % of 4,400 is 880.
  C(casilla::RENOVABLES_VALENCIA_ANTERIORES, 1) = 5000;
  Finales(1);
  EXPECT_EQ(C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_1, 1), 50);
  EXPECT_EQ(C(casilla::RENOVABLES_VALENCIA_ANTERIORES_APLICADO, 1), 4400);
  EXPECT_EQ(C(casilla::RENOVABLES_VALENCIA_ANTERIORES_EXCESO, 1), 600);
  EXPECT_EQ(C(casilla::DED_RENOVABLES_VALENCIA, 1), 880);
}

TEST_F(Valencia, TheLargerOfTheAidAndTheAcquisitionDeductionsStays) {
  struct Caso {
    // The aid is compared with the sum of the two acquisition deductions, and the losing side is
    // set to 0. In a tie, 1,500 against 1,000 + 500, the acquisition stays.
    Currency ayuda, joven, discapacidad;
    Currency ayudaQueda, jovenQueda;
  } casos[] = {{3000, 1000, 500, 3000, 0}, {1500, 1000, 500, 0, 1000}, {100, 1000, 0, 0, 1000}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ayuda.ADouble());
    Nueva();
    C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA, 1) = k.ayuda;
    C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 1) = k.joven;
    C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, 1) = k.discapacidad;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA, 1), k.ayudaQueda);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_VALENCIA, 1), k.jovenQueda);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, 1), k.jovenQueda.EsCero() ? 0 : k.discapacidad);
  }
}

TEST_F(Valencia, WealthTaxMinimumAndTwoOrMoreDescendants) {
  struct Caso {
    // The exempt minimum doubles from 500,000 to 1,000,000 with a disability of 65 % or with a 2
    // in the box DISCAPACIDAD_VALENCIA. A degree of 33 is not enough for that, but it is high
    // enough to be written in the buyer's degree box, which starts above 32.
    int grado;
    Currency tribunales, minimo;
  } casos[] = {{0, 0, 500000}, {33, 0, 500000}, {65, 0, 1000000}, {0, 2, 1000000}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.grado);
    Nueva();
    e.DiscapacidadDeclarante = k.grado;
    C(casilla::DISCAPACIDAD_VALENCIA, 1) = k.tribunales;
    Finales(0);
    Finales(1);
    // The wealth tax is not declared jointly, so the joint column stays without a minimum.
    EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 0), 0);
    EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, 1), k.minimo);
    EXPECT_EQ(C(casilla::GRADO_DISCAPACIDAD_COMPRADOR, 1), k.grado > 32 ? k.grado : 0);
  }
  e.DiscapacidadDeclarante = 0;

  struct Descendientes {
    const char* nombre;
    // The deduction is 10 % of what is left of the regional tax after the dwelling deduction:
    // (2,000 - 800) x 10 % = 120. It needs at least two children and no mark of 0.5 from a row
    // that answered "No".
    Currency hijos, bases, marca, deduccion;
  } descendientes[] = {
      {"two children, bases of 20,000", 2, 20000, 0, 120},
      {"bases above the limit", 2, 30000.01_eur, 0, 0},
      {"one child", 1, 20000, 0, 0},
      {"excluded by the row", 2, 20000, 0.5_eur, 0},
  };
  for (const Descendientes& d : descendientes) {
    SCOPED_TRACE(d.nombre);
    Nueva();
    // The limit of 30,000 is on the bases of the two spouses together. The total is split between
    // them so that a check of one person alone would let 30,000.01 through.
    Item(1, kBase) = d.bases - 5000;
    Item(2, kBase) = 5000;
    C(casilla::DESCENDIENTES_COMPUTADOS, 1) = d.hijos;
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 2000;
    C(casilla::DED_VIVIENDA_AUTONOMICA, 1) = 800;
    C(casilla::DED_DOS_DESCENDIENTES_VALENCIA, 1) = d.marca;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_DOS_DESCENDIENTES_VALENCIA, 1), d.deduccion);
    EXPECT_EQ(C(casilla::MARCA_DOS_DESCENDIENTES_VALENCIA, 1), d.deduccion.EsCero() ? 0 : 1);
  }
}

TEST_F(Valencia, TheTotalReachesBox188) {
  C(casilla::BL_GENERAL, 1) = 20000;
  C(casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA, 1) = 1000;
  C(casilla::HIJOS_NACIDOS, 1) = 1;
  // The tax due is larger than the deductions, so the total, 242.50 + 300 = 542.50, is not cut
  // down to it.
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 3000;
  C(casilla::CUOTA_LIQUIDA_AUTONOMICA, 1) = 3000;
  C(casilla::DED_NACIMIENTO_GALICIA, 1) = 50;  // a Galician box the clearing empties
  // Previas() has to come first: it turns the donation of 1,000 into 242.50, and Finales() then
  // adds that to the birth. Without it the total would be built on the donation itself.
  Previas(1);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA, 1), 242.5_eur);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_VALENCIA, 1), 300);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_VALENCIA, 1), 542.5_eur);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 542.5_eur);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, 1), 0);
}


// ---- Every community ----

// With Valencia every community code has its deductions: a column with an amount in each of its
// community's deduction boxes keeps some of them, and box 188 is its total; a code without a
// community has none.
TEST_F(Regional, Box188IsTheTotalOfTheTaxpayersCommunityForEveryCode) {
  for (int comunidad = 1; comunidad <= 17; ++comunidad) {
    SCOPED_TRACE(comunidad);
    e.ComunidadDeclarante = comunidad;
    Nueva();
    const DescriptorComunidad* propio = DescriptorDeComunidad(comunidad);
    // The boxes of the other communities are filled too, so a total that picked up a foreign box
    // would not match the community's own.
    for (const DescriptorComunidad& d : Comunidades())
      for (int b : d.sumandos) C(b, 1) = 100;
    C(casilla::CUOTA_INTEGRA_AUT, 1) = C(casilla::CUOTA_LIQUIDA_AUTONOMICA, 1) = 100000;
    // A low base of 10,000 and a high tax of 100,000 keep income limits and lack of tax from
    // emptying the deductions.
    C(casilla::BI_GENERAL_REDUCCIONES, 1) = C(casilla::BL_GENERAL, 1) = C(casilla::DA_BASES, 1) =
        C(casilla::BI_GENERAL, 1) = 10000;
    // A community may have no early stage, in which case this pointer is null and the column goes
    // straight to the final one.
    if (propio && propio->previas) Previas(1);
    Final(1, comunidad, "I");
    if (propio) C(casilla::RES_DED_AUTONOMICAS, 1) = 12345;  // what an earlier step left
    SumarDeduccionesAutonomicas(e, 1, comunidad);
    // Codes 14 and 15 have no descriptor, so there is no total to compare with; what is checked is
    // that the box stays at 0 despite the amounts in the other communities' boxes.
    if (comunidad == 14 || comunidad == 15) {
      EXPECT_EQ(propio, nullptr);
      EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 0);
      continue;
    }
    // This one has to stop the test on failure, because the lines below use the pointer.
    ASSERT_NE(propio, nullptr);
    EXPECT_NE(BloquesAutonomicosDe(comunidad), nullptr);
    // Without this check a community whose deductions were all cleared would pass the next
    // comparison as 0 against 0.
    EXPECT_GT(C(propio->total, 1), Currency());
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), C(propio->total, 1));
  }
}

}  // namespace valencia_prueba
}  // namespace vex::prueba
