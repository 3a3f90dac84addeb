#include "tests/support/nucleo/ejecucion.h"

#include <QDir>
#include <QFile>

namespace vex::prueba {

void PrepararEjecucion(const QTemporaryDir& base) {
  for (const char* v : {"VEX_WINDOWS_DIR", "VEX_SYSTEM_DIR", "TMPDIR", "HOME", "XDG_CONFIG_HOME"}) {
    const QString d = base.path() + "/" + v + "/";
    QDir().mkpath(d);
    qputenv(v, QFile::encodeName(d));
  }
}

}  // namespace vex::prueba
