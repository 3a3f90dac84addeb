// The quota-deduction rows as the reader gathers them for the liquidation, and the
// business-investment entries with their application against the quota.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

#include "calc/core/deducciones_cuota.h"
#include "calc/core/fila.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

using Valores = std::initializer_list<std::pair<const char*, QVariant>>;

// A row with every column the calculation reads, null unless given.
FilaMemoria FilaCuota(Valores valores) {
  // The listed columns are set to null first and the given values afterwards, so a value given for
  // a listed column replaces its null.
  FilaMemoria f;
  for (const char* c :
       {"Contador", "ClaseDeduccion", "Perceptor1", "Perceptor2", "PorcentajeParticipacion", "ImporteGasto", "Capital",
        "Intereses", "ImporteInversion", "ImporteObras", "ImporteRehabilitacion", "FechaCompra",
        "DonacionesEjerAnterior", "ContribuyenteMinusvalido", "ParadoCatalunya", "EjercicioViviendaMurcia",
        "DotacionReservaCan", "Inver1ReservaCan", "Inver2ReservaCan", "EjercicioInversion", "PendienteReservaCan",
        "EjercicioDotacionCanarias", "RdtosNetosReservaCan", "InverAntici1ReservaCan", "InverAntici2ReservaCan",
        "ImporteExtranjeroGeneral", "RendimientoGeneral", "TipoBaseGeneral", "ImporteExtranjeroAhorro",
        "RendimientoAhorro", "TipoBaseAhorro", "CuotaIRNRRestoMiembros", "CuotaLiquidaUnidadFamiliar",
        "CuotaLiquidaConjunta", "DedParteEstatal", "DedParteAutonomica", "SituacionClaveObras", "BaseAplicada",
        "ExcesoEjerAnterior", "TipoTributacion", "MismosConyugesConjunta", "FechaIniRehabilitacion",
        "PorcentajePrestamo", "IdentificacionPrestamo", "PorcentajeDeduccion", "TipoInversion", "ImporteDeduccion",
        "DeduccionAplicada"})
    f.Poner(c, QVariant());
  for (const auto& [c, v] : valores) f.Poner(QString::fromUtf8(c), v);
  return f;
}

// Feeds rows one by one to the reader, as a pass over the table would, and looks at the boxes, the
// deduction rows and the investment entries that they leave in e.
class FilasCuota : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
  }
  // The rows of one pass share the table's marker.
  void Leer(const FilaMemoria& fila) { LeerDeduccionesCuota(c, fila, "000001", "C", marca); }
  Currency& C(int casilla, int columna) { return e.Casillas(casilla, columna); }
  // Collects the non-zero boxes of a column, box 0 included, so a test can prove that a row wrote
  // nothing else.
  std::map<int, Currency> NoCero(int columna) {
    std::map<int, Currency> m;
    for (int b = 0; b < e.Casillas.NumCasillas(); ++b)
      if (!e.Casillas(b, columna).EsCero()) m[b] = e.Casillas(b, columna);
    return m;
  }
  // Passed by reference to each reading, it carries over from one row to the next. Zero stands for
  // the start of a pass; setting it back to zero makes the reader begin again.
  int marca = 0;
  // The three fields are compared together because a deduction row means nothing without its code,
  // its rate and its base.
  void EsperaFila(int fila, int col, const char* codigo, Currency tipo, Currency base) {
    const FilaDeduccion& f = e.FilasDeduccion(fila, col);
    EXPECT_EQ(f.Codigo, codigo) << fila;
    EXPECT_EQ(f.Tipo, tipo) << fila;
    EXPECT_EQ(f.Base, base) << fila;
  }
};

// Figures such as CuotaIRNRRestoMiembros do not make a row count by themselves. The same class
// with an ImporteGasto of 1 is taken in EuResidentsCountOnlyInOwnReturns.
TEST_F(FilasCuota, ARowWithoutAmountsAddsNothingEvenWithItsOwnFigures) {
  Leer(FilaCuota({{"ClaseDeduccion", "X-Deducción residentes en la Unión Europea"},
                  {"Perceptor1", "D-Declarante"},
                  {"CuotaIRNRRestoMiembros", 500},
                  {"CuotaLiquidaUnidadFamiliar", 900}}));
  for (int col = 0; col < 8; ++col) EXPECT_TRUE(NoCero(col).empty()) << col;
}

TEST_F(FilasCuota, DonationsFindTheRowOfTheirCodeFromTheirBaseRow) {
  // A shared row: half in each spouse's column, whole in the joint one.
  Leer(FilaCuota({{"ClaseDeduccion", "R-Donaciones act. prioritarias de mecenazco"},
                  {"ImporteGasto", 300},
                  {"DonacionesEjerAnterior", "Sí"}}));
  // No recipient is given, so the 300 is split: 150 in the declarant's column, while the joint
  // column keeps the full 300. The recurrent donation also goes with the higher rate, 0.45 against
  // 0.40.
  EsperaFila(1, 1, "A", 0.45_eur, 150);
  EXPECT_EQ(C(casilla::DONATIVOS_A_RECURRENTE, 1), Currency(150));
  EsperaFila(1, 0, "A", 0.45_eur, 300);
  // Not recurrent: code "B" from row 10, the one the first-150 allowance rule reads.
  Leer(FilaCuota({{"ClaseDeduccion", "R-Donaciones act. prioritarias de mecenazco"},
                  {"Perceptor1", "D-Declarante"},
                  {"ImporteGasto", 400}}));
  EsperaFila(10, 1, "B", 0.40_eur, 400);
  EXPECT_EQ(C(casilla::DONATIVOS_B, 1), Currency(400));
  // Class D: recurrent to row 30, not recurrent to row 40; a second row of a code adds.
  for (const char* recurrente : {"Sí", "No", "No"})
    Leer(FilaCuota({{"ClaseDeduccion", "D-Donaciones a entidades Ley 49/2002"},
                    {"Perceptor1", "D"},
                    {"ImporteGasto", 100},
                    {"DonacionesEjerAnterior", recurrente}}));
  EsperaFila(30, 1, "C", 0.40_eur, 100);
  EsperaFila(40, 1, "D", 0.35_eur, 200);
  EXPECT_EQ(C(casilla::DONATIVOS_C_RECURRENTE, 1), Currency(100));
  EXPECT_EQ(C(casilla::DONATIVOS_D, 1), Currency(200));
  // Foundations from row 60, party fees from row 50.
  Leer(FilaCuota({{"ClaseDeduccion", "B-Donaciones a fundaciones(10%)"}, {"Perceptor1", "D"}, {"ImporteGasto", 70}}));
  Leer(FilaCuota({{"ClaseDeduccion", "P-Cuotas afiliación partidos politicos"}, {"Perceptor1", "D"}, {"ImporteGasto", 90}}));
  EsperaFila(60, 1, "F", 0.10_eur, 70);
  EsperaFila(50, 1, "E", 0.20_eur, 90);
  EXPECT_EQ(C(casilla::DONATIVOS_FUNDACIONES, 1), Currency(70));
  EXPECT_EQ(C(casilla::CUOTAS_PARTIDOS_POLITICOS, 1), Currency(90));
  // Row 2 stays free: the other codes started from their own base rows and did not queue up behind
  // code "A".
  EXPECT_TRUE(e.FilasDeduccion(2, 1).Codigo.isEmpty());
}

TEST_F(FilasCuota, ADonationWhoseRowsAreTakenKeepsItsAmountOnAFreeRow) {
  // Fills the rows from 60 to 80 with another code, so the donation to a foundation finds neither
  // its own code nor a free row from its base row on.
  for (int r = 60; r <= 80; ++r) e.FilasDeduccion(r, 1) = {"E", 0.20_eur, {}, 10};
  Leer(FilaCuota({{"ClaseDeduccion", "B-Donaciones a fundaciones(10%)"}, {"Perceptor1", "D"}, {"ImporteGasto", 70}}));
  // The last of the occupied rows is untouched; the donation of 70 goes to row 1 instead of being
  // dropped or added to a foreign code.
  EsperaFila(80, 1, "E", 0.20_eur, 10);
  EsperaFila(1, 1, "F", 0.10_eur, 70);
}

TEST_F(FilasCuota, ParticipationScalesEveryAmountOfTheRow) {
  Leer(FilaCuota({{"ClaseDeduccion", "L-Rdtos Ceuta/Melilla (General)"},
                  {"Perceptor1", "D"},
                  {"PorcentajeParticipacion", 50},
                  {"ImporteGasto", 1000.02}}));
  // 50 % of 1000.02 is 500.01. The amount is the same in the joint column because the declarant is
  // the sole recipient, and the spouse's column stays empty.
  EXPECT_EQ(C(casilla::RDTOS_CEUTA_GENERAL, 1), 500.01_eur);
  EXPECT_EQ(C(casilla::RDTOS_CEUTA_GENERAL, 0), 500.01_eur);
  EXPECT_TRUE(NoCero(2).empty());
}

TEST_F(FilasCuota, BoxClassesAddTheirAmount) {
  // Each pair gives a class and the box that collects its amounts. Elsewhere the tests pass just
  // the letter, such as "Q" or "M", so the text after it is not needed to recognise the class.
  const std::pair<const char*, int> casos[] = {
      {"A-Bienes Int. Cultural", casilla::BASE_PATRIMONIO_HISTORICO},
      {"C-Rdtos Ceuta/Melilla (Ahorro-Ganancias Pat.)", casilla::CEUTA_MELILLA_AHORRO_GANANCIAS},
      {"S-Rdtos Ceuta/Melilla (Ahorro-Mobiliario)", casilla::RDTOS_CEUTA_AHORRO},
      {"U-Cuota Impuesto No Residentes", casilla::RES_CUOTA_IRNR},
      {"Z-Retenciones art. 11 directiva 2003/48/CE", casilla::RES_RET_ART11},
      {"H-Empresas de nueva/reciente creación", casilla::RET_TRABAJO_FILAS}};
  for (const auto& [clase, casilla] : casos) {
    // Two rows of 100 must give 200, which tells adding apart from overwriting. The counters are 7
    // + 1 = 8 and 7 + 2 = 9.
    for (int n = 1; n <= 2; ++n)
      Leer(FilaCuota({{"ClaseDeduccion", clase}, {"Perceptor1", "D"}, {"ImporteGasto", 100}, {"Contador", 7 + n}}));
    EXPECT_EQ(C(casilla, 1), Currency(200)) << clase;
  }
  // This class also keeps the counters of its first two rows, each in a box of its own.
  EXPECT_EQ(C(casilla::CONTADOR_NUEVAS_EMPRESAS_1, 1), Currency(8));
  EXPECT_EQ(C(casilla::CONTADOR_NUEVAS_EMPRESAS_2, 1), Currency(9));
}

TEST_F(FilasCuota, WorksBlocksAddEveryRowOfTheirClass) {
  Leer(FilaCuota({{"ClaseDeduccion", "O-Obras de mejora (reducción demanda de calefacción/refrigeración)"},
                  {"Perceptor1", "D"},
                  {"Contador", 4},
                  {"SituacionClaveObras", "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra"},
                  {"ImporteObras", 8000}}));
  EXPECT_EQ(C(casilla::OBRAS_DEMANDA, 1), Currency(1));
  EXPECT_EQ(C(casilla::OBRAS_DEMANDA_CONTADOR, 1), Currency(4));
  EXPECT_EQ(C(casilla::OBRAS_DEMANDA_IMPORTE, 1), Currency(8000));
  // The base of this class stops at 5000 of the 8000 spent, and 20 % of it is 1000.
  EXPECT_EQ(C(casilla::OBRAS_DEMANDA_BASE, 1), Currency(5000));
  EXPECT_EQ(C(casilla::OBRAS_DEMANDA_DEDUCCION, 1), Currency(1000));
  EXPECT_EQ(C(casilla::RES_DED_OBRAS_MEJORA, 1), Currency(1000));
  // Two rows of class Q: the base and the deduction are those of the sum, counted once in 2899.
  for (int obras : {3000, 1000})
    Leer(FilaCuota({{"ClaseDeduccion", "Q-Obras de mejora (consumo energia primaria no renovable)"},
                    {"Perceptor1", "C"},
                    {"Contador", obras},
                    {"ImporteObras", obras}}));
  EXPECT_EQ(C(casilla::OBRAS_CONSUMO_CONTADOR, 2), Currency(3000));
  EXPECT_EQ(C(casilla::OBRAS_CONSUMO_IMPORTE, 2), Currency(4000));
  EXPECT_EQ(C(casilla::OBRAS_CONSUMO_BASE, 2), Currency(4000));
  EXPECT_EQ(C(casilla::OBRAS_CONSUMO_DEDUCCION, 2), Currency(1600));
  // The sum of 4000 gives 1600 at 40 %. The box holds that figure and not 1200 + 1600, so the
  // deduction of the first row was replaced when the second arrived.
  EXPECT_EQ(C(casilla::RES_DED_OBRAS_MEJORA, 2), Currency(1600));
  Leer(FilaCuota({{"ClaseDeduccion", "Q"}, {"Perceptor1", "C"}, {"ImporteObras", 5000}}));
  // 4000 + 5000 = 9000 is cut to 7500, and 40 % of that is 3000.
  EXPECT_EQ(C(casilla::OBRAS_CONSUMO_BASE, 2), Currency(7500));
  EXPECT_EQ(C(casilla::RES_DED_OBRAS_MEJORA, 2), Currency(3000));
}

TEST_F(FilasCuota, ADwellingBoughtSince20January2006GoesToTheSecondBox) {
  // A purchase with a base of 3000 + 1000 = 4000. The extra values are set last, so a case can add
  // or replace columns before the row is read.
  const auto compra = [&](const char* fecha, Valores mas = {}) {
    FilaMemoria f = FilaCuota({{"ClaseDeduccion", "E-Vivienda habitual"},
                               {"Perceptor1", "D"},
                               {"Contador", 3},
                               {"Capital", 3000},
                               {"Intereses", 1000},
                               {"FechaCompra", fecha}});
    for (const auto& [k, v] : mas) f.Poner(k, v);
    Leer(f);
  };
  // The last day of the older regime: one day later the same 4000 goes to the other box and this
  // one no longer grows.
  compra("19/01/2006");
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_D, 1), Currency(4000));
  EXPECT_TRUE(C(casilla::BASE_VIVIENDA_E, 1).EsCero());
  // The declarant's own row raises just the declarant's mark.
  EXPECT_EQ(e.MarcaDeduccionDeclarante, 1);
  EXPECT_EQ(e.MarcaDeduccionConyuge, 0);
  compra("20/01/2006", {{"IdentificacionPrestamo", "P-1"}});
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_D, 1), Currency(4000));
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_E, 1), Currency(4000));
  EXPECT_EQ(C(casilla::CONTADOR_PRESTAMO_VIVIENDA, 1), Currency(3));
  // The row names a loan but gives no percentage, and the whole loan, 100, is assumed.
  EXPECT_EQ(C(casilla::PORCENTAJE_PRESTAMO, 1), Currency(100));
  EXPECT_TRUE(C(casilla::MARCA_VIVIENDA_POST_2011, 1).EsCero());
  EXPECT_TRUE(C(casilla::MARCA_OBRAS_INCREMENTADO, 1).EsCero());
  compra("30/07/2011", {{"PorcentajePrestamo", 60}});
  // The second box adds up, 4000 + 4000, while the purchase of July 2011 also raises two marks
  // that the one of 2006 left at zero.
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_E, 1), Currency(8000));
  EXPECT_EQ(C(casilla::MARCA_VIVIENDA_POST_2011, 1), Currency(1));
  EXPECT_EQ(C(casilla::MARCA_OBRAS_INCREMENTADO, 1), Currency(1));
  // A disabled taxpayer's works, and a rehabilitation.
  compra("01/01/2000", {{"ContribuyenteMinusvalido", "Sí"}});
  // The mark of disability decides the box before the purchase date does.
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_DISCAPACITADOS_P, 1), Currency(4000));
  Leer(FilaCuota({{"ClaseDeduccion", "W-Rehabilitación/Ampliación viv.habitual"},
                  {"Perceptor1", "D"},
                  {"Contador", 11},
                  {"ImporteRehabilitacion", 2500}}));
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_H, 1), Currency(2500));
  EXPECT_EQ(C(casilla::CONTADOR_VIVIENDA_MODO2, 1), Currency(11));
}

TEST_F(FilasCuota, ForeignTaxRowsAfterTheFirstAddToTheSecondSet) {
  // The amounts grow with n so that each sum reveals its rows: 20 + 30 = 50 can only come from the
  // second and third.
  for (int n = 1; n <= 3; ++n)
    Leer(FilaCuota({{"ClaseDeduccion", "T-Doble imposición internacional"},
                    {"Perceptor1", "D"},
                    {"ImporteExtranjeroGeneral", 10 * n},
                    {"RendimientoGeneral", 100 * n},
                    {"TipoBaseGeneral", "T-Trabajo"},
                    {"ImporteExtranjeroAhorro", n},
                    {"RendimientoAhorro", 5 * n},
                    {"TipoBaseAhorro", n == 1 ? "M-Mobiliario" : "G-Ganancias pat."}}));
  EXPECT_EQ(C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL, 1), Currency(10));
  EXPECT_EQ(C(casilla::DOBLE_IMPOSICION_RENTA_TRABAJO, 1), Currency(100));
  EXPECT_EQ(C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL_2, 1), Currency(50));
  EXPECT_EQ(C(casilla::DOBLE_IMPOSICION_RENTA_TRABAJO_2, 1), Currency(500));
  // The first row's savings part found the first set taken by its own general part.
  EXPECT_TRUE(C(casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO, 1).EsCero());
  // All three savings parts land in the second set, 1 + 2 + 3 = 6. The income is split by its
  // type: 5 from the first row as movable capital, 10 + 15 = 25 as gains from the other two.
  EXPECT_EQ(C(casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO_2, 1), Currency(6));
  EXPECT_EQ(C(casilla::DOBLE_IMPOSICION_RENTA_MOBILIARIO_AHORRO_2, 1), Currency(5));
  EXPECT_EQ(C(casilla::DOBLE_IMPOSICION_RENTA_OTRA_AHORRO_2, 1), Currency(25));
}

TEST_F(FilasCuota, RentalRowsFirstAndLater) {
  for (int n = 1; n <= 3; ++n)
    Leer(FilaCuota({{"ClaseDeduccion", "Y-Alquiler vivienda habitual"},
                    {"Perceptor1", "D"},
                    {"Contador", 20 + n},
                    {"ImporteGasto", 5000 * n}}));
  // The first row keeps its own counter and amount, 21 and 5000. The later ones share a second
  // set, where the amounts add up to 10000 + 15000 = 25000 and the counter is that of the last
  // row, 23.
  EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_TRANSITORIO, 1), Currency(21));
  EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_TRANSITORIO_B, 1), Currency(21));
  EXPECT_EQ(C(casilla::ALQUILER_ESTATAL_ANTERIOR, 1), Currency(5000));
  EXPECT_EQ(C(casilla::ALQUILER_ESTATAL_ANTERIOR_B, 1), Currency(5000));
  EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_ESTATAL, 1), Currency(23));
  EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_ESTATAL_B, 1), Currency(23));
  EXPECT_EQ(C(casilla::ALQUILER_ESTATAL_OTROS, 1), Currency(25000));
  EXPECT_EQ(C(casilla::ALQUILER_ESTATAL_OTROS_B, 1), Currency(25000));
  // The base takes the three rows together, 5000 + 10000 + 15000.
  EXPECT_EQ(C(casilla::BASE_ALQUILER_TRANSITORIO, 1), Currency(30000));
}

// The ImporteGasto of 1 is there to make the row count; it must not appear in a box itself, as the
// exact map of column 1 proves.
TEST_F(FilasCuota, EuResidentsCountOnlyInOwnReturns) {
  Leer(FilaCuota({{"ClaseDeduccion", "X-Deducción residentes en la Unión Europea"},
                  {"Perceptor1", "D"},
                  {"ImporteGasto", 1},
                  {"CuotaIRNRRestoMiembros", 500},
                  {"CuotaLiquidaConjunta", 900},
                  {"DedParteEstatal", 40},
                  {"DedParteAutonomica", 30}}));
  // The declarant's row would normally reach the joint column as well; for this class that column
  // stays empty.
  EXPECT_EQ(NoCero(0), (std::map<int, Currency>{}));
  EXPECT_EQ(NoCero(1), (std::map<int, Currency>{{1910, 500}, {1911, 900}, {1914, 40}, {1915, 30}}));
}

TEST_F(FilasCuota, CanaryReserveByTheYearOfTheProvision) {
  // The same amounts are used for each year, so what changes between the calls is the set of boxes
  // that the year selects.
  const auto reserva = [&](int ejercicio) {
    Leer(FilaCuota({{"ClaseDeduccion", "K-Reserva para Inversiones en Canarias"},
                    {"Perceptor1", "D"},
                    {"EjercicioInversion", ejercicio},
                    {"EjercicioDotacionCanarias", ejercicio},
                    {"DotacionReservaCan", 100},
                    {"Inver1ReservaCan", 20},
                    {"Inver2ReservaCan", 30},
                    {"PendienteReservaCan", 40},
                    {"RdtosNetosReservaCan", 500},
                    {"InverAntici1ReservaCan", 1}}));
  };
  reserva(e.Ejercicio - 1);
  // The whole column is compared: for an earlier year the net income of 500 is not written to a
  // box, while for the current year it is.
  EXPECT_EQ(NoCero(1), (std::map<int, Currency>{
                           {1401, 100}, {1521, 20}, {1522, 30}, {1523, 40}, {1774, e.Ejercicio - 1}, {1376, 1}}));
  reserva(e.Ejercicio - 4);
  EXPECT_EQ(C(casilla::RIC_DOTACION_4, 1), Currency(100));
  // Four years back has its own set of boxes, and the year itself is stored as an amount beside
  // the provision.
  EXPECT_EQ(C(casilla::RIC_EJERCICIO_4, 1), Currency(e.Ejercicio - 4));
  reserva(e.Ejercicio);
  EXPECT_EQ(C(casilla::RIC_DOTACION, 1), Currency(100));
  EXPECT_EQ(C(casilla::RIC_PENDIENTE, 1), Currency(40));
  EXPECT_EQ(C(casilla::RIC_RENDIMIENTOS, 1), Currency(500));
  // The anticipated investment does not depend on the year: each of the three calls added its 1 to
  // the same box.
  EXPECT_EQ(C(casilla::RIC_ANTICIPADA_1, 1), Currency(3));
}

TEST_F(FilasCuota, ResidentialWorksGoToThePersonsOnceARow) {
  // A "." as the second recipient means that there is none, so the row belongs to one person.
  const auto obras = [&](const char* p1, const char* p2, int importe) {
    Leer(FilaCuota({{"ClaseDeduccion", "V-Obras de mejora (edificios de uso predominantemente residencial)"},
                    {"Perceptor1", p1},
                    {"Perceptor2", p2},
                    {"Contador", 5},
                    {"ImporteObras", importe},
                    {"BaseAplicada", 1000},
                    {"ExcesoEjerAnterior", 200},
                    {"TipoTributacion", "C-Conjunta"},
                    {"MismosConyugesConjunta", "No"}}));
  };
  // The amounts are numbered from 1 in the comments and results but from 0 in the record, hence m
  // - 1.
  const auto persona = [&](int p, int m) { return e.ImportesPersona(p).Importe(m - 1); };  // amounts 55..57
  // The row reaches the joint and the declarant's column; the person counts it once.
  obras("D", ".", 6000);
  obras("D", ".", 1000);
  EXPECT_EQ(persona(1, 55), Currency(7000));
  // The base applied before and the excess add up with each row as well, 1000 + 1000 and 200 +
  // 200.
  EXPECT_EQ(persona(1, 56), Currency(2000));
  EXPECT_EQ(persona(1, 57), Currency(400));
  EXPECT_TRUE(persona(2, 55).EsCero());
  EXPECT_EQ(C(casilla::OBRAS_RESIDENCIAL_IMPORTE, 1), Currency(7000));
  EXPECT_EQ(C(casilla::OBRAS_RESIDENCIAL_CONTADOR, 1), Currency(5));
  EXPECT_EQ(C(casilla::OBRAS_RESIDENCIAL_BASE_APLICADA, 1), Currency(2000));
  EXPECT_EQ(C(casilla::MARCA_OBRAS_RESIDENCIAL_CONJUNTA, 1), Currency(1));
  EXPECT_EQ(C(casilla::MARCA_OBRAS_RESIDENCIAL_OTROS_CONYUGES, 1), Currency(1));
  EXPECT_EQ(C(casilla::OBRAS_RESIDENCIAL_EXCESO, 1), Currency(400));
  // A row of both spouses is halved between them.
  obras("D", "C", 3000);
  // 7000 + 1500 for the declarant and 1500 for the spouse, the halves of 3000.
  EXPECT_EQ(persona(1, 55), Currency(8500));
  EXPECT_EQ(persona(2, 55), Currency(1500));
  EXPECT_EQ(C(casilla::OBRAS_RESIDENCIAL_IMPORTE, 2), Currency(1500));
  // The next pass of the code gathers them again.
  marca = 0;
  obras("C", ".", 100);
  EXPECT_TRUE(persona(1, 55).EsCero());
  EXPECT_EQ(persona(2, 55), Currency(100));
}

TEST_F(FilasCuota, AnUnreadableRowIsReportedAndLeftForTheColumn) {
  GuionErrores guion;
  // Two reports are scripted, as many as the columns that a declarant's row reaches, the joint one
  // and his own. Both must have been used at the end.
  guion.Informe().Informe();
  Leer(FilaCuota({{"ClaseDeduccion", "A"}, {"Perceptor1", "D"}, {"ImporteGasto", "mucho"}}));
  EXPECT_FALSE(guion.Pendiente());
  // The amount that cannot be converted leaves nothing half written in the eight columns.
  for (int col = 0; col < 8; ++col) EXPECT_TRUE(NoCero(col).empty()) << col;
}

// ---- Business investment ----

class Inversiones : public FilasCuota {
 protected:
  // Builds a row of the declarant; mas is applied last, so it can give the year, the rate or the
  // deduction already worked out.
  void Inversion(const char* clase, const char* tipo, Valores mas) {
    FilaMemoria f = FilaCuota({{"ClaseDeduccion", clase}, {"Perceptor1", "D"}, {"TipoInversion", tipo}});
    for (const auto& [k, v] : mas) f.Poner(k, v);
    Leer(f);
  }
  // The first entry of the column that is in use from k on.
  int Entrada(int col, int desde = 0) {
    // An entry counts as used when its investment type is not empty. With no such entry from desde
    // on, the result is -1.
    for (int k = desde; k < e.FilasInversion.Entradas(); ++k)
      if (!e.FilasInversion(k, col).TipoInversion.isEmpty()) return k;
    return -1;
  }
};

TEST_F(Inversiones, TypesBcAndInGoToTheirBoxes) {
  Inversion("M-Inversión empresarial", "BC-Bienes corporales Canarias", {{"ImporteInversion", 900}});
  EXPECT_EQ(C(casilla::INVERSION_BC, 1), Currency(900));
  Inversion("M", "IN-Inversión elementos nuevos inm.material", {{"ImporteInversion", 800}});
  EXPECT_EQ(C(casilla::BENEFICIOS_REINVERTIDOS, 1), Currency(800));
  // The mark tells how the row came: 2 without a rate of its own, and 1 after a row that gives
  // one.
  EXPECT_EQ(C(casilla::MARCA_TIPO_BENEFICIOS_REINVERTIDOS, 1), Currency(2));
  Inversion("M", "IN", {{"ImporteInversion", 700}, {"PorcentajeDeduccion", 10}});
  EXPECT_EQ(C(casilla::MARCA_TIPO_BENEFICIOS_REINVERTIDOS, 1), Currency(1));
  // These two types are kept in boxes alone: the table has no entry for them and the yearly mark
  // stays down.
  EXPECT_EQ(Entrada(1), -1);
  EXPECT_TRUE(C(casilla::MARCA_ANUALIDADES, 1).EsCero());
}

TEST_F(Inversiones, EntriesOfTheFiscalYearReachTheirSpecificGroup) {
  Inversion("M-Inversión empresarial", "IT-Innovación Tecnológica", {{"ImporteInversion", 1000}});
  const int k = Entrada(1);
  // The entries of the current year for this type start at 5, leaving the first positions to the
  // general group that is checked below.
  ASSERT_EQ(k, 5);
  const FilaInversion& f = e.FilasInversion(k, 1);
  EXPECT_EQ(f.Casilla, 872);
  EXPECT_EQ(f.Ejercicio, e.Ejercicio);
  EXPECT_EQ(f.TipoInversion, "IT");
  EXPECT_EQ(f.Perceptor, "D");
  EXPECT_EQ(f.PorcentajeLimite, 0.25_eur);
  // 1000 invested gives a deduction of 250, and in the year itself the whole of it is available to
  // apply.
  EXPECT_EQ(f.Importe, Currency(250));
  EXPECT_EQ(f.ParteAplicar, Currency(250));
  EXPECT_EQ(C(casilla::LIMITE_INCENTIVOS_EMPRESARIALES, 1), Currency(250));
  EXPECT_EQ(C(casilla::MARCA_ANUALIDADES, 1), Currency(1));
  // An earlier year goes to the general group with the row's own figures.
  Inversion("M", "PC", {{"EjercicioInversion", e.Ejercicio - 2}, {"ImporteInversion", 1}, {"ImporteDeduccion", 300}, {"DeduccionAplicada", 500}});
  const FilaInversion& g = e.FilasInversion(0, 1);
  EXPECT_EQ(g.Casilla, 839);
  EXPECT_EQ(g.Importe, Currency(300));
  // The row says that 500 was applied, but the deduction is 300, so the part to apply stops there.
  // The investment of 1 plays no part in these figures.
  EXPECT_EQ(g.ParteAplicar, Currency(300));
  // Class N: fixed assets of the five years before, the specific rows of the year, the rest.
  Inversion("N-Inv. empresarial Canarias", "AF-Activos Fijos Canarias",
            {{"EjercicioInversion", e.Ejercicio - 3}, {"ImporteInversion", 1}, {"ImporteDeduccion", 1000}, {"DeduccionAplicada", 400}});
  // Entry 0 is taken by the row of class M, so this one gets the next free place. The part to
  // apply is the row's 400, which is less than its deduction of 1000.
  EXPECT_EQ(e.FilasInversion(1, 1).Casilla, 453);
  EXPECT_EQ(e.FilasInversion(1, 1).PorcentajeLimite, 0.70_eur);
  EXPECT_EQ(e.FilasInversion(1, 1).ParteAplicar, Currency(400));
  Inversion("N", "AF", {{"ImporteInversion", 1000}});
  // The same type in the current year goes to a different group and box, with 250 worked out from
  // the investment of 1000.
  EXPECT_EQ(e.FilasInversion(55, 1).Casilla, 1354);
  EXPECT_EQ(e.FilasInversion(55, 1).Importe, Currency(250));
  Inversion("N", "ED", {{"ImporteInversion", 100}, {"PorcentajeDeduccion", 50}});
  EXPECT_EQ(e.FilasInversion(20, 1).Casilla, 477);
  // With a rate in the row the deduction is that percentage of the investment, 50 % of 100.
  EXPECT_EQ(e.FilasInversion(20, 1).Importe, Currency(50));
  Inversion("N", "GP", {{"ImporteInversion", 100}, {"PorcentajeDeduccion", 10}});
  // A type without a group of its own falls back to the general places, where 0 and 1 are already
  // in use.
  EXPECT_EQ(e.FilasInversion(2, 1).Casilla, 468);
  EXPECT_EQ(e.FilasInversion(2, 1).PorcentajeLimite, 0.60_eur);
}

// Canarias, fiscal year, no rate of the row (Manual práctico de Renta 2022, cuadro: deducción por
// inversiones en Canarias): a film production takes 54 % of the first million of its base and
// 45 % of the rest, 540000 + 225000 = 765000 of 1500000; the employment of two disabled workers is
// 11700 per person, and the row's 23400 is the deduction itself.
TEST_F(Inversiones, CanaryFilmsByTranchesAndDisabledEmploymentByPerson) {
  Inversion("N-Inv. empresarial Canarias", "PC-Producciones Cinematograficas", {{"ImporteInversion", 1500000}});
  EXPECT_EQ(e.FilasInversion(10, 1).Casilla, 474);
  EXPECT_EQ(e.FilasInversion(10, 1).Importe, Currency(765000));
  // Within the first million the first rate alone: 54 % of 800000.
  Inversion("N", "PC", {{"ImporteInversion", 800000}});
  // Entry 10 keeps the first production; the second one opens the next entry of the group and gets
  // its own first million.
  EXPECT_EQ(e.FilasInversion(11, 1).Importe, Currency(432000));
  // Without a rate in the row the amount stands as the deduction. In the test above, a rate of 50
  // turned the same type into a percentage.
  Inversion("N", "ED-Creación de empleo discapacitados", {{"ImporteInversion", 23400}});
  EXPECT_EQ(e.FilasInversion(20, 1).Casilla, 477);
  EXPECT_EQ(e.FilasInversion(20, 1).Importe, Currency(23400));
}

TEST_F(Inversiones, TheTableGrowsAndKeepsItsEntries) {
  const int antes = e.FilasInversion.Entradas();
  // Fills the table and goes three rows beyond it. Each row has a different deduction, so an entry
  // lost or moved while the table grows would be noticed.
  for (int n = 0; n < antes + 3; ++n)
    Inversion("M", "EM", {{"EjercicioInversion", e.Ejercicio - 1}, {"ImporteInversion", 1}, {"ImporteDeduccion", n + 1}});
  // The table grows by ten entries at once, not one for each row.
  EXPECT_EQ(e.FilasInversion.Entradas(), antes + 10);
  for (int n = 0; n < antes + 3; ++n) EXPECT_EQ(e.FilasInversion(n, 1).Importe, Currency(n + 1)) << n;
}

TEST_F(Inversiones, ApplicationWithinTheQuotaAndTheGroupsPercentage) {
  FilaInversion& f = e.FilasInversion(0, 1);
  // The values after the type are the box, the percentage limit, the deduction, the part to apply
  // and the amount pending.
  f = {"D", e.Ejercicio, "EM", 878, 0.25_eur, 4000, 4000, {}};
  e.FilasInversion(1, 1) = {"D", e.Ejercicio, "EM", 878, 0.25_eur, 1000, 1000, {}};
  Currency acumulado;
  AplicarInvEmpresariales(c, 1, 10000, 0, acumulado, casilla::DED_INVERSIONES_EMPRESARIALES);
  // 25 % of the quota of 10000 lets 2500 through out of the 4000. The total is handed back in
  // acumulado, which the next call needs to know how much of the limit is spent.
  EXPECT_EQ(acumulado, Currency(2500));
  EXPECT_EQ(C(casilla::INV_EM, 1), Currency(4000));
  EXPECT_EQ(C(casilla::INV_EM_APLICADA, 1), Currency(2500));
  EXPECT_EQ(C(casilla::INV_EM_PENDIENTE, 1), Currency(1500));
  EXPECT_EQ(C(casilla::DED_INVERSIONES_EMPRESARIALES, 1), Currency(2500));
  // Importe now holds what is left, 4000 - 2500, while Pendiente keeps the amount from before the
  // application.
  EXPECT_EQ(f.Importe, Currency(1500));
  EXPECT_EQ(f.Pendiente, Currency(4000));
  // The group's percentage is used up.
  AplicarInvEmpresariales(c, 1, 10000, 1, acumulado, casilla::DED_INVERSIONES_EMPRESARIALES);
  EXPECT_EQ(C(casilla::INV_EM_APLICADA, 1), Currency(2500));
  EXPECT_EQ(C(casilla::INV_EM_PENDIENTE, 1), Currency(2500));
  EXPECT_EQ(e.FilasInversion(1, 1).Importe, Currency(1000));
}

TEST_F(Inversiones, TheRoomIsTheQuotaLeftAfterTheHomeAndHeritageDeductions) {
  // These two come off the quota first: 10000 - 1500 - 500 = 8000 of room.
  C(casilla::RES_DED_VIVIENDA_1, 1) = 1500;
  C(casilla::DED_PATRIMONIO_HISTORICO, 1) = 500;
  e.FilasInversion(0, 1) = {"D", e.Ejercicio - 6, "AF", 453, 0.70_eur, 1000, 400, {}};
  Currency acumulado;
  AplicarInvEmpresariales(c, 1, 10000, 0, acumulado, casilla::DED_INVERSIONES_EMPRESARIALES);
  // 400 is to be applied this year, within 0.70 × 8000; 600 stay for later years.
  EXPECT_EQ(C(casilla::INV_EMPRESARIAL_GRUPO2_B, 1), Currency(400));
  EXPECT_EQ(C(casilla::INV_EMPRESARIAL_GRUPO2_C, 1), Currency(600));
  EXPECT_EQ(e.FilasInversion(0, 1).Importe, Currency(600));
  // With the room at 100 the percentage limit is 70.
  Currency otro;
  // The boxes add up over the calls, so they are emptied before the second case, which also uses a
  // fresh accumulator.
  C(casilla::INV_EMPRESARIAL_GRUPO2_B, 1) = C(casilla::INV_EMPRESARIAL_GRUPO2_C, 1) =
      C(casilla::INV_EMPRESARIAL_GRUPO2, 1) = Currency();
  // The first application reduced the entry to 600, so it is written again in full.
  e.FilasInversion(0, 1) = {"D", e.Ejercicio - 6, "AF", 453, 0.70_eur, 1000, 400, {}};
  AplicarInvEmpresariales(c, 1, 2100, 0, otro, casilla::DED_INVERSIONES_EMPRESARIALES);
  EXPECT_EQ(C(casilla::INV_EMPRESARIAL_GRUPO2_B, 1), Currency(70));
  // 2100 - 2000 leaves 100 of room and 70 to apply; the rest of the deduction, 1000 - 70, stays
  // for later years.
  EXPECT_EQ(C(casilla::INV_EMPRESARIAL_GRUPO2_C, 1), Currency(930));
}

TEST(IncrementoGuarderia, TheLeastOfExpenseNurseryContributionsAndRegisteredMonths) {
  // The months run from 1 to 12, so there are 13 places and place 0 stays unused.
  std::array<int, 13> guarderia{}, alta{}, menor{};
  std::array<Currency, 13> cotizaciones{};
  for (int m = 1; m <= 12; ++m) {
    guarderia[m] = menor[m] = 1;
    // Registered for ten months, while the nursery and the child's age cover all twelve.
    alta[m] = m <= 10;
    cotizaciones[m] = 75;
  }
  // The contributions add up to 12 × 75 = 900 and the expense is 1500; the ten valid months give
  // 1000 × 10 / 12 = 833.333, which is the least.
  EXPECT_EQ(IncrementoGuarderia(1500, guarderia, alta, cotizaciones, 12, menor), 833.333_eur);
  for (int m = 1; m <= 12; ++m) cotizaciones[m] = 50;
  // 12 × 50 = 600 is now the least. The two months without registration still count towards the
  // contributions, since ten months would give 500.
  EXPECT_EQ(IncrementoGuarderia(1500, guarderia, alta, cotizaciones, 12, menor), Currency(600));
  EXPECT_TRUE(IncrementoGuarderia(1500, guarderia, alta, cotizaciones, 0, menor).EsCero());
}

}  // namespace
}  // namespace vex::prueba
