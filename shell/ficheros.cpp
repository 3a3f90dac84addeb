#include "shell/ficheros.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <unistd.h>

#include "platform/base/ansi.h"
#include "platform/base/bloqueo.h"
#include "platform/base/error.h"
#include "platform/ui/mensajes.h"
#include "shell/errores.h"

namespace vex {

namespace {

const QString kModulo = QStringLiteral("Rutinas Generales");

// The file replaced whole (platform/base/bloqueo.h): the new bytes go into a file beside it that
// then takes its name, so a writer stopped at any point leaves the old file or the new one, and
// a file another holder has is refused (70) before anything is written. A rename over the old
// file would cost what cutting it to nothing does: the file system writes the new file out at
// once and waits for what it still holds unwritten of the old one (a file written again soon
// after, as the declaration files of a run written twice), which is the most of writing a
// small file; the old file is swapped out and removed instead.
//
// Not synced to the disk: these files (declaration files, exports, reports) are made again
// from the databases at will, and SQLite syncs the databases' own commits; a sync per file
// would cost a run of hundreds of declaration files a disk flush each. The swap already keeps
// a killed program from leaving a mix; only a power cut right after may lose the last files
// written, which the user then writes again.
void Grabar(const QString& ruta, const QByteArray& bytes) { ReemplazarFichero(ruta, bytes, Durabilidad::Proceso); }

}  // namespace

void GrabarFicheroTexto(const QString& ruta, const QString& texto) { Grabar(ruta, AAnsi(texto) + "\r\n"); }

void GrabarFicheroBinario(const QString& ruta, const QString& texto) { Grabar(ruta, AAnsi(texto)); }

QString LeerFicheroCompleto(const QString& ruta) {
  try {
    FicheroBloqueado f(ruta, Acceso::Lectura, Reparto::Compartido);
    return DesdeAnsi(f.LeerTodo());
  } catch (const std::exception&) {
    return {};
  }
}

bool ExisteFichero(const QString& ruta) {
  const int n = ProbarApertura(ruta, Acceso::Lectura, Reparto::Compartido);
  return n == 0 || n == err::PermisoDenegado;
}

int FicheroEnUso(const QString& ruta) {
  for (;;) {
    const int n = ProbarApertura(ruta, Acceso::LecturaEscritura, Reparto::Exclusivo);
    switch (n) {
      case 0:
      case err::FicheroNoEncontrado:
        return 0;
      case err::RutaNoEncontrada:
        MsgBox("Fichero " + ruta + QStringLiteral("\n\nNo existe la partición o el fichero."));
        return n;
      case err::PermisoDenegado:
        if (MsgBox("Fichero " + ruta +
                       QStringLiteral("\n\nEn estos momentos este fichero fichero está siendo \nutilizado por otro usuario."),
                   mb::ReintentarCancelar) == rb::Reintentar)
          continue;
        return n;
      default:
        if (TratarError(kModulo, QStringLiteral("FicheroEnUso%()"), Error(n, {}, ruta), ruta) == te::Reintentar)
          continue;
        return n;
    }
  }
}

bool DisquetePreparado(const QString& carpeta) {
  const QString prueba = carpeta + QStringLiteral("__Vex__.Vex");
  try {
    Grabar(prueba, {});
    if (::unlink(QFile::encodeName(prueba).constData()) != 0)
      throw Error(NumeroErrorSistema(errno, prueba), {}, prueba);
    return true;
  } catch (const std::exception& ex) {
    const Error e = ErrorDesde(ex);
    switch (e.numero()) {
      case err::DispositivoNoPreparado:
      case err::DiscoNoPreparado:
        MsgBox(QStringLiteral("La unidad no está preparada. Falta el disquete o está defectuoso."), mb::Informacion,
               QStringLiteral("Información"));
        break;
      case err::PermisoDenegado:
        MsgBox(QStringLiteral("El disquete está protegido contra escritura."), mb::Informacion,
               QStringLiteral("Información"));
        break;
      default:
        TratarError(kModulo, QStringLiteral("DisquetePreparado%()"), e);
        break;
    }
    return false;
  }
}

double EspacioLibreEnDisco(const QString& carpeta) {
  const QStorageInfo si(carpeta);
  if (!si.isValid() || !si.isReady()) {
    const int n = QFileInfo::exists(carpeta) ? err::DispositivoNoPreparado : err::RutaNoEncontrada;
    TratarError(kModulo, QStringLiteral("EspacioLibreEnDisco#()"), Error(n, {}, carpeta));
    return -1;
  }
  const qint64 libres = si.bytesAvailable();
  // The size could not be had: the largest size the callers handle, so that nothing stops for it.
  return libres < 0 ? 2147483647.0 : double(libres);
}

int TipoUnidad(const QString& raiz) {
  const QStorageInfo si(raiz);
  return si.isValid() ? TipoUnidadSegunSistema(si.fileSystemType()) : -1;
}

int TipoUnidadSegunSistema(QByteArrayView tipo) {
  static constexpr const char* kRed[] = {"nfs",  "nfs4",      "cifs",   "smb3",  "smbfs",      "ncpfs",
                                         "afs",  "ceph",      "glusterfs", "lustre", "9p",     "fuse.sshfs",
                                         "fuse.rclone", "fuse.davfs", "fuse.s3fs", "fuse.glusterfs",
                                         "fuse.gvfsd-fuse"};
  static constexpr const char* kExtraible[] = {"vfat", "msdos", "fat", "exfat"};
  static constexpr const char* kFija[] = {"ext2", "ext3",   "ext4",     "xfs",  "btrfs",   "f2fs",
                                          "jfs",  "reiserfs", "zfs",    "nilfs2", "bcachefs", "ntfs",
                                          "ntfs3", "fuseblk", "hfsplus", "apfs", "overlay"};
  const auto en = [&](const auto& lista) {
    for (const char* t : lista)
      if (tipo == QByteArrayView(t)) return true;
    return false;
  };
  if (en(kRed)) return 4;
  if (en(kExtraible)) return 2;
  if (en(kFija)) return 3;
  return -1;
}

}  // namespace vex
