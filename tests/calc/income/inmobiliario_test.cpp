// The real-estate calculator as the run drives it: rows of the edition's detail template read by
// the table loop, each property's boxes in the declaration column (the first one's annex too)
// and the further properties' sheets.
#include "calc/income/inmobiliario.h"

#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <map>
#include <vector>

#include "calc/core/declaracion.h"
#include "calc/core/tablas.h"
#include "calc/income/comun.h"
#include "calc/income/instalar.h"
#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

using Columnas = std::vector<std::pair<QString, jet::Valor>>;
using Cajas = std::map<int, Currency>;

// Name under which the calculator reports a failure of its own. The contract-date test compares it
// with the routine the error report carries.
const QString kRutina = "Procedimiento de Capital Inmobiliario";

// Runs the whole declaration over rows stored in the test database. A test sets pareja or
// diasPeriodo if it needs them, stores properties with Inmueble, runs Calcular and reads boxes
// with C or Esperar. Column 0 is the single or joint return. With pareja set, columns 1 and 2 are
// the spouses' own.
class Inmobiliario : public BaseIngresos {
 protected:
  void SetUp() override {
    BaseIngresos::SetUp();
    DetalleEdicion();
    InstalarIngresos(c.pasos);
    // Assigned after InstalarIngresos, so that nothing the installation sets can replace it. It
    // captures the fixture, so pareja, tributacion and diasPeriodo are read at each calculation,
    // not at set-up. A test may therefore change them between two runs.
    c.pasos.LeerContribuyente = [this](Calculo& k, QString& trib, QString&, const QString&) {
      trib = tributacion;
      if (pareja) {
        ColumnasFamilia(k.e);
      } else {
        // Without a couple there is one column to work on, of type S and belonging to the
        // declarant, and no spouse to share a row with.
        k.e.TiposColumna(0) = "S";
        k.e.PersonaColumna(0) = "D";
        k.e.HayConyuge = false;
      }
      // Zero puts no limit on the days, and the imputation cases then come out at 365. With 200
      // the days at disposal are cut to 200.
      k.e.DiasPeriodo = diasPeriodo;
      k.e.ComunidadDeclarante = 9;
    };
  }

  // A property of the declarant's, owned outright, counting for both taxes.
  void Inmueble(const Columnas& columnas) {
    // Default columns of a row. Being a map, it holds one value per column name, so a test's own
    // value replaces the default instead of naming the column twice in the INSERT.
    std::map<QString, jet::Valor> v = {
        {"Codigo", "000001"},         {"Calcular", "Sí"},          {"Perceptor1", "D-Declarante"},
        {"Perceptor2", "."},          {"Titular", "P-Propietario"}, {"CalculaRenta", "Sí"},
        {"CalculaPatrimonio", "Sí"},  {"CatastroRevisado", "Sí"},  {"InmuebleAccesorio", "No"},
        {"Reduccion", "No"},
        {"SituacionClave", "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra"}};
    // If a test lists the same column twice, the later value wins.
    for (const auto& [k, x] : columnas) v[k] = x;
    // Names, question marks and parameters are filled in one pass over the map, so the nth mark
    // stands for the nth column and takes the nth parameter. Filling them in separate orders would
    // put values in the wrong columns.
    QStringList nombres, marcas;
    jet::Parametros p;
    for (const auto& [k, x] : v) {
      nombres << "[" + k + "]";
      marcas << "?";
      p.push_back(x);
    }
    // The row is added to those already stored. Calling Inmueble several times before one Calcular
    // gives a declaration with several properties, in that order.
    c.BDRenta.Execute("INSERT INTO [Capital Inmobiliario] (" + nombres.join(", ") + ") VALUES (" + marcas.join(", ") +
                          ")",
                      p);
  }
  // CalculoCorrecto is set again before each run because one test may calculate many times on the
  // same declaration. The ASSERT leaves only this function when it fails; the calling test goes on
  // to its own checks.
  void Calcular() {
    e.CalculoCorrecto = true;
    // Must be the same code that Inmueble writes in the Codigo column.
    QString codigo = "000001";
    CalcularDeclaracion(c, codigo, {});
    ASSERT_TRUE(e.CalculoCorrecto);
  }
  // The row computed on its own: the table and the stored sheets are emptied first.
  void Solo(Columnas columnas) {
    // A row left over from the case before would take the column's own annex, and the new property
    // would become a sheet with its boxes elsewhere. Old sheets would also be counted by the
    // checks on Hojas.
    c.BDRenta.Execute("DELETE FROM [Capital Inmobiliario]");
    c.BDTemporal.Execute("DELETE FROM OtrosResultados");
    Inmueble(columnas);
    Calcular();
  }
  // Checks just the boxes listed and says nothing about the others, so a box that must stay empty
  // has to be listed with 0. EXPECT is used so that one run shows every box that differs.
  void Esperar(int columna, const Cajas& cajas) {
    for (const auto& [casilla, importe] : cajas) EXPECT_EQ(C(casilla, columna), importe) << "box " << casilla;
  }
  // The box pairs of the current sheet.
  static Cajas Pares(const jet::Recordset& hoja) {
    // Reads CasillaN and CantidadN from the row the recordset stands on and does not move it. The
    // pairs end at the first null CasillaN or after the 100th. A box missing from the result was
    // not stored, which is why tests check absence with count and let at throw when an expected
    // box is not there.
    Cajas m;
    for (int n = 1; n <= 100 && !hoja.Field(QString("Casilla%1").arg(n)).EsNulo(); ++n)
      m[hoja.Field(QString("Casilla%1").arg(n)).AsInt()] = hoja.Field(QString("Cantidad%1").arg(n)).AsCurrency();
    return m;
  }
  // Gives a reference into the live declaration, so it shows the figures of the latest run. The
  // slot, 1 or 2, comes first and the column second.
  ActividadesDePerceptor& Perceptor(int slot, int columna) { return e.ActividadesPerceptor(slot, columna); }

  // Read by the taxpayer step at calculation time, so it must be set before Calcular or Solo. Each
  // test has its own fixture object and starts again from false.
  bool pareja = false;
  int diasPeriodo = 0;
};

// Uses a fresh set of steps instead of the fixture's, which SetUp has already filled. What is
// found there can only come from InstalarIngresos.
TEST_F(Inmobiliario, InstallingPlugsTheCalculatorIntoItsReader) {
  PasosCalculo p;
  InstalarIngresos(p);
  EXPECT_TRUE(p.LeerCapitalInmobiliario);
}

// Income is used up in order: amounts applied from earlier years, then interest, then repairs. In
// the first case 1000 less 300 applied leaves 700, interest of 800 is cut to 700 and the 500 of
// repairs gets nothing, so the net is 0. In the last, 5000 - 300 - 1300 gives 3400.
TEST_F(Inmobiliario, InterestAndRepairsOnlyUpToTheIncomeEarlierYearsFirst) {
  struct Caso {
    int ingreso, intereses, reparacion;
    int aplicado2018, aplicado2019, aplicado2021;
    int e2371, e2374, e2414;
  } casos[] = {
      {1000, 800, 500, 0, 300, 0, 300, 700, 0},     // interest takes what is left, repairs nothing
      {1000, 0, 0, 700, 0, 500, 1000, 0, 0},        // the applied amounts alone use the income up
      {1000, 500, 800, 0, 0, 0, 0, 1000, 0},        // repairs only up to what the interest left
      {5000, 800, 500, 0, 300, 0, 300, 1300, 3400}, // under the limit everything is deducted
  };
  for (const Caso& k : casos) {
    // The label is the sum of two amounts, 1800, 1000, 1500 and 5800 for the four cases. A new
    // case needs a different sum to be told apart in a failure message.
    SCOPED_TRACE(k.ingreso + k.intereses);
    Solo({{"TipoInmueble", "LA-Local / Vivienda arrendada sin reducción"},
          {"IngresoIntegro", k.ingreso},
          {"Intereses", k.intereses},
          {"GastosReparacion", k.reparacion},
          {"Aplicado2018", k.aplicado2018},
          {"Aplicado2019", k.aplicado2019},
          {"Aplicado2021", k.aplicado2021}});
    // The interest and repair boxes keep the amounts as entered, 800 and 500 in the first case,
    // while the limit shows only in their joint box, 700. Total expenses are income less net: in
    // the last case 5000 - 3400 = 1600, which is 300 + 1300.
    Esperar(0, {{casilla::INM_INGRESOS, k.ingreso},
                {casilla::INM_INTERESES, k.intereses},
                {casilla::INM_REPARACION, k.reparacion},
                {casilla::INM_APLICADO_ANTERIORES, k.e2371},
                {casilla::INM_INTERESES_REPARACION, k.e2374},
                {casilla::INM_RDTO_NETO, k.e2414},
                {casilla::INM_RDTO_NETO_REDUCIDO, k.e2414},
                {casilla::INM_RED_VIVIENDA, 0},
                {casilla::INM_RENDIMIENTO_NETO, k.e2414},
                {casilla::RES_INM_NETO_REDUCIDO, k.e2414},
                {casilla::RES_INM_INGRESOS, k.ingreso},
                {casilla::RES_INM_GASTOS, k.ingreso - k.e2414},
                {casilla::INM_ARRENDADO, 1},
                {casilla::INM_MINIMO_IMPUTACION, 2}});
  }
}

// The amounts differ from one another, so a value written to a neighbouring box is caught. Pending
// amounts are only reported; the applied ones reduce the net.
TEST_F(Inmobiliario, ExpensesPendingAmountsAndTheCarryForwardRow) {
  Solo({{"TipoInmueble", "LA-Local / Vivienda arrendada sin reducción"},
        {"Contador", 1},
        {"IngresoIntegro", 5000},
        {"Retencion", 950},
        {"GastosComunidad", 10},
        {"GastosFormalizacionContrato", 20},
        {"GastosDefensaJuridica", 30},
        {"ServiciosPersonales", 40},
        {"Suministros", 50},
        {"PrimasSeguros", 60},
        {"IBI", 70},
        {"SaldosDudosoCobro", 80},
        {"AmortizacionMuebles", 90},
        {"OtrosGastos", 100},
        {"Pendiente2018", 1},
        {"Aplicado2018", 2},
        {"Pendiente2019", 3},
        {"Aplicado2019", 4},
        {"Resto2019", 5},
        {"Pendiente2020", 6},
        {"Aplicado2020", 7},
        {"Resto2020", 8},
        {"Pendiente2021", 9},
        {"Aplicado2021", 10},
        {"Resto2021", 11},
        {"PendienteEjercicio", 12}});
  // The ten expenses add up to 550 and the applied amounts to 23, which leaves 4427. The 950
  // withheld goes to the property's box and to the total of withholdings and does not touch the
  // net. Neither do the 19 pending.
  Esperar(0, {{casilla::INM_GASTOS_COMUNIDAD, 10},
              {casilla::INM_GASTOS_FORMALIZACION, 20},
              {casilla::INM_GASTOS_DEFENSA, 30},
              {casilla::INM_SERVICIOS_PERSONALES, 40},
              {casilla::INM_SUMINISTROS, 50},
              {casilla::INM_SEGUROS, 60},
              {casilla::INM_TRIBUTOS, 70},
              {casilla::INM_DUDOSO_COBRO, 80},
              {casilla::INM_AMORT_MUEBLES, 90},
              {casilla::INM_OTROS_GASTOS, 100},
              {casilla::INM_PENDIENTE, 1 + 3 + 6 + 9},
              {casilla::INM_APLICADO_ANTERIORES, 2 + 4 + 7 + 10},
              {casilla::INM_PENDIENTE_FUTUROS, 12},
              {casilla::INM_RDTO_NETO, 5000 - 23 - 550},
              {casilla::INM_RETENCIONES, 950},
              {casilla::RES_RET_ARRENDAMIENTOS, 950}});
  // The carry-forward row: the pending, applied and remaining amounts of each year.
  Esperar(0, {{casilla::FILAS_PENDIENTES_INMUEBLES, 1},
              {casilla::INM_PENDIENTES_CONTADOR, 1},
              {casilla::INM_PENDIENTES_TITULAR, 2},
              {casilla::INM_PENDIENTES_FUTURO, 12},
              {casilla::INM_PENDIENTES_1, 1},
              {casilla::INM_APLICADO_1, 2},
              {casilla::INM_PENDIENTES_2, 3},
              {casilla::INM_APLICADO_2, 4},
              {casilla::INM_RESTO_2, 5},
              {casilla::INM_PENDIENTES_3, 6},
              {casilla::INM_APLICADO_3, 7},
              {casilla::INM_RESTO_3, 8},
              {casilla::INM_PENDIENTES_4, 9},
              {casilla::INM_APLICADO_4, 10},
              {casilla::INM_RESTO_4, 11}});
  // Without pending or applied amounts there is none.
  Solo({{"TipoInmueble", "LA"}, {"IngresoIntegro", 5000}});
  // The run before this one filled these boxes, so the zeros also show that a new calculation does
  // not keep the previous figures.
  Esperar(0, {{casilla::FILAS_PENDIENTES_INMUEBLES, 0},
              {casilla::INM_PENDIENTES_CONTADOR, 0},
              {casilla::INM_PENDIENTES_TITULAR, 0}});
}

// The housing reduction is taken first and the 30 % for irregular income applies to what it
// leaves. For VA with both, 60 % of 10000 is 6000, 30 % of the remaining 4000 is 1200 and 2800 is
// left. An amount in RedArrendamiento100 takes the place of the 60 % and is cut to the net, so
// 12000 becomes 10000.
TEST_F(Inmobiliario, HousingAndIrregularIncomeReductions) {
  struct Caso {
    const char* tipo;
    int ingreso, ibi, arrendamiento100;
    const char* reduccion;
    int e2414, e2415, e2416;
  } casos[] = {
      {"VA-Vivienda arrendada (60% reducción)", 10000, 0, 0, "No", 10000, 6000, 0},
      {"VA", 10000, 0, 12000, "No", 10000, 10000, 0},  // the amount given, up to the net
      {"RB", 10000, 0, 3000, "No", 10000, 3000, 0},
      {"VA", 10000, 0, 0, "Sí", 10000, 6000, 1200},
      {"LA", 10000, 0, 0, "Sí", 10000, 0, 3000},  // no housing reduction, the 30 % still
      {"VA", 1000, 3000, 0, "Sí", -2000, 0, 0},   // a loss keeps its size
  };
  for (const Caso& k : casos) {
    // The type and the income alone do not tell the VA cases of 10000 apart, so look at the box
    // values in the message as well.
    SCOPED_TRACE(std::string(k.tipo) + " " + std::to_string(k.ingreso));
    Solo({{"TipoInmueble", k.tipo},
          {"IngresoIntegro", k.ingreso},
          {"IBI", k.ibi},
          {"RedArrendamiento100", k.arrendamiento100},
          {"Reduccion", k.reduccion}});
    // In the loss case both reductions are 0 and this stays at -2000.
    const int neto = k.e2414 - k.e2415 - k.e2416;
    // The property and its totals keep a negative net, but the positive general income is held at
    // 0, hence the max. The type counts by its leading two letters, so the full text and the bare
    // code give the same result.
    Esperar(0, {{casilla::INM_RDTO_NETO, k.e2414},
                {casilla::INM_RED_VIVIENDA, k.e2415},
                {casilla::INM_RED_IRREGULARES, k.e2416},
                {casilla::INM_RDTO_NETO_REDUCIDO, neto},
                {casilla::INM_IMPUTACION_MINIMA, 0},
                {casilla::RES_INM_NETO_REDUCIDO, neto},
                {casilla::RES_INM_RED_VIVIENDA, k.e2415},
                {casilla::RES_INM_RED_IRREGULARES, k.e2416},
                {casilla::RED_ARRENDAMIENTO_VIVIENDA, k.e2415 + k.e2416},
                {casilla::RENTA_GENERAL_POSITIVA, std::max(neto, 0)},
                {casilla::INM_CLASE_ARRENDAMIENTO, QString(k.tipo).startsWith("LA") ? 2 : 1}});
    // The perceptor gets the result, the reductions and the net before them.
    EXPECT_EQ(Perceptor(1, 0).RendimientoNetoPerceptor, Currency(neto));
    EXPECT_EQ(Perceptor(1, 0).ReduccionIrregularPerceptor, Currency(k.e2415 + k.e2416));
    EXPECT_EQ(Perceptor(1, 0).RendimientoActividadDeduccion, Currency(k.e2414));
  }
}

// Net after the 60 % reduction is 1000 - 600 = 400. That is below the imputation of 1100, which
// therefore becomes the property's result.
TEST_F(Inmobiliario, APropertyLetToARelativeYieldsAtLeastItsImputation) {
  // Cadastral value 100000 revised: the imputation is 1100.
  Solo({{"TipoInmueble", "AF-Arrendado a un familiar"}, {"IngresoIntegro", 1000}, {"ValorCatastral", 100000},
        {"Retencion", 10}});
  // The 1100 is entered as minimum imputation and not as imputed income, so the general income
  // takes it once. The totals for income and expenses stay at 0 for such a property, while its own
  // net of 1000, its reduction of 600 and its withholding are still reported.
  Esperar(0, {{casilla::INM_RDTO_NETO, 1000},
              {casilla::INM_RED_VIVIENDA, 600},
              {casilla::INM_IMPUTACION_MINIMA, 1100},
              {casilla::INM_RDTO_NETO_REDUCIDO, 1100},
              {casilla::INM_MINIMO_IMPUTACION, 1},
              {casilla::RES_INM_IMPUTACION_MINIMA, 1100},
              {casilla::RES_INM_NETO_REDUCIDO, 1100},
              {casilla::RES_INM_INGRESOS, 0},
              {casilla::RES_INM_GASTOS, 0},
              {casilla::RES_INM_RED_VIVIENDA, 600},
              {casilla::INM_RENDIMIENTO_NETO, 1000},
              {casilla::RED_ARRENDAMIENTO_VIVIENDA, 600},
              {casilla::INM_IMPUTADO, 0},
              {casilla::RES_INM_RENTAS_IMPUTADAS, 0},
              {casilla::RENTA_GENERAL_POSITIVA, 1100},
              {casilla::RES_RET_ARRENDAMIENTOS, 10}});
  EXPECT_EQ(Perceptor(1, 0).RendimientoNetoPerceptor, Currency(1100));
  EXPECT_EQ(Perceptor(1, 0).ReduccionIrregularPerceptor, Currency(0));
  EXPECT_EQ(Perceptor(1, 0).RendimientoActividadDeduccion, Currency(1100));  // the result, above the net

  // With ten times the income, 10000 - 6000 = 4000 is above 1100. The minimum does not apply, the
  // mark changes from 1 to 2 and the income reaches the totals again.
  Solo({{"TipoInmueble", "AF"}, {"IngresoIntegro", 10000}, {"ValorCatastral", 100000}});
  Esperar(0, {{casilla::INM_RED_VIVIENDA, 6000},
              {casilla::INM_IMPUTACION_MINIMA, 0},
              {casilla::INM_RDTO_NETO_REDUCIDO, 4000},
              {casilla::INM_MINIMO_IMPUTACION, 2},
              {casilla::RES_INM_IMPUTACION_MINIMA, 0},
              {casilla::RES_INM_INGRESOS, 10000},
              {casilla::RES_INM_GASTOS, 0}});

  // An accessory let to a relative is let without reduction: an accessory of the let property.
  Solo({{"TipoInmueble", "AF"}, {"InmuebleAccesorio", "Sí"}, {"Contador", 4}, {"IngresoIntegro", 10000},
        {"ValorCatastral", 100000}});
  // The row carries an income and a cadastral value, yet neither yields anything here. What
  // remains is the accessory mark and the row's own counter, 4.
  Esperar(0, {{casilla::INM_ACCESORIO, 1},
              {casilla::INM_ACCESORIO_CONTADOR, 4},
              {casilla::INM_ARRENDADO, 0},
              {casilla::INM_INGRESOS, 0},
              {casilla::INM_RED_VIVIENDA, 0},
              {casilla::INM_IMPUTACION_MINIMA, 0},
              {casilla::RES_INM_NETO_REDUCIDO, 0},
              {casilla::RES_INM_IMPUTACION_MINIMA, 0},
              {casilla::INM_CLASE_ARRENDAMIENTO, 0}});
}

// The property yields 1100 as in the single case. Each spouse gets half of it, 550, as net result,
// but the figure kept for the activity deduction is the undivided 1100 in both slots.
TEST_F(Inmobiliario, TheSpousesOfAJointColumnEachTakeTheWholeMinimumImputation) {
  pareja = true;
  Solo({{"TipoInmueble", "AF"}, {"Perceptor2", "C"}, {"IngresoIntegro", 1000}, {"ValorCatastral", 100000}});
  for (int slot : {1, 2}) {
    EXPECT_EQ(Perceptor(slot, 0).RendimientoNetoPerceptor, Currency(550)) << slot;
    EXPECT_EQ(Perceptor(slot, 0).RendimientoActividadDeduccion, Currency(1100)) << slot;
  }
  EXPECT_EQ(e.Perceptores(1, 0), "D");
  EXPECT_EQ(e.Perceptores(2, 0), "C");
}

// Interest of 100 and property tax of 50 are given on purpose: both boxes must stay at 0 and the
// net must remain the full 1000. The 190 has to appear once in the total, not doubled.
TEST_F(Inmobiliario, AnOwnersShareInATransferHasNoExpensesAndOneWithholding) {
  Solo({{"TipoInmueble", "PP-Participación del propietario en traspaso"}, {"IngresoIntegro", 1000},
        {"Intereses", 100}, {"IBI", 50}, {"Retencion", 190}});
  Esperar(0, {{casilla::RES_RET_ARRENDAMIENTOS, 190},
              {casilla::INM_RETENCIONES, 190},
              {casilla::INM_INTERESES, 0},
              {casilla::INM_TRIBUTOS, 0},
              {casilla::INM_RDTO_NETO, 1000},
              {casilla::INM_RED_VIVIENDA, 0},
              {casilla::INM_ARRENDADO, 1}});
}

// The imputation is value x rate x days / 365, at 1.1 % for a revised cadastral value and 2 %
// otherwise, with rate codes 1 and 2. For 73 days, 100000 at 1.1 % is 1100 and a fifth of it is
// 220. For 200 days it is 602.74. A partial use of 50 % halves the imputation.
TEST_F(Inmobiliario, ImputedIncomeOfAPropertyAtTheOwnersDisposal) {
  struct Caso {
    int catastral, adquisicion, comprobado;
    const char* revisado;
    int diasUso, uso, diasArrendamiento, periodo;
    int e2350, e2351, e2352;
    Currency imputada;
  } casos[] = {
      {100000, 0, 0, "Sí", 0, 0, 0, 0, 100000, 1, 365, 1100},
      {100000, 0, 0, "No", 0, 0, 0, 0, 100000, 2, 365, 2000},
      {0, 150000, 200000, "No", 0, 0, 0, 0, 100000, 1, 365, 1100},  // half the larger value, at 1.1 %
      {100000, 0, 0, "Sí", 73, 0, 0, 0, 100000, 1, 73, 220},
      {100000, 0, 0, "Sí", 400, 0, 0, 0, 100000, 1, 365, 1100},     // more than a year is the whole one
      {100000, 0, 0, "Sí", 0, 0, 0, 200, 100000, 1, 200, Centimos(60274)},
      {100000, 0, 0, "Sí", 365, 0, 0, 200, 100000, 1, 200, Centimos(60274)},
      {100000, 0, 0, "Sí", 0, 50, 0, 0, 100000, 1, 365, 550},
      // 50 % of 200/365 of the imputation plus 165/365 of it
      {100000, 0, 0, "Sí", 0, 50, 200, 0, 100000, 1, 365, Centimos(30137 + 49726)},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.catastral) + " " + std::to_string(k.diasUso) + " " + std::to_string(k.uso) + " " +
                 std::to_string(k.periodo));
    // Has to be set before Solo, since the taxpayer step copies it into the declaration during the
    // run.
    diasPeriodo = k.periodo;
    Solo({{"TipoInmueble", "OV-Otros inmuebles"},
          {"ValorCatastral", k.catastral},
          {"ValorAdquisicion", k.adquisicion},
          {"ValorComprobado", k.comprobado},
          {"CatastroRevisado", k.revisado},
          {"DiasUsoInmueble", k.diasUso},
          {"PorcentajeUso", k.uso},
          {"DiasArrendamiento", k.diasArrendamiento},
          {"IngresoIntegro", 500}});
    // An income of 500 is in the row, but a property at its owner's disposal is not let, so the
    // letting boxes stay at 0 and the general income is the imputation alone.
    Esperar(0, {{casilla::INM_VALOR_CATASTRAL, k.e2350},
                {casilla::INM_TIPO_IMPUTACION, k.e2351},
                {casilla::INM_DIAS_DISPOSICION, k.e2352},
                {casilla::INM_IMPUTADO, k.imputada},
                {casilla::RES_INM_RENTAS_IMPUTADAS, k.imputada},
                {casilla::MARCA_INM_DISPOSICION_PARCIAL, k.uso > 0 ? 1 : 0},
                {casilla::INM_PARTE_DISPOSICION, k.uso},
                {casilla::INM_DISPOSICION, 1},
                {casilla::INM_ARRENDADO, 0},
                {casilla::INM_INGRESOS, 0},
                {casilla::RES_INM_NETO_REDUCIDO, 0},
                {casilla::RENTA_GENERAL_POSITIVA, k.imputada}});
    // The days of the part let are checked just for partial use. When the row gives no letting
    // days the box shows the whole year, 365; otherwise it shows the days given, 200 in the last
    // case.
    if (k.uso > 0)
      EXPECT_EQ(C(casilla::INM_DIAS_PARTE_ARRENDADA, 0), Currency(k.diasArrendamiento > 0 ? k.diasArrendamiento : 365));
  }
}

TEST_F(Inmobiliario, ALetPropertyAlsoAtTheOwnersDisposalPartOfTheYear) {
  // 100000 × 100/365 = 27397.26 at 1.1 %.
  Solo({{"TipoInmueble", "VA"}, {"ValorCatastral", 100000}, {"DiasUsoInmueble", 100}, {"IngresoIntegro", 5000}});
  // The two kinds of income are worked out separately and then added: 5000 less 60 % is 2000, and
  // with the imputed 301.37 the general income is 2301.37.
  Esperar(0, {{casilla::INM_DISPOSICION, 1},
              {casilla::INM_ARRENDADO, 1},
              {casilla::INM_DIAS_DISPOSICION, 100},
              {casilla::INM_IMPUTADO, Centimos(30137)},
              {casilla::INM_DIAS_ARRENDAMIENTO, 100},
              {casilla::INM_RDTO_NETO_REDUCIDO, 2000},
              {casilla::RES_INM_RENTAS_IMPUTADAS, Centimos(30137)},
              {casilla::RES_INM_NETO_REDUCIDO, 2000},
              {casilla::RENTA_GENERAL_POSITIVA, Centimos(230137)}});
  // Let the whole year: no imputation, and the days let are the year.
  Solo({{"TipoInmueble", "VA"}, {"ValorCatastral", 100000}, {"DiasUsoInmueble", 365}, {"IngresoIntegro", 5000}});
  // The cadastral value is still in the row. It is the 365 days that switch the imputation off and
  // clear the disposal mark.
  Esperar(0, {{casilla::INM_DISPOSICION, 0},
              {casilla::INM_ARRENDADO, 1},
              {casilla::INM_IMPUTADO, 0},
              {casilla::INM_DIAS_ARRENDAMIENTO, 365},
              {casilla::RES_INM_RENTAS_IMPUTADAS, 0}});
}

TEST_F(Inmobiliario, DepreciationOfThePropertyAndItsAccessories) {
  // Empties both tables before storing the row, as Solo does, so each call below calculates a
  // single property that holds the column's annex.
  const auto base = [&](Columnas extra) {
    c.BDRenta.Execute("DELETE FROM [Capital Inmobiliario]");
    c.BDTemporal.Execute("DELETE FROM OtrosResultados");
    Inmueble(extra);
    Calcular();
  };
  // The main property: 60 % construction of (200000 + 10000) is the base, 3 % of it a year.
  base({{"TipoInmueble", "LA"},
        {"IngresoIntegro", 20000},
        {"AmortizacionNormal", 1},
        {"AmortizacionEspecial", 50},
        {"TipoAdquisicionAmor", "L-Lucrativa"},
        {"FechaAdquisicionAmor", QDate(2010, 5, 17)},
        {"ValorCatastral", 100000},
        {"ValorCatastralConstruccionAmor", 60000},
        {"ValorAdquisicion", 200000},
        {"GastosAdquisicionAmor", 10000},
        {"AmortizacionNormal1Acce", 100},
        {"AmortizacionNormal2Acce", 200},
        {"AmortizacionEspecial2Acce", 20},
        {"AmortizacionNormal3Acce", 300}});
  // AmortizacionNormal is 1 and works as a switch, not as an amount: the 3780 is 3 % of 126000,
  // itself 60 % of 210000. The accessories' normal amounts are taken as given, 100 + 200 + 300 =
  // 600. The net is 20000 - 3780 - 50 - 600 - 20 = 15550. Dates are stored as year, month and day
  // in one number.
  Esperar(0, {{casilla::INM_AMORT_TIPO_ADQUISICION, 2},
              {casilla::INM_AMORT_FECHA_ADQUISICION, 20100517},
              {casilla::INM_AMORT_FECHA_TRANSMISION, 0},
              {casilla::INM_AMORT_DIAS, 365},
              {casilla::INM_AMORT_CATASTRAL, 100000},
              {casilla::INM_AMORT_CATASTRAL_CONSTRUCCION, 60000},
              {casilla::INM_AMORT_PORCENTAJE_CONSTRUCCION, 60},
              {casilla::INM_AMORT_ADQUISICION, 200000},
              {casilla::INM_AMORT_GASTOS, 10000},
              {casilla::INM_AMORT_BASE, 126000},
              {casilla::INM_AMORTIZACION, 3780},
              {casilla::INM_AMORT_ESPECIAL, 50},
              {casilla::INM_ACC1_TIPO_ADQUISICION, 1},
              {casilla::INM_ACC1_DIAS, 365},
              {casilla::INM_ACCESORIO_1_PORCENTAJE, 100},
              {casilla::INM_AMORT_ACCESORIOS, 600},
              {casilla::INM_ACC2_NORMAL, 200},
              {casilla::INM_ACC3_NORMAL, 300},
              {casilla::INM_AMORT_ESPECIAL_ACC1, 0},
              {casilla::INM_AMORT_ESPECIAL_ACC2, 20},
              {casilla::INM_ACC2_TIPO_ADQUISICION, 1},
              {casilla::INM_ACC3_TIPO_ADQUISICION, 1},
              {casilla::INM_AMORT_ESPECIAL_ACC3, 0},
              {casilla::INM_RDTO_NETO, 20000 - 3780 - 50 - 600 - 20}});

  // Accessory 1 at its own share: ratio 0.5 halves its amounts; accessory 2 shows the share but
  // keeps the property's.
  base({{"TipoInmueble", "LA"},
        {"IngresoIntegro", 20000},
        {"PorcentajeParticipacion", 100},
        {"AmortizacionNormal1Acce", 100},
        {"PorRen1Acc", 50},
        {"ValorCatastral1Acce", 10000},
        {"DiasArrendamiento1Acce", 90},
        {"AmortizacionNormal2Acce", 200},
        {"PorRen2Acc", 50},
        {"ValorCatastral2Acce", 10000},
        {"ValorCatastralConstruccion2Acce", 3333}});
  // Accessory 1 has 50 % against the property's 100 %, so 100 of depreciation becomes 50 and its
  // value of 10000 becomes 5000. Accessory 2 keeps 200 and 10000, for a total of 250. Its
  // construction share, 3333 of 10000, is 33.33 %, written as 333300 ten-thousandths.
  Esperar(0, {{casilla::INM_ACCESORIO_1_PORCENTAJE, 50},
              {casilla::INM_ACC1_IMPORTES, 5000},
              {casilla::INM_ACC1_DIAS, 90},
              {casilla::INM_AMORT_ACCESORIOS, 50 + 200},
              {casilla::INM_ACCESORIO_2_PORCENTAJE, 50},
              {casilla::INM_ACC2_IMPORTES, 10000},
              {casilla::INM_ACC2_CONSTRUCCION, 3333},
              {casilla::INM_ACC2_PORCENTAJE_CONSTRUCCION, Currency::DesdeDiezmilesimas(333300)},
              {casilla::INM_ACC2_NORMAL, 200},
              {casilla::INM_AMORT_TIPO_ADQUISICION, 0},
              {casilla::INM_AMORTIZACION, 0}});

  // Without normal depreciation the main property has only its special one; an accessory with
  // only a special one deducts nothing.
  base({{"TipoInmueble", "LA"}, {"IngresoIntegro", 20000}, {"AmortizacionEspecial", 70}, {"ValorCatastral", 100000},
        {"AmortizacionEspecial1Acce", 40}});
  // The cadastral value is given but does not reach the depreciation boxes, because normal
  // depreciation was not asked for. Of the two special amounts only the property's 70 lowers the
  // net.
  Esperar(0, {{casilla::INM_AMORT_ESPECIAL, 70},
              {casilla::INM_AMORT_TIPO_ADQUISICION, 1},
              {casilla::INM_AMORT_CATASTRAL, 0},
              {casilla::INM_AMORTIZACION, 0},
              {casilla::INM_AMORT_ACCESORIOS, 0},
              {casilla::INM_AMORT_ESPECIAL_ACC1, 0},
              {casilla::INM_RDTO_NETO, 20000 - 70}});

  // A whole usufruct shows no share of an accessory.
  base({{"TipoInmueble", "LA"}, {"IngresoIntegro", 20000}, {"Titular", "U-Usufructuario"},
        {"PorcentajeUsufructuario", 100}, {"ValorCatastral2Acce", 5000}, {"AmortizacionEspecial3Acce", 10}});
  // Accessory 2 has a value but no depreciation, so none of its amounts is shown. Accessory 3
  // shows its special 10 although it has no normal amount, unlike accessory 1 in the case before.
  Esperar(0, {{casilla::INM_ACCESORIO_2_PORCENTAJE, 0},
              {casilla::INM_ACC2_IMPORTES, 0},
              {casilla::INM_PARTICIPACION, 0},
              {casilla::INM_USUFRUCTO, 100},
              {casilla::INM_AMORT_ESPECIAL_ACC3, 10},
              {casilla::INM_ACC3_TIPO_ADQUISICION, 1},
              {casilla::INM_ACCESORIO_3_PORCENTAJE, 0}});
}

// Where a property's detail goes depends on the order of the rows: the first fills the column's
// boxes, the second a stored sheet. The totals of the column take both.
TEST_F(Inmobiliario, TheFirstPropertyKeepsTheColumnsAnnexFurtherOnesAreSheets) {
  Inmueble({{"TipoInmueble", "OV"}, {"ValorCatastral", 100000}, {"Contador", 1}});
  Inmueble({{"TipoInmueble", "LA"}, {"IngresoIntegro", 3000}, {"Contador", 2}, {"Nif", "12345678Z"}});
  Calcular();
  // The detail boxes belong to the first property alone, so letting income is 0 although the
  // second earns 3000. That 3000 appears in the total next to the 1100 imputed.
  Esperar(0, {{casilla::INM_FILA, 1},
              {casilla::INM_CONTADOR, 1},
              {casilla::INM_DISPOSICION, 1},
              {casilla::INM_IMPUTADO, 1100},
              {casilla::HOJAS_INMUEBLES, 1},
              {casilla::HOJA_CLASE, 0},
              {casilla::RES_INM_RENTAS_IMPUTADAS, 1100},
              {casilla::RES_INM_NETO_REDUCIDO, 3000},
              {casilla::INM_INGRESOS, 0},
              {casilla::INM_ARRENDADO, 0}});
  // Column 7 must be left empty once the sheets are stored. Other tests repeat this check, one of
  // them after a sheet that could not be stored.
  EXPECT_TRUE(NoCero(7).empty());
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 1);
  // Campo1 tells the kind of sheet: 13 for a further property, 17 in the tests of attribution
  // entities. Campo2 is the number of the sheet.
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 13);
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  const Cajas pares = Pares(hojas);
  // A sheet uses the same box numbers as the column. Box 2330 holds the position of the property,
  // 2 here because the first one is in the annex.
  EXPECT_EQ(pares.at(2330), Currency(2));
  EXPECT_EQ(pares.at(2335), Currency(2));
  EXPECT_EQ(pares.at(2358), Currency(2));
  EXPECT_EQ(pares.at(2369), Currency(3000));
  EXPECT_EQ(pares.at(2419), Currency(3000));
  EXPECT_EQ(pares.count(8), 0u);
}

// Of 93 properties the first takes the annex and 92 become sheets. All 92 are stored, but the
// sheet number stops at 90 and the position at 91, so the last ones repeat those values.
TEST_F(Inmobiliario, PastTheNinetyFirstPropertyEverySheetCarriesNinetyOne) {
  for (int k = 1; k <= 93; ++k) Inmueble({{"TipoInmueble", "OV"}, {"ValorCatastral", 1000}, {"Contador", k}});
  Calcular();
  EXPECT_EQ(C(casilla::HOJAS_INMUEBLES, 0), Currency(90));
  std::vector<int> numeros, filas;
  for (auto hojas = Hojas(); !hojas.Eof(); hojas.MoveNext()) {
    numeros.push_back(hojas.Field("Campo2").AsInt());
    // An amount is held in ten-thousandths, so dividing by the scale gives the whole position
    // number.
    filas.push_back(Pares(hojas).at(2330).Diezmilesimas() / Currency::kEscala);
  }
  ASSERT_EQ(numeros.size(), 92u);
  // The first sheet is number 1 with property 2. For k = 89 the values are 90 and 91, and for k =
  // 90 and 91 they stay there.
  for (int k = 0; k < 92; ++k) {
    EXPECT_EQ(numeros[std::size_t(k)], std::min(k + 1, 90)) << k;
    EXPECT_EQ(filas[std::size_t(k)], std::min(k + 2, 91)) << k;
  }
}

// The holder code follows the perceptor of the row, with 2 as the result when none is given. The
// share is 100 in the joint column and is divided between two perceptors in an individual one.
TEST_F(Inmobiliario, HolderCodesAndShares) {
  pareja = true;
  struct Caso {
    const char *p1, *p2;
    int columna, e2331, e2332;
  } casos[] = {
      {"D", "C", 0, 2, 100},  // both spouses: the declarant's code
      {"D", "C", 2, 2, 50},   // an individual column is its person's
      {"C", ".", 0, 3, 100}, {"2", ".", 0, 5, 100}, {".", ".", 0, 2, 100},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.p1) + k.p2 + std::to_string(k.columna));
    Solo({{"TipoInmueble", "OV"}, {"ValorCatastral", 1000}, {"Perceptor1", k.p1}, {"Perceptor2", k.p2}});
    // The position is checked too, to make sure that the row did reach this column; otherwise the
    // figures would say nothing about it.
    Esperar(k.columna,
            {{casilla::INM_TITULAR, k.e2331}, {casilla::INM_PARTICIPACION, k.e2332}, {casilla::INM_FILA, 1}});
  }
  // A usufruct percentage of 0 counts as the whole. A whole usufruct sets the participation to 0
  // and is itself halved in a spouse's column, giving 50. A partial one of 60 stays at 60 in both
  // columns, and there it is the participation that goes from 100 to 50.
  struct Usufructo {
    const char* titular;
    int porcentaje, columna, e2332, e2333;
  } usufructos[] = {
      {"U", 100, 0, 0, 100}, {"U", 0, 1, 0, 50}, {"U", 60, 0, 100, 60}, {"U", 60, 1, 50, 60}, {"P", 30, 1, 50, 30},
  };
  for (const Usufructo& k : usufructos) {
    SCOPED_TRACE(std::string(k.titular) + std::to_string(k.porcentaje) + " " + std::to_string(k.columna));
    Solo({{"TipoInmueble", "OV"}, {"ValorCatastral", 1000}, {"Perceptor2", "C"}, {"Titular", k.titular},
          {"PorcentajeUsufructuario", k.porcentaje}});
    Esperar(k.columna, {{casilla::INM_PARTICIPACION, k.e2332}, {casilla::INM_USUFRUCTO, k.e2333}});
  }
}

// Tenants and providers are entered by the counter of the property, 6, instead of by their NIF. A
// tenant known only by a non-resident identification gets that mark as well.
TEST_F(Inmobiliario, SituationTenantsAndProviders) {
  Solo({{"TipoInmueble", "VA"},
        {"Contador", 6},
        {"SituacionClave", "3-Inmueble con ref.catastral en Navarra"},
        {"IngresoIntegro", 9000},
        {"Nif", "12345678Z"},
        {"FechaContrato1", QDate(2022, 3, 1)},
        {"IdentificacionNoResidente2", "X-1"},
        {"DiasArrendamiento", 200},
        {"GastosReparacion", 1000},
        {"GastosReparacionNIF1", "B1"},
        {"GastosReparacionImporte1", 300},
        {"GastosReparacionImporte2", 500},  // without its NIF: no provider
        {"GastosReparacionResto", 200},
        {"GastosFormalizacionContrato", 100},
        {"GastosFContratoNIF2", "B2"},
        {"GastosFContratoImporte2", 100}});
  // Entries keep their own place and are not moved up: the contract expense given as number 2
  // stays in box 2 with box 1 empty. The repair of 500 has no NIF, so both its boxes remain at 0
  // while the first repair and the rest are kept.
  Esperar(0, {{casilla::INM_SITUACION, 3},
              {casilla::INM_NATURALEZA, 1},
              {casilla::INM_INQUILINO_1, 6},
              {casilla::INM_INQUILINO_1_NO_RESIDENTE, 0},
              {casilla::INM_FECHA_CONTRATO_1, 20220301},
              {casilla::INM_INQUILINO_2, 6},
              {casilla::INM_INQUILINO_2_NO_RESIDENTE, 1},
              {casilla::INM_INQUILINO_3, 0},
              {casilla::INM_CLASE_ARRENDAMIENTO, 1},
              {casilla::INM_DIAS_ARRENDAMIENTO, 200},
              {casilla::INM_GASTOS_REPARACION_1, 6},
              {casilla::INM_GASTOS_REPARACION_1_IMPORTE, 300},
              {casilla::INM_GASTOS_REPARACION_2, 0},
              {casilla::INM_GASTOS_REPARACION_2_IMPORTE, 0},
              {casilla::INM_GASTOS_REPARACION_RESTO, 200},
              {casilla::INM_GASTOS_CONTRATO_1, 0},
              {casilla::INM_GASTOS_CONTRATO_2, 6},
              {casilla::INM_GASTOS_CONTRATO_2_IMPORTE, 100},
              {casilla::INM_ANEXO_GASTOS_FILA, 1},
              {casilla::INM_ANEXO_GASTOS_TITULAR, 2},
              {casilla::INM_ANEXO_GASTOS_CONTADOR, 6}});
  // No situation, no providers: their boxes stay empty.
  Solo({{"TipoInmueble", "VA"}, {"SituacionClave", "."}, {"IngresoIntegro", 9000}, {"GastosReparacionImporte1", 300},
        {"GastosReparacionNIF1", "B1"}});
  // This row does have a repair provider with NIF and amount, but no GastosReparacion. Without the
  // expense itself the provider is not entered and the annex row stays empty.
  Esperar(0, {{casilla::INM_SITUACION, 0},
              {casilla::INM_GASTOS_REPARACION_1, 0},
              {casilla::INM_ANEXO_GASTOS_FILA, 0},
              {casilla::INM_ANEXO_GASTOS_CONTADOR, 0},
              {casilla::INM_INQUILINO_1, 0},
              {casilla::INM_FECHA_CONTRATO_1, 0}});
}

// In column 2 the property's holder is 2, since there the spouse is the person making the return.
// The provider annex keeps the code 3 in that same column, so the two boxes must not be filled
// from one value.
TEST_F(Inmobiliario, TheSpousesOwnReturnOfAJointChoiceNumbersTheProvidersAsHers) {
  pareja = true;
  Solo({{"TipoInmueble", "LA"}, {"Perceptor1", "C"}, {"IngresoIntegro", 900}, {"GastosReparacion", 100},
        {"GastosReparacionNIF1", "B1"}, {"GastosReparacionImporte1", 100}});
  EXPECT_EQ(C(casilla::INM_TITULAR, 2), Currency(2));
  EXPECT_EQ(C(casilla::INM_ANEXO_GASTOS_TITULAR, 2), Currency(3));
  EXPECT_EQ(C(casilla::INM_ANEXO_GASTOS_TITULAR, 0), Currency(3));  // the joint column's owner is the spouse
}

// The code of the activity's holder depends on who is looking. With the spouse as holder it is 3
// in the joint and the declarant's columns, but 2 in her own. With the declarant it is 2, 2 and 3.
// With nobody named, a property of both gives 10 jointly and 2 in each own column.
TEST_F(Inmobiliario, PropertiesUsedInAnActivity) {
  pareja = true;
  struct Caso {
    const char *tipo, *titularActividad;
    int e0, e1, e2;  // box 2348 in the joint column and in each spouse's
  } casos[] = {
      {"AA-Afecto actividades económicas", ".", 10, 2, 2},
      {"AE", "C-Cónyuge", 3, 3, 2},
      {"AE", "D-Declarante", 2, 2, 3},
      {"AI-Afecto actividades económicas arrendado", "D", 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.tipo) + " " + k.titularActividad);
    Solo({{"TipoInmueble", k.tipo}, {"Perceptor2", "C"}, {"ValorCatastral", 1000}, {"DiasUsoInmueble", 120},
          {"IngresoIntegro", 700}, {"ContribuyenteTitularAct", k.titularActividad}});
    const bool ai = QString(k.tipo).startsWith("AI");
    for (const auto& [columna, codigo] : std::initializer_list<std::pair<int, int>>{{0, k.e0}, {1, k.e1}, {2, k.e2}}) {
      // The 120 days go to one of two boxes, by whether the property is used in the activity or
      // let as part of it. The income of 700 in the row must not count as property income in
      // either case.
      Esperar(columna, {{casilla::INM_AFECTO, 1},
                        {casilla::INM_ACTIVIDAD_TITULAR, codigo},
                        {casilla::INM_DIAS_AFECTO, ai ? 0 : 120},
                        {casilla::INM_DIAS_AFECTO_ARRENDADO, ai ? 120 : 0},
                        {casilla::INM_INGRESOS, 0},
                        {casilla::RES_INM_NETO_REDUCIDO, 0}});
    }
  }
}

TEST_F(Inmobiliario, RowsThatAddOnlyTheirWealthValueOrNothing) {
  Calcular();
  // The non-zero boxes of a run without any property. Comparing a later run with this whole map
  // shows that a row added nothing at all, which a list of chosen boxes could not prove.
  const Cajas vacia = NoCero(0);
  // Not for income tax: only the wealth value.
  Solo({{"TipoInmueble", "LA"}, {"CalculaRenta", "No"}, {"IngresoIntegro", 5000}, {"ValorCatastral", 80000}});
  // The property does not take a position either, so INM_FILA stays at 0 and the annex remains
  // free.
  Esperar(0, {{casilla::INM_FILA, 0},
              {casilla::INM_INGRESOS, 0},
              {casilla::RES_INM_NETO_REDUCIDO, 0},
              {casilla::RES_RET_ARRENDAMIENTOS, 0},
              {casilla::PAT_BIENES_NO_EXENTOS, 80000},
              {casilla::PAT_INMUEBLES_URBANOS, 80000}});
  // A bare ownership without attribution likewise.
  Solo({{"TipoInmueble", "OV"}, {"Titular", "N-Nudo propietario"}, {"ValorCatastral", 100000}});
  Esperar(0, {{casilla::INM_FILA, 0},
              {casilla::RES_INM_RENTAS_IMPUTADAS, 0},
              {casilla::PAT_BIENES_NO_EXENTOS, 100000},
              {casilla::PAT_INMUEBLES_URBANOS, 100000},
              {casilla::PAT_INMUEBLES_OTROS_URBANOS, 100000}});
  // Nothing at all: a property other than the home without income, values or those expenses,
  // and a home held on lease.
  Solo({{"TipoInmueble", "OV"}, {"OtrosGastos", 300}, {"IBI", 100}});
  // Expenses of 300 and 100 are not enough to bring the property into the return.
  EXPECT_EQ(NoCero(0), vacia);
  Solo({{"TipoInmueble", "VH-Vivienda habitual"}, {"Titular", "A-Arrendamiento"}, {"ValorCatastral", 100000}});
  EXPECT_EQ(NoCero(0), vacia);
  // The participation scales the share: a half of a half.
  pareja = true;
  Solo({{"TipoInmueble", "LA"}, {"Perceptor2", "C"}, {"PorcentajeParticipacion", 50}, {"IngresoIntegro", 10000}});
  // Half of 10000 is the couple's 5000 in the joint column. Each spouse's column halves it again
  // to 2500, and the participation shown there is 25 %.
  EXPECT_EQ(C(casilla::INM_INGRESOS, 0), Currency(5000));
  EXPECT_EQ(C(casilla::INM_INGRESOS, 1), Currency(2500));
  EXPECT_EQ(C(casilla::INM_PARTICIPACION, 1), Currency(25));
}

// An entity with a NIF brings its own net and withholding. The row's income of 8000 and
// withholding of 700 are ignored, and the property fills neither the annex nor the property
// totals. 5000 - 3000 - 600 leaves 1400.
TEST_F(Inmobiliario, IncomeThroughAnAttributionEntity) {
  Solo({{"TipoInmueble", "VA"},
        {"Contador", 3},
        {"NifAtribucion", "E12345678"},
        {"PorcentajeAtribucion", 50},
        {"NetoAtribucion", 5000},
        {"RetencionesAtribucion", 100},
        {"Reduccion", "Sí"},
        {"IngresoIntegro", 8000},
        {"Retencion", 700}});
  // 60 % of 5000 and 30 % of the rest; the entity's block and the property's slot.
  Esperar(0, {{casilla::RED_ARRENDAMIENTO_VIVIENDA, 3600},
              {casilla::ATRIB_INM_1, 5000},
              {casilla::ATRIB_INM_5, 3000},
              {casilla::ATRIB_INM_2, 600},
              {casilla::ATRIB_INM_3, 1400},
              {casilla::RES_INM_ATRIBUCION, 1400},
              {casilla::RENTA_GENERAL_POSITIVA, 1400},
              {casilla::ATRIB_INM_4, 100},
              {casilla::RES_RET_ATRIBUCION_2, 100},
              {casilla::HUECO_INMUEBLE_ENTIDAD_1, 50},
              {casilla::HUECO_INMUEBLE_ENTIDAD_1_TIPO, 1},
              {casilla::HUECO_INMUEBLE_ENTIDAD_1_DIAS, 365},
              {casilla::HUECO_INMUEBLE_ENTIDAD_1_SITUACION, 1},
              {casilla::HUECO_INMUEBLE_ENTIDAD_1_CONTADOR, 3},
              {casilla::ATRIB_PORCENTAJE, 50},
              {casilla::RES_RET_ARRENDAMIENTOS, 0},
              {casilla::INM_FILA, 0},
              {casilla::RES_INM_NETO_REDUCIDO, 0},
              {casilla::RES_INM_RED_VIVIENDA, 0}});
  EXPECT_EQ(Perceptor(1, 0).RendimientoNetoPerceptor, Currency(1400));
  EXPECT_EQ(Perceptor(1, 0).ReduccionIrregularPerceptor, Currency(3600));
  EXPECT_EQ(Perceptor(1, 0).RendimientoActividadDeduccion, Currency(5000));
  // One entity fits in the column's own block, so no sheet is needed.
  EXPECT_EQ(Hojas().RecordCount(), 0);

  // No housing reduction for another property; the part at disposal stands for the percentage
  // in the slot.
  Solo({{"TipoInmueble", "OV"}, {"NifAtribucion", "E1"}, {"PorcentajeAtribucion", 50}, {"PorcentajeUso", 30},
        {"NetoAtribucion", 5000}, {"ValorCatastral", 90000}});
  // The 30 of partial use replaces the 50 in the property's slot only; the entity's percentage
  // stays at 50. The cadastral value of 90000 produces no imputation, because the income comes
  // through the entity.
  Esperar(0, {{casilla::RED_ARRENDAMIENTO_VIVIENDA, 0},
              {casilla::ATRIB_INM_3, 5000},
              {casilla::HUECO_INMUEBLE_ENTIDAD_1, 30},
              {casilla::ATRIB_PORCENTAJE, 50},
              {casilla::RES_INM_RENTAS_IMPUTADAS, 0},
              {casilla::INM_IMPUTADO, 0}});

  // A let property whose entity has no NIF is the taxpayer's own, from the attributed net.
  Solo({{"TipoInmueble", "LA"}, {"PorcentajeAtribucion", 50}, {"NetoAtribucion", 5000}, {"Intereses", 900},
        {"Retencion", 100}});
  // The attributed net of 5000 is entered as the gross income. Interest and withholding given in
  // the row are left out, so the net is again 5000.
  Esperar(0, {{casilla::INM_FILA, 1},
              {casilla::INM_INGRESOS, 5000},
              {casilla::INM_INTERESES, 0},
              {casilla::INM_RDTO_NETO, 5000},
              {casilla::RES_RET_ARRENDAMIENTOS, 0},
              {casilla::ATRIB_INM_3, 0}});
}

// Two entities of 1000 each make 2000 in every column's total, with no halving between the
// spouses. The column's block shows the first entity alone, hence 1000 there.
TEST_F(Inmobiliario, EntitiesFillTheirSlotsAndTheirNetIsTakenWhole) {
  pareja = true;
  for (const char* nif : {"E1", "E2"})
    Inmueble({{"TipoInmueble", "LA"}, {"Perceptor2", "C"}, {"NifAtribucion", nif}, {"PorcentajeAtribucion", 25},
              {"NetoAtribucion", 1000}});
  Calcular();
  // Each spouse's column has half the row, yet the member's attributed net whole.
  EXPECT_EQ(C(casilla::ATRIB_INM_3, 1), Currency(1000));
  EXPECT_EQ(C(casilla::RES_INM_ATRIBUCION, 2), Currency(2000));
  EXPECT_EQ(C(casilla::HUECO_INMUEBLE_ENTIDAD_1, 1), Currency(25));
  // The second entity is a sheet of every column; its property took the next slot.
  auto hojas = Hojas();
  // One sheet for the joint column and one for each spouse's. The property of the second entity is
  // at 1662, the second slot, and does not start again at the first.
  ASSERT_EQ(hojas.RecordCount(), 3);
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 17);
  EXPECT_EQ(Pares(hojas).at(1662), Currency(25));
  EXPECT_TRUE(NoCero(7).empty());
}

TEST_F(Inmobiliario, TheEntitysPropertiesTakeTheSlotsInTheirOrder) {
  // One entity's properties: its block stays the column's, each property takes the next slot.
  for (int k = 1; k <= 19; ++k)
    Inmueble({{"TipoInmueble", "LA"}, {"Contador", k}, {"NifAtribucion", "E1"}, {"PorcentajeAtribucion", 25},
              {"NetoAtribucion", 100}});
  Calcular();
  // First box of each of the 17 slots, in the order in which they are filled. The numbers do not
  // rise steadily, so the order cannot be worked out from them.
  const int primeras[] = {1657, 1662, 1667, 1160, 1039, 1044, 1049, 1054, 1059,
                          1673, 2771, 1749, 1754, 1759, 1764, 2776, 2781};
  for (int k = 0; k < 17; ++k) {
    // The counter of the property is four boxes after the first one of its slot, except in slot 9,
    // which keeps it in a box of its own. Each slot must show the counter of its property, k + 1.
    const int b = primeras[k];
    EXPECT_EQ(C(b, 0), Currency(25)) << b;
    EXPECT_EQ(C(b == casilla::HUECO_INMUEBLE_ENTIDAD_9 ? casilla::HUECO_INMUEBLE_ENTIDAD_9_ENTRADA_11 : b + 4, 0),
              Currency(k + 1))
        << b;
  }
  // Then the slot past them is used however often.
  EXPECT_EQ(C(casilla::HUECO_INMUEBLE_ENTIDAD_LLENO, 0), Currency(25));
  // Properties 18 and 19 both land here and the later one overwrites the earlier, so 19 is left.
  // The amounts are not lost: all nineteen add 100 to the entity's net, which makes 1900.
  EXPECT_EQ(C(casilla::HUECO_INMUEBLE_ENTIDAD_LLENO_CONTADOR, 0), Currency(19));
  EXPECT_EQ(C(casilla::ATRIB_INM_3, 0), Currency(1900));
  EXPECT_EQ(Hojas().RecordCount(), 0);
}

// The row comes first and still does not take the annex, so the next property gets position 1 in
// the column. Its sheet is of kind 17 like an entity's, although the column counts neither an
// entity sheet nor a property sheet.
TEST_F(Inmobiliario, AHomeForTheChildrenThroughAnEntityIsAnEntitySheetEvenFirst) {
  Inmueble({{"TipoInmueble", "VS-Viv. residen hij./cónyuge en caso de separación"}, {"Contador", 1},
            {"PorcentajeAtribucion", 40}, {"NifAtribucion", "E1"}, {"ValorCatastral", 50000},
            {"DiasUsoInmueble", 200}});
  Inmueble({{"TipoInmueble", "OV"}, {"Contador", 2}, {"ValorCatastral", 1000}});
  Calcular();
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 1);
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 17);
  const Cajas pares = Pares(hojas);
  EXPECT_EQ(pares.at(2330), Currency(1));
  EXPECT_EQ(pares.at(2338), Currency(1));
  EXPECT_EQ(pares.at(2344), Currency(1));
  EXPECT_EQ(pares.at(2346), Currency(200));
  EXPECT_EQ(pares.count(762), 0u);  // which tells it from an entity's own sheet
  // The column's own annex went to the next property; no entity was registered.
  Esperar(0, {{casilla::INM_FILA, 1},
              {casilla::INM_CONTADOR, 2},
              {casilla::HOJAS_ATRIBUCION, 0},
              {casilla::HOJAS_INMUEBLES, 0},
              {casilla::RED_ARRENDAMIENTO_VIVIENDA, 0}});
}

// The value taken is the largest of the three, 150000 in the first cases, scaled by
// PorcentajePatrimonio when given. A usufruct is worth 89 less the age in per cent, held between
// 10 and 70: age 70 gives 19 %, age 20 gives 69 %, 12 gives 70 % and 85 gives 10 %. The bare owner
// has the rest, 81 % of 150000 = 121500. Without a birth year the whole value counts.
TEST_F(Inmobiliario, WealthTaxValues) {
  struct Caso {
    const char *tipo, *titular;
    int catastral, adquisicion, comprobado, porcentaje, edad;  // edad 0: no birth year
    Cajas cajas;
  } casos[] = {
      {"OV", "P", 80000, 150000, 120000, 0, 0, {{201, 150000}, {1178, 150000}, {218, 150000}}},
      {"OV", "P", 80000, 150000, 120000, 50, 0, {{201, 75000}, {1178, 75000}, {218, 75000}}},
      {"OV", "U", 80000, 150000, 120000, 0, 70, {{213, 28500}, {218, 28500}}},  // 19 %
      {"OV", "N", 80000, 150000, 120000, 0, 70, {{201, 121500}, {1178, 121500}, {218, 121500}}},
      {"OV", "U", 100000, 0, 0, 0, 12, {{213, 70000}, {218, 70000}}},
      {"OV", "U", 100000, 0, 0, 0, 19, {{213, 70000}, {218, 70000}}},
      {"OV", "U", 100000, 0, 0, 0, 20, {{213, 69000}, {218, 69000}}},
      {"OV", "U", 100000, 0, 0, 0, 79, {{213, 10000}, {218, 10000}}},
      {"OV", "U", 100000, 0, 0, 0, 85, {{213, 10000}, {218, 10000}}},
      {"RU-Inmueble rústico", "P", 50000, 0, 0, 0, 0, {{202, 50000}, {218, 50000}}},
      {"VH", "N", 200000, 0, 0, 0, 0, {{201, 200000}, {1178, 200000}, {218, 200000}}},  // no exemption
      {"VH", "U", 200000, 0, 0, 0, 0, {{242, 200000}, {243, 200000}}},
      {"AA", "P", 100000, 0, 0, 0, 0, {{996, 100000}, {203, 100000}, {218, 100000}}},
      {"AI", "U", 100000, 0, 0, 0, 0, {{995, 100000}, {203, 100000}, {218, 100000}}},
      {"OV", "M", 100000, 0, 0, 0, 0, {{201, 100000}, {1178, 100000}, {218, 100000}}},
      {"OV", "O", 100000, 0, 0, 0, 0, {}},
  };
  // Every case is checked against all of these boxes, so a value put in a wrong one is found even
  // if the right one is filled as well.
  const int cajasPatrimonio[] = {
      casilla::PAT_INMUEBLES_URBANOS, casilla::PAT_INMUEBLES_RUSTICOS,      casilla::PAT_INMUEBLES_AFECTOS,
      casilla::PAT_USUFRUCTO,         casilla::PAT_BIENES_NO_EXENTOS,       casilla::PAT_VIVIENDA_HABITUAL,
      casilla::PAT_VIVIENDA_EXENTA,   casilla::PAT_USUFRUCTO_AFECTOS,       casilla::PAT_INMUEBLES_AFECTOS_PLENO,
      casilla::PAT_VIVIENDA_EXCESO,   casilla::PAT_INMUEBLES_OTROS_URBANOS, casilla::PAT_VIVIENDA_EXCESO_2};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.tipo) + k.titular + std::to_string(k.porcentaje) + " " + std::to_string(k.edad));
    // The birth year is worked out from the tax year of the edition, so the ages in the table hold
    // whatever that year is. An age of 0 is stored as year 0, meaning unknown.
    Solo({{"TipoInmueble", k.tipo},
          {"Titular", k.titular},
          {"ValorCatastral", k.catastral},
          {"ValorAdquisicion", k.adquisicion},
          {"ValorComprobado", k.comprobado},
          {"PorcentajePatrimonio", k.porcentaje},
          {"AñoNacimiento", k.edad ? e.Ejercicio - k.edad : 0}});
    for (int b : cajasPatrimonio) {
      const auto it = k.cajas.find(b);
      // A box that the case does not name is expected to be zero.
      EXPECT_EQ(C(b, 0), it == k.cajas.end() ? Currency() : it->second) << "box " << b;
    }
  }
  // Leaving out the wealth tax does not affect income tax: the imputation on the same cadastral
  // value is still made.
  Solo({{"TipoInmueble", "OV"}, {"CalculaPatrimonio", "No"}, {"ValorCatastral", 100000}});
  for (int b : cajasPatrimonio) EXPECT_EQ(C(b, 0), Currency()) << "box " << b;
  EXPECT_EQ(C(casilla::INM_IMPUTADO, 0), Currency(1100));
}

// The limit of 300000 belongs to the column and not to each home. Neither 250000 nor 100000 passes
// it alone, but together they reach 350000 and the 50000 above it is not exempt. The second home
// finds only 50000 of the exemption left.
TEST_F(Inmobiliario, TheHomeExemptionIsSharedByTheColumnsHomes) {
  Inmueble({{"TipoInmueble", "VH"}, {"ValorCatastral", 250000}, {"DiasUsoInmueble", 300}});
  Inmueble({{"TipoInmueble", "VH"}, {"ValorCatastral", 100000}});
  Calcular();
  Esperar(0, {{casilla::PAT_VIVIENDA_HABITUAL, 350000},
              {casilla::PAT_VIVIENDA_EXENTA, 300000},
              {casilla::PAT_VIVIENDA_EXCESO, 50000},
              {casilla::PAT_VIVIENDA_EXCESO_2, 50000},
              {casilla::PAT_INMUEBLES_URBANOS, 50000},
              {casilla::PAT_BIENES_NO_EXENTOS, 50000},
              {casilla::PAT_INMUEBLES_OTROS_URBANOS, 0},
              {casilla::INM_HABITUAL, 1},
              {casilla::INM_DIAS_HABITUAL, 300},
              {casilla::INM_FILA, 1}});
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 1);
  const Cajas pares = Pares(hojas);
  EXPECT_EQ(pares.at(2330), Currency(2));
  EXPECT_EQ(pares.at(2337), Currency(1));
  // This home gives no days of use, so it counts for the whole year; the first one showed its 300.
  EXPECT_EQ(pares.at(2343), Currency(365));
  EXPECT_EQ(pares.count(242), 0u);  // the wealth values are the column's
}

// A fully filled let property with three accessories has more non-zero boxes than a sheet row
// holds: as a further property its sheet cannot be stored, and the store says so.
TEST_F(Inmobiliario, AFullyFilledFurtherPropertyDoesNotFitASheetRow) {
  // Takes the column's annex, so that the full property after it has to be stored as a sheet.
  Inmueble({{"TipoInmueble", "OV"}, {"ValorCatastral", 1000}, {"Contador", 1}});
  // Most amounts are 1 because what matters is how many boxes are not zero, not their size. The
  // income of 90000 is far above the expenses and keeps the result positive for the check at the
  // end.
  Columnas lleno = {{"TipoInmueble", "VA"},
            {"Contador", 2},
            {"ValorCatastral", 100000},
            {"DiasUsoInmueble", 100},
            {"PorcentajeUso", 10},
            {"IngresoIntegro", 90000},
            {"Retencion", 10},
            {"Reduccion", "Sí"},
            {"Intereses", 1},
            {"GastosReparacion", 1},
            {"GastosComunidad", 1},
            {"GastosFormalizacionContrato", 1},
            {"GastosDefensaJuridica", 1},
            {"ServiciosPersonales", 1},
            {"Suministros", 1},
            {"PrimasSeguros", 1},
            {"IBI", 1},
            {"SaldosDudosoCobro", 1},
            {"AmortizacionMuebles", 1},
            {"OtrosGastos", 1},
            {"Nif", "1"},
            {"Nif2", "2"},
            {"Nif3", "3"},
            {"FechaContrato1", QDate(2022, 1, 1)},
            {"AmortizacionNormal", 1},
            {"AmortizacionEspecial", 1},
            {"FechaAdquisicionAmor", QDate(2000, 1, 1)},
            {"ValorCatastralConstruccionAmor", 50000},
            {"ValorAdquisicion", 100000},
            {"GastosAdquisicionAmor", 1},
            {"MejorasEjerAnterioresAmor", 1},
            {"BaseAmor", 1},
            {"AmortizacionNormal1Acce", 1},
            {"AmortizacionEspecial1Acce", 1},
            {"ValorCatastral1Acce", 1000},
            {"ValorCatastralConstruccion1Acce", 500},
            {"ImporteAdquisicion1Acce", 1},
            {"BaseAmor1Acce", 1},
            {"FechaAdquisicion1Acce", QDate(2000, 1, 1)},
            {"AmortizacionNormal2Acce", 1},
            {"AmortizacionEspecial2Acce", 1},
            {"ValorCatastral2Acce", 1000},
            {"ValorCatastralConstruccion2Acce", 500},
            {"BaseAmor2Acce", 1},
            {"AmortizacionNormal3Acce", 1},
            {"AmortizacionEspecial3Acce", 1},
            {"ValorCatastral3Acce", 1000},
            {"ValorCatastralConstruccion3Acce", 500},
            {"BaseAmor3Acce", 1},
            {"PendienteEjercicio", 1},
            {"TotalMejorasEjercicioAmor", 1},
            {"TotalMejorasEjercicio1Acce", 1}};
  // Adds n pairs of NIF and amount by putting k in place of %1, then the remainder column once
  // under its full name.
  const auto proveedores = [&](const char* nif, const char* importe, int n, const char* resto) {
    for (int k = 1; k <= n; ++k) {
      lleno.push_back({QString(nif).arg(k), "B1"});
      lleno.push_back({QString(importe).arg(k), 1});
    }
    lleno.push_back({resto, 1});
  };
  proveedores("GastosReparacionNIF%1", "GastosReparacionImporte%1", 5, "GastosReparacionResto");
  proveedores("GastosFContratoNIF%1", "GastosFContratoImporte%1", 2, "GastosFContratoResto");
  proveedores("GastosDefensaJuridicaNIF%1", "GastosDefensaJuridicaImporte%1", 2, "GastosDefensaJuridicaResto");
  proveedores("ServiciosPersonalesNIF%1", "ServiciosPersonalesImporte%1", 2, "ServiciosPersonalesResto");
  proveedores("NIFMejora%1Amor", "ImporteMejora%1Amor", 3, "ImporteMejoraRestoAmor");
  // The first 1 in the name belongs to the accessory and the marker to the provider, so the
  // columns run from NIFMejora11Acce to NIFMejora13Acce.
  proveedores("NIFMejora1%1Acce", "ImporteMejora1%1Acce", 3, "ImporteMejora1RestoAcce");
  for (int ano = 2018; ano <= 2021; ++ano) {
    lleno.push_back({QString("Pendiente%1").arg(ano), 1});
    lleno.push_back({QString("Aplicado%1").arg(ano), 1});
    // The table loop of years has no remainder for 2018, the oldest one; the remainder columns
    // used start in 2019.
    if (ano > 2018) lleno.push_back({QString("Resto%1").arg(ano), 1});
  }
  Inmueble(lleno);
  QString rutina;
  GuionErrores guion;
  // The handler must be in place before the calculation starts. It only keeps the routine's name,
  // which is compared afterwards; an empty name there would mean that no report came.
  guion.Informe([&](const GuionErrores::Entrada& d) {
    rutina = d.rutina;
    EXPECT_EQ(d.numero, 3265);
  });
  // Calcular also asserts that the calculation still counts as correct, so a sheet that cannot be
  // stored is reported without failing the whole declaration.
  Calcular();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(rutina, "Grabando Hojas Auxiliares de Renta");
  // Nothing of the sheet is kept, not even in part, and column 7 is cleared all the same. The
  // counter of sheets below does include it.
  EXPECT_EQ(Hojas().RecordCount(), 0);
  EXPECT_TRUE(NoCero(7).empty());
  // The column's totals took the property all the same.
  EXPECT_EQ(C(casilla::HOJAS_INMUEBLES, 0), Currency(1));
  EXPECT_GT(C(casilla::RES_INM_NETO_REDUCIDO, 0), Currency(0));
}

// The calculator called on a row held in memory: the failures the table's types would not let
// the database hold.
class InmobiliarioFila : public Inmobiliario {
 protected:
  // The columns of the table as a stored row of the given values gives them, then the changes.
  FilaMemoria Fila(Columnas columnas, std::initializer_list<std::pair<const char*, QVariant>> cambios) {
    // The row is really stored and read back, so the copy has every column of the table, with
    // nulls where no value was given and with the types the database returns.
    Inmueble(columnas);
    // Selects without a filter and uses the row it opens on, so call it once per test, with the
    // table still empty.
    auto rs = c.BDRenta.OpenRecordset("SELECT * FROM [Capital Inmobiliario]", jet::dbOpenSnapshot);
    const FilaRecordset f(rs);
    FilaMemoria m;
    for (int i = 0; i < rs.Fields().Count(); ++i) m.Poner(rs.Fields()[i].Name(), f.Valor(rs.Fields()[i].Name()));
    // Applied after the copy, so a change can put a text such as 31/02/2022 in a date column,
    // which the table itself would not take.
    for (const auto& [k, v] : cambios) m.Poner(QString::fromUtf8(k), v);
    return m;
  }
};

TEST_F(InmobiliarioFila, AContractDateThatIsNoDateEndsTheRowWithItsContext) {
  const FilaMemoria fila =
      Fila({{"TipoInmueble", "VA"}, {"Contador", 5}, {"IngresoIntegro", 9000}, {"Nif", "1"}, {"ValorCatastral", 80000},
            {"Retencion", 100}},
           {{"FechaContrato1", "31/02/2022"}});
  std::optional<QString> contexto;
  QString rutina;
  GuionErrores guion;
  guion.Informe([&](const GuionErrores::Entrada& d) {
    rutina = d.rutina;
    contexto = d.fichero;
    EXPECT_EQ(d.numero, 13);
  });
  // Calling the calculator directly skips the taxpayer step of the fixture, so the type and the
  // person of the column have to be set by hand first.
  e.TiposColumna(0) = "S";
  e.PersonaColumna(0) = "D";
  // Works on column 0 with perceptor slot 1. The failure is reported from inside and does not come
  // out as an exception, so the test goes on to look at what was written.
  CalculoCapitalInmobiliario(c, fila, 0, 1, "I");
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(rutina, kRutina);
  EXPECT_EQ(contexto, QString("Fecha contrato erronea"));
  // What came before the date stays; the income, totals and wealth value never came.
  Esperar(0, {{casilla::RES_RET_ARRENDAMIENTOS, 100},
              {casilla::INM_FILA, 1},
              {casilla::INM_INQUILINO_1, 5},
              {casilla::INM_ARRENDADO, 1},
              {casilla::INM_INGRESOS, 0},
              {casilla::RES_INM_NETO_REDUCIDO, 0},
              {casilla::PAT_BIENES_NO_EXENTOS, 0}});

  // As a further property through the reader: the sheet it asked for is stored with what it has.
  e.TiposColumna(1) = "";
  // The same failure will be reported once more, this time without a handler because its details
  // were checked above.
  guion.Informe();
  int marca = 0;
  // The direct call left position 1 taken in column 0, so here the same row is the second property
  // and goes to a sheet. The sheet has the tenant, entered before the date, but not the income box
  // 2369.
  LectorCapitalInmobiliario(CalculoCapitalInmobiliario)(c, fila, "000001", "I", marca);
  EXPECT_FALSE(guion.Pendiente());
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 1);
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 13);
  const Cajas pares = Pares(hojas);
  EXPECT_EQ(pares.at(2330), Currency(2));
  EXPECT_EQ(pares.at(2358), Currency(5));
  EXPECT_EQ(pares.count(2369), 0u);
  EXPECT_TRUE(NoCero(7).empty());
}

TEST_F(InmobiliarioFila, AnAmountThatIsNoAmountAddsNothing) {
  const FilaMemoria fila = Fila({{"TipoInmueble", "VA"}, {"ValorCatastral", 80000}}, {{"IngresoIntegro", "mil"}});
  // Starts with a text so that finding nullopt at the end proves both that the report came and
  // that it carried no context, unlike the one for a wrong date.
  std::optional<QString> contexto = QString("x");
  GuionErrores guion;
  guion.Informe([&](const GuionErrores::Entrada& d) { contexto = d.fichero; });
  // The boxes are compared before and after as a whole. The failure comes early enough that not
  // even the cadastral value of 80000 reaches the wealth boxes.
  const Cajas antes = NoCero(1);
  CalculoCapitalInmobiliario(c, fila, 1, 1, "I");
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(contexto, std::nullopt);
  EXPECT_EQ(NoCero(1), antes);
}

// The number is year x 10000 + month x 100 + day, so 1 March 2022 is 20220000 + 300 + 1 =
// 20220301. A time of day is dropped, a text is read day first, and a blank or null value gives no
// number.
TEST(FechaNumero, DatesAsNumbers) {
  struct Caso {
    QVariant valor;
    std::optional<int> numero;
  } casos[] = {{QDate(2022, 3, 1), 20220301},
               {QDateTime(QDate(1999, 12, 31), QTime(10, 0)), 19991231},
               {QString("05/11/2021"), 20211105},
               {QString("  "), std::nullopt},
               {QVariant(), std::nullopt}};
  for (const Caso& k : casos) {
    FilaMemoria f;
    f.Poner("F", k.valor);
    EXPECT_EQ(ingresos::FechaNumero(f, "F"), k.numero) << k.valor.toString().toStdString();
  }
  FilaMemoria f;
  f.Poner("F", QString("30/02/2022"));
  // A text that is not a real date throws instead of counting as missing.
  EXPECT_THROW(ingresos::FechaNumero(f, "F"), Error);
}

}  // namespace
}  // namespace vex::prueba
