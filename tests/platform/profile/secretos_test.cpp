// The protected settings' store: private to its owner, never the settings file.
#include <sys/stat.h>

#include <QFile>

#include "platform/profile/perfil.h"
#include "platform/profile/secretos.h"
#include "tests/support/entorno.h"

namespace vex {
namespace {

using Secretos = prueba::ConEntorno;

mode_t Modo(const QString& ruta) {
  struct stat st {};
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(Secretos, KeptInAPrivateFileOfTheirOwn) {
  EXPECT_EQ(secretos::Leer("ClaveBaseDatos"), std::nullopt);
  ASSERT_TRUE(secretos::Escribir("ClaveBaseDatos", "ab=c;d\n é"));
  ASSERT_TRUE(secretos::Escribir("ClaveFtp", "ftp"));
  EXPECT_EQ(secretos::Leer("clavebasedatos"), QString("ab=c;d\n é"));
  EXPECT_EQ(secretos::Leer("ClaveFtp"), QString("ftp"));
  EXPECT_EQ(secretos::Fichero(), entorno.Windows() + "VEX.SECRETOS");
  EXPECT_EQ(Modo(secretos::Fichero()), 0600u);
  EXPECT_FALSE(prueba::Entorno::Leer(secretos::Fichero()).contains("ab=c"));  // encoded, not as typed
  EXPECT_FALSE(QFile::exists(entorno.Ini()));
  // Replaced and removed.
  ASSERT_TRUE(secretos::Escribir("ClaveBaseDatos", "otra"));
  EXPECT_EQ(secretos::Leer("ClaveBaseDatos"), QString("otra"));
  ASSERT_TRUE(secretos::Escribir("ClaveBaseDatos", {}));
  EXPECT_EQ(secretos::Leer("ClaveBaseDatos"), std::nullopt);
  EXPECT_EQ(secretos::Leer("ClaveFtp"), QString("ftp"));
  EXPECT_EQ(Modo(secretos::Fichero()), 0600u);
}

TEST_F(Secretos, AFileOthersCanReadIsNotUsed) {
  ASSERT_TRUE(secretos::Escribir("ClaveBaseDatos", "abcde"));
  ASSERT_EQ(::chmod(QFile::encodeName(secretos::Fichero()).constData(), 0644), 0);
  EXPECT_EQ(secretos::Leer("ClaveBaseDatos"), std::nullopt);
  EXPECT_FALSE(secretos::Escribir("ClaveBaseDatos", "otra"));
}

}  // namespace
}  // namespace vex
