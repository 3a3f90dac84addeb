// Maternity advances, nursery expenses, contributions and the advances paid to a person: the
// young children's rows, the one contributions row, and whose an advance is.
#include "agency/traspaso.h"
#include "tests/agency/familia_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

using prueba::Importe8;
using prueba::LineaDe;
using prueba::LineaDF;
using prueba::LineaTi;
using Maternidad = prueba::Familia;

// Twelve monthly amounts (cents) from the position, every paso characters, each ancho wide.
QString Meses(const QString& inicio, int p, int paso, int ancho, const std::vector<long long>& centimos) {
  std::vector<std::pair<int, QString>> t = {{1, inicio}};
  for (size_t k = 0; k < centimos.size(); ++k)
    t.push_back({p + paso * int(k), QString::number(centimos[k]).rightJustified(ancho, u'0')});
  return LineaDF(t);
}
QString LineaDm(const std::vector<long long>& c) { return Meses("2DM", 9, 8, 8, c); }
QString LineaCtp(const std::vector<long long>& c) { return Meses("2CTP", 9, 10, 9, c); }
QString Cifra(const jet::Valor& v) { return QString::number(v.AsCurrency().ADouble(), 'f', 2); }
std::vector<long long> Doce(long long c) { return std::vector<long long>(12, c); }

QString LineaZdm(const QString& nombre, const QString& marcas, long long gastos, long long menos1, long long menos2) {
  return LineaDF({{1, "2DMG"}, {58, "99999999R"}, {67, nombre}, {107, "20210601"}, {115, marcas},
                  {127, Importe8(gastos)}, {135, Importe8(menos1)}, {143, prueba::Importe13(menos2)}});
}

QString LineaCod(const QString& nif, const std::vector<long long>& c, const QString& inicio = {}) {
  QString l = Meses("2COD", 77, 24, 8, c);
  return LineaDF({{1, l}, {9, nif}, {61, inicio}});
}

class ConHijos : public Maternidad {
 protected:
  // The code's members as "name: months, advance" in counter order.
  QStringList Hijos() {
    QStringList r;
    jet::Recordset rs = Consulta("SELECT * FROM MiembrosUF ORDER BY Contador");
    for (; !rs.Eof(); rs.MoveNext())
      r << rs["Nombre"].Texto() + ": " + rs["MesesMaternidad"].Texto() + ", " + Cifra(rs["AnticipoMaternidad"]);
    return r;
  }
  const QString uno = LineaDe("", "HIJO UNO", "20210101"), dos = LineaDe("", "HIJO DOS", "20220101"),
                mayor = LineaDe("", "HIJO MAYOR", "20180101"), tres = LineaDe("", "HIJO TRES", "20190701");
};

TEST_F(ConHijos, TheAdvanceGoesInSharesToTheYoungChildrenCounted) {
  struct Caso {
    const char* nombre;
    QStringList lineas;
    QStringList hijos;
    int lineasDescendiente;
  } casos[] = {
      {"twelve months of 100.00", {mayor, uno, dos, LineaDm(Doce(10000))},
       {"MAYOR: 0, 0.00", "UNO: 12, 600.00", "DOS: 12, 600.00"}, 4},
      {"zeros and seven months of contributions", {LineaCtp({10000, 10000, 10000, 10000, 10000, 10000, 10000, 9999}), uno,
                                                  dos, LineaDm(Doce(0))},
       {"UNO: 7, 0.00", "DOS: 7, 0.00"}, 3},
      {"a second record adds its shares", {uno, dos, LineaDm(Doce(10000)), LineaDm(Doce(5000))},
       {"UNO: 12, 900.00", "DOS: 12, 900.00"}, 4},
      {"shares that do not divide", {uno, dos, tres, LineaDm({10000})},
       {"UNO: 1, 33.34", "DOS: 1, 33.33", "TRES: 1, 33.33"}, 4},
      {"no young child", {mayor, LineaDm(Doce(10000))}, {"MAYOR: 0, 0.00"}, 1},
      {"zeros without contributions", {uno, LineaDm(Doce(0))}, {"UNO: 0, 0.00"}, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    detalle.Execute("DELETE FROM MiembrosUF");
    detalle.Execute("DELETE FROM Cotizaciones");
    lectura = {};
    ASSERT_TRUE(Interpretar(c.lineas));
    EXPECT_EQ(Hijos(), c.hijos);
    EXPECT_EQ(Clases().filter("Descendiente").size(), c.lineasDescendiente);
  }
}

TEST_F(ConHijos, TheFirstContributionRecordMakesTheRowLaterOnesCompleteIt) {
  const QString ctp = LineaCtp({20000, 0, 30000});
  ASSERT_TRUE(Interpretar({ctp, uno, LineaDm(Doce(10000)), LineaZdm("HIJO UNO", "SSS", 0, 0, 0)},
                          {LineaCtp({0, 45000})}));
  EXPECT_EQ(Clases().filter("Cotizaciones").size(), 1);
  jet::Recordset rs = Consulta("SELECT * FROM Cotizaciones");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Codigo"].Texto(), "T1");
  EXPECT_EQ(rs["ImporteDec01"].AsCurrency(), Currency(200));
  EXPECT_EQ(rs["EjerActDec02"].Texto(), "0");
  EXPECT_EQ(rs["ImporteDec03"].AsCurrency(), Currency(300));
  EXPECT_EQ(rs["MesesCompletosDec"].Texto(), "No");
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
}

TEST_F(ConHijos, NurseryExpensesCompleteTheProposedChildOrAddOne) {
  // March is marked but has no contribution; April has one but no mark.
  const QString ctp = LineaCtp({10000, 10000, 0, 10000});
  ASSERT_TRUE(Interpretar({ctp, LineaDe("11111111H", "GARCÍA LÓPEZ ANA", "20210101"),
                           LineaZdm("GARCIA LOPEZ ANA", "Sss N", 100000, 10000, 5000),
                           LineaZdm("PEREZ RUIZ LUIS", "S", 20000, 0, 0)}));
  jet::Recordset rs = Consulta("SELECT * FROM MiembrosUF ORDER BY Contador");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["NIF"].Texto(), "11111111H");
  EXPECT_EQ(rs["GuarderiasMaternidad"].AsCurrency(), Currency(850));
  EXPECT_EQ(rs["MesesGuarderia"].Texto(), "2");
  const char* marcas[] = {"1", "1", "0", "0", "0"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rs[QString("MesGuarderia%1").arg(k + 1, 2, 10, QChar('0'))].Texto(), marcas[k]) << k;
  rs.MoveNext();
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Parentesco"].Texto(), "Hijo/a");
  EXPECT_EQ(rs["Apellido1"].Texto(), "PEREZ");
  EXPECT_EQ(rs["Nombre"].Texto(), "LUIS");
  EXPECT_EQ(rs["NIF"].Texto(), "99999999R");
  EXPECT_EQ(rs["Perceptor"].Texto(), kTitularDeclarante);
  EXPECT_EQ(rs["FechaNacimiento"].Texto(), "01/06/2021");
  EXPECT_EQ(rs["GuarderiasMaternidad"].AsCurrency(), Currency(200));
  EXPECT_EQ(rs["MesesGuarderia"].Texto(), "1");
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_TRUE(estado.hijoGuarderiaAnadido);
  EXPECT_EQ(estado.nombreHijoGuarderia, "PEREZ RUIZ LUIS");
  EXPECT_EQ(Clases(), QStringList({"Descendiente: GARCÍA LÓPEZ ANA", "Descendiente: GASTOS DE GUARDERÍA - GARCIA LOPEZ ANA",
                                   "Cotizaciones: GASTOS DE GUARDERÍA - GARCIA LOPEZ ANA",
                                   "Descendiente: GASTOS DE GUARDERÍA - PEREZ RUIZ LUIS"}));
  const QString mensaje = MensajeFinTraspaso(estado, true);
  EXPECT_TRUE(mensaje.contains("ATENCION:\n\n- Se ha traspasado información de gastos guardería del hijo 'PEREZ RUIZ LUIS'"));
}

TEST_F(Maternidad, AnAdvanceReachesItsHoldersRowOrNone) {
  BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1, Nombre) "
                  "VALUES ('T1', 'Cónyuge', '87654321X', 'REGISTRADA', 'EVA')");
  const QString ti = LineaTi("00001", "11111111H", "GARCIA JUAN"), tiConyuge = LineaTi("00002", "22222222J", "LOPEZ EVA");
  struct Caso {
    const char* nombre;
    QStringList declarante;
    QString conyugeNif;          // the spouse row's NIF after it, "" none
    QString anticipado;          // its ImporteAnticipado
    QString fechaDiscapacidad;
    QStringList clases;
  } casos[] = {
      {"the declarant's leaves no trace", {ti, LineaCod("11111111H", Doce(1000))}, "", "", "",
       {"Datos del titular: Contribuyente: GARCIA JUAN"}},
      {"the proposed spouse's", {ti, tiConyuge, LineaCod("22222222J", Doce(1000), "20220301")}, "22222222J", "120.00",
       "01/03/2022", {"Datos del titular: Contribuyente: GARCIA JUAN", "Datos del titular: Cónyuge: LOPEZ EVA"}},
      {"an unknown one is the registered spouse's", {ti, LineaCod("33333333P", {500, 500})}, "87654321X", "10.00", "",
       {"Datos del titular: Contribuyente: GARCIA JUAN", "Datos del titular: Cónyuge: ABONOS ANTICIPADOS CÓNYUGE (COD)"}},
      {"another person's beside a known spouse", {ti, tiConyuge, LineaCod("33333333P", Doce(1000))}, "22222222J", "0.00", "",
       {"Datos del titular: Contribuyente: GARCIA JUAN", "Datos del titular: Cónyuge: LOPEZ EVA",
        "Abonos anticipados de otra persona: "}},
  };
  estado.codigoNuevo = true;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    detalle.Execute("DELETE FROM MiembrosUF");
    general.Execute("DELETE FROM Contribuyentes");
    lectura = {};
    ASSERT_TRUE(Interpretar(c.declarante));
    jet::Recordset rs = Consulta("SELECT * FROM MiembrosUF");
    ASSERT_EQ(rs.Eof(), c.conyugeNif.isEmpty());
    if (!rs.Eof()) {
      EXPECT_EQ(rs["NIF"].Texto(), c.conyugeNif);
      EXPECT_EQ(Cifra(rs["ImporteAnticipado"]), c.anticipado);
      EXPECT_EQ(rs["FechaInicioDiscapacidad"].Texto(), c.fechaDiscapacidad);
      rs.MoveNext();
      EXPECT_TRUE(rs.Eof());
    }
    EXPECT_EQ(Clases(), c.clases);
    EXPECT_TRUE(Consulta("SELECT * FROM Cotizaciones").Eof());
    EXPECT_FALSE(interpretacion->Ficheros().contains("Cotizaciones"));
  }
  EXPECT_EQ(interpretacion->nifConyugeDF, "22222222J");
}

// A code that exists sends no identity: the window's declarant NIF tells the declarant's own
// advance, which leaves no trace, and names the declarant in the contributions row.
TEST_F(Maternidad, AnExistingCodesDeclarantIsTheWindows) {
  BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1) VALUES ('T1', 'Cónyuge', '87654321X', 'EVA')");
  estado.nifDeclarante = "11111111H";
  ASSERT_TRUE(Interpretar({LineaCtp({10000}), LineaCod("11111111H", Doce(1000)), LineaDm(Doce(0))}));
  EXPECT_TRUE(Consulta("SELECT * FROM MiembrosUF").Eof());
  EXPECT_TRUE(interpretacion->nifConyugeDF.isEmpty());
  jet::Recordset rs = Consulta("SELECT * FROM Cotizaciones");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["NifDeclarante"].Texto(), "11111111H");
  EXPECT_EQ(Clases(), QStringList{"Cotizaciones: MATERNIDAD/ANTICIPOS"});
}

TEST_F(Maternidad, AnAdvanceOfZerosTakesTheHoldersContributions) {
  ASSERT_TRUE(Interpretar({}, {LineaCtp({0, 12345}), LineaCod("22222222J", Doce(0))}));
  jet::Recordset rs = Consulta("SELECT * FROM Cotizaciones");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["NifConyuge"].Texto(), "22222222J");
  EXPECT_EQ(rs["MesesCompletosCon"].Texto(), "No");
  EXPECT_EQ(rs["ImporteCon02"].AsCurrency(), Currency::DesdeCentimos(12345));
  EXPECT_EQ(Clases(), QStringList{"Cotizaciones: DEDUCCION ASCENDIENTES SEPARADOS (COD)"});
  // Without contributions a record of zeros leaves nothing.
  lectura = {};
  detalle.Execute("DELETE FROM Cotizaciones");
  ASSERT_TRUE(Interpretar({LineaCod("22222222J", Doce(0))}));
  EXPECT_TRUE(Consulta("SELECT * FROM Cotizaciones").Eof());
  EXPECT_TRUE(interpretacion->Lineas().isEmpty());
}

}  // namespace
}  // namespace vex
