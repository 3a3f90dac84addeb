// Opening, creating, passwords, locks held by another process, transactions over two files
// and linked tables.
#include <QDir>
#include <QProcess>

#include "shell/errores.h"
#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

class Bases : public JetTest {};

TEST_F(Bases, OpeningAndCreatingFailWithTheEngineNumbers) {
  Crear("GEN23.MDB").Close();
  EXPECT_EQ(Numero([&] { Crear("GEN23.MDB"); }), err::BaseYaExiste);
  EXPECT_EQ(Numero([&] { ws.OpenDatabase(Ruta("FALTA.MDB")); }), err::FicheroNoEncontrado);
  EXPECT_EQ(Numero([&] { ws.OpenDatabase(Ruta("no/hay/GEN23.MDB")); }), err::RutaNoValida);
  EXPECT_EQ(Numero([&] { ws.CreateDatabase(Ruta("no/hay/NUEVA.MDB")); }), err::RutaNoValida);
  // A file that is no database at all, and one whose pages are damaged: the damaged class.
  vex::prueba::Entorno::Escribir(Ruta("TEXTO.MDB"), QByteArray(8192, 'x'));
  const int texto = Numero([&] { ws.OpenDatabase(Ruta("TEXTO.MDB")); });
  EXPECT_EQ(texto, err::FormatoNoReconocido);
  EXPECT_EQ(ClaseError(texto), 2);
  {
    Database db = Crear("ROTA.MDB");
    db.Execute("CREATE TABLE T (A TEXT(10))");
  }
  QByteArray rota = vex::prueba::Entorno::Leer(Ruta("ROTA.MDB"));
  rota.replace(100, 200, QByteArray(200, char(0xEE)));  // the first page's header and schema
  vex::prueba::Entorno::Escribir(Ruta("ROTA.MDB"), rota);
  EXPECT_EQ(ClaseError(Numero([&] { ws.OpenDatabase(Ruta("ROTA.MDB")); })), 2);
}

TEST_F(Bases, APasswordKeepsOnlyASaltedVerifierThatNoTableListShows) {
  {
    Database db = Crear("GEN23.MDB", "clave");
    db.Execute("CREATE TABLE Contribuyentes (Codigo TEXT(9))");
  }
  EXPECT_EQ(Numero([&] { ws.OpenDatabase(Ruta("GEN23.MDB"), false, false, ";pwd=otra"); }), err::ContrasenaNoValida);
  EXPECT_EQ(TextoErrorJet(err::ContrasenaNoValida), "No es una contraseña válida.");
  EXPECT_EQ(Numero([&] { ws.OpenDatabase(Ruta("GEN23.MDB")); }), err::ContrasenaNoValida);
  Database db = ws.OpenDatabase(Ruta("GEN23.MDB"), false, false, ";pwd=clave");
  const TableDefs tablas = db.TableDefs();
  ASSERT_EQ(tablas.Count(), 1);
  EXPECT_EQ(tablas[0].Name(), "Contribuyentes");
  EXPECT_EQ(tablas[0].Attributes(), 0);
  db.Close();
  EXPECT_FALSE(vex::prueba::Entorno::Leer(Ruta("GEN23.MDB")).contains("clave"));
  // A database made without one (the temporary database) opens with any password.
  Crear("VEXTemp23.Mdb").Close();
  EXPECT_NO_THROW(ws.OpenDatabase(Ruta("VEXTemp23.Mdb"), false, false, ";pwd=clave"));
}

TEST_F(Bases, ExclusiveOpeningInsideTheProgram) {
  Crear("KWO23.MDB").Close();
  Database compartida = ws.OpenDatabase(Ruta("KWO23.MDB"));
  Workspace otro;
  EXPECT_EQ(Numero([&] { otro.OpenDatabase(Ruta("KWO23.MDB"), true); }), err::FicheroEnUso);
  compartida.Close();
  Database exclusiva = otro.OpenDatabase(Ruta("KWO23.MDB"), true);
  EXPECT_EQ(Numero([&] { ws.OpenDatabase(Ruta("KWO23.MDB")); }), err::AbiertaEnExclusiva);
  exclusiva.Close();
  EXPECT_NO_THROW(ws.OpenDatabase(Ruta("KWO23.MDB")));
}

// Another process of the program holding the file.
class Tenedor {
 public:
  Tenedor(const QString& ruta, bool exclusivo) {
    p_.start(QStringLiteral(VEX_JET_TENEDOR), {ruta, exclusivo ? "e" : "c"});
    if (!p_.waitForStarted(10000) || !p_.waitForReadyRead(10000)) ADD_FAILURE() << "the holder did not start";
    salida_ = p_.readAllStandardOutput();
  }
  ~Tenedor() {
    p_.closeWriteChannel();
    p_.waitForFinished(10000);
  }
  QByteArray salida() const { return salida_; }

 private:
  QProcess p_;
  QByteArray salida_;
};

TEST_F(Bases, ADatabaseHeldByAnotherProcessGivesTheLockClassAtOpening) {
  Crear("KWO23.MDB").Close();
  {
    Tenedor t(Ruta("KWO23.MDB"), true);
    ASSERT_EQ(t.salida(), "listo\n");
    const int n = Numero([&] { ws.OpenDatabase(Ruta("KWO23.MDB")); });
    EXPECT_EQ(n, err::AbiertaEnExclusiva);
    EXPECT_EQ(ClaseError(n), 1);
  }
  {
    Tenedor t(Ruta("KWO23.MDB"), false);
    ASSERT_EQ(t.salida(), "listo\n");
    const int n = Numero([&] { ws.OpenDatabase(Ruta("KWO23.MDB"), true); });
    EXPECT_EQ(n, err::FicheroEnUso);
    EXPECT_EQ(ClaseError(n), 1);
    EXPECT_NO_THROW(ws.OpenDatabase(Ruta("KWO23.MDB")).Close());  // sharing is fine
  }
  EXPECT_NO_THROW(ws.OpenDatabase(Ruta("KWO23.MDB"), true));
}

class DosFicheros : public JetTest {
 protected:
  void SetUp() override {
    gen = Crear("GEN23.MDB", "clave");
    gen.Execute("CREATE TABLE Contribuyentes (Codigo TEXT(9), Nombre TEXT(50))");
    gen.Execute("CREATE INDEX [Principal] ON [Contribuyentes] (Codigo) With Primary;");
    kwo = Crear("KWO23.MDB", "clave");
    kwo.Execute("CREATE TABLE MiembrosUF (Codigo TEXT(9), Contador COUNTER, Nombre TEXT(50))");
    kwo.Execute("CREATE INDEX [Principal] ON [MiembrosUF] (Codigo, Contador) With Primary;");
    for (const char* c : {"A", "B"}) {
      gen.Execute("INSERT INTO Contribuyentes (Codigo, Nombre) VALUES (?, 'x')", {c});
      kwo.Execute("INSERT INTO MiembrosUF (Codigo, Nombre) VALUES (?, 'y')", {c});
      kwo.Execute("INSERT INTO MiembrosUF (Codigo, Nombre) VALUES (?, 'z')", {c});
    }
  }
  long Filas(Database& db, const QString& tabla) { return db.OpenRecordset(tabla, dbOpenSnapshot).RecordCount(); }
  Database gen, kwo;
};

TEST_F(DosFicheros, ATransactionThatFailsMidwayLeavesBothFilesAsTheyWere) {
  ws.BeginTrans();
  kwo.Execute("DELETE * FROM MiembrosUF WHERE Codigo = ?", {"A"});
  gen.Execute("DELETE FROM [Contribuyentes] WHERE Codigo = ?", {"A"});
  EXPECT_EQ(Filas(kwo, "MiembrosUF"), 2);
  // The next step fails (a key already there) and the caller rolls back.
  EXPECT_EQ(Numero([&] { gen.Execute("INSERT INTO Contribuyentes (Codigo) VALUES ('b')"); }), err::ValoresDuplicados);
  ws.Rollback();
  EXPECT_EQ(Filas(kwo, "MiembrosUF"), 4);
  EXPECT_EQ(Filas(gen, "Contribuyentes"), 2);
  // Seen from another connection too: nothing reached the files.
  {
    Workspace otro;
    Database g = otro.OpenDatabase(Ruta("GEN23.MDB"), false, true, ";pwd=clave");
    EXPECT_EQ(g.OpenRecordset("Contribuyentes", dbOpenSnapshot).RecordCount(), 2);
  }
  ws.BeginTrans();
  kwo.Execute("DELETE * FROM MiembrosUF WHERE Codigo = ?", {"A"});
  gen.Execute("DELETE FROM [Contribuyentes] WHERE Codigo = ?", {"A"});
  ws.CommitTrans();
  EXPECT_EQ(Filas(kwo, "MiembrosUF"), 2);
  EXPECT_EQ(Filas(gen, "Contribuyentes"), 1);
  EXPECT_EQ(Numero([&] { ws.CommitTrans(); }), err::SinTransaccion);
}

TEST_F(DosFicheros, RecordSetWritesAndNestedTransactions) {
  ws.BeginTrans();
  Recordset rs = kwo.OpenRecordset("MiembrosUF");
  rs.AddNew();
  rs.SetField("Codigo", "C");
  rs.Update();
  ws.BeginTrans();
  gen.Execute("UPDATE DISTINCTROW [Contribuyentes] SET Nombre = 'nuevo'");
  ws.Rollback();  // the inner level only
  ws.CommitTrans();
  EXPECT_EQ(Filas(kwo, "MiembrosUF"), 5);
  Recordset g = gen.OpenRecordset("SELECT Nombre FROM Contribuyentes WHERE Nombre = 'nuevo'");
  EXPECT_TRUE(g.Eof());
}

TEST_F(DosFicheros, AScopedTransactionRollsBackUnlessConfirmed) {
  {
    Transaccion t(kwo);
    kwo.Execute("DELETE * FROM MiembrosUF WHERE Codigo = ?", {"A"});
    gen.Execute("DELETE FROM [Contribuyentes] WHERE Codigo = ?", {"A"});
  }
  EXPECT_EQ(Filas(kwo, "MiembrosUF"), 4);
  EXPECT_EQ(Filas(gen, "Contribuyentes"), 2);
  // An error leaving the scope rolls back too; inside an open transaction it is a savepoint.
  ws.BeginTrans();
  gen.Execute("UPDATE Contribuyentes SET Nombre = 'fuera'");
  try {
    Transaccion t(ws);
    kwo.Execute("DELETE * FROM MiembrosUF");
    gen.Execute("INSERT INTO Contribuyentes (Codigo) VALUES ('a')");
    t.Confirmar();
    ADD_FAILURE() << "a duplicate key was stored";
  } catch (const Error& e) {
    EXPECT_EQ(e.numero(), err::ValoresDuplicados);
  }
  EXPECT_EQ(Filas(kwo, "MiembrosUF"), 4);
  ws.CommitTrans();
  EXPECT_TRUE(gen.OpenRecordset("SELECT * FROM Contribuyentes WHERE Nombre <> 'fuera'", dbOpenSnapshot).Eof());
  {
    Transaccion t(gen);
    gen.Execute("DELETE FROM [Contribuyentes] WHERE Codigo = ?", {"A"});
    t.Confirmar();
    EXPECT_EQ(Numero([&] { t.Confirmar(); }), err::SinTransaccion);
  }
  EXPECT_EQ(Filas(gen, "Contribuyentes"), 1);
  // One ended by hand is left alone when it goes.
  {
    Transaccion t(ws);
    gen.Execute("DELETE FROM [Contribuyentes]");
    ws.CommitTrans();
  }
  EXPECT_EQ(Filas(gen, "Contribuyentes"), 0);
  EXPECT_EQ(Numero([&] { ws.Rollback(); }), err::SinTransaccion);
}

TEST_F(DosFicheros, AGroupOfTransactionsIsConfirmedWhenFullAndRolledBackWhenLeftOpen) {
  {
    GrupoTransacciones grupo(kwo, 2, 60 * 60 * 1000);
    grupo.Abrir();
    kwo.Execute("DELETE * FROM MiembrosUF WHERE Codigo = ?", {"A"});
    grupo.Contar();
    EXPECT_TRUE(grupo.Abierto());
    grupo.Abrir();  // still the same group
    gen.Execute("DELETE FROM [Contribuyentes] WHERE Codigo = ?", {"A"});
    grupo.Contar();
    EXPECT_FALSE(grupo.Abierto());
    EXPECT_EQ(Numero([&] { ws.Rollback(); }), err::SinTransaccion);
    grupo.Abrir();
    kwo.Execute("DELETE * FROM MiembrosUF");
    grupo.Contar();
  }
  // The first group stays; the second, never confirmed, was undone.
  EXPECT_EQ(Filas(kwo, "MiembrosUF"), 2);
  EXPECT_EQ(Filas(gen, "Contribuyentes"), 1);
  GrupoTransacciones grupo(gen);
  grupo.Abrir();
  gen.Execute("DELETE FROM [Contribuyentes]");
  grupo.Confirmar();
  grupo.Confirmar();  // nothing open: nothing to do
  EXPECT_EQ(Filas(gen, "Contribuyentes"), 0);
}

QStringList Principales(const QString& carpeta) {
  return QDir(carpeta).entryList({".vexjet-*"}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The connection's main file, beside which SQLite writes the super-journal of a commit across
// files, lies with the files it spans (a temporary folder may not survive a power cut); what a
// killed program left there goes at the next opening, save a super-journal still needed.
TEST_F(DosFicheros, TheMainFileLiesBesideTheFilesItSpansAndKilledProgramsLeftoversGo) {
  EXPECT_EQ(Principales(entorno.Raiz()).size(), 1u);
  EXPECT_TRUE(Principales(entorno.Temporal()).isEmpty());

  const QString sub = entorno.Raiz() + "otra/";
  QDir().mkpath(sub);
  auto otro = std::make_unique<Workspace>();
  auto suya = std::make_unique<Database>(otro->CreateDatabase(sub + "OTRO.MDB"));  // a live workspace's, which stays
  using vex::prueba::Entorno;
  Entorno::Escribir(sub + ".vexjet-AAAAAA", {});
  Entorno::Escribir(sub + ".vexjet-AAAAAA-journal", {});
  Entorno::Escribir(sub + ".vexjet-AAAAAA-mj0123456789", QFile::encodeName(sub + "X.MDB-journal") + '\0');
  Entorno::Escribir(sub + ".vexjet-BBBBBB", {});
  // A hot journal ends with the name of its super-journal.
  Entorno::Escribir(sub + "Y.MDB-journal", QByteArray(600, 'p') + ".vexjet-BBBBBB-mj0123456789" + QByteArray(16, 'm'));
  Entorno::Escribir(sub + ".vexjet-BBBBBB-mj0123456789", QFile::encodeName(sub + "Y.MDB-journal") + '\0');
  // Super-journals left alone: one's child journal belongs to a later commit, another's is no
  // longer hot (a zeroed header).
  Entorno::Escribir(sub + ".vexjet-CCCCCC-mj0123456789", QFile::encodeName(sub + "Y.MDB-journal") + '\0');
  Entorno::Escribir(sub + "Z.MDB-journal", QByteArray(600, '\0') + ".vexjet-DDDDDD-mj0123456789" + QByteArray(16, 'm'));
  Entorno::Escribir(sub + ".vexjet-DDDDDD-mj0123456789", QFile::encodeName(sub + "Z.MDB-journal") + '\0');
  const QStringList deOtro = Principales(sub);
  ASSERT_EQ(deOtro.size(), 8u);
  {
    Workspace tercero;
    Database d = tercero.OpenDatabase(sub + "OTRO.MDB");
    QStringList quedan = Principales(sub);
    for (const QString& f : deOtro) {
      if (f.startsWith(".vexjet-AAAAAA") || f.startsWith(".vexjet-CCCCCC") || f.startsWith(".vexjet-DDDDDD") ||
          f == ".vexjet-BBBBBB") EXPECT_FALSE(quedan.contains(f)) << f.toStdString();
      else EXPECT_TRUE(quedan.removeOne(f)) << f.toStdString();
    }
    EXPECT_EQ(quedan.size(), 1u) << "the new workspace's own";
  }
  suya.reset();
  otro.reset();
  EXPECT_EQ(Principales(sub), QStringList{".vexjet-BBBBBB-mj0123456789"}) << "its child journal is still there";
}

// A record set kept after its database closed holds neither the database nor its workspace:
// the workspace's connection and main file go with the workspace.
TEST_F(JetTest, ARecordSetKeptAfterItsDatabaseHoldsNeitherItNorItsWorkspace) {
  const QString sub = entorno.Raiz() + "otra/";
  QDir().mkpath(sub);
  Recordset guardado, cerrado;
  {
    Workspace w;
    Database d = w.CreateDatabase(sub + "X.MDB");
    d.Execute("CREATE TABLE T (A LONG)");
    guardado = d.OpenRecordset("SELECT * FROM T", dbOpenSnapshot);
    cerrado = d.OpenRecordset("T", dbOpenTable);
    cerrado.Close();
    ASSERT_EQ(Principales(sub).size(), 1u);
    d.Close();
  }
  EXPECT_FALSE(guardado.IsOpen());
  EXPECT_TRUE(Principales(sub).isEmpty());
}

// The main file follows the data to another folder once nothing of its folder is written.
TEST_F(JetTest, TheMainFileFollowsTheData) {
  const QString a = entorno.Raiz() + "a/", b = entorno.Raiz() + "b/";
  QDir().mkpath(a);
  QDir().mkpath(b);
  Workspace w;
  Database x = w.CreateDatabase(a + "X.MDB");
  EXPECT_EQ(Principales(a).size(), 1u);
  Database y = w.CreateDatabase(b + "Y.MDB");
  EXPECT_EQ(Principales(a).size(), 1u) << "X.MDB is still open";
  EXPECT_TRUE(Principales(b).isEmpty());
  y.Close();
  x.Close();
  y = w.OpenDatabase(b + "Y.MDB");
  EXPECT_TRUE(Principales(a).isEmpty());
  EXPECT_EQ(Principales(b).size(), 1u);
  // Statements made before the move still work on the files attached after it.
  x = w.OpenDatabase(a + "X.MDB");
  {
    Transaccion t(w);
    x.Execute("CREATE TABLE T (A LONG)");
    y.Execute("CREATE TABLE U (A LONG)");
    t.Confirmar();
  }
  EXPECT_EQ(x.TableDefs().Count(), 1);
  EXPECT_EQ(y.TableDefs().Count(), 1);
}

TEST_F(DosFicheros, ALinkedTableResolvesToTheOtherFile) {
  TableDef td = kwo.CreateTableDef("Contribuyentes");
  td.SetConnect(";DATABASE=" + Ruta("GEN23.MDB"));
  td.SetSourceTableName("Contribuyentes");
  kwo.TableDefs().Append(td);
  const TableDef vinculada = kwo.TableDefs()["CONTRIBUYENTES"];
  EXPECT_EQ(vinculada.Attributes(), dbAttachedTable);
  EXPECT_EQ(vinculada.Connect(), ";DATABASE=" + Ruta("GEN23.MDB"));
  EXPECT_EQ(vinculada.Fields().Count(), 2);
  EXPECT_EQ(Numero([&] { kwo.TableDefs().Append(td); }), err::ObjetoYaExiste);

  // A query of the detail database joins the register through the link.
  Recordset q = kwo.OpenRecordset(
      "SELECT Contribuyentes.Codigo, (SELECT Count(Codigo) AS Tot FROM [MiembrosUF] GROUP BY Codigo HAVING "
      "(Codigo= Contribuyentes.Codigo);) AS C1 From [Contribuyentes] order by Codigo");
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q["C1"].AsLong(), 2);
  // Deleting a taxpayer in one transaction through the detail database alone.
  ws.BeginTrans();
  kwo.Execute("DELETE FROM MiembrosUF WHERE Codigo = ?", {"B"});
  kwo.Execute("DELETE FROM Contribuyentes WHERE Codigo = ?", {"B"});
  ws.Rollback();
  EXPECT_EQ(Filas(gen, "Contribuyentes"), 2);

  // The link stays with the file; once the register is gone it fails only when used.
  kwo.Close();
  gen.Close();
  QFile::rename(Ruta("GEN23.MDB"), Ruta("GEN23.OLD"));
  Database otra = ws.OpenDatabase(Ruta("KWO23.MDB"), false, false, ";pwd=clave");
  EXPECT_EQ(otra.TableDefs()["Contribuyentes"].Connect(), ";DATABASE=" + Ruta("GEN23.MDB"));
  EXPECT_EQ(Numero([&] { otra.OpenRecordset("SELECT * FROM Contribuyentes"); }), err::FicheroNoEncontrado);
  otra.TableDefs().Delete("Contribuyentes");
  EXPECT_EQ(otra.TableDefs().IndexOf("Contribuyentes"), -1);
}

}  // namespace
}  // namespace vex::jet::prueba
