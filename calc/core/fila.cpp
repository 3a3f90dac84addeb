#include "calc/core/fila.h"

#include <QDateTime>
#include <algorithm>

#include "platform/base/error.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {
constexpr int kElementoNoEncontrado = 3265;
}

const Campo& CamposNumerados::operator[](int n) const {
  std::atomic<const Campo*>* rapido = Rapido(n);
  if (rapido)
    if (const Campo* hecho = rapido->load(std::memory_order_acquire)) return *hecho;
  QMutexLocker bloqueo(&mutex_);
  auto& campo = campos_[n];
  if (!campo) campo = std::make_unique<const Campo>(patron_.arg(n));
  if (rapido) rapido->store(campo.get(), std::memory_order_release);
  return *campo;
}

ListaCampos::ListaCampos(std::initializer_list<const char*> nombres) {
  for (const char* n : nombres) campos_.emplace_back(QString::fromUtf8(n));
}

ListaCampos::ListaCampos(const QStringList& nombres) {
  for (const QString& n : nombres) campos_.emplace_back(n);
}

namespace {

// Null columns are invalid variants, told inline before the library's isNull.
bool Nula(const QVariant& v) { return !v.isValid() || v.isNull(); }

std::optional<QDate> Fecha(const QVariant& v) {
  if (Nula(v)) return std::nullopt;
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString texto = v.toString().trimmed();
  if (texto.isEmpty()) return std::nullopt;
  if (const auto f = FechaDesdeTexto(texto)) return *f;
  throw Error(err::TiposNoCoinciden, {});
}

QString Texto(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<QString>()) return *static_cast<const QString*>(v.constData());
  if (Nula(v)) return {};
  if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().TextoC();
  return v.toString();
}

bool Blanco(const QVariant& v) {
  if (Nula(v)) return true;
  switch (v.metaType().id()) {
    case QMetaType::QString: {
      const QString& t = *static_cast<const QString*>(v.constData());
      return std::all_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isSpace(); });
    }
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    default: return Texto(v).trimmed().isEmpty();
  }
}

Currency Importe(const QVariant& v) {
  // Most amounts are stored as currency: read in place before anything else is asked.
  if (v.metaType() == QMetaType::fromType<Currency>()) return *static_cast<const Currency*>(v.constData());
  if (Nula(v)) return {};
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::LongLong:
      return Currency::DesdeUnidades(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return Currency::DesdeDouble(v.toDouble());
    default:
      break;
  }
  if (const auto c = ImporteDesdeTexto(v.toString().trimmed())) return *c;
  throw Error(err::TiposNoCoinciden, {});
}

}  // namespace

std::optional<QDate> FechaCampo(const FilaDatos& fila, const Campo& campo) { return LeerCampo(fila, campo, Fecha); }
QString TextoCampo(const FilaDatos& fila, const Campo& campo) {
  ClaseValor clase;
  if (const QVariant* v = fila.EnSuSitio(campo, &clase))
    return clase == ClaseValor::Texto ? *static_cast<const QString*>(v->constData()) : Texto(*v);
  return LeerCampo(fila, campo, Texto);
}
bool EnBlanco(const FilaDatos& fila, const Campo& campo) { return LeerCampo(fila, campo, Blanco); }
Currency ImporteDeValor(const QVariant& valor) { return Importe(valor); }
Currency ImporteCampoDeLaFila(const FilaDatos& fila, const Campo& campo) {
  if (Currency importe; fila.ImporteGuardado(campo, importe)) return importe;
  return LeerCampo(fila, campo, Importe);
}

FilaMemoria& FilaMemoria::Poner(const QString& campo, const QVariant& valor) {
  valores_.insert(campo.toLower(), valor);
  return *this;
}

QVariant FilaMemoria::Valor(const QString& campo) const {
  const auto it = valores_.constFind(campo.toLower());
  if (it == valores_.cend())
    throw Error(kElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección."));
  return *it;
}

}  // namespace vex
