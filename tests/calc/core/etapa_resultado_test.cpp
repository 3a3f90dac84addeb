/*
 * Checks the settlement stage that turns the gross quotas of one column into liquid quotas, a
 * differential quota and a final result. A test writes amounts straight into the box matrix of the
 * shared state, runs ResultadoLiquidacion on a column, and reads the boxes it leaves behind. Steps
 * that belong to other stages are replaced by lambdas in c.pasos, which write a box or log what
 * the state held when they were called. Several scenarios can follow one another in a test, so the
 * state has to be reset between them unless a second run over the same boxes is intended.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

// Shared state for the tests. The boxes live in e, while the taxation type and the earlier liquid
// quota travel in p.
class EtapaResultado : public ::testing::Test {
 protected:
  // Community 7 gets a regional part, which the double taxation test relies on until it switches
  // to 20.
  EtapaResultado() {
    ColumnasFamilia(e);
    e.ComunidadDeclarante = 7;
    p.tributacion = "C";
  }

  // Returns a reference, so the same call seeds a box before the run and reads it afterwards.
  // Column 1 is the default and 0 is the joint one.
  Currency& k(int casilla, int col = 1) { return e.Casillas(casilla, col); }
  void Ejecutar(int col = 1) { ResultadoLiquidacion(c, p, col); }
  // Clears the boxes and the call log, then sets the columns up again. It does not touch p or the
  // lambdas in c.pasos: a scenario that needs another CuotaLiquidaPrevia or another step must
  // assign it itself.
  void Reiniciar() {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    llamadas.clear();
  }

  // Must stay declared before c, which is constructed from it; members are initialised in
  // declaration order.
  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
  QStringList llamadas;
};

TEST_F(EtapaResultado, EachLiquidQuotaStopsAtZeroOnItsOwn) {
  k(casilla::CUOTA_INTEGRA) = 1000;
  k(casilla::RES_DED_DONATIVOS) = 600;
  k(casilla::RES_DED_OBRAS_MEJORA) = 500;
  k(casilla::CUOTA_INTEGRA_AUT) = 1000;
  k(casilla::RES_DED_AUTONOMICAS) = 200;
  k(casilla::RES_PERDIDA_DED_1) = 10;
  k(casilla::RES_PERDIDA_DED_AUT_4) = 5;
  // The state side is 1000 - 600 - 500 = -100, held at 0, and the regional side 1000 - 200 = 800.
  // The lost deductions are added after that floor, giving 0 + 10 and 800 + 5. Letting the -100
  // through would make the total 715 instead of 815.
  Ejecutar();
  EXPECT_EQ(k(casilla::CUOTA_LIQUIDA_ESTATAL), 0_eur);
  EXPECT_EQ(k(casilla::CUOTA_LIQUIDA_AUTONOMICA), 800_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_LIQUIDA), 10_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_LIQUIDA_AUT), 805_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_LIQUIDA_TOTAL), 815_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_RESULTANTE), 815_eur);
  EXPECT_EQ(k(casilla::MARCA_ANUALIDADES), 1_eur);
}

TEST_F(EtapaResultado, DoubleTaxationIsCappedAtTheQuotaAndWithholdingsGiveTheDifferentialQuota) {
  k(casilla::CUOTA_INTEGRA) = 3000;
  k(casilla::CUOTA_INTEGRA_AUT) = 2000;
  k(casilla::RES_DED_INTERNACIONAL) = 100;
  k(casilla::RES_DED_DERECHOS_IMAGEN) = 50;
  k(casilla::RES_RET_BONIFICADAS) = 25;
  for (int b :
       {casilla::RET_TRABAJO, casilla::RET_CAPITAL, casilla::RES_RET_ARRENDAMIENTOS, casilla::RES_RET_ACTIVIDADES,
        casilla::RES_RET_ATRIBUCION, casilla::RES_RET_ATRIBUCION_2, casilla::RES_RET_ATRIBUCION_3,
        casilla::RES_RET_ATRIBUCION_4, casilla::RES_RET_ART11_2, casilla::RET_TRANSPARENCIA, casilla::RES_RET_GANANCIAS,
        casilla::RES_PAGOS_FRACCIONADOS, casilla::RES_CUOTA_IRNR, casilla::RES_RET_ART11})
    k(b) = 100;
  // The lambda stands for the step that works out the deduction. Logging the total liquid quota
  // proves that it is already in its box, 3000 + 2000, when the step is called.
  c.pasos.DeduccionDobleImposicion = [this](Calculo&, int col) {
    llamadas << QString("DobleImposicion %1 [84]=%2").arg(col).arg(k(casilla::RES_CUOTA_LIQUIDA_TOTAL).TextoC());
    k(casilla::RES_DED_DOBLE_IMPOSICION) = 400;
  };
  Ejecutar();
  EXPECT_EQ(llamadas, QStringList({"DobleImposicion 1 [84]=5000"}));
  // 5000 less 100, 50, 25 and the 400 written by the step. The fourteen withholding boxes of 100
  // then take 1400 off, leaving 3025.
  EXPECT_EQ(k(casilla::RES_CUOTA_RESULTANTE), 4425_eur);
  EXPECT_EQ(k(casilla::RES_PAGOS_CUENTA), 1400_eur);
  EXPECT_EQ(k(casilla::CUOTA_DIFERENCIAL), 3025_eur);
  EXPECT_EQ(k(casilla::RES_RESULTADO), 3025_eur);
  EXPECT_EQ(k(casilla::RESINGDEV), 3025_eur);
  // The regional part: half the double taxation.
  EXPECT_EQ(k(casilla::RESULTADO_AUTONOMICO), 2000_eur);
  // Half of 400 + 100 + 50; the 25 of RES_RET_BONIFICADAS does not enter here.
  EXPECT_EQ(k(casilla::RESULTADO_AUTONOMICO_MITAD), 275_eur);
  EXPECT_EQ(k(casilla::RESULTADO_AUTONOMICO_NETO), 1725_eur);

  Reiniciar();
  k(casilla::CUOTA_INTEGRA) = 100;
  c.pasos.DeduccionDobleImposicion = [this](Calculo&, int) { k(casilla::RES_DED_DOBLE_IMPOSICION) = 400; };
  Ejecutar();
  // The step asked for 400 against a quota of 100, so the stage writes the capped amount back into
  // the deduction's own box.
  EXPECT_EQ(k(casilla::RES_DED_DOBLE_IMPOSICION), 100_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_RESULTANTE), 0_eur);

  // No regional part outside the communities.
  Reiniciar();
  // The step assigned above is still in place, since the reset keeps it.
  e.ComunidadDeclarante = 20;
  k(casilla::CUOTA_INTEGRA_AUT) = 100;
  Ejecutar();
  EXPECT_EQ(k(casilla::RESULTADO_AUTONOMICO), 0_eur);
  EXPECT_EQ(k(casilla::MARCA_ANUALIDADES), 1_eur);
}

TEST_F(EtapaResultado, APositiveQuotaOfATaxpayerNotObligedToFileBecomesZero) {
  struct Caso {
    int columna;
    Currency trabajo, capital, cuota;
  } casos[] = {
      {1, 22000_eur, 1600_eur, 0_eur},
      {1, 22000.01_eur, 0_eur, 2000_eur},
      {1, 0_eur, 1600.01_eur, 2000_eur},
      {0, 30000_eur, 5000_eur, 0_eur},  // the joint column keeps the mark
  };
  // Without the mark every row would give 3000 - 1000 = 2000. Both limits are inclusive: 22000 of
  // work income with 1600 of capital still gives zero, and one cent over either keeps the 2000.
  for (const Caso& t : casos) {
    Reiniciar();
    k(casilla::CUOTA_INTEGRA, t.columna) = 3000;
    k(casilla::RET_TRABAJO, t.columna) = 1000;
    k(casilla::MARCA_NO_OBLIGADO, t.columna) = 1;
    k(casilla::RES_TRAB_NETO_REDUCIDO, t.columna) = t.trabajo;
    k(casilla::RES_CM_INGRESOS, t.columna) = t.capital;
    Ejecutar(t.columna);
    EXPECT_EQ(k(casilla::CUOTA_DIFERENCIAL, t.columna), t.cuota)
        << t.columna << " " << t.trabajo.TextoC().toStdString();
  }
  // A refund is kept.
  Reiniciar();
  // There is no quota here, so the withholding alone makes the result negative, and the mark must
  // not wipe it out.
  k(casilla::MARCA_NO_OBLIGADO) = 1;
  k(casilla::RET_TRABAJO) = 1000;
  Ejecutar();
  EXPECT_EQ(k(casilla::CUOTA_DIFERENCIAL), -1000_eur);
}

TEST_F(EtapaResultado, TheDisabledSpouseDeductionGoesWhenTheSpousesIncomePasses8000) {
  struct Caso {
    int columna, discapacidad;
    Currency renta, anticipo;
    Currency b2012, b2008, b2327;
  } casos[] = {
      {1, 33, 8000_eur, 0_eur, 100_eur, 7_eur, 0_eur},
      {1, 33, 8000.01_eur, 0_eur, 0_eur, 0_eur, 0_eur},
      {1, 32, 9000_eur, 0_eur, 100_eur, 7_eur, 0_eur},
      {1, 33, 8000.01_eur, 50_eur, 0_eur, 7_eur, 50_eur},  // the advance keeps the details
      {2, 65, 8000.01_eur, 0_eur, 0_eur, 0_eur, 0_eur},
  };
  // The deduction goes when two conditions meet: a disability of at least 33 and an income above
  // 8000. Both belong to the other spouse, so the column's own holder is given 99; reading the
  // wrong person would cancel the deduction in the row with 32.
  for (const Caso& t : casos) {
    Reiniciar();
    const int otro = t.columna == 1 ? 2 : 1;
    (t.columna == 1 ? e.DiscapacidadConyuge : e.DiscapacidadDeclarante) = t.discapacidad;
    (t.columna == 1 ? e.DiscapacidadDeclarante : e.DiscapacidadConyuge) = 99;
    e.ImportesPersona(otro).Importe(31) = t.renta;
    k(casilla::RES_DED_CONY_DISCAPACIDAD, t.columna) = 100;
    k(casilla::DCD_DEDUCCION, t.columna) = 100;
    k(casilla::DISCAPACITADO_CONTADOR, t.columna) = 7;
    k(casilla::RES_DED_CONY_DISCAPACIDAD_ANTICIPO, t.columna) = t.anticipo;
    k(casilla::DCD_IMPORTE_ANTICIPADO, t.columna) = t.anticipo;
    Ejecutar(t.columna);
    SCOPED_TRACE(t.renta.TextoC().toStdString());
    EXPECT_EQ(k(casilla::RES_DED_CONY_DISCAPACIDAD, t.columna), t.b2012);
    EXPECT_EQ(k(casilla::DCD_DEDUCCION, t.columna), t.b2012);
    EXPECT_EQ(k(casilla::DISCAPACITADO_CONTADOR, t.columna), t.b2008);
    EXPECT_EQ(k(casilla::DCD_IMPORTE_ANTICIPADO, t.columna), t.b2327);
    // With no quota the result is just the advance less the deduction. An advance of 50 on a
    // cancelled deduction therefore has to be paid back: -0 + 50.
    EXPECT_EQ(k(casilla::RES_RESULTADO, t.columna), -t.b2012 + t.anticipo);
  }
}

TEST_F(EtapaResultado, FamilyDeductionsComplementaryAndAmendedReturns) {
  k(casilla::CUOTA_INTEGRA) = 1000;
  k(casilla::RES_DED_MATERNIDAD) = 10;
  k(casilla::RES_DED_MATERNIDAD_ANTICIPO) = 20;
  k(casilla::RES_DED_ASC_SEPARADO_ANTICIPO) = 5;
  k(casilla::RES_DED_MATERNIDAD_6) = 1;
  k(casilla::RES_ANTERIOR_INGRESO) = 100;
  Ejecutar();
  // 1000 - 10 + 20 + 5 - 1: deductions lower the result, and advances already received raise it.
  // The 100 paid earlier is then taken off for the 914.
  EXPECT_EQ(k(casilla::RES_RESULTADO), 1014_eur);
  EXPECT_EQ(k(casilla::RES_REGULARIZACION), 914_eur);

  // A refund obtained earlier counts whatever was paid.
  Reiniciar();
  k(casilla::CUOTA_INTEGRA) = 1000;
  k(casilla::RES_ANTERIOR_INGRESO) = 100;
  k(casilla::RES_ANTERIOR_DEVOLUCION) = 50;
  Ejecutar();
  // 1000 + 50; the 100 paid earlier is left out once there is an earlier refund.
  EXPECT_EQ(k(casilla::RES_REGULARIZACION), 1050_eur);

  Reiniciar();
  k(casilla::CUOTA_INTEGRA) = 1000;
  k(casilla::RES_ANTERIOR_INGRESO) = 100;
  k(casilla::MARCA_COMPLEMENTARIA) = 1;
  k(casilla::RES_ANTERIOR_DEVOLUCION) = 50;
  k(casilla::MARCA_COMPLEMENTARIA_ESPECIAL) = 1;
  Ejecutar();
  for (int b : {casilla::RES_ANTERIOR_INGRESO, casilla::RES_ANTERIOR_DEVOLUCION, casilla::RES_REGULARIZACION,
                casilla::MARCA_COMPLEMENTARIA})
    EXPECT_EQ(k(b), 0_eur) << b;

  // The amended return is settled after the result.
  Reiniciar();
  p.tributacion = "I";
  k(casilla::CUOTA_INTEGRA) = 1000;
  // Logs the result and the mark at the moment of the call, so the test can tell what is written
  // before this step and what after it.
  c.pasos.ResultadoRectificativa = [this](Calculo&, int col, const QString& trib) {
    llamadas << QString("Rectificativa %1 %2 [98]=%3 [199]=%4")
                    .arg(col)
                    .arg(trib, k(casilla::RES_RESULTADO).TextoC(), k(casilla::MARCA_ANUALIDADES).TextoC());
  };
  Ejecutar();
  EXPECT_TRUE(llamadas.isEmpty());
  // The run above had no pending row and so skipped the step, but it left the mark at 1. Setting
  // it back to 0 lets the log show that the step runs before the mark is written.
  k(casilla::CONTADOR_FILA_PENDIENTES) = 1;
  k(casilla::MARCA_ANUALIDADES) = 0;
  Ejecutar();
  EXPECT_EQ(llamadas, QStringList({"Rectificativa 1 I [98]=1000 [199]=0"}));
  EXPECT_EQ(k(casilla::MARCA_ANUALIDADES), 1_eur);
}

TEST_F(EtapaResultado, TheQuotaDependentDeductionIsSharedByTheOtherMembersShare) {
  p.CuotaLiquidaPrevia = 1000;
  k(casilla::CUOTA_INTEGRA) = 600;
  k(casilla::CUOTA_INTEGRA_AUT) = 400;
  k(casilla::CUOTA_UE_RESTO_MIEMBROS) = 500;
  Ejecutar();
  EXPECT_EQ(k(casilla::CUOTA_UE_UNIDAD_FAMILIAR), 1000_eur);
  EXPECT_EQ(k(casilla::CUOTA_UE_CONJUNTA), 1000_eur);
  EXPECT_EQ(k(casilla::CUOTA_UE_DIFERENCIA), 500_eur);
  EXPECT_EQ(k(casilla::CUOTA_UE_A_DEDUCIR), 500_eur);
  // The others' share is 500 / (1000 + 500), a third of the 500 to deduct. The state box takes
  // that third plus half of the remainder, and the regional box the other half, each in whole
  // cents.
  EXPECT_EQ(k(casilla::RES_DED_RESIDENTES_UE), 333.34_eur);  // 166.67 of the others, and half of the rest
  EXPECT_EQ(k(casilla::RES_DED_RESIDENTES_UE_AUT), 166.67_eur);
  EXPECT_EQ(k(casilla::CUOTA_LIQUIDA_ESTATAL), 266.66_eur);
  EXPECT_EQ(k(casilla::CUOTA_LIQUIDA_AUTONOMICA), 233.33_eur);

  // Nothing left to share clears the boxes.
  Reiniciar();
  // The boxes are seeded with stale values below, so zeros after the run can only come from the
  // stage clearing them.
  p.CuotaLiquidaPrevia = 0;
  k(casilla::CUOTA_INTEGRA) = 600;
  k(casilla::CUOTA_UE_UNIDAD_FAMILIAR) = 100;
  k(casilla::CUOTA_UE_CONJUNTA) = 200;
  for (int b : {casilla::CUOTA_UE_A_DEDUCIR, casilla::RES_DED_RESIDENTES_UE, casilla::RES_DED_RESIDENTES_UE_AUT,
                casilla::MARCA_DESCENDIENTE_UE, casilla::MARCA_CONYUGE_UE})
    k(b) = 1;
  Ejecutar();
  for (int b : {casilla::CUOTA_UE_DIFERENCIA, casilla::CUOTA_UE_A_DEDUCIR, casilla::RES_DED_RESIDENTES_UE,
                casilla::RES_DED_RESIDENTES_UE_AUT, casilla::MARCA_DESCENDIENTE_UE, casilla::MARCA_CONYUGE_UE})
    EXPECT_EQ(k(b), 0_eur) << b;
  EXPECT_EQ(k(casilla::CUOTA_LIQUIDA_ESTATAL), 600_eur);

  // Not in the joint column.
  Reiniciar();
  // Set again because the previous scenario left it at 0, which would switch the deduction off in
  // any column and prove nothing about the joint one.
  p.CuotaLiquidaPrevia = 1000;
  k(casilla::CUOTA_INTEGRA, 0) = 600;
  k(casilla::CUOTA_UE_RESTO_MIEMBROS, 0) = 500;
  Ejecutar(0);
  EXPECT_EQ(k(casilla::CUOTA_UE_DIFERENCIA, 0), 0_eur);
  EXPECT_EQ(k(casilla::CUOTA_LIQUIDA_ESTATAL, 0), 600_eur);
}

}  // namespace
}  // namespace vex
