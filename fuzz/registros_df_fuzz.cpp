// The load of a fiscal-data file as the import reads it: every line of the file, for either
// holder, for a code that exists and for a new one. A record always begins "2" or "3" and its
// type is a part of its line.
#include <cstdlib>

#include "agency/registros_df.h"
#include "fuzz/comun.h"

using namespace vex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  const QString texto = fuzz::Ansi(datos, n);
  for (bool nuevo : {false, true}) {
    LecturaDF lectura;
    for (const QString& linea : texto.split(u'\n'))
      LeerLineaDF(linea, nuevo ? kTitularConyuge : kTitularDeclarante, nuevo, lectura);
    for (const RegistroDF& r : lectura.registros) {
      if (r.linea.isEmpty() || (r.linea[0] != u'2' && r.linea[0] != u'3')) std::abort();
      if (!r.linea.toUpper().contains(r.tipo) && !r.tipo.startsWith(u'Z')) std::abort();
    }
  }
  (void)RatornaFecha(texto.left(8));
  return 0;
}
