#include "shell/crear_datos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editions/edicion.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/errores.h"
#include "shell/globales.h"

namespace vex {

// Copies the file whole: it is written beside its destination and renamed into place, so that
// a failed copy leaves no part of a database (the next call completes the folder). A template,
// made without a password, takes the office's on the way.
void CopiarPlantillaBD(const QString& origen, const QString& destino, bool ponerClave) {
  if (!QFileInfo(origen).isFile()) throw Error(err::FicheroNoEncontrado, {});
  const QString nueva = destino + QStringLiteral(".nueva");
  QFile::remove(nueva);
  if (!QFile::copy(origen, nueva)) throw Error(err::PermisoDenegado, {});
  try {
    QFile::setPermissions(nueva, QFile::permissions(nueva) | QFileDevice::WriteOwner);
    const QString clave = ponerClave ? ClaveBaseDatos() : QString();
    if (!clave.isEmpty()) {
      jet::Workspace ws;
      jet::Database db = ws.OpenDatabase(nueva, true);
      db.NewPassword({}, clave);
      db.Close();
    }
    if (!QFile::rename(nueva, destino)) throw Error(err::PermisoDenegado, {});
  } catch (...) {
    QFile::remove(nueva);
    throw;
  }
}

QString CarpetaEdicion() { return RutaAplicacion + EdicionActual().Campana() + u'/'; }

bool CrearPathDatos(const QString& carpeta) {
  const Edicion& ed = EdicionActual();
  if (!QFileInfo(CarpetaEdicion()).isDir()) {
    MsgBox(QStringLiteral("Faltan algunos ficheros necesarios para el buen funcionamineto del programa.") + "\n" +
               QStringLiteral("Se recomienda reinstalar la Aplicación."),
           mb::OK);
    return false;
  }
  if (!QFileInfo(carpeta).isDir() && !CrearDirectorio(carpeta)) return false;
  QString actual;  // the database being made, for the report
  try {
    const QString general = carpeta + NombreBDGeneral;
    if (!QFileInfo::exists(general)) {
      actual = general;
      const QString anterior = carpeta + QStringLiteral("GEN") + ed.SufijoAnterior() + QStringLiteral(".MDB");
      const QString marca = DirectorioSistema() + QStringLiteral("VEX") + ed.Campana() + QStringLiteral(".DLL");
      // The previous edition's register carries over, unless the office asked for a fresh one.
      if (QFileInfo::exists(anterior) && !QFileInfo::exists(marca)) CopiarPlantillaBD(anterior, general, false);
      else CopiarPlantillaBD(CarpetaEdicion() + u'_' + NombreBDGeneral, general, true);
    }
    const QString detalle = carpeta + IdAplicacion + QStringLiteral(".MDB");
    actual = detalle;
    if (!QFileInfo::exists(detalle)) CopiarPlantillaBD(CarpetaEdicion() + u'_' + IdAplicacion + QStringLiteral(".MDB"), detalle, true);
  } catch (const std::exception& e) {
    TratarError(QStringLiteral("Rutinas Generales"), QStringLiteral("CrearPathDatos%()"), ErrorDesde(e), actual);
    return false;
  }
  GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("PathDatos"), carpeta);
  return true;
}

}  // namespace vex
