/*
 * Checks how the yield of a farming activity is worked out and booked. The formula is first run
 * alone on a matrix of entries; the later tests build a row, send it through the calculator into
 * one column of the return and read the boxes back. Totals of a column add up over its rows, while
 * the block of boxes for one activity keeps the first, so a test that repeats rows must reset the
 * state or expect the second activity in work column 7. A row with a participation follows another
 * path, which depends on whether the pass is preliminary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "calc/income/actividades.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"

namespace vex::prueba {
namespace agrarias_prueba {

using namespace agraria;

FilaMemoria FilaAgraria(Valores v) {
  QStringList columnas = {"Contador", "Perceptor", "NIF", "ClaveActividad", "PorcentajeParticipacion",
                          "CriterioCobrosPagos", "AgricultoresJovenes", "Reduccion", "ProduccionAjenos",
                          "ActividadEcologica", "ActividadForestal", "PersonalAsalariado", "PorCultivoEnergia",
                          "PiensosAdquiridos", "PequeñaEmpresa", "AmortizacionTierrasPropias",
                          "AmortizacionArrendadas", "AmortizacionGanaderas", "GastosExtraordinarios",
                          "PagosFraccionados", "Retencion", "GasoleoTierrasPropias", "GasoleoArrendadas",
                          "GasoleoGanaderas", "PlasticosTierrasPropias", "PlasticosArrendadas",
                          "PlasticosGanaderas", "NetoAtribucion", "RetencionesAtribucion", "PagosFraccionadosAtri",
                          "IdentificacionNoResidente"};
  // Groups 2, 6, 9, 12 and 13 split each figure into own and leased land, so P6 gives
  // P6_IngresoPropias and P6_IngresoArrendadas while P1 gives just P1_Ingreso. That makes 11 × 3 +
  // 5 × 6 = 63 columns, and a test must spell its keys to match this split.
  for (int g = 1; g <= 16; ++g)
    for (const char* clase : {"Ingreso", "Indice", "Rendimiento"}) {
      const QString base = QString("P%1_%2").arg(g).arg(clase);
      if (g == 2 || g == 6 || g == 9 || g == 12 || g == 13)
        columnas << base + "Propias" << base + "Arrendadas";
      else
        columnas << base;
    }
  return FilaCon(columnas, v);
}

// Each reduction falls on what the one before it left. In the last case 1000 less 20 % forestry is
// 800, less 25 % general (200) is 600, less the row's 30 % (180) is 420. The young farmer's 25 %
// likewise falls on the 750 left by the general reduction, giving 187.50 and not 250.
TEST(CalculoProductosAgrarios, DeductionsIndicesAndReductionsGroupByGroup) {
  const LeyEstimacion& ley = EstadoCalculo().Ley().estimacion;
  const auto T = [](double v) { return Currency::DesdeDouble(v); };
  // The formula rewrites entries in place: kForestal goes in as the index 0.8 and comes out as the
  // amount 200, and kGasoleoGanaderas goes in as a cost of 1000 and comes out as the 350 deducted.
  // The rewrite happens only if the step is taken, so with a negative running yield kForestal
  // still reads 0.8.
  struct Caso {
    const char* nombre;
    std::map<int, double> entrada;  // position yields (60 + p) and other entries
    std::map<int, double> salida;
    Currency previa = {};
  } casos[] = {
      {"livestock diesel comes off group 3 at 35 %",
       {{60 + 0, 1000}, {kGasoleoGanaderas, 1000}, {kReduccionGeneral, 0.25}},
       {{kGasoleoGanaderas, 350}, {kPrevio, 650}, {kCorriente, 650}, {kImporteGeneral, 162.50}, {kTrasGeneral, 487.50}}},
      {"others' means of production index own and leased land, not the staff index",
       {{60 + 1, 1000}, {60 + 2, 400}, {kMediosAjenos, 0.75}, {kAsalariados, 0.9}, {kArrendadas, 0.9},
        {kReduccionGeneral, 0.25}},
       {{kCorriente, 1020}, {kTrasGeneral, 765}}},
      {"a leased group below 0 loses its index and keeps its loss",
       {{60 + 1, 1000}, {60 + 2, 100}, {kGasoleoArrendadas, 1000}, {kArrendadas, 0.9}, {kReduccionGeneral, 0.25}},
       {{kArrendadas, 0}, {kPrevio, 750}, {kCorriente, 750}, {kTrasGeneral, 562.50}}},
      {"ecological farming with 40 % of energy crops",
       {{60 + 1, 1000}, {kEcologica, 0.95}, {kEnergeticos, 40}, {kReduccionGeneral, 0.25}},
       {{kEcologica, 30}, {kEnergeticos, 0.75}, {kCorriente, 870}, {kTrasGeneral, 652.50}}},
      {"small enterprise: 9447.92 passes the limit",
       {{60 + 1, 9447.92}, {kPequena, 0.9}, {kReduccionGeneral, 0.25}},
       {{kPequena, 0}, {kCorriente, 9447.92}, {kTrasGeneral, 7085.94}}},
      {"small enterprise: 9447.91 does not pass it (\"no supere\")",
       {{60 + 1, 9447.91}, {kPequena, 0.9}, {kReduccionGeneral, 0.25}},
       {{kPequena, 0.9}, {kCorriente, 8503.12}, {kTrasGeneral, 6377.34}}},
      {"small enterprise: 9447.90 does not",
       {{60 + 1, 9447.90}, {kPequena, 0.9}, {kReduccionGeneral, 0.25}},
       {{kPequena, 0.9}, {kCorriente, 8503.11}, {kTrasGeneral, 6377.33}}},
      {"a loss with a previous small-income reduction keeps the index",
       {{60 + 0, 100}, {kAmortizacionGanaderas, 600}, {kAmortizacion, 600}, {kPequena, 0.9}, {kReduccionGeneral, 0.25}},
       {{kPequena, 0.9}, {kCorriente, -450}, {kImporteGeneral, 0}, {kTrasGeneral, -450}},
       Currency(300)},
      {"a young farmer never gets the small-enterprise index",
       {{60 + 1, 1000}, {kPequena, 0.9}, {kJovenes, 0.25}, {kReduccionGeneral, 0.25}},
       {{kPequena, 0}, {kTrasGeneral, 750}, {kReduccionJovenes, 187.50}, {kNeto, 562.50}}},
      {"a negative running yield takes neither the forestry nor the general reduction",
       {{60 + 4, 100}, {kAmortizacionGanaderas, 600}, {kAmortizacion, 600}, {kForestal, 0.8},
        {kReduccionGeneral, 0.25}},
       {{kCorriente, -500}, {kForestal, 0.8}, {kImporteGeneral, 0}, {kTrasGeneral, -500}}},
      {"forestry 20 %, then the general 25 % and the row's 30 %",
       {{60 + 4, 1000}, {kForestal, 0.8}, {kReduccionGeneral, 0.25}, {kReduccionFila, 0.30}},
       {{kForestal, 200}, {kImporteGeneral, 200}, {kTrasGeneral, 600}, {kReduccionFila, 180}, {kNeto, 420}}},
  };
  // Own and leased land are indexed apart: 1000 × 0.75 plus 400 × 0.75 × 0.9 is 1020. Leased land
  // that falls to 100 − 350 = −250 gets no index, and its loss comes whole off the other 1000,
  // giving 750. With 40 % of energy crops, 600 × 0.95 plus 400 × 0.75 is 870, and kEcologica then
  // holds the 30 its index took off.
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    // A fresh matrix for each case, because the call below turns rates into amounts and a second
    // run would take those amounts for rates.
    Matriz<Currency> d(kEntradas);
    for (const auto& [entrada, v] : k.entrada) d(entrada) = T(v);
    // The small-enterprise cases sit one cent apart around the limit: 9447.91 × 0.9 is 8503.119,
    // rounded to 8503.12, while 9447.92 is left whole and its index entry set to 0. In the loss
    // case 100 − 600 = −500 keeps the index and becomes −450.
    CalculoProductosAgrarios(ley, 1, d, k.previa, true);
    // Only the entries named in salida are compared; a change in another entry goes unnoticed
    // here.
    for (const auto& [entrada, v] : k.salida) EXPECT_EQ(d(entrada), T(v)) << "entry " << entrada;
  }
  // The 2021 edition does not look at the previous pass's reduction.
  Matriz<Currency> d(kEntradas);
  // The case is found by its text and the result is dereferenced at once, so the name in the table
  // and this string must change together.
  const Caso& perdida = *std::find_if(std::begin(casos), std::end(casos), [](const Caso& k) {
    return std::string_view(k.nombre) == "a loss with a previous small-income reduction keeps the index";
  });
  for (const auto& [entrada, v] : perdida.entrada) d(entrada) = T(v);
  // Same input and same previous 300 as in the table; only the last argument differs, and with
  // false the index entry ends at 0 instead of 0.9.
  CalculoProductosAgrarios(ley, 1, d, Currency(300), false);
  EXPECT_EQ(d(kPequena), Currency());
}

class Agrarias : public BaseIngresos {};

TEST_F(Agrarias, IndicesOfAGroupOfOwnAndLeasedLand) {
  struct Caso {
    const char* nombre;
    double propias, arrendadas;  // income on own and leased land of P6
    // One box has to stand for two indices. With income on both kinds of land and indices 0.37 and
    // 0.56 it takes 99; with income on one kind it takes that kind's index.
    Currency casilla;
  } casos[] = {{"both, with different indices", 1000, 500, Currency(99)},
               {"leased land only", 0, 500, Currency::DesdeDouble(0.56)},
               {"own land only", 1000, 0, Currency::DesdeDouble(0.37)}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    // Without this reset the second case would be a second activity of column 1 and would leave
    // the block of the first in place.
    InicializarMatrices(e);
    ColumnasFamilia(e);
    // The leased index of 0.56 is passed even when there is no leased income, so the third case
    // also shows that an index without income does not count: the box is 0.37, not 99.
    CalculadorAgrario(e,
                      FilaAgraria({{"Perceptor", "D"}, {"ClaveActividad", "1-Agrícola"}, {"Contador", 6},
                                   {"P6_IngresoPropias", k.propias}, {"P6_IndicePropias", k.propias ? 0.37 : 0},
                                   {"P6_RendimientoPropias", k.propias * 0.37},
                                   {"P6_IngresoArrendadas", k.arrendadas}, {"P6_IndiceArrendadas", 0.56},
                                   {"P6_RendimientoArrendadas", k.arrendadas * 0.56}}),
                      1, 1);
    EXPECT_EQ(C(casilla::ACT_AGR_INDICE_GRUPO_6, 1), k.casilla);
    EXPECT_EQ(C(casilla::AG_P6_INGRESOS, 1), Currency::DesdeDouble(k.propias + k.arrendadas));  // P6's income
    EXPECT_EQ(C(casilla::AG_INGRESOS, 1), Currency::DesdeDouble(k.propias + k.arrendadas));
    EXPECT_EQ(C(casilla::ACT_RENDIMIENTOS_INTEGROS, 1), C(casilla::AG_INGRESOS, 1));
    EXPECT_EQ(C(casilla::AG_CLAVE, 1), 1_eur);
    EXPECT_EQ(C(casilla::ACT_AGR_CONTADOR, 1), 6_eur);
    EXPECT_EQ(C(casilla::ACT_AGR_TITULAR, 1), 1_eur);
    EXPECT_EQ(C(casilla::RES_AE_NETO_AGRARIA, 1), C(casilla::AG_RDTO_NETO, 1));
    // The 0.9 for leased land appears only when there is leased income.
    EXPECT_EQ(C(casilla::ACT_AGR_ARRENDADAS, 1), k.arrendadas ? Currency::DesdeDouble(0.9) : Currency());
  }
}

TEST_F(Agrarias, OwnActivitiesBookTheirYieldAndTheSecondGoesToASheet) {
  const FilaMemoria fila = FilaAgraria({{"Perceptor", "C"}, {"P1_Ingreso", 4000}, {"P1_Indice", 0.25},
                                        {"P1_Rendimiento", 1000}, {"Retencion", 40}, {"PagosFraccionados", 10},
                                        {"Reduccion", "Sí"}});
  // Amounts are halved before the reductions are worked out, but the index of the group is not:
  // 0.25 stays 0.25.
  CalculadorAgrario(e, fila, 0, 0.5);
  // Half: 500 of yield, 125 of general reduction, 375; the row's 30 % is 112.50.
  EXPECT_EQ(C(casilla::AG_INGRESOS, 0), 2000_eur);
  EXPECT_EQ(C(casilla::AG_P1_INGRESOS, 0), 2000_eur);
  EXPECT_EQ(C(casilla::AG_P1_RDTO, 0), 500_eur);
  EXPECT_EQ(C(casilla::ACT_AGR_INDICE_GRUPO_1, 0), 0.25_eur);
  EXPECT_EQ(C(casilla::AG_RED_GENERAL, 0), 125_eur);
  EXPECT_EQ(C(casilla::ACT_AGR_REDUCCION_FILA, 0), 112.50_eur);
  EXPECT_EQ(C(casilla::AG_RDTO_NETO, 0), 262.50_eur);
  EXPECT_EQ(C(casilla::RES_AE_NETO_AGRARIA, 0), 262.50_eur);
  EXPECT_EQ(C(casilla::AE_REDUCCION_IRREGULAR, 0), 112.50_eur);
  EXPECT_EQ(C(casilla::RES_RET_ACTIVIDADES, 0), 20_eur);
  EXPECT_EQ(C(casilla::RET_AGRARIAS, 0), 20_eur);
  EXPECT_EQ(C(casilla::RES_PAGOS_FRACCIONADOS, 0), 5_eur);
  EXPECT_EQ(C(casilla::MARCA_ANUALIDADES, 0), 1_eur);
  EXPECT_EQ(C(casilla::ACT_AGR_TITULAR, 0), 2_eur);
  // The perceptor's record keeps both stages: 375 before the row's 30 % and 262.50 after it.
  EXPECT_EQ(e.ActividadesPerceptor(1, 0).RendimientoNetoActividad, 375_eur);
  EXPECT_EQ(e.ActividadesPerceptor(1, 0).RendimientoNetoPerceptor, 262.50_eur);
  // The same row again at its whole share: 1000 less 250 is 750, less 225 is 525. Its block goes
  // to column 7, and the sheet boxes record its class 16 and the range 451 to 2031.
  CalculadorAgrario(e, fila, 0, 1);
  EXPECT_EQ(C(casilla::HOJAS_AGRARIAS, 0), 1_eur);
  EXPECT_EQ(C(casilla::HOJA_CLASE, 0), 16_eur);
  EXPECT_EQ(C(casilla::HOJA_CAMPO1, 0), 16_eur);
  EXPECT_EQ(C(casilla::HOJA_DESDE, 7), 451_eur);
  EXPECT_EQ(C(casilla::HOJA_HASTA, 7), 2031_eur);
  EXPECT_EQ(C(casilla::AG_INGRESOS, 7), 4000_eur);
  // The block of the first activity is untouched, while the net total below takes in both.
  EXPECT_EQ(C(casilla::AG_INGRESOS, 0), 2000_eur);
  EXPECT_EQ(C(casilla::RES_AE_NETO_AGRARIA, 0), 262.50_eur + 525_eur);
}

TEST_F(Agrarias, ForestryCountsOnlyWithIncomeOfP4OrP8) {
  for (const char* grupo : {"P3", "P4", "P8"}) {
    SCOPED_TRACE(grupo);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    const QString g = grupo;
    FilaMemoria f = FilaAgraria({{"Perceptor", "D"}, {"ActividadForestal", "Sí"}});
    f.Poner(g + "_Ingreso", 2000);
    f.Poner(g + "_Indice", 0.5);
    f.Poner(g + "_Rendimiento", 1000);
    CalculadorAgrario(e, f, 1, 1);
    // The row claims forestry in all three rounds, so only the group that has the income decides.
    // For P3 the claim is ignored and 1000 less 250 leaves 750.
    const bool forestal = g != "P3";
    EXPECT_EQ(C(casilla::ACT_AGR_FORESTAL, 1), forestal ? 0.8_eur : 0_eur);
    // 1000, less 20 % forestry, less 25 %.
    EXPECT_EQ(C(casilla::ACT_AGR_TRAS_REDUCCION, 1), forestal ? 600_eur : 750_eur);
  }
}

TEST_F(Agrarias, AParticipationOfTheFinalPassGoesToItsEntity) {
  // Retencion 999 is there to show that a participation uses RetencionesAtribucion, 20, and not
  // the row's own withholdings.
  const FilaMemoria fila = FilaAgraria({{"Perceptor", "D"}, {"NIF", "E9"}, {"PorcentajeParticipacion", 50},
                                        {"NetoAtribucion", 2000}, {"RetencionesAtribucion", 20},
                                        {"PagosFraccionadosAtri", 15}, {"Retencion", 999}, {"Reduccion", "Sí"},
                                        {"P1_Ingreso", 8000}, {"P1_Rendimiento", 2000}});
  CalculadorAgrario(e, fila, 1, 1);
  EXPECT_EQ(C(casilla::RES_PAGOS_FRACCIONADOS, 1), 15_eur);
  EXPECT_EQ(C(casilla::RES_RET_ACTIVIDADES, 1), 0_eur);
  EXPECT_EQ(C(casilla::RET_AGRARIAS, 1), 0_eur);
  EXPECT_EQ(C(casilla::ACT_ATRIBUCION_POSITIVA, 1), 2000_eur);
  EXPECT_EQ(C(casilla::ACT_RENDIMIENTOS_INTEGROS, 1),
            8000_eur);  // the income as entered: the formula is not run for it
  EXPECT_EQ(C(casilla::RES_AE_NETO_AGRARIA, 1), 0_eur);
  EXPECT_EQ(C(casilla::ACT_AGR_TITULAR, 1), 0_eur);
  EXPECT_EQ(C(casilla::ATRIB_CLASE, 1), 8_eur);
  EXPECT_EQ(C(casilla::ATRIB_ACT_0, 1), 20_eur);
  EXPECT_EQ(C(casilla::ATRIB_ACT_REDUCCION, 1), 600_eur);  // 30 % of 2000
  EXPECT_EQ(C(casilla::ATRIB_ACT_NETO, 1), 1400_eur);
  EXPECT_EQ(C(casilla::RES_AE_ATRIBUCION, 1), 1400_eur);
  // The preliminary pass books it as the holder's own.
  e.PasadaPreliminar = 1;
  CalculadorAgrario(e, fila, 2, 1);
  // 2000 less the row's 30 % is 1400. The general 25 % is not taken on an attributed yield; with
  // it the result would be 1050.
  EXPECT_EQ(C(casilla::RES_AE_NETO_AGRARIA, 2), 1400_eur);
  EXPECT_EQ(C(casilla::AG_RDTO_NETO, 2), 1400_eur);
  EXPECT_EQ(C(casilla::ATRIB_ACT_0, 2), 0_eur);
}

}  // namespace agrarias_prueba
}  // namespace vex::prueba
