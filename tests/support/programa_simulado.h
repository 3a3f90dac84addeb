#pragma once
// A stand-in for an outside program (the PDF form filler and the like): a shell script at the
// path that writes each argument it receives, one a line, to the path + ".args".
#include <QFile>
#include <QFileInfo>

#include "shell/procesos.h"
#include "tests/support/nucleo/carpetas.h"

namespace vex::prueba {

inline QString ProgramaSimulado(const QString& ruta) {
  Carpetas::Escribir(ruta, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args.part\"\nmv \"$0.args.part\" \"$0.args\"\n");
  QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return ruta;
}

// What the stand-in received once it has run; empty when it did not run within five seconds.
inline QByteArray RecibidoPorPrograma(const QString& ruta) {
  for (int i = 0; i < 100 && !QFileInfo::exists(ruta + ".args"); ++i) EsperarSegundos(0.05);
  return Carpetas::Leer(ruta + ".args");
}

}  // namespace vex::prueba
