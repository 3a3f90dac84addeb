#include "calc/income/comun.h"

#include "calc/core/estado_calculo.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex::ingresos {

QString Perceptor(const FilaDatos& fila, const QString& campo) {
  const QString t = TextoCampo(fila, campo).trimmed();
  return t.isEmpty() ? QStringLiteral(".") : t.left(1);
}

int DigitoInicial(const FilaDatos& fila, const QString& campo) {
  const QString t = TextoCampo(fila, campo).trimmed();
  return !t.isEmpty() && t[0].isDigit() ? t[0].digitValue() : 0;
}

bool Si(const FilaDatos& fila, const QString& campo) { return TextoCampo(fila, campo) == QStringLiteral("Sí"); }

int EnteroCampo(const FilaDatos& fila, const QString& campo) {
  const QVariant v = fila.Valor(campo);
  if (v.isNull()) return 0;
  if (v.metaType() == QMetaType::fromType<Currency>())
    return int(v.value<Currency>().Diezmilesimas() / Currency::kEscala);
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return int(v.toDouble());
    default:
      break;
  }
  int n = 0;
  for (QChar ch : v.toString().trimmed()) {
    if (!ch.isDigit() || n > 99999) break;
    n = n * 10 + ch.digitValue();
  }
  return n;
}

bool Individual(const EstadoCalculo& e, int columna) { return !e.PersonaColumna(columna).trimmed().isEmpty(); }

Currency Escalar(double proporcion, Currency importe) { return RedondearImporte(proporcion * importe); }

double ConPorcentaje(double proporcion, Currency porcentaje) {
  return porcentaje > Currency() ? proporcion * (porcentaje / 100.0) : proporcion;
}

int SlotPerceptor(EstadoCalculo& e, int columna, const QString& codigo) {
  int s = 1;
  while (s < EstadoCalculo::kPerceptores && !e.Perceptores(s, columna).isEmpty() &&
         e.Perceptores(s, columna) != codigo)
    ++s;
  if (s >= EstadoCalculo::kPerceptores) throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  if (e.Perceptores(s, columna).isEmpty()) e.Perceptores(s, columna) = codigo;
  return s;
}

bool Paso(EstadoCalculo& e, const QString& rutina, const std::function<void()>& paso) {
  const auto respuesta = EjecutarReintentando({}, rutina, paso);
  if (respuesta) e.RespuestaError = *respuesta;
  return !respuesta;
}

}  // namespace vex::ingresos
