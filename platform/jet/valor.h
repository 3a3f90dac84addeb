#pragma once
// A field value as the databases hand it over (a DAO Variant): Null, Boolean, a whole number,
// Double, Currency, Date, text or bytes. Conversions follow the runtime's rules with Spain's
// regional settings ("1,5", "15/12/2022"): a Null converted to anything but Texto() raises
// error 94, a text that is not a number raises 13.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/base/currency.h"

namespace vex::jet {

// Field types, with DAO's numbers.
inline constexpr int dbBoolean = 1;
inline constexpr int dbByte = 2;
inline constexpr int dbInteger = 3;
inline constexpr int dbLong = 4;
inline constexpr int dbCurrency = 5;
inline constexpr int dbSingle = 6;
inline constexpr int dbDouble = 7;
inline constexpr int dbDate = 8;
inline constexpr int dbBinary = 9;
inline constexpr int dbText = 10;
inline constexpr int dbLongBinary = 11;
inline constexpr int dbMemo = 12;

struct Nulo {};
inline constexpr Nulo Null{};

// A date and time of day as the wall clock reads it: days from 30 December 1899 and milliseconds
// into the day. A QDateTime in local time looks up the time zone's rules whenever it is made;
// a value read from a column is made and written as text without them.
struct FechaHora {
  std::int64_t dias = 0;
  int ms = 0;
  bool valida = true;  // false for a value made from an invalid QDate or QDateTime
  bool operator==(const FechaHora&) const = default;
};

class Valor {
 public:
  enum class Clase { Nulo, Booleano, Entero, Doble, Moneda, Fecha, Texto, Binario };

  Valor() = default;
  Valor(Nulo) {}
  Valor(bool b) : v_(b) {}
  Valor(int n) : v_(std::int64_t(n)) {}
  Valor(long n) : v_(std::int64_t(n)) {}
  Valor(long long n) : v_(std::int64_t(n)) {}
  Valor(double d) : v_(d) {}
  Valor(Currency c) : v_(c) {}
  Valor(const QDateTime& f);
  Valor(const QDate& f);
  Valor(FechaHora f) : v_(f) {}
  Valor(const QString& s) : v_(s) {}
  Valor(const char* s) : v_(QString::fromUtf8(s)) {}
  Valor(QLatin1StringView s) : v_(QString(s)) {}
  Valor(const QByteArray& b) : v_(b) {}

  Clase clase() const { return Clase(v_.index()); }
  bool EsNulo() const { return v_.index() == 0; }
  bool EsNumerico() const;  // Booleano, Entero, Doble, Moneda

  // Conversions (CStr, CLng, CDbl, CCur, CBool, CDate).
  QString AsString() const;
  QString Texto() const { return EsNulo() ? QString() : AsString(); }  // value & ""
  std::int64_t AsLong() const;  // rounded half to even
  int AsInt() const;            // rounded half to even; 6 outside the 16-bit range
  double AsDouble() const;
  Currency AsCurrency() const;
  bool AsBool() const;
  QDateTime AsDateTime() const;
  QDate AsDate() const { return AsDateTime().date(); }
  // The bytes: a binary value as it is; a text one byte per character (the character's code,
  // which must be below 256), so that bytes kept in a memo column come back unchanged.
  QByteArray AsBytes() const;

  // Same class and value (Null equals Null); for tests and bookmarks, not the SQL comparison.
  bool operator==(const Valor& o) const { return v_ == o.v_; }

  const auto& variante() const { return v_; }

 private:
  std::variant<std::monostate, bool, std::int64_t, double, Currency, FechaHora, QString, QByteArray> v_;
};

using Parametros = std::vector<Valor>;

// Dates are kept as the automation date number: days since 30 December 1899, the time of day
// as the fraction (for days before that date the fraction still counts forward from midnight).
// It sorts and compares as the dates do and takes day arithmetic.
double NumeroDesdeFecha(const QDateTime& f);
QDateTime FechaDesdeNumero(double d);
// The same without a QDateTime: what a date column's number reads as.
FechaHora FechaHoraDesdeNumero(double d);

// The bytes of a binary image carried as text, one character per byte, and back.
QString TextoDesdeBytes(const QByteArray& b);

}  // namespace vex::jet
