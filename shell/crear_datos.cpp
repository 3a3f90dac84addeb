#include "shell/crear_datos.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "editions/edicion.h"
#include "platform/base/bloqueo.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/errores.h"
#include "shell/ficheros.h"
#include "shell/globales.h"

namespace vex {

namespace {

constexpr QFileDevice::Permissions kFicheroPrivado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kCarpetaPrivada = kFicheroPrivado | QFileDevice::ExeOwner;

[[noreturn]] void FalloSistema(int errnum, const QString& ruta) { throw Error(NumeroErrorSistema(errnum, ruta), {}, ruta); }

// The file's bytes into a new file only its owner may read and write, on the disk when this
// returns. A failure raises the system's cause (61 for a full disk); the new file is then removed.
void CopiarBytes(const QString& origen, const QString& destino) {
  const int entrada = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
  if (entrada < 0) FalloSistema(errno, origen);
  const int salida = ::open(QFile::encodeName(destino).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (salida < 0) {
    const int e = errno;
    ::close(entrada);
    FalloSistema(e, destino);
  }
  const auto fallar = [&](int e, const QString& ruta) {
    ::close(entrada);
    ::close(salida);
    QFile::remove(destino);
    FalloSistema(e, ruta);
  };
  char bloque[1 << 16];
  for (;;) {
    const ssize_t leidos = ::read(entrada, bloque, sizeof bloque);
    if (leidos < 0) {
      if (errno == EINTR) continue;
      fallar(errno, origen);
    }
    if (leidos == 0) break;
    for (ssize_t hecho = 0; hecho < leidos;) {
      const ssize_t n = ::write(salida, bloque + hecho, size_t(leidos - hecho));
      if (n < 0) {
        if (errno == EINTR) continue;
        fallar(errno, destino);
      }
      hecho += n;
    }
  }
  // A full disk may show only here (delayed allocation, a network file system).
  if (::fsync(salida) != 0) fallar(errno, destino);
  ::close(entrada);
  if (::close(salida) != 0) {
    const int e = errno;
    QFile::remove(destino);
    FalloSistema(e, destino);
  }
}

// The levels of the path (ending in "/") that do not exist, the deepest first.
QStringList NivelesQueFaltan(const QString& carpeta) {
  QStringList faltan;
  for (QString p = QDir::cleanPath(carpeta); !p.isEmpty() && !QFileInfo(p).exists(); p = QFileInfo(p).path()) {
    faltan << p;
    if (QFileInfo(p).path() == p) break;
  }
  return faltan;
}

}  // namespace

// Copies the file whole: it is written beside its destination and renamed into place, so that
// a failed copy leaves no part of a database. A template, made without a password, takes the
// office's on the way. The disk's free space is asked first, so that a full disk is told as such
// before the copy fills what is left of it.
void CopiarPlantillaBD(const QString& origen, const QString& destino, bool ponerClave,
                       const LectorEspacioLibre& espacioLibre) {
  const QFileInfo fuente(origen);
  if (!fuente.isFile()) throw Error(err::FicheroNoEncontrado, {}, origen);
  const QString carpeta = QFileInfo(destino).absolutePath() + u'/';
  const double libres = espacioLibre(carpeta);
  if (libres >= 0 && libres < double(fuente.size())) throw Error(err::DiscoLleno, {}, carpeta);
  const QString nueva = destino + QStringLiteral(".nueva");
  QFile::remove(nueva);
  CopiarBytes(origen, nueva);
  try {
    const QString clave = ponerClave ? ClaveBaseDatos() : QString();
    if (!clave.isEmpty()) {
      jet::Workspace ws;
      jet::Database db = ws.OpenDatabase(nueva, true);
      db.NewPassword({}, clave);
      db.Close();
    }
    QFile::setPermissions(nueva, kFicheroPrivado);
    if (!QFile::rename(nueva, destino))
      throw Error(QFileInfo::exists(destino) ? err::FicheroYaExiste : err::ErrorAccesoRuta, {}, destino);
  } catch (...) {
    QFile::remove(nueva);
    throw;
  }
}

QString CarpetaEdicion() { return RutaAplicacion + EdicionActual().Campana() + u'/'; }

bool CrearPathDatos(const QString& carpeta, const LectorEspacioLibre& espacioLibre) {
  const Edicion& ed = EdicionActual();
  if (!QFileInfo(CarpetaEdicion()).isDir()) {
    MsgBox(QStringLiteral("Faltan algunos ficheros necesarios para el buen funcionamineto del programa.") + "\n" +
               QStringLiteral("Se recomienda reinstalar la Aplicación."),
           mb::OK);
    return false;
  }
  const QStringList nuevos = NivelesQueFaltan(carpeta);
  if (!nuevos.isEmpty()) {
    if (!CrearDirectorio(carpeta)) return false;
    // A data folder this start makes is its owner's only; one that was there keeps its mode.
    QFile::setPermissions(nuevos.first(), kCarpetaPrivada);
  }
  QStringList copiadas;  // the databases this call put in the folder
  QString actual;        // the database being made, for the report
  try {
    const QString general = carpeta + NombreBDGeneral;
    if (!QFileInfo::exists(general)) {
      actual = general;
      const QString anterior = carpeta + QStringLiteral("GEN") + ed.SufijoAnterior() + QStringLiteral(".MDB");
      const QString marca = DirectorioSistema() + QStringLiteral("VEX") + ed.Campana() + QStringLiteral(".DLL");
      // The previous edition's register carries over, unless the office asked for a fresh one.
      if (QFileInfo::exists(anterior) && !QFileInfo::exists(marca))
        CopiarPlantillaBD(anterior, general, false, espacioLibre);
      else CopiarPlantillaBD(CarpetaEdicion() + u'_' + NombreBDGeneral, general, true, espacioLibre);
      copiadas << general;
    }
    const QString detalle = carpeta + IdAplicacion + QStringLiteral(".MDB");
    actual = detalle;
    if (!QFileInfo::exists(detalle)) {
      CopiarPlantillaBD(CarpetaEdicion() + u'_' + IdAplicacion + QStringLiteral(".MDB"), detalle, true, espacioLibre);
      copiadas << detalle;
    }
  } catch (const std::exception& e) {
    // The folder goes back to what it was: the copies this call made hold nothing typed yet (a
    // template, or last year's register, which stays), and on a full disk they take the space
    // the next attempt needs. A database that was there before is never touched; a folder this
    // call made goes when nothing else is left in it. The next start makes everything again.
    for (const QString& f : copiadas) QFile::remove(f);
    for (const QString& nivel : nuevos) QDir().rmdir(nivel);
    TratarError(QStringLiteral("Rutinas Generales"), QStringLiteral("CrearPathDatos%()"), ErrorDesde(e), actual);
    return false;
  }
  GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("PathDatos"), carpeta);
  return true;
}

}  // namespace vex
