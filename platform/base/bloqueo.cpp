#include "platform/base/bloqueo.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/base/error.h"

namespace vex {

namespace {

[[noreturn]] void Lanzar(int errnum, const QString& ruta) {
  throw Error(NumeroErrorSistema(errnum, ruta), {}, ruta);
}

// Closes without losing the errno the caller is about to report.
void CerrarCallado(int fd) {
  const int e = errno;
  ::close(fd);
  errno = e;
}

}  // namespace

int NumeroErrorSistema(int errnum, const QString& ruta) {
  switch (errnum) {
    case 0: return 0;
    case EWOULDBLOCK:
    case ETXTBSY:
    case EROFS:
      return err::PermisoDenegado;
    case ENOENT:
      return QFileInfo(QFileInfo(ruta).absolutePath()).isDir() ? err::FicheroNoEncontrado : err::RutaNoEncontrada;
    case ENOTDIR:
    case ELOOP:
      return err::RutaNoEncontrada;
    case EACCES:
    case EPERM:
    case EISDIR:
      return err::ErrorAccesoRuta;
    case ENOSPC:
    case EDQUOT:
      return err::DiscoLleno;
    case ENOMEDIUM: return err::DiscoNoPreparado;
    case ENXIO:
    case ENODEV:
      return err::DispositivoNoPreparado;
    case ENAMETOOLONG:
    case EINVAL:
      return err::NumeroDeFicheroIncorrecto;
    case ENOMEM: return err::SinMemoria;
    default: return err::ErrorEntradaSalida;
  }
}

FicheroBloqueado::FicheroBloqueado(const QString& ruta, Acceso acceso, Reparto reparto, bool crear) : ruta_(ruta) {
  // O_NONBLOCK keeps a FIFO from stalling the opening; such files are refused below, and it
  // changes nothing for regular files.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  flags |= acceso == Acceso::Lectura ? O_RDONLY : acceso == Acceso::Escritura ? O_WRONLY : O_RDWR;
  if (crear) flags |= O_CREAT;
  const QByteArray nombre = QFile::encodeName(ruta);
  int fd;
  do fd = ::open(nombre.constData(), flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) Lanzar(errno, ruta);

  struct stat st;
  if (::fstat(fd, &st) != 0) {
    CerrarCallado(fd);
    Lanzar(errno, ruta);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Lanzar(S_ISDIR(st.st_mode) ? EISDIR : EACCES, ruta);
  }

  const int op = (reparto == Reparto::Exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int r;
  do r = ::flock(fd, op);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    CerrarCallado(fd);
    Lanzar(errno, ruta);
  }
  fd_ = fd;
}

FicheroBloqueado::FicheroBloqueado(FicheroBloqueado&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), ruta_(std::move(o.ruta_)) {}

FicheroBloqueado& FicheroBloqueado::operator=(FicheroBloqueado&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
    ruta_ = std::move(o.ruta_);
  }
  return *this;
}

FicheroBloqueado::~FicheroBloqueado() {
  if (fd_ >= 0) ::close(fd_);
}

void FicheroBloqueado::Cortar(qint64 longitud) {
  if (::ftruncate(fd_, off_t(longitud)) != 0) Lanzar(errno, ruta_);
}

void FicheroBloqueado::Escribir(const QByteArray& datos) {
  const char* p = datos.constData();
  qsizetype queda = datos.size();
  while (queda > 0) {
    const ssize_t n = ::write(fd_, p, size_t(queda));
    if (n < 0) {
      if (errno == EINTR) continue;
      Lanzar(errno, ruta_);
    }
    p += n;
    queda -= n;
  }
}

QByteArray FicheroBloqueado::LeerTodo() {
  QByteArray r;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Lanzar(errno, ruta_);
    }
    if (n == 0) return r;
    r.append(buf, n);
  }
}

void FicheroBloqueado::Cerrar() {
  if (fd_ < 0) return;
  // A close that fails still releases the descriptor: it is not retried.
  if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) Lanzar(errno, ruta_);
}

int ProbarApertura(const QString& ruta, Acceso acceso, Reparto reparto) {
  try {
    FicheroBloqueado f(ruta, acceso, reparto);
    return 0;
  } catch (const Error& e) {
    return e.numero();
  }
}

}  // namespace vex
