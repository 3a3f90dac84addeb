/*
 * Checks the readers that take one income row, work out from its owners which columns it belongs
 * to and run a calculator on each of them with its share. Lambdas stand in for the real
 * calculators and note the calls they receive. A calculator asks for a detail sheet by filling
 * request boxes in its own column and detail boxes in column 7; the reader then stores the sheet
 * as a row of a temporary table and clears those boxes. The last test checks the block table that
 * such requests are numbered from.
 */
#include "calc/income/lectores.h"

#include <gtest/gtest.h>

#include "calc/core/hojas.h"
#include "calc/income/bloques.h"
#include "calc/income/instalar.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"

namespace vex::prueba {
namespace {

class Lectores : public BaseIngresos {
 protected:
  // A null p2 builds the single-owner layout with the field Perceptor. Passing "." keeps the
  // two-owner layout, which is how the tests write a row without a second owner.
  FilaMemoria Fila(const char* p1, const char* p2 = nullptr) {
    return p2 ? FilaCon({}, {{"Perceptor1", p1}, {"Perceptor2", p2}}) : FilaCon({}, {{"Perceptor", p1}});
  }
  // Column and share of the calls in the order they arrive, so the comparisons fix the order of
  // the columns too.
  std::vector<std::pair<int, double>> llamadas;
};

TEST_F(Lectores, InstallingPlugsTheReadersThatCarryTheirCalculators) {
  PasosCalculo p;
  InstalarIngresos(p);
  EXPECT_TRUE(p.LeerRendimientosTrabajo);
  EXPECT_TRUE(p.LeerCapitalMobiliario);
  EXPECT_TRUE(p.LeerTransparenciaFiscal);
  EXPECT_TRUE(p.LeerCapitalInmobiliario);
  EXPECT_TRUE(p.LeerGananciasPatrimoniales);
  EXPECT_TRUE(p.CargarCoeficientes);
}

TEST_F(Lectores, ColumnsWithAShareAndTheSheetsTheyAskFor) {
  // Captured by reference, so the same reader can run later with a calculator that asks for no
  // sheet.
  bool detallar = true;
  auto lector = LectorCapitalInmobiliario([&](Calculo& k, const FilaDatos&, int col, double s, const QString&) {
    llamadas.push_back({col, s});
    if (col == 2 && detallar) {  // the spouse's column details its row
      k.e.Casillas(casilla::HOJA_CLASE, col) = k.e.Casillas(casilla::HOJA_CAMPO1, col) = 13;
      k.e.Casillas(casilla::HOJAS_INMUEBLES, col) = 1;
      k.e.Casillas(casilla::HOJA_DESDE, 7) = 2389, k.e.Casillas(casilla::HOJA_HASTA, 7) = 2400;
      k.e.Casillas(casilla::INM_AMORT_CATASTRAL_CONSTRUCCION, 7) = 55;
    }
  });
  lector(c, Fila("D", "C"), "000001", tributacion, marca);
  EXPECT_EQ(llamadas, (std::vector<std::pair<int, double>>{{0, 1}, {1, 0.5}, {2, 0.5}}));
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 1);
  EXPECT_EQ(hojas.Field("Persona").Texto(), "B ");
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 13);
  // The range asked for starts at 2389, but the first box the stored row names is 2390.
  EXPECT_EQ(hojas.Field("Casilla1").AsInt(), 2390);
  EXPECT_TRUE(NoCero(7).empty());
  // The request is cleared as well, so the same sheet is not asked for again by the next row.
  EXPECT_EQ(C(casilla::HOJA_CLASE, 2), Currency(0));

  // Single owners; a calculator that asks for nothing stores nothing.
  llamadas.clear();
  detallar = false;
  ColumnasFamilia(e, false);
  lector(c, Fila(" ", "."), "000001", tributacion, marca);
  lector(c, Fila("C", "."), "000001", tributacion, marca);
  lector(c, Fila("2", "."), "000001", tributacion, marca);
  // Each row visits the joint column first and then one owner: the blank goes to column 1, C to
  // column 2 and member 2 to column 3, all at share 1.
  EXPECT_EQ(llamadas, (std::vector<std::pair<int, double>>{{0, 1}, {1, 1}, {0, 1}, {2, 1}, {0, 1}, {3, 1}}));
  EXPECT_EQ(Hojas().RecordCount(), 1);

  llamadas.clear();
  auto directas = LectorActividadesDirectas([&](Calculo&, const FilaDatos&, int col, double s, const QString&) {
    llamadas.push_back({col, s});
  });
  directas(c, Fila("D"), "000001", tributacion, marca);
  EXPECT_EQ(llamadas, (std::vector<std::pair<int, double>>{{0, 1}, {1, 1}}));
}

TEST_F(Lectores, GainsOfBothSpousesUseTheJointLimitsOnlyInAJointReturn) {
  for (const char* t : {"C", " ", "I"}) {
    SCOPED_TRACE(t);
    // Only entries 4 and 1 start afresh on each pass. Entry 5 runs on through the three modes, and
    // three deductions of 1000 give the -3000 checked after the loop.
    for (int p = 1; p <= 2; ++p) e.LimitesAcumulados(p, 4) = 400000, e.LimitesAcumulados(p, 1) = 240000;
    std::vector<QString> perceptores;
    auto lector = LectorGananciasPatrimoniales([&](Calculo&, const FilaDatos&, int col, double s, Currency& dt,
                                                   Currency& vit, int, const QString& perceptor, const QString&,
                                                   const QString&) {
      if (col == 0) perceptores.push_back(perceptor + QString::number(s));
      dt -= 1000;
      vit -= 10;
    });
    lector(c, Fila("D", "C"), "000001", t, marca);
    const bool conjunta = QString(t) != "I";
    const std::vector<QString> esperados = conjunta ? std::vector<QString>{"D0.5", "C0.5"} : std::vector<QString>{"D1"};
    EXPECT_EQ(perceptores, esperados);
    // The blank mode also halves the gain between the spouses, yet only C changes these limits:
    // one call per spouse takes 1000 from each 400000.
    const Currency dt = QString(t) == "C" ? 399000 : 400000;
    EXPECT_EQ(e.LimitesAcumulados(1, 4), dt);
    EXPECT_EQ(e.LimitesAcumulados(2, 4), dt);
    EXPECT_EQ(e.LimitesAcumulados(1, 1), Currency(QString(t) == "C" ? 239990 : 240000));
  }
  // The individual columns consume each spouse's own copies.
  EXPECT_EQ(e.LimitesAcumulados(1, 5), Currency(-3000));
  EXPECT_EQ(e.LimitesAcumulados(2, 5), Currency(-3000));
}

TEST_F(Lectores, TheFirstHalfsSheetIsKeptOnlyWhereTheColumnTakesIt) {
  ColumnasFamilia(e, false);
  e.TiposColumna(2).clear();  // the joint column and the declarant's only
  for (const char* t : {" ", "I"}) {
    SCOPED_TRACE(t);
    c.BDTemporal.Execute("DELETE FROM OtrosResultados");
    // Numbers the calls within one mode, so the amount in a stored sheet tells which call asked
    // for it.
    int n = 0;
    auto lector = LectorGananciasPatrimoniales([&](Calculo& k, const FilaDatos&, int col, double, Currency&, Currency&,
                                                   int, const QString&, const QString&, const QString&) {
      k.e.Casillas(casilla::HOJA_CLASE, col) = k.e.Casillas(casilla::HOJA_CAMPO1, col) = 24;
      k.e.Casillas(casilla::HOJA_DESDE, 7) = 10, k.e.Casillas(casilla::HOJA_HASTA, 7) = 10;
      k.e.Casillas(casilla::CM_INGRESOS, 7) = ++n;
    });
    // A member above 3 alone in the first owner: halved between the spouses in the joint column.
    lector(c, Fila("5", "."), "000001", t, marca);
    auto hojas = Hojas();
    std::vector<int> guardadas;
    for (; !hojas.Eof(); hojas.MoveNext()) guardadas.push_back(hojas.Field("Cantidad1").AsCurrency() == Currency(1) ? 1 : 2);
    EXPECT_EQ(guardadas, QString(t) == "I" ? std::vector<int>{2} : std::vector<int>({1, 2}));
    EXPECT_TRUE(NoCero(7).empty());
  }
}

TEST_F(Lectores, BlocksAgreeWithTheSheetLayouts) {
  for (const BloqueDetalle& b : kBloquesDetalle) {
    SCOPED_TRACE(b.clase);
    EXPECT_EQ(ContadorHoja(b.clase), b.contador);
    EXPECT_GT(b.desde, 2);  // boxes 1 and 2 of the work column carry the range itself
    EXPECT_LE(b.desde, b.hasta);
    EXPECT_LT(b.hasta, e.NumCasillasEdicion);
    EXPECT_LE(b.maximo, 255);  // the running number is a byte of the sheet row
  }
  EXPECT_LT(kFinEntidadInmueble, e.NumCasillasEdicion);
  // A request the sheet row could not number fails before anything changes.
  C(casilla::HOJAS_AGRUPACIONES, 1) = 255;
  // The next number would be 256, one more than a byte can hold.
  EXPECT_THROW(PedirHoja(e, 1, kBloqueAgrupacion), Error);
  EXPECT_EQ(C(casilla::HOJAS_AGRUPACIONES, 1), Currency(255));
  EXPECT_EQ(C(casilla::HOJA_CLASE, 1), Currency(0));
  // A block held at its cap keeps numbering its sheets with the maximum.
  BloqueDetalle retenido = kBloqueAgrupacion;
  // Changed on a copy, so the shared block constant keeps its own cap. From 89 the first request
  // reaches 90 and the second stays there.
  retenido.maximo = 90;
  retenido.topeRetenido = true;
  C(casilla::HOJAS_AGRUPACIONES, 1) = 89;
  PedirHoja(e, 1, retenido);
  EXPECT_EQ(C(casilla::HOJAS_AGRUPACIONES, 1), Currency(90));
  PedirHoja(e, 1, retenido);
  EXPECT_EQ(C(casilla::HOJAS_AGRUPACIONES, 1), Currency(90));
  EXPECT_EQ(C(casilla::HOJA_CLASE, 1), Currency(18));
  EXPECT_EQ(C(casilla::HOJA_CAMPO1, 1), Currency(18));
}

}  // namespace
}  // namespace vex::prueba
