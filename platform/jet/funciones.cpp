// The engine's functions that the program's queries call, the "&" and "+" of its expressions,
// its Like and its text collation, registered on every connection. Values travel as SQLite
// holds them: dates as their day number, currency as a double, Booleans as -1 and 0.
#include <QDateTime>
#include <cmath>

#include "platform/base/ansi.h"
#include "platform/base/texto_es.h"
#include "platform/jet/cotejo.h"
#include "platform/jet/motor.h"

namespace vex::jet::detail {

namespace {

using Args = std::vector<Valor>;
using Fn = Valor (*)(const Args&);

// The text and blob pointers belong to SQLite and may not outlive the call, so both are copied
// into Qt objects. Only SQLite's storage types are visible here: a date arrives as a plain number
// and a Boolean as an integer.
Valor DesdeSqlite(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Valor(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Valor(sqlite3_value_double(v));
    case SQLITE_TEXT:
      return Valor(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
      return Valor(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return Valor();
  }
}

// The reverse of DesdeSqlite, where the richer classes are reduced to what SQLite can store.
// Currency and dates both leave as doubles, so their class is lost once a result goes back into a
// query.
void Resultado(sqlite3_context* ctx, const Valor& r) {
  switch (r.clase()) {
    case Valor::Clase::Nulo: sqlite3_result_null(ctx); break;
    case Valor::Clase::Booleano: sqlite3_result_int(ctx, r.AsBool() ? -1 : 0); break;
    case Valor::Clase::Entero: sqlite3_result_int64(ctx, r.AsLong()); break;
    case Valor::Clase::Doble:
    case Valor::Clase::Moneda:
    case Valor::Clase::Fecha: sqlite3_result_double(ctx, r.AsDouble()); break;
    case Valor::Clase::Texto: {
      const QByteArray u = r.AsString().toUtf8();
      // SQLITE_TRANSIENT makes SQLite take its own copy at once. The buffer is a local that dies
      // at the end of this block, so a static pointer would dangle.
      sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
      break;
    }
    case Valor::Clase::Binario: {
      const QByteArray b = r.AsBytes();
      sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

// The single entry point that SQLite calls for every function of the table; the real one travels
// as user data. SQLite has already matched the argument count with the registered one, which is
// why the functions index their arguments without checking the size.
void Trampolin(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const Fn f = reinterpret_cast<Fn>(sqlite3_user_data(ctx));
  Args a;
  a.reserve(argc);
  for (int i = 0; i < argc; ++i) a.push_back(DesdeSqlite(argv[i]));
  // An exception must not pass through SQLite's C frames, so each caught error becomes an SQL
  // error of the running statement.
  try {
    Resultado(ctx, f(a));
  } catch (const Error& e) {
    // The number is put in front so that it survives the trip through SQLite as text: error 3464
    // starts with "vex:3464:". The description is inserted last, so a "%1" inside it is not taken
    // for a placeholder.
    const QByteArray m = QStringLiteral("vex:%1:%2").arg(e.numero()).arg(e.descripcion()).toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

// The full vex::err is needed, because a bare err in this namespace means the engine's numbers in
// vex::jet::err.
[[noreturn]] void LlamadaNoValida() { throw Error(vex::err::LlamadaNoValida, {}); }

bool HayNulo(const Args& a) {
  for (const Valor& v : a)
    if (v.EsNulo()) return true;
  return false;
}

QString Texto(const Valor& v) { return v.AsString(); }

// Null counts as false, and any number other than zero as true, so both -1 and 1 pass.
bool Verdadero(const Valor& v) { return !v.EsNulo() && v.AsDouble() != 0; }

// The day number of a value that stands for a date (a number, or a date text).
QDateTime Momento(const Valor& v) {
  // A text is parsed as a date; anything else is taken as a day number, with the time of day in
  // its fraction.
  if (v.clase() == Valor::Clase::Texto) return v.AsDateTime();
  return FechaDesdeNumero(v.AsDouble());
}

// Null operands are skipped, and the result is Null only if no operand had a value: "a" & Null
// gives "a", Null & Null gives Null. An empty text does count as a value.
Valor Concatenar(const Args& a) {
  bool algo = false;
  QString s;
  for (const Valor& v : a) {
    if (v.EsNulo()) continue;
    algo = true;
    s += Texto(v);
  }
  return algo ? Valor(s) : Valor();
}

// Unlike "&", one Null makes the whole result Null. Two texts are joined, so "12" + "3" gives
// "123", while a text beside a number is converted and added.
Valor Suma(const Args& a) {
  if (HayNulo(a)) return {};
  const Valor &x = a[0], &y = a[1];
  const bool tx = x.clase() == Valor::Clase::Texto, ty = y.clase() == Valor::Clase::Texto;
  if (tx && ty) return x.AsString() + y.AsString();
  try {
    if (x.clase() == Valor::Clase::Entero && y.clase() == Valor::Clase::Entero) {
      std::int64_t r;
      // On overflow of 64 bits the sum is not returned from here; control falls through to the
      // addition in doubles, which loses precision but keeps the magnitude.
      if (!__builtin_add_overflow(x.AsLong(), y.AsLong(), &r)) return Valor(static_cast<long long>(r));
    }
    return x.AsDouble() + y.AsDouble();
  } catch (const Error&) {
    // A failed conversion is reported as a type mismatch in the query, in place of the
    // conversion's own error.
    throw ErrorJet(err::TiposEnCriterios);
  }
}

// SQLite evaluates all three arguments before the call, so an error in the branch that is not
// chosen still stops the query.
Valor IIf(const Args& a) { return Verdadero(a[0]) ? a[1] : a[2]; }

Valor Mid(const Args& a) {
  if (a[0].EsNulo()) return {};
  const QString s = Texto(a[0]);
  const std::int64_t inicio = a[1].AsLong();
  // Positions count from 1 and Qt's from 0, hence the subtraction below: Mid("abcdef", 2, 3)
  // becomes mid(1, 3) and gives "bcd".
  if (inicio < 1) LlamadaNoValida();
  if (a.size() > 2) {
    const std::int64_t n = a[2].AsLong();
    // Qt reads a negative length as "up to the end", so it has to be refused before the call.
    if (n < 0) LlamadaNoValida();
    return s.mid(qsizetype(inicio - 1), qsizetype(n));
  }
  return s.mid(qsizetype(inicio - 1));
}

Valor Left(const Args& a) {
  if (a[0].EsNulo()) return {};
  const std::int64_t n = a[1].AsLong();
  // Qt would return the whole string for a negative count. A count beyond the length is allowed
  // and does give the whole string.
  if (n < 0) LlamadaNoValida();
  return Texto(a[0]).left(qsizetype(n));
}

Valor Right(const Args& a) {
  if (a[0].EsNulo()) return {};
  const std::int64_t n = a[1].AsLong();
  if (n < 0) LlamadaNoValida();
  return Texto(a[0]).right(qsizetype(n));
}

// Counts UTF-16 units of the value's text form, so 123 has length 3 and a character outside the
// basic plane counts as two.
Valor Len(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(static_cast<long long>(Texto(a[0]).size())); }
Valor UCase(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(Texto(a[0]).toUpper()); }
Valor LCase(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(Texto(a[0]).toLower()); }
Valor Val(const Args& a) { return vex::Val(Texto(a[0])); }

Valor Nz(const Args& a) {
  if (!a[0].EsNulo()) return a[0];
  // With no second argument Null becomes an empty text, not zero, even when the column is numeric.
  return a.size() > 1 ? a[1] : Valor(QString());
}

Valor CStr(const Args& a) { return Texto(a[0]); }

Valor EnIntervalo(std::int64_t n, std::int64_t min, std::int64_t max) {
  // Both limits are allowed: CByte accepts 255 and raises an overflow at 256.
  if (n < min || n > max) throw Error(vex::err::Desbordamiento, {});
  return Valor(static_cast<long long>(n));
}
Valor CByte(const Args& a) { return EnIntervalo(a[0].AsLong(), 0, 255); }
Valor CInt(const Args& a) { return EnIntervalo(a[0].AsLong(), -32768, 32767); }
Valor CLng(const Args& a) { return EnIntervalo(a[0].AsLong(), INT32_MIN, INT32_MAX); }
Valor CCur(const Args& a) { return a[0].AsCurrency().ADouble(); }
Valor CDbl(const Args& a) { return a[0].AsDouble(); }
// The detour through float drops the digits that single precision cannot hold; 0.1 comes back as
// about 0.10000000149.
Valor CSng(const Args& a) { return double(float(a[0].AsDouble())); }
Valor CBool(const Args& a) { return a[0].AsBool(); }
Valor CDate(const Args& a) { return NumeroDesdeFecha(a[0].AsDateTime()); }

Valor Int(const Args& a) {
  if (a[0].EsNulo()) return {};
  if (a[0].clase() == Valor::Clase::Entero) return a[0];
  // Rounds towards minus infinity, so -2.5 gives -3 where Fix gives -2. Integers are returned
  // earlier, since a double could not hold the largest ones exactly.
  return std::floor(a[0].AsDouble());
}
Valor Fix(const Args& a) {
  if (a[0].EsNulo()) return {};
  if (a[0].clase() == Valor::Clase::Entero) return a[0];
  return std::trunc(a[0].AsDouble());
}
Valor Sgn(const Args& a) {
  if (a[0].EsNulo()) return {};
  const double d = a[0].AsDouble();
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// Round to even, on the decimal form of the value.
Valor Round(const Args& a) {
  if (HayNulo(a)) return {};
  const int decimales = a.size() > 1 ? int(a[1].AsLong()) : 0;
  if (decimales < 0 || decimales > 15) LlamadaNoValida();
  const double d = a[0].AsDouble();
  // From this size on the value is returned unrounded, whatever number of decimals was asked for.
  if (std::fabs(d) >= 1e15) return d;
  // Already at that many decimals (the usual amount): nothing to round.
  const double escalado = d * std::pow(10.0, decimales);
  // 12.5 at two decimals scales to 1250 and divides back to 12.5, so it is returned untouched. The
  // limit stays below 2^53, where doubles still hold every whole number, and the division catches
  // a product that became whole only through floating-point rounding.
  if (escalado == std::trunc(escalado) && std::fabs(escalado) < 9e15 &&
      escalado / std::pow(10.0, decimales) == d)
    return d;
  // Ties go to the even digit: 2.5 gives 2 and 3.5 gives 4. Working on the decimal form matters
  // for 2.675, held in binary slightly under the half, which at two decimals scales to 268 and
  // gives 2.68.
  return double(EscalarDecimal(d, decimales, Redondeo::MitadAPar)) / std::pow(10.0, decimales);
}

Valor InStr(const Args& a) {
  size_t i = 0;
  std::int64_t inicio = 1;
  // The optional start comes first, so with three or four arguments the two texts move one place
  // to the right and i follows them.
  if (a.size() >= 3) {
    if (a[0].EsNulo()) LlamadaNoValida();
    inicio = a[0].AsLong();
    if (inicio < 1) LlamadaNoValida();
    i = 1;
  }
  if (a[i].EsNulo() || a[i + 1].EsNulo()) return {};
  const QString s1 = Texto(a[i]), s2 = Texto(a[i + 1]);
  // Only an explicit 0 as fourth argument makes the search case-sensitive; the shorter forms
  // ignore case.
  const bool binario = a.size() == 4 && a[3].AsLong() == 0;
  // This test precedes the one for an empty search text, so a start beyond the end gives 0 even
  // then.
  if (inicio > s1.size()) return 0;
  if (s2.isEmpty()) return Valor(static_cast<long long>(inicio));
  const qsizetype p = s1.indexOf(s2, qsizetype(inicio - 1), binario ? Qt::CaseSensitive : Qt::CaseInsensitive);
  // Qt's -1 for "not found" becomes 0. InStr(3, "abcabc", "A") searches from index 2, finds index
  // 3 and returns 4.
  return Valor(static_cast<long long>(p + 1));
}

Valor Space(const Args& a) {
  const std::int64_t n = a[0].AsLong();
  if (n < 0) LlamadaNoValida();
  return QString(qsizetype(n), ' ');
}

Valor Str(const Args& a) {
  if (a[0].EsNulo()) return {};
  const double d = a[0].AsDouble();
  QString s = Valor(d).AsString().replace(',', '.');
  // A number that is not negative gets a blank where the sign would stand: 1.5 gives " 1.5" and
  // -1.5 gives "-1.5", with a point in either case.
  return d >= 0 ? ' ' + s : s;
}

Valor Chr(const Args& a) {
  const std::int64_t n = a[0].AsLong();
  if (n < 0 || n > 255) LlamadaNoValida();
  return DesdeAnsi(QByteArray(1, char(n)));
}

Valor Asc(const Args& a) {
  const QString s = Texto(a[0]);
  if (s.isEmpty()) LlamadaNoValida();
  const int c = CodigoAnsi(s[0]);
  // A character without an ANSI code is reported as the code of "?", 63.
  return c >= 0 ? c : int('?');
}

Valor Now(const Args&) {
  // The clock is read once, so date and time cannot fall on different sides of midnight. The
  // milliseconds are then dropped.
  const QDateTime t = QDateTime::currentDateTime();
  return NumeroDesdeFecha(QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second())));
}
Valor Date(const Args&) { return NumeroDesdeFecha(QDate::currentDate().startOfDay()); }
Valor Time(const Args&) {
  const QTime t = QTime::currentTime();
  // A time alone is placed on 30 December 1899, day zero of the day numbers, so only the fraction
  // remains: 18:00 is 0.75.
  return NumeroDesdeFecha(QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second())));
}
Valor Year(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(Momento(a[0]).date().year()); }
Valor Month(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(Momento(a[0]).date().month()); }
Valor Day(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(Momento(a[0]).date().day()); }
Valor Hour(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(Momento(a[0]).time().hour()); }
Valor Minute(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(Momento(a[0]).time().minute()); }
Valor Second(const Args& a) { return a[0].EsNulo() ? Valor() : Valor(Momento(a[0]).time().second()); }
Valor DateSerial(const Args& a) {
  if (HayNulo(a)) return {};
  int y = int(a[0].AsLong());
  // Years below 100 are completed with a pivot at 30: 29 means 2029 and 30 means 1930.
  if (y >= 0 && y < 30) y += 2000;
  else if (y >= 30 && y < 100) y += 1900;
  // Starting from 1 January and adding lets months and days run over: (2024, 14, 1) is 1 February
  // 2025, and (2024, 3, 0) is 29 February 2024.
  const QDate d = QDate(y, 1, 1).addMonths(int(a[1].AsLong()) - 1).addDays(a[2].AsLong() - 1);
  if (!d.isValid()) LlamadaNoValida();
  return NumeroDesdeFecha(d.startOfDay());
}

Valor IsNull(const Args& a) { return a[0].EsNulo(); }
Valor IsNumeric(const Args& a) {
  if (a[0].EsNulo()) return false;
  if (a[0].EsNumerico()) return true;
  return a[0].clase() == Valor::Clase::Texto && EsNumerico(a[0].AsString().trimmed());
}

// Format with a pattern of dates (d, m, y, h, n, s) or of numbers (0 # , . %); without one,
// the value's text.
Valor Format(const Args& a) {
  // Null gives an empty text here, while most functions above pass Null on.
  if (a[0].EsNulo()) return QString();
  if (a.size() < 2 || a[1].EsNulo() || a[1].AsString().isEmpty()) return Texto(a[0]);
  const QString patron = a[1].AsString();
  bool fecha = false;
  bool cita = false;
  for (const QChar c : patron) {
    if (c == '"') cita = !cita;
    // Letters between double quotes are literal text and do not make the pattern a date pattern.
    if (!cita && QStringLiteral("dDyYhHnNsS").contains(c)) fecha = true;
  }
  if (fecha) {
    QString p = patron;
    p.remove('"');
    return FormatoFechaHora(Momento(a[0]), p);
  }
  // A text that is not a number is returned unchanged, since a number pattern cannot apply to it.
  if (a[0].clase() == Valor::Clase::Texto && !EsNumerico(a[0].AsString().trimmed())) return a[0];
  return FormatoNumero(a[0].AsDouble(), patron);
}

// Like(pattern, text[, escape]) as SQLite calls it for "text LIKE pattern".
Valor Like(const Args& a) {
  if (a[0].EsNulo() || a[1].EsNulo()) return {};
  // SQLite passes the pattern first and ComoJet takes the text first, hence the crossed order.
  return Valor(ComoJet(Texto(a[1]), Texto(a[0])) ? 1 : 0);
}

struct Funcion {
  const char* nombre;
  int argumentos;
  Fn fn;
};

// SQLite chooses by name and argument count, so a function with optional arguments needs one row
// per count; -1 accepts any count. Names such as "like" and "round" replace SQLite's own for the
// counts listed, whereas date() with arguments still reaches the built-in one.
const Funcion kFunciones[] = {
    {"VexConcatenar", -1, Concatenar}, {"VexSuma", 2, Suma}, {"like", 2, Like},     {"like", 3, Like},
    {"IIf", 3, IIf},       {"Mid", 2, Mid},       {"Mid", 3, Mid},         {"VexLeft", 2, Left},
    {"VexRight", 2, Right},   {"Len", 1, Len},       {"UCase", 1, UCase},     {"LCase", 1, LCase},
    {"Val", 1, Val},       {"Nz", 1, Nz},         {"Nz", 2, Nz},           {"CStr", 1, CStr},
    {"CByte", 1, CByte},   {"CInt", 1, CInt},     {"CLng", 1, CLng},       {"CCur", 1, CCur},
    {"CDbl", 1, CDbl},     {"CSng", 1, CSng},     {"CBool", 1, CBool},     {"CDate", 1, CDate},
    {"Int", 1, Int},       {"Fix", 1, Fix},       {"Sgn", 1, Sgn},         {"round", 1, Round},
    {"round", 2, Round},   {"InStr", 2, InStr},   {"InStr", 3, InStr},     {"InStr", 4, InStr},
    {"Space", 1, Space},   {"Str", 1, Str},       {"Chr", 1, Chr},         {"Asc", 1, Asc},
    {"Now", 0, Now},       {"date", 0, Date},     {"time", 0, Time},       {"Year", 1, Year},
    {"Month", 1, Month},   {"Day", 1, Day},       {"Hour", 1, Hour},       {"Minute", 1, Minute},
    {"Second", 1, Second}, {"DateSerial", 3, DateSerial}, {"IsNull", 1, IsNull}, {"IsNumeric", 1, IsNumeric},
    {"format", 1, Format}, {"format", 2, Format},
};

// The lengths must be passed on, as SQLite does not end these texts with a zero. Indexes are
// stored in this order, so changing the comparison makes existing ones inconsistent until they are
// rebuilt.
int Cotejar(void*, int na, const void* a, int nb, const void* b) {
  return CompararJetUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// VexRedondear(): whether the currency columns' rounding triggers are to run now; not while a
// record set writes a row, whose amounts are exact currency already.
void Redondear(sqlite3_context* ctx, int, sqlite3_value**) {
  // The counter is read through the pointer at each call, so a change takes effect at once. A null
  // pointer means that rounding is always on.
  const auto* sin = static_cast<const int*>(sqlite3_user_data(ctx));
  sqlite3_result_int(ctx, sin && *sin > 0 ? 0 : 1);
}

}  // namespace

// To be called for each connection before its first query that uses these names. The counter is
// not copied: it must stay alive as long as the connection can call VexRedondear.
void RegistrarFunciones(sqlite3* db, const int* sinRedondeo) {
  sqlite3_create_collation_v2(db, kCotejo, SQLITE_UTF8, nullptr, Cotejar, nullptr);
  sqlite3_create_function_v2(db, "VexRedondear", 0, SQLITE_UTF8, const_cast<int*>(sinRedondeo), Redondear, nullptr,
                             nullptr, nullptr);
  for (const Funcion& f : kFunciones) {
    // The clock functions must not be marked deterministic, or SQLite could reuse an old result.
    // The others carry the mark, which SQLite requires for use in indexes.
    const bool fijo = f.fn != Now && f.fn != Date && f.fn != Time;
    sqlite3_create_function_v2(db, f.nombre, f.argumentos, SQLITE_UTF8 | (fijo ? SQLITE_DETERMINISTIC : 0),
                               reinterpret_cast<void*>(f.fn), Trampolin, nullptr, nullptr, nullptr);
  }
}

}  // namespace vex::jet::detail
