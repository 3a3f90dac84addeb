// The data folder made from the edition's templates, and the program's databases opened,
// closed and inspected.
#include "shell/bases_datos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/profile/secretos.h"
#include "shell/configuracion.h"
#include "shell/crear_datos.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/retenido.h"
#include "tests/shell/carpetas_prueba.h"

namespace vex {
namespace {


int NumeroDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.numero();
  }
  return 0;
}

class BasesDatos : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    for (const char* f : {"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"})
      ASSERT_TRUE(QFile::copy(kPlantillas + f, entorno.Edicion() + f)) << f;
  }
  void TearDown() override {
    CerrarBDs();
    BDTemporal.Close();
    BDTemporal = jet::Database();
    LiberarBDTemporal();
    FijarEspacioBD(nullptr);
  }
  QString Datos() const { return entorno.Datos(); }
  // A file's bytes and modification time.
  static std::pair<QByteArray, QDateTime> Huella(const QString& ruta) {
    return {prueba::Entorno::Leer(ruta), QFileInfo(ruta).lastModified()};
  }
  // A database of the layer with one taxpayer, standing for the previous edition's register.
  void RegistroAnterior(const QString& ruta) {
    QFile::copy(entorno.Edicion() + "_GEN23.MDB", ruta);
    jet::Database db = ws.OpenDatabase(ruta);
    db.Execute("INSERT INTO Contribuyentes (Codigo, Nombre) VALUES (?, ?)", {"ANT1", "Anterior"});
    db.Close();
  }
  jet::Workspace ws;
};

TEST_F(BasesDatos, CrearPathDatosChoosesWhereTheGeneralDatabaseComesFrom) {
  struct Caso {
    const char* nombre;
    bool anterior, marca;
  } casos[] = {{"empty folder", false, false}, {"previous edition", true, false}, {"previous edition and marker", true, true},
               {"marker alone", false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString carpeta = entorno.Raiz() + QString("d%1/sub/").arg(&c - casos);
    QFile::remove(entorno.Sistema() + "VEX2023.DLL");
    if (c.marca) prueba::Entorno::Escribir(entorno.Sistema() + "VEX2023.DLL", "");
    if (c.anterior) {
      QDir().mkpath(carpeta);
      RegistroAnterior(carpeta + "GEN22.MDB");
    }
    ASSERT_TRUE(CrearPathDatos(carpeta));
    const QByteArray origen = prueba::Entorno::Leer(c.anterior && !c.marca ? carpeta + "GEN22.MDB" : entorno.Edicion() + "_GEN23.MDB");
    EXPECT_EQ(prueba::Entorno::Leer(carpeta + "GEN23.MDB"), origen);
    EXPECT_EQ(prueba::Entorno::Leer(carpeta + "KWO23.MDB"), prueba::Entorno::Leer(entorno.Edicion() + "_KWO23.MDB"));
    EXPECT_EQ(LeerIni("VEX.INI", "General", "PathDatos"), carpeta);
    QStringList esperados = {"GEN23.MDB", "KWO23.MDB"};
    if (c.anterior) esperados.prepend("GEN22.MDB");
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), esperados)
        << "nothing else is left in the folder";
  }
}

TEST_F(BasesDatos, CrearPathDatosLeavesAFolderThatHoldsBothDatabases) {
  ASSERT_TRUE(CrearPathDatos(Datos()));
  {
    jet::Database db = ws.OpenDatabase(Datos() + "GEN23.MDB");
    db.Execute("INSERT INTO Contribuyentes (Codigo, Nombre) VALUES ('A1', 'Uno')");
  }
  RegistroAnterior(Datos() + "GEN22.MDB");
  const auto gen = Huella(Datos() + "GEN23.MDB"), kwo = Huella(Datos() + "KWO23.MDB");
  GrabarIni("VEX.INI", "General", "PathDatos", "/otra/");
  ASSERT_TRUE(CrearPathDatos(Datos()));
  EXPECT_EQ(Huella(Datos() + "GEN23.MDB"), gen);
  EXPECT_EQ(Huella(Datos() + "KWO23.MDB"), kwo);
  EXPECT_EQ(LeerIni("VEX.INI", "General", "PathDatos"), Datos());
}

TEST_F(BasesDatos, CrearPathDatosWithoutTheEditionFolder) {
  ASSERT_TRUE(QDir(entorno.Edicion()).removeRecursively());
  prueba::Guion g;
  g.Mensaje("Faltan algunos ficheros necesarios para el buen funcionamineto del programa.\n"
            "Se recomienda reinstalar la Aplicación.");
  EXPECT_FALSE(CrearPathDatos(entorno.Raiz() + "nueva/"));
  EXPECT_FALSE(QFileInfo::exists(entorno.Raiz() + "nueva"));
  EXPECT_EQ(LeerIni("VEX.INI", "General", "PathDatos"), "");
}

TEST_F(BasesDatos, CopiesOfTheTemplatesTakeTheOfficePassword) {
  ASSERT_TRUE(secretos::Escribir("ClaveBaseDatos", "abcde"));
  ASSERT_TRUE(CrearPathDatos(Datos()));
  for (const char* f : {"GEN23.MDB", "KWO23.MDB"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(NumeroDe([&] { ws.OpenDatabase(Datos() + f, false, false, ";pwd=otra"); }), jet::err::ContrasenaNoValida);
    EXPECT_TRUE(BDAccesible(Datos() + f));
  }
  EXPECT_FALSE(prueba::Entorno::Leer(Datos() + "KWO23.MDB").contains("abcde"));
  EXPECT_FALSE(prueba::Entorno::Leer(entorno.Ini()).contains("abcde"));
  // The templates themselves stay without one.
  EXPECT_EQ(NumeroDe([&] { ws.OpenDatabase(entorno.Edicion() + "_KWO23.MDB", false, true, ";pwd=otra").Close(); }), 0);
  EXPECT_EQ(AbrirBDs(), -1);
}

TEST_F(BasesDatos, AbrirBDsOpensTheFilesAndASecondStartFindsThem) {
  int resultados = 0;
  const CreadorTablas crearTablas = [&](jet::Database& db) {
    ++resultados;
    if (!ExisteTabla(db, "Resultados")) db.Execute("CREATE TABLE Resultados (Codigo TEXT(9))");
  };
  ASSERT_TRUE(CrearPathDatos(Datos()));
  ASSERT_FALSE(QFileInfo::exists(RutaBDTemporal()));
  ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal, crearTablas));
  EXPECT_EQ(RutaBDTemporal(), entorno.Temporal() + "vex-" + QString::number(getuid()) + "/VEXTemp23.Mdb");
  ASSERT_EQ(AbrirBDs(), -1);
  EXPECT_EQ(BDGeneral.Name(), Datos() + "GEN23.MDB");
  EXPECT_EQ(BDRenta.Name(), Datos() + "KWO23.MDB");
  EXPECT_EQ(BDLegal.Name(), entorno.Edicion() + "_LEGAL23.MDB");
  EXPECT_FALSE(BDLegal.Updatable());
  EXPECT_EQ(RsContribuyentes.Type(), jet::dbOpenTable);
  EXPECT_EQ(RsContribuyentes.Index(), "Principal");
  RsContribuyentes.AddNew();
  RsContribuyentes.SetField("Codigo", "C1");
  RsContribuyentes.SetField("Nombre", "Ana");
  RsContribuyentes.Update();
  BDTemporal.Execute("INSERT INTO Resultados (Codigo) VALUES ('C1')");
  // What the reports keep open on the databases closes with them; the temporary one stays.
  jet::Recordset informe = BDRenta.OpenRecordset("SELECT * FROM MiembrosUF", jet::dbOpenSnapshot);
  jet::Recordset listado = BDTemporal.OpenRecordset("SELECT * FROM Resultados", jet::dbOpenSnapshot);

  CerrarBDs();
  EXPECT_FALSE(informe.IsOpen());
  EXPECT_TRUE(listado.IsOpen());
  EXPECT_FALSE(BDGeneral.IsOpen());
  EXPECT_FALSE(RsContribuyentes.IsOpen());
  EXPECT_TRUE(BDTemporal.IsOpen()) << "the temporary database stays open";
  BDTemporal.Close();
  EXPECT_FALSE(listado.IsOpen());

  // Second start: the same files, with what the first one wrote.
  ASSERT_TRUE(CrearPathDatos(Datos()));
  ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal, crearTablas));
  EXPECT_EQ(resultados, 2);
  EXPECT_EQ(BDTemporal.OpenRecordset("Resultados").RecordCount(), 1);
  ASSERT_EQ(AbrirBDs(), -1);
  RsContribuyentes.Seek("=", {"c1"});
  ASSERT_FALSE(RsContribuyentes.NoMatch());
  EXPECT_EQ(RsContribuyentes["Nombre"].Texto(), "Ana");
}

TEST_F(BasesDatos, ADamagedTemporaryDatabaseIsMadeAgain) {
  const QString ruta = entorno.Raiz() + "VEXTemp23.Mdb";
  {
    jet::Database db = ws.CreateDatabase(ruta);
    db.Execute("CREATE TABLE Viejo (A LONG)");
  }
  QByteArray basura = prueba::Entorno::Leer(ruta);
  for (int i = 0; i < 200; ++i) basura[i] = char(0xA5);
  prueba::Entorno::Escribir(ruta, basura);
  prueba::Guion g;
  g.MensajeQueContiene("está defectuosa");
  jet::Database db;
  ASSERT_TRUE(AbrirBDTemp(ruta, db));
  EXPECT_EQ(db.TableDefs().Count(), 0);
  EXPECT_FALSE(g.Pendiente());
}

TEST_F(BasesDatos, ALockedTemporaryDatabaseWhoseRetryIsCancelled) {
  const QString ruta = entorno.Raiz() + "VEXTemp23.Mdb";
  ws.CreateDatabase(ruta).Close();
  prueba::FicheroRetenido retenido(ruta);
  prueba::Guion g;
  g.Mensaje(ruta + " bloqueado(a) en estos momentos.", rb::Cancelar);
  g.Mensaje("Por algún motivo el archivo " + ruta + " se ha quedado bloqueado. Le aconsejamos que reinicialice el ordenador.\n\n"
            "Si después de reiniciar el problema aún persiste anote este error y contacte con VEX.");
  jet::Database db;
  EXPECT_FALSE(AbrirBDTemp(ruta, db));
  EXPECT_FALSE(db.IsOpen());
  EXPECT_TRUE(QFileInfo::exists(ruta)) << "a locked file is never deleted";
}

// Two programs of the edition run by the user: the first keeps the edition's file (which the next
// edition's year transfer reads by its name), the second works on a file of its own and removes
// it when it ends; results are never shared.
TEST_F(BasesDatos, ASecondProgramOfTheEditionKeepsItsResultsInATemporaryDatabaseOfItsOwn) {
  const CreadorTablas crearTablas = [](jet::Database& db) {
    if (!ExisteTabla(db, "Resultados")) db.Execute("CREATE TABLE Resultados (Codigo TEXT(9))");
  };
  const QString edicion = RutaBDTemporalEdicion();
  const QString propia = DirectorioTemporal() + "VEXTemp23-1002.Mdb";
  ReservaBDTemporal primero = ReservaBDTemporal::Tomar(edicion, 1001);
  EXPECT_EQ(primero.Ruta(), edicion);
  EXPECT_FALSE(primero.Propia());
  ReservaBDTemporal segundo = ReservaBDTemporal::Tomar(edicion, 1002);
  EXPECT_EQ(segundo.Ruta(), propia);
  EXPECT_TRUE(segundo.Propia());

  ASSERT_TRUE(AbrirBDTemp(primero.Ruta(), BDTemporal, crearTablas));
  jet::Database otra;
  ASSERT_TRUE(AbrirBDTemp(segundo.Ruta(), otra, crearTablas));
  otra.Execute("INSERT INTO Resultados (Codigo) VALUES ('C2')");
  EXPECT_EQ(BDTemporal.OpenRecordset("Resultados").RecordCount(), 0) << "the second program's results are its own";
  EXPECT_EQ(otra.OpenRecordset("Resultados").RecordCount(), 1);

  otra.Close();
  segundo.Soltar();
  EXPECT_FALSE(QFileInfo::exists(propia)) << "removed when its program ends";
  EXPECT_FALSE(QFileInfo::exists(propia + ".bloqueo"));
  BDTemporal.Close();
  primero.Soltar();
  EXPECT_TRUE(QFileInfo::exists(edicion)) << "the edition's file stays for the next edition";
  EXPECT_EQ(ReservaBDTemporal::Tomar(edicion, 1003).Ruta(), edicion) << "the first program gone, the next one has it";
}

// A private file whose program was killed is removed by a later reservation; one whose program
// still runs (its lock held, here by another process), the edition's file and others' stay.
TEST_F(BasesDatos, PrivateTemporaryDatabasesOfProgramsThatAreGoneAreRemovedAtTheNextStart) {
  const QString t = DirectorioTemporal();
  const struct {
    const char* fichero;
    bool queda;
  } casos[] = {
      {"VEXTemp23-555.Mdb", false},         {"VEXTemp23-555.Mdb-journal", false}, {"VEXTemp23-555.Mdb.bloqueo", false},
      {"VEXTemp23-556.Mdb", false},         {"VEXTemp23-557.Mdb", true},          {"VEXTemp23-557.Mdb.bloqueo", true},
      {"VEXTemp23.Mdb", true},              {"VEXTemp22-555.Mdb", true},          {"VEXTemp23-copia.Mdb", true},
      {"VEXTemp23-558.Mdb.viejo", true},
  };
  for (const auto& c : casos) prueba::Entorno::Escribir(t + c.fichero, "x");
  prueba::FicheroRetenido vivo(t + "VEXTemp23-557.Mdb.bloqueo");
  ReservaBDTemporal r = ReservaBDTemporal::Tomar(RutaBDTemporalEdicion(), 777);
  EXPECT_EQ(r.Ruta(), RutaBDTemporalEdicion());
  for (const auto& c : casos) EXPECT_EQ(QFileInfo::exists(t + c.fichero), c.queda) << c.fichero;
}

// The program's own reservation, as start-up takes it and exit lets it go, with the edition's
// file held by another process.
TEST_F(BasesDatos, TheProgramsTemporaryDatabaseWhenAnotherProgramHoldsTheEditions) {
  const QString edicion = RutaBDTemporalEdicion();
  const QString propia = DirectorioTemporal() + "VEXTemp23-" + QString::number(QCoreApplication::applicationPid()) + ".Mdb";
  auto otro = std::make_unique<prueba::FicheroRetenido>(edicion + ".bloqueo");
  EXPECT_EQ(RutaBDTemporal(), edicion) << "nothing reserved yet";
  EXPECT_EQ(ReservarBDTemporal(), propia);
  EXPECT_EQ(ReservarBDTemporal(), propia) << "a second call keeps the reservation";
  EXPECT_EQ(RutaBDTemporal(), propia);
  ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal));
  BDTemporal.Close();
  BDTemporal = jet::Database();
  LiberarBDTemporal();
  EXPECT_FALSE(QFileInfo::exists(propia));
  EXPECT_EQ(RutaBDTemporal(), edicion);

  otro.reset();
  EXPECT_EQ(ReservarBDTemporal(), edicion);
  LiberarBDTemporal();
}

TEST_F(BasesDatos, ADetailDatabaseHeldByAnotherProgramGivesTheLockQuestion) {
  ASSERT_TRUE(CrearPathDatos(Datos()));
  {
    prueba::FicheroRetenido retenido(Datos() + "KWO23.MDB");
    prueba::Guion g;
    g.Mensaje(Datos() + "KWO23.MDB bloqueado(a) en estos momentos.", rb::Reintentar);
    g.Mensaje(Datos() + "KWO23.MDB bloqueado(a) en estos momentos.", rb::Cancelar);
    EXPECT_EQ(AbrirBDs(), 1);
    EXPECT_TRUE(BDGeneral.IsOpen()) << "what was open stays open";
    EXPECT_FALSE(BDRenta.IsOpen());
    EXPECT_FALSE(RsContribuyentes.IsOpen());
  }
  EXPECT_EQ(AbrirBDs(), -1);
}

// An empty file or one of other bytes in place of either database is a damaged database, which
// AbrirBDs reports as one and answers with 2 (the repair question of start-up).
TEST_F(BasesDatos, AnEmptyOrForeignDatabaseIsReportedAsDamaged) {
  for (const char* fichero : {"GEN23.MDB", "KWO23.MDB"})
    for (const QByteArray& bytes : {QByteArray(), QByteArray(4096, char(0x5a))}) {
      SCOPED_TRACE(std::string(fichero) + " " + std::to_string(bytes.size()));
      CerrarBDs();
      QDir(Datos()).removeRecursively();
      ASSERT_TRUE(CrearPathDatos(Datos()));
      prueba::Entorno::Escribir(Datos() + fichero, bytes);
      prueba::Guion g;
      g.MensajeQueContiene(Datos() + fichero + " está defectuosa o el formato de la base de datos es incorrecto.");
      EXPECT_EQ(AbrirBDs(), 2);
      EXPECT_FALSE(g.Pendiente());
      EXPECT_EQ(prueba::Entorno::Leer(Datos() + fichero), bytes);
    }
}

TEST_F(BasesDatos, AMissingDatabaseIsReportedAndAnswered) {
  ASSERT_TRUE(CrearPathDatos(Datos()));
  QFile::remove(entorno.Edicion() + "_LEGAL23.MDB");
  prueba::Guion g;
  g.Formulario("PresentarError", [](QDialog&) {});
  EXPECT_EQ(AbrirBDs(), 0);
  EXPECT_TRUE(BDRenta.IsOpen());
  EXPECT_FALSE(BDLegal.IsOpen());
}

TEST_F(BasesDatos, ATransactionOverBothDatabasesThatFailsChangesNeither) {
  ASSERT_TRUE(CrearPathDatos(Datos()));
  ASSERT_EQ(AbrirBDs(), -1);
  BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Nombre) VALUES ('T1', 'Uno')");
  for (const char* p : {"01", "02"})
    BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco) VALUES ('T1', ?)", {p});
  ws.BeginTrans();
  try {
    BDRenta.Execute("DELETE * FROM MiembrosUF WHERE Codigo = ?", {"t1"});
    BDGeneral.Execute("DELETE * FROM Contribuyentes WHERE Codigo = ?", {"T1"});
    EXPECT_EQ(BDGeneral.RecordsAffected(), 1);
    BDRenta.Execute("DELETE * FROM [NoExiste] WHERE Codigo = ?", {"T1"});
    ws.CommitTrans();
    ADD_FAILURE() << "the last statement should have failed";
  } catch (const Error&) {
    ws.Rollback();
  }
  EXPECT_EQ(BDGeneral.OpenRecordset("SELECT * FROM Contribuyentes WHERE Codigo = 'T1'").RecordCount(), 1);
  EXPECT_EQ(BDRenta.OpenRecordset("SELECT * FROM MiembrosUF WHERE Codigo = 'T1'").RecordCount(), 2);
}

TEST_F(BasesDatos, TablesAndFieldsFoundWhateverTheCase) {
  jet::Database db = ws.CreateDatabase(entorno.Raiz() + "t.mdb", QString(jet::dbLangGeneral) + ";pwd=abcde");
  db.Execute("CREATE TABLE Contribuyentes (Codigo TEXT(9), Nombre TEXT(50))");
  db.Execute("CREATE INDEX Principal ON Contribuyentes (Codigo) WITH PRIMARY");
  db.Execute("CREATE TABLE Otra (A LONG)");
  EXPECT_TRUE(ExisteTabla(db, "CONTRIBUYENTES"));
  EXPECT_TRUE(ExisteTabla(db, "otra"));
  EXPECT_FALSE(ExisteTabla(db, "Contribuyente"));
  for (const char* sistema : {"MSysVexClave", "sqlite_schema", "sqlite_master", "MSysObjects"}) EXPECT_FALSE(ExisteTabla(db, sistema)) << sistema;
  EXPECT_EQ(IndiceTabla(db, "OTRA"), 1);
  EXPECT_EQ(IndiceTabla(db, "Nada"), -1);
  const jet::TableDef td = db.TableDefs()["Contribuyentes"];
  EXPECT_TRUE(ExisteCampo(td, "nombre"));
  EXPECT_FALSE(ExisteCampo(td, "Apellido"));
  EXPECT_EQ(IndiceCampo(td, "NOMBRE"), 1);
  EXPECT_EQ(IndiceCampo(td, "Apellido"), -1);
  EXPECT_EQ(IndiceIndice(td, "principal"), 0);
  EXPECT_EQ(IndiceIndice(td, "CodigoPar"), -1);
}

TEST(TipoCampoSQL, TypeWords) {
  const std::tuple<int, long, const char*> casos[] = {
      {1, 1, "YESNO"}, {2, 1, "BYTE"}, {3, 1, "SHORT"}, {4, 1, "LONG"}, {4, 17, "COUNTER"}, {4, 0, ""}, {4, 16, ""},
      {5, 1, "CURRENCY"}, {6, 1, "SINGLE"}, {7, 1, "DOUBLE"}, {8, 1, "DATETIME"}, {10, 2, "TEXT"}, {11, 2, "LONGBINARY"},
      {12, 2, "MEMO"}, {9, 2, ""}, {15, 1, ""}, {0, 0, ""}};
  for (const auto& [tipo, atributos, palabra] : casos) EXPECT_EQ(TipoCampoSQL(tipo, atributos), palabra) << tipo << "/" << atributos;
}

TEST_F(BasesDatos, AñadirUnCampoAndIniCamposFichero) {
  jet::Database db = ws.CreateDatabase(entorno.Raiz() + "c.mdb");
  db.Execute("CREATE TABLE T (Codigo TEXT(9), N SHORT, Importe CURRENCY, Nota MEMO, Fecha DATETIME, Imagen LONGBINARY)");
  db.Execute("CREATE TABLE Vacia (A LONG)");
  EXPECT_TRUE(IniCamposFichero(db, "Vacia"));
  {
    jet::TableDef td = db.TableDefs()["T"];
    AñadirUnCampo(td, "Texto", jet::dbText, 20);
    AñadirUnCampo(td, "Texto", jet::dbText, 20);  // already there: silently nothing
    AñadirUnCampo(td, "Si", jet::dbBoolean, 0);
  }
  const jet::TableDef td = db.TableDefs()["T"];
  ASSERT_TRUE(ExisteCampo(td, "Texto"));
  EXPECT_EQ(td.Fields()["Texto"].Size(), 20);
  EXPECT_TRUE(td.Fields()["Texto"].AllowZeroLength());
  EXPECT_EQ(td.Fields()["Si"].Type(), jet::dbBoolean);

  db.Execute("INSERT INTO T (Codigo) VALUES ('A')");
  db.Execute("INSERT INTO T (Codigo, N, Texto) VALUES ('B', 7, 'x')");
  ASSERT_TRUE(IniCamposFichero(db, "T"));
  jet::Recordset rs = db.OpenRecordset("SELECT * FROM T ORDER BY Codigo", jet::dbOpenSnapshot);
  EXPECT_EQ(rs["N"].AsInt(), 0);
  EXPECT_EQ(rs["Importe"].AsCurrency(), Currency());
  EXPECT_EQ(rs["Nota"].Texto(), " ");
  EXPECT_EQ(rs["Texto"].Texto(), " ");
  EXPECT_FALSE(rs["Si"].EsNulo());
  EXPECT_TRUE(rs["Fecha"].EsNulo());
  EXPECT_TRUE(rs["Imagen"].EsNulo());
  rs.MoveNext();
  EXPECT_EQ(rs["N"].AsInt(), 7);
  EXPECT_EQ(rs["Texto"].Texto(), "x");
}

TEST_F(BasesDatos, LinkedTables) {
  ASSERT_TRUE(CrearPathDatos(Datos()));
  ASSERT_EQ(AbrirBDs(), -1);
  BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Nombre) VALUES ('L1', 'Lola')");
  const QString gen = RutaBDGeneral();
  EXPECT_FALSE(FicheroAtachado("Contribuyentes", gen, BDRenta)) << "no such table: false, and no box";
  AtacharFichero("Contribuyentes", "", gen, BDRenta);
  EXPECT_TRUE(FicheroAtachado("Contribuyentes", gen, BDRenta));
  EXPECT_EQ(BDRenta.OpenRecordset("SELECT Nombre FROM Contribuyentes WHERE Codigo = 'L1'")["Nombre"].Texto(), "Lola");
  // A link to another file (even one whose name begins the same) is dropped.
  EXPECT_FALSE(FicheroAtachado("Contribuyentes", gen.left(gen.size() - 4), BDRenta));
  EXPECT_FALSE(ExisteTabla(BDRenta, "Contribuyentes"));
  // A local table is kept.
  EXPECT_FALSE(FicheroAtachado("MiembrosUF", gen, BDRenta));
  EXPECT_TRUE(ExisteTabla(BDRenta, "MiembrosUF"));
  AtacharFichero("Registro", "Contribuyentes", gen, BDRenta);
  EXPECT_EQ(BDRenta.OpenRecordset("Registro").RecordCount(), 1);
}

}  // namespace
}  // namespace vex
