// Table definitions: CREATE/ALTER/DROP in the engine's SQL and through TableDef, Field and
// Index, as the schema upgrades and the analysis against the templates use them.
#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

class Definiciones : public JetTest {
 protected:
  void SetUp() override { db = Crear("KWO23.MDB", "clave"); }
  Database db;
};

TEST_F(Definiciones, IndexesKeepTheirNamesFieldsAndFlags) {
  db.Execute("CREATE TABLE [Representantes] (Nif TEXT(9), Apellido1 TEXT(50), Clase TEXT(50), "
             "CONSTRAINT Principal PRIMARY KEY (Nif))");
  db.Execute("CREATE TABLE [Cotizaciones] (Codigo TEXT(9), NifDeclarante TEXT(9), Orden SHORT)");
  db.Execute("CREATE INDEX [Principal] ON [Cotizaciones] (Codigo) With Primary;");
  db.Execute("CREATE UNIQUE INDEX [PorNif] ON [Cotizaciones] (NifDeclarante, Orden DESC)");
  db.Execute("CREATE INDEX [Orden] ON [Cotizaciones] (Orden)");  // the same name as a field is fine
  const TableDef c = db.TableDefs()["Cotizaciones"];
  ASSERT_EQ(c.Indexes().Count(), 3);
  const Index& principal = c.Indexes()["principal"];
  EXPECT_EQ(principal.Fields(), "+Codigo");
  EXPECT_TRUE(principal.Primary());
  EXPECT_TRUE(principal.Unique());
  EXPECT_TRUE(principal.Required());
  const Index& porNif = c.Indexes()["PorNif"];
  EXPECT_EQ(porNif.Fields(), "+NifDeclarante;-Orden");
  EXPECT_FALSE(porNif.Primary());
  EXPECT_TRUE(porNif.Unique());
  EXPECT_FALSE(c.Indexes()["Orden"].Unique());
  // Index names belong to their table: both tables have a "Principal".
  EXPECT_TRUE(db.TableDefs()["Representantes"].Indexes()["Principal"].Primary());

  EXPECT_EQ(Numero([&] { db.Execute("CREATE INDEX [Orden] ON [Cotizaciones] (Codigo)"); }), err::IndiceYaExiste);
  EXPECT_EQ(Numero([&] { db.Execute("CREATE INDEX [Otra] ON [Cotizaciones] (Orden) WITH PRIMARY"); }), err::ClavePrincipalYaExiste);
  EXPECT_EQ(Numero([&] { db.Execute("CREATE INDEX [Mal] ON [Cotizaciones] (Falta)"); }), err::CampoNoEncontrado);
  EXPECT_EQ(Numero([&] { db.Execute("ALTER TABLE [Cotizaciones] DROP COLUMN [Orden]"); }), err::CampoIndexado);

  // Re-creating the indexes as the analysis does: drop them all, then the template's, and
  // without DISALLOW NULL when the rows hold a Null.
  db.Execute("INSERT INTO Cotizaciones (Codigo) VALUES ('1')");
  for (const Index& ix : db.TableDefs()["Cotizaciones"].Indexes())
    db.Execute("DROP INDEX [" + ix.Name() + "] ON [Cotizaciones];");
  EXPECT_EQ(db.TableDefs()["Cotizaciones"].Indexes().Count(), 0);
  EXPECT_EQ(Numero([&] { db.Execute("CREATE  INDEX [PorNif] ON [Cotizaciones] (NifDeclarante) WITH  DISALLOW NULL;"); }),
            err::IndiceConNulo);
  db.Execute("CREATE  INDEX [PorNif] ON [Cotizaciones] (NifDeclarante);");
  EXPECT_EQ(Numero([&] { db.Execute("CREATE UNIQUE INDEX [Principal] ON [Cotizaciones] (Codigo) WITH PRIMARY DISALLOW NULL;"); }), 0);
  db.Execute("INSERT INTO Cotizaciones (Codigo) VALUES ('2')");
  EXPECT_EQ(Numero([&] { db.Execute("INSERT INTO Cotizaciones (Codigo) VALUES ('2')"); }), err::ValoresDuplicados);
  EXPECT_EQ(Numero([&] { db.Execute("DROP INDEX [Nada] ON [Cotizaciones]"); }), err::ElementoNoEncontrado);
}

TEST_F(Definiciones, ColumnsAddedDroppedRetypedAndRenamed) {
  db.Execute("CREATE TABLE [MiembrosUF] (Codigo TEXT(9), Edad TEXT(2))");
  db.Execute("INSERT INTO MiembrosUF VALUES ('1', '12')");
  db.Execute("INSERT INTO MiembrosUF VALUES ('2', '7')");
  db.Execute("ALTER TABLE [MiembrosUF] ADD COLUMN [PerceptorGastos] TEXT(15);");
  db.Execute("update distinctrow [MiembrosUF] set PerceptorGastos='.';");
  EXPECT_EQ(db.TableDefs()["MiembrosUF"].Fields()["PerceptorGastos"].Size(), 15);
  db.Execute("ALTER TABLE [MiembrosUF] ADD COLUMN [Orden] COUNTER;");  // existing rows get their numbers
  // A type change keeps the values: a temporary column, a copy, the old one dropped and the
  // temporary one renamed back the same way.
  db.Execute("ALTER TABLE [MiembrosUF] ADD COLUMN [Edad_@] SHORT;");
  db.Execute("UPDATE [MiembrosUF] SET [Edad_@]=[Edad];");
  db.Execute("ALTER TABLE [MiembrosUF] DROP COLUMN [Edad];");
  db.Execute("ALTER TABLE [MiembrosUF] ADD COLUMN [Edad] SHORT;");
  db.Execute("UPDATE [MiembrosUF] SET [Edad]=[Edad_@];");
  db.Execute("ALTER TABLE [MiembrosUF] DROP COLUMN [Edad_@];");
  const TableDef td = db.TableDefs()["MiembrosUF"];
  EXPECT_EQ(td.Fields().IndexOf("Edad_@"), -1);
  EXPECT_EQ(td.Fields()["Edad"].Type(), dbInteger);
  Recordset rs = db.OpenRecordset("SELECT * FROM MiembrosUF ORDER BY Codigo");
  EXPECT_EQ(rs["Edad"].AsLong(), 12);
  EXPECT_EQ(rs["Orden"].AsLong(), 1);
  EXPECT_EQ(rs["PerceptorGastos"].AsString(), ".");
  rs.MoveNext();
  EXPECT_EQ(rs["Edad"].AsLong(), 7);
  EXPECT_EQ(rs["Orden"].AsLong(), 2);
  db.Execute("INSERT INTO MiembrosUF (Codigo) VALUES ('3')");
  EXPECT_EQ(db.OpenRecordset("SELECT Orden FROM MiembrosUF WHERE Codigo = '3'")["Orden"].AsLong(), 3);
  db.Execute("ALTER TABLE [MiembrosUF] DROP COLUMN [Orden];");
  EXPECT_EQ(Numero([&] { db.Execute("ALTER TABLE [MiembrosUF] DROP COLUMN [Orden];"); }), err::CampoNoEncontrado);
  db.Execute("DROP TABLE [MiembrosUF]");
  EXPECT_EQ(Numero([&] { db.Execute("DROP TABLE [MiembrosUF]"); }), 3376);
}

TEST_F(Definiciones, TheDefinitionObjectsCreateAndChangeTables) {
  TableDef nueva = db.CreateTableDef("Representantes");
  Field nif = nueva.CreateField("Nif", dbText, 9);
  nueva.Fields().Append(nif);
  nueva.Fields().Append(nueva.CreateField("Poder", dbDate));
  EXPECT_EQ(Numero([&] { nueva.Fields().Append(nif); }), err::CampoDefinidoDosVeces);
  Index principal = nueva.CreateIndex("Principal");
  principal.AppendField("Nif");
  principal.SetPrimary(true);
  nueva.Indexes().Append(principal);
  TableDefs tablas = db.TableDefs();
  tablas.Append(nueva);
  EXPECT_EQ(tablas.Count(), 1);

  // Appending a field to a table that exists, as the upgrade does, and allowing empty texts.
  TableDef td = db.TableDefs()["representantes"];
  Field nombre = td.CreateField("Nombre", dbText, 20);
  nombre.SetAllowZeroLength(true);
  td.Fields().Append(nombre);
  td.Fields().Append(td.CreateField("Nota", dbMemo));
  EXPECT_EQ(Numero([&] { td.Fields().Append(td.CreateField("nombre", dbText, 5)); }), err::CampoDefinidoDosVeces);
  td.Fields()["Nota"].SetAllowZeroLength(true);
  const TableDef leida = db.TableDefs()["Representantes"];
  ASSERT_EQ(leida.Fields().Count(), 4);
  EXPECT_TRUE(leida.Fields()["Nombre"].AllowZeroLength());
  EXPECT_TRUE(leida.Fields()["Nota"].AllowZeroLength());
  EXPECT_FALSE(leida.Fields()["Nif"].AllowZeroLength());
  db.Execute("INSERT INTO Representantes (Nif, Nombre, Nota) VALUES ('1', '', '')");
  EXPECT_EQ(Numero([&] { db.Execute("INSERT INTO Representantes (Nif) VALUES (Null)"); }), 0);  // a Null is no empty text
  Recordset rs = db.OpenRecordset("Representantes");
  rs.AddNew();
  EXPECT_EQ(Numero([&] { rs.Update(); }), err::IndiceConNulo);
  rs.CancelUpdate();
  td.Fields().Delete("Nota");
  EXPECT_EQ(db.TableDefs()["Representantes"].Fields().IndexOf("Nota"), -1);
  db.TableDefs().Delete("Representantes");
  EXPECT_EQ(db.TableDefs().Count(), 0);
}

// A table's fields and a record set's are found by name, in any case, at the position they
// have now: after fields added and deleted through the list, and the first of a name repeated.
TEST_F(Definiciones, FieldsAreFoundByNameWhereTheyNowStand) {
  db.Execute("CREATE TABLE [Personas] (Codigo TEXT(9), Nombre TEXT(20), Edad SHORT)");
  db.Execute("INSERT INTO Personas VALUES ('1', 'Ana', 30)");
  TableDef td = db.TableDefs()["Personas"];
  Fields& campos = td.Fields();
  EXPECT_EQ(campos.IndexOf("Edad"), 2);
  EXPECT_EQ(campos.IndexOf("NOMBRE"), 1);
  campos.Delete("Codigo");
  EXPECT_EQ(campos.IndexOf("Codigo"), -1);
  EXPECT_EQ(campos.IndexOf("Nombre"), 0);
  EXPECT_EQ(campos.IndexOf("edad"), 1);
  campos.Append(td.CreateField("Codigo", dbText, 9));
  EXPECT_EQ(campos.IndexOf("Codigo"), 2);
  EXPECT_EQ(campos["Edad"].Type(), dbInteger);
  // A list made apart from the table's follows its own changes.
  TableDef nueva = db.CreateTableDef("Otra");
  nueva.Fields().Append(nueva.CreateField("A", dbLong));
  nueva.Fields().Append(nueva.CreateField("B", dbLong));
  nueva.Fields().Delete("A");
  EXPECT_EQ(nueva.Fields().IndexOf("b"), 0);

  for (const int tipo : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
    SCOPED_TRACE(tipo);
    Recordset rs = tipo == dbOpenTable ? db.OpenRecordset("Personas", tipo)
                                       : db.OpenRecordset("SELECT Edad, Nombre, Codigo FROM Personas", tipo);
    EXPECT_EQ(rs.Fields().IndexOf("codigo"), 2);
    EXPECT_EQ(rs["NOMBRE"].AsString(), "Ana");
    EXPECT_EQ(rs.Fields().IndexOf("Falta"), -1);
  }
  Recordset dos = db.OpenRecordset("SELECT a.Nombre, b.Edad AS Nombre, b.Edad AS NOMBRE, a.Codigo AS Código FROM Personas AS a, Personas AS b", dbOpenSnapshot);
  EXPECT_EQ(dos.Fields().IndexOf("Nombre"), 0);
  EXPECT_EQ(dos.Fields().IndexOf("NOMBRE"), 2);
  EXPECT_EQ(dos.Fields().IndexOf("nombre"), 0);
  EXPECT_EQ(dos.Fields().IndexOf("CÓDIGO"), 3);
  EXPECT_EQ(dos.Fields().IndexOf("Codigo"), -1);
  EXPECT_EQ(dos["nombre"].AsString(), "Ana");
}

// The flags kept as marks in the stored definition are read back for every field, a name
// with quotes in it too.
TEST_F(Definiciones, AllowZeroLengthAndRequiredComeBackForEveryField) {
  db.Execute("CREATE TABLE [Marcas] ([Nota\"Rara\"] TEXT(5) NOT NULL, [Libre] TEXT(5), [Cuenta] LONG NOT NULL, [Ultima\"] MEMO)");
  TableDef td = db.TableDefs()["Marcas"];
  td.Fields()["Libre"].SetAllowZeroLength(true);
  td.Fields()["Ultima\""].SetRequired(true);
  const struct {
    const char* campo;
    bool vacio, requerido;
  } casos[] = {{"Nota\"Rara\"", false, true}, {"Libre", true, false}, {"Cuenta", false, true}, {"Ultima\"", false, true}};
  const TableDef leida = db.TableDefs()["Marcas"];
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    EXPECT_EQ(leida.Fields()[c.campo].AllowZeroLength(), c.vacio);
    EXPECT_EQ(leida.Fields()[c.campo].Required(), c.requerido);
  }
  EXPECT_EQ(Numero([&] { db.Execute("INSERT INTO Marcas ([Nota\"Rara\"], Libre, Cuenta, [Ultima\"]) VALUES ('a', '', 1, 'b')"); }), 0);
  EXPECT_EQ(Numero([&] { db.Execute("INSERT INTO Marcas ([Nota\"Rara\"], Cuenta, [Ultima\"]) VALUES ('', 1, 'b')"); }), err::LongitudCero);
}

TEST_F(Definiciones, SystemTablesAreNeverListed) {
  db.Execute("CREATE TABLE [Liquidaciones] (Codigo TEXT(9), Contador COUNTER)");
  db.Execute("CREATE TABLE [zeta] (A TEXT(1))");
  db.Execute("CREATE TABLE [Alfa] (A TEXT(1))");
  Database gen = Crear("GEN23.MDB", "clave");
  gen.Execute("CREATE TABLE Contribuyentes (Codigo TEXT(9))");
  TableDef link = db.CreateTableDef("Contribuyentes");
  link.SetConnect(";DATABASE=" + Ruta("GEN23.MDB"));
  db.TableDefs().Append(link);
  QStringList nombres;
  for (const TableDef& t : db.TableDefs()) {
    nombres << t.Name();
    EXPECT_EQ(t.Attributes() & dbSystemObject, 0) << t.Name().toStdString();
  }
  // The password's verifier, the counters and the links live in tables of the engine's own.
  EXPECT_EQ(nombres, (QStringList{"Alfa", "Contribuyentes", "Liquidaciones", "zeta"}));
  EXPECT_GE(db.TableDefs().IndexOf("LIQUIDACIONES"), 0);
}

}  // namespace
}  // namespace vex::jet::prueba
