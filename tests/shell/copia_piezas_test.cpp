// The backup of the databases in pieces and its restore.
#include "shell/copia_piezas.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <numeric>

#include "calc/core/instalar.h"
#include "platform/jet/dao.h"
#include "shell/arranque.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/ficheros.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/retenido.h"

namespace vex {
namespace {

const QString kFin = QStringLiteral("El proceso de Copia de Seguridad ha finalizado.");
const QString kFinRestaurar = QStringLiteral("El proceso de Restaurar la Copia de Seguridad ha finalizado.");

QByteArray Contenido(qint64 n, int semilla) {
  QByteArray b(n, '\0');
  for (qint64 i = 0; i < n; ++i) b[i] = char((i * 7 + semilla * 13 + i / 1000) % 251);
  return b;
}

QByteArray Sha256(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

// A database of the engine of at least that many bytes (a row more at most), its rows of text
// drawn from the seed; its bytes.
QByteArray BaseDeDatos(const QString& ruta, qint64 bytes, int semilla) {
  QFile::remove(ruta);
  {
    jet::Workspace ws;
    jet::Database db = ws.CreateDatabase(ruta);
    db.Execute("CREATE TABLE Datos (Numero LONG, Texto MEMO)");
    QRandomGenerator azar(semilla);
    constexpr int kFila = 60000;
    for (int numero = 0; QFileInfo(ruta).size() < bytes;) {
      // The rows the bytes still missing take, in one transaction.
      jet::Transaccion t(ws);
      for (qint64 n = (bytes - QFileInfo(ruta).size()) / (kFila + 1000) + 1; n > 0; --n) {
        QString texto(kFila, u' ');
        for (QChar& c : texto) c = QChar(u'a' + azar.bounded(26));
        db.Execute("INSERT INTO Datos (Numero, Texto) VALUES (?, ?)", {numero++, texto});
      }
      t.Confirmar();
    }
  }
  return prueba::Entorno::Leer(ruta);
}

std::vector<qint64> Tamanos(const QString& carpeta, const QStringList& nombres) {
  std::vector<qint64> t;
  for (const QString& n : nombres) t.push_back(QFileInfo(carpeta + n).size());
  return t;
}

TEST(TamanosPiezas, WholeBlocksWithinThePieceSize) {
  const qint64 b = kBloqueCopia;
  struct Caso {
    qint64 longitud;
    std::vector<qint64> piezas;
  };
  const Caso casos[] = {
      {0, {0}},
      {1433599, {1433599}},
      {1433600, {1376214, 57386}},
      {3000000, {1376214, 1376214, 247572}},
      {84 * b + 10, {1376214, 1376214, 10}},  // the last piece is full: the partial block alone
      {86 * b, {1376214, 1376214, 2 * b}},    // no partial block, no empty piece
      {43 * b, {43 * b}},  // within the piece size: one piece
      {44 * b, {1376214, 2 * b}},
  };
  for (const Caso& c : casos) EXPECT_EQ(TamanosPiezas(c.longitud, kKbPiezaCopia), c.piezas) << c.longitud;
  // A 40 MB database: 31 pieces, no list to overflow.
  const auto t = TamanosPiezas(40 * 1024 * 1024, kKbPiezaCopia);
  EXPECT_EQ(t.size(), 31u);
  EXPECT_EQ(std::accumulate(t.begin(), t.end(), qint64(0)), 40 * 1024 * 1024);
  for (std::size_t i = 0; i + 1 < t.size(); ++i) EXPECT_EQ(t[i], 1376214);
}

class CopiaPiezasTest : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    IdAplicacion = "KWO22";
    NombreBDGeneral = "GEN22.MDB";
    destino = entorno.Raiz() + "copia/";
    QDir().mkpath(destino);
    general = Contenido(1000000, 1);
    detalle = Contenido(3000000, 2);
    prueba::Entorno::Escribir(RutaDatos + "GEN22.MDB", general);
    prueba::Entorno::Escribir(RutaDatos + "KWO22.Mdb", detalle);
  }
  // Databases of the engine in the data folder, of about the sizes above (one piece and three):
  // what a restore accepts.
  void BasesReales(int semilla = 1) {
    general = BaseDeDatos(RutaDatos + "GEN22.MDB", 1000000, semilla);
    detalle = BaseDeDatos(RutaDatos + "KWO22.Mdb", 3000000, semilla + 1);
  }
  // A backup into the destination folder, on a fixed drive.
  void CopiarEnCarpeta() {
    prueba::Guion guion;
    guion.Mensaje(kFin);
    FicheroSeparar f(nullptr, discos);
    f.FijarDestino(destino);
    f.OpSeparar();
  }
  QStringList Indice(const QString& carpeta) const {
    return QString::fromLatin1(prueba::Entorno::Leer(carpeta + "KWOSeg.Vex")).split("\r\n");
  }
  // Replaces the data folder's databases by others, so that a restore shows.
  void CambiarDatos() {
    prueba::Entorno::Escribir(RutaDatos + "GEN22.MDB", "otra general");
    prueba::Entorno::Escribir(RutaDatos + "KWO22.Mdb", "otro detalle");
  }
  void EsperarDatosCambiados() {
    EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "GEN22.MDB"), "otra general");
    EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), "otro detalle");
  }
  // Restores from the destination folder; the test's script answers the boxes.
  void Restaurar(prueba::Guion&, bool guardar = false) {
    FicheroJuntar j(nullptr, discos);
    j.FijarOrigen(destino);
    j.GuardarCopia(guardar);
    j.OpUnir();
  }

  // The disks as the windows read them: the program's readers unless a test plays a diskette
  // or a network drive.
  DiscosCopia discos;
  QString destino;
  QByteArray general, detalle;
};

TEST_F(CopiaPiezasTest, BackupToAFolderWritesTheIndexAndThePieces) {
  CopiarEnCarpeta();
  const QStringList l = Indice(destino);
  ASSERT_GE(l.size(), 7);
  EXPECT_EQ(l[0], RutaDatos);
  EXPECT_TRUE(l[1].contains(" a las ")) << l[1].toStdString();
  EXPECT_EQ(l.mid(2, 5), QStringList({"01GEN22.MDB|03KWO22.Mdb", "01=GEN22.MDB.001", "02=KWO22.Mdb.001",
                                      "03=KWO22.Mdb.002", "04=KWO22.Mdb.003"}));
  const QStringList piezas{"GEN22.MDB.001", "KWO22.Mdb.001", "KWO22.Mdb.002", "KWO22.Mdb.003"};
  EXPECT_EQ(Tamanos(destino, piezas), (std::vector<qint64>{1000000, 1376214, 1376214, 247572}));
  EXPECT_EQ(prueba::Entorno::Leer(destino + "GEN22.MDB.001"), general);
  EXPECT_EQ(prueba::Entorno::Leer(destino + "KWO22.Mdb.001") + prueba::Entorno::Leer(destino + "KWO22.Mdb.002") +
                prueba::Entorno::Leer(destino + "KWO22.Mdb.003"),
            detalle);
  // After the piece lines: the generation, then the checksum of every piece and database.
  ASSERT_EQ(l.size(), 15);  // the last line ends in CR LF too
  EXPECT_TRUE(QRegularExpression("^Generacion=[0-9a-f]{32}$").match(l[7]).hasMatch()) << l[7].toStdString();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(l[8 + i], "SHA256:" + piezas[i] + "=" + Sha256(prueba::Entorno::Leer(destino + piezas[i])));
  EXPECT_EQ(l[12], "SHA256:GEN22.MDB=" + Sha256(general));
  EXPECT_EQ(l[13], "SHA256:KWO22.Mdb=" + Sha256(detalle));
  EXPECT_EQ(l[14], "");
  // Nothing is left under a temporary name, nor the folder the pieces were written in first.
  EXPECT_EQ(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 5);
  // Each backup has a generation of its own.
  CopiarEnCarpeta();
  EXPECT_NE(Indice(destino)[7], l[7]);
}

TEST_F(CopiaPiezasTest, RefusedOriginsAndDestinations) {
  {
    // A network, an optical or an unknown drive.
    for (int tipo : {4, 5, -1}) {
      discos.tipoUnidad = [tipo](const QString&) { return tipo; };
      prueba::Guion guion;
      guion.MensajeQueContiene("La partición Destino ha de ser una unidad propia de este equipo.");
      guion.MensajeQueContiene("La partición origen ha de ser una unidad propia de este equipo.");
      FicheroSeparar f(nullptr, discos);
      f.FijarDestino(destino);
      f.OpSeparar();
      FicheroJuntar j(nullptr, discos);
      j.FijarOrigen(destino);
      j.OpUnir();
    }
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());
  }
  discos.tipoUnidad = TipoUnidad;
  QFile::remove(RutaDatos + "GEN22.MDB");
  prueba::Guion guion;
  guion.MensajeQueContiene("La partición Origen de los datos es incorrecta");
  guion.Mensaje("En la partición origen no se encuentra la copia de seguridad.");
  FicheroSeparar f(nullptr, discos);
  f.FijarDestino(destino);
  f.OpSeparar();
  FicheroJuntar j(nullptr, discos);
  j.FijarOrigen(destino);
  j.OpUnir();
  EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());
}

TEST_F(CopiaPiezasTest, RemovableDisksArePromptedOneByOneAndTheirRoomChecked) {
  discos.tipoUnidad = [](const QString&) { return 2; };
  // The first disk is short of room for the first piece and the index once.
  int consultas = 0;
  discos.espacioLibre = [&consultas](const QString&) { return ++consultas == 1 ? 1000000.0 : 1400000.0; };
  prueba::Guion guion;
  guion.Mensaje("Prepare 4 disquetes vacios para guardar las copias.");
  guion.Mensaje("Inserte el disquete 1 en la unidad " + destino);
  guion.Mensaje("Falta espacio en el disquete para hacer la Copia de Seguridad.");
  for (int n = 1; n <= 4; ++n) guion.Mensaje(QString("Inserte el disquete %1 en la unidad ").arg(n) + destino);
  guion.Mensaje(kFin);
  FicheroSeparar f(nullptr, discos);
  f.FijarDestino(destino);
  f.OpSeparar();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(QDir(destino).entryList(QDir::Files).size(), 5);
}

TEST_F(CopiaPiezasTest, ARoomTestAgainstThePieceItselfRefusesAPieceBiggerThanTheOldThreshold) {
  discos.tipoUnidad = [](const QString&) { return 2; };
  // 1,300,000 bytes free used to pass; the 1,376,214-byte piece does not fit: asked again.
  int consultas = 0;
  discos.espacioLibre = [&consultas](const QString&) { return ++consultas == 2 ? 1300000.0 : 1400000.0; };
  prueba::Guion guion;
  guion.Mensaje("Prepare 4 disquetes vacios para guardar las copias.");
  guion.Mensaje("Inserte el disquete 1 en la unidad " + destino);
  guion.Mensaje("Inserte el disquete 2 en la unidad " + destino);
  guion.Mensaje("Falta espacio en el disquete para hacer la Copia de Seguridad.");
  guion.Mensaje("Inserte el disquete 2 en la unidad " + destino);
  guion.Mensaje("Inserte el disquete 3 en la unidad " + destino, rb::Cancelar);
  FicheroSeparar f(nullptr, discos);
  f.FijarDestino(destino);
  f.OpSeparar();
  EXPECT_FALSE(guion.Pendiente());
  // Cancel at the third disk: the index and the first two pieces, no closing message.
  EXPECT_EQ(QDir(destino).entryList(QDir::Files),
            QStringList({"GEN22.MDB.001", "KWO22.Mdb.001", "KWOSeg.Vex"}));
}

TEST_F(CopiaPiezasTest, CancelBeforeTheDisksLeavesTheDestinationUntouched) {
  discos.tipoUnidad = [](const QString&) { return 2; };
  prueba::Guion guion;
  guion.Mensaje("Prepare 4 disquetes vacios para guardar las copias.", rb::Cancelar);
  FicheroSeparar f(nullptr, discos);
  f.FijarDestino(destino);
  f.OpSeparar();
  EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());
  // The pieces and the index wait in the temporary folder.
  EXPECT_TRUE(QFile::exists(DirectorioTemporal() + "KWOSeg.Vex"));
  EXPECT_EQ(f.Piezas().size(), 4u);
}

TEST_F(CopiaPiezasTest, RestoreGivesTheSameBytesAndKeepsStampedCopies) {
  BasesReales();
  CopiarEnCarpeta();
  CambiarDatos();
  prueba::Guion guion;
  guion.MensajeQueContiene("Las bases de datos que existían en destino antes de");
  guion.Mensaje(kFinRestaurar);
  Restaurar(guion, true);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "GEN22.MDB"), general);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
  // The databases replaced are kept with the data, not in the temporary folder a boot empties.
  const QString aviso = guion.Vistas().at(0).texto;
  const QString guarda = RutaDatos + "Seguridad/";
  const QStringList copias = QDir(guarda).entryList(QDir::Files);
  ASSERT_EQ(copias.size(), 2) << copias.join(",").toStdString();
  for (const QString& c : copias) {
    EXPECT_TRUE(aviso.contains("\n" + c)) << aviso.toStdString();
    EXPECT_EQ(c.section('.', 2).size(), 14) << c.toStdString();  // yyyymmddhhmmss
  }
  EXPECT_TRUE(aviso.contains("en:\n\n" + guarda + "\n")) << aviso.toStdString();
  EXPECT_EQ(prueba::Entorno::Leer(guarda + copias.filter("GEN22").at(0)), "otra general");
  EXPECT_EQ(QDir(RutaDatos).entryList(QDir::Files), QStringList({"GEN22.MDB", "KWO22.Mdb"}));
  // Nothing of the way the two were put in place stays in the data folder, and no working copy
  // of the office's databases in the temporary one.
  EXPECT_FALSE(QFileInfo::exists(CarpetaRestauracion(RutaDatos)));
  EXPECT_EQ(QDir(DirectorioTemporal()).entryList(QDir::Files | QDir::Hidden), QStringList())
      << "the index, the pieces and the joined databases are gone";
}

TEST_F(CopiaPiezasTest, RestoreIntoAnEmptyDataFolderWithoutCopies) {
  BasesReales();
  CopiarEnCarpeta();
  QFile::remove(RutaDatos + "GEN22.MDB");
  QFile::remove(RutaDatos + "KWO22.Mdb");
  prueba::Guion guion;
  guion.Mensaje(kFinRestaurar);
  Restaurar(guion, true);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "GEN22.MDB"), general);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
}

TEST_F(CopiaPiezasTest, AMissingOrShortPieceReplacesNothing) {
  BasesReales();
  CopiarEnCarpeta();
  CambiarDatos();
  // A joined file left by an earlier run must not be copied in.
  prueba::Entorno::Escribir(DirectorioTemporal() + "KWO22.Mdb", "antiguo");
  QFile::remove(destino + "KWO22.Mdb.002");
  {
    prueba::Guion guion;
    guion.Mensaje("No existe el fichero " + destino + "KWO22.Mdb.002");
    Restaurar(guion, true);
    EXPECT_FALSE(guion.Pendiente());
  }
  EsperarDatosCambiados();
  // A piece cut short: the joined length is not the pieces' sum.
  prueba::Entorno::Escribir(RutaDatos + "GEN22.MDB", general);
  prueba::Entorno::Escribir(RutaDatos + "KWO22.Mdb", detalle);
  CopiarEnCarpeta();
  CambiarDatos();
  prueba::Entorno::Escribir(destino + "KWO22.Mdb.001", Contenido(1376214 - 5, 2));
  {
    prueba::Guion guion;
    guion.MensajeQueContiene("No se ha podido reconstruir la base de datos KWO22.Mdb");
    Restaurar(guion, true);
    EXPECT_FALSE(guion.Pendiente());
  }
  EsperarDatosCambiados();
}

TEST_F(CopiaPiezasTest, AnIndexNamingOtherFilesIsRefused) {
  CopiarEnCarpeta();
  CambiarDatos();
  const QStringList buenas = Indice(destino);
  struct Caso {
    int linea;
    QString texto;
  };
  const Caso casos[] = {
      {2, "01../x|03KWO22.Mdb"},
      {2, "01GEN22.MDB|03/etc/passwd"},
      {2, "01VEX.INI"},
      {3, "01=../x"},
      {3, "01=GEN22.MDB.001/../../x"},
      {3, "01=VEX.INI.001"},
      {3, "xx=GEN22.MDB.001"},
  };
  for (const Caso& c : casos) {
    QStringList l = buenas;
    l[c.linea] = c.texto;
    prueba::Entorno::Escribir(destino + "KWOSeg.Vex", l.join("\r\n").toLatin1());
    prueba::Guion guion;
    guion.MensajeQueContiene("nombra un fichero que no es una base de datos de esta aplicación");
    Restaurar(guion, true);
    EXPECT_FALSE(guion.Pendiente()) << c.texto.toStdString();
    EsperarDatosCambiados();
  }
  EXPECT_FALSE(QFile::exists(entorno.Raiz() + "x"));
}

// An index cut short names no database or no piece: it is no backup, and restoring it must not
// read as a success that changed nothing.
TEST_F(CopiaPiezasTest, AnIndexCutShortIsRefused) {
  CopiarEnCarpeta();
  CambiarDatos();
  const QStringList buenas = Indice(destino);
  struct Caso {
    const char* que;
    QStringList lineas;
  };
  const Caso casos[] = {
      {"empty", {}},
      {"the origin and the date alone", buenas.mid(0, 2)},
      {"an empty file list", QStringList(buenas.mid(0, 2)) << "" << buenas.mid(3)},
      {"no piece lines", QStringList(buenas.mid(0, 3)) << buenas.mid(7)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    prueba::Entorno::Escribir(destino + "KWOSeg.Vex", c.lineas.join("\r\n").toLatin1());
    prueba::Guion guion;
    guion.Mensaje("El fichero de control de la copia de seguridad está incompleto o dañado.\n\n"
                  "No se ha restaurado nada.");
    Restaurar(guion, true);
    EXPECT_FALSE(guion.Pendiente());
    EsperarDatosCambiados();
    EXPECT_FALSE(QFileInfo::exists(RutaDatos + "Seguridad")) << "no copy kept of databases not replaced";
  }
}

TEST_F(CopiaPiezasTest, AnotherOriginFolderIsAskedAbout) {
  BasesReales();
  CopiarEnCarpeta();
  CambiarDatos();
  QStringList l = Indice(destino);
  l[0] = RutaDatos.toLower() == RutaDatos ? RutaDatos.toUpper() : RutaDatos.toLower();
  prueba::Entorno::Escribir(destino + "KWOSeg.Vex", l.join("\r\n").toUtf8());
  {
    // Another letter case is the same folder.
    prueba::Guion guion;
    guion.Mensaje(kFinRestaurar);
    Restaurar(guion);
  }
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
  CambiarDatos();
  l[0] = "/otra/carpeta/";
  prueba::Entorno::Escribir(destino + "KWOSeg.Vex", l.join("\r\n").toUtf8());
  prueba::Guion guion;
  guion.MensajeQueContiene("La copia de los datos era de  /otra/carpeta/", rb::No);
  Restaurar(guion);
  EsperarDatosCambiados();
}

TEST_F(CopiaPiezasTest, RestoreFromDisksAsksForEachOne) {
  BasesReales();
  CopiarEnCarpeta();
  CambiarDatos();
  discos.tipoUnidad = [](const QString&) { return 2; };
  QFile::rename(destino + "KWO22.Mdb.003", entorno.Raiz() + "aparte");
  {
    // The wrong fourth disk is asked for again; Cancel then replaces nothing.
    prueba::Guion guion;
    for (int n = 1; n <= 4; ++n) guion.Mensaje(QString("Inserte el disquete %1 en la unidad ").arg(n) + destino);
    guion.Mensaje("No existe el fichero " + destino + "KWO22.Mdb.003 en el disquete 4");
    guion.Mensaje("Inserte el disquete 4 en la unidad " + destino, rb::Cancelar);
    Restaurar(guion);
    EXPECT_FALSE(guion.Pendiente());
  }
  EsperarDatosCambiados();
  QFile::rename(entorno.Raiz() + "aparte", destino + "KWO22.Mdb.003");
  QFile::rename(destino + "KWOSeg.Vex", entorno.Raiz() + "indice");
  prueba::Guion guion;
  guion.Mensaje("Inserte el disquete 1 en la unidad " + destino);
  guion.Mensaje("En este disquete no se encuentra el fichero de control \npara restaurar las copias de seguridad.");
  guion.Mensaje("Inserte el disquete 1 en la unidad " + destino, rb::Cancelar);
  Restaurar(guion);
  EXPECT_FALSE(guion.Pendiente());
  QFile::rename(entorno.Raiz() + "indice", destino + "KWOSeg.Vex");
  prueba::Guion otro;
  for (int n = 1; n <= 4; ++n) otro.Mensaje(QString("Inserte el disquete %1 en la unidad ").arg(n) + destino);
  otro.Mensaje(kFinRestaurar);
  Restaurar(otro);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
}

TEST_F(CopiaPiezasTest, AFortyMegabyteDatabaseGoesInThirtyOnePiecesAndComesBack) {
  BasesReales();
  const QByteArray grande = BaseDeDatos(RutaDatos + "KWO22.Mdb", 40 * 1024 * 1024, 3);
  CopiarEnCarpeta();
  const QStringList l = Indice(destino);
  EXPECT_EQ(l[2], "01GEN22.MDB|31KWO22.Mdb");
  EXPECT_EQ(l[34], "32=KWO22.Mdb.031");
  CambiarDatos();
  prueba::Guion guion;
  guion.Mensaje(kFinRestaurar);
  Restaurar(guion);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), grande);
}

TEST_F(CopiaPiezasTest, ADatabaseHeldByAnotherUserIsLeftOutOfTheBackupAndStopsTheRestore) {
  {
    prueba::FicheroRetenido retenido(RutaDatos + "KWO22.Mdb");
    prueba::Guion guion;
    guion.MensajeQueContiene("utilizado por otro usuario", rb::Cancelar);
    guion.Mensaje(kFin);
    FicheroSeparar f(nullptr, discos);
    f.FijarDestino(destino);
    f.OpSeparar();
    EXPECT_FALSE(guion.Pendiente());
  }
  const QStringList l = Indice(destino);
  ASSERT_EQ(l.size(), 8);
  EXPECT_EQ(l.mid(2, 2), QStringList({"01GEN22.MDB", "01=GEN22.MDB.001"}));
  EXPECT_EQ(l.mid(5), QStringList({"SHA256:GEN22.MDB.001=" + Sha256(general), "SHA256:GEN22.MDB=" + Sha256(general), ""}));
  // On restore, a database another user holds stops the whole restore: the other one alone
  // would pair one office's register with another's details. Nothing is saved or replaced.
  BasesReales();
  CopiarEnCarpeta();
  CambiarDatos();
  prueba::FicheroRetenido retenido(RutaDatos + "GEN22.MDB");
  prueba::Guion guion;
  guion.MensajeQueContiene("utilizado por otro usuario", rb::Cancelar);
  guion.Mensaje("La base de datos " + RutaDatos + "GEN22.MDB está siendo utilizada por otro usuario.\n\n"
                "No se ha restaurado nada.");
  Restaurar(guion, true);
  EXPECT_FALSE(guion.Pendiente());
  retenido.Soltar();
  EsperarDatosCambiados();
  EXPECT_TRUE(QDir(RutaDatos + "Seguridad/").entryList(QDir::Files).isEmpty())
      << "no copy of the databases was saved";
}

// What a backup stopped part-way over an earlier one in the same folder used to leave: the new
// index with pieces of both backups, of the same lengths. Their checksums refuse the mix before
// the data folder is touched.
TEST_F(CopiaPiezasTest, AMixOfTwoBackupsIsRefused) {
  const QStringList piezas{"GEN22.MDB.001", "KWO22.Mdb.001", "KWO22.Mdb.002", "KWO22.Mdb.003"};
  const QString anterior = entorno.Raiz() + "anterior/", nueva = entorno.Raiz() + "nueva/";
  const auto guardar = [](const QString& de, const QString& a) {
    QDir().mkpath(a);
    for (const QString& f : QDir(de).entryList(QDir::Files)) {
      QFile::remove(a + f);
      QFile::copy(de + f, a + f);
    }
  };
  BasesReales(1);
  CopiarEnCarpeta();
  guardar(destino, anterior);
  // The same databases with other rows of the same lengths.
  BasesReales(7);
  CopiarEnCarpeta();
  guardar(destino, nueva);
  ASSERT_EQ(Tamanos(anterior, piezas), Tamanos(nueva, piezas));
  struct Caso {
    const char* que;
    QStringList deLaAnterior;
    QString base, pieza;
  };
  const Caso casos[] = {
      {"the later pieces of the earlier backup", {"KWO22.Mdb.002", "KWO22.Mdb.003"}, "KWO22.Mdb", "KWO22.Mdb.002"},
      {"the register of the earlier backup", {"GEN22.MDB.001"}, "GEN22.MDB", "GEN22.MDB.001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    guardar(nueva, destino);
    for (const QString& p : c.deLaAnterior) {
      QFile::remove(destino + p);
      QFile::copy(anterior + p, destino + p);
    }
    CambiarDatos();
    prueba::Guion guion;
    guion.Mensaje("No se ha podido reconstruir la base de datos " + c.base + " con las piezas de la copia: la pieza " +
                  c.pieza + " no pertenece a esta copia o está dañada.\n\nNo se ha restaurado nada.");
    Restaurar(guion, true);
    EXPECT_FALSE(guion.Pendiente());
    EsperarDatosCambiados();
  }
  // Whole, the new backup restores.
  guardar(nueva, destino);
  prueba::Guion guion;
  guion.Mensaje(kFinRestaurar);
  Restaurar(guion);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "GEN22.MDB"), general);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
}

// The same, stopped at the third diskette over an earlier backup on the same disks: the pieces
// of the earlier one are asked for again, as a wrong diskette is.
TEST_F(CopiaPiezasTest, ADiskOfAnotherBackupIsAskedForAgain) {
  BasesReales(1);
  CopiarEnCarpeta();
  BasesReales(7);
  discos.tipoUnidad = [](const QString&) { return 2; };
  {
    prueba::Guion guion;
    guion.Mensaje("Prepare 4 disquetes vacios para guardar las copias.");
    for (int n = 1; n <= 2; ++n) guion.Mensaje(QString("Inserte el disquete %1 en la unidad ").arg(n) + destino);
    guion.Mensaje("Inserte el disquete 3 en la unidad " + destino, rb::Cancelar);
    FicheroSeparar f(nullptr, discos);
    f.FijarDestino(destino);
    f.OpSeparar();
    EXPECT_FALSE(guion.Pendiente());
  }
  CambiarDatos();
  prueba::Guion guion;
  for (int n = 1; n <= 3; ++n) guion.Mensaje(QString("Inserte el disquete %1 en la unidad ").arg(n) + destino);
  guion.Mensaje("El fichero " + destino + "KWO22.Mdb.002 del disquete 3 no pertenece a esta copia de seguridad.");
  guion.Mensaje("Inserte el disquete 3 en la unidad " + destino, rb::Cancelar);
  Restaurar(guion);
  EXPECT_FALSE(guion.Pendiente());
  EsperarDatosCambiados();
}

// A backup made before the checksums (its index ends with the piece lines) is restored when the
// databases joined from it open and pass the integrity check, and refused otherwise.
TEST_F(CopiaPiezasTest, ABackupWithoutChecksumsIsRestoredOnlyWhenItsDatabasesAreSound) {
  BasesReales();
  CopiarEnCarpeta();
  prueba::Entorno::Escribir(destino + "KWOSeg.Vex", (Indice(destino).mid(0, 7).join("\r\n") + "\r\n").toLatin1());
  CambiarDatos();
  {
    prueba::Guion guion;
    guion.Mensaje(kFinRestaurar);
    Restaurar(guion);
  }
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "GEN22.MDB"), general);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
  struct Caso {
    QString pieza;
    QByteArray contenido;
    QString motivo;
  };
  const Caso casos[] = {
      {"GEN22.MDB.001", Contenido(general.size(), 9), "GEN22.MDB con las piezas de la copia: no se abre como base de datos ("},
      {"KWO22.Mdb.002", Contenido(1376214, 9), "KWO22.Mdb con las piezas de la copia: no supera la comprobación de integridad ("},
      {"KWO22.Mdb.001", detalle.left(1376214 - 5),
       "KWO22.Mdb con las piezas de la copia: sus piezas no tienen la longitud que deben."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pieza.toStdString());
    const QByteArray buena = prueba::Entorno::Leer(destino + c.pieza);
    prueba::Entorno::Escribir(destino + c.pieza, c.contenido);
    CambiarDatos();
    prueba::Guion guion;
    guion.MensajeQueContiene("No se ha podido reconstruir la base de datos " + c.motivo);
    Restaurar(guion, true);
    EXPECT_FALSE(guion.Pendiente());
    EsperarDatosCambiados();
    prueba::Entorno::Escribir(destino + c.pieza, buena);
  }
}

TEST_F(CopiaPiezasTest, AnIndexWhoseChecksumsAreNotWholeIsRefused) {
  BasesReales();
  CopiarEnCarpeta();
  const QStringList buenas = Indice(destino);
  ASSERT_EQ(buenas.size(), 15);
  const QString ceros(64, u'0');
  struct Caso {
    const char* que;
    std::function<void(QStringList&)> cambio;
  };
  const Caso casos[] = {
      {"a checksum missing", [](QStringList& l) { l.removeAt(9); }},
      {"the generation missing", [](QStringList& l) { l.removeAt(7); }},
      {"two generations", [](QStringList& l) { l.insert(8, l[7]); }},
      {"a piece line after the checksums", [](QStringList& l) { l.insert(14, "05=KWO22.Mdb.004"); }},
      {"a checksum of a file the backup does not hold",
       [&](QStringList& l) { l.insert(14, "SHA256:KWO22.Mdb.004=" + ceros); }},
      {"a checksum twice", [](QStringList& l) { l.insert(14, l[8]); }},
      {"a checksum that is none", [](QStringList& l) { l[8] = "SHA256:GEN22.MDB.001=xyz"; }},
      {"a blank line among them", [](QStringList& l) { l.insert(10, ""); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    QStringList l = buenas;
    c.cambio(l);
    prueba::Entorno::Escribir(destino + "KWOSeg.Vex", l.join("\r\n").toLatin1());
    CambiarDatos();
    prueba::Guion guion;
    guion.Mensaje("El fichero de control de la copia de seguridad está incompleto o dañado.\n\nNo se ha restaurado nada.");
    Restaurar(guion);
    EXPECT_FALSE(guion.Pendiente());
    EsperarDatosCambiados();
  }
  // A line of a key added later is passed over.
  QStringList l = buenas;
  l.insert(14, "Comentario=de otra versión");
  prueba::Entorno::Escribir(destino + "KWOSeg.Vex", l.join("\r\n").toLatin1());
  prueba::Guion guion;
  guion.Mensaje(kFinRestaurar);
  Restaurar(guion);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
}

TEST_F(CopiaPiezasTest, ABackupRemovesWhatAStoppedOneLeftAndNothingElse) {
  CopiarEnCarpeta();
  const QString preparada = destino + ".KWOSeg.Vex.0123456789abcdef0123456789abcdef/";
  prueba::Entorno::Escribir(preparada + "GEN22.MDB.001", "a medias");
  prueba::Entorno::Escribir(destino + ".KWO22.Mdb.002.vextmp-AbC123", "a medias");
  prueba::Entorno::Escribir(destino + "notas.txt", "del usuario");
  prueba::Entorno::Escribir(destino + ".KWOSeg.Vex.otra", "del usuario");
  CopiarEnCarpeta();
  EXPECT_EQ(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList({".KWOSeg.Vex.otra", "GEN22.MDB.001", "KWO22.Mdb.001", "KWO22.Mdb.002", "KWO22.Mdb.003",
                         "KWOSeg.Vex", "notas.txt"}));
}

// A restore stopped at any step of putting the databases in place, and the next start's
// TerminarRestauracion: before the journal the old pair stays; after it the restored pair is
// put in place, the old one's SQLite journal going with it, never beside a restored file.
class RestauracionInterrumpida : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    IdAplicacion = "KWO22";
    NombreBDGeneral = "GEN22.MDB";
    t = CarpetaRestauracion(RutaDatos);
  }
  static void Poner(const QString& ruta, const QByteArray& contenido) { prueba::Entorno::Escribir(ruta, contenido); }
  static void Mover(const QString& de, const QString& a) {
    QDir().mkpath(QFileInfo(a).absolutePath());
    ASSERT_TRUE(QFile::rename(de, a)) << de.toStdString();
  }
  QByteArray Leer(const char* nombre) const { return prueba::Entorno::Leer(RutaDatos + nombre); }
  bool Hay(const char* nombre) const { return QFileInfo::exists(RutaDatos + nombre); }

  QString t;
};

TEST_F(RestauracionInterrumpida, EveryStepIsFinishedOrLeftAsItWas) {
  // The steps of a restore, in order; a stop comes after any number of them.
  const std::vector<std::function<void()>> pasos = {
      [&] { Poner(t + "restauradas/.GEN22.MDB.vextmp-aB3dE6", "nuevo G a medias"); },
      [&] { Poner(t + "restauradas/GEN22.MDB", "nuevo G"); },
      [&] { Poner(t + "restauradas/KWO22.Mdb", "nuevo K"); },
      [&] { Poner(t + "diario", "S|GEN22.MDB\r\nS|KWO22.Mdb\r\n"); },
      [&] { Mover(RutaDatos + "GEN22.MDB-journal", t + "anteriores/GEN22.MDB-journal"); },
      [&] { Mover(RutaDatos + "GEN22.MDB", t + "anteriores/GEN22.MDB"); },
      [&] { Mover(t + "restauradas/GEN22.MDB", RutaDatos + "GEN22.MDB"); },
      [&] { Mover(RutaDatos + "KWO22.Mdb", t + "anteriores/KWO22.Mdb"); },
      [&] { Mover(t + "restauradas/KWO22.Mdb", RutaDatos + "KWO22.Mdb"); },
      [&] { QFile::remove(t + "diario"); },
  };
  for (std::size_t hechos = 0; hechos <= pasos.size(); ++hechos) {
    SCOPED_TRACE(hechos);
    QDir(t).removeRecursively();
    Poner(RutaDatos + "GEN22.MDB", "viejo G");
    Poner(RutaDatos + "GEN22.MDB-journal", "diario de SQLite del viejo G");
    Poner(RutaDatos + "KWO22.Mdb", "viejo K");
    for (std::size_t i = 0; i < hechos; ++i) pasos[i]();
    const bool conDiario = hechos > 3 && hechos < pasos.size();
    EXPECT_EQ(TerminarRestauracion(RutaDatos), conDiario ? FinRestauracion::Terminada : FinRestauracion::Ninguna);
    if (hechos <= 3) {
      EXPECT_EQ(Leer("GEN22.MDB"), "viejo G");
      EXPECT_EQ(Leer("GEN22.MDB-journal"), "diario de SQLite del viejo G");
      EXPECT_EQ(Leer("KWO22.Mdb"), "viejo K");
    } else {
      EXPECT_EQ(Leer("GEN22.MDB"), "nuevo G");
      EXPECT_FALSE(Hay("GEN22.MDB-journal"));
      EXPECT_EQ(Leer("KWO22.Mdb"), "nuevo K");
    }
    EXPECT_FALSE(QFileInfo::exists(t));
    EXPECT_EQ(QDir(RutaDatos).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              hechos <= 3 ? 3 : 2);
    // Nothing is left to do at a second start.
    EXPECT_EQ(TerminarRestauracion(RutaDatos), FinRestauracion::Ninguna);
  }
}

TEST_F(RestauracionInterrumpida, ARestoredCopyLostIsUndoneAndADatabaseTheFolderLackedGoesAgain) {
  // GEN in place, its old one kept with its journal; KWO's restored copy gone.
  Poner(t + "diario", "S|GEN22.MDB\r\nS|KWO22.Mdb\r\n");
  Poner(t + "anteriores/GEN22.MDB", "viejo G");
  Poner(t + "anteriores/GEN22.MDB-journal", "diario de SQLite del viejo G");
  Poner(RutaDatos + "GEN22.MDB", "nuevo G");
  Poner(RutaDatos + "KWO22.Mdb", "viejo K");
  EXPECT_EQ(TerminarRestauracion(RutaDatos), FinRestauracion::Deshecha);
  EXPECT_EQ(Leer("GEN22.MDB"), "viejo G");
  EXPECT_EQ(Leer("GEN22.MDB-journal"), "diario de SQLite del viejo G");
  EXPECT_EQ(Leer("KWO22.Mdb"), "viejo K");
  EXPECT_FALSE(QFileInfo::exists(t));

  // The data folder had no detail database: undone, the restored one goes.
  QFile::remove(RutaDatos + "GEN22.MDB-journal");
  QFile::remove(RutaDatos + "KWO22.Mdb");
  Poner(t + "diario", "S|GEN22.MDB\r\nN|KWO22.Mdb\r\n");
  Poner(RutaDatos + "KWO22.Mdb", "nuevo K");
  EXPECT_EQ(TerminarRestauracion(RutaDatos), FinRestauracion::Deshecha);
  EXPECT_EQ(Leer("GEN22.MDB"), "viejo G");
  EXPECT_FALSE(Hay("KWO22.Mdb"));
  // Finished, it is there.
  Poner(t + "diario", "S|GEN22.MDB\r\nN|KWO22.Mdb\r\n");
  Poner(t + "restauradas/GEN22.MDB", "nuevo G");
  Poner(t + "restauradas/KWO22.Mdb", "nuevo K");
  EXPECT_EQ(TerminarRestauracion(RutaDatos), FinRestauracion::Terminada);
  EXPECT_EQ(Leer("GEN22.MDB"), "nuevo G");
  EXPECT_EQ(Leer("KWO22.Mdb"), "nuevo K");
  // A journal naming anything but the edition's databases moves nothing.
  Poner(t + "diario", "S|../GEN22.MDB\r\nS|VEX.INI\r\n");
  Poner(t + "restauradas/VEX.INI", "otro");
  EXPECT_EQ(TerminarRestauracion(RutaDatos), FinRestauracion::Ninguna);
  EXPECT_FALSE(Hay("VEX.INI"));
  EXPECT_FALSE(QFileInfo::exists(t));
}

// Start-up finishes a restore stopped half-way before the data folder is made from the
// templates (the register is missing from it then) and before the databases open.
TEST(CopiaPiezasArranque, TheStartFinishesARestoreStoppedHalfWay) {
  prueba::Entorno entorno;
  AccionesPrincipal acciones;
  jet::Workspace ws;
  FijarEspacioBD(&ws);
  const QString plantillas = QStringLiteral(VEX_BUILD_DIR "/2023/");
  for (const char* f : {"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"})
    ASSERT_TRUE(QFile::copy(plantillas + f, entorno.Edicion() + f)) << f;
  GrabarIni(FicheroIniGeneral, "General", "PathAplicacion", entorno.Programa());
  GrabarIni(FicheroIniGeneral, "General", "PathDatos", entorno.Datos());
  // Start-up and closing as the program's menu fills them.
  acciones.ArranqueDatos = [](Principal& w) {
    return ArranqueDatos(w, VentanasArranquePrograma(), CrearTablasCalculo);
  };
  acciones.CerrarBDs = [] { CerrarBDs(); };
  acciones.CerrarBDTemporal = [] { CerrarBDTemporal(); };
  // The restored pair: the register with one taxpayer more.
  const QString t = CarpetaRestauracion(entorno.Datos());
  QDir().mkpath(t + "restauradas/");
  QDir().mkpath(t + "anteriores/");
  ASSERT_TRUE(QFile::copy(plantillas + "_GEN23.MDB", t + "restauradas/GEN23.MDB"));
  ASSERT_TRUE(QFile::copy(plantillas + "_KWO23.MDB", t + "restauradas/KWO23.MDB"));
  {
    jet::Workspace otro;
    otro.OpenDatabase(t + "restauradas/GEN23.MDB").Execute("INSERT INTO Contribuyentes (Codigo, Nombre) VALUES ('R1', 'X')");
  }
  // Stopped once the old register had gone aside.
  ASSERT_TRUE(QFile::copy(plantillas + "_GEN23.MDB", t + "anteriores/GEN23.MDB"));
  ASSERT_TRUE(QFile::copy(plantillas + "_KWO23.MDB", entorno.Datos() + "KWO23.MDB"));
  prueba::Entorno::Escribir(t + "diario", "S|GEN23.MDB\r\nS|KWO23.MDB\r\n");
  {
    prueba::Guion guion;  // no box
    auto w = ArrancarPrograma(acciones);
    ASSERT_TRUE(w->isVisible());
    ASSERT_TRUE(BDGeneral.IsOpen());
    EXPECT_EQ(BDGeneral.OpenRecordset("SELECT Codigo FROM Contribuyentes WHERE Codigo = 'R1'", jet::dbOpenSnapshot)
                  .RecordCount(),
              1);
    EXPECT_FALSE(QFileInfo::exists(t));
    w->CerrarSinPreguntar();
  }
  CerrarBDs();
  BDTemporal.Close();
  BDTemporal = jet::Database();
  FijarEspacioBD(nullptr);
}

TEST_F(CopiaPiezasTest, TheFolderChooserSetsTheFolderItLeaves) {
  FicheroSeparar f(nullptr, discos);
  FicheroJuntar j(nullptr, discos);
  const QString inicial = f.Destino();
  EXPECT_EQ(inicial, j.Origen());
  GrabarIni(FicheroIniGeneral, "General", "UnidadExtraible", "/media/usb");
  EXPECT_EQ(UnidadExtraible(), "/media/usb/");
  {
    // Cancelled: the folder stays.
    prueba::Guion guion;
    guion.Formulario("SelecDir", [](QDialog& d) { d.reject(); });
    f.BuscarDestinoCopia();
    EXPECT_EQ(f.Destino(), inicial);
  }
  prueba::Guion guion;
  const auto elegir = [](const QString& carpeta) {
    return [carpeta](QDialog& d) {
      d.findChild<QLineEdit*>("Cmp")->setText(carpeta);
      d.findChild<QPushButton*>("CmOp_1")->click();
    };
  };
  guion.Formulario("SelecDir", elegir(destino + "sub"));
  guion.Formulario("SelecDir", elegir(destino));
  f.BuscarDestinoCopia();
  j.BuscarOrigenCopia();
  EXPECT_EQ(f.Destino(), destino + "sub/");
  EXPECT_EQ(j.Origen(), destino);
  EXPECT_EQ(f.Origen(), RutaDatos);
  EXPECT_EQ(j.Destino(), RutaDatos);
}

// From the menu, with the program's own databases open: they are closed while the dialog works
// (else they would be in use and left out) and open again afterwards.
TEST(CopiaPiezasMenu, TheDatabasesAreClosedWhileTheDialogWorks) {
  prueba::Entorno entorno;
  jet::Workspace ws;
  FijarEspacioBD(&ws);
  ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno));
  const QString destino = entorno.Raiz() + "copia/";
  QDir().mkpath(destino);
  {
    prueba::Guion guion;
    guion.Formulario("FicheroSeparar", [&destino](QDialog& d) {
      auto& f = static_cast<FicheroSeparar&>(d);
      f.FijarDestino(destino);
      f.OpSeparar();
    });
    guion.Mensaje(kFin);
    EXPECT_TRUE(AbrirCopiaPiezas(false));
    EXPECT_FALSE(guion.Pendiente());
  }
  const QStringList bases = BasesDeDatosCopia();
  EXPECT_EQ(prueba::Entorno::Leer(destino + bases[0] + ".001"), prueba::Entorno::Leer(RutaBDGeneral()));
  EXPECT_TRUE(QFile::exists(destino + bases[1] + ".001"));
  // Open again: the general database is in use once more.
  EXPECT_TRUE(BDGeneral.IsOpen());
  {
    prueba::Guion guion;
    guion.Formulario("FicheroJuntar", [&destino](QDialog& d) {
      auto& j = static_cast<FicheroJuntar&>(d);
      j.FijarOrigen(destino);
      j.OpUnir();
    });
    guion.Mensaje(kFinRestaurar);
    EXPECT_TRUE(AbrirCopiaPiezas(true));
    EXPECT_FALSE(guion.Pendiente());
  }
  CerrarBDs();
  FijarEspacioBD(nullptr);
}

// The edition's own entries of the main window: present only in a program that fills them.
TEST(CopiaPiezasMenu, TheEditionsEntriesArePresentOnlyWhenFilled) {
  prueba::Entorno entorno;
  AccionesPrincipal acciones;
  {
    auto w = ArrancarPrograma(acciones);
    EXPECT_EQ(w->findChild<QAction*>("MnBD_5"), nullptr);
    EXPECT_EQ(w->findChild<QAction*>("MnBD_6"), nullptr);
    EXPECT_EQ(w->LbOp(OpMenu::ActualizarManual), nullptr);
    w->CerrarSinPreguntar();
  }
  std::vector<QString> llamadas;
  bool reabiertas = true;
  acciones.CopiaSeguridad = [&] {
    llamadas.push_back("copia");
    return reabiertas;
  };
  acciones.RestaurarCopia = [&] {
    llamadas.push_back("restaurar");
    return reabiertas;
  };
  acciones.Entradas[OpMenu::ActualizarManual] = [&] { llamadas.push_back("actualizar"); };
  auto w = ArrancarPrograma(acciones);
  ASSERT_NE(w->LbOp(OpMenu::ActualizarManual), nullptr);
  EXPECT_EQ(w->LbOp(OpMenu::ActualizarManual)->text(), "Actualizar versión");
  EXPECT_TRUE(w->LbOp(OpMenu::UtilidadesBD)->isEnabled());
  w->LbOp_Click(OpMenu::ActualizarManual);
  for (const char* item : {"MnBD_5", "MnBD_6"}) {
    auto* a = w->findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item;
    EXPECT_TRUE(a->isEnabled());
    a->trigger();
  }
  EXPECT_EQ(llamadas, (std::vector<QString>{"actualizar", "copia", "restaurar"}));
  EXPECT_TRUE(w->isVisible());
  // Databases that cannot be opened again close the program.
  reabiertas = false;
  w->findChild<QAction*>("MnBD_6")->trigger();
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace vex
