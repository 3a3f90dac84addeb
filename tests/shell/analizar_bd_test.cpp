// The analysis of the office's databases against copies of the edition's templates: clean
// databases, the tables, columns and indexes restored, indexes the data refuse, a damaged page,
// the report, and the repair and compaction with and without room for it.
#include "shell/analizar_bd.h"

#include <QCoreApplication>
#include <QDate>
#include <QListWidget>
#include <QPushButton>

#include "platform/base/ansi.h"
#include "platform/jet/dao.h"
#include "platform/profile/secretos.h"
#include "shell/bases_datos.h"
#include "shell/crear_datos.h"
#include "shell/ficheros.h"
#include "shell/globales.h"
#include "shell/utilidades_bd.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/integridad.h"
#include "tests/support/permisos.h"

namespace vex {
namespace {

const QString kClave = "clave1";
const QString kFinal = "Final del análisis.";
const QString kSinAnomalias = "- No se ha detectado ninguna anomalía en esta base de datos.";

class Analizar : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    // The program's own open and close functions work on the fixture's workspace from here on. The
    // password has to be stored before the databases are opened, since that opening is what puts
    // it on them.
    FijarEspacioBD(&ws);
    ASSERT_TRUE(secretos::Escribir("ClaveBaseDatos", kClave));
    ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno));
    // The data folder's databases took the office's password; the templates have none.
    CerrarBDs();
  }
  // The databases are closed first and the pointer is withdrawn after that, because ws goes away
  // with the fixture and must not be left in use.
  void TearDown() override {
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  // Runs statements on a database of the office (or a template, without a password).
  void En(const QString& ruta, const QStringList& sql) {
    // Templates are told apart by the underscore that begins their file name, as in _KWO23.MDB,
    // and are opened without the password.
    jet::Database db = ws.OpenDatabase(ruta, true, false, ruta.contains("/_") ? QString() : ConexionBD());
    for (const QString& s : sql) db.Execute(s);
    db.Close();
  }
  jet::TableDef Tabla(const QString& ruta, const QString& tabla) {
    jet::Database db = ws.OpenDatabase(ruta, false, true, ConexionBD());
    // The definition is taken out before the database is closed and stays usable afterwards, so a
    // test can hold the office's table and the template's side by side.
    jet::TableDef t = db.TableDefs()[tabla];
    db.Close();
    return t;
  }
  static QStringList Indices(const jet::TableDef& t) {
    QStringList l;
    for (const jet::Index& i : t.Indexes()) l << i.Name();
    return l;
  }
  QString PlantillaRenta() const { return entorno.Edicion() + "_KWO23.MDB"; }
  // The analysis as the menu opens it, started with "&Inicio", the boxes after the warning
  // answered (by a part of their text); its list as it ended. espacioLibre: the disks' free
  // bytes as the analysis reads them.
  QStringList Ejecutar(prueba::Guion& g, const QStringList& cajas = {kFinal},
                       LectorEspacioLibre espacioLibre = EspacioLibreEnDisco) {
    QStringList lineas;
    g.Formulario("AnalizarBD", [&lineas](QDialog& d) {
      // The click returns only when the analysis has ended and the window has closed. The list is
      // copied here because the window and its list belong to the call that opened them.
      d.findChild<QPushButton*>("CmOp_1")->click();
      auto* ls = d.findChild<QListWidget*>("LsRes");
      for (int i = 0; i < ls->count(); ++i) lineas << ls->item(i)->text();
      EXPECT_FALSE(d.isVisible()) << "the window closes at the end";
    });
    // The warning always comes first; the boxes in cajas have to be given in the order they
    // appear.
    g.MensajeQueContiene("IMPORTANTE !!!");
    for (const QString& c : cajas) g.MensajeQueContiene(c);
    EXPECT_TRUE(AnalizarBasesDatos(std::move(espacioLibre))) << "the databases open again";
    return lineas;
  }
  // Looks for the box by its whole text. The fallback is no real title, so a failed comparison
  // shows that the box never came.
  QString TituloDe(const prueba::Guion& g, const QString& texto) const {
    for (const prueba::CajaVista& c : g.Vistas())
      if (c.texto == texto) return c.titulo;
    return "(not shown)";
  }
  jet::Workspace ws;
};

TEST_F(Analizar, DatabasesLikeTheirTemplatesHaveNoFindingsAndNoReport) {
  prueba::Guion g;
  const QStringList lineas = Ejecutar(g);
  EXPECT_FALSE(g.Pendiente());
  // Each database without findings takes four lines: its name, a blank, the single result and
  // another blank.
  EXPECT_EQ(lineas, (QStringList{"Base de Datos: " + RutaBDGeneral(), "", kSinAnomalias, "",
                                 "Base de Datos: " + RutaBDRenta(), "", kSinAnomalias, ""}));
  EXPECT_EQ(TituloDe(g, kFinal), "Información");
  EXPECT_FALSE(QFile::exists(AnalizarBD::RutaAnalisis()));
  EXPECT_TRUE(BDGeneral.IsOpen() && BDRenta.IsOpen());
}

TEST_F(Analizar, MissingPartsAreRestoredAndOtherSizesListed) {
  En(RutaBDGeneral(), {"DROP TABLE Representantes"});
  // DiaHora comes back in lower case with 20 characters: it has to be recognised as the same
  // field, leaving only its size to report. CodigoPar keeps its name but loses its second field,
  // and Extra is an index the template does not have.
  En(RutaBDRenta(), {"ALTER TABLE MiembrosUF DROP COLUMN PerceptorGastos",
                     "ALTER TABLE CodigosTraspasados DROP COLUMN DiaHora",
                     "ALTER TABLE CodigosTraspasados ADD COLUMN diahora TEXT(20)",
                     "CREATE INDEX Extra ON Representantes (Apellido1)", "DROP INDEX CodigoPar ON MiembrosUF",
                     "CREATE INDEX CodigoPar ON MiembrosUF (Codigo)"});
  prueba::Guion g;
  const QStringList l = Ejecutar(g);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(TituloDe(g, kFinal), "Observación");
  ASSERT_GE(l.size(), 4);
  EXPECT_EQ(l.mid(0, 4), (QStringList{"Base de Datos: " + RutaBDGeneral(), "", "- Se ha añadido la tabla 'Representantes'.", ""}))
      << "a missing table is one finding, not one per column";
  for (const char* linea : {"- Se ha añadido el campo 'PerceptorGastos' en la tabla 'MiembrosUF'.",
                            "- Los campos que componen el índice 'CodigoPar' de la tabla 'MiembrosUF' del usuario son "
                            "'+Codigo' y estos deben de ser '+Codigo;+Parentesco'.",
                            "- El tamaño del campo 'DiaHora' de la tabla 'CodigosTraspasados' NO es el correcto (tamaño=20)."})
    EXPECT_TRUE(l.contains(linea)) << linea;
  // The finding and the restoration have to be neighbours in the list, so the position of the
  // first line is looked up and the next one is read from it.
  const qsizetype i = l.indexOf("- La tabla 'Representantes' del usuario tiene 2 índice(s) y ha de tener 1.");
  ASSERT_GE(i, 0) << l.join("\n").toStdString();
  EXPECT_EQ(l.value(i + 1), "- Se han restaurado los índices de la tabla 'Representantes'.");
  EXPECT_FALSE(l.contains(kSinAnomalias));

  const jet::TableDef representantes = Tabla(RutaBDGeneral(), "Representantes");
  // The table was dropped entirely, so its number of fields is compared with the template's to
  // show that it came back complete.
  EXPECT_EQ(representantes.Fields().Count(), Tabla(entorno.Edicion() + "_GEN23.MDB", "Representantes").Fields().Count());
  ASSERT_EQ(Indices(representantes), QStringList{"Principal"});
  EXPECT_TRUE(representantes.Indexes()[0].Primary());
  EXPECT_GE(Tabla(RutaBDRenta(), "MiembrosUF").Fields().IndexOf("PerceptorGastos"), 0);
  EXPECT_EQ(Tabla(RutaBDRenta(), "CodigosTraspasados").Fields()["DiaHora"].Size(), 20) << "sizes are only listed";
  EXPECT_EQ(Indices(Tabla(RutaBDRenta(), "Representantes")), QStringList{"Principal"}) << "the extra index is gone";
  // Made again as the template has them, an index that takes Nulls there taking them still.
  const jet::TableDef plantilla = Tabla(PlantillaRenta(), "MiembrosUF");
  const jet::TableDef miembros = Tabla(RutaBDRenta(), "MiembrosUF");
  ASSERT_EQ(Indices(miembros), Indices(plantilla));
  for (const jet::Index& i : plantilla.Indexes()) {
    // Looked up by name, so each index is compared with its own counterpart: first the fields,
    // then the four flags together.
    const jet::Index& u = miembros.Indexes()[i.Name()];
    EXPECT_EQ(u.Fields(), i.Fields()) << i.Name().toStdString();
    EXPECT_EQ(std::tuple(u.Primary(), u.Unique(), u.Required(), u.IgnoreNulls()),
              std::tuple(i.Primary(), i.Unique(), i.Required(), i.IgnoreNulls()))
        << i.Name().toStdString();
  }

  const QStringList informe = DesdeAnsi(prueba::Entorno::Leer(AnalizarBD::RutaAnalisis())).split("\r\n");
  // Seven lines come before the list, and the rule of 44 dashes is as long as the title above it.
  const QStringList cabecera = {"Fichero: " + AnalizarBD::RutaAnalisis(),
                                "Fecha:   " + QDate::currentDate().toString("dd-MM-yyyy"),
                                " ",
                                " ",
                                "RESULTADO DEL ANALISIS DE LAS BASES DE DATOS",
                                QString(44, '-'),
                                " "};
  EXPECT_EQ(informe.mid(0, 7), cabecera);
  EXPECT_EQ(informe.mid(7, l.size()), l);
  // Splitting after the last CR LF gives one empty string more: a list of 8 lines would make 7 + 8
  // + 1 = 16 parts.
  EXPECT_EQ(informe.size(), 7 + l.size() + 1) << "every line ends in CR LF";
}

TEST_F(Analizar, IndexesTheDataRefuseLeaveTheTableWithTheOnesItHad) {
  // The template gains two tables whose indexes the office's rows cannot satisfy: Prueba holds a
  // Null where the primary key goes, and Prueba2 holds one where Nulls are disallowed.
  En(PlantillaRenta(), {"CREATE TABLE Prueba (Clave TEXT(5), Otro TEXT(5))",
                        "CREATE UNIQUE INDEX Principal ON Prueba (Clave) WITH PRIMARY",
                        "CREATE TABLE Prueba2 (A TEXT(5))", "CREATE INDEX Req ON Prueba2 (A) WITH DISALLOW NULL"});
  En(RutaBDRenta(), {"CREATE TABLE Prueba (Clave TEXT(5), Otro TEXT(5))", "CREATE INDEX Otro ON Prueba (Otro)",
                     "INSERT INTO Prueba (Clave, Otro) VALUES (Null, 'x')", "CREATE TABLE Prueba2 (A TEXT(5))",
                     "INSERT INTO Prueba2 (A) VALUES (Null)"});
  prueba::Guion g;
  const QStringList l = Ejecutar(g);
  const qsizetype i = l.indexOf("- El índice 'Principal' no existe en la tabla 'Prueba' del usuario.");
  ASSERT_GE(i, 0) << l.join("\n").toStdString();
  EXPECT_EQ(l.value(i + 1), "- NO se han podido restaurar los índices de la tabla 'Prueba'.");
  // Otro is not in the template, yet it has to be there again: when the new indexes fail, the
  // table goes back to its earlier set instead of being left with none.
  EXPECT_EQ(Indices(Tabla(RutaBDRenta(), "Prueba")), QStringList{"Otro"});
  // A required index the Nulls refuse is made without refusing Nulls.
  ASSERT_TRUE(Tabla(PlantillaRenta(), "Prueba2").Indexes()[0].Required());
  EXPECT_TRUE(l.contains("- Se han restaurado los índices de la tabla 'Prueba2'.")) << l.join("\n").toStdString();
  const jet::TableDef prueba2 = Tabla(RutaBDRenta(), "Prueba2");
  ASSERT_EQ(Indices(prueba2), QStringList{"Req"});
  EXPECT_FALSE(prueba2.Indexes()[0].Required());
}

TEST_F(Analizar, WithoutRoomNeitherDatabaseIsRepairedOrCompacted) {
  const QByteArray general = prueba::Entorno::Leer(RutaBDGeneral());
  const QByteArray renta = prueba::Entorno::Leer(RutaBDRenta());
  QStringList preguntas;
  // Stands in for the disk: it reports one million bytes free whatever the folder and notes which
  // folder was asked about.
  const LectorEspacioLibre sinSitio = [&preguntas](const QString& carpeta) {
    preguntas << carpeta;
    return 1000000.0;
  };
  prueba::Guion g;
  const QString espacio = "no hay espacio suficiente para realizar los procesos de reparación y compactación";
  // The lack of room is told once for each database, and the analysis still reaches its final
  // message.
  Ejecutar(g, {espacio, espacio, kFinal}, sinSitio);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(preguntas, (QStringList{QDir(RutaDatos).absolutePath(), QDir(RutaDatos).absolutePath()}))
      << "asked about the databases' own file system";
  // The files are compared byte by byte, so even a repair that changed nothing visible would show.
  EXPECT_EQ(prueba::Entorno::Leer(RutaBDGeneral()), general);
  EXPECT_EQ(prueba::Entorno::Leer(RutaBDRenta()), renta);
}

TEST_F(Analizar, ARunRepairsAndCompactsBothKeepingThePassword) {
  // Rows that leave free pages behind, for the compaction to give back.
  QStringList sql;
  // Codes are padded to six digits, from 000000 to 000299, and each row carries a 50-letter
  // surname, so the 300 rows fill several pages that the DELETE then frees.
  for (int i = 0; i < 300; ++i)
    sql << QString("INSERT INTO Contribuyentes (Codigo, Apellido1, Apl2) VALUES ('%1', '%2', 1)").arg(i, 6, 10, QChar('0')).arg(QString(50, 'N'));
  sql << "DELETE FROM Contribuyentes";
  En(RutaBDGeneral(), sql);
  const qint64 antes = QFileInfo(RutaBDGeneral()).size();
  prueba::Guion g;
  Ejecutar(g);
  // The databases are closed before their size is read and the folder listed, so that files which
  // exist only while they are open do not count.
  CerrarBDs();
  EXPECT_LT(QFileInfo(RutaBDGeneral()).size(), antes);
  EXPECT_EQ(QDir(RutaDatos).entryList({"*.MDB", "*.CPY", "*.LDB"}, QDir::Files), (QStringList{"GEN23.MDB", "KWO23.MDB"}))
      << "no work file is left";
  for (const QString& ruta : {RutaBDGeneral(), RutaBDRenta()}) {
    SCOPED_TRACE(ruta.toStdString());
    // The wrong password has to fail as well: opening with the right one would not show that the
    // compacted file is still protected.
    EXPECT_THROW(ws.OpenDatabase(ruta, false, false, ";pwd=otra"), Error);
    EXPECT_NO_THROW(ws.OpenDatabase(ruta, false, false, ConexionBD()).Close());
  }
}

// A page of a table's rows that no longer reads: the analysis says so, the rebuild after it
// brings back every other row and says how many it could not, and the next opening finds the
// databases sound, their owner's only.
TEST_F(Analizar, ADamagedPageIsListedAndTheRebuildSaysWhatItLost) {
  QStringList sql;
  for (int i = 0; i < 300; ++i)
    sql << QString("INSERT INTO Contribuyentes (Codigo, Apellido1, Apl2) VALUES ('%1', '%2', 1)").arg(i, 6, 10, QChar('0')).arg(QString(50, 'N'));
  En(RutaBDGeneral(), sql);
  // Each entry gives a page that holds rows of the table and the number of rows in it. The third
  // of at least four is damaged, so there are readable rows both before and after the gap.
  const auto hojas = prueba::Hojas(RutaBDGeneral(), "Contribuyentes");
  ASSERT_GE(hojas.size(), 4u);
  const int perdidas = hojas[2].second;
  prueba::Estropear(RutaBDGeneral(), hojas[2].first);
  prueba::Guion g;
  const QStringList l = Ejecutar(g);
  EXPECT_FALSE(g.Pendiente());
  CerrarBDs();

  ASSERT_GE(l.size(), 3);
  EXPECT_TRUE(l[2].startsWith("- La base de datos está dañada (") &&
              l[2].endsWith("): se reconstruirá con todo lo que se pueda leer."))
      << l[2].toStdString();
  const qsizetype renta = l.indexOf("Base de Datos: " + RutaBDRenta());
  ASSERT_GT(renta, 0);
  // Only the part up to the second database is searched, since that one is undamaged and may have
  // the line.
  EXPECT_FALSE(l.mid(0, renta).contains(kSinAnomalias)) << "the damage is an anomaly";
  const QStringList guardadas = QDir(RutaDatos).entryList({"GEN23.MDB.Dañada.*"}, QDir::Files);
  ASSERT_EQ(guardadas.size(), 1);
  const QString guardada = RutaDatos + guardadas[0];
  // Both figures come from the damaged page: if it held 40 rows, the line would give 40 lost and
  // 260 recovered.
  const QString perdida = QString("%1 filas de la tabla 'Contribuyentes' (se han recuperado %2)").arg(perdidas).arg(300 - perdidas);
  const QString ruta = RutaBDGeneral();
  const qsizetype i = l.indexOf("- La base de datos " + ruta + " estaba dañada: se ha reconstruido con todo lo que se ha podido leer.");
  ASSERT_GE(i, 0) << l.join("\n").toStdString();
  EXPECT_EQ(l.mid(i + 1, 4), (QStringList{"- No se han podido recuperar:", "- " + perdida,
                                          "- La base de datos tal como estaba se ha guardado en:", guardada}));
  // The final box says the same, and the report holds the list.
  const QString fin = kFinal + "\n\nLa base de datos " + ruta +
                      " estaba dañada: se ha reconstruido con todo lo que se ha podido leer.\n\nNo se han podido "
                      "recuperar:\n- " + perdida + "\n\nLa base de datos tal como estaba se ha guardado en:\n" + guardada;
  // The box is found by its complete text, so this also checks every word of it: the same
  // statements as in the list, joined by line breaks and without the leading dashes.
  EXPECT_EQ(TituloDe(g, fin), "Observación");
  const QStringList informe = DesdeAnsi(prueba::Entorno::Leer(AnalizarBD::RutaAnalisis())).split("\r\n");
  EXPECT_EQ(informe.mid(7, l.size()), l);

  // The rebuilt file is checked by SQLite itself, apart from the program's own verdict.
  EXPECT_EQ(prueba::IntegridadSqlite(ruta), "ok");
  {
    jet::Database db = ws.OpenDatabase(ruta, false, true, ConexionBD());
    EXPECT_EQ(db.OpenRecordset("SELECT count(*) FROM Contribuyentes").Field(0).AsLong(), 300 - perdidas + 0L);
    db.Close();
  }
  // Mode 0600 lets only the owner read and write. The saved copy is included because it holds the
  // same office data as the rebuilt file.
  for (const QString& f : {ruta, RutaBDRenta(), guardada}) EXPECT_EQ(prueba::Modo(f), 0600) << f.toStdString();
  EXPECT_EQ(AbrirBDs(), -1) << "no repair is offered again";
}

TEST_F(Analizar, MarkedStarItRunsAtOnceWithoutAWord) {
  prueba::Guion g;  // neither the warning nor the final message
  AnalizarBD w;
  // Set before show, because the run starts by itself once the window is shown.
  w.SinAvisos = true;
  w.show();
  // The work is done from the event loop, so events are processed until the window closes. The
  // limit of 100 turns makes a run that never ends fail instead of hanging.
  for (int i = 0; i < 100 && w.isVisible(); ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(g.Vistas().empty());
  // Two databases without findings at four lines each.
  EXPECT_EQ(w.findChild<QListWidget*>("LsRes")->count(), 8);
}

TEST(ListasCoinciden, ComparesTheFirstEntriesWithoutRegardToCase) {
  // cuenta limits how many entries of a are looked at and may exceed its length, as in the last
  // case with 5. Empty entries of a are passed over, so {"", "Nif"} with a count of 2 still
  // matches "nif", while an empty entry in b ends that list. Two lists holding only an empty entry
  // therefore do not match.
  struct Caso {
    QStringList a, b;
    int cuenta;
    bool coinciden;
  } casos[] = {
      {{"Codigo"}, {"CODIGO"}, 1, true},
      {{"", "Nif"}, {"nif"}, 2, true},
      {{"Otro", "Nif"}, {"nif"}, 1, false},      // beyond the count
      {{"Nif"}, {"Codigo", "", "Nif"}, 1, false},  // after b's first empty entry
      {{""}, {""}, 1, false},
      {{"Nif"}, {"Nif"}, 5, true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(AnalizarBD::ListasCoinciden(c.a, c.b, c.cuenta), c.coinciden) << c.a.join(",").toStdString() << " / " << c.b.join(",").toStdString();
}

}  // namespace
}  // namespace vex
