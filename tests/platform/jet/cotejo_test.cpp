// Text keys compare in the JET collation: case never counts, accents come second.
#include "platform/jet/cotejo.h"
#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

TEST(CompararJet, CaseNeverCountsAccentsComeSecond) {
  struct Caso {
    const char* a;
    const char* b;
    int signo;
  } casos[] = {
      {"abc", "ABC", 0},  {"ñandú", "ÑANDÚ", 0}, {"Peña", "PEÑA", 0}, {"a", "á", -1},  {"na", "ña", -1},
      {"ña", "nb", -1},   {"Ávila", "Avilés", -1}, {"abc", "abcd", -1}, {"", "a", -1}, {"Z", "a", 1},
      {"12", "9", -1},    {"a b", "ab", -1},
      // Parting inside a character, after a common start: the accent counts only when the
      // letters are equal; a later letter decides first.
      {"000001ác", "000001ãb", 1}, {"000001ãb", "000001ác", -1}, {"nño", "nÑo", 0},
  };
  for (const Caso& c : casos) {
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    auto signo = [](int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; };
    EXPECT_EQ(signo(CompararJet(a, b)), c.signo) << c.a << " / " << c.b;
    EXPECT_EQ(signo(CompararJet(b, a)), -c.signo) << c.b << " / " << c.a;
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    EXPECT_EQ(signo(CompararJetUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))), c.signo);
    if (c.signo == 0) EXPECT_EQ(HashJet(a), HashJet(b)) << c.a << " / " << c.b;
  }
}

// Characters outside the basic plane, whole or as lone halves, read the same after a common start.
TEST(CompararJet, AStartInCommonEndingInsideACharacter) {
  const QString lone = QString(QChar(0xD83D)) + QChar(0xFFFF);  // a lone high half, then U+FFFF
  const QString par = QString(QChar(0xD83D)) + QChar(0xDC00);   // U+1F400
  EXPECT_LT(CompararJet(lone, par), 0);
  EXPECT_GT(CompararJet(par, lone), 0);
  // Bytes that do not make a character stand for themselves: 0xC3 before "A" is U+0003.
  EXPECT_LT(CompararJetUtf8("\xC3" "A", 2, "\xC3\xA1", 2), 0);
  EXPECT_EQ(CompararJetUtf8("x\xC3\xA1", 3, "X\xC3\x81", 3), 0);  // xá, XÁ
}

TEST(ComoJet, TheEngineWildcards) {
  struct Caso {
    const char* texto;
    const char* patron;
    bool sale;
  } casos[] = {
      {"García", "gar*", true},     {"García", "*CÍA", true},   {"García", "*cia", false},
      {"B12", "B##", true},         {"B1x", "B##", false},      {"Casa", "C?sa", true},
      {"Casa", "C[aeiou]sa", true}, {"Cxsa", "C[!aeiou]sa", true}, {"Casa", "C[!aeiou]sa", false},
      {"M", "[A-N]", true},         {"50%", "50%", true},       {"5_0", "5_0", true},
      {"abc", "a*c*", true},        {"", "*", true},            {"a", "", false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ComoJet(QString::fromUtf8(c.texto), QString::fromUtf8(c.patron)), c.sale) << c.texto << " like " << c.patron;
}

class Claves : public JetTest {
 protected:
  void SetUp() override {
    db = Crear("GEN23.MDB");
    db.Execute("CREATE TABLE Contribuyentes (Codigo TEXT(9), Nombre TEXT(50))");
    db.Execute("CREATE INDEX [Principal] ON [Contribuyentes] (Codigo) With Primary;");
  }
  Database db;
};

TEST_F(Claves, CodesThatDifferOnlyInCaseCollideAsAUniqueKey) {
  db.Execute("INSERT INTO Contribuyentes VALUES ('abc', 'uno')");
  EXPECT_EQ(Numero([&] { db.Execute("INSERT INTO Contribuyentes VALUES ('ABC', 'dos')"); }), err::ValoresDuplicados);
  db.Execute("INSERT INTO Contribuyentes VALUES ('peña', 'tres')");
  Recordset rs = db.OpenRecordset("Contribuyentes");
  rs.AddNew();
  rs.SetField("Codigo", "PEÑA");
  EXPECT_EQ(Numero([&] { rs.Update(); }), err::ValoresDuplicados);
  rs.CancelUpdate();
  // An accent makes another key.
  db.Execute("INSERT INTO Contribuyentes VALUES ('pena', 'cuatro')");
  // Queries, seeks and finds compare the same way.
  Recordset q = db.OpenRecordset("SELECT Nombre FROM Contribuyentes WHERE Codigo = 'ABC'");
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q["Nombre"].AsString(), "uno");
  rs.SetIndex("Principal");
  rs.Seek("=", {"Peña"});
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs["Nombre"].AsString(), "tres");
  Recordset d = db.OpenRecordset("SELECT * FROM Contribuyentes ORDER BY Codigo", dbOpenDynaset);
  QStringList orden;
  for (; !d.Eof(); d.MoveNext()) orden << d["Codigo"].AsString();
  EXPECT_EQ(orden, (QStringList{"abc", "pena", "peña"}));
  d.FindFirst("Codigo LIKE 'PE*'");
  EXPECT_FALSE(d.NoMatch());
  EXPECT_EQ(d["Codigo"].AsString(), "pena");
}

}  // namespace
}  // namespace vex::jet::prueba
