// Amounts pending from earlier years, fund transfers and the maternity extension: one row per
// year with an amount, one list line per record, the years the edition's.
#include "editions/edicion.h"
#include "tests/agency/familia_prueba.h"

namespace vex {
namespace {

using prueba::Importe13;
using prueba::LineaDF;
using Pendientes = prueba::Familia;

// A record of amount fields of 13 characters from the position, each in cents (0 left blank).
QString LineaPendiente(QChar clase, const QString& tipo, int posicion, const std::vector<long long>& centimos,
                       const QString& nif = {}) {
  std::vector<std::pair<int, QString>> t = {{1, QString(clase) + tipo}, {9, nif}};
  for (size_t i = 0; i < centimos.size(); ++i) t.push_back({posicion + 13 * int(i), Importe13(centimos[i])});
  return LineaDF(t);
}

struct Fila {
  QString ejercicio, perceptor, descripcion, nif;
  Currency importe;
  bool operator==(const Fila&) const = default;
};
void PrintTo(const Fila& f, std::ostream* os) {
  *os << (f.ejercicio + " " + f.perceptor + " " + f.descripcion + " " + f.nif + " ").toStdString() << f.importe.ADouble();
}

TEST_F(Pendientes, EachYearWithAnAmountMakesARowAndEachRecordOneLine) {
  const int ej = EdicionActual().ejercicio;
  const QString y = QString::number(ej);
  struct Caso {
    QString linea;
    const char* columna;
    std::vector<Fila> filas;
    QString descripcion;  // of the list line
  } casos[] = {
      {LineaPendiente('2', "PDB", 9, {0, 12345, 0, 500}), "PerdidasInferior",
       {{QString::number(ej - 3), kTitularDeclarante, "Pérdidas pendientes de compensar (base general)", "",
         Currency::DesdeCentimos(12345)},
        {QString::number(ej - 1), kTitularDeclarante, "Pérdidas pendientes de compensar (base general)", "", Currency(5)}},
       "PÉRDIDAS PENDIENTES DE COMPENSAR (BASE GENERAL)"},
      {LineaPendiente('2', "PDE", 9, {0, 0, 0, 0, 0}), "PlanPension", {},
       "EXCESO APORTACIONES AL SISTEMA DE PREVISIÓN SOCIAL"},
      {LineaPendiente('2', "PDE", 9, {100}), "PlanPension",
       {{QString::number(ej - 5), kTitularDeclarante, "Exceso aportaciones al sistema de previsión social", "", Currency(1)}},
       "EXCESO APORTACIONES AL SISTEMA DE PREVISIÓN SOCIAL"},
      {LineaPendiente('2', "PDH", 18, {0, 0, 0, 0, 700}, "12345678Z"), "PlanPensionParientes",
       {{y, kTitularDeclarante, "Exceso de aportaciones por parientes o tutores", "12345678Z", Currency(7)}},
       "EXCESO DE APORTACIONES POR PARIENTES O TUTORES"},
      {LineaPendiente('2', "PDI", 18, {0, 0, 0, 900, 800}, "12345678Z"), "PlanPensionPatrimonioProtegido",
       {{QString::number(ej - 2), kTitularDeclarante, "Exceso de aportaciones a patrimonios protegidos", "12345678Z",
         Currency(9)}},
       "EXCESO DE APORTACIONES A PATRIMONIOS PROTEGIDOS"},
      {LineaPendiente('2', "PDK", 9, {0, 0, 0, 0, 0, 100}), "BasesNegativa", {}, "BASES LIQUIDABLES GENERALES NEGATIVAS"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linea.toStdString());
    detalle.Execute("DELETE FROM [Importes Pendientes]");
    ASSERT_TRUE(Interpretar({c.linea}));
    std::vector<Fila> filas;
    jet::Recordset rs = Consulta("SELECT * FROM [Importes Pendientes] ORDER BY Contador");
    for (; !rs.Eof(); rs.MoveNext()) {
      filas.push_back({rs["Ejercicio"].Texto(), rs["Perceptor1"].Texto(), rs["Descripcion"].Texto(),
                       rs["NifMinusvalidos"].Texto(), rs[c.columna].AsCurrency()});
      EXPECT_EQ(rs["ClausulaSueloGeneral"].Texto(), "No");
      EXPECT_EQ(rs["ClausulaSueloAutonomica"].Texto(), "No");
      EXPECT_EQ(rs["Codigo"].Texto(), "T1");
    }
    EXPECT_EQ(filas, c.filas);
    ASSERT_EQ(interpretacion->Lineas().size(), 1);
    EXPECT_TRUE(interpretacion->Lineas()[0].endsWith("\t" + c.descripcion));
    EXPECT_EQ(interpretacion->Ficheros(), QStringList{"Importes Pendientes"});
  }
}

TEST_F(Pendientes, FundTransfersAndTheMaternityExtensionTakeTheirYears) {
  const int ej = EdicionActual().ejercicio;
  ASSERT_TRUE(Interpretar({LineaDF({{1, "2FID"}, {9, QString("123456").rightJustified(15, u'0')}}),
                           LineaDF({{1, "2DD2"}, {18, "GUARDERIA  "}, {58, "00050000"}, {68, "00012000"}})},
                          {LineaDF({{1, "2DD1"}, {18, "OTRA"}, {58, "00010000"}})}));
  jet::Recordset rs = Consulta("SELECT * FROM [Importes Pendientes] ORDER BY Contador");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Ejercicio"].Texto(), QString::number(ej));
  EXPECT_EQ(rs["Descripcion"].Texto(), "Fondo de inversión");
  EXPECT_EQ(rs["ValorDT9Aplicado"].AsCurrency(), Currency::DesdeCentimos(123456));
  EXPECT_EQ(rs["ClausulaSueloGeneral"].Texto(), "No");
  rs.MoveNext();
  ASSERT_FALSE(rs.Eof());
  const QString anterior = QString::number(ej - 1);
  EXPECT_EQ(rs["Ejercicio"].Texto(), anterior);
  EXPECT_EQ(rs["Perceptor1"].Texto(), kTitularDeclarante);
  EXPECT_EQ(rs["Maternidad" + anterior].AsCurrency(), Currency(500));
  EXPECT_EQ(rs["Guarderias" + anterior].AsCurrency(), Currency(120));
  EXPECT_EQ(rs["HijosMaternidad" + anterior].Texto(), "1");
  EXPECT_EQ(rs["Descripcion"].Texto().left(9), "GUARDERIA");
  rs.MoveNext();
  ASSERT_FALSE(rs.Eof());
  const QString dos = QString::number(ej - 2);
  EXPECT_EQ(rs["Ejercicio"].Texto(), dos);
  EXPECT_EQ(rs["Perceptor1"].Texto(), kTitularConyuge);
  EXPECT_EQ(rs["Maternidad" + dos].AsCurrency(), Currency(100));
  EXPECT_EQ(rs["HijosMaternidad" + dos].Texto(), "1");
  EXPECT_EQ(Clases(), QStringList({"Fondos de inversión (Transmisión D.T.9ª): VALOR TRANSMISIÓN QUE APLICA D.T.9ª",
                                   "Ampliación Maternidad por gastos guardería " + anterior + ": AMPLIACIÓN MATERNIDAD",
                                   "Ampliación Maternidad por gastos guardería " + dos + ": AMPLIACIÓN MATERNIDAD"}));
}

}  // namespace
}  // namespace vex
