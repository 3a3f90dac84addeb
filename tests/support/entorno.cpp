#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editions/edicion.h"
#include "shell/globales.h"

namespace vex::prueba {

Entorno::Entorno() : raiz_(QDir(dir_.path()).absolutePath() + "/") {
  for (const QString& d : {Programa(), Edicion(), Windows(), Sistema(), Temporal()}) QDir().mkpath(d);
  const std::pair<const char*, QString> vars[] = {
      {"VEX_WINDOWS_DIR", Windows()}, {"VEX_SYSTEM_DIR", Sistema()}, {"TMPDIR", Temporal()}};
  for (const auto& [nombre, valor] : vars) {
    previas_[nombre] = qEnvironmentVariableIsSet(nombre) ? std::optional(qgetenv(nombre)) : std::nullopt;
    qputenv(nombre, QFile::encodeName(valor));
  }
  rutaAplicacion_ = RutaAplicacion;
  rutaDatos_ = RutaDatos;
  RutaAplicacion = Programa();
  RutaDatos = Datos();
  IdAplicacion = EdicionActual().IdAplicacion();
  NombreBDGeneral = "GEN" + EdicionActual().Sufijo() + ".MDB";
}

Entorno::~Entorno() {
  for (const auto& [nombre, valor] : previas_) {
    if (valor) qputenv(nombre.constData(), *valor);
    else qunsetenv(nombre.constData());
  }
  RutaAplicacion = rutaAplicacion_;
  RutaDatos = rutaDatos_;
  FormResult.clear();
  ResultadoDialogo.clear();
}

QString Entorno::Edicion() const { return Programa() + EdicionActual().Campana() + "/"; }

void Entorno::Escribir(const QString& ruta, const QByteArray& contenido) {
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ADD_FAILURE() << "cannot write " << ruta.toStdString();
    return;
  }
  f.write(contenido);
}

QString Entorno::Script(const QString& nombre, const QByteArray& cuerpo) const {
  const QString ruta = Temporal() + nombre;
  Escribir(ruta, "#!/bin/sh\n" + cuerpo + "\n");
  QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return ruta;
}

QByteArray Entorno::Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace vex::prueba
