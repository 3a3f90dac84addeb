#include "platform/base/importes.h"

namespace vex {

Currency RedondearImporte(double importe) {
  return Currency::DesdeCentimos(EscalarDecimal(importe, 2, Redondeo::MitadAlejandoDeCero));
}

Currency RedondearImporte(Currency importe) {
  const std::int64_t v = importe.Diezmilesimas();
  std::int64_t centimos = v / 100;  // towards zero
  const std::int64_t resto = v % 100;
  if (resto >= 50) ++centimos;
  else if (resto <= -50) --centimos;
  return Currency::DesdeCentimos(centimos);
}

Currency TruncarCentimos(double importe) {
  return Currency::DesdeCentimos(EscalarDecimal(importe, 2, Redondeo::HaciaMenosInfinito));
}

}  // namespace vex
