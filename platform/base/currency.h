#pragma once
// The currency type of the databases and the calculation: a signed 64-bit count of
// ten-thousandths, exact, with the arithmetic the program needs. Amount times a share or a
// percentage is a double (the calculation's figures are worked in doubles); it becomes currency again only
// through RedondearImporte or Currency::DesdeDouble.
#include <QString>
#include <compare>
#include <cstdint>

namespace vex {

class Currency {
 public:
  static constexpr std::int64_t kEscala = 10000;

  constexpr Currency() = default;
  // Whole units (euros).
  constexpr Currency(int unidades) : v_(std::int64_t(unidades) * kEscala) {}
  static constexpr Currency DesdeDiezmilesimas(std::int64_t v) { Currency c; c.v_ = v; return c; }
  static constexpr Currency DesdeCentimos(std::int64_t c) { return DesdeDiezmilesimas(c * 100); }
  static constexpr Currency DesdeUnidades(std::int64_t u) { return DesdeDiezmilesimas(u * kEscala); }
  // CCur: the double's decimal form (15 significant digits) rounded to four decimals, half to
  // even; outside the currency range raises error 6.
  static Currency DesdeDouble(double d);

  constexpr std::int64_t Diezmilesimas() const { return v_; }
  double ADouble() const { return double(v_) / kEscala; }
  constexpr bool EsCero() const { return v_ == 0; }

  // Plain decimal text with a point and as many decimals as needed ("-12.5", "3").
  QString TextoC() const;

  constexpr Currency operator-() const { return DesdeDiezmilesimas(-v_); }
  // Inline: the calculation adds boxes millions of times a run.
  Currency operator+(Currency o) const {
    std::int64_t r;
    if (__builtin_add_overflow(v_, o.v_, &r)) Desbordamiento();
    return DesdeDiezmilesimas(r);
  }
  Currency operator-(Currency o) const {
    std::int64_t r;
    if (__builtin_sub_overflow(v_, o.v_, &r)) Desbordamiento();
    return DesdeDiezmilesimas(r);
  }
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  Currency operator*(std::int64_t n) const;
  Currency operator*(int n) const { return *this * std::int64_t(n); }
  double operator*(double d) const { return ADouble() * d; }
  double operator/(double d) const { return ADouble() / d; }
  double operator/(Currency o) const { return double(v_) / double(o.v_); }

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool operator==(const Currency&) const = default;

 private:
  [[noreturn]] static void Desbordamiento();  // error 6
  std::int64_t v_ = 0;
};

inline double operator*(double d, Currency c) { return c * d; }

// The decimal form of a double to 15 significant digits, the form in which the program shows and
// rounds doubles: the digits (no leading zeros, at most 15) and the power of ten of the first one.
struct Decimal15 {
  bool negativo = false;
  QByteArray digitos;  // empty for zero
  int exponente = 0;   // value = 0.d1d2d3... * 10^(exponente + 1)
};
Decimal15 DescomponerDouble(double d);

enum class Redondeo { MitadAlejandoDeCero, MitadAPar, HaciaMenosInfinito };

// The double's decimal form scaled by 10^decimales and rounded to an integer by the rule;
// raises error 6 when it does not fit in 64 bits.
std::int64_t EscalarDecimal(double d, int decimales, Redondeo regla);

}  // namespace vex
