// The JSON reader and the treatment of the filing service's answers over any text, as it comes
// from the network; and the filing helper's command line over the same text.
#include "fuzz/comun.h"
#include "helpers/vexjson/linea_vexjson.h"
#include "platform/base/error.h"
#include "platform/json/json.h"
#include "platform/json/respuesta_presentacion.h"

using namespace vex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  const QString texto = fuzz::Utf8(datos, n);
  try {
    (void)json::LeerJson(texto);
  } catch (const Error&) {
  }
  (void)json::TratarRespuestaJSON(texto);
  (void)vexjson::LeerLineaVexJson(texto);
  return 0;
}
