// A settings file of any bytes: read, listed, written and read again.
#include <QFile>

#include "fuzz/comun.h"
#include "platform/profile/perfil.h"

using namespace vex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  const QString fichero = fuzz::Preparar() + "VEX.INI";
  {
    QFile f(fichero);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(fuzz::Bytes(datos, n));
  }
  const QStringList secciones = perfil::Secciones(fichero);
  for (const QString& s : secciones.mid(0, 8))
    for (const QString& c : perfil::Claves(fichero, s).mid(0, 8)) (void)perfil::Leer(fichero, s, c, 1 + int(n % 64));
  (void)perfil::Leer(fichero, "General", "PathDatos");
  const QString seccion = secciones.value(0, QStringLiteral("General"));
  if (perfil::Escribir(fichero, seccion, "Clave", "valor") && perfil::Leer(fichero, seccion, "Clave") != QStringLiteral("valor"))
    __builtin_trap();  // what was written must read back
  perfil::BorrarClave(fichero, seccion, "Clave");
  return 0;
}
