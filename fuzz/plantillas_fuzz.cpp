// A page-layout template of any bytes: expanded, compacted, its key sections and parts read,
// and loaded as the printing table.
#include <QFile>
#include <vector>

#include "declfiles/plantillas.h"
#include "fuzz/comun.h"
#include "platform/base/error.h"

using namespace vex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  const QString carpeta = fuzz::Preparar();
  const QString texto = fuzz::Ansi(datos, n);
  const QString expandida = ExpandirPlantilla(texto);
  (void)CompactarPlantilla(expandida);
  std::vector<ParClave> pares;
  int encontrada = 0;
  LeerSeccionClaves(expandida, "[Pagina1]", pares, encontrada);
  QStringList partes;
  SepararCadena(texto, ";", partes, 0);
  (void)ImporteCompacto(texto);
  const QString ruta = carpeta + "100_Mat";
  {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(fuzz::Bytes(datos, n));
  }
  try {
    CargarPlantillaImpresion(ruta, 1 + int(n % 20), "100");
  } catch (const Error&) {
    // a malformed item line is the program's error, reported to the user
  }
  return 0;
}
