// The readers as the run drives them: the table loop over a detail database of the edition's
// own schema, with the folds of the scratch columns into the joint column and its sheets.
#include <QFile>
#include <gtest/gtest.h>

#include "calc/core/declaracion.h"
#include "calc/income/instalar.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"

namespace vex::prueba {
namespace {

// Runs against a private copy of the built database, so the rows a test inserts do not reach the
// original or another test. A test inserts its detail rows first and then calls Calcular, which
// reads them through the table loop.
class TablaIngresos : public BaseIngresos {
 protected:
  // The base fixture goes first because the path and the workspace come from it. QFile::copy
  // refuses to overwrite, so a copy left at that path fails the assertion, and a fatal failure
  // here keeps the test body from running.
  void SetUp() override {
    BaseIngresos::SetUp();
    const QString ruta = entorno.Raiz() + "KWO23.MDB";
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/_KWO23.MDB"), ruta));
    c.BDRenta = ws.OpenDatabase(ruta);
    c.RsMiembrosUF = c.BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    c.RsMiembrosUF.SetIndex("CodigoPar");
    InstalarIngresos(c.pasos);
    c.pasos.LeerContribuyente = [](Calculo& k, QString& trib, QString&, const QString&) {
      trib = "C";
      ColumnasFamilia(k.e, k.e.HayConyuge);
      k.e.ComunidadDeclarante = 9;
    };
    Insertar("MiembrosUF", "Codigo, Calcular, Parentesco", "'000001', 'Sí', 'Cónyuge'");
  }
  void Insertar(const QString& tabla, const QString& columnas, const QString& valores) {
    c.BDRenta.Execute("INSERT INTO [" + tabla + "] (" + columnas + ") VALUES (" + valores + ")");
  }
  void Trabajo(const char* codigo, const char* perceptor, int ingresos, int ss, int retencion, const char* calcular) {
    Insertar("Rendimientos Trabajo", "Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, ClasesPasivas, Calcular",
             QString("'%1', '%2', %3, %4, %5, '1', '%6'").arg(codigo, perceptor).arg(ingresos).arg(ss).arg(retencion).arg(calcular));
  }
  // A "." as second recipient means there is none: the account of 100 below goes whole to the
  // spouse, while the dividends with two names are split in halves.
  void Mobiliario(const char* clase, const char* p1, const char* p2, int ingresos, int retencion) {
    Insertar("Capital Mobiliario", "Codigo, ClaseActivoRenta, Perceptor1, Perceptor2, Titular, IngresosIntegros, Retencion, Calcular",
             QString("'000001', '%1', '%2', '%3', 'P-Pleno', %4, %5, 'Sí'").arg(clase, p1, p2).arg(ingresos).arg(retencion));
  }
  // CalculoCorrecto is raised before the run so that a failed calculation shows as false.
  // ASSERT_TRUE leaves just this helper, so the expectations of the test still run after a
  // failure.
  void Calcular() {
    e.CalculoCorrecto = true;
    QString codigo = "000001";
    CalcularDeclaracion(c, codigo, {});
    ASSERT_TRUE(e.CalculoCorrecto);
  }
};

TEST_F(TablaIngresos, WorkAndMovableCapitalOfACoupleFilingJointly) {
  Trabajo("000001", "D-Declarante", 30000, 1905, 4500, "Sí");
  Trabajo("000001", "C-Cónyuge", 20000, 1200, 3000, "Sí");
  // Two rows that must not count, one marked "No" and one of another taxpayer code. Their odd
  // amounts would show in the total of 50000 if either got in.
  Trabajo("000001", "D-Declarante", 99999, 0, 0, "No");
  Trabajo("000002", "D-Declarante", 77777, 0, 0, "Sí");
  Mobiliario("1-Cuentas", "C-Cónyuge", ".", 100, 19);
  Mobiliario("F-Dividendos", "D-Declarante", "C-Cónyuge", 1000, 190);
  Calcular();

  // The declarant's job stays in the joint column and in his own; the spouse's in hers.
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 0), Currency(30000));
  EXPECT_EQ(C(casilla::TRAB_SEGURIDAD_SOCIAL, 0), Currency(1905));
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 1), Currency(30000));
  // 30000 less 1905 of social security gives 28095, and the spouse's 20000 less 1200 gives 18800.
  // The joint net is the sum of both, although the joint cash box holds just the declarant's
  // 30000.
  EXPECT_EQ(C(casilla::TRAB_RDTO_NETO, 1), Currency(28095));
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 2), Currency(20000));
  EXPECT_EQ(C(casilla::TRAB_RDTO_NETO, 2), Currency(18800));
  EXPECT_EQ(C(casilla::TRAB_RDTO_NETO, 0), Currency(28095 + 18800));
  EXPECT_EQ(C(casilla::TRAB_TOTAL_DINERARIAS, 0), Currency(50000));
  EXPECT_EQ(C(casilla::RET_TRABAJO, 0), Currency(7500));
  EXPECT_EQ(C(casilla::HOJAS_TRABAJO, 0), Currency(1));
  // Movable capital: the spouse's items were kept in column 4, their yield and withholdings in
  // column 0, and column 4 went to a sheet.
  EXPECT_EQ(C(casilla::CM_DIVIDENDOS, 0), Currency(500));
  EXPECT_EQ(C(casilla::CM_INTERESES, 0), Currency(0));
  // The yield is 100 of interest plus 1000 of dividends, and the withholdings are 19 plus 190.
  EXPECT_EQ(C(casilla::RES_CMA_NETO, 0), Currency(1100));
  EXPECT_EQ(C(casilla::RET_CAPITAL, 0), Currency(209));
  EXPECT_EQ(C(casilla::HOJAS_CLASE_10, 0), Currency(1));
  EXPECT_EQ(C(casilla::CM_DIVIDENDOS, 1), Currency(500));
  EXPECT_EQ(C(casilla::CM_INTERESES, 2), Currency(100));
  EXPECT_EQ(C(casilla::CM_DIVIDENDOS, 2), Currency(500));
  // A value left in a scratch column would be added to the next row that uses it, so the fold has
  // to leave them empty.
  for (int col : {4, 5, 6, 7}) EXPECT_TRUE(NoCero(col).empty()) << col;

  auto hojas = Hojas();
  // One sheet for the spouse's job and one for her movable capital, in the order in which the
  // tables were read.
  ASSERT_EQ(hojas.RecordCount(), 2);
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 9);  // the spouse's job
  EXPECT_EQ(hojas.Field("Persona").Texto(), "  ");
  EXPECT_EQ(hojas.Field("Casilla1").AsInt(), 1);
  EXPECT_EQ(hojas.Field("Cantidad1").AsCurrency(), Currency(20000));
  hojas.MoveNext();
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 10);
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  EXPECT_EQ(hojas.Field("Persona").Texto(), "  ");
  std::map<int, Currency> pares;
  // Box and amount pairs fill a sheet from 1 without gaps, so the first null box ends the reading.
  for (int n = 1; n <= 100 && !hojas.Field(QString("Casilla%1").arg(n)).EsNulo(); ++n)
    pares[hojas.Field(QString("Casilla%1").arg(n)).AsInt()] = hojas.Field(QString("Cantidad%1").arg(n)).AsCurrency();
  EXPECT_EQ(pares.at(112), Currency(100));
  EXPECT_EQ(pares.at(111), Currency(500));
  // The withholdings on the sheet are the spouse's part: 19 from the account, and 95 as half of
  // the 190 on the shared dividends.
  EXPECT_EQ(pares.at(574), Currency(19));
  EXPECT_EQ(pares.at(579), Currency(95));
  EXPECT_EQ(pares.at(100), Currency(3));
  EXPECT_EQ(pares.count(13), 0u);
}

// Each entity yields 400 at 25 %, that is 100. The first stays in the boxes of the column, the
// second goes to a sheet, and the attribution total of 200 covers both.
TEST_F(TablaIngresos, EntitiesAndAttributionsThroughTheLoop) {
  for (const char* nif : {"B11111111", "B22222222"})
    Insertar("Capital Mobiliario",
             "Codigo, ClaseActivoRenta, Perceptor1, Titular, IngresosIntegros, Nif, PorcentajeParticipacion, Calcular",
             QString("'000001', '1', 'D', 'P', 400, '%1', 25, 'Sí'").arg(nif));
  Insertar("Transparencia Fiscal", "Codigo, Perceptor, BaseImponible, Retencion, Calcular",
           "'000001', 'D', 100, 19, 'Sí'");
  Calcular();
  EXPECT_EQ(C(casilla::HOJAS_ATRIBUCION, 0), Currency(1));
  EXPECT_EQ(C(casilla::ATRIB_CM_5, 0), Currency(100));
  EXPECT_EQ(C(casilla::RES_CMA_ATRIBUCION, 0), Currency(200));
  EXPECT_EQ(C(casilla::RES_AIE, 0), Currency(100));
  EXPECT_EQ(C(casilla::RES_RET_ART11_2, 1), Currency(19));
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 2);  // the second entity, in the joint column and the declarant's
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 17);
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  EXPECT_TRUE(NoCero(7).empty());
}

}  // namespace
}  // namespace vex::prueba
