#pragma once
// Reading, writing and testing files and drives. Files another process holds are recognised
// by the advisory locks of platform/base/bloqueo.h, which every opening here takes.
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace vex {

// Creates or replaces the file by the text's ANSI bytes followed by CR LF, as ReemplazoFichero
// does: the old file or the new one whatever stops the writer, the new one its owner's only.
// Raises vex::Error (70 when another holder has the file, 61 a full disk: the old file then
// stays as it was).
void GrabarFicheroTexto(const QString& ruta, const QString& texto);
// The same with the text's ANSI bytes, nothing added.
void GrabarFicheroBinario(const QString& ruta, const QString& texto);
// The whole file, one character per byte (Windows-1252); empty on any error.
QString LeerFicheroCompleto(const QString& ruta);

// True when the file opens for reading, or when only another holder's lock stops it.
bool ExisteFichero(const QString& ruta);
// The error number of an exclusive read-write opening: 0 when the file is free or missing
// (a missing file is not created). A missing folder (76) is told to the user; a file another
// holder has (70) asks Retry/Cancel; anything else goes to the common error report.
int FicheroEnUso(const QString& ruta);

// True when a file can be created in the folder (a path ending in "/"); tells the user why not.
bool DisquetePreparado(const QString& carpeta);

// The bytes free to the user on the file system that holds the folder; -1 (reported) when it
// cannot be reached.
double EspacioLibreEnDisco(const QString& carpeta);
// What reads a folder's free bytes: EspacioLibreEnDisco where the program runs; tests give their
// own to stand for a full disk.
using LectorEspacioLibre = std::function<double(const QString& carpeta)>;

// Drive types: 2 removable, 3 fixed, 4 network, -1 anything else (also a missing path).
int TipoUnidad(const QString& raiz);
// What reads a folder's drive type: TipoUnidad where the program runs; tests give their own to
// stand for a diskette or a network drive.
using LectorTipoUnidad = std::function<int(const QString& carpeta)>;
// The drive type of a file-system type as the system names it (QStorageInfo::fileSystemType):
//  - network (4): nfs, nfs4, cifs, smb3, smbfs, ncpfs, afs, ceph, glusterfs, lustre, 9p and
//    the FUSE network file systems (fuse.sshfs, fuse.rclone, fuse.davfs, fuse.s3fs,
//    fuse.glusterfs, fuse.gvfsd-fuse);
//  - removable (2): the FAT family of floppies, memory sticks and cards (vfat, msdos, fat,
//    exfat);
//  - fixed (3): the disk file systems (ext2, ext3, ext4, xfs, btrfs, f2fs, jfs, reiserfs, zfs,
//    nilfs2, bcachefs, ntfs, ntfs3, fuseblk, hfsplus, apfs) and overlay (a container's root);
//  - -1: everything else, among them optical discs (iso9660, udf) and RAM disks (tmpfs, ramfs),
//    which were types of their own.
int TipoUnidadSegunSistema(QByteArrayView tipo);

}  // namespace vex
