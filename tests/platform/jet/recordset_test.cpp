// Record sets: moving, Seek on a named index, finds, bookmarks and editing.
#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

class Registros : public JetTest {
 protected:
  void SetUp() override {
    db = Crear("KWO23.MDB");
    db.Execute("CREATE TABLE [OtrosResultados] (ClaveRenta TEXT(9),Persona TEXT(2),Campo1 BYTE,Campo2 BYTE,"
               "Contador COUNTER,Cantidad1 CURRENCY)");
    db.Execute("CREATE INDEX [Principal] ON [OtrosResultados] (ClaveRenta,Persona,Campo1,Campo2,Contador) With Primary;");
    db.Execute("CREATE INDEX [PorImporte] ON [OtrosResultados] (Cantidad1 DESC)");
    const struct {
      const char* clave;
      const char* persona;
      int c1, c2;
      int importe;
    } filas[] = {{"000000002", "A ", 1, 0, 30}, {"000000001", "  ", 2, 0, 10}, {"000000001", "A ", 1, 5, 40},
                 {"000000001", "  ", 1, 0, 20}, {"000000003", "B ", 1, 0, 50}};
    for (const auto& f : filas)
      db.Execute("INSERT INTO OtrosResultados (ClaveRenta, Persona, Campo1, Campo2, Cantidad1) VALUES (?, ?, ?, ?, ?)",
                 {f.clave, f.persona, f.c1, f.c2, f.importe});
  }
  QStringList Claves(Recordset& rs) {
    QStringList r;
    for (; !rs.Eof(); rs.MoveNext()) r << rs["ClaveRenta"].AsString().right(1) + rs["Persona"].AsString().trimmed() + rs["Campo1"].AsString();
    return r;
  }
  Database db;
};

TEST_F(Registros, TableRecordSetsWalkTheirCurrentIndex) {
  Recordset rs = db.OpenRecordset("OtrosResultados", dbOpenTable);
  EXPECT_EQ(rs.RecordCount(), 5);
  EXPECT_EQ(Claves(rs), (QStringList{"2A1", "12", "1A1", "11", "3B1"}));  // order of insertion
  rs.SetIndex("principal");
  EXPECT_EQ(rs.Index(), "Principal");
  EXPECT_EQ(Claves(rs), (QStringList{"11", "12", "1A1", "2A1", "3B1"}));
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(Numero([&] { rs.MoveNext(); }), err::SinRegistroActivo);
  EXPECT_EQ(Numero([&] { (void)rs["ClaveRenta"]; }), err::SinRegistroActivo);
  rs.MovePrevious();
  EXPECT_EQ(rs["ClaveRenta"].AsString(), "000000003");
  rs.MoveFirst();
  EXPECT_EQ(Numero([&] { rs.MovePrevious(); }), 0);
  EXPECT_TRUE(rs.Bof());
  EXPECT_EQ(Numero([&] { rs.MovePrevious(); }), err::SinRegistroActivo);
  rs.SetIndex("PorImporte");  // descending
  rs.MoveLast();
  EXPECT_EQ(rs["Cantidad1"].AsCurrency(), Currency(10));
  EXPECT_EQ(rs.AbsolutePosition(), 4);
  rs.MovePrevious();
  EXPECT_EQ(rs["Cantidad1"].AsCurrency(), Currency(20));
  EXPECT_EQ(Numero([&] { rs.SetIndex("Falta"); }), err::NoEsUnIndice);
  EXPECT_EQ(Numero([&] { rs.FindFirst("Persona = 'A '"); }), err::OperacionNoAdmitida);
}

// A table's record set stands on the first row of its order once opened or given an index, also
// when that row is read only as something asks; a failed Seek leaves it there without a current
// row, so that it walks on from the first row; an empty table is at its end.
TEST_F(Registros, ATableStandsOnItsFirstRowUntilSomethingMovesIt) {
  Recordset abierta = db.OpenRecordset("OtrosResultados", dbOpenTable);
  EXPECT_FALSE(abierta.Eof());
  EXPECT_EQ(abierta["ClaveRenta"].AsString(), "000000002");  // the first inserted
  Recordset rs = db.OpenRecordset("OtrosResultados", dbOpenTable);
  rs.SetIndex("Principal");
  EXPECT_EQ(rs["Persona"].AsString(), "  ");
  EXPECT_EQ(rs["Campo1"].AsLong(), 1);
  rs.SetIndex("PorImporte");
  rs.SetIndex("Principal");
  rs.Seek("=", {"000000009"});
  EXPECT_TRUE(rs.NoMatch());
  EXPECT_FALSE(rs.Eof());
  EXPECT_EQ(Numero([&] { (void)rs["Persona"]; }), err::SinRegistroActivo);
  rs.MoveNext();
  EXPECT_EQ(rs["Campo1"].AsLong(), 2);
  db.Execute("CREATE TABLE Vacia (Codigo TEXT(9))");
  db.Execute("CREATE INDEX Principal ON Vacia (Codigo)");
  for (int seek = 0; seek < 2; ++seek) {
    Recordset vacia = db.OpenRecordset("Vacia", dbOpenTable);
    vacia.SetIndex("Principal");
    if (seek) {
      vacia.Seek("=", {"1"});
      EXPECT_TRUE(vacia.NoMatch());
    }
    EXPECT_TRUE(vacia.Eof());
    EXPECT_TRUE(vacia.Bof());
  }
}

TEST_F(Registros, SeekOnANamedIndex) {
  Recordset rs = db.OpenRecordset("OtrosResultados", dbOpenTable, dbReadOnly);
  EXPECT_EQ(Numero([&] { rs.Seek("=", {"000000001"}); }), err::SinIndiceActivo);
  rs.SetIndex("Principal");
  rs.Seek("=", {"000000001", "A "});
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs["Campo2"].AsLong(), 5);
  // A key shorter than the index compares its first fields; the set then walks on in order.
  rs.Seek("=", {"000000001"});
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs["Campo1"].AsLong(), 1);
  EXPECT_EQ(rs["Persona"].AsString(), "  ");
  rs.MoveNext();
  EXPECT_EQ(rs["Campo1"].AsLong(), 2);
  // The first row at or after (code, person, kind, 0, 0), and the other comparisons.
  rs.Seek(">=", {"000000001", "A ", 0, 0, 0});
  EXPECT_EQ(rs["Campo2"].AsLong(), 5);
  rs.Seek(">", {"000000001"});
  EXPECT_EQ(rs["ClaveRenta"].AsString(), "000000002");
  rs.Seek("<", {"000000002"});
  EXPECT_EQ(rs["Persona"].AsString(), "A ");
  rs.Seek("<=", {"000000003", "B "});
  EXPECT_EQ(rs["ClaveRenta"].AsString(), "000000003");
  rs.Seek("=", {"000000009"});
  EXPECT_TRUE(rs.NoMatch());
  EXPECT_EQ(Numero([&] { (void)rs["Persona"]; }), err::SinRegistroActivo);
  rs.Seek("=", {"000000002", "a "});  // keys compare without regard to case
  EXPECT_FALSE(rs.NoMatch());
  EXPECT_EQ(Numero([&] { rs.AddNew(); }), err::SoloLectura);
}

// Every seek and move of a table record set, on an index with a descending column and with Null
// keys, finds what the same steps find on a record set just opened, whatever the seeks of other
// forms and indexes made before it.
TEST_F(Registros, SeeksFindTheSameRowsWhateverCameBefore) {
  db.Execute("CREATE TABLE Orden (A TEXT(5), B LONG, C LONG)");
  db.Execute("CREATE INDEX Doble ON Orden (A, B DESC)");
  db.Execute("CREATE INDEX PorC ON Orden (C)");
  const std::vector<std::vector<Valor>> filas = {{"x", 1, 5}, {"x", 3, Valor()}, {"y", Valor(), 2}, {Valor(), 2, 7},
                                                 {"x", Valor(), 1}, {"z", 2, 2}, {"y", 4, Valor()}};
  for (const auto& f : filas) db.Execute("INSERT INTO Orden (A, B, C) VALUES (?, ?, ?)", f);
  const auto texto = [](const Valor& v) { return v.EsNulo() ? QStringLiteral("~") : v.AsString(); };
  const auto donde = [&](Recordset& r) -> QString {
    if (r.NoMatch()) return "no";
    if (r.Eof() || r.Bof()) return "fin";
    return texto(r["A"]) + '|' + texto(r["B"]) + '|' + texto(r["C"]);
  };
  struct Busca {
    const char* indice;
    const char* op;
    std::vector<Valor> claves;
  };
  std::vector<Busca> pasos;
  for (const char* op : {"=", ">=", ">", "<=", "<"}) {
    for (const std::vector<Valor>& k : std::vector<std::vector<Valor>>{
             {"x"}, {"y"}, {Valor()}, {"x", 3}, {"x", Valor()}, {Valor(), 2}, {"y", 4}, {"w", 1}})
      pasos.push_back({"Doble", op, k});
    for (const std::vector<Valor>& k : std::vector<std::vector<Valor>>{{2}, {Valor()}, {6}})
      pasos.push_back({"PorC", op, k});
  }
  Recordset rs = db.OpenRecordset("Orden", dbOpenTable, dbReadOnly);
  int halladas = 0;
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (std::size_t i = 0; i < pasos.size(); ++i) {
      // The second round goes backwards, so that each form meets what others left.
      const Busca& b = pasos[vuelta == 0 ? i : pasos.size() - 1 - i];
      if (rs.Index() != b.indice) rs.SetIndex(b.indice);
      Recordset nuevo = db.OpenRecordset("Orden", dbOpenTable, dbReadOnly);
      nuevo.SetIndex(b.indice);
      rs.Seek(b.op, b.claves);
      nuevo.Seek(b.op, b.claves);
      const QString que = QString(b.indice) + ' ' + b.op + ' ' + QString::number(b.claves.size()) + ' ' +
                          texto(b.claves[0]);
      ASSERT_EQ(donde(rs), donde(nuevo)) << qPrintable(que);
      if (rs.NoMatch()) continue;
      ++halladas;
      for (int m = 0; m < 3 && !rs.Eof(); ++m) {
        rs.MoveNext();
        nuevo.MoveNext();
        ASSERT_EQ(donde(rs), donde(nuevo)) << qPrintable(que) << " next " << m;
      }
      if (!rs.Eof()) continue;
      rs.MovePrevious();
      nuevo.MovePrevious();
      ASSERT_EQ(donde(rs), donde(nuevo)) << qPrintable(que) << " back";
    }
  EXPECT_GT(halladas, 60);
}

TEST_F(Registros, FindsWithCriteriaAndBookmarks) {
  Recordset rs = db.OpenRecordset("SELECT * FROM OtrosResultados WHERE ClaveRenta = ? ORDER BY Contador", dbOpenDynaset, 0,
                                  {"000000001"});
  ASSERT_EQ(rs.RecordCount(), 3);
  rs.FindFirst("Persona = '  ' AND Campo1 >= ?", {1});
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs["Campo1"].AsLong(), 2);
  const QByteArray marca = rs.Bookmark();
  rs.FindNext("Persona = '  '");
  ASSERT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs["Campo1"].AsLong(), 1);
  rs.FindNext("Persona = '  '");
  EXPECT_TRUE(rs.NoMatch());
  rs.SetBookmark(marca);  // back where it stood before the failed find
  EXPECT_EQ(rs["Campo1"].AsLong(), 2);
  rs.FindLast("[Cantidad1] > 15");
  EXPECT_EQ(rs["Persona"].AsString(), "  ");
  EXPECT_EQ(rs["Cantidad1"].AsCurrency(), Currency(20));
  rs.FindPrevious("Persona LIKE 'A*'");
  EXPECT_EQ(rs["Campo2"].AsLong(), 5);
  // A criterion that compares a text with a number is the engine's type mismatch.
  EXPECT_EQ(Numero([&] { rs.FindFirst("Persona = 5"); }), err::TiposEnCriterios);
  EXPECT_EQ(Numero([&] { rs.FindFirst("Campo1 = '5'"); }), err::TiposEnCriterios);
  EXPECT_EQ(Numero([&] { rs.SetBookmark("x"); }), err::MarcadorNoValido);

  // A snapshot finds in the rows it holds, with the same comparison of texts.
  Recordset s = db.OpenRecordset("SELECT ClaveRenta, Persona FROM OtrosResultados ORDER BY ClaveRenta DESC", dbOpenSnapshot);
  s.FindFirst("Persona = 'b '");
  ASSERT_FALSE(s.NoMatch());
  EXPECT_EQ(s["ClaveRenta"].AsString(), "000000003");
  s.FindNext("ClaveRenta = ?", {"000000001"});
  EXPECT_EQ(s.AbsolutePosition(), 2);
  const QByteArray m = s.Bookmark();
  s.MoveFirst();
  s.SetBookmark(m);
  EXPECT_EQ(s.AbsolutePosition(), 2);
  EXPECT_EQ(Numero([&] { s.Edit(); }), err::SoloLectura);
}

TEST_F(Registros, ADynasetSeesItsOwnAdditionsNotOthers) {
  Recordset rs = db.OpenRecordset("SELECT * FROM OtrosResultados WHERE ClaveRenta = ?", dbOpenDynaset, 0, {"000000001"});
  ASSERT_TRUE(rs.Updatable());
  db.Execute("INSERT INTO OtrosResultados (ClaveRenta, Persona, Campo1, Campo2) VALUES ('000000001', 'H1', 1, 0)");
  EXPECT_EQ(rs.RecordCount(), 3);
  rs.AddNew();
  rs.SetField("ClaveRenta", "000000001");
  rs.SetField("Persona", "H2");
  rs.SetField("Campo1", 1);
  rs.SetField("Campo2", 0);
  rs.Update();
  EXPECT_EQ(rs.RecordCount(), 4);
  rs.SetBookmark(rs.LastModified());
  EXPECT_EQ(rs["Persona"].AsString(), "H2");
  EXPECT_GT(rs["Contador"].AsLong(), 5);
  // Changes made meanwhile to its rows show; a row deleted meanwhile is skipped.
  rs.MoveFirst();
  const long long primero = rs["Contador"].AsLong();
  db.Execute("UPDATE OtrosResultados SET Cantidad1 = 99 WHERE Contador = ?", {primero});
  rs.MoveNext();
  rs.MovePrevious();
  EXPECT_EQ(rs["Cantidad1"].AsCurrency(), Currency(99));
  rs.MoveNext();
  const long long segundo = rs["Contador"].AsLong();
  db.Execute("DELETE FROM OtrosResultados WHERE Contador = ?", {segundo});
  rs.MoveFirst();
  rs.MoveNext();
  EXPECT_NE(rs["Contador"].AsLong(), segundo);
  EXPECT_EQ(rs.RecordCount(), 3);
  rs.Requery();
  EXPECT_EQ(rs.RecordCount(), 4);  // the row another statement added, now it is asked again
}

TEST_F(Registros, EditingThroughTheRecordSet) {
  Recordset rs = db.OpenRecordset("OtrosResultados");
  rs.SetIndex("Principal");
  EXPECT_EQ(Numero([&] { rs.Update(); }), err::SinAddNewNiEdit);
  EXPECT_EQ(Numero([&] { rs.SetField("Persona", "X"); }), err::SinAddNewNiEdit);
  rs.Seek("=", {"000000003"});
  rs.Edit();
  rs.SetField("Cantidad1", Currency::DesdeCentimos(12345));
  EXPECT_EQ(rs.EditMode(), dbEditInProgress);
  EXPECT_EQ(rs["Cantidad1"].AsCurrency(), Currency::DesdeCentimos(12345));  // the edited value
  rs.Update();
  EXPECT_EQ(rs.EditMode(), dbEditNone);
  EXPECT_EQ(rs["Cantidad1"].AsCurrency(), Currency::DesdeCentimos(12345));
  rs.Edit();
  rs.SetField("Cantidad1", 1);
  rs.CancelUpdate();
  EXPECT_EQ(rs["Cantidad1"].AsCurrency(), Currency::DesdeCentimos(12345));
  // A key already there, and a Null where the primary index forbids it.
  rs.AddNew();
  rs.SetField("ClaveRenta", "000000003");
  rs.SetField("Persona", "B ");
  rs.SetField("Campo1", 1);
  rs.SetField("Campo2", 0);
  EXPECT_EQ(Numero([&] { rs.SetField("Contador", Null); }), err::CampoNoActualizable);
  EXPECT_EQ(rs.EditMode(), dbEditAdd);
  EXPECT_EQ(Numero([&] { rs.Update(); }), 0);  // a new counter: no clash
  rs.AddNew();
  rs.SetField("ClaveRenta", "000000003");
  rs.SetField("Persona", "B ");
  rs.SetField("Campo1", 1);
  rs.SetField("Campo2", 0);
  rs.CancelUpdate();
  rs.AddNew();
  rs.SetField("ClaveRenta", "000000004");
  EXPECT_EQ(Numero([&] { rs.Update(); }), err::IndiceConNulo);
  rs.SetField("Persona", "A ");
  rs.SetField("Campo1", 1);
  rs.SetField("Campo2", 0);
  rs.Update();
  // The current row is still the one before the addition.
  EXPECT_EQ(rs["ClaveRenta"].AsString(), "000000003");
  rs.Delete();
  EXPECT_EQ(Numero([&] { (void)rs["ClaveRenta"]; }), err::RegistroEliminado);
  rs.MoveNext();  // the row added first, same key fields but a later counter
  EXPECT_EQ(rs["ClaveRenta"].AsString(), "000000003");
  rs.MoveNext();
  EXPECT_EQ(rs["ClaveRenta"].AsString(), "000000004");
  rs.MovePrevious();
  rs.MovePrevious();
  EXPECT_EQ(rs["ClaveRenta"].AsString(), "000000002");
  EXPECT_EQ(rs.RecordCount(), 6);
  // A clone moves on its own and shares the bookmarks.
  Recordset otro = rs.Clone();
  EXPECT_EQ(Numero([&] { (void)otro["ClaveRenta"]; }), err::SinRegistroActivo);
  otro.SetBookmark(rs.Bookmark());
  otro.MoveNext();
  EXPECT_EQ(otro["ClaveRenta"].AsString(), "000000003");
  EXPECT_EQ(rs["ClaveRenta"].AsString(), "000000002");
}

TEST_F(Registros, DynasetDeletionAndEmptySets) {
  Recordset rs = db.OpenRecordset("SELECT * FROM OtrosResultados WHERE ClaveRenta = ? ORDER BY Contador", dbOpenDynaset, 0,
                                  {"000000001"});
  rs.MoveLast();
  rs.Delete();
  EXPECT_EQ(Numero([&] { (void)rs["Persona"]; }), err::RegistroEliminado);
  EXPECT_FALSE(rs.Eof());
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(rs.RecordCount(), 2);
  Recordset vacio = db.OpenRecordset("SELECT * FROM OtrosResultados WHERE ClaveRenta = 'nadie'", dbOpenDynaset);
  EXPECT_TRUE(vacio.Bof());
  EXPECT_TRUE(vacio.Eof());
  EXPECT_EQ(vacio.RecordCount(), 0);
  EXPECT_EQ(Numero([&] { vacio.MoveFirst(); }), err::SinRegistroActivo);
  EXPECT_EQ(Numero([&] { vacio.MoveNext(); }), err::SinRegistroActivo);
  // A closed database leaves its record sets unusable.
  db.Close();
  EXPECT_EQ(Numero([&] { rs.MoveFirst(); }), err::ObjetoNoValido);
}

// As the engine's, a database closes its record sets and their clones, an edit under way lost;
// another database's stay open, and the file is free while the closed ones are still held.
// A value by position is the one by name in every state a record set can be in: standing on
// a row not yet read, editing, adding, past the end, on a deleted row, closed.
TEST_F(Registros, AValueByPositionIsTheValueByNameInEveryState) {
  for (const int tipo : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
    SCOPED_TRACE(tipo);
    Recordset rs = tipo == dbOpenTable ? db.OpenRecordset("OtrosResultados", tipo)
                                       : db.OpenRecordset("SELECT * FROM OtrosResultados ORDER BY Cantidad1", tipo);
    const int importe = rs.Fields().IndexOf("Cantidad1");
    const auto igual = [&] {
      EXPECT_EQ(rs.Field(importe), rs["Cantidad1"]);
      return rs.Field(importe).Texto();
    };
    // The table's first row in the order of insertion; the query's lowest amount left.
    const QString primera = tipo == dbOpenTable
                                ? QStringLiteral("30")
                                : db.OpenRecordset("SELECT Min(Cantidad1) AS m FROM OtrosResultados", dbOpenSnapshot)["m"].Texto();
    EXPECT_EQ(igual(), primera);
    EXPECT_EQ(Numero([&] { rs.Field(rs.Fields().Count()); }), err::ElementoNoEncontrado);
    EXPECT_EQ(Numero([&] { rs.Field(-1); }), err::ElementoNoEncontrado);
    rs.MoveNext();
    const QString segunda = igual();
    if (tipo != dbOpenSnapshot) {
      rs.Edit();
      rs.SetField("Cantidad1", 99);
      EXPECT_EQ(igual(), "99");
      rs.CancelUpdate();
      EXPECT_EQ(igual(), segunda);
      rs.AddNew();
      EXPECT_TRUE(rs.Field(importe).EsNulo());
      rs.CancelUpdate();
      rs.Delete();
      EXPECT_EQ(Numero([&] { rs.Field(importe); }), err::RegistroEliminado);
    }
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(Numero([&] { rs.Field(importe); }), err::SinRegistroActivo);
    rs.MoveFirst();
    rs.Close();
    EXPECT_EQ(Numero([&] { rs.Field(importe); }), err::ObjetoNoValido);
  }
}

TEST_F(Registros, ClosingADatabaseClosesItsRecordSets) {
  Database otra = Crear("GEN23.MDB");
  otra.Execute("CREATE TABLE T (A LONG)");
  otra.Execute("INSERT INTO T (A) VALUES (7)");
  Recordset ajeno = otra.OpenRecordset("T", dbOpenTable);
  Recordset tabla = db.OpenRecordset("OtrosResultados", dbOpenTable);
  Recordset dinamico = db.OpenRecordset("SELECT * FROM OtrosResultados", dbOpenDynaset);
  Recordset copia = db.OpenRecordset("SELECT * FROM OtrosResultados", dbOpenSnapshot);
  Recordset clon = dinamico.Clone();
  Recordset mismo = tabla;  // a copy of the handle is the same record set
  tabla.Edit();
  tabla.SetField("Cantidad1", 999);
  db.Close();
  const std::pair<const char*, Recordset*> cerrados[] = {
      {"table", &tabla}, {"dynaset", &dinamico}, {"snapshot", &copia}, {"clone", &clon}, {"copy", &mismo}};
  for (const auto& [nombre, rs] : cerrados) {
    SCOPED_TRACE(nombre);
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_EQ(Numero([&] { rs->MoveFirst(); }), err::ObjetoNoValido);
    EXPECT_EQ(Numero([&] { (void)rs->RecordCount(); }), err::ObjetoNoValido);
  }
  EXPECT_EQ(Numero([&] { tabla.Update(); }), err::ObjetoNoValido);
  tabla.Close();  // closing it again is nothing
  EXPECT_TRUE(ajeno.IsOpen());
  EXPECT_EQ(ajeno["A"].AsLong(), 7);
  {
    Workspace otro;
    Database d = otro.OpenDatabase(Ruta("KWO23.MDB"), true);
    Recordset n = d.OpenRecordset("SELECT Count(*) AS n FROM OtrosResultados WHERE Cantidad1 = 999", dbOpenSnapshot);
    EXPECT_EQ(n["n"].AsLong(), 0) << "the edit was never written";
  }
  // Opened again, the file's new record sets work; the old ones stay closed.
  db = ws.OpenDatabase(Ruta("KWO23.MDB"));
  Recordset nuevo = db.OpenRecordset("OtrosResultados", dbOpenTable);
  EXPECT_EQ(nuevo.RecordCount(), 5);
  EXPECT_FALSE(tabla.IsOpen());
}

}  // namespace
}  // namespace vex::jet::prueba
