/*
 * Packs an identity code into one amount by replacing a letter at either end with its decimal
 * character code.
 */
#include "calc/core/nif_numero.h"

#include "platform/base/ansi.h"

namespace vex {

namespace {

QString Codigo(QChar c) {
  const int codigo = CodigoAnsi(c);
  // A character without an ANSI code counts as '?', code 63.
  return QString::number(codigo < 0 ? int('?') : codigo);
}

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

Currency NifANumero(const QString& nif) {
  const QString t = nif.trimmed().toUpper();
  if (t.isEmpty()) return {};
  const QChar primero = t.front(), ultimo = t.back();
  QString digitos;
  bool negativo = false;
  if (EsDigito(ultimo)) {
    if (EsDigito(primero)) {
      digitos = t + QStringLiteral("00");
    } else {
      digitos = t.mid(1) + Codigo(primero);
      // The sign tells a leading letter from a trailing one: "12345674B" has the same digits but
      // stays positive.
      negativo = true;
    }
  } else if (EsDigito(primero)) {
    digitos = t.left(t.size() - 1) + Codigo(ultimo);
  } else {
    // A lone letter would be encoded twice, as first and as last.
    if (t.size() < 2) return {};
    digitos = Codigo(primero) + t.mid(1, t.size() - 2) + Codigo(ultimo) + QStringLiteral("000");
  }

  // Only a plain run of digits that fits in currency converts; anything else is no number.
  constexpr std::int64_t kMaximo = INT64_MAX / Currency::kEscala;
  std::int64_t valor = 0;
  for (QChar c : digitos) {
    if (!EsDigito(c)) return {};
    const int d = c.unicode() - u'0';
    // Tested before multiplying, so the result cannot overflow.
    if (valor > (kMaximo - d) / 10) return {};
    valor = valor * 10 + d;
  }
  return Currency::DesdeUnidades(negativo ? -valor : valor);
}

}  // namespace vex
