// The backup of the databases in pieces and its restore.
#include "shell/copia_piezas.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <numeric>

#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/ficheros.h"
#include "shell/globales.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/principal.h"
#include <QAction>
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
    TipoUnidadCopiaPrueba = nullptr;
    EspacioLibrePrueba = nullptr;
    IdAplicacion = "KWO22";
    NombreBDGeneral = "GEN22.MDB";
    destino = entorno.Raiz() + "copia/";
    QDir().mkpath(destino);
    general = Contenido(1000000, 1);
    detalle = Contenido(3000000, 2);
    prueba::Entorno::Escribir(RutaDatos + "GEN22.MDB", general);
    prueba::Entorno::Escribir(RutaDatos + "KWO22.Mdb", detalle);
  }
  void TearDown() override {
    TipoUnidadCopiaPrueba = nullptr;
    EspacioLibrePrueba = nullptr;
  }
  // A backup into the destination folder, on a fixed drive.
  void CopiarEnCarpeta() {
    prueba::Guion guion;
    guion.Mensaje(kFin);
    FicheroSeparar f;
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
    FicheroJuntar j;
    j.FijarOrigen(destino);
    j.GuardarCopia(guardar);
    j.OpUnir();
  }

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
  EXPECT_EQ(l.size(), 8);  // the last line ends in CR LF too
  EXPECT_EQ(l[7], "");
  EXPECT_EQ(Tamanos(destino, {"GEN22.MDB.001", "KWO22.Mdb.001", "KWO22.Mdb.002", "KWO22.Mdb.003"}),
            (std::vector<qint64>{1000000, 1376214, 1376214, 247572}));
  EXPECT_EQ(prueba::Entorno::Leer(destino + "GEN22.MDB.001"), general);
  EXPECT_EQ(prueba::Entorno::Leer(destino + "KWO22.Mdb.001") + prueba::Entorno::Leer(destino + "KWO22.Mdb.002") +
                prueba::Entorno::Leer(destino + "KWO22.Mdb.003"),
            detalle);
  // Nothing is left under a temporary name.
  EXPECT_EQ(QDir(destino).entryList(QDir::Files).size(), 5);
}

TEST_F(CopiaPiezasTest, RefusedOriginsAndDestinations) {
  {
    // A network, an optical or an unknown drive.
    for (int tipo : {4, 5, -1}) {
      TipoUnidadCopiaPrueba = [tipo](const QString&) { return tipo; };
      prueba::Guion guion;
      guion.MensajeQueContiene("La partición Destino ha de ser una unidad propia de este equipo.");
      guion.MensajeQueContiene("La partición origen ha de ser una unidad propia de este equipo.");
      FicheroSeparar f;
      f.FijarDestino(destino);
      f.OpSeparar();
      FicheroJuntar j;
      j.FijarOrigen(destino);
      j.OpUnir();
    }
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());
  }
  TipoUnidadCopiaPrueba = nullptr;
  QFile::remove(RutaDatos + "GEN22.MDB");
  prueba::Guion guion;
  guion.MensajeQueContiene("La partición Origen de los datos es incorrecta");
  guion.Mensaje("En la partición origen no se encuentra la copia de seguridad.");
  FicheroSeparar f;
  f.FijarDestino(destino);
  f.OpSeparar();
  FicheroJuntar j;
  j.FijarOrigen(destino);
  j.OpUnir();
  EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());
}

TEST_F(CopiaPiezasTest, RemovableDisksArePromptedOneByOneAndTheirRoomChecked) {
  TipoUnidadCopiaPrueba = [](const QString&) { return 2; };
  // The first disk is short of room for the first piece and the index once.
  int consultas = 0;
  EspacioLibrePrueba = [&consultas](const QString&) { return ++consultas == 1 ? 1000000.0 : 1400000.0; };
  prueba::Guion guion;
  guion.Mensaje("Prepare 4 disquetes vacios para guardar las copias.");
  guion.Mensaje("Inserte el disquete 1 en la unidad " + destino);
  guion.Mensaje("Falta espacio en el disquete para hacer la Copia de Seguridad.");
  for (int n = 1; n <= 4; ++n) guion.Mensaje(QString("Inserte el disquete %1 en la unidad ").arg(n) + destino);
  guion.Mensaje(kFin);
  FicheroSeparar f;
  f.FijarDestino(destino);
  f.OpSeparar();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(QDir(destino).entryList(QDir::Files).size(), 5);
}

TEST_F(CopiaPiezasTest, ARoomTestAgainstThePieceItselfRefusesAPieceBiggerThanTheOldThreshold) {
  TipoUnidadCopiaPrueba = [](const QString&) { return 2; };
  // 1,300,000 bytes free used to pass; the 1,376,214-byte piece does not fit: asked again.
  int consultas = 0;
  EspacioLibrePrueba = [&consultas](const QString&) { return ++consultas == 2 ? 1300000.0 : 1400000.0; };
  prueba::Guion guion;
  guion.Mensaje("Prepare 4 disquetes vacios para guardar las copias.");
  guion.Mensaje("Inserte el disquete 1 en la unidad " + destino);
  guion.Mensaje("Inserte el disquete 2 en la unidad " + destino);
  guion.Mensaje("Falta espacio en el disquete para hacer la Copia de Seguridad.");
  guion.Mensaje("Inserte el disquete 2 en la unidad " + destino);
  guion.Mensaje("Inserte el disquete 3 en la unidad " + destino, rb::Cancelar);
  FicheroSeparar f;
  f.FijarDestino(destino);
  f.OpSeparar();
  EXPECT_FALSE(guion.Pendiente());
  // Cancel at the third disk: the index and the first two pieces, no closing message.
  EXPECT_EQ(QDir(destino).entryList(QDir::Files),
            QStringList({"GEN22.MDB.001", "KWO22.Mdb.001", "KWOSeg.Vex"}));
}

TEST_F(CopiaPiezasTest, CancelBeforeTheDisksLeavesTheDestinationUntouched) {
  TipoUnidadCopiaPrueba = [](const QString&) { return 2; };
  prueba::Guion guion;
  guion.Mensaje("Prepare 4 disquetes vacios para guardar las copias.", rb::Cancelar);
  FicheroSeparar f;
  f.FijarDestino(destino);
  f.OpSeparar();
  EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty());
  // The pieces and the index wait in the temporary folder.
  EXPECT_TRUE(QFile::exists(DirectorioTemporal() + "KWOSeg.Vex"));
  EXPECT_EQ(f.Piezas().size(), 4u);
}

TEST_F(CopiaPiezasTest, RestoreGivesTheSameBytesAndKeepsStampedCopies) {
  CopiarEnCarpeta();
  CambiarDatos();
  prueba::Guion guion;
  guion.MensajeQueContiene("Las bases de datos que existían en destino antes de");
  guion.Mensaje(kFinRestaurar);
  Restaurar(guion, true);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "GEN22.MDB"), general);
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
  const QString aviso = guion.Vistas().at(0).texto;
  const QStringList copias = QDir(DirectorioTemporal()).entryList({"*.MDB.2*", "*.Mdb.2*"}, QDir::Files);
  ASSERT_EQ(copias.size(), 2) << copias.join(",").toStdString();
  for (const QString& c : copias) {
    EXPECT_TRUE(aviso.contains("\n" + c)) << aviso.toStdString();
    EXPECT_EQ(c.section('.', 2).size(), 14) << c.toStdString();  // yyyymmddhhmmss
  }
  EXPECT_TRUE(aviso.contains(DirectorioTemporal()));
  EXPECT_EQ(prueba::Entorno::Leer(DirectorioTemporal() + copias.filter("GEN22").at(0)), "otra general");
  EXPECT_EQ(QDir(RutaDatos).entryList(QDir::Files), QStringList({"GEN22.MDB", "KWO22.Mdb"}));
}

TEST_F(CopiaPiezasTest, RestoreIntoAnEmptyDataFolderWithoutCopies) {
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

TEST_F(CopiaPiezasTest, AnotherOriginFolderIsAskedAbout) {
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
  CopiarEnCarpeta();
  CambiarDatos();
  TipoUnidadCopiaPrueba = [](const QString&) { return 2; };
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
  const QByteArray grande = Contenido(40 * 1024 * 1024, 3);
  prueba::Entorno::Escribir(RutaDatos + "KWO22.Mdb", grande);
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

TEST_F(CopiaPiezasTest, ADatabaseHeldByAnotherUserIsLeftOut) {
  {
    prueba::FicheroRetenido retenido(RutaDatos + "KWO22.Mdb");
    prueba::Guion guion;
    guion.MensajeQueContiene("utilizado por otro usuario", rb::Cancelar);
    guion.Mensaje(kFin);
    FicheroSeparar f;
    f.FijarDestino(destino);
    f.OpSeparar();
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(Indice(destino).mid(2), QStringList({"01GEN22.MDB", "01=GEN22.MDB.001", ""}));
  // On restore, a held database is neither saved nor replaced; the other one is.
  CopiarEnCarpeta();
  CambiarDatos();
  prueba::FicheroRetenido retenido(RutaDatos + "GEN22.MDB");
  prueba::Guion guion;
  guion.MensajeQueContiene("utilizado por otro usuario", rb::Cancelar);
  guion.MensajeQueContiene("con los siguientes nombres:\n\nKWO22.Mdb.");
  guion.MensajeQueContiene("utilizado por otro usuario", rb::Cancelar);
  guion.Mensaje(kFinRestaurar);
  Restaurar(guion, true);
  EXPECT_FALSE(guion.Pendiente());
  retenido.Soltar();
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "GEN22.MDB"), "otra general");
  EXPECT_EQ(prueba::Entorno::Leer(RutaDatos + "KWO22.Mdb"), detalle);
}

TEST_F(CopiaPiezasTest, TheFolderChooserSetsTheFolderItLeaves) {
  FicheroSeparar f;
  FicheroJuntar j;
  const QString inicial = f.Destino();
  EXPECT_EQ(inicial, j.Origen());
  GrabarIni(FicheroIniGeneral, "General", "UnidadExtraible", "/media/usb");
  EXPECT_EQ(UnidadExtraible(), "/media/usb/");
  {
    // Cancelled: the folder stays.
    prueba::Guion guion;
    guion.Formulario("SelecDir", [](QDialog&) { FormResult.clear(); });
    f.BuscarDestinoCopia();
    EXPECT_EQ(f.Destino(), inicial);
  }
  prueba::Guion guion;
  guion.Formulario("SelecDir", [this](QDialog&) { FormResult = destino + "sub"; });
  guion.Formulario("SelecDir", [this](QDialog&) { FormResult = destino; });
  f.BuscarDestinoCopia();
  j.BuscarOrigenCopia();
  EXPECT_EQ(f.Destino(), destino + "sub/");
  EXPECT_EQ(j.Origen(), destino);
  EXPECT_EQ(FormResult, "");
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
  Ganchos() = {};
  {
    auto w = ArrancarPrograma();
    EXPECT_EQ(w->findChild<QAction*>("MnBD_5"), nullptr);
    EXPECT_EQ(w->findChild<QAction*>("MnBD_6"), nullptr);
    EXPECT_EQ(w->LbOp(21), nullptr);
    w->CerrarSinPreguntar();
  }
  std::vector<QString> llamadas;
  bool reabiertas = true;
  Ganchos().CopiaSeguridad = [&] {
    llamadas.push_back("copia");
    return reabiertas;
  };
  Ganchos().RestaurarCopia = [&] {
    llamadas.push_back("restaurar");
    return reabiertas;
  };
  Ganchos().Entradas[21] = [&] { llamadas.push_back("actualizar"); };
  auto w = ArrancarPrograma();
  ASSERT_NE(w->LbOp(21), nullptr);
  EXPECT_EQ(w->LbOp(21)->text(), "Actualizar versión");
  EXPECT_TRUE(w->LbOp(20)->isEnabled());
  w->LbOp_Click(21);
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
  Ganchos() = {};
}

}  // namespace
}  // namespace vex
