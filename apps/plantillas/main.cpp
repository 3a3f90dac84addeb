// Usage: Plantillas <edition folder> [fiscal year]
// Writes the edition's (the newest one's, or that fiscal year's) empty general template "_GEN<suffix>.MDB", its empty detail template
// "_" + IdAplicacion + ".MDB" and the legal database "_LEGAL<suffix>.MDB", from the edition's
// catalogue. They are made through the database layer, whose collation they need, and without
// a password: a data folder's copies take the office's (CrearPathDatos).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "editions/catalogo/catalogo.h"
#include "editions/edicion.h"
#include "platform/jet/dao.h"

namespace {

// A value of a legal data file as its column stores it: amounts written with a point.
vex::jet::Valor ValorColumna(const vex::TablaEdicion& t, const QString& columna, const QString& texto) {
  if (texto.isEmpty()) return {};
  const vex::ColumnaTabla* c = t.Columna(columna);
  if (c && c->tipo == QLatin1String("CURRENCY")) {
    bool ok = false;
    const double d = texto.toDouble(&ok);
    if (!ok) throw std::runtime_error(("importe no válido en " + t.nombre + "." + columna + ": " + texto).toStdString());
    return vex::Currency::DesdeDouble(d);
  }
  return texto;
}

void Crear(const vex::CatalogoEdicion& cat, vex::BaseDatos base, const QString& ruta) {
  // Built beside the target and put in place whole, so that a failed run leaves no half file.
  const QString nueva = ruta + ".nueva";
  QFile::remove(nueva);
  {
    vex::jet::Workspace ws;
    vex::jet::Database db = ws.CreateDatabase(nueva);
    for (const QString& s : vex::SentenciasEsquema(cat, base)) db.Execute(s);
    if (base == vex::BaseDatos::Legal)
      for (const vex::FilaLegal& f : cat.FilasLegales()) {
        const vex::TablaEdicion* t = cat.Tabla(base, f.tabla);
        QStringList nombres, marcas;
        vex::jet::Parametros valores;
        for (qsizetype i = 0; i < f.columnas.size(); ++i) {
          nombres << "[" + f.columnas[i] + "]";
          marcas << "?";
          valores.push_back(ValorColumna(*t, f.columnas[i], f.valores[i]));
        }
        db.Execute("INSERT INTO [" + f.tabla + "] (" + nombres.join(", ") + ") VALUES (" + marcas.join(", ") + ")",
                   valores);
      }
    db.Close();
  }
  QFile::remove(ruta);
  if (!QFile::rename(nueva, ruta)) throw std::runtime_error(("no se pudo escribir " + ruta).toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const vex::Edicion* edicion = argc == 3 ? vex::EdicionDeEjercicio(std::atoi(argv[2])) : &vex::EdicionActual();
  if ((argc != 2 && argc != 3) || !edicion) {
    std::fprintf(stderr, "uso: Plantillas <carpeta de la edición> [ejercicio]\n");
    return 2;
  }
  const vex::Edicion& ed = *edicion;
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
