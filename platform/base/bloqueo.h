#pragma once
// Files shared between the program's processes. Every opening the program makes of a file it shares
// with other processes takes an advisory lock (flock(2)) without waiting: shared for readers,
// exclusive for a sole holder. An opening that meets another holder's lock fails at once with
// error 70, as a sharing violation does. Locks belong to the opening, not to the process, so
// two openings in one process exclude each other just as two processes do; they are not
// inherited by the programs the process starts.
#include <QByteArray>
#include <QString>

namespace vex {

enum class Acceso { Lectura, Escritura, LecturaEscritura };
enum class Reparto { Compartido, Exclusivo };

class FicheroBloqueado {
 public:
  FicheroBloqueado() = default;
  // Opens a regular file and takes its lock. Raises vex::Error with the number of
  // NumeroErrorSistema (70 when another holder's lock is in the way, 53 when the file is
  // missing, 76 when its folder is, 75 for a folder or a file that may not be opened so).
  // crear: a missing file is created; an existing one is never emptied here, so that a file
  // someone else holds cannot lose its contents (see Cortar).
  FicheroBloqueado(const QString& ruta, Acceso acceso, Reparto reparto, bool crear = false);
  FicheroBloqueado(FicheroBloqueado&& o) noexcept;
  FicheroBloqueado& operator=(FicheroBloqueado&& o) noexcept;
  FicheroBloqueado(const FicheroBloqueado&) = delete;
  FicheroBloqueado& operator=(const FicheroBloqueado&) = delete;
  ~FicheroBloqueado();

  bool Abierto() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const QString& Ruta() const { return ruta_; }

  // Cuts the file at that length (a writer does it once the lock is held).
  void Cortar(qint64 longitud);
  void Escribir(const QByteArray& datos);
  // Everything from the current position to the end.
  QByteArray LeerTodo();
  // Closes and lets the lock go; raises the error a writer's close reports.
  void Cerrar();

 private:
  int fd_ = -1;
  QString ruta_;
};

// The opening tried and let go at once: 0 when it can be had, else its error number.
int ProbarApertura(const QString& ruta, Acceso acceso, Reparto reparto);

// The program's run-time error number for a system error met on the path: 70 for a lock held
// elsewhere or a read-only file system, 53 a missing file, 76 a
// missing folder, 75 no access, 61 a full disk, 71 no medium, 68 no device, 52 a bad name,
// 57 anything else.
int NumeroErrorSistema(int errnum, const QString& ruta);

}  // namespace vex
