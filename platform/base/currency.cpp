#include "platform/base/currency.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/base/error.h"

namespace vex {

namespace {
[[noreturn]] void Desborde() { throw Error(err::Desbordamiento, {}); }
}  // namespace

Decimal15 DescomponerDouble(double d) {
  Decimal15 r;
  if (!std::isfinite(d)) Desborde();
  if (d == 0) return r;
  r.negativo = d < 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(d));  // d.dddddddddddddde+XX
  QByteArray s(buf);
  const int e = s.indexOf('e');
  r.exponente = s.mid(e + 1).toInt();
  r.digitos = s.left(e).replace(".", "");
  while (r.digitos.endsWith('0')) r.digitos.chop(1);
  return r;
}

std::int64_t EscalarDecimal(double d, int decimales, Redondeo regla) {
  const Decimal15 dec = DescomponerDouble(d);
  if (dec.digitos.isEmpty()) return 0;
  // Digits kept before the cut: those worth at least 10^-decimales.
  const int kept = dec.exponente + 1 + decimales;
  if (kept > 18) Desborde();
  std::int64_t entero = 0;
  for (int i = 0; i < kept; ++i) entero = entero * 10 + (i < dec.digitos.size() ? dec.digitos[i] - '0' : 0);
  // The dropped digits: their first one and whether anything follows it.
  int primero = 0;
  bool resto = false;
  if (kept >= 0) {
    if (kept < dec.digitos.size()) primero = dec.digitos[kept] - '0';
    resto = kept + 1 < dec.digitos.size();
  } else {
    resto = true;  // every digit lies below the first dropped position
  }
  const bool alguno = primero != 0 || resto;
  bool subir = false;
  switch (regla) {
    case Redondeo::MitadAlejandoDeCero: subir = primero >= 5; break;
    case Redondeo::MitadAPar: subir = primero > 5 || (primero == 5 && (resto || (entero % 2) == 1)); break;
    case Redondeo::HaciaMenosInfinito: subir = dec.negativo && alguno; break;
  }
  if (subir) {
    if (entero == std::numeric_limits<std::int64_t>::max()) Desborde();
    ++entero;
  }
  return dec.negativo ? -entero : entero;
}

Currency Currency::DesdeDouble(double d) {
  return DesdeDiezmilesimas(EscalarDecimal(d, 4, Redondeo::MitadAPar));
}

Currency Currency::operator+(Currency o) const {
  std::int64_t r;
  if (__builtin_add_overflow(v_, o.v_, &r)) Desborde();
  return DesdeDiezmilesimas(r);
}

Currency Currency::operator-(Currency o) const {
  std::int64_t r;
  if (__builtin_sub_overflow(v_, o.v_, &r)) Desborde();
  return DesdeDiezmilesimas(r);
}

Currency Currency::operator*(std::int64_t n) const {
  std::int64_t r;
  if (__builtin_mul_overflow(v_, n, &r)) Desborde();
  return DesdeDiezmilesimas(r);
}

QString Currency::TextoC() const {
  const bool neg = v_ < 0;
  const unsigned long long a = neg ? 0ULL - (unsigned long long)v_ : (unsigned long long)v_;
  QString s = QString::number(a / kEscala);
  unsigned long long frac = a % kEscala;
  if (frac) {
    QString f = QString::number(frac).rightJustified(4, '0');
    while (f.endsWith('0')) f.chop(1);
    s += '.' + f;
  }
  return neg ? '-' + s : s;
}

}  // namespace vex
