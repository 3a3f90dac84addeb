// Numbers, amounts and dates typed the Spanish way, and the runtime's Val.
#include "fuzz/comun.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"

using namespace vex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  const QString texto = fuzz::Ansi(datos, n);
  (void)NumeroDesdeTexto(texto);
  (void)EsNumerico(texto);
  (void)Val(texto);
  if (const auto fecha = FechaDesdeTexto(texto)) (void)FormatoFecha(*fecha, u"dd-mm-yyyy");
  std::optional<Currency> importe;
  try {
    importe = ImporteDesdeTexto(texto);
  } catch (const Error& e) {
    if (e.numero() != err::Desbordamiento) throw;  // beyond the currency's range: the runtime's error 6
  }
  if (importe) {
    (void)FormatoImporte(*importe);
    // An amount read and written back with its four decimals reads as itself.
    if (ImporteDesdeTexto(FormatoNumero(*importe, u"#,##0.0000")) != *importe) __builtin_trap();
  }
  return 0;
}
