// Usage: Plantillas <edition folder>
// Writes the edition's empty general template "_GEN<suffix>.MDB", its empty detail template
// "_" + IdAplicacion + ".MDB" and the legal database "_LEGAL<suffix>.MDB", from the edition's
// catalogue. They are made through the database layer, whose collation they need, and without
// a password: a data folder's copies take the office's (CrearPathDatos).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <exception>

#include "editions/catalogo/catalogo.h"
#include "editions/edicion.h"
#include "platform/jet/dao.h"

namespace {

void Crear(const vex::CatalogoEdicion& cat, vex::BaseDatos base, const QString& ruta) {
  // Built beside the target and put in place whole, so that a failed run leaves no half file.
  const QString nueva = ruta + ".nueva";
  QFile::remove(nueva);
  {
    vex::jet::Workspace ws;
    vex::jet::Database db = ws.CreateDatabase(nueva);
    for (const QString& s : vex::SentenciasEsquema(cat, base)) db.Execute(s);
    db.Close();
  }
  QFile::remove(ruta);
  if (!QFile::rename(nueva, ruta)) throw std::runtime_error(("no se pudo escribir " + ruta).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "uso: Plantillas <carpeta de la edición>\n");
    return 2;
  }
  const vex::Edicion& ed = vex::EdicionActual();
  const vex::CatalogoEdicion* cat = vex::CatalogoEdicion::DeEjercicio(ed.ejercicio);
  if (!cat || !cat->Errores().isEmpty()) {
    std::fprintf(stderr, "catálogo del ejercicio %d: %s\n", ed.ejercicio,
                 cat ? qPrintable(cat->Errores().join('\n')) : "no lo hay");
    return 1;
  }
  const QString carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + '/';
  QDir().mkpath(carpeta);
  try {
    Crear(*cat, vex::BaseDatos::General, carpeta + "_GEN" + ed.Sufijo() + ".MDB");
    Crear(*cat, vex::BaseDatos::Detalle, carpeta + "_" + ed.IdAplicacion() + ".MDB");
    Crear(*cat, vex::BaseDatos::Legal, carpeta + "_LEGAL" + ed.Sufijo() + ".MDB");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
