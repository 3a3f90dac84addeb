/*
 * Checks what a row of fiscal transparency adds to the boxes of a column. Most cases call the
 * calculation directly with a column and a share, to look at the arithmetic alone. The grouping
 * case goes through the reader instead, because the reader is what spreads a row over the columns
 * and moves a second grouping out to a sheet. Boxes add up from call to call, which several tests
 * rely on.
 */
#include "calc/income/transparencia.h"

#include <gtest/gtest.h>

#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"

namespace vex::prueba {
namespace {

class Transparencia : public BaseIngresos {
 protected:
  void Leer(const FilaMemoria& f) { LeerTransparenciaFiscal(c, f, "000001", tributacion, marca); }
};

TEST_F(Transparencia, AWealthValueAloneTouchesItsBoxes) {
  CalculoTransparenciaFiscal(e, FilaTransparencia({{"ImportePatrimonio", 700}, {"ClaseActivoPatrimonio", "G1"}}), 1, 1);
  // Comparing the whole map also proves that no other box changed. The asset class decides where
  // the value goes: "G1" fills two boxes with the 700, "E" none.
  EXPECT_EQ(NoCero(1), (std::map<int, Currency>{{199, 1}, {207, 700}, {218, 700}}));
  InicializarMatrices(e);
  ColumnasFamilia(e);
  CalculoTransparenciaFiscal(e, FilaTransparencia({{"ImportePatrimonio", 700}, {"ClaseActivoPatrimonio", "E"}}), 1, 1);
  EXPECT_EQ(NoCero(1), (std::map<int, Currency>{{199, 1}}));
}

TEST_F(Transparencia, RegimesAreScaledByTheParticipation) {
  // The income is 1000 less 200 of similar taxes, and the 50 % of participation makes it 400. The
  // same 50 % turns the 30 of international relief into 15.
  CalculoTransparenciaFiscal(e, FilaTransparencia({{"Contador", 4}, {"Perceptor", "C"}, {"RentasPositivas", 1000},
                                                   {"ImpuestosAnalogos", 200}, {"PorcentajeParticipacion", 50},
                                                   {"DobleInternacional", 30}, {"PeriodoImpositivo", "2-Otro"},
                                                   {"ValorLiquidativo", 900}, {"ValorAdquisicion", 100}}),
                             0, 1);
  EXPECT_EQ(C(casilla::RES_TFI, 0), Currency(400));
  EXPECT_EQ(C(casilla::IMPUESTOS_ANALOGOS_NETO, 0), Currency(400));
  EXPECT_EQ(C(casilla::RES_DED_INTERNACIONAL, 0), Currency(15));
  // The recipient is stored as a number, 1 for the declarant and 2 for the spouse. The period
  // below is likewise taken from the leading digit of its text.
  EXPECT_EQ(C(casilla::IMPUESTOS_ANALOGOS_PERCEPTOR, 0), Currency(2));
  EXPECT_EQ(C(casilla::IMPUESTOS_ANALOGOS_PERIODO, 0), Currency(2));
  EXPECT_EQ(C(casilla::IMPUESTOS_ANALOGOS_CONTADOR, 0), Currency(4));
  EXPECT_EQ(C(casilla::RES_DERECHOS_IMAGEN, 0), Currency(400));
  // Liquidation value 900 less acquisition value 100 gives 800, of which half is counted.
  EXPECT_EQ(C(casilla::PARAISO_RENTA, 0), Currency(400));
  EXPECT_EQ(C(casilla::PARAISO_PERCEPTOR, 0), Currency(2));
  EXPECT_EQ(e.Perceptores(1, 0), "C");
  EXPECT_EQ(e.ActividadesPerceptor(1, 0).RendimientoNetoPerceptor, Currency(400));  // not the tax-haven income
  EXPECT_EQ(e.ActividadesPerceptor(1, 0).RendimientoActividadDeduccion, Currency(400));
  // Without a participation the reader's share is used as it is.
  CalculoTransparenciaFiscal(e, FilaTransparencia({{"RentasPositivas", 100}}), 0, 0.5);
  // Adds to the first call: 400 plus half of 100.
  EXPECT_EQ(C(casilla::RES_TFI, 0), Currency(450));
}

// Amounts of both rows are summed, while the counter box holds one number and the later row
// overwrites it. Groupings behave the other way round and keep the first counter.
TEST_F(Transparencia, ImageRightsKeepTheLastCounter) {
  for (int k : {1, 2})
    CalculoTransparenciaFiscal(e, FilaTransparencia({{"Contador", k}, {"Perceptor", "D"}, {"ImporteDerechosImagen", 100},
                                                     {"DobleDerechosImagen", 10}, {"AcuentaDerechos", 15}}),
                               1, 1);
  EXPECT_EQ(C(casilla::RES_DERECHOS_IMAGEN_TFI, 1), Currency(200));
  EXPECT_EQ(C(casilla::RES_DED_DERECHOS_IMAGEN, 1), Currency(20));
  EXPECT_EQ(C(casilla::RES_RET_DERECHOS_IMAGEN, 1), Currency(30));
  EXPECT_EQ(C(casilla::RET_TRANSPARENCIA, 1), Currency(30));
  EXPECT_EQ(C(casilla::CONTADOR_DERECHOS_IMAGEN, 1), Currency(2));
}

TEST_F(Transparencia, ASecondGroupingGoesToASheet) {
  const auto agrupacion = [&](int contador, int base) {
    Leer(FilaTransparencia({{"Contador", contador}, {"Perceptor", "D"}, {"PeriodoImpositivo", "1"},
                            {"BaseImponible", base}, {"CreacionEmpleo", 5}, {"Retencion", 20}}));
  };
  agrupacion(1, 1000);
  agrupacion(2, 3000);
  // The first grouping keeps the boxes of the column, and the second must not overwrite them. The
  // totals still take in both: 1000 plus 3000 of base and 20 plus 20 of withholdings.
  EXPECT_EQ(C(casilla::AGRUPACION_PERCEPTOR, 0), Currency(1));
  EXPECT_EQ(C(casilla::AGRUPACION_CONTADOR, 0), Currency(1));
  EXPECT_EQ(C(casilla::AGRUPACION_ENTRADA_1, 0), Currency(1000));
  EXPECT_EQ(C(casilla::RES_AIE, 0), Currency(4000));
  EXPECT_EQ(C(casilla::RES_RET_ART11_2, 0), Currency(40));
  EXPECT_EQ(C(casilla::HOJAS_AGRUPACIONES, 0), Currency(1));
  EXPECT_EQ(C(casilla::HOJA_CLASE, 0), Currency(0));
  // The second grouping was built in the work column, which has to be empty again before another
  // row uses it.
  EXPECT_TRUE(NoCero(Casillas::kColumnaTrabajo).empty());
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 2);  // joint column and the declarant's
  EXPECT_EQ(hojas.Field("Persona").Texto(), "  ");
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 18);
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  // The sheet carries the second row's own figures: counter 2, base 3000, job creation 5 and
  // withholding 20. The list ends at six pairs, hence the null seventh box.
  const std::pair<int, Currency> pares[] = {{631, 1}, {632, 2}, {633, 1}, {634, 3000}, {636, 5}, {639, 20}};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(hojas.Field(QString("Casilla%1").arg(n)).AsInt(), pares[n - 1].first);
    EXPECT_EQ(hojas.Field(QString("Cantidad%1").arg(n)).AsCurrency(), pares[n - 1].second);
  }
  EXPECT_TRUE(hojas.Field("Casilla7").EsNulo());
  hojas.MoveNext();
  // Two blanks stand for the joint column and "A " for the declarant, so the padding is part of
  // the value.
  EXPECT_EQ(hojas.Field("Persona").Texto(), "A ");
}

}  // namespace
}  // namespace vex::prueba
