#include "calc/core/amortizacion.h"

#include <QDate>
#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "platform/base/importes.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {

constexpr double kTipoAmortizacion = 0.03;
constexpr int kDiasAno = 365;

// The improvement's date, or none when the column is empty.
std::optional<QDate> FechaMejora(const FilaDatos& fila, const QString& campo) {
  const QVariant v = fila.Valor(campo);
  if (v.isNull()) return std::nullopt;
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString texto = v.toString().trimmed();
  if (texto.isEmpty()) return std::nullopt;
  if (const auto f = FechaDesdeTexto(texto)) return *f;
  throw Error(err::TiposNoCoinciden, {});
}

// The improvement's depreciation for the days from its date to the end of the year; nothing
// when the row has no such improvement.
std::optional<Currency> AmortizacionMejora(const EstadoCalculo& e, const FilaDatos& fila, int n, double proporcion) {
  const Currency importe = ImporteCampo(fila, QStringLiteral("ImporteMejora%1Amor").arg(n));
  if (importe <= Currency()) return std::nullopt;
  const auto fecha = FechaMejora(fila, QStringLiteral("FechaMejora%1Amor").arg(n));
  if (!fecha) return std::nullopt;
  const qint64 dias = kDiasAno - QDate(e.Ejercicio, 1, 1).daysTo(*fecha);
  return RedondearImporte(double(dias) * (kTipoAmortizacion * proporcion * importe.ADouble()) / kDiasAno);
}

// The construction share, in single precision and taken to four decimals as it is shown.
double ProporcionConstruccion(Currency catastral, Currency construccion) {
  if (catastral <= Currency()) return 0;
  const float r = float(construccion / catastral);
  const QString texto = FormatoNumero(QString::number(r, 'g', 7).toDouble(), u"#,##0.0000");
  return NumeroDesdeTexto(texto).value_or(0);
}

}  // namespace

void AmortizacionInmueble(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion) {
  auto C = [&](int casilla) -> Currency& { return e.Casillas(casilla, columna); };

  Currency B = C(2395), Z = B;
  if (C(2394) > Currency()) {
    B += C(2394);
    Z += C(2394);
  }
  const double r = ProporcionConstruccion(C(2389), C(2390));
  const Currency M = C(2393) + C(2392);
  const Currency P = RedondearImporte(M * r);

  Currency F, E;
  if (P + Z < C(2390)) {
    C(2396) = C(2390);
    F = RedondearImporte(C(2390) * kTipoAmortizacion);
  } else {
    C(2396) = B + P;
    if (const auto mejora1 = AmortizacionMejora(e, fila, 1, proporcion)) {
      E = *mejora1;
      if (const auto mejora2 = AmortizacionMejora(e, fila, 2, proporcion)) E += *mejora2;
      F = RedondearImporte((P + C(2394)) * kTipoAmortizacion);
    } else {
      F = RedondearImporte((P + Z) * kTipoAmortizacion);
    }
  }

  // Days let: more than a year counts as none.
  int H = int(EscalarDecimal(C(2388).ADouble(), 0, Redondeo::MitadAPar));
  if (H > kDiasAno) H = 0;
  if (H > 0) F = RedondearImporte(F * double(H) / kDiasAno);

  C(2397) = std::min(F, P + Z) + E;
}

}  // namespace vex
