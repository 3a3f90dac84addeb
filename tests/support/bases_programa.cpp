#include "tests/support/bases_programa.h"

#include <gtest/gtest.h>

#include <QFile>

#include "shell/bases_datos.h"
#include "shell/crear_datos.h"
#include "tests/support/entorno.h"

namespace vex::prueba {

bool AbrirBasesPrograma(const Entorno& entorno, const QStringList& otros) {
  const QString edicion = QStringLiteral(VEX_BUILD_DIR "/2023/");
  for (const QString& f : QStringList{"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"} + otros)
    if (!QFile::copy(edicion + f, entorno.Edicion() + f)) {
      ADD_FAILURE() << "no copy of " << f.toStdString();
      return false;
    }
  if (!CrearPathDatos(entorno.Datos())) {
    ADD_FAILURE() << "no data folder";
    return false;
  }
  const int abiertas = AbrirBDs();
  if (abiertas != -1) {
    ADD_FAILURE() << "AbrirBDs gave " << abiertas;
    return false;
  }
  return true;
}

}  // namespace vex::prueba
