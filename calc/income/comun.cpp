#include "calc/income/comun.h"

#include <QDate>
#include <QDateTime>
#include <array>

#include "calc/core/estado_calculo.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"

namespace vex::ingresos {

namespace {

// The one-character text, shared for the ASCII characters (every perceptor code is one).
QString Letra(QChar ch) {
  static const std::array<QString, 128> letras = [] {
    std::array<QString, 128> l;
    for (char16_t c = 0; c < 128; ++c) l[c] = QString(QChar(c));
    return l;
  }();
  return ch.unicode() < letras.size() ? letras[ch.unicode()] : QString(ch);
}

// The first character of the text past its spaces, "." for a blank one: as trimmed().left(1).
QString Inicial(QStringView t) {
  for (QChar ch : t)
    if (!ch.isSpace()) return Letra(ch);
  return Letra(u'.');
}

}  // namespace

QString Perceptor(const FilaDatos& fila, const Campo& campo) {
  // A text column is looked at where the row keeps it, without a copy trimmed.
  if (const QVariant* v = fila.Guardado(campo); v && v->metaType().id() == QMetaType::QString)
    return Inicial(*static_cast<const QString*>(v->constData()));
  return Inicial(TextoCampo(fila, campo));
}

int DigitoInicial(const FilaDatos& fila, const Campo& campo) {
  const QString t = TextoCampo(fila, campo).trimmed();
  return !t.isEmpty() && t[0].isDigit() ? t[0].digitValue() : 0;
}

bool Si(const FilaDatos& fila, const Campo& campo) { return TextoCampo(fila, campo) == QStringLiteral("Sí"); }

namespace {

int Entero(const QVariant& v) {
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

std::optional<int> Fecha(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  QDate f;
  if (v.metaType().id() == QMetaType::QDateTime) {
    f = v.toDateTime().date();
  } else if (v.metaType().id() == QMetaType::QDate) {
    f = v.toDate();
  } else {
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    f = FechaDesdeTexto(t).value_or(QDate());
  }
  if (!f.isValid()) throw Error(err::TiposNoCoinciden, DescripcionError(err::TiposNoCoinciden));
  return f.year() * 10000 + f.month() * 100 + f.day();
}

}  // namespace

int EnteroCampo(const FilaDatos& fila, const Campo& campo) { return LeerCampo(fila, campo, Entero); }
std::optional<int> FechaNumero(const FilaDatos& fila, const Campo& campo) { return LeerCampo(fila, campo, Fecha); }

bool Individual(const EstadoCalculo& e, int columna) {
  // Some character that is not a blank, as trimmed() would leave, without making the trimmed text.
  for (const QChar c : e.PersonaColumna(columna))
    if (!c.isSpace()) return true;
  return false;
}

Currency Escalar(double proporcion, Currency importe) {
  // Most columns are 0 and most shares whole: the rounding would give those back as they are.
  if (importe.EsCero()) return Currency();
  if (proporcion == 1.0 && importe.Diezmilesimas() % 100 == 0) return importe;
  return RedondearImporte(proporcion * importe);
}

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

bool Paso(EstadoCalculo& e, const QString& rutina, RefFuncion<void()> paso,
          const std::optional<QString>& contexto) {
  const auto respuesta = EjecutarReintentando({}, rutina, paso, contexto);
  if (respuesta) e.RespuestaError = *respuesta;
  return !respuesta;
}

}  // namespace vex::ingresos
