#include "shell/copia_seguridad.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "editions/edicion.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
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

}  // namespace

void CopiaSeguridadBD(const QDate& hoy) {
  if (LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("CopiaSeguridadBD")).toUpper() ==
      QLatin1StringView("N"))
    return;
  const QString carpeta = RutaDatos + QStringLiteral("Seguridad/");
  if (!Debida(carpeta, hoy)) return;
  PunteroEspera();
  // A database that cannot be copied (another program writing it, a full disk) leaves the
  // marker as it was, so the next start tries again; the others are copied all the same.
  bool todas = true;
  for (const QString& nombre : BasesACopiar()) {
    const QString origen = BuscarFichero(RutaDatos, nombre);
    if (origen.isEmpty() || !BDAccesible(origen)) continue;
    try {
      jet::CopiarBaseDatos(origen, carpeta + QFileInfo(origen).fileName() + QStringLiteral(".Vex"));
    } catch (const std::exception&) {
      todas = false;
    }
  }
  if (todas) Marcar(carpeta, hoy);
  PunteroNormal();
}

}  // namespace vex
