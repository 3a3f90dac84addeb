#include "shell/configuracion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

using prueba::Entorno;

class Configuracion : public prueba::ConEntorno {};

TEST_F(Configuracion, SettingsFileLivesInTheWindowsFolder) {
  EXPECT_EQ(DirectorioWindows(), entorno.Windows());
  EXPECT_EQ(DirectorioSistema(), entorno.Sistema());
  ASSERT_TRUE(GrabarIni("VEX.INI", "General", "PathDatos", "  /datos/  "));
  EXPECT_EQ(Entorno::Leer(entorno.Ini()), "[General]\r\nPathDatos=/datos/\r\n");
  EXPECT_EQ(LeerIni("VEX.INI", "general", "pathdatos"), "/datos/");
}

TEST_F(Configuracion, ReadingTrimsTrailingBlanksAndMissingIsEmpty) {
  Entorno::Escribir(entorno.Ini(), "[General]\r\nA=\"valor   \"\r\nB=\r\n");
  EXPECT_EQ(LeerIni("VEX.INI", "General", "A"), "valor");
  EXPECT_EQ(LeerIni("VEX.INI", "General", "B"), "");
  EXPECT_EQ(LeerIni("VEX.INI", "General", "Falta"), "");
  EXPECT_EQ(LeerIni("OTRO.INI", "General", "A"), "");
}

TEST_F(Configuracion, ShortAndLongReadsCutWhereTheirBuffersEnd) {
  const QString largo(500, u'x');
  ASSERT_TRUE(GrabarIni("VEX.INI", "General", "PathInternet", largo));
  EXPECT_EQ(LeerIni("VEX.INI", "General", "PathInternet").size(), 349);
  EXPECT_EQ(LeerIniLargo("VEX.INI", "General", "PathInternet"), largo);
}

TEST_F(Configuracion, TemporaryFolderIsPrivate) {
  const QString t = DirectorioTemporal();
  ASSERT_TRUE(t.startsWith(entorno.Temporal())) << t.toStdString();
  ASSERT_TRUE(t.endsWith('/'));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(t).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder of that name open to others is closed again before use.
  ::chmod(QFile::encodeName(t).constData(), 0777);
  EXPECT_EQ(DirectorioTemporal(), t);
  ::stat(QFile::encodeName(t).constData(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Configuracion, CrearDirectorioCreatesEachLevel) {
  const QString base = entorno.Raiz() + "uno/";
  QDir().mkpath(base);  // a first level that already exists is accepted
  EXPECT_TRUE(CrearDirectorio(base + "dos/tres/"));
  EXPECT_TRUE(QFileInfo(base + "dos/tres").isDir());
  EXPECT_TRUE(CrearDirectorio(base + "cuatro/sin_barra"));
  EXPECT_TRUE(QFileInfo(base + "cuatro").isDir());
  EXPECT_FALSE(QFileInfo(base + "cuatro/sin_barra").exists());
}

TEST_F(Configuracion, CrearDirectorioReportsFailure) {
  const QString fichero = entorno.Raiz() + "fichero";
  Entorno::Escribir(fichero, "x");
  prueba::Guion guion;
  guion.Mensaje("Se ha producido un error al intentar crear el directorio:\n\n" + fichero + "/sub/");
  EXPECT_FALSE(CrearDirectorio(fichero + "/sub/"));
}

}  // namespace
}  // namespace vex
