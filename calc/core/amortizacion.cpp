#include "calc/core/amortizacion.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {

// The improvement's depreciation for the days from its date to the end of the year; nothing
// when it has no amount or no date.
std::optional<Currency> AmortizacionMejora(const MejoraFechada& m, double tipo, int ejercicio, double proporcion) {
  if (m.importe <= Currency() || !m.fecha) return std::nullopt;
  const QDate enero(ejercicio, 1, 1);
  const int diasAno = enero.daysInYear();
  const qint64 dias = diasAno - enero.daysTo(*m.fecha);
  return RedondearImporte(double(dias) * (tipo * proporcion * m.importe.ADouble()) / diasAno);
}

// The construction share, in single precision and taken to four decimals as it is shown.
double CalcularProporcionConstruccion(Currency catastral, Currency construccion) {
  const float r = float(construccion / catastral);
  const double siete = QString::number(r, 'g', 7).toDouble();
  // Its text at four decimals read back is the nearest double to the rounded ten-thousandths:
  // below 10^11 both the count and 10,000 are exact doubles and their quotient is rounded once.
  if (std::fabs(siete) < 1e11)
    return double(EscalarDecimal(siete, 4, Redondeo::MitadAlejandoDeCero)) / 10000;
  const QString texto = FormatoNumero(siete, u"#,##0.0000");
  return NumeroDesdeTexto(texto).value_or(0);
}

// The same, kept for the last pairs met: its text's round trip costs more than the rest of the
// depreciation, and a property's pair comes again at every pass and column. A share depends on
// its pair alone, so a kept one never goes stale.
double ProporcionConstruccion(Currency catastral, Currency construccion) {
  if (catastral <= Currency()) return 0;
  struct Recuerdo {
    std::int64_t catastral = 0, construccion = 0;  // no pair has a catastral value of 0 here
    double proporcion = 0;
  };
  thread_local std::array<Recuerdo, 16> recuerdos{};
  const std::int64_t a = catastral.Diezmilesimas(), b = construccion.Diezmilesimas();
  // Amounts are mostly whole euros, multiples of 10,000: the place comes from the high bits of a
  // product that mixes every bit in.
  const std::uint64_t mezcla = (std::uint64_t(a) * 0x9E3779B97F4A7C15ULL) ^ (std::uint64_t(b) * 0xC2B2AE3D27D4EB4FULL);
  Recuerdo& r = recuerdos[std::size_t((mezcla * 0x9E3779B97F4A7C15ULL) >> 60)];
  if (r.catastral != a || r.construccion != b) r = {a, b, CalcularProporcionConstruccion(catastral, construccion)};
  return r.proporcion;
}

}  // namespace

ResultadoAmortizacion AmortizacionPropiedad(const DatosAmortizacion& d, double tipo, int ejercicio,
                                            double proporcion) {
  ResultadoAmortizacion r;
  Currency B = d.mejorasEjercicio, Z = B;
  if (d.mejorasAnteriores > Currency()) {
    B += d.mejorasAnteriores;
    Z += d.mejorasAnteriores;
  }
  const Currency P = RedondearImporte((d.gastos + d.adquisicion) * ProporcionConstruccion(d.catastral, d.construccion));

  Currency F;
  if (P + Z < d.construccion) {
    r.base = d.construccion;
    F = RedondearImporte(d.construccion * tipo);
  } else {
    r.base = B + P;
    // The dated improvements count from their dates; the full year is then the building's cost
    // and the earlier years' improvements.
    if (const auto mejora1 = AmortizacionMejora(d.mejoras[0], tipo, ejercicio, proporcion)) {
      r.mejoras = *mejora1;
      if (const auto mejora2 = AmortizacionMejora(d.mejoras[1], tipo, ejercicio, proporcion)) r.mejoras += *mejora2;
      F = RedondearImporte((P + d.mejorasAnteriores) * tipo);
    } else {
      F = RedondearImporte((P + Z) * tipo);
    }
  }

  // Days let: more than a year counts as none.
  const int diasAno = QDate(ejercicio, 1, 1).daysInYear();
  const int H = d.dias > diasAno ? 0 : d.dias;
  if (H > 0) F = RedondearImporte(F * double(H) / diasAno);

  r.normal = std::min(F, P + Z);
  return r;
}

void AmortizacionInmueble(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion) {
  auto C = [&](int casilla) -> Currency& { return e.Casillas(casilla, columna); };
  DatosAmortizacion d;
  d.dias = int(EscalarDecimal(C(casilla::INM_AMORT_DIAS).ADouble(), 0, Redondeo::MitadAPar));
  d.catastral = C(casilla::INM_AMORT_CATASTRAL);
  d.construccion = C(casilla::INM_AMORT_CATASTRAL_CONSTRUCCION);
  d.adquisicion = C(casilla::INM_AMORT_ADQUISICION);
  d.gastos = C(casilla::INM_AMORT_GASTOS);
  d.mejorasAnteriores = C(casilla::INM_AMORT_MEJORAS_ANTERIORES);
  d.mejorasEjercicio = C(casilla::INM_AMORT_MEJORAS_EJERCICIO);
  // A second improvement is read only behind a first one, as only then it counts.
  static const CamposNumerados importes("ImporteMejora%1Amor"), fechas("FechaMejora%1Amor");
  for (int n = 1; n <= 2; ++n) {
    MejoraFechada& m = d.mejoras[n - 1];
    m.importe = ImporteCampo(fila, importes[n]);
    if (m.importe > Currency()) m.fecha = FechaCampo(fila, fechas[n]);
    if (!m.fecha) break;
  }
  const ResultadoAmortizacion r = AmortizacionPropiedad(d, e.Ley().amortizacion.tipo, e.Ejercicio, proporcion);
  C(casilla::INM_AMORT_BASE) = r.base;
  C(casilla::INM_AMORTIZACION) = r.Total();
}

}  // namespace vex
