// The program's statements in the engine's own SQL run as written.
#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

class Dialecto : public JetTest {
 protected:
  void SetUp() override {
    db = Crear("KWO23.MDB");
    db.Execute("CREATE TABLE Contribuyentes (Codigo TEXT(9), Nif TEXT(9), Apellido1 TEXT(50), Apellido2 TEXT(20), "
               "Nombre TEXT(20), Apl2 BYTE, AñoNacimiento SHORT, Alta DATETIME, Importe CURRENCY, Activo YESNO)");
    db.TableDefs()["Contribuyentes"].Fields()["Apellido2"].SetAllowZeroLength(true);
    db.Execute("CREATE TABLE [Rendimientos Trabajo] (Codigo TEXT(9), Contador COUNTER, Calcular TEXT(2), Importe CURRENCY)");
    for (int k = 1; k <= 2; ++k)
      db.Execute(QStringLiteral("CREATE TABLE [Autonomicas%1] (Codigo TEXT(9), Calcular TEXT(2))").arg(k, 2, 10, QChar('0')));
    db.Execute("INSERT INTO Contribuyentes VALUES ('1', '11111111H', 'García', 'Pérez', 'Ana', 1, 1970, #3/15/2020#, 10.5, True)");
    db.Execute("INSERT INTO Contribuyentes VALUES (\"2\", \"2222\", \"O'Brien\", '', \"Luis\", 1, 0, Null, 0, False)");
    db.Execute("INSERT INTO Contribuyentes (Codigo, Apl2) VALUES ('3', 0)");
    db.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Calcular, Importe) VALUES ('1', 'Sí', 100)");
    db.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Calcular, Importe) VALUES ('1', 'No', 50)");
    db.Execute("INSERT INTO [Autonomicas02] VALUES ('1', 'Sí')");
  }
  Valor Uno(const QString& sql, const Parametros& p = {}) {
    Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot, 0, p);
    return rs.Eof() ? Valor(QStringLiteral("<ninguna>")) : rs.Field(0);
  }
  Database db;
};

TEST_F(Dialecto, LiteralsOperatorsAndFunctions) {
  struct Caso {
    const char* expresion;
    Valor esperado;
  } casos[] = {
      {"Apellido1 + ' ' + Apellido2 + ', '+ Nombre", "García Pérez, Ana"},
      {"Nombre & Null & 5", "Ana5"},
      {"Null + Nombre", Null},
      {"AñoNacimiento + 1", 1971},
      {"'0' & Null", "0"},
      {"CInt('0' & Null) + 2", 2},
      {"Mid$(Nif, 2, 3)", "111"},
      {"Left(Nif, 2) & Right(Nif, 1)", "11H"},
      {"IIf(Activo = True, 'sí', 'no')", "sí"},
      {"Val('12.5abc')", 12.5},
      {"Format(Importe, '0.00')", "10,50"},
      {"Format(Alta, 'dd/mm/yyyy')", "15/03/2020"},
      {"Year(Alta) * 100 + Month(Alta)", 202003},
      {"UCase(Trim(' a ')) & LCase('B') & Len('abc')", "Ab3"},
      {"Nz(Null, 'x') & Nz(Nombre)", "xAna"},
      {"CCur(1.23456) * 10000", 12346.0},
      {"Int(-2.5) & Fix(-2.5) & Round(2.5) & Round(3.5)", "-3-224"},
      {"InStr(Apellido1, 'CÍ')", 4},
      {"17 Mod 5", 2},
      {"CStr(Importe)", "10,5"},
  };
  for (const Caso& c : casos) {
    const Valor v = Uno(QStringLiteral("SELECT %1 AS x FROM Contribuyentes WHERE Codigo = '1'").arg(QString::fromUtf8(c.expresion)));
    if (c.esperado.EsNulo()) EXPECT_TRUE(v.EsNulo()) << c.expresion;
    else if (c.esperado.EsNumerico()) EXPECT_DOUBLE_EQ(v.AsDouble(), c.esperado.AsDouble()) << c.expresion;
    else EXPECT_EQ(v.Texto(), c.esperado.AsString()) << c.expresion << " gave " << v.Texto().toStdString();
  }
  EXPECT_EQ(Uno("SELECT Apellido1 FROM Contribuyentes WHERE Apellido1 = \"O'Brien\"").AsString(), "O'Brien");
  EXPECT_EQ(Uno("SELECT Codigo FROM Contribuyentes WHERE Activo = False").AsString(), "2");
  EXPECT_EQ(Uno("SELECT Codigo FROM Contribuyentes WHERE Alta < #12/31/2020# AND Nif LIKE '1*H'").AsString(), "1");
  EXPECT_EQ(Uno("SELECT Count(*) FROM Contribuyentes WHERE Nif LIKE '####'").AsLong(), 1);
  EXPECT_EQ(Uno("SELECT Contribuyentes!Nombre FROM Contribuyentes WHERE Codigo = ?", {"2"}).AsString(), "Luis");
}

TEST_F(Dialecto, ActionQueriesAsTheProgramWritesThem) {
  db.Execute("update distinctrow [Contribuyentes] set Apellido1='.';");
  EXPECT_EQ(db.RecordsAffected(), 3);
  db.Execute("UPDATE DISTINCTROW [Contribuyentes] SET Contribuyentes.Apl2 = 1 WHERE AñoNacimiento=0;");
  EXPECT_EQ(db.RecordsAffected(), 1);
  db.Execute("DELETE * FROM [Rendimientos Trabajo] WHERE Codigo = ? AND Calcular = 'No'", {"1"});
  EXPECT_EQ(db.RecordsAffected(), 1);
  db.Execute("DELETE DISTINCTROW [Rendimientos Trabajo].* FROM [Rendimientos Trabajo] WHERE Codigo = ?", {"9"});
  EXPECT_EQ(db.RecordsAffected(), 0);
  db.Execute("INSERT INTO [Rendimientos Trabajo] SELECT * FROM [Rendimientos Trabajo] WHERE Codigo = '7'");
  // A value from outside goes in as a parameter: an apostrophe is only a character.
  db.Execute("UPDATE Contribuyentes SET Nombre = ? WHERE Codigo = ?", {"x' OR '1'='1", "3"});
  EXPECT_EQ(Uno("SELECT Count(*) FROM Contribuyentes WHERE Nombre = ?", {"x' OR '1'='1"}).AsLong(), 1);
}

TEST_F(Dialecto, TheRegisterOverviewQuery) {
  // The shape of the overview of all codes: per-section counts by correlated subqueries, the
  // regional count summing items of the same list by their aliases.
  QString q = "SELECT Contribuyentes.Codigo,Contribuyentes.Nif,(Contribuyentes.Apellido1 + ' ' + Contribuyentes.Apellido2 + "
              "', '+ Contribuyentes.Nombre) AS Nombre,";
  q += "(SELECT Count(Codigo) AS Tot FROM [Rendimientos Trabajo] GROUP BY Codigo HAVING (Codigo= Contribuyentes.Codigo);) AS C1,";
  for (int k = 1; k <= 2; ++k)
    q += QStringLiteral("(SELECT Count(Codigo) AS Tot FROM [Autonomicas%1] GROUP BY Codigo HAVING (Codigo= Contribuyentes.Codigo);) AS A%2,")
             .arg(k, 2, 10, QChar('0'))
             .arg(k);
  q += "(";
  for (int k = 1; k <= 2; ++k) q += QStringLiteral("CInt('0'& A%1)+").arg(k);
  q += "0) as C11 From [Contribuyentes] Where Apl2=1 order by Codigo";
  Recordset rs = db.OpenRecordset(q, dbOpenSnapshot);
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(rs["Nombre"].AsString(), "García Pérez, Ana");
  EXPECT_EQ(rs["C1"].AsLong(), 2);
  EXPECT_TRUE(rs["A1"].EsNulo());
  EXPECT_EQ(rs["C11"].AsLong(), 1);
  rs.MoveNext();
  EXPECT_EQ(rs["Nombre"].AsString(), "O'Brien , Luis");
  EXPECT_TRUE(rs["C1"].EsNulo());
  EXPECT_EQ(rs["C11"].AsLong(), 0);
}

TEST_F(Dialecto, TheEngineNumbersOfBadStatements) {
  const struct {
    const char* sql;
    int numero;
  } casos[] = {
      {"SELECT * FROM Falta", err::TablaNoEncontrada},
      {"SELECT Falta FROM Contribuyentes", err::PocosParametros},
      {"SELECT * FROM Contribuyentes WHERE Codigo = 1", err::TiposEnCriterios},
      {"SELECT * FROM Contribuyentes WHERE AñoNacimiento = '1970'", err::TiposEnCriterios},
      {"SELECT * FROM Contribuyentes WHERE Alta = 'hoy'", err::TiposEnCriterios},
      {"SELECT * FROM Contribuyentes WHERE", err::ErrorDeSintaxis},
      {"SELECT * FROM Contribuyentes WHERE Codigo = ?", err::PocosParametros},
      {"SELECT NoHay(Codigo) FROM Contribuyentes", err::FuncionNoDefinida},
      {"CREATE TABLE Contribuyentes (X TEXT(2))", err::TablaYaExiste},
      {"ALTER TABLE Contribuyentes ADD COLUMN Nif TEXT(9)", err::CampoDefinidoDosVeces},
      {"ALTER TABLE Falta ADD COLUMN X TEXT(9)", err::TablaNoEncontrada},
      {"CREATE TABLE T (X RARO)", 3292},
      {"PRAGMA foo", 3129},
      {"DELETE FROM Contribuyentes; DROP TABLE Contribuyentes", 3142},
  };
  for (const auto& c : casos) {
    const QString sql = QString::fromUtf8(c.sql);
    const bool seleccion = sql.startsWith(QLatin1StringView("SELECT"));
    EXPECT_EQ(Numero([&] { seleccion ? void(db.OpenRecordset(sql, dbOpenSnapshot)) : db.Execute(sql); }), c.numero) << c.sql;
  }
  EXPECT_EQ(Numero([&] { db.Execute("SELECT * FROM Contribuyentes"); }), err::ConsultaDeSeleccion);
  EXPECT_EQ(Numero([&] { db.OpenRecordset("Falta"); }), err::TablaNoEncontrada);
}

}  // namespace
}  // namespace vex::jet::prueba
