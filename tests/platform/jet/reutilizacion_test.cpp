// A statement opened again with the same text reuses its translation, its columns and its
// prepared statement: what a schema change, a new link or a second open record set must still
// see.
#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

class Reutilizacion : public JetTest {
 protected:
  void SetUp() override {
    db = Crear("KWO23.MDB");
    db.Execute("CREATE TABLE [Rendimientos] (Codigo TEXT(9), Importe CURRENCY)");
    for (const char* codigo : {"A", "A", "B", "B", "B"}) db.Execute("INSERT INTO Rendimientos (Codigo, Importe) VALUES (?, 1)", {codigo});
  }
  static QStringList Nombres(const Recordset& rs) {
    QStringList r;
    for (const Field& f : rs.Fields()) r << f.Name();
    return r;
  }
  Database db;
};

constexpr char kSql[] = "SELECT * FROM [Rendimientos] WHERE Codigo = ?";

// Every kind of record set, and a change through each way the layer alters a table, and
// through another connection, which only the schema's cookie tells.
TEST_F(Reutilizacion, ASchemaChangeBetweenTwoOpeningsShowsTheNewColumns) {
  struct Caso {
    const char* nombre;
    std::function<void()> cambio;
  };
  const std::vector<Caso> casos = {
      {"ALTER TABLE", [this] { db.Execute("ALTER TABLE [Rendimientos] ADD COLUMN [Nuevo] TEXT(5)"); }},
      {"Fields.Append",
       [this] {
         TableDef td = db.TableDefs()["Rendimientos"];
         td.Fields().Append(td.CreateField("Nuevo", dbText, 5));
       }},
      {"another workspace",
       [this] {
         Workspace otro;
         Database o = otro.OpenDatabase(Ruta("KWO23.MDB"));
         o.Execute("ALTER TABLE [Rendimientos] ADD COLUMN [Nuevo] TEXT(5)");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    db.Execute("DROP TABLE [Rendimientos]");
    db.Execute("CREATE TABLE [Rendimientos] (Codigo TEXT(9), Importe CURRENCY)");
    db.Execute("INSERT INTO Rendimientos (Codigo, Importe) VALUES ('A', 1)");
    for (const int tipo : {dbOpenDynaset, dbOpenSnapshot})
      EXPECT_EQ(Nombres(db.OpenRecordset(kSql, tipo, 0, {"A"})), (QStringList{"Codigo", "Importe"}));
    c.cambio();
    db.Execute("UPDATE Rendimientos SET Nuevo = 'x'");
    for (const int tipo : {dbOpenDynaset, dbOpenSnapshot}) {
      Recordset rs = db.OpenRecordset(kSql, tipo, 0, {"A"});
      ASSERT_EQ(Nombres(rs), (QStringList{"Codigo", "Importe", "Nuevo"}));
      EXPECT_EQ(rs.Fields()["Nuevo"].Type(), dbText);
      EXPECT_EQ(rs["Nuevo"].AsString(), "x");
    }
  }
}

// A rollback gives the schema its old cookie back, and the next change the number the undone
// one had.
TEST_F(Reutilizacion, AChangeUndoneByARollbackIsNotSeenAfterTheNextChange) {
  ws.BeginTrans();
  db.Execute("ALTER TABLE [Rendimientos] ADD COLUMN [Deshecha] TEXT(5)");
  EXPECT_EQ(Nombres(db.OpenRecordset(kSql, dbOpenDynaset, 0, {"A"})), (QStringList{"Codigo", "Importe", "Deshecha"}));
  ws.Rollback();
  {
    // Made elsewhere, so that nothing here reads the schema in between.
    Workspace otro;
    otro.OpenDatabase(Ruta("KWO23.MDB")).Execute("ALTER TABLE [Rendimientos] ADD COLUMN [Hecha] LONG");
  }
  for (const int tipo : {dbOpenDynaset, dbOpenSnapshot}) {
    Recordset rs = db.OpenRecordset(kSql, tipo, 0, {"A"});
    EXPECT_EQ(Nombres(rs), (QStringList{"Codigo", "Importe", "Hecha"}));
    EXPECT_EQ(rs.Fields()["Hecha"].Type(), dbLong);
  }
  EXPECT_EQ(db.TableDefs()["Rendimientos"].Fields().IndexOf("Deshecha"), -1);
}

TEST_F(Reutilizacion, ARetypedOrRemadeTableIsTranslatedAfresh) {
  const char* const criterio = "SELECT Codigo FROM [Rendimientos] WHERE Importe = 'uno'";
  EXPECT_EQ(Numero([&] { db.OpenRecordset(criterio, dbOpenSnapshot); }), err::TiposEnCriterios);
  db.Execute("DROP TABLE [Rendimientos]");
  db.Execute("CREATE TABLE [Rendimientos] (Codigo TEXT(9), Importe TEXT(10))");
  db.Execute("INSERT INTO Rendimientos VALUES ('C', 'uno')");
  Recordset rs = db.OpenRecordset(criterio, dbOpenSnapshot);
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["Codigo"].AsString(), "C");
  // The same for a statement run again.
  db.Execute("DELETE * FROM [Rendimientos] WHERE Importe = 'uno'");
  db.Execute("DROP TABLE [Rendimientos]");
  db.Execute("CREATE TABLE [Rendimientos] (Codigo TEXT(9), Importe CURRENCY)");
  EXPECT_EQ(Numero([&] { db.Execute("DELETE * FROM [Rendimientos] WHERE Importe = 'uno'"); }), err::TiposEnCriterios);

  // A field's flags, rewritten in the stored definition, reach the record set's fields.
  db.Execute("ALTER TABLE [Rendimientos] ADD COLUMN [Nota] TEXT(5)");
  EXPECT_FALSE(db.OpenRecordset(kSql, dbOpenDynaset, 0, {"A"}).Fields()["Nota"].AllowZeroLength());
  db.TableDefs()["Rendimientos"].Fields()["Nota"].SetAllowZeroLength(true);
  EXPECT_TRUE(db.OpenRecordset(kSql, dbOpenDynaset, 0, {"A"}).Fields()["Nota"].AllowZeroLength());
}

TEST_F(Reutilizacion, ANameLinkedAfterAFailedOpeningFindsTheOtherFile) {
  Database gen = Crear("GEN23.MDB");
  gen.Execute("CREATE TABLE Contribuyentes (Codigo TEXT(9), Nombre TEXT(20))");
  gen.Execute("CREATE TABLE Domicilios (Codigo TEXT(9), Calle TEXT(20))");
  gen.Execute("INSERT INTO Domicilios VALUES ('A', 'Mayor')");
  // The first link makes the links' table; the second changes no schema of this file.
  TableDef primero = db.CreateTableDef("Contribuyentes");
  primero.SetConnect(";DATABASE=" + Ruta("GEN23.MDB"));
  db.TableDefs().Append(primero);
  const char* const sql = "SELECT Calle FROM [Domicilios] WHERE Codigo = 'A'";
  EXPECT_NE(Numero([&] { db.OpenRecordset(sql, dbOpenSnapshot); }), 0);
  TableDef segundo = db.CreateTableDef("Domicilios");
  segundo.SetConnect(";DATABASE=" + Ruta("GEN23.MDB"));
  db.TableDefs().Append(segundo);
  Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs["Calle"].AsString(), "Mayor");
  // And the link gone, the name is unknown again.
  db.TableDefs().Delete("Domicilios");
  EXPECT_NE(Numero([&] { db.OpenRecordset(sql, dbOpenSnapshot); }), 0);
}

TEST_F(Reutilizacion, RecordSetsOfTheSameTextOpenAtOnceKeepTheirOwnRows) {
  for (const int tipo : {dbOpenDynaset, dbOpenSnapshot}) {
    SCOPED_TRACE(tipo);
    Recordset a = db.OpenRecordset(kSql, tipo, 0, {"A"});
    Recordset b = db.OpenRecordset(kSql, tipo, 0, {"B"});
    Recordset a2 = db.OpenRecordset(kSql, tipo, 0, {"A"});
    EXPECT_EQ(a.RecordCount(), 2);
    EXPECT_EQ(b.RecordCount(), 3);
    // Walked in turns, each keeps its own rows.
    int vistasA = 0, vistasB = 0;
    while (!a.Eof() || !b.Eof()) {
      if (!a.Eof()) {
        EXPECT_EQ(a["Codigo"].AsString(), "A");
        ++vistasA;
        a.MoveNext();
      }
      if (!b.Eof()) {
        EXPECT_EQ(b["Codigo"].AsString(), "B");
        ++vistasB;
        b.MoveNext();
      }
    }
    EXPECT_EQ(vistasA, 2);
    EXPECT_EQ(vistasB, 3);
    // A requery of one, after a new row, leaves the other as it was.
    db.Execute("INSERT INTO Rendimientos (Codigo, Importe) VALUES ('B', 2)");
    b.Requery();
    EXPECT_EQ(b.RecordCount(), 4);
    EXPECT_EQ(a2.RecordCount(), 2);
    EXPECT_EQ(a2["Codigo"].AsString(), "A");
    db.Execute("DELETE FROM Rendimientos WHERE Importe = 2");
  }
}

// A statement reused with texts and bytes bound from values that are gone before it steps
// stores and finds each use's own: the bound buffers are held as long as they are read.
TEST_F(Reutilizacion, TextsAndBytesBoundFromPassingValuesAreEachUsesOwn) {
  db.Execute("CREATE TABLE [Imagenes] (Codigo TEXT(9), Imagen LONGBINARY)");
  const auto valores = [](int i) {
    return Parametros{Valor(QString("K%1").arg(i)), Valor(QByteArray(20000 + i, char('a' + i)))};
  };
  for (int i = 0; i < 4; ++i) db.Execute("INSERT INTO [Imagenes] (Codigo, Imagen) VALUES (?, ?)", valores(i));
  for (int i = 0; i < 4; ++i) {
    Recordset rs = db.OpenRecordset("SELECT Imagen FROM [Imagenes] WHERE Codigo = ?", dbOpenSnapshot, 0,
                                    {Valor(QString("K%1").arg(i))});
    ASSERT_FALSE(rs.Eof()) << i;
    EXPECT_EQ(rs.Field(0).AsBytes(), QByteArray(20000 + i, char('a' + i))) << i;
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof()) << i;
  }
}

// The transactions' own statements are kept and run again at every level, and a statement that
// failed while it stepped starts from its beginning at its next use.
TEST_F(Reutilizacion, TransactionsAndStatementsThatFailedMidwayRunAgainFromTheStart) {
  constexpr char kAlta[] = "INSERT INTO Rendimientos (Codigo, Importe) VALUES (?, 2)";
  const auto cuantas = [&](const char* codigo) { return db.OpenRecordset(kSql, dbOpenSnapshot, 0, {codigo}).RecordCount(); };
  long confirmadas = 0;
  for (int ronda = 0; ronda < 3; ++ronda) {
    SCOPED_TRACE(ronda);
    ws.BeginTrans();
    db.Execute(kAlta, {"C"});
    ws.BeginTrans();
    db.Execute(kAlta, {"D"});
    ws.Rollback();
    ws.BeginTrans();
    db.Execute(kAlta, {"E"});
    ws.BeginTrans();
    db.Execute(kAlta, {"F"});
    ws.CommitTrans();
    ws.CommitTrans();
    EXPECT_EQ(cuantas("C"), confirmadas + 1);
    EXPECT_EQ(cuantas("D"), 0);
    if (ronda == 1) {
      ws.Rollback();
    } else {
      ws.CommitTrans();
      ++confirmadas;
    }
  }
  for (const char* codigo : {"C", "E", "F"}) EXPECT_EQ(cuantas(codigo), 2) << codigo;
  EXPECT_EQ(cuantas("D"), 0);

  // A key refused after the statement wrote rows, inside a transaction and outside one.
  db.Execute("CREATE TABLE [Claves] (Codigo TEXT(9), Orden LONG)");
  db.Execute("CREATE UNIQUE INDEX Unica ON Claves (Codigo)");
  constexpr char kCopia[] = "INSERT INTO Claves (Codigo, Orden) SELECT DISTINCT Codigo, 1 FROM Rendimientos WHERE Codigo >= ?";
  for (const bool enTransaccion : {true, false}) {
    SCOPED_TRACE(enTransaccion);
    db.Execute("DELETE * FROM Claves");
    db.Execute("INSERT INTO Claves (Codigo, Orden) VALUES ('F', 0)");
    if (enTransaccion) ws.BeginTrans();
    EXPECT_EQ(Numero([&] { db.Execute(kCopia, {"E"}); }), err::ValoresDuplicados);
    db.Execute("DELETE * FROM Claves WHERE Codigo = 'F'");
    EXPECT_EQ(Numero([&] { db.Execute(kCopia, {"F"}); }), 0);
    if (enTransaccion) ws.CommitTrans();
    EXPECT_EQ(db.OpenRecordset("SELECT Codigo FROM Claves ORDER BY Codigo", dbOpenSnapshot).RecordCount(), 1);
  }

  // A value that does not convert, met on a later row of a reading.
  db.Execute("CREATE TABLE [Notas] (Orden LONG, Nota TEXT(5))");
  for (const char* fila : {"1, '10'", "2, '20'", "3, 'x'", "4, '40'"}) db.Execute(QString("INSERT INTO Notas VALUES (%1)").arg(fila));
  constexpr char kSuma[] = "SELECT Orden, CLng(Nota) AS Numero FROM Notas WHERE Orden >= ? ORDER BY Orden";
  for (const int tipo : {dbOpenSnapshot, dbOpenDynaset}) {
    SCOPED_TRACE(tipo);
    EXPECT_NE(Numero([&] { db.OpenRecordset(kSuma, tipo, 0, {1}); }), 0);
    Recordset rs = db.OpenRecordset(kSuma, tipo, 0, {4});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Numero"].AsLong(), 40);
  }
  db.Execute("UPDATE Notas SET Nota = '30' WHERE Orden = 3");
  Recordset rs = db.OpenRecordset(kSuma, dbOpenSnapshot, 0, {1});
  long suma = 0;
  for (; !rs.Eof(); rs.MoveNext()) suma += rs["Numero"].AsLong();
  EXPECT_EQ(suma, 100);
}

// A statement stepping with texts bound keeps them while others bind theirs: a reading row by
// row whose caller runs statements of its own in between.
TEST_F(Reutilizacion, TextsBoundStayAStatementsOwnWhileOthersRunInBetween) {
  db.Execute("INSERT INTO Rendimientos (Codigo, Importe) VALUES ('BB', 9)");
  QStringList lineas;
  db.LeerComoTexto(
      "SELECT Codigo, Importe FROM Rendimientos WHERE Codigo = ? OR Codigo = ?", u';',
      [&](const QString& linea, const std::vector<qsizetype>&) {
        lineas << linea;
        EXPECT_EQ(db.OpenRecordset(kSql, dbOpenSnapshot, 0, {"A"}).RecordCount(), 2);
        db.Execute("UPDATE Rendimientos SET Importe = Importe WHERE Codigo = ? OR Codigo = ?", {"A", "Z"});
        return true;
      },
      {"B", "BB"});
  EXPECT_EQ(lineas, (QStringList{"B;1;", "B;1;", "B;1;", "BB;9;"}));
}

}  // namespace
}  // namespace vex::jet::prueba
