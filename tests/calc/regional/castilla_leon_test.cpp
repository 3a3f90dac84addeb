/*
 * Checks how the regional deductions of the community with code 8 are loaded from memory rows and
 * then computed. A row from FilaLeon goes through Repartir, which writes amounts, counts and marks
 * into numbered boxes of column 0 (joint) and columns 1 and 2 (the two spouses). Finales then
 * works on one column and overwrites loaded amounts with the resulting deductions, so such a box
 * holds an input before the call and a result after it. Both steps read the shared state e, with
 * its ages, incomes and law, which has to be set before they run. Nueva opens a fresh case, so
 * boxes are filled after it.
 */
#include "calc/regional/castilla_leon.h"

#include <QDate>
#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/ley.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "tests/calc/regional/base.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

using namespace literales;

// Gives a row that already has the León fields, so a test sets just the ones it is about. The
// holders are codes: "D" is the declarant, "C" the spouse and "." nobody. A row of "D" and "C"
// keeps a shared amount whole in column 0 and halves it in columns 1 and 2, so 1000 becomes 500 in
// each. The counter is the number that the counter boxes record for the row.
FilaMemoria FilaLeon(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"FamiliaLeon",
                  "HijosLeon",
                  "NumeroOrdenLeon",
                  "HijosNacidosMinusvalidosLeon",
                  "Municipio5000Leon",
                  "AdopcionNacionalLeon",
                  "AdopcionInternacionalCastillaLeon",
                  "NumeroHijosPartoMultipleLeon",
                  "CuotasSSLeon",
                  "NIF",
                  "ViviendaCastillaLeon",
                  "Alquiler20CastillaLeon",
                  "Alquiler25CastillaLeon",
                  "DonacionesLeon",
                  "RestauracionLeon",
                  "CuidadoHijosLeon",
                  "EmpleadaHogarLeon",
                  "ResidenciasPublicasContribuyenteLeon",
                  "EnergeticosCastillaLeon",
                  "AdquisicionVivNuevaLeon",
                  "FechaProyectoViviendaLeon",
                  "PartoMultipleEjerAnteriorLeon",
                  "RehabilitacionAlquilerLeon",
                  "DedFamiliaresPendientesLeon",
                  "DedFamiliaresPendientes2Leon",
                  "DedFamiliaresPendientes3Leon",
                  "FomentoEmprendimientoLeon",
                  "FomentoInvestigacionLeon",
                  "MovilidadSostenibleLeon"},
                 contador, p1, p2);
}

class CastillaLeon : public Regional {
 protected:
  // Set in the constructor, so the code is in place before a test body loads a row or computes a
  // column.
  CastillaLeon() { e.ComunidadDeclarante = 8; }
  // The income figure of the persons' record the loader reads for a column (0 joint, 1, 2).
  void Renta(int registro, Currency renta) {
    // The whole income goes into the first figure and the second is emptied, so what is compared
    // with a limit is exactly the test's number, such as 31500.01 for a cent above the joint
    // limit.
    e.ImportesPersona(registro).Importe(0) = renta;
    e.ImportesPersona(registro).Importe(1) = Currency();
  }
  // The family base of the final calculator: box 190 less box 1726.
  void Base(int columna, Currency base) {
    // Both boxes get the same figure, so a test that needs just one base does not leave the other
    // at zero. The test of the family limit sets them apart: there DA_BASES crosses 18,900 while
    // BASES_SOMETIDAS stays at 40,000, which shows that the limit follows the first box.
    C(casilla::DA_BASES, columna) = base;
    C(casilla::BASES_SOMETIDAS, columna) = base;
  }
};

// ---- Loading ----

TEST_F(CastillaLeon, LargeFamiliesByIncomeDescendantsAndDisability) {
  // The amount is 500 for three descendants and 820 more for each further one: five give 500 + 820
  // + 820 = 2140. A disabled member adds 500, so three descendants give 1000. The row has two
  // holders, hence column 1 gets half. The limits are 31,500 in the joint column and 18,900 in the
  // individual one, both inclusive, so an income of 20,000 keeps the joint 2140 and loses the
  // individual 1070.
  struct Caso {
    const char* nombre;
    Currency familia, renta, discapacitados;
    Currency conjunta, individual;  // box 1440 of columns 0 and 1
  } casos[] = {
      {"five descendants", 5, 20000, 0, 2140, 0},  // the individual figure is above its limit
      {"three descendants and a disabled member", 3, 15000, 1, 1000, 500},
      // The limits "no supere" (art. 10; Manual práctico de Renta 2022, por familia numerosa).
      {"the joint income exactly at its limit", 5, 31500, 0, 2140, 0},
      {"the joint income a cent above it", 5, 31500.01_eur, 0, 0, 0},
      {"the individual figure at its limit", 4, 18900, 0, 1320, 660},
      {"the individual figure a cent above it", 4, 18900.01_eur, 0, 1320, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    Renta(0, k.renta);
    Renta(1, k.renta);
    // The count of disabled members is read while the row is loaded, so it has to be in the boxes
    // before Repartir.
    for (int col = 0; col <= 2; ++col) C(casilla::DISCAPACITADOS_GRAVES, col) = k.discapacitados;
    FilaMemoria f = FilaLeon(1, "D", "C");
    f.Poner("FamiliaLeon", k.familia.ADouble());
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_LEON, 0), k.conjunta);
    EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_LEON, 1), k.individual);
    // The marks and the number of ascendants are recorded in every case, also where the income is
    // above the limit and the deduction is zero.
    EXPECT_EQ(C(casilla::MARCA_NUMEROSA_CONJUNTA_LEON, 0), 1);
    EXPECT_EQ(C(casilla::MARCA_NUMEROSA_INDIVIDUAL_LEON, 1), 1);
    EXPECT_EQ(C(casilla::PROGENITORES_NUMEROSA_LEON, 1), 2);
  }
}

// Two ascendants sharing the title halve the large-family amount alone.
TEST_F(CastillaLeon, ATitleOfTwoAscendantsHalvesOnlyTheLargeFamilyAmount) {
  // An income of 10,000 is below the individual limit, so the three descendants' 500 is granted
  // and then divided by the two ascendants: 250. The donation and the dwelling in the same row are
  // there to show that they keep their 1000 and 2000.
  Renta(1, 10000);
  C(casilla::DFN_ASCENDIENTES, 1) = 2;
  FilaMemoria f = FilaLeon(1, "D", ".");
  f.Poner("FamiliaLeon", 3).Poner("DonacionesLeon", 1000).Poner("ViviendaCastillaLeon", 2000);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_LEON, 1), 250);
  EXPECT_EQ(C(casilla::PROGENITORES_NUMEROSA_LEON, 1), 2);
  EXPECT_EQ(C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1), 1000);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, 1), 2000);
  // A shared row keeps its share.
  Nueva();
  // The two holders already bring the 500 down to 250. The two ascendants must not halve it a
  // second time, which would leave 125.
  Renta(1, 10000);
  C(casilla::DFN_ASCENDIENTES, 1) = 2;
  FilaMemoria g = FilaLeon(1, "D", "C");
  g.Poner("FamiliaLeon", 3);
  Repartir(g);
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_LEON, 1), 250);
}

TEST_F(CastillaLeon, BirthsByOrderMunicipalityAndIncome) {
  // One and a half children from order 2 reach orders 2 and 3. With a last order of 3 the first
  // order box takes 3, or 2 when the children share one date; with a last order of 2 that box
  // stays empty and the second one takes 3. The municipality mark is 2 for "Sí", 1 for "No" and 0
  // when nothing was answered. Above the joint limit of 31,500 the amount and the orders are all
  // zero.
  struct Caso {
    const char* nombre;
    Currency hijos, orden;
    const char* municipio;
    const char* discapacidad;
    Currency renta, ultimo;  // the income figure of the joint record, box 1469
    bool mismaFecha;
    Currency deduccion, orden2593, orden2827, marca2592;
  } casos[] = {
      {"one and a half from order 2 in a small municipality", 1.5_eur, 2, "Sí", "", 20000, 3, false, 3720, 3, 0, 2},
      {"the same, children of one date", 1.5_eur, 2, "Sí", "", 20000, 3, true, 3720, 2, 0, 2},
      {"the last order below the loaded one", 1.5_eur, 2, "Sí", "", 20000, 2, false, 3720, 0, 3, 2},
      {"order 0 counts as a first child", 1, 0, "No", "", 20000, 1, false, 1010, 1, 0, 1},
      {"a disabled child", 1, 4, "", "Sí", 20000, 4, false, 4702, 4, 0, 0},
      {"the joint figure at its limit passes", 1, 1, "", "", 31500, 1, false, 1010, 1, 0, 0},
      {"the joint figure above its limit", 1, 1, "", "", 31500.01_eur, 1, false, 0, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.HijosMismaFecha = k.mismaFecha;
    Renta(0, k.renta);
    C(casilla::ORDEN_ULTIMO_HIJO, 0) = k.ultimo;
    // A leftover amount from the walk over the family members. The loader has to clear it even
    // when the income denies the deduction, because Finales falls back on this box when the loaded
    // birth amount is zero and would bring the deduction back.
    C(casilla::DED_NACIMIENTO_FAMILIA_LEON, 0) = 99;
    FilaMemoria f = FilaLeon(1, "D", "C");
    f.Poner("HijosLeon", k.hijos.ADouble()).Poner("NumeroOrdenLeon", k.orden.ADouble());
    f.Poner("Municipio5000Leon", k.municipio).Poner("HijosNacidosMinusvalidosLeon", k.discapacidad);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_LEON, 0), k.deduccion);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_FAMILIA_LEON, 0), 0);
    EXPECT_EQ(C(casilla::ORDEN_NACIMIENTO_LEON, 0), k.orden2593);
    EXPECT_EQ(C(casilla::ORDEN_NACIMIENTO_LEON_2, 0), k.orden2827);
    EXPECT_EQ(C(casilla::NIVEL_NACIMIENTO_LEON, 0), k.marca2592);
  }
  e.HijosMismaFecha = false;
}

TEST_F(CastillaLeon, YoungTestsByTheRowsHolders) {
  // Age 30 counts as young and 40 does not. In the joint column each holder answers for his part
  // of the 2000, so one young holder out of two leaves 1000, and a single holder decides the
  // whole. Without a spouse, a row in the name of "C" is judged by the declarant's age: the last
  // case has a spouse's age of 20 and still gives nothing.
  struct Caso {
    const char* nombre;
    bool conyuge;
    int edadDeclarante, edadConyuge;
    const char* p1;
    const char* p2;
    Currency conjunta;  // box 1244 of the joint column
  } casos[] = {
      {"both young", true, 30, 30, "D", "C", 2000},
      {"one of two young", true, 30, 40, "D", "C", 1000},
      {"the declarant's row, the spouse old", true, 30, 40, "D", ".", 2000},
      {"the spouse's row, the spouse old", true, 30, 40, "C", ".", 0},
      {"no spouse: the declarant's age", false, 30, 0, "C", ".", 2000},
      {"no spouse, the declarant old", false, 40, 20, "C", ".", 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    // Whether there is a spouse is settled before Nueva opens the case, while the ages are set
    // after it. Keep this order when adding cases.
    e.HayConyuge = k.conyuge;
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    FilaMemoria f = FilaLeon(1, k.p1, k.p2);
    f.Poner("ViviendaCastillaLeon", 2000);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, 0), k.conjunta);
  }
  e.HayConyuge = true;
  e.EdadDeclarante = e.EdadConyuge = 30;
}

TEST_F(CastillaLeon, RentOfYoungTenantsByItsRate) {
  FilaMemoria f = FilaLeon(4, "D", ".");
  f.Poner("Alquiler20CastillaLeon", 3000);
  Repartir(f);
  FilaMemoria g = FilaLeon(5, "D", ".");
  g.Poner("Alquiler20CastillaLeon", 1000).Poner("Alquiler25CastillaLeon", 2000);
  Repartir(g);
  // The second row also brings 1000 at the lower rate, but its rent at the higher rate takes the
  // row, so this box stays at 3000 instead of reaching 4000. The total adds what was accepted,
  // 3000 + 2000 = 5000, and the two rows fill the landlord slots in the order in which they are
  // loaded.
  EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_LEON, 1), 3000);
  EXPECT_EQ(C(casilla::ALQUILER_JOVENES_RURAL_LEON, 1), 2000);  // the 25 % case takes the row
  EXPECT_EQ(C(casilla::TIPO_ALQUILER_1, 1), 1);
  EXPECT_EQ(C(casilla::TIPO_ALQUILER_2, 1), 2);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), 4);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 1), 5);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 5000);
  // An old tenant records nothing.
  Nueva();
  e.EdadDeclarante = 40;
  // The same row is loaded again, so the tenant's age is the only difference from the first load.
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_LEON, 1), 0);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 0);
  e.EdadDeclarante = 30;
}

TEST_F(CastillaLeon, ChildCareAndEmployeeContributions) {
  // A child under four in the column is the condition for both deductions. It is put in the three
  // columns because a row of the declarant is loaded into the joint column as well as his own.
  for (int col = 0; col <= 2; ++col) C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO, col) = 1;
  FilaMemoria f = FilaLeon(6, "D", ".");
  f.Poner("CuidadoHijosLeon", 2000).Poner("EmpleadaHogarLeon", "No").Poner("CuotasSSLeon", 800);
  f.Poner("NIF", " 12345678Z ");
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_LEON, 1), 2000);
  EXPECT_EQ(C(casilla::MARCA_GUARDERIA_LEON, 1), 1);
  EXPECT_EQ(C(casilla::CONTADOR_CUIDADO_GUARDERIA_LEON, 1), 6);
  // The blanks around the number are dropped and the letter is turned into digits: 12345678
  // followed by 90, which is the character code of Z.
  EXPECT_EQ(C(casilla::NIF_GUARDERIA_LEON, 1), 1234567890);
  EXPECT_EQ(C(casilla::DED_EMPLEADOS_HOGAR_LEON, 1), 800);
  EXPECT_EQ(C(casilla::CUOTAS_EMPLEADOS_HOGAR_LEON, 1), 800);
  EXPECT_EQ(C(casilla::NIF_EMPLEADA_HOGAR_LEON, 1), 1234567890);
  // The employee's option keeps the row's counter elsewhere; without a child under four, nothing.
  FilaMemoria g = FilaLeon(7, "D", ".");
  g.Poner("CuidadoHijosLeon", 500).Poner("EmpleadaHogarLeon", "Sí");
  Repartir(g);
  EXPECT_EQ(C(casilla::CONTADOR_CUIDADO_EMPLEADA_LEON, 1), 7);
  // This counter was 6 after the first row. The employee's row empties it and writes its own 7 in
  // the other counter, while the expenses of both rows add up to 2000 + 500 = 2500.
  EXPECT_EQ(C(casilla::CONTADOR_CUIDADO_GUARDERIA_LEON, 1), 0);
  EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_LEON, 1), 2500);
  Nueva();
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_LEON, 1), 0);
  EXPECT_EQ(C(casilla::DED_EMPLEADOS_HOGAR_LEON, 1), 0);
}

TEST_F(CastillaLeon, PublicResidencesClearTheDisabilityAmounts) {
  // The joint column starts with 400 in the deduction and 200 apart for the spouse, and loading
  // joins them. With no public residence the sum is 600. The declarant in one loses the 400 and
  // leaves 200, the spouse in one loses the 200 and leaves 400, and both together leave half of
  // the sum, 300. The spouse's box ends empty in the four cases.
  struct Caso {
    const char* nombre;
    const char* p1;
    const char* p2;
    const char* residencia;
    Currency conjunta, marca;  // box 1529 of the joint column, box 2583
  } casos[] = {
      {"both holders", "D", "C", "Sí", 300, 1},
      {"the declarant", "D", ".", "Sí", 200, 1},
      {"the spouse", "C", ".", "Sí", 400, 1},
      {"no public residence", "D", "C", "No", 600, 1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::DED_DISCAPACIDAD_LEON, 0) = 400;
    C(casilla::DISCAPACITADOS_CONYUGE_LEON, 0) = 200;
    C(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON, 0) = 1;
    FilaMemoria f = FilaLeon(1, k.p1, k.p2);
    f.Poner("ResidenciasPublicasContribuyenteLeon", k.residencia);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_LEON, 0), k.conjunta);
    EXPECT_EQ(C(casilla::DISCAPACITADOS_CONYUGE_LEON, 0), 0);
    EXPECT_EQ(C(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON, 0), k.marca);
  }
  // The declarant's column loses its own amount and the mark with it.
  Nueva();
  C(casilla::DED_DISCAPACIDAD_LEON, 1) = 300;
  C(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON, 1) = 1;
  FilaMemoria f = FilaLeon(1, "D", ".");
  f.Poner("ResidenciasPublicasContribuyenteLeon", "Sí");
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_LEON, 1), 0);
  EXPECT_EQ(C(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON, 1), 0);
}

TEST_F(CastillaLeon, NewDwellingByTheProjectsDate) {
  // A missing date keeps the amount but records no row counter. A date inside the period keeps
  // both, with its first and last day included, and a date outside drops both. The text in the
  // last case is read as a date too, and as it falls after the period it gives nothing instead of
  // an error.
  struct Caso {
    QVariant fecha;
    Currency importe, contador;
  } casos[] = {{QVariant(), 5000, 0},          {QDate(2011, 9, 1), 5000, 3}, {QDate(2011, 8, 31), 0, 0},
               // The endorsement obtained "entre el día 1 de septiembre de 2011 y el día 31 de
               // diciembre de 2012" (Manual práctico de Renta 2022, Castilla y León, por
               // adquisición de vivienda de nueva construcción): a later one gives nothing.
               {QDate(2012, 12, 31), 5000, 3}, {QDate(2013, 1, 1), 0, 0},    {"15/03/2020", 0, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.fecha.toString().toStdString());
    Nueva();
    FilaMemoria f = FilaLeon(3, "D", "C");
    f.Poner("AdquisicionVivNuevaLeon", 5000).Poner("FechaProyectoViviendaLeon", k.fecha);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_NUEVA_LEON, 0), k.importe);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_NUEVA_LEON, 1), k.importe);  // unscaled
    EXPECT_EQ(C(casilla::CONTADOR_VIVIENDA_NUEVA_LEON, 0), k.contador);
  }
}

TEST_F(CastillaLeon, ADateThatIsNoDateEndsTheRow) {
  FilaMemoria f = FilaLeon(3, "D", ".");
  f.Poner("AdquisicionVivNuevaLeon", 5000).Poner("FechaProyectoViviendaLeon", "mañana");
  // The two amounts stand on either side of the date in the loading order. The environmental works
  // are taken before the date is read, and the rehabilitation afterwards, so together they show
  // the point where the row stops.
  f.Poner("EnergeticosCastillaLeon", 1000).Poner("RehabilitacionAlquilerLeon", 2000);
  QStringList rutinas;
  GuionErrores guion;
  // The row is reported twice, so two answers have to be queued before Repartir runs. Each one
  // notes the routine named in the report.
  for (int i = 0; i < 2; ++i) guion.Informe([&](const GuionErrores::Entrada& d) { rutinas << d.rutina; });
  Repartir(f);
  EXPECT_EQ(rutinas, QStringList({"Deducciones autonómicas", "Deducciones autonómicas"}));
  EXPECT_EQ(C(casilla::DED_MEDIOAMBIENTE_LEON, 0), 1000);  // loaded before the date
  EXPECT_EQ(C(casilla::DED_VIVIENDA_NUEVA_LEON, 0), 0);
  EXPECT_EQ(C(casilla::DED_REHABILITACION_ALQUILER_LEON, 0), 0);
}

TEST_F(CastillaLeon, RowFieldsReachTheirBoxes) {
  FilaMemoria f = FilaLeon(9, "D", "C");
  f.Poner("AdopcionNacionalLeon", 1).Poner("AdopcionInternacionalCastillaLeon", 2);
  f.Poner("NumeroHijosPartoMultipleLeon", 3).Poner("DonacionesLeon", 1000).Poner("RestauracionLeon", 600);
  f.Poner("EnergeticosCastillaLeon", 800).Poner("PartoMultipleEjerAnteriorLeon", "Sí");
  f.Poner("RehabilitacionAlquilerLeon", 400).Poner("DedFamiliaresPendientesLeon", 100);
  f.Poner("DedFamiliaresPendientes2Leon", 200).Poner("DedFamiliaresPendientes3Leon", 300);
  f.Poner("FomentoEmprendimientoLeon", 5000).Poner("FomentoInvestigacionLeon", 700);
  f.Poner("MovilidadSostenibleLeon", 30000);
  Repartir(f);
  struct {
    int columna;
    double parte;
  } columnas[] = {{0, 1}, {1, 0.5}, {2, 0.5}};
  for (const auto& k : columnas) {
    SCOPED_TRACE(k.columna);
    const int col = k.columna;
    // Scales first and rounds afterwards with RedondearImporte, so the expected half is rounded to
    // the same precision as an amount.
    const auto parte = [&k](double v) { return RedondearImporte(Currency::DesdeDouble(v * k.parte)); };
    EXPECT_EQ(C(casilla::DED_ADOPCION_LEON, col), parte(784));
    // International adoptions are loaded as a number of children, not as money: 2 in the joint
    // column and 1 for each spouse. Finales turns the number into an amount later. National
    // adoptions are loaded as money at once, 784 for one child.
    EXPECT_EQ(C(casilla::DED_ADOPCION_INTERNACIONAL_LEON, col), parte(2));
    EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_LEON, col), 3);  // unscaled
    EXPECT_EQ(C(casilla::DED_DONACIONES_PATRIMONIO_LEON, col), parte(1000));
    EXPECT_EQ(C(casilla::DONACIONES_LEON, col), parte(1000));
    EXPECT_EQ(C(casilla::DED_INVERSION_PATRIMONIO_LEON, col), parte(600));
    EXPECT_EQ(C(casilla::DED_MEDIOAMBIENTE_LEON, col), parte(800));
    EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_ANTERIOR_LEON, col), parte(901));
    EXPECT_EQ(C(casilla::DED_REHABILITACION_ALQUILER_LEON, col), parte(400));
    EXPECT_EQ(C(casilla::DED_PENDIENTE_2019_LEON, col), parte(100));
    EXPECT_EQ(C(casilla::DED_PENDIENTE_2020_LEON, col), parte(200));
    EXPECT_EQ(C(casilla::DED_PENDIENTE_2021_LEON, col), parte(300));
    EXPECT_EQ(C(casilla::DED_EMPRENDIMIENTO_LEON, col), parte(5000));
    EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, col), parte(5000));
    EXPECT_EQ(C(casilla::ENTIDADES_A_CONTADOR_1, col), 9);
    EXPECT_EQ(C(casilla::DED_INVESTIGACION_LEON, col), parte(700));
    EXPECT_EQ(C(casilla::DED_MOVILIDAD_LEON, col), 30000);  // unscaled
    EXPECT_EQ(C(casilla::MOVILIDAD_LEON_PRECIO, col), 30000);
    EXPECT_EQ(C(casilla::CONTADOR_MOVILIDAD_LEON, col), 9);
    // The mark is the number of owners. Finales needs it to share the cap, since the price itself
    // is loaded whole in each column.
    EXPECT_EQ(C(casilla::MARCA_MOVILIDAD_LEON, col), 2);
  }
  // One owner's vehicle; a row without one ends before the vehicle's boxes.
  Nueva();
  FilaMemoria g = FilaLeon(2, ".", "C");
  g.Poner("MovilidadSostenibleLeon", 20000).Poner("FomentoInvestigacionLeon", 100);
  Repartir(g);
  EXPECT_EQ(C(casilla::MARCA_MOVILIDAD_LEON, 0), 1);
  Nueva();
  FilaMemoria h = FilaLeon(2, "D", ".");
  h.Poner("FomentoInvestigacionLeon", 100);
  Repartir(h);
  EXPECT_EQ(C(casilla::DED_INVESTIGACION_LEON, 1), 100);
  EXPECT_EQ(C(casilla::CONTADOR_MOVILIDAD_LEON, 1), 0);
  EXPECT_EQ(C(casilla::MARCA_MOVILIDAD_LEON, 1), 0);
}

// ---- Final computing ----

// The research donations share the tenth too: "la base máxima conjunta de las tres deducciones"
// (art. 9; Manual práctico de Renta 2022, Castilla y León, fomento de la investigación).
TEST_F(CastillaLeon, HeritageDonationsInvestmentsAndResearchShareATenthOfTheBase) {
  // The tenth is used up in a fixed order: donations, investments, research, each at 15 %. On a
  // base of 40,000 there is room for 4000: the donations take 3000 and give 450, and the
  // investments find 1000 left of their 2000 and give 150. Research alone is cut from 5000 to 4000
  // and gives 600. The two defaulted members let the cases without research leave it out.
  struct Caso {
    Currency base, donaciones, inversiones, deduccionDonaciones, deduccionInversiones;
    Currency investigacion = 0, deduccionInvestigacion = 0;
  } casos[] = {{40000, 3000, 2000, 450, 150},
               {10000, 3000, 2000, 150, 0},
               {18900, 1000, 0, 150, 0},
               {10000, 500, 300, 75, 45, 1000, 30},  // 1,000 of base: 500, 300 and the 200 left
               {10000, 1000, 0, 150, 0, 1000, 0},
               {40000, 0, 0, 0, 0, 5000, 600}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.ADouble());
    Nueva();
    Base(1, k.base);
    // Large bases would exceed the family limit of 18,900. The regional minimum brings them down:
    // 40,000 less 30,000 leaves 10,000, while the tenth is still measured on 40,000.
    C(casilla::RES_MIN_TOTAL_AUT, 1) =
        k.base.ADouble() > 18900 ? k.base - 10000 : Currency();  // family base within the limit
    C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1) = k.donaciones;
    C(casilla::DED_INVERSION_PATRIMONIO_LEON, 1) = k.inversiones;
    C(casilla::DED_INVESTIGACION_LEON, 1) = k.investigacion;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1), k.deduccionDonaciones);
    EXPECT_EQ(C(casilla::DED_INVERSION_PATRIMONIO_LEON, 1), k.deduccionInversiones);
    EXPECT_EQ(C(casilla::DED_INVESTIGACION_LEON, 1), k.deduccionInvestigacion);
    // No regional quota is set in this test, so the total also shows that these deductions are
    // granted without one.
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_LEON, 1),
              k.deduccionDonaciones + k.deduccionInversiones + k.deduccionInvestigacion);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), C(casilla::DED_AUTONOMICAS_LEON, 1));
  }
}

TEST_F(CastillaLeon, AFamilyBaseAboveTheLimitClearsTheFamilyDeductions) {
  // The limit itself still passes and a cent more clears the family deductions. What is granted at
  // 18,900 shows the rates on 1000: 15 % for the dwelling, 20 % for the rent, 30 % for child care.
  for (Currency base : {18900_eur, 18900.01_eur}) {
    SCOPED_TRACE(base.ADouble());
    Nueva();
    C(casilla::DA_BASES, 1) = base;
    C(casilla::BASES_SOMETIDAS, 1) = 40000;
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 5000;
    C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1) = 1000;
    C(casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, 1) = 1000;
    C(casilla::DED_ALQUILER_JOVENES_LEON, 1) = 1000;
    C(casilla::DED_EMPLEADOS_HOGAR_LEON, 1) = 1000;
    C(casilla::DED_ADOPCION_INTERNACIONAL_LEON, 1) = 1;
    C(casilla::DED_ADOPCION_LEON, 1) = 784;  // a national adoption: within the limits too (arts. 4.5 and 10)
    C(casilla::DED_DISCAPACIDAD_LEON, 1) = 300;
    C(casilla::DED_CUIDADO_HIJOS_LEON, 1) = 1000;
    C(casilla::DED_NACIMIENTO_FAMILIA_LEON, 1) = 1010;
    C(casilla::CONTADOR_ARRENDADOR_1, 1) = 4;
    const bool pasa = base == 18900;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1), pasa ? 150 : 0);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, 1), pasa ? 150 : 0);
    EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_LEON, 1), pasa ? 200 : 0);
    EXPECT_EQ(C(casilla::DED_EMPLEADOS_HOGAR_LEON, 1), pasa ? 150 : 0);
    // One international adoption becomes 3625, and the 784 of the national one is added into the
    // same box, so the limit clears them together.
    EXPECT_EQ(C(casilla::DED_ADOPCION_INTERNACIONAL_LEON, 1), pasa ? 3625 + 784 : 0);
    EXPECT_EQ(C(casilla::DED_DISCAPACIDAD_LEON, 1), pasa ? 300 : 0);
    EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_LEON, 1), pasa ? 300 : 0);  // the household employee's option
    // The base of the child care stays recorded even when the limit takes the deduction away.
    EXPECT_EQ(C(casilla::BASE_CUIDADO_HIJOS_EMPLEADA_LEON, 1), 1000);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_LEON, 1),
              pasa ? 1010 : 0);  // the member walk's amount when the loader had none
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), pasa ? 4 : 0);     // the shared rent boxes cleared
  }
}

TEST_F(CastillaLeon, ChildCareOptions) {
  // The nursery expenses are cut to 1320 before the grants come off: 2000 becomes 1320, less 500
  // gives 820. The order matters in the fourth case, where 2000 less 1500 would leave 500 but 1320
  // less 1500 leaves nothing. For a household employee the deduction is 30 %, 150 on 500, and
  // stops at 322 where 1500 would give 450.
  struct Caso {
    const char* nombre;
    Currency guarderia, gastos, ayudas, deduccion;
  } casos[] = {
      {"nursery above the cap", 1, 2000, 500, 820},
      {"nursery within the cap", 1, 1000, 500, 500},
      {"grants as large as the expenses", 1, 1000, 1000, 0},
      {"grants above the cap", 1, 2000, 1500, 0},
      {"household employee", 0, 1500, 0, 322},
      {"household employee, a small amount", 0, 500, 0, 150},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    Base(1, 15000);
    // The quota is far above the amounts, because family deductions are applied within it and a
    // small one would hide the cap being tested.
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 5000;
    C(casilla::MARCA_GUARDERIA_LEON, 1) = k.guarderia;
    C(casilla::DED_CUIDADO_HIJOS_LEON, 1) = k.gastos;
    C(casilla::RES_DED_GUARDERIA, 1) = k.ayudas;
    C(casilla::NIF_GUARDERIA_LEON, 1) = 123;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_LEON, 1), k.deduccion);
    EXPECT_EQ(
        C(k.guarderia == 1 ? casilla::BASE_CUIDADO_HIJOS_GUARDERIA_LEON : casilla::BASE_CUIDADO_HIJOS_EMPLEADA_LEON, 1),
        k.gastos);
    if (k.guarderia == 1) EXPECT_EQ(C(casilla::TOPE_GUARDERIA_LEON, 1), k.deduccion);
    // The number is kept with a deduction and emptied without one, as when the grants equal the
    // expenses.
    if (k.guarderia == 1) EXPECT_EQ(C(casilla::NIF_GUARDERIA_LEON, 1), k.deduccion.EsCero() ? 0 : 123);
    EXPECT_EQ(C(casilla::DED_FAMILIA_APLICADA_LEON, 1), k.deduccion);  // a family deduction within the quota
  }
}

TEST_F(CastillaLeon, RatesAndCapsOfTheOtherDeductions) {
  // Rents are cut in the result: 20 % of 3000 is 600 and stops at 459, 25 % is 750 and stops at
  // 612. Environmental works and rural dwellings are cut in the base instead: 30,000 counts as
  // 20,000 and gives 3000 at 15 %. The detail box is a second box to check, and 0 means that the
  // case has none.
  struct Caso {
    const char* nombre;
    int casilla;
    Currency importe, deduccion;
    int detalle;
    Currency enDetalle;
  } casos[] = {
      {"rent at 20 %", casilla::DED_ALQUILER_JOVENES_LEON, 3000, 459, casilla::ALQUILER_DEDUCCION, 3000},
      {"rent at 25 %", casilla::ALQUILER_JOVENES_RURAL_LEON, 3000, 612, casilla::ALQUILER_DEDUCCION, 3000},
      {"rent at 20 % below the cap", casilla::DED_ALQUILER_JOVENES_LEON, 1000, 200, casilla::DED_ALQUILER_AUTONOMICA,
       200},
      {"employee contributions", casilla::DED_EMPLEADOS_HOGAR_LEON, 3000, 300, 0, 0},
      {"environmental works", casilla::DED_MEDIOAMBIENTE_LEON, 30000, 3000, casilla::BASE_MEDIOAMBIENTE_LEON, 20000},
      {"research donations", casilla::DED_INVESTIGACION_LEON, 1000, 150, 0, 0},
      {"entrepreneurship", casilla::DED_EMPRENDIMIENTO_LEON, 60000, 10000, casilla::ACCIONES_DETALLE, 10000},
      {"rural dwellings to let", casilla::DED_REHABILITACION_ALQUILER_LEON, 30000, 3000,
       casilla::BASE_REHABILITACION_ALQUILER_LEON, 20000},
      {"a new dwelling", casilla::DED_VIVIENDA_NUEVA_LEON, 10000, 678, 0, 0},
      {"twins", casilla::DED_PARTO_MULTIPLE_LEON, 2, 505, 0, 0},
      {"triplets", casilla::DED_PARTO_MULTIPLE_LEON, 3, 1010, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    Base(1, 15000);
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 20000;
    C(k.casilla, 1) = k.importe;
    // A case on this box also gets a birth amount of 1010. The twins' 505 is half of 1010 and the
    // triplets' 1010 the whole of it.
    if (k.casilla == 746) C(casilla::DED_NACIMIENTO_LEON, 1) = 1010;
    Finales(1);
    // For box 1416 the deduction comes out in the box of the young tenants' rent. In the other
    // cases it replaces the amount in the box that was filled.
    EXPECT_EQ(C(k.casilla == 1416 ? casilla::DED_ALQUILER_JOVENES_LEON : k.casilla, 1), k.deduccion);
    if (k.detalle) EXPECT_EQ(C(k.detalle, 1), k.enDetalle);
  }
}

TEST_F(CastillaLeon, SustainableMobilityCapSharedAmongItsOwners) {
  // 15 % of 30,000 is 4500 and the cap is 4000. The joint column gets the whole cap however many
  // owners there are, whereas an individual column divides it by the owners: 4000 / 2 = 2000.
  struct Caso {
    const char* nombre;
    int columna;
    Currency personas, deduccion;
  } casos[] = {
      {"a married couple's joint column, two owners", 0, 2, 4000},
      {"the joint column, one owner", 0, 1, 4000},
      {"an individual column, two owners", 1, 2, 2000},
      {"an individual column, one owner", 1, 1, 4000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    // A base of 50,000 is well above the family limit, so the results also show that the limit
    // does not touch this deduction.
    Base(k.columna, 50000);
    C(casilla::DED_MOVILIDAD_LEON, k.columna) = 30000;
    C(casilla::MARCA_MOVILIDAD_LEON, k.columna) = k.personas;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_MOVILIDAD_LEON, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_LEON, k.columna), k.deduccion);
  }
}

// The family deductions, pending and of the year, on the quota the other deductions leave.
TEST_F(CastillaLeon, PendingThenCurrentFamilyDeductionsWithinTheRemainingQuota) {
  Base(1, 15000);
  // Of the 1200, the research takes 150 and the state deduction 50, which leaves 1000 for the
  // family. The pending amounts come first, oldest first: 300, 500 and then 200 of the 400.
  // Nothing is left for the year's own 901 + 500, so 1401 stays pending.
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1200;
  C(casilla::DED_INVESTIGACION_LEON, 1) = 1000;  // research donations: 150
  C(casilla::RES_DED_RIC_AUT, 1) = 50;      // a state deduction's regional part
  C(casilla::DED_PENDIENTE_2019_LEON, 1) = 300;
  C(casilla::DED_PENDIENTE_2020_LEON, 1) = 500;
  C(casilla::DED_PENDIENTE_2021_LEON, 1) = 400;
  C(casilla::DED_PARTO_MULTIPLE_ANTERIOR_LEON, 1) = 901;
  C(casilla::DED_FAMILIA_NUMEROSA_LEON, 1) = 500;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_PENDIENTE_APLICADA_LEON, 1), 1000);
  // These two boxes hold what is still left of their year after the application: nothing of 2020,
  // and 400 less 200 for 2021. The third part of this test makes it plain, as its untouched 50 of
  // 2020 appears here in full.
  EXPECT_EQ(C(casilla::DED_PENDIENTE_2020_APLICADA_LEON, 1), 0);
  EXPECT_EQ(C(casilla::DED_PENDIENTE_2021_APLICADA_LEON, 1), 200);
  EXPECT_EQ(C(casilla::DED_FAMILIA_APLICADA_LEON, 1), 0);
  EXPECT_EQ(C(casilla::DED_PENDIENTE_2022_LEON, 1), 1401);
  EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_ANTERIOR_LEON, 1), 901);  // the deductions keep their amounts
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_LEON, 1), 500);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_LEON, 1), 1150);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 1150);

  // Room for the pending amounts and part of the year's: the rest of the year's stays pending.
  Nueva();
  Base(1, 15000);
  // The pending 300 leaves 1200 of the quota, and the year's 1401 takes that much and carries 201.
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1500;
  C(casilla::DED_PENDIENTE_2019_LEON, 1) = 300;
  C(casilla::DED_PARTO_MULTIPLE_ANTERIOR_LEON, 1) = 901;
  C(casilla::DED_FAMILIA_NUMEROSA_LEON, 1) = 500;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_PENDIENTE_APLICADA_LEON, 1), 300);
  EXPECT_EQ(C(casilla::DED_FAMILIA_APLICADA_LEON, 1), 1200);
  EXPECT_EQ(C(casilla::DED_PENDIENTE_2022_LEON, 1), 201);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_LEON, 1), 1500);

  // A 2019 rest larger than the room is applied up to it and the rest is not carried.
  Nueva();
  Base(1, 15000);
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 100;
  C(casilla::DED_PENDIENTE_2019_LEON, 1) = 300;
  C(casilla::DED_PENDIENTE_2020_LEON, 1) = 50;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_PENDIENTE_APLICADA_LEON, 1), 100);
  EXPECT_EQ(C(casilla::DED_PENDIENTE_2020_APLICADA_LEON, 1), 50);
  EXPECT_EQ(C(casilla::DED_PENDIENTE_2021_APLICADA_LEON, 1), 0);
}

TEST_F(CastillaLeon, ABirthOfNoDeductionClearsItsDetails) {
  Base(1, 15000);
  // The details are filled with no birth amount behind them, neither loaded nor from the walk over
  // the members, which is the condition for emptying them.
  C(casilla::NIVEL_NACIMIENTO_LEON, 1) = 2;
  C(casilla::ORDEN_NACIMIENTO_LEON, 1) = 3;
  C(casilla::ORDEN_NACIMIENTO_LEON_2, 1) = 3;
  Finales(1);
  EXPECT_EQ(C(casilla::NIVEL_NACIMIENTO_LEON, 1), 0);
  EXPECT_EQ(C(casilla::ORDEN_NACIMIENTO_LEON, 1), 0);
  EXPECT_EQ(C(casilla::ORDEN_NACIMIENTO_LEON_2, 1), 0);
}

TEST_F(CastillaLeon, TheEarlierEdition) {
  // Replaces just the law. The checks below rely on it from the first call of Finales to the last
  // row loaded.
  e.LeyEjercicio = LeyDeEjercicio(2021);
  ASSERT_NE(e.LeyEjercicio, nullptr);
  // The vehicle's cap is not shared among its owners.
  Base(0, 50000);
  // 30,000 at 15 % gives 4500 in full, with two owners marked.
  C(casilla::DED_MOVILIDAD_LEON, 0) = 30000;
  C(casilla::MARCA_MOVILIDAD_LEON, 0) = 2;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_MOVILIDAD_LEON, 0), 4500);
  // The family base subtracts the state minimum.
  C(casilla::DA_BASES, 1) = 25000;
  // The two minimums are chosen to tell them apart. 25,000 less the regional 10,000 would be
  // within 18,900, but less the state 5000 it is 20,000 and nothing is granted. With 7000 it is
  // 18,000 and the donation gives 150.
  C(casilla::RES_MIN_TOTAL_AUT, 1) = 10000;
  C(casilla::RES_MIN_TOTAL, 1) = 5000;
  C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1) = 1000;
  C(casilla::BASES_SOMETIDAS, 1) = 25000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1), 0);
  C(casilla::RES_MIN_TOTAL, 1) = 7000;
  // The previous Finales left zero in this box, so the donation has to be entered again before the
  // second call.
  C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1) = 1000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_DONACIONES_PATRIMONIO_LEON, 1), 150);
  // The small municipalities' birth amounts of that year.
  FilaMemoria f = FilaLeon(1, "D", "C");
  f.Poner("HijosLeon", 1).Poner("NumeroOrdenLeon", 2).Poner("Municipio5000Leon", "Sí");
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_LEON, 0), 1991.25_eur);
}

}  // namespace
}  // namespace vex::prueba
