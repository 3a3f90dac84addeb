#include "platform/base/currency.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <limits>

#include "platform/base/error.h"

namespace vex {

namespace {
[[noreturn]] void Desborde() { throw Error(err::Desbordamiento, {}); }
}  // namespace

namespace {

// The 15 significant digits of a double without an allocation: digitos[0..n) and the power of
// ten of the first one, as "%.14e" prints them.
struct Digitos {
  bool negativo = false;
  char digitos[16];
  int n = 0;
  int exponente = 0;
};

void DescomponerConPrintf(double a, Digitos& r) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde+XX
  r.n = 0;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') r.digitos[r.n++] = *p;
  r.exponente = std::atoi(p + 1);
}

// Powers of ten exact in a long double (5^27 still fits in its 64-bit mantissa).
constexpr int kMaxPotencia = 27;
const long double* Potencias() {
  static const auto t = [] {
    std::array<long double, kMaxPotencia + 1> v{};
    long double x = 1;
    for (auto& e : v) e = x, x *= 10;
    return v;
  }();
  return t.data();
}

// The digits worked out in extended precision: a's scaled value is within 2^-14 of the exact one,
// so its rounding to 15 digits is printf's unless it lies next to a half, which is left to printf.
bool DescomponerRapido(double a, Digitos& r) {
  int e = int(std::floor(std::log10(a)));
  for (int intento = 0; intento < 3; ++intento) {
    const int k = 14 - e;
    if (k > kMaxPotencia || k < -kMaxPotencia) return false;
    const long double x = k >= 0 ? (long double)a * Potencias()[k] : (long double)a / Potencias()[-k];
    const long double base = std::floor(x);
    const long double frac = x - base;
    if (frac > 0.4995L && frac < 0.5005L) return false;
    if (base < 1e14L) { --e; continue; }
    if (base >= 1e15L) { ++e; continue; }
    auto entero = static_cast<std::uint64_t>(base) + (frac > 0.5L ? 1 : 0);
    if (entero == 1000000000000000ULL) entero /= 10, ++e;  // 9.99..95 rounds up to the next power
    for (int i = 14; i >= 0; --i, entero /= 10) r.digitos[i] = char('0' + entero % 10);
    r.n = 15;
    r.exponente = e;
    return true;
  }
  return false;
}

void Descomponer(double d, Digitos& r) {
  if (!std::isfinite(d)) Desborde();
  r.n = 0;
  r.exponente = 0;
  r.negativo = d < 0;
  if (d == 0) return;
  const double a = std::fabs(d);
  if (!DescomponerRapido(a, r)) DescomponerConPrintf(a, r);
  while (r.n > 0 && r.digitos[r.n - 1] == '0') --r.n;
}

}  // namespace

Decimal15 DescomponerDouble(double d) {
  Digitos dg;
  Descomponer(d, dg);
  Decimal15 r;
  r.negativo = dg.negativo;
  r.exponente = dg.exponente;
  r.digitos = QByteArray(dg.digitos, dg.n);
  return r;
}

namespace {

// The scaled value settles the result by itself where it lies clearly away from the points at
// which the fifteen-digit form could fall on the other side: a half for the two halves' rules, a
// whole number for the floor. That form differs from the double by at most 5e-15 of it, and
// the extended-precision product by far less; the margin is twice that. False when too near.
bool EscalarDirecto(double d, int decimales, Redondeo regla, std::int64_t& r) {
  static constexpr long double kEscala[] = {1, 10, 100, 1000, 10000};
  const long double x = std::fabs((long double)d) * kEscala[decimales];
  if (!(x < 1e15L)) return false;  // also NaN
  const long double base = std::floor(x);
  const long double frac = x - base;
  const long double margen = x * 1e-14L;
  std::int64_t entero = static_cast<std::int64_t>(base);
  if (regla == Redondeo::HaciaMenosInfinito) {
    if (frac <= margen || frac >= 1 - margen) return false;
    if (d < 0) ++entero;  // not a whole number: the floor of the negative lies one further
  } else {
    if (std::fabs(frac - 0.5L) <= margen) return false;
    if (frac > 0.5L) ++entero;
  }
  r = d < 0 ? -entero : entero;
  return true;
}

}  // namespace

std::int64_t EscalarDecimal(double d, int decimales, Redondeo regla) {
  // Most amounts a calculation scales are 0 or whole: their fifteen-digit form is the number
  // itself, exactly, and nothing is dropped, whatever the rule (below 10^13 no overflow either).
  if (d == 0) return 0;
  if (decimales >= 0 && decimales <= 4) {
    if (std::fabs(d) < 1e13 && d == std::trunc(d)) {
      static constexpr std::int64_t kEscala[] = {1, 10, 100, 1000, 10000};
      return std::int64_t(d) * kEscala[decimales];
    }
    if (std::int64_t r = 0; EscalarDirecto(d, decimales, regla, r)) return r;
  }
  Digitos dec;
  Descomponer(d, dec);
  if (dec.n == 0) return 0;
  // Digits kept before the cut: those worth at least 10^-decimales.
  const int kept = dec.exponente + 1 + decimales;
  if (kept > 18) Desborde();
  std::int64_t entero = 0;
  for (int i = 0; i < kept; ++i) entero = entero * 10 + (i < dec.n ? dec.digitos[i] - '0' : 0);
  // The dropped digits: their first one and whether anything follows it.
  int primero = 0;
  bool resto = false;
  if (kept >= 0) {
    if (kept < dec.n) primero = dec.digitos[kept] - '0';
    resto = kept + 1 < dec.n;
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

void Currency::Desbordamiento() { Desborde(); }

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
