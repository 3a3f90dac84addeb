#include "shell/copia_seguridad.h"

#include <stdio.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <vector>

#include "editions/edicion.h"
#include "platform/base/bloqueo.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/ficheros.h"
#include "shell/globales.h"
#include "shell/menu_principal.h"

namespace vex {

namespace {

// The file names as built; they are looked for without regard to case.
QStringList BasesACopiar() {
  QStringList nombres{NombreBDGeneral, IdAplicacion + QStringLiteral(".Mdb")};
  for (int i = 1; i <= 3; ++i) {
    const QString stem = LeerIni(FicheroIniGeneral, QStringLiteral("Aplicaciones"), QStringLiteral("BaseDatos%1").arg(i));
    if (!stem.isEmpty()) nombres << stem + EdicionActual().Sufijo() + QStringLiteral(".Mdb");
  }
  return nombres;
}

bool Debida(const QString& carpeta, const QDate& hoy) {
  if (!QFileInfo(carpeta).isDir()) return CrearDirectorio(carpeta);
  const QString marca = BuscarFichero(carpeta, QStringLiteral("Seguridad.Vex"));
  if (marca.isEmpty()) return true;
  return hoy.dayOfWeek() == Qt::Monday && QFileInfo(marca).lastModified().date() < hoy;
}

// An empty marker dated today.
void Marcar(const QString& carpeta, const QDate& hoy) {
  QString marca = BuscarFichero(carpeta, QStringLiteral("Seguridad.Vex"));
  if (marca.isEmpty()) marca = carpeta + QStringLiteral("Seguridad.Vex");
  QFile f(marca);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.setFileTime(QDateTime(hoy, QTime::currentTime()), QFileDevice::FileModificationTime);
}

// Whether the folder's free space cannot hold the file: a failed copy is then a full disk,
// whatever the layer below called it.
bool SinSitio(const LectorEspacioLibre& espacioLibre, const QString& carpeta, qint64 bytes) {
  const double libres = espacioLibre(carpeta);
  return libres >= 0 && libres < double(bytes);
}

// The backup folders whose failure this run has told already.
QSet<QString>& Avisadas() {
  static QSet<QString> avisadas;
  return avisadas;
}

void AvisarSinCopia(const QString& carpeta, const Error& causa) {
  PunteroNormal();
  MsgBox(QStringLiteral("No se ha podido hacer la copia de seguridad semanal de las bases de datos en:") + "\n\n" +
             carpeta + "\n\n" + QStringLiteral("Causa: ") + causa.descripcion() + "\n\n" +
             QStringLiteral("El despacho no tiene una copia de seguridad actual de sus bases de datos; se volverá a "
                            "intentar la próxima vez que se inicie el programa."),
         mb::Exclamacion, QStringLiteral("Información"));
}

}  // namespace

void CopiaSeguridadBD(const QDate& hoy, const LectorEspacioLibre& espacioLibre) {
  if (LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("CopiaSeguridadBD")).toUpper() ==
      QLatin1StringView("N"))
    return;
  const QString carpeta = RutaDatos + QStringLiteral("Seguridad/");
  if (!Debida(carpeta, hoy)) return;
  PunteroEspera();
  // Every copy is made under a name of its own first, and the copies replace last week's only
  // once all of them are whole: a backup that cannot be finished (a full disk, a database another
  // program is writing) leaves the previous one as it was, holds no half of a new one, and keeps
  // the marker, so that the next start tries again.
  struct Copia {
    QString nueva, destino;
  };
  std::vector<Copia> hechas;
  std::optional<Error> fallo;
  for (const QString& nombre : BasesACopiar()) {
    const QString origen = BuscarFichero(RutaDatos, nombre);
    if (origen.isEmpty() || !BDAccesible(origen)) continue;
    const QString destino = carpeta + QFileInfo(origen).fileName() + QStringLiteral(".Vex");
    const Copia c{destino + QStringLiteral(".nueva"), destino};
    const qint64 bytes = QFileInfo(origen).size();
    if (SinSitio(espacioLibre, carpeta, bytes)) {
      fallo = Error(err::DiscoLleno, {}, carpeta);
      break;
    }
    try {
      jet::CopiarBaseDatos(origen, c.nueva);
      hechas.push_back(c);
    } catch (const std::exception& e) {
      fallo = SinSitio(espacioLibre, carpeta, bytes) ? Error(err::DiscoLleno, {}, carpeta) : ErrorDesde(e);
      break;
    }
  }
  for (const Copia& c : hechas) {
    if (fallo) {
      QFile::remove(c.nueva);
    } else if (::rename(QFile::encodeName(c.nueva).constData(), QFile::encodeName(c.destino).constData()) != 0) {
      fallo = Error(NumeroErrorSistema(errno, c.destino), {}, c.destino);
      QFile::remove(c.nueva);
    }
  }
  PunteroNormal();
  if (!fallo) {
    Marcar(carpeta, hoy);
    Avisadas().remove(carpeta);
    return;
  }
  // Told once in a run, not again at every later try of the same folder.
  if (!Avisadas().contains(carpeta)) {
    Avisadas().insert(carpeta);
    AvisarSinCopia(carpeta, *fallo);
  }
}

}  // namespace vex
