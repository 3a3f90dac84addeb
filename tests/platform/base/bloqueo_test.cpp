#include "platform/base/bloqueo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/error.h"

namespace vex {
namespace {

// Another process that takes the lock on the file and keeps it until released.
class OtroProceso {
 public:
  OtroProceso(const QString& ruta, int operacion) {
    const QByteArray nombre = QFile::encodeName(ruta);
    int listo[2], fin[2];
    if (pipe(listo) != 0 || pipe(fin) != 0) {
      ADD_FAILURE() << "pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls in the child.
      close(listo[0]);
      close(fin[1]);
      const int fd = open(nombre.constData(), O_RDWR);
      const char ok = fd >= 0 && flock(fd, operacion) == 0 ? '1' : '0';
      (void)!write(listo[1], &ok, 1);
      char c;
      (void)!read(fin[0], &c, 1);
      _exit(0);
    }
    close(listo[1]);
    close(fin[0]);
    fin_ = fin[1];
    char ok = '0';
    (void)!read(listo[0], &ok, 1);
    close(listo[0]);
    EXPECT_EQ(ok, '1') << "the other process could not take the lock";
  }
  ~OtroProceso() { Soltar(); }
  void Soltar() {
    if (pid_ <= 0) return;
    close(fin_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int fin_ = -1;
};

class Bloqueo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ruta = dir_.path() + "/GEN23.MDB";
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("datos");
  }
  QTemporaryDir dir_;
  QString ruta;
};

TEST_F(Bloqueo, ExclusiveHolderElsewhereRefusesEveryOpeningWith70) {
  OtroProceso otro(ruta, LOCK_EX);
  EXPECT_EQ(ProbarApertura(ruta, Acceso::Lectura, Reparto::Compartido), err::PermisoDenegado);
  EXPECT_EQ(ProbarApertura(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo), err::PermisoDenegado);
  try {
    FicheroBloqueado f(ruta, Acceso::Escritura, Reparto::Exclusivo, true);
    ADD_FAILURE() << "opened a file held elsewhere";
  } catch (const Error& e) {
    EXPECT_EQ(e.numero(), err::PermisoDenegado);
    EXPECT_EQ(e.fuente(), ruta);
  }
  otro.Soltar();
  EXPECT_EQ(ProbarApertura(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo), 0);
}

TEST_F(Bloqueo, SharedHolderElsewhereAdmitsReadersOnly) {
  OtroProceso otro(ruta, LOCK_SH);
  EXPECT_EQ(ProbarApertura(ruta, Acceso::Lectura, Reparto::Compartido), 0);
  EXPECT_EQ(ProbarApertura(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo), err::PermisoDenegado);
}

TEST_F(Bloqueo, TwoOpeningsOfOneProcessExcludeEachOther) {
  FicheroBloqueado a(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo);
  EXPECT_EQ(ProbarApertura(ruta, Acceso::Lectura, Reparto::Compartido), err::PermisoDenegado);
  FicheroBloqueado b = std::move(a);
  EXPECT_FALSE(a.Abierto());
  EXPECT_EQ(ProbarApertura(ruta, Acceso::Lectura, Reparto::Compartido), err::PermisoDenegado);
  b.Cerrar();
  EXPECT_EQ(ProbarApertura(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo), 0);
}

TEST_F(Bloqueo, StartedProgramsDoNotInheritTheLock) {
  FicheroBloqueado f(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo);
  QProcess hijo;
  hijo.start(QStringLiteral("cat"));
  ASSERT_TRUE(hijo.waitForStarted());
  f.Cerrar();
  EXPECT_EQ(ProbarApertura(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo), 0);
  hijo.closeWriteChannel();
  EXPECT_TRUE(hijo.waitForFinished());
}

TEST_F(Bloqueo, OpeningErrorsCarryTheProgramsNumbers) {
  const QString d = dir_.path() + "/";
  EXPECT_EQ(ProbarApertura(d + "NoHay.mdb", Acceso::Lectura, Reparto::Compartido), err::FicheroNoEncontrado);
  EXPECT_EQ(ProbarApertura(d + "NoHay/GEN23.MDB", Acceso::Lectura, Reparto::Compartido), err::RutaNoEncontrada);
  EXPECT_EQ(ProbarApertura(ruta + "/dentro", Acceso::Lectura, Reparto::Compartido), err::RutaNoEncontrada);
  EXPECT_EQ(ProbarApertura(d, Acceso::Lectura, Reparto::Compartido), err::ErrorAccesoRuta);
  EXPECT_EQ(ProbarApertura(d, Acceso::LecturaEscritura, Reparto::Exclusivo), err::ErrorAccesoRuta);
  try {
    FicheroBloqueado f(d + "NoHay/nuevo.txt", Acceso::Escritura, Reparto::Exclusivo, true);
    ADD_FAILURE() << "created a file in a missing folder";
  } catch (const Error& e) {
    EXPECT_EQ(e.numero(), err::RutaNoEncontrada);
  }
}

TEST_F(Bloqueo, WriterCreatesCutsAndReaderReadsBack) {
  const QString nuevo = dir_.path() + "/nuevo.bin";
  {
    FicheroBloqueado f(nuevo, Acceso::Escritura, Reparto::Exclusivo, true);
    f.Escribir(QByteArray("\x00\xFF\r\n", 4));
    f.Cerrar();
  }
  {
    FicheroBloqueado f(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo);
    f.Escribir("x");
    f.Cortar(1);
  }
  EXPECT_EQ(FicheroBloqueado(nuevo, Acceso::Lectura, Reparto::Compartido).LeerTodo(), QByteArray("\x00\xFF\r\n", 4));
  EXPECT_EQ(FicheroBloqueado(ruta, Acceso::Lectura, Reparto::Compartido).LeerTodo(), "x");
}

TEST(NumeroErrorSistema, Mapping) {
  const QString aqui = QDir::tempPath() + "/x";
  const std::pair<int, int> casos[] = {
      {EWOULDBLOCK, 70}, {EROFS, 70}, {ETXTBSY, 70}, {EACCES, 75}, {EPERM, 75}, {EISDIR, 75},
      {ENOTDIR, 76},     {ENOSPC, 61}, {EDQUOT, 61}, {ENOMEDIUM, 71}, {ENXIO, 68}, {ENODEV, 68},
      {ENAMETOOLONG, 52}, {EIO, 57},  {0, 0}};
  for (const auto& [e, n] : casos) EXPECT_EQ(NumeroErrorSistema(e, aqui), n) << e;
  EXPECT_EQ(NumeroErrorSistema(ENOENT, aqui), 53);
  EXPECT_EQ(NumeroErrorSistema(ENOENT, QDir::tempPath() + "/no-existe-esta-carpeta/x"), 76);
}

}  // namespace
}  // namespace vex
