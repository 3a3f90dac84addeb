// The IBAN of every row of a record set, from its account fields.
#include "platform/jet/dao.h"
#include "shell/iban.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class CalcularIBANTest : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    db = ws.CreateDatabase(entorno.Raiz() + "i.mdb");
    db.Execute("CREATE TABLE C (Codigo TEXT(9), BancoEntidad TEXT(6), BancoOficina TEXT(6), BancoDC TEXT(4), "
               "BancoCuenta TEXT(12), BancoIBAN TEXT(4), Nota TEXT(5))");
  }
  void Fila(const char* codigo, const jet::Valor& e, const jet::Valor& o, const jet::Valor& dc, const jet::Valor& c) {
    db.Execute("INSERT INTO C (Codigo, BancoEntidad, BancoOficina, BancoDC, BancoCuenta, BancoIBAN) VALUES (?, ?, ?, ?, ?, ?)",
               {codigo, e, o, dc, c, QString("X") + codigo});
  }
  QStringList Ibans() {
    QStringList r;
    for (jet::Recordset rs = db.OpenRecordset("SELECT BancoIBAN FROM C ORDER BY Codigo", jet::dbOpenSnapshot); !rs.Eof(); rs.MoveNext())
      r << rs["BancoIBAN"].Texto();
    return r;
  }
  jet::Workspace ws;
  jet::Database db;
};

TEST_F(CalcularIBANTest, EveryRowGetsItsCheckDigitsOrABlank) {
  Fila("1", "1234", "1234", "56", "1234567890");
  Fila("2", " 1234 ", "1234 ", " 56", "1234567890 ");
  Fila("3", "0000", "0000", "00", "0000000000");
  Fila("4", "1234", "1234", "56", "123456789");
  Fila("5", jet::Valor(), jet::Valor(), jet::Valor(), jet::Valor());
  Fila("6", "12A4", "1234", "56", "1234567890");
  jet::Recordset rs = db.OpenRecordset("SELECT * FROM C ORDER BY Codigo", jet::dbOpenDynaset);
  rs.MoveLast();
  CalcularIBAN(rs);
  EXPECT_EQ(Ibans(), QStringList({"ES22", "ES22", "ES82", " ", " ", " "}));
  EXPECT_EQ(rs["Codigo"].Texto(), "1") << "back on the first row";
  EXPECT_EQ(rs.EditMode(), jet::dbEditNone);
}

TEST_F(CalcularIBANTest, AnEmptyRecordSetIsLeftAlone) {
  jet::Recordset rs = db.OpenRecordset("C", jet::dbOpenTable);
  CalcularIBAN(rs);
  EXPECT_TRUE(rs.Eof());
}

TEST_F(CalcularIBANTest, AFailingRowIsReportedAndEndsTheWalk) {
  Fila("1", "1234", "1234", "56", "1234567890");
  Fila("2", "0000", "0000", "00", "0000000000");
  Fila("3", "0000", "0000", "00", "0000000000");
  Fila("4", "1234", "1234", "56", "1234567890");
  // The third row cannot be saved: its IBAN would repeat the second's.
  db.Execute("CREATE UNIQUE INDEX Iban ON C (BancoIBAN)");
  jet::Recordset rs = db.OpenRecordset("SELECT * FROM C ORDER BY Codigo", jet::dbOpenDynaset);
  prueba::Guion g;
  g.Formulario("PresentarError", [](QDialog&) {});
  CalcularIBAN(rs);
  EXPECT_EQ(Ibans(), QStringList({"ES22", "ES82", "X3", "X4"})) << "the walk stops at the failing row";
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(rs.EditMode(), jet::dbEditNone) << "the failing row is not left half-edited";
}

}  // namespace
}  // namespace vex
