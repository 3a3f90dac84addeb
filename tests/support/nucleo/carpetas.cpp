#include "tests/support/nucleo/carpetas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editions/edicion.h"

namespace vex::prueba {

Carpetas::Carpetas() : raiz_(QDir(dir_.path()).absolutePath() + "/") {
  for (const QString& d : {Programa(), Edicion(), Windows(), Sistema(), Temporal()}) QDir().mkpath(d);
  const std::pair<const char*, QString> vars[] = {
      {"VEX_WINDOWS_DIR", Windows()}, {"VEX_SYSTEM_DIR", Sistema()}, {"TMPDIR", Temporal()}};
  for (const auto& [nombre, valor] : vars) {
    previas_[nombre] = qEnvironmentVariableIsSet(nombre) ? std::optional(qgetenv(nombre)) : std::nullopt;
    qputenv(nombre, QFile::encodeName(valor));
  }
}

Carpetas::~Carpetas() {
  for (const auto& [nombre, valor] : previas_) {
    if (valor) qputenv(nombre.constData(), *valor);
    else qunsetenv(nombre.constData());
  }
}

QString Carpetas::Edicion() const { return Programa() + EdicionActual().Campana() + "/"; }

void Carpetas::Escribir(const QString& ruta, const QByteArray& contenido) {
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ADD_FAILURE() << "cannot write " << ruta.toStdString();
    return;
  }
  f.write(contenido);
}

QString Carpetas::Script(const QString& nombre, const QByteArray& cuerpo) const {
  const QString ruta = Temporal() + nombre;
  Escribir(ruta, "#!/bin/sh\n" + cuerpo + "\n");
  QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return ruta;
}

QByteArray Carpetas::Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace vex::prueba
