/*
 * Checks La Rioja's regional deductions in two stages, with round figures put in and box values
 * read back. In the first, FilaRioja builds a row, Repartir spreads it over the boxes of column 0
 * (joint) and column 1 (individual), and several deductions are already worked out while it loads.
 * In the second, a test fills the boxes by hand and calls Previas, which applies rates, caps and
 * income limits; Finales runs after it and clears other communities' boxes. Ages, the spouse flag
 * and the boxes live in the fixture's shared state, so a loop that loads or fills anew calls Nueva
 * before doing so.
 */
#include "calc/regional/rioja.h"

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

// By default the row belongs to the declarant alone: "D" first and "." for no second owner, while
// "D" with "C" makes it a row of both. The field names are plain strings repeated in the Poner
// calls below, so the compiler does not notice when one side is renamed without the other.
FilaMemoria FilaRioja(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  FilaMemoria f = FilaCon(
      {"HijosRioja", "NumeroOrdenRioja", "PartoMultipleRioja", "Vivienda1Rioja", "RehabilitacionRioja", "Vivienda2Rioja",
       "CodigoMunicipioRioja", "RehabilitacionDiscapacitadosRioja", "ViviendaPequenosMunicipiosRioja",
       "GastosEscuelasRioja", "GastosEscuelasRestoMunicipiosRioja", "DiasAcogimientoRioja", "VehiculosElectricosRioja",
       "BicicletaElectricaRioja", "GastosInternetRioja", "InternetIncrementadoRioja", "GastosSuministrosRioja",
       "TipoGastoSuministrosRioja", "ViviendaHabitualJovenesRioja", "AlquilerRioja", "BicicletasNormalesrRioja",
       "FamiliaresCOVIDRioja", "NIF", "DonacionPHistoricoRioja", "DonacionECulturalesRioja", "MesesHijos03AnosRioja"},
      contador, p1, p2);
  return f;
}

// The spouse is 40, too old for the young people's deductions, so a case that needs two young
// owners has to lower EdadConyuge itself.
class Rioja : public Regional {
 protected:
  Rioja() {
    e.ComunidadDeclarante = 16;
    e.EdadConyuge = 40;
  }
};

// ---- Loading ----

TEST_F(Rioja, BirthsByTheRowsOrder) {
  // The row's order prices every child in it: 600 for a first, 750 for a second, 900 for a third.
  // A multiple birth adds 60 per child, so 750 + 60 = 810, and the twins of order three take 2 x
  // 900 = 1800 because their row says "No".
  struct Caso {
    const char* nombre;
    int hijos, orden;
    const char* multiple;
    Currency importe;
    int contador;
  } casos[] = {
      {"a second child of a multiple birth", 1, 2, "Sí", 810, casilla::NACIMIENTOS_ORDEN_2_AUT},
      {"a first child", 1, 1, "No", 600, casilla::NACIMIENTOS_ORDEN_1_AUT},
      {"twins of order three", 2, 3, "No", 1800, casilla::NACIMIENTOS_ORDEN_3_AUT},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    FilaMemoria f = FilaRioja();
    f.Poner("HijosRioja", k.hijos).Poner("NumeroOrdenRioja", k.orden).Poner("PartoMultipleRioja", k.multiple);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_RIOJA, 0), k.importe);
    // The counter of the row's own order receives the number of children, so the twins put 2 in
    // the third-child counter and nothing is credited to the second.
    EXPECT_EQ(C(k.contador, 0), k.hijos);
    EXPECT_EQ(C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT, 0), 2);
    EXPECT_EQ(C(casilla::MARCA_PARTO_MULTIPLE, 0), QString(k.multiple) == "Sí" ? Currency(1) : Currency());
  }
}

TEST_F(Rioja, TheYoungOwnersPartOfTheDwelling) {
  // An outlay is divided among the owners and only the young ones' part reaches the young people's
  // boxes: with one of two owners young, 10000 leaves 5000 and 8000 leaves 4000. When neither is
  // young, the deduction's base stays at 0 but the detail box still takes the whole 10000.
  struct Caso {
    const char* nombre;
    int edadDeclarante, edadConyuge;
    const char *p1, *p2;
    Currency vivienda, detalle, rehabJoven, rehabOtros;
  } casos[] = {
      {"the young declarant's row", 30, 40, "D", ".", 10000, 10000, 8000, 8000},
      {"the older spouse's row", 30, 40, "C", ".", 0, 0, 0, 0},
      {"a row of both, one young", 30, 40, "D", "C", 5000, 5000, 4000, 4000},
      {"both young", 30, 30, "D", "C", 10000, 10000, 8000, 0},
      {"neither young", 40, 40, "D", "C", 0, 10000, 0, 8000},
      {"a blank owner counts as nobody", 30, 40, "D", " ", 10000, 10000, 8000, 8000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    // The ages have to be in place before Repartir, because the young owners' part is settled
    // while the row loads and not in Previas.
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    FilaMemoria f = FilaRioja(1, k.p1, k.p2);
    f.Poner("Vivienda1Rioja", 10000).Poner("RehabilitacionRioja", 8000).Poner("DiasAcogimientoRioja", 200);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_RIOJA, 0), k.vivienda);
    EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_BASE_RIOJA, 0), k.detalle);
    EXPECT_EQ(C(casilla::REHABILITACION_JOVENES_RIOJA, 0), k.rehabJoven);
    EXPECT_EQ(C(casilla::DED_REHABILITACION_VIVIENDA_RIOJA, 0), k.rehabOtros);
    // The full outlay is kept here whoever the owners are, even for the older spouse's row, whose
    // other dwelling boxes stay at zero.
    EXPECT_EQ(C(casilla::REHABILITACION_RIOJA, 0), 8000);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_ADOPCION_RIOJA, 0), 300);  // the row goes on after the young owner's part
  }
}

// An empty second owner must not cut the loading short. The fields checked come late in the row:
// 600 of internet at 30% gives 180, the rent gives the 400 of a small municipality, and twelve
// months give 1200.
TEST_F(Rioja, ARowWithABlankOwnerLoadsItsLaterFields) {
  e.EdadConyuge = 40;
  FilaMemoria f = FilaRioja(1, "D", "");
  f.Poner("GastosInternetRioja", 600).Poner("AlquilerRioja", 6000).Poner("CodigoMunicipioRioja", 26001);
  f.Poner("MesesHijos03AnosRioja", 12);
  Repartir(f);
  EXPECT_EQ(C(casilla::INTERNET_JOVENES_RIOJA, 0), 600);
  EXPECT_EQ(C(casilla::DED_INTERNET_JOVENES_RIOJA, 0), 180);
  EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_RIOJA, 0), 400);
  EXPECT_EQ(C(casilla::DED_HIJOS_0_3_RIOJA, 0), 1200);
}

// Loading the same row twice shows which boxes add up and which keep the last value. The joint
// column takes 2 x 3000 = 6000 for the second dwelling and the individual one half of it, 3000,
// since the row belongs to both. Fostering for 120 days gives 150 a row, so 300 jointly and 150
// individually.
TEST_F(Rioja, DwellingsSchoolsFosteringAndVehicles) {
  FilaMemoria f = FilaRioja(5, "D", "C");
  f.Poner("Vivienda2Rioja", 3000).Poner("CodigoMunicipioRioja", 26002).Poner("RehabilitacionDiscapacitadosRioja", 2000);
  f.Poner("ViviendaPequenosMunicipiosRioja", 4000).Poner("GastosEscuelasRioja", 1000);
  f.Poner("GastosEscuelasRestoMunicipiosRioja", 800).Poner("DiasAcogimientoRioja", 120);
  f.Poner("VehiculosElectricosRioja", 30000).Poner("BicicletaElectricaRioja", 1000);
  Repartir(f);
  // A different counter for the second load lets the checks tell the rows apart: 5 must stay with
  // the first slot, while 6 goes to the second slot and to the boxes that keep the latest row.
  f.Poner("Contador", 6);
  Repartir(f);
  struct {
    int columna;
    Currency segunda, discapacidad, pequenos, escuela, escuelaFila, escuelaResto, acogimiento, coche, vehiculos;
  } casos[] = {{0, 6000, 4000, 8000, 2000, 1000, 800, 300, 60000, 600},
               {1, 3000, 2000, 4000, 1000, 500, 400, 150, 30000, 600}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_SEGUNDA_VIVIENDA_RURAL_RIOJA, k.columna), k.segunda);
    EXPECT_EQ(C(casilla::MUNICIPIO_SEGUNDA_VIVIENDA_RIOJA, k.columna), 26002);
    EXPECT_EQ(C(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, k.columna), k.discapacidad);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA, k.columna), k.pequenos);
    EXPECT_EQ(C(casilla::VIVIENDA_PEQUENOS_MUNICIPIOS_BASE_RIOJA, k.columna), k.pequenos);
    EXPECT_EQ(C(casilla::MUNICIPIO_VIVIENDA_RIOJA, k.columna), 26002);
    EXPECT_EQ(C(casilla::DED_ESCUELAS_PERSONAL_RIOJA, k.columna), k.escuela);
    // Rows are counted whole in both columns; only the amounts are halved for an individual.
    EXPECT_EQ(C(casilla::FILAS_ESCUELAS_RIOJA, k.columna), 2);
    EXPECT_EQ(C(casilla::MUNICIPIO_ESCUELAS_RIOJA, k.columna), 26002);
    EXPECT_EQ(C(casilla::MUNICIPIO_ESCUELAS_RIOJA_COPIA, k.columna), 26002);
    EXPECT_EQ(C(casilla::CONTADOR_ESCUELAS_PERSONAL_RIOJA, k.columna), 6);
    EXPECT_EQ(C(casilla::ESCUELAS_RIOJA_1, k.columna), k.escuelaFila);  // the first row's slot
    EXPECT_EQ(C(casilla::ESCUELAS_RIOJA_1_CONTADOR, k.columna), 5);
    EXPECT_EQ(C(casilla::ESCUELAS_RIOJA_2, k.columna), k.escuelaFila);  // the later rows' slot
    EXPECT_EQ(C(casilla::ESCUELAS_RIOJA_2_CONYUGE, k.columna), 1);             // a spouse shares the child
    EXPECT_EQ(C(casilla::ESCUELAS_RIOJA_2_CONTADOR, k.columna), 6);
    EXPECT_EQ(C(casilla::HIJOS_ESCUELAS_RIOJA, k.columna), 2);
    EXPECT_EQ(C(casilla::CONTADOR_ESCUELAS_RIOJA, k.columna), 6);
    EXPECT_EQ(C(casilla::ESCUELAS_RESTO_RIOJA_1, k.columna), k.escuelaResto);
    EXPECT_EQ(C(casilla::ESCUELAS_RESTO_RIOJA_2, k.columna), k.escuelaResto);
    EXPECT_EQ(C(casilla::ESCUELAS_RESTO_RIOJA_1_CONTADOR, k.columna), 5);
    EXPECT_EQ(C(casilla::ESCUELAS_RESTO_RIOJA_2_CONTADOR, k.columna), 6);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_ADOPCION_RIOJA, k.columna), k.acogimiento);
    EXPECT_EQ(C(casilla::VEHICULOS_ELECTRICOS_RIOJA, k.columna), k.coche);
    EXPECT_EQ(C(casilla::BICICLETA_ELECTRICA_RIOJA, k.columna), 0);  // a row with a car loads no bicycle
    // The car's base is halved in the individual column, 60000 against 30000, yet the deduction is
    // 600 in both.
    EXPECT_EQ(C(casilla::DED_VEHICULOS_ELECTRICOS_RIOJA, k.columna), k.vehiculos);
  }
}

// Two thresholds decide the amount, each tested on both sides: 183 days give 300, 91 to 182 days
// give 150, and 90 days give nothing.
TEST_F(Rioja, FosteringByTheDays) {
  struct Caso {
    int dias;
    Currency importe;
  } casos[] = {{183, 300}, {182, 150}, {91, 150}, {90, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.dias);
    Nueva();
    FilaMemoria f = FilaRioja();
    f.Poner("DiasAcogimientoRioja", k.dias);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_ADOPCION_RIOJA, 0), k.importe);
  }
  // An electric bicycle alone has its own cap.
  FilaMemoria f = FilaRioja();
  // No Nueva is needed before this row, as the cases above loaded only days of fostering and left
  // the vehicle boxes empty.
  f.Poner("BicicletaElectricaRioja", 2000);
  Repartir(f);
  EXPECT_EQ(C(casilla::BICICLETA_ELECTRICA_RIOJA, 0), 2000);
  EXPECT_EQ(C(casilla::DED_VEHICULOS_ELECTRICOS_RIOJA, 0), 225);
}

// Internet is deducted at 30%, or 40% at the increased rate: 600 gives 180 or 240. Supplies go by
// their kind: 1000 gives 200 for "2" and 250 for "3", and any other text tried here, empty or "9",
// falls back to 15%. Only the young owners' part counts, so one young spouse of two leaves 300 and
// 500 as bases, hence 90 and 75.
TEST_F(Rioja, EmancipatedYoungPeoplesExpenses) {
  struct Caso {
    const char* nombre;
    bool conyuge;
    int edadDeclarante, edadConyuge, columna;
    const char *p1, *p2, *incrementado, *tipo;
    // This and baseInternet are box numbers, not amounts, because the rate or kind of the row
    // decides which box holds the base; the Currency after each is the value expected in it.
    int baseInternet;
    Currency internet, deduccionInternet, municipioInternet;
    int baseSuministros;
    Currency suministros, deduccionSuministros, municipioSuministros;
  } casos[] = {
      {"both young, increased rate", true, 30, 30, 0, "D", "C", "Sí", "2", casilla::INTERNET_JOVENES_INCREMENTADO_RIOJA,
       600, 240, 26003, casilla::SUMINISTROS_JOVENES_2_RIOJA, 1000, 200, 26003},
      {"alone, kind 3", false, 30, 0, 0, "D", ".", "No", "3", casilla::INTERNET_JOVENES_RIOJA, 600, 180, 0,
       casilla::SUMINISTROS_JOVENES_3_RIOJA, 1000, 250, 0},
      {"one young spouse, half", true, 30, 40, 0, "D", "C", "No", "", casilla::INTERNET_JOVENES_RIOJA, 300, 90, 0,
       casilla::SUMINISTROS_JOVENES_RIOJA, 500, 75, 0},
      {"nobody young", true, 40, 40, 0, "D", "C", "Sí", "2", casilla::INTERNET_JOVENES_INCREMENTADO_RIOJA, 0, 0, 0,
       casilla::SUMINISTROS_JOVENES_2_RIOJA, 0, 0, 0},
      {"a spouse's own column", true, 30, 30, 1, "D", "C", "No", "9", casilla::INTERNET_JOVENES_RIOJA, 300, 90, 0,
       casilla::SUMINISTROS_JOVENES_RIOJA, 500, 75, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = k.conyuge;
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    FilaMemoria f = FilaRioja(1, k.p1, k.p2);
    f.Poner("GastosInternetRioja", 600).Poner("InternetIncrementadoRioja", k.incrementado);
    f.Poner("GastosSuministrosRioja", 1000).Poner("TipoGastoSuministrosRioja", k.tipo);
    f.Poner("CodigoMunicipioRioja", 26003);
    Repartir(f);
    EXPECT_EQ(C(k.baseInternet, k.columna), k.internet);
    EXPECT_EQ(C(casilla::DED_INTERNET_JOVENES_RIOJA, k.columna), k.deduccionInternet);
    // The municipality is recorded only where the increased rate was really granted: a "No" leaves
    // it at 0, and so does a "Sí" when nobody is young.
    EXPECT_EQ(C(casilla::MUNICIPIO_INTERNET_RIOJA, k.columna), k.municipioInternet);
    EXPECT_EQ(C(k.baseSuministros, k.columna), k.suministros);
    EXPECT_EQ(C(casilla::DED_SUMINISTROS_JOVENES_RIOJA, k.columna), k.deduccionSuministros);
    EXPECT_EQ(C(casilla::MUNICIPIO_SUMINISTROS_RIOJA, k.columna), k.municipioSuministros);
  }
  e.HayConyuge = true;
}

// Age decides whether there is a deduction at all, and the municipality only how much the rent
// gives: 400 in a small one, 300 elsewhere. The dwelling's 1350 is the same in both places.
TEST_F(Rioja, TheYoungPeoplesDwellingAndRent) {
  struct Caso {
    const char* nombre;
    int edad;
    Currency municipio, vivienda, alquiler, deduccion;
  } casos[] = {
      {"young, small municipality", 30, 26004, 1350, 6000, 400},
      {"young, elsewhere", 30, 0, 1350, 6000, 300},
      {"aged 40", 40, 26004, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = false;
    Nueva();
    e.EdadDeclarante = k.edad;
    e.EdadConyuge = 0;
    FilaMemoria f = FilaRioja(2);
    f.Poner("ViviendaHabitualJovenesRioja", 20000).Poner("AlquilerRioja", 6000).Poner("CodigoMunicipioRioja", k.municipio.ADouble());
    Repartir(f);
    // The outlay is stored even for the declarant aged 40; only the deduction derived from it is
    // refused.
    EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_36_BASE_RIOJA, 0), 20000);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_36_RIOJA, 0), k.vivienda);
    EXPECT_EQ(C(casilla::MUNICIPIO_ALQUILER_RIOJA, 0), k.municipio);
    EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 0), k.alquiler);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), k.alquiler);
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, 0), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_RIOJA, 0), k.deduccion);
    // Unlike MUNICIPIO_ALQUILER_RIOJA, which keeps the row's code at any age tried here, this box
    // and the mark below are filled only when the rent itself was accepted.
    EXPECT_EQ(C(casilla::MUNICIPIO_ALQUILER_RIOJA_1, 0), k.alquiler.EsCero() ? Currency() : k.municipio);
    EXPECT_EQ(C(casilla::MARCA_ALQUILER_RIOJA_1, 0), k.alquiler.EsCero() ? Currency() : Currency(1));
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 0), k.alquiler);  // not even the annex for older tenants
  }
  e.HayConyuge = true;
}

// These two expenses do not add up over rows: the second load replaces the first. The same base
// gives a row of both twice what a sole owner gets, 100 against 50 for bicycles and 600 against
// 300 for carers.
TEST_F(Rioja, BicyclesAndCarersTakeTheLastRowWithinTheCoupleCap) {
  struct Caso {
    const char *p1, *p2;
    Currency bicicleta, cuidadores;
  } casos[] = {{"D", "C", 100, 600}, {"D", ".", 50, 300}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.p2);
    Nueva();
    FilaMemoria f = FilaRioja(8, k.p1, k.p2);
    f.Poner("BicicletasNormalesrRioja", 2000).Poner("FamiliaresCOVIDRioja", 9000).Poner("NIF", "12345678Z");
    Repartir(f);
    // The second figures are lower on purpose, so a sum (3000 and 14000) or a maximum (2000 and
    // 9000) would fail the checks as surely as a first row that stayed.
    f.Poner("BicicletasNormalesrRioja", 1000).Poner("FamiliaresCOVIDRioja", 5000);
    Repartir(f);
    EXPECT_EQ(C(casilla::BICICLETAS_BASE_RIOJA, 0), 1000);
    EXPECT_EQ(C(casilla::DED_BICICLETAS_RIOJA, 0), k.bicicleta);
    EXPECT_EQ(C(casilla::MARCA_BICICLETAS_RIOJA, 0), 1);
    EXPECT_EQ(C(casilla::CUIDADORES_COVID_BASE_RIOJA, 0), 5000);
    EXPECT_EQ(C(casilla::DED_CUIDADORES_COVID_RIOJA, 0), k.cuidadores);
    EXPECT_EQ(C(casilla::CONTADOR_CUIDADORES_COVID_RIOJA, 0), 8);
  }
}

// The joint column may hold both donations, 15% of 1000 = 150 and the 500 at which the other one
// stops. The individual column keeps just the larger, so the 150 is dropped and the 500 stays.
TEST_F(Rioja, OneCulturalDonationPerIndividualReturn) {
  FilaMemoria f = FilaRioja(1, "D", ".");
  f.Poner("DonacionPHistoricoRioja", 1000).Poner("DonacionECulturalesRioja", 4000);
  Repartir(f);
  EXPECT_EQ(C(casilla::DONACION_PATRIMONIO_HISTORICO_RIOJA, 0), 1000);
  EXPECT_EQ(C(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA, 0), 150);
  EXPECT_EQ(C(casilla::DONACION_EMPRESAS_CULTURALES_RIOJA, 0), 4000);
  EXPECT_EQ(C(casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA, 0), 500);
  EXPECT_EQ(C(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA, 1), 0);
  EXPECT_EQ(C(casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA, 1), 500);
  // Equal deductions keep the cultural enterprises'.
  Nueva();
  // Both amounts are large enough to reach the limit of 500, which makes the tie, although the
  // donation to historic heritage is the bigger one.
  f.Poner("DonacionPHistoricoRioja", 4000).Poner("DonacionECulturalesRioja", 3000);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA, 1), 0);
  EXPECT_EQ(C(casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA, 1), 500);
}

// The owners choose the pair of slots: a row of both starts at the box ending in 1, a sole owner's
// row at the one ending in 3. Without a spouse the "C" is ignored and the row counts as the
// declarant's alone. Twelve months give 1200, or 600 as one parent's half.
TEST_F(Rioja, MonthsWithYoungChildrenInASmallMunicipality) {
  struct Caso {
    const char* nombre;
    bool conyuge;
    const char *p1, *p2;
    int columna;
    int casilla;
    Currency importe;
  } casos[] = {
      {"a row of both, individual column", true, "D", "C", 1, casilla::MESES_HIJOS_0_3_RIOJA_1, 600},
      {"a row of both, joint column", true, "D", "C", 0, casilla::MESES_HIJOS_0_3_RIOJA_1, 1200},
      {"the declarant's row", true, "D", ".", 0, casilla::MESES_HIJOS_0_3_RIOJA_3, 1200},
      {"no spouse", false, "D", "C", 0, casilla::MESES_HIJOS_0_3_RIOJA_3, 1200},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    e.HayConyuge = k.conyuge;
    Nueva();
    FilaMemoria f = FilaRioja(1, k.p1, k.p2);
    f.Poner("MesesHijos03AnosRioja", 12).Poner("CodigoMunicipioRioja", 26005);
    Repartir(f);
    EXPECT_EQ(C(casilla::MUNICIPIO_HIJOS_0_3_RIOJA, k.columna), 26005);
    // The months stay at 12 in the individual column too; it is the amount that is halved, not the
    // time.
    EXPECT_EQ(C(k.casilla, k.columna), 12);
    EXPECT_EQ(C(casilla::DED_HIJOS_0_3_RIOJA, k.columna), k.importe);
    // Loading the same row again must move on to the next slot. The check adds 1 to the box
    // number, so it relies on the two slots of a pair being numbered consecutively.
    Repartir(f);
    EXPECT_EQ(C(k.casilla + 1, k.columna), 12);  // the second row's slot
  }
  e.HayConyuge = true;
}

// ---- Early computing ----

TEST_F(Rioja, NurseryPerChildWithinItsCap) {
  // The first child's expenses have a box of their own and the other children share one, with the
  // number of children setting how far the cap stretches. A single child's 5000 stops at 600; the
  // same three children give 1000 jointly but 800 in an individual column.
  struct Caso {
    const char* nombre;
    int columna;
    Currency hijos, primero, otros, deduccion;
  } casos[] = {
      {"three children, joint", 0, 3, 1000, 2000, 1000},
      {"a spouse's own column halves the cap", 1, 3, 1000, 2000, 800},
      {"one child", 0, 1, 5000, 0, 600},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::HIJOS_ESCUELAS_RIOJA, k.columna) = k.hijos;
    C(casilla::ESCUELAS_RESTO_RIOJA_1, k.columna) = k.primero;
    C(casilla::ESCUELAS_RESTO_RIOJA_2, k.columna) = k.otros;
    // Without this mark the nursery deduction would be wiped out. Previas uses it up, which is why
    // it is expected back at 0 afterwards.
    C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO, k.columna) = 1;
    C(casilla::RES_BL_GENERAL, k.columna) = 10000;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_ESCUELAS_INFANTILES_RIOJA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO, k.columna), 0);
  }
  // The staff deduction starts again from the children of the rows.
  Nueva();
  // A stale 5000 that must not survive: the result comes from the 1000 and 4000 in the rows' slots
  // and ends at 900.
  C(casilla::DED_ESCUELAS_PERSONAL_RIOJA, 0) = 5000;
  C(casilla::FILAS_ESCUELAS_RIOJA, 0) = 2;
  C(casilla::ESCUELAS_RIOJA_1, 0) = 1000;
  C(casilla::ESCUELAS_RIOJA_2, 0) = 4000;
  C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO, 0) = 1;
  Previas(0);
  EXPECT_EQ(C(casilla::DED_ESCUELAS_PERSONAL_RIOJA, 0), 900);
  // Without a child under four neither stays.
  Nueva();
  C(casilla::DED_ESCUELAS_PERSONAL_RIOJA, 0) = 5000;
  C(casilla::FILAS_ESCUELAS_RIOJA, 0) = 1;
  C(casilla::ESCUELAS_RIOJA_1, 0) = 1000;
  C(casilla::HIJOS_ESCUELAS_RIOJA, 0) = 1;
  C(casilla::ESCUELAS_RESTO_RIOJA_1, 0) = 1000;
  Previas(0);
  EXPECT_EQ(C(casilla::DED_ESCUELAS_PERSONAL_RIOJA, 0), 0);
  EXPECT_EQ(C(casilla::DED_ESCUELAS_INFANTILES_RIOJA, 0), 0);
}

// All dwelling outlays draw on one yearly base of 9040. The rural and disability ones go first, so
// the young buyer keeps 9040 - 2000 - 3000 = 4040, which at 5% gives 202 and above the income
// limits, at 3%, 121.20. Young owners' rehabilitation falls likewise from 7% to 5%, while the
// rural 8% and the disability 15% do not depend on income. General and savings bases must both be
// within their limits: a single cent over in either one brings the lower rates.
TEST_F(Rioja, DwellingsShareTheBaseAndTheIncomeTestPicksTheRates) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency general, ahorro;
    Currency joven, rehabilitacion, rural, discapacidad;
    Currency deduccionJoven, deduccionRehabilitacion, deduccionRural, deduccionDiscapacidad;
    // The -1 stands for "no separate figure": the total rehabilitation is then expected to equal
    // the young owners' deduction. Only the cases with older owners' outlay give their own total,
    // so the others can leave both fields out.
    Currency rehabilitacionOtros = 0, deduccionTotalRehabilitacion = -1;
  } casos[] = {
      {"within the limits", 1, 18029.99_eur, 0, 9040, 1000, 2000, 3000, 202, 70, 160, 450},
      // Both bases "no exceda" their limits (Manual práctico de Renta 2022, La Rioja).
      {"at the individual limit", 1, 18030, 0, 9040, 1000, 2000, 3000, 202, 70, 160, 450},
      {"a cent above the individual limit", 1, 18030.01_eur, 0, 9040, 1000, 2000, 3000, 121.20_eur, 50, 160, 450},
      {"savings above the limit", 0, 10000, 1800.01_eur, 1000, 1000, 0, 0, 30, 50, 0, 0},
      {"joint within the limits", 0, 30049.99_eur, 1800, 1000, 1000, 0, 0, 50, 70, 0, 0},
      {"joint at its limits", 0, 30050, 1800, 1000, 1000, 0, 0, 50, 70, 0, 0},
      {"joint a cent above its limit", 0, 30050.01_eur, 1800, 1000, 1000, 0, 0, 30, 50, 0, 0},
      {"the rural dwelling's cap", 1, 10000, 0, 0, 0, 9040, 0, 0, 0, 450.76_eur, 0},
      // The older owners' outlay takes the general rate and the young owners' deduction joins it.
      {"older and young owners", 0, 20000, 0, 0, 4000, 0, 0, 0, 280, 0, 0, 4000, 360},
      {"older owners only", 1, 25000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1234.56_eur, 24.69_eur},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::RES_BL_GENERAL, k.columna) = k.general;
    C(casilla::BL_AHORRO, k.columna) = k.ahorro;
    C(casilla::DED_VIVIENDA_JOVENES_RIOJA, k.columna) = k.joven;
    C(casilla::REHABILITACION_JOVENES_RIOJA, k.columna) = k.rehabilitacion;
    // This box goes in as the older owners' outlay and comes out as the total deduction, and
    // REHABILITACION_JOVENES_RIOJA is overwritten in the same way. Previas therefore needs freshly
    // filled boxes in each case. With 4000 from each group the total is 7% of 4000 plus 2% of
    // 4000, 280 + 80 = 360.
    C(casilla::DED_REHABILITACION_VIVIENDA_RIOJA, k.columna) = k.rehabilitacionOtros;
    C(casilla::DED_SEGUNDA_VIVIENDA_RURAL_RIOJA, k.columna) = k.rural;
    C(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, k.columna) = k.discapacidad;
    C(casilla::MUNICIPIO_SEGUNDA_VIVIENDA_RIOJA, k.columna) = 26006;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_RIOJA_IMPORTE, k.columna), k.deduccionJoven);
    EXPECT_EQ(C(casilla::REHABILITACION_JOVENES_RIOJA, k.columna), k.deduccionRehabilitacion);
    EXPECT_EQ(C(casilla::DED_REHABILITACION_VIVIENDA_RIOJA, k.columna),
              k.deduccionTotalRehabilitacion < Currency() ? k.deduccionRehabilitacion : k.deduccionTotalRehabilitacion);
    EXPECT_EQ(C(casilla::DED_SEGUNDA_VIVIENDA_RIOJA, k.columna), k.deduccionRural);
    EXPECT_EQ(C(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, k.columna), k.deduccionDiscapacidad);
    // The code was set in every case above, so it has to be removed when there is no rural
    // deduction for it to go with.
    EXPECT_EQ(C(casilla::MUNICIPIO_SEGUNDA_VIVIENDA_RIOJA, k.columna),
              k.deduccionRural.EsCero() ? Currency() : Currency(26006));
  }
  // Within the limits the young buyer takes what the state dwelling left.
  Nueva();
  // The state deduction has already used 8000 of the 9040, so only 1040 of the 5000 counts: 5% of
  // it is 52.
  C(casilla::RES_BL_GENERAL, 1) = 10000;
  C(casilla::DED_VIVIENDA_JOVENES_RIOJA, 1) = 5000;
  C(casilla::BASE_VIVIENDA_C, 1) = 8000;
  Previas(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_RIOJA_IMPORTE, 1), 52);
}

TEST_F(Rioja, OutsideTheIncomeLimitsTheYoungPeoplesDeductionsGo) {
  // The same list is written again below and the two must stay equal: a box added only here would
  // go unchecked, and one added only there would pass without having held anything.
  for (int b :
       {casilla::DED_ESCUELAS_PERSONAL_RIOJA, casilla::CONTADOR_ESCUELAS_PERSONAL_RIOJA,
        casilla::MUNICIPIO_ESCUELAS_RIOJA, casilla::HIJOS_ESCUELAS_RIOJA, casilla::DED_INTERNET_JOVENES_RIOJA,
        casilla::MUNICIPIO_INTERNET_RIOJA, casilla::DED_SUMINISTROS_JOVENES_RIOJA, casilla::MUNICIPIO_SUMINISTROS_RIOJA,
        casilla::DED_VIVIENDA_JOVENES_36_RIOJA, casilla::DED_ALQUILER_JOVENES_RIOJA, casilla::MUNICIPIO_ALQUILER_RIOJA,
        casilla::DED_ESCUELAS_INFANTILES_RIOJA, casilla::CONTADOR_ESCUELAS_RIOJA, casilla::ALQUILER_TOTAL,
        casilla::DED_ALQUILER_AUTONOMICA})
    C(b, 1) = 50;
  // With a child under four present, the school boxes cannot be emptied for lack of one, which
  // leaves the income of 20000, above the individual limit of 18030, as the reason.
  C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO, 1) = 1;
  C(casilla::RES_BL_GENERAL, 1) = 20000;
  Previas(1);
  for (int b :
       {casilla::DED_ESCUELAS_PERSONAL_RIOJA, casilla::CONTADOR_ESCUELAS_PERSONAL_RIOJA,
        casilla::MUNICIPIO_ESCUELAS_RIOJA, casilla::HIJOS_ESCUELAS_RIOJA, casilla::DED_INTERNET_JOVENES_RIOJA,
        casilla::MUNICIPIO_INTERNET_RIOJA, casilla::DED_SUMINISTROS_JOVENES_RIOJA, casilla::MUNICIPIO_SUMINISTROS_RIOJA,
        casilla::DED_VIVIENDA_JOVENES_36_RIOJA, casilla::DED_ALQUILER_JOVENES_RIOJA, casilla::MUNICIPIO_ALQUILER_RIOJA,
        casilla::DED_ESCUELAS_INFANTILES_RIOJA, casilla::CONTADOR_ESCUELAS_RIOJA, casilla::ALQUILER_TOTAL,
        casilla::DED_ALQUILER_AUTONOMICA})
    EXPECT_EQ(C(b, 1), 0) << b;
}

// Any state dwelling deduction, here just 10, rules out the regional one for rent, and then the
// amounts by landlord and the municipality must disappear with it.
TEST_F(Rioja, TheRentKeepsItsBoxesOnlyWithoutAStateDwellingDeduction) {
  struct Caso {
    Currency estatal, deduccion;
  } casos[] = {{0, 400}, {10, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.estatal.ADouble());
    Nueva();
    // The rent boxes are not filled in advance: Previas builds them from both persons' amounts, so
    // the joint total is 6000 + 1000 = 7000.
    e.ImportesPersona(1).Importe(42) = 6000;
    e.ImportesPersona(1).Importe(44) = 6000;
    e.ImportesPersona(2).Importe(44) = 1000;
    e.ImportesPersona(2).Importe(43) = 1000;
    C(casilla::DED_ALQUILER_JOVENES_RIOJA, 0) = 400;
    C(casilla::MUNICIPIO_ALQUILER_RIOJA, 0) = 26007;
    C(casilla::DED_VIVIENDA_ESTATAL, 0) = k.estatal;
    // An income of 20000 would exceed the individual limit but is within the joint one of 30050,
    // so only the state deduction can remove the rent.
    C(casilla::RES_BL_GENERAL, 0) = 20000;
    Previas(0);
    EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_RIOJA, 0), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), k.deduccion.EsCero() ? Currency() : Currency(7000));
    EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 0), k.deduccion.EsCero() ? Currency() : Currency(6000));
    EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 0), k.deduccion.EsCero() ? Currency() : Currency(1000));
    EXPECT_EQ(C(casilla::MUNICIPIO_ALQUILER_RIOJA, 0), k.deduccion.EsCero() ? Currency() : Currency(26007));
  }
}

// With no birth loaded from a row, the order of the last child is counted backwards: two children
// ending at order three are a second and a third, 750 + 900 = 1650. An individual column takes
// half of everything, so a first child of a multiple birth gives (600 + 60) / 2 = 330 and counts
// as 0.5.
TEST_F(Rioja, BirthsOfTheYearFromTheMemberPass) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency hijos, orden, multiple;
    Currency importe, primero, segundo, tercero;
  } casos[] = {
      {"a first child of a multiple birth, individual", 1, 1, 1, 1, 330, 0.5_eur, 0, 0},
      {"twins, second and third", 0, 2, 3, 0, 1650, 0, 1, 1},
      {"a third child, joint", 0, 1, 3, 0, 900, 0, 0, 1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::HIJOS_NACIDOS, k.columna) = k.hijos;
    C(casilla::ORDEN_ULTIMO_HIJO, k.columna) = k.orden;
    C(casilla::MARCA_PARTO_MULTIPLE, k.columna) = k.multiple;
    Previas(k.columna);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_RIOJA, k.columna), k.importe);
    EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_1_AUT, k.columna), k.primero);
    EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_2_AUT, k.columna), k.segundo);
    EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_3_AUT, k.columna), k.tercero);
    EXPECT_EQ(C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT, k.columna), 2);
  }
  // A loaded birth keeps its amount.
  Nueva();
  // An amount already in the box stops the calculation from the family members. Otherwise the
  // single first child set below would replace 810 with 600 and raise the first-child counter.
  C(casilla::DED_NACIMIENTO_RIOJA, 0) = 810;
  C(casilla::HIJOS_NACIDOS, 0) = 1;
  C(casilla::ORDEN_ULTIMO_HIJO, 0) = 1;
  Previas(0);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_RIOJA, 0), 810);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_1_AUT, 0), 0);
}

TEST_F(Rioja, SmallMunicipalitiesAndCulturalDonationsWithinTheQuota) {
  C(casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA, 1) = 10000;
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 2000;
  C(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA, 1) = 500;
  C(casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA, 1) = 500;
  Previas(1);
  // The outlay of 10000 is cut to the base of 9040 before the 5% applies, which gives 452.
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA, 1), 452);
  EXPECT_EQ(C(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA, 1), 500);
  // The two donations share a limit and the historic heritage one is served first: it keeps its
  // 500 and the whole cut falls on this one.
  EXPECT_EQ(C(casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA, 1), 100);
}

// ---- Final computing ----

TEST_F(Rioja, TheFinalCalculatorOnlyClearsAndTheTotalIsBox188) {
  // The first two boxes hold outlays that Previas turns into 15% and 5% of 1000, while
  // DED_VIVIENDA_JOVENES_36_RIOJA already holds a deduction and passes through unchanged.
  C(casilla::RES_BL_GENERAL, 1) = 10000;
  C(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, 1) = 1000;
  C(casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA, 1) = 1000;
  C(casilla::DED_VIVIENDA_JOVENES_36_RIOJA, 1) = 150;
  for (int b :
       {casilla::DED_ALQUILER_CANTABRIA, casilla::DED_VIVIENDA_JOVENES_MURCIA, casilla::DED_DISCAPACIDAD_BALEARES})
    C(b, 1) = 77;  // other communities' groups
  // Previas has to come first, as Finales computes no Rioja deduction of its own and would
  // otherwise find outlays where the total expects deductions.
  Previas(1);
  Finales(1);
  EXPECT_EQ(C(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, 1), 150);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA, 1), 50);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_36_RIOJA, 1), 150);
  for (int b :
       {casilla::DED_ALQUILER_CANTABRIA, casilla::DED_VIVIENDA_JOVENES_MURCIA, casilla::DED_DISCAPACIDAD_BALEARES})
    EXPECT_EQ(C(b, 1), 0) << b;
  // The total is 150 + 50 + 150 = 350. Had the three foreign boxes of 77 been counted, it would be
  // 581.
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_RIOJA, 1), 350);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 350);
}

}  // namespace
}  // namespace vex::prueba
