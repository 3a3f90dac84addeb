/*
 * Runs AcumularImportes over boxes and perceptor records filled by hand, then reads the results
 * back from the same boxes. The state sits in e, and c carries the database and the replaceable
 * steps; both outlive a single pass, so a test that runs several passes rebuilds its columns
 * before setting new input. Some tests put lambdas into c.pasos to record the order of the stages
 * or to make one fail. The rows left in Resultados then show whether the pass was stored,
 * abandoned or left to be repeated.
 */
#include "calc/core/liquidacion.h"

#include <gtest/gtest.h>


#include "calc/core/resultados.h"
#include "editions/casillas.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/errores_jet.h"
#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

class Acumulacion : public BaseCalculo {
 protected:
  // PasadaFinal is set because a pass that is not final may ask to be repeated, and then it stores
  // no row. CalculoCorrecto starts true so that a test can see a failed pass turn it false.
  void SetUp() override {
    TablasResultados();
    e.CalculoCorrecto = true;
    e.PasadaFinal = true;
    Individual();
  }
  // One individual column of the declarant, its perceptor in slot 1.
  void Individual() {
    InicializarMatrices(e);
    e.TiposColumna(0) = "S";
    e.PersonaColumna(0) = "D";
    e.Perceptores(1, 0) = "D";
  }
  // A pass over the key, whose earlier rows go first as the taxpayer reading removes them.
  void Liquidar(const QString& tributacion = "I") {
    c.BDTemporal.Execute("DELETE * FROM Resultados");
    AcumularImportes(c, "000001", tributacion, {});
  }
  // Gives a reference, so the same call sets an input and reads a result. The pass overwrites some
  // of its inputs, such as TRAB_DISCAPACIDAD, so they have to be set again before each pass.
  Currency& B(int casilla, int columna = 0) { return e.Casillas(casilla, columna); }
  TrabajoDePerceptor& T(int slot = 1, int columna = 0) { return e.TrabajoPerceptor(slot, columna); }
  // Counts under the key that Liquidar uses. As Liquidar empties the table first, the count is
  // that of the last pass, one row per stored column.
  long Filas() { return Cuenta("SELECT * FROM Resultados WHERE ClaveRenta = ?", {QString("000001")}); }
};

TEST_F(Acumulacion, WorkIncomeReduction) {
  // Up to 13115 the reduction is 5565, and above it falls by 1.50 per euro: 16824 gives 5565 - 1.5
  // x 3709 = 1.50, and 16825 gives 0. Other income of 6500 still keeps the reduction, while one
  // cent more loses it whole.
  struct Caso {
    Currency trabajo, otras, reduccion, neto;
  } casos[] = {
      {13115_eur, 0_eur, 5565_eur, 5550_eur},       {13116_eur, 0_eur, 5563.50_eur, 5552.50_eur},
      {16824_eur, 0_eur, 1.50_eur, 14822.50_eur},  {16825_eur, 0_eur, 0_eur, 14825_eur},
      {10000_eur, 6500_eur, 5565_eur, 2435_eur},   {10000_eur, 6500.01_eur, 0_eur, 8000_eur},
      {1500_eur, 0_eur, 0_eur, 0_eur},  // the other expenses leave nothing to reduce
      {7000_eur, 0_eur, 5000_eur, 0_eur},  // the reduction never exceeds the net income
  };
  for (const auto& k : casos) {
    Individual();
    B(casilla::TRAB_RDTO_NETO) = k.trabajo;
    e.ActividadesPerceptor(1, 0).RendimientoNetoPerceptor = k.otras;
    Liquidar();
    SCOPED_TRACE(k.trabajo.TextoC().toStdString() + " / " + k.otras.TextoC().toStdString());
    EXPECT_EQ(B(casilla::TRAB_OTROS_GASTOS), std::min(k.trabajo, 2000_eur));
    EXPECT_EQ(B(casilla::TRAB_REDUCCION), k.reduccion);
    // The net before the reduction. For 13116 it is 13116 - 2000 = 11116, and taking off 5563.50
    // leaves the 5552.50 expected in the reduced box.
    EXPECT_EQ(B(casilla::TRAB_NETO), k.trabajo - B(casilla::TRAB_OTROS_GASTOS));
    EXPECT_EQ(B(casilla::RES_TRAB_NETO_REDUCIDO), k.neto);
    EXPECT_EQ(B(casilla::RENTA_GENERAL_POSITIVA), k.neto);
    EXPECT_EQ(B(casilla::RES_SALDO_RENDIMIENTOS), k.neto);
  }
}

// Both columns hold the same two perceptors, and the 7000 of "C" is over the 6500 limit. Column 0
// counts it and loses the reduction; column 1 belongs to the declarant, ignores slot 2 and keeps
// the full 5565 for work income of 10000.
TEST_F(Acumulacion, OtherIncomeOfOtherPerceptorsCountsOnlyInTheJointColumn) {
  ColumnasFamilia(e);
  for (int col : {0, 1}) {
    e.Perceptores(1, col) = "D";
    e.Perceptores(2, col) = "C";
    e.ActividadesPerceptor(2, col).RendimientoNetoPerceptor = 7000;
    B(casilla::TRAB_RDTO_NETO, col) = 10000;
  }
  Liquidar("C");
  EXPECT_EQ(B(casilla::TRAB_REDUCCION, 0), 0_eur);
  EXPECT_EQ(B(casilla::TRAB_REDUCCION, 1), 5565_eur);
}

TEST_F(Acumulacion, MobilityAndDisabilityExpenses) {
  // The claimed 9000 is cut to 3500 for a degree of 33, and to 7750 for 33 with help or for 65. A
  // degree of 32 leaves the claim as it was. In the last row the mobility flag replaces the 100
  // already in the box with 2000.
  struct Caso {
    int grado;
    bool ayuda, movilidad, pasivas;
    Currency reclamado, gasto165, gasto166;
  } casos[] = {
      {33, false, false, false, 9000_eur, 100_eur, 3500_eur}, {33, true, false, false, 9000_eur, 100_eur, 7750_eur},
      {65, false, false, false, 9000_eur, 100_eur, 7750_eur}, {32, false, false, false, 9000_eur, 100_eur, 9000_eur},
      {70, false, false, true, 9000_eur, 100_eur, 9000_eur},  // a pensioner's degree does not count
      {0, false, true, false, 0_eur, 2000_eur, 0_eur},
  };
  for (const auto& k : casos) {
    Individual();
    B(casilla::TRAB_RDTO_NETO) = 30000;
    B(casilla::TRAB_MOVILIDAD) = 100;  // as the work reader left it
    B(casilla::TRAB_DISCAPACIDAD) = k.reclamado;
    T().TrabajoNeto = 30000;
    T().DesplazaTrabajo = k.ayuda;
    T().MovilidadGeografica = k.movilidad;
    T().ClasesPasivas = k.pasivas ? 1 : 0;
    e.DiscapacidadPerceptor(1, 0) = k.grado;
    Liquidar();
    SCOPED_TRACE(testing::Message() << k.grado << k.ayuda << k.movilidad << k.pasivas);
    EXPECT_EQ(B(casilla::TRAB_MOVILIDAD), k.gasto165);
    EXPECT_EQ(B(casilla::TRAB_DISCAPACIDAD), k.gasto166);
    EXPECT_EQ(B(casilla::TRAB_MOVILIDAD_RENDIMIENTO), k.movilidad ? 30000_eur : 0_eur);
    EXPECT_EQ(B(casilla::TRAB_NETO), 30000_eur - 2000_eur - k.gasto165 - k.gasto166);
  }
  // Every expense is capped at the income still left.
  Individual();
  B(casilla::TRAB_RDTO_NETO) = 3000;
  B(casilla::TRAB_MOVILIDAD) = 800;
  B(casilla::TRAB_DISCAPACIDAD) = 7750;
  T().TrabajoNeto = 3000;
  e.DiscapacidadPerceptor(1, 0) = 65;
  // The expenses are taken in turn, each from what the one before left: 3000 - 2000 = 1000, then
  // 800 leaves 200, so the disability expense of 7750 is cut to 200. Another order would give
  // other amounts in the boxes for the same net of 0.
  Liquidar();
  EXPECT_EQ(B(casilla::TRAB_OTROS_GASTOS), 2000_eur);
  EXPECT_EQ(B(casilla::TRAB_MOVILIDAD), 800_eur);
  EXPECT_EQ(B(casilla::TRAB_DISCAPACIDAD), 200_eur);
  EXPECT_EQ(B(casilla::TRAB_NETO), 0_eur);
}

TEST_F(Acumulacion, PerceptorSumsExemptIncomeAndTheSavingsBalance) {
  T().PlanesPensionEmpresarial = 100;
  T().ContribucionesSeguros = 20;
  T().DecisionTrabajador = 3;
  T().RentasExentas = 1;
  B(casilla::HIJOS_RENTAS_EXENTAS) = B(casilla::MAYORES_DISCAPACITADOS) = 2;
  B(casilla::RES_CMA_NETO) = 100;
  B(casilla::RES_CMA_ATRIBUCION) = -300;
  B(casilla::RES_CMA_ATRIBUCION_2) = 50;
  Liquidar();
  // The three parts are added up: 100 + 20 + 3.
  EXPECT_EQ(T().TrabajoNeto, 123_eur);
  EXPECT_EQ(B(casilla::HIJOS_RENTAS_EXENTAS), 0_eur);
  EXPECT_EQ(B(casilla::MAYORES_DISCAPACITADOS), 0_eur);
  EXPECT_EQ(B(casilla::CM_AHORRO_NETO), 0_eur);
  // The savings items add up to 100 - 300 + 50 = -150. A negative sum leaves the net box at 0 and
  // goes to the negative balance without its sign.
  EXPECT_EQ(B(casilla::SALDO_GP_AHORRO_NEGATIVO), 150_eur);
  EXPECT_EQ(B(casilla::MARCA_DECLARACION_INDIVIDUAL), 1_eur);

  Individual();
  ColumnasFamilia(e);
  e.TrabajoPerceptor(1, 0).RentasExentas = 1;
  B(casilla::HIJOS_RENTAS_EXENTAS, 0) = 2;
  B(casilla::RES_CMA_NETO, 0) = 40;
  e.PatrimonioColumnaConyuge = true;
  Liquidar();
  EXPECT_EQ(B(casilla::HIJOS_RENTAS_EXENTAS, 0), 1_eur);  // the joint column lowers them by one
  // This box had nothing to lower, and it stays at 0 instead of going below.
  EXPECT_EQ(B(casilla::MAYORES_DISCAPACITADOS, 0), 0_eur);
  EXPECT_EQ(B(casilla::CM_AHORRO_NETO, 0), 40_eur);
  EXPECT_EQ(B(casilla::MARCA_DECLARACION_INDIVIDUAL, 0), 1_eur);
  EXPECT_EQ(B(casilla::MARCA_DECLARACION_INDIVIDUAL, 1), 1_eur);
  EXPECT_EQ(B(casilla::MARCA_DECLARACION_INDIVIDUAL, 2), 2_eur);  // the spouse files the wealth tax
}

TEST_F(Acumulacion, ActivityReductionsAreAskedOnlyOutsideTheFirstTrial) {
  QStringList llamadas;
  // Stands in for the real step: it notes the mark as it arrives, then sets it and puts 100 in the
  // box it was given. The mark comes by reference, so the second call of a column sees 1, while
  // the next column starts again from 0.
  c.pasos.ReduccionActividadesEconomicas = [&](Calculo& k, int& marca, int col, int casilla) {
    llamadas << QString("%1:%2:%3").arg(col).arg(casilla).arg(marca);
    marca = 1;
    k.e.Casillas(casilla, col) += 100;
  };
  c.pasos.ReduccionInicioActividad = [&](Calculo&, int col, int modo) {
    llamadas << QString("inicio%1:%2").arg(col).arg(modo);
  };
  for (int modo : {0, 1, 2}) {
    llamadas.clear();
    Individual();
    ColumnasFamilia(e, false);
    // A column without a type ends the pass, so only columns 0 and 1 are worked out.
    e.TiposColumna(2).clear();
    e.ModoPrueba = modo;
    for (int col : {0, 1}) {
      B(casilla::RES_AE_DIRECTA, col) = 5000;
      B(casilla::RES_AE_RED_DIRECTA, col) = 500;
      B(casilla::RES_AE_NETO_OBJETIVA, col) = 3000;
      B(casilla::RES_AE_NETO_AGRARIA, col) = 0;
    }
    Liquidar("C");
    const QStringList esperadas =
        modo == 1 ? QStringList{"inicio0:1"}
                  : QStringList{"0:554:0", "0:558:1", QString("inicio0:%1").arg(modo), "1:554:0", "1:558:1"};
    EXPECT_EQ(llamadas, esperadas) << modo;
    const Currency r = modo == 1 ? 0_eur : 100_eur;
    EXPECT_EQ(B(casilla::RES_AE_OBJETIVA, 1), 3000_eur);
    // Holds the two reductions of 100 together. The nets follow as 5000 - 500 - 100 = 4400 and
    // 3000 - 100 = 2900, which make the balance of 7300; in mode 1 nothing is taken off beyond the
    // 500.
    EXPECT_EQ(B(casilla::RED_ARRENDAMIENTO_VIVIENDA, 1), r * 2);
    EXPECT_EQ(B(casilla::RES_AE_NETO_DIRECTA, 1), 4500_eur - r);
    EXPECT_EQ(B(casilla::RES_AE_NETO_OBJETIVA, 1), 3000_eur - r);
    EXPECT_EQ(B(casilla::RES_SALDO_RENDIMIENTOS, 1), 7500_eur - r * 2);
  }
}

TEST_F(Acumulacion, StartOfActivityInAnIndividualColumn) {
  // The reduction is 20% of the items. Two of 80000 would give 32000 and are held at 20000. In the
  // last row the 2000 of box 1629 is shared over the total of 100000: 50000 loses 1000 and 10000
  // loses 200, and 20% of 58800 is 11760.
  struct Caso {
    std::vector<Currency> partidas;
    Currency total, casilla1629, reduccion;
  } casos[] = {
      {{150000_eur}, 0_eur, 0_eur, 20000_eur},            // each item capped at 100000
      {{80000_eur, 80000_eur}, 0_eur, 0_eur, 20000_eur},  // the column at 20000
      {{50000_eur, 10000_eur}, 100000_eur, 2000_eur, 11760_eur},  // less their shares of box 1629
  };
  for (const auto& k : casos) {
    Individual();
    auto& r = e.ImportesPersona(3);
    // Emptied so that a row with fewer items does not inherit those of the row before.
    r.Importe.Vaciar();
    for (size_t j = 0; j < k.partidas.size(); ++j) r.Importe(13 + int(j)) = k.partidas[j];
    r.Importe(23) = k.total;
    B(casilla::RES_AE_DIRECTA) = 90000;
    B(casilla::RES_AE_RED_DIRECTA) = k.casilla1629;
    e.ModoPrueba = 2;
    Liquidar();
    EXPECT_EQ(B(casilla::RES_AE_RED_INICIO), k.reduccion) << k.partidas.size();
    // Mode 2 also keeps the net in ResultadoPrueba, here checked against the same sum as the box:
    // 90000 - 2000 - 11760 = 76240 in the last row.
    EXPECT_EQ(e.ResultadoPrueba(2, 1, 0), 90000_eur - k.casilla1629 - k.reduccion);
    EXPECT_EQ(B(casilla::RES_AE_NETO_DIRECTA), 90000_eur - k.casilla1629 - k.reduccion);
  }
  // The spouse's column takes the spouse's record; a reduction without activity income goes.
  Individual();
  e.PersonaColumna(0) = "C";
  e.ImportesPersona(4).Importe(13) = 1000;
  e.ModoPrueba = 0;
  B(casilla::RES_AE_DIRECTA) = 50000;
  Liquidar();
  EXPECT_EQ(B(casilla::RES_AE_RED_INICIO), 200_eur);
  EXPECT_EQ(B(casilla::RES_AE_NETO_DIRECTA), 49800_eur);
  Individual();
  e.PersonaColumna(0) = "C";
  Liquidar();
  EXPECT_EQ(B(casilla::RES_AE_RED_INICIO), 0_eur);
  // Without activity income the net stays at 0; a reduction left in place would push it below.
  EXPECT_EQ(B(casilla::RES_AE_NETO_DIRECTA), 0_eur);
}

TEST_F(Acumulacion, PreliminaryActivityReductionsSharedOutByKind) {
  auto& r = e.ImportesPersona(1);
  // Importe(47) is the divisor for the shares, and 48, 50 and 49 are pooled: 1000 + 500 + 300 =
  // 1800. Each kind takes its income over 10000 of that pool, so objective estimation gets 4000 /
  // 10000 x 1800 = 720.
  r.Importe(47) = 10000;
  r.Importe(48) = 1000;
  r.Importe(50) = 500;
  B(casilla::RES_AE_DIRECTA) = 6000;
  B(casilla::RES_AE_NETO_OBJETIVA) = 4000;
  B(casilla::RES_AE_NETO_AGRARIA) = 3000;
  r.Importe(49) = 300;
  B(casilla::ACT_DIRECTA_NETO_PROPIO) = 7;
  e.PasadaPreliminar = 1;
  Liquidar();
  EXPECT_EQ(B(casilla::RES_AE_RED_GENERAL_DIRECTA), 1080_eur);  // 6000 / 10000 of 1800
  EXPECT_EQ(B(casilla::RES_AE_RED_GENERAL_OBJETIVA), 720_eur);
  EXPECT_EQ(B(casilla::RES_AE_RED_GENERAL_AGRARIA), 540_eur);
  EXPECT_EQ(B(casilla::RES_AE_NETO_DIRECTA), 4920_eur);
  EXPECT_EQ(B(casilla::RES_AE_NETO_OBJETIVA), 3280_eur);
  EXPECT_EQ(B(casilla::RES_AE_NETO_AGRARIA), 2460_eur);
  EXPECT_EQ(B(casilla::RENTA_GENERAL_POSITIVA), 10660_eur);
  const auto& k = e.CasillasPreliminares(0);
  EXPECT_EQ(k.Casilla554, 1080_eur);
  EXPECT_EQ(k.Casilla1301, 7_eur);
  // These two keep the income as it was before the reduction, while Casilla554 holds the reduction
  // itself.
  EXPECT_EQ(k.Casilla557, 4000_eur);
  EXPECT_EQ(k.Casilla555, 3000_eur);
  // The shares are written back over the amounts they came from, so the record must be emptied and
  // filled again before another pass.
  EXPECT_EQ(r.Importe(48), 1080_eur);
  EXPECT_EQ(r.Importe(50), 720_eur);
  EXPECT_EQ(r.Importe(49), 540_eur);

  // Direct estimation alone below the reduction keeps the whole income as its reduction.
  Individual();
  r.Importe.Vaciar();
  r.Importe(47) = 10000;
  r.Importe(48) = 3000;
  // Sharing by income would give 2000 / 10000 x 3000 = 600 and leave 1400. As direct estimation is
  // the only income and is below 3000, the reduction is the whole 2000.
  B(casilla::RES_AE_DIRECTA) = 2000;
  Liquidar();
  EXPECT_EQ(B(casilla::RES_AE_RED_GENERAL_DIRECTA), 2000_eur);
  EXPECT_EQ(B(casilla::RES_AE_NETO_DIRECTA), 0_eur);
}

TEST_F(Acumulacion, GeneralIncomeTotal) {
  // Each box gets its own number of cents, 1 to 11, which add up to 66. A single box left out of
  // the total shows as a shortfall of exactly its number.
  int n = 0;
  for (int b : {casilla::RES_CM_NETO, casilla::RES_INM_RENTAS_IMPUTADAS, casilla::RES_INM_NETO_REDUCIDO,
                casilla::RES_AE_NETO_OBJETIVA, casilla::RES_CM_ATRIBUCION, casilla::RES_INM_ATRIBUCION,
                casilla::RES_AE_ATRIBUCION, casilla::RES_AIE, casilla::RES_TFI, casilla::RES_DERECHOS_IMAGEN_TFI,
                casilla::RES_DERECHOS_IMAGEN})
    B(b) = Currency::DesdeCentimos(++n);
  B(casilla::RES_AE_NETO_AGRARIA) = 0.12_eur;
  Liquidar();
  EXPECT_EQ(B(casilla::RES_SALDO_RENDIMIENTOS), Currency::DesdeCentimos(66 + 12));
}

TEST_F(Acumulacion, StagesRunPerColumnInTheirOrderUpToTheLastColumn) {
  QStringList orden;
  const std::pair<PasosCalculo::Etapa*, const char*> etapas[] = {
      {&c.pasos.GananciasLiquidacion, "G"}, {&c.pasos.BasesLiquidacion, "B"},
      {&c.pasos.CuotasLiquidacion, "Q"},    {&c.pasos.DeduccionesLiquidacion, "D"},
      {&c.pasos.ResultadoLiquidacion, "R"}, {&c.pasos.CierreColumna, "X"}};
  for (const auto& [etapa, nombre] : etapas) {
    // Copied into the lambda by value, because the stage runs long after this turn of the loop has
    // ended; orden is captured by reference and outlives the passes.
    const QString n = nombre;
    *etapa = [&, n](Calculo& k, PasadaLiquidacion& p, int col) {
      EXPECT_EQ(p.codigo, "000001");
      EXPECT_EQ(p.tributacion, "C");
      // The work income of the column is worked out before the stages.
      if (n == "G") {
        EXPECT_EQ(k.e.Casillas(casilla::TRAB_OTROS_GASTOS, col), 2000_eur);
      }
      orden << n + QString::number(col);
    };
  }
  const char* personas[] = {" ", "D", "C", "1", "2", "3", "4", "5"};
  for (int col = 0; col <= 7; ++col) {
    e.TiposColumna(col) = "S";
    e.PersonaColumna(col) = personas[col];
    B(casilla::TRAB_RDTO_NETO, col) = 5000;
  }
  e.TiposColumna(0) = "C";
  // Column 8 has a type too, yet the expected order stops at column 7, the last one the pass works
  // out.
  e.TiposColumna(8) = "S";
  Liquidar("C");
  QStringList esperado;
  for (int col = 0; col <= 7; ++col)
    for (const char* n : {"G", "B", "Q", "D", "R", "X"}) esperado << n + QString::number(col);
  EXPECT_EQ(orden, esperado);

  orden.clear();
  // The columns after 2 keep their types, but the pass stops at the first empty one: two columns
  // of six stages make 12 entries.
  e.TiposColumna(2).clear();
  Liquidar("C");
  EXPECT_EQ(orden.size(), 12);
  EXPECT_EQ(orden.last(), "X1");
}

TEST_F(Acumulacion, AStageErrorThatIsNotRetriedEndsThePassWithoutStoring) {
  ColumnasFamilia(e);
  int cierres = 0;
  c.pasos.CierreColumna = [&](Calculo&, PasadaLiquidacion&, int) { ++cierres; };
  int fallos = 1, numero = jet::err::NoSePudoActualizar;
  c.pasos.CuotasLiquidacion = [&](Calculo&, PasadaLiquidacion&, int col) {
    // The counter goes down only in column 1, so the error is thrown once and a retry gets
    // through. Both variables are captured by reference, which lets the second half set them again
    // without replacing the stage.
    if (col == 1 && fallos-- > 0) throw Error(numero, DescripcionError(numero));
  };
  {
    // The block ends this script before the second one is created below.
    GuionErrores guion;
    guion.Bloqueo("Fichero", te::Reintentar);
    Liquidar("C");
  }
  // Four closings for four columns: the retry goes on from the failure without closing column 0
  // again.
  EXPECT_EQ(cierres, 4);
  EXPECT_TRUE(e.CalculoCorrecto);
  EXPECT_EQ(Filas(), 4);

  c.BDTemporal.Execute("DELETE * FROM Resultados");
  cierres = 0;
  fallos = 1;
  numero = err::DivisionPorCero;
  GuionErrores guion;
  guion.Informe([](const GuionErrores::Entrada& d) {
    EXPECT_EQ(Etiqueta(d, 2), "Procedimiento Acumular Importes");
    EXPECT_EQ(Etiqueta(d, 3), "11");
  });
  Liquidar("C");
  EXPECT_EQ(cierres, 1);  // the joint column only
  EXPECT_EQ(e.RespuestaError, te::Otro);
  EXPECT_FALSE(e.CalculoCorrecto);
  // Column 0 had passed through its stages and been closed, yet it leaves no row: a pass that
  // breaks off stores none of its columns.
  EXPECT_EQ(Filas(), 0);
}

TEST_F(Acumulacion, AStageThatReportsItsOwnFailureEndsThePass) {
  ColumnasFamilia(e);
  QStringList vistas;
  c.pasos.BasesLiquidacion = [&](Calculo&, PasadaLiquidacion& p, int col) {
    vistas << QString::number(col);
    // A stage that has dealt with its own error throws nothing and raises this flag instead. The
    // pass stops there, so column 2 never reaches the stage.
    if (col == 1) p.interrumpida = true;
  };
  Liquidar("C");
  EXPECT_EQ(vistas, QStringList({"0", "1"}));
  EXPECT_FALSE(e.CalculoCorrecto);
  EXPECT_EQ(Filas(), 0);
}

TEST_F(Acumulacion, RepeatTestsAtTheEndOfAPass) {
  enum Dato { Nada, Individual132, Individual125, Valencia9, Casilla2012 };
  // Communities 9, 13 and 17 ask for a repeat by themselves, but not once RepetirPasada is set.
  // Individual125 still does with that flag set, and Individual132 does not when both flags are. A
  // final pass does not repeat, whatever the data.
  struct Caso {
    bool final, repetirLiquidacion, repetir;
    int comunidad;
    Dato dato;
    bool repite;
  } casos[] = {
      {false, false, false, 14, Nada, false},         {false, false, false, 9, Nada, true},
      {false, false, false, 17, Nada, true},          {false, false, false, 13, Nada, true},
      {false, false, true, 9, Nada, false},           {false, false, false, 14, Individual132, true},
      {false, true, true, 14, Individual132, false},  {false, false, true, 14, Individual125, true},
      {false, false, false, 14, Valencia9, true},     {false, false, false, 14, Casilla2012, true},
      {true, false, false, 9, Individual132, false},
  };
  for (const auto& k : casos) {
    c.BDTemporal.Execute("DELETE * FROM Resultados");
    Individual();
    e.PasadaFinal = k.final;
    e.RepetirPasadaLiquidacion = k.repetirLiquidacion;
    e.RepetirPasada = k.repetir;
    e.ComunidadDeclarante = k.comunidad;
    e.ImportesIndividuales.Vaciar();
    // Without this the amount that Valencia9 sets would remain for the next row, which would then
    // repeat for the wrong reason.
    e.ImportesPersona.Vaciar();
    for (int p = 1; p <= 2; ++p) {
      auto& i = e.ImportesIndividuales(p);
      // High figures keep these boxes from asking for a repeat by themselves; the 10 set below is
      // what brings it about.
      i.Casilla132 = i.Casilla695 = i.Casilla125 = 999999;
    }
    if (k.dato == Individual132) e.ImportesIndividuales(2).Casilla132 = 10;
    if (k.dato == Individual125) e.ImportesIndividuales(1).Casilla125 = 10;
    if (k.dato == Valencia9) e.ImportesPersona(2).Importe(9) = 1;
    if (k.dato == Casilla2012) B(casilla::RES_DED_CONY_DISCAPACIDAD, 2) = 1;
    Liquidar();
    SCOPED_TRACE(testing::Message() << k.final << k.repetirLiquidacion << k.repetir << k.comunidad << k.dato);
    // A pass to be repeated stores nothing and raises both flags; otherwise the row is stored and
    // the flags stay as they were given. Neither outcome counts as a failure.
    EXPECT_EQ(Filas(), k.repite ? 0 : 1);
    EXPECT_EQ(e.RepetirPasada, k.repite || k.repetir);
    EXPECT_EQ(e.RepetirPasadaLiquidacion, k.repite || k.repetirLiquidacion);
    EXPECT_TRUE(e.CalculoCorrecto);
  }
}

}  // namespace
}  // namespace vex::prueba
