#include "platform/base/texto_es.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/error.h"

namespace vex {

namespace {

struct PatronNumero {
  QString prefijo, sufijo;
  int minEnteros = 0;
  int minDecimales = 0;
  int maxDecimales = 0;
  bool miles = false;
  bool porcentaje = false;
};

PatronNumero Analizar(QStringView patron) {
  PatronNumero p;
  // A section of a "positive;negative;zero" pattern has been chosen already; the rest goes.
  const qsizetype fin = patron.indexOf(u';');
  if (fin >= 0) patron = patron.left(fin);
  qsizetype primero = -1, ultimo = -1;
  for (qsizetype i = 0; i < patron.size(); ++i) {
    const QChar c = patron[i];
    if (c == u'0' || c == u'#' || ((c == u'.' || c == u',') && primero >= 0)) {
      if (primero < 0) primero = i;
      ultimo = i;
    } else if ((c == u'.') && primero < 0 && i + 1 < patron.size() &&
               (patron[i + 1] == u'0' || patron[i + 1] == u'#')) {
      primero = ultimo = i;
    }
  }
  if (primero < 0) {
    p.prefijo = patron.toString();
    return p;
  }
  p.prefijo = patron.left(primero).toString();
  p.sufijo = patron.mid(ultimo + 1).toString();
  p.porcentaje = p.prefijo.contains(u'%') || p.sufijo.contains(u'%');
  bool decimal = false;
  for (QChar c : patron.mid(primero, ultimo - primero + 1)) {
    if (c == u'.') decimal = true;
    else if (c == u',') p.miles = p.miles || !decimal;
    else if (decimal) {
      ++p.maxDecimales;
      if (c == u'0') p.minDecimales = p.maxDecimales;
    } else if (c == u'0') ++p.minEnteros;
  }
  return p;
}

// The scaled value's digits (no sign) laid out by the pattern.
QString Componer(const PatronNumero& p, bool negativo, QString digitos) {
  const bool cero = digitos.count(u'0') == digitos.size();
  const int ancho = p.maxDecimales + std::max(p.minEnteros, 1);
  if (digitos.size() < ancho) digitos = digitos.rightJustified(ancho, u'0');
  QString entero = digitos.left(digitos.size() - p.maxDecimales);
  QString frac = digitos.right(p.maxDecimales);
  while (frac.size() > p.minDecimales && frac.endsWith(u'0')) frac.chop(1);
  // Leading zeros beyond the pattern's "0" placeholders are dropped ("#" shows none).
  while (entero.size() > p.minEnteros && entero.startsWith(u'0')) entero.remove(0, 1);
  if (p.miles)
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, u'.');
  QString r = entero;
  if (!frac.isEmpty()) r += u',' + frac;
  if (negativo && !cero) r.prepend(u'-');
  return p.prefijo + r + p.sufijo;
}

QString Componer(const PatronNumero& p, bool negativo, unsigned long long escalado) {
  return Componer(p, negativo, QString::number(escalado));
}

// The digits of a double scaled by 10^decimales when that is beyond 64 bits: its fifteen digits
// all lie before the cut then, so nothing is rounded.
QString DigitosEscalados(const Decimal15& dec, int decimales) {
  QString r = QString::fromLatin1(dec.digitos);
  const int n = dec.exponente + 1 + decimales;
  if (r.size() < n) r += QString(n - r.size(), u'0');
  return r.isEmpty() ? QStringLiteral("0") : r;
}

unsigned long long Magnitud(std::int64_t v) {
  return v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
}

const char* const kMeses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                              "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kDias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

// Replaces the date and time tokens of a pattern, longest first.
QString Sustituir(QStringView patron, const QDate& f, const QTime& t) {
  QString r;
  for (qsizetype i = 0; i < patron.size();) {
    auto corre = [&](QChar c) {
      qsizetype n = 0;
      while (i + n < patron.size() && patron[i + n].toLower() == c) ++n;
      return n;
    };
    const QChar c = patron[i].toLower();
    qsizetype n;
    if (c == u'd' && (n = corre(u'd'))) {
      r += n >= 2 ? QString::number(f.day()).rightJustified(2, u'0') : QString::number(f.day());
    } else if (c == u'm' && (n = corre(u'm'))) {
      if (n >= 4) r += QString::fromUtf8(kMeses[f.month() - 1]);
      else r += n >= 2 ? QString::number(f.month()).rightJustified(2, u'0') : QString::number(f.month());
    } else if (c == u'y' && (n = corre(u'y'))) {
      r += n >= 4 ? QString::number(f.year()) : QString::number(f.year() % 100).rightJustified(2, u'0');
    } else if (c == u'h' && (n = corre(u'h'))) {
      r += QString::number(t.hour()).rightJustified(n >= 2 ? 2 : 1, u'0');
    } else if (c == u'n' && (n = corre(u'n'))) {
      r += QString::number(t.minute()).rightJustified(n >= 2 ? 2 : 1, u'0');
    } else if (c == u's' && (n = corre(u's'))) {
      r += QString::number(t.second()).rightJustified(n >= 2 ? 2 : 1, u'0');
    } else {
      r += patron[i];
      n = 1;
    }
    i += n;
  }
  return r;
}

// The number's text rewritten for strtod, or nothing when it is no number.
std::optional<QByteArray> Normalizar(QStringView texto) {
  QByteArray s;
  const QStringView t = texto.trimmed();
  bool digito = false, coma = false, exponente = false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c.isDigit() && c.unicode() < 128) {
      s += char(c.unicode());
      digito = true;
    } else if ((c == u'-' || c == u'+') && (i == 0 || (exponente && (s.endsWith('e'))))) {
      s += char(c.unicode());
    } else if (c == u'.' && !coma && !exponente && digito) {
      // thousands grouping
    } else if (c == u',' && !coma && !exponente) {
      s += '.';
      coma = true;
    } else if ((c == u'e' || c == u'E') && digito && !exponente) {
      s += 'e';
      exponente = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digito || s.endsWith('e') || s.endsWith('-') || s.endsWith('+')) return std::nullopt;
  return s;
}

}  // namespace

// The section of a "positive;negative;zero" pattern that formats a value of that sign (-1, 0,
// 1); the negative section gets the magnitude, since its own text carries the sign. A missing
// section is the first one's.
QStringView SeccionPatron(QStringView patron, int signo, bool& magnitud) {
  magnitud = false;
  const qsizetype primera = patron.indexOf(u';');
  if (primera < 0 || signo > 0) return patron;
  const qsizetype segunda = patron.indexOf(u';', primera + 1);
  if (signo < 0) {
    const QStringView negativa = patron.mid(primera + 1, segunda < 0 ? -1 : segunda - primera - 1);
    if (negativa.isEmpty()) return patron;
    magnitud = true;
    return negativa;
  }
  if (segunda < 0) return patron;
  const QStringView cero = patron.mid(segunda + 1);
  const qsizetype fin = cero.indexOf(u';');
  return cero.left(fin < 0 ? cero.size() : fin);
}

QString FormatoNumero(double valor, QStringView patron) {
  bool magnitud = false;
  patron = SeccionPatron(patron, valor < 0 ? -1 : valor > 0 ? 1 : 0, magnitud);
  if (magnitud) valor = -valor;
  const PatronNumero p = Analizar(patron);
  if (p.porcentaje) valor *= 100;
  if (!std::isfinite(valor)) valor = 0;
  // No value is too large to be shown.
  if (const Decimal15 dec = DescomponerDouble(valor); dec.exponente + 1 + p.maxDecimales > 18)
    return Componer(p, dec.negativo, DigitosEscalados(dec, p.maxDecimales));
  const std::int64_t v = EscalarDecimal(valor, p.maxDecimales, Redondeo::MitadAlejandoDeCero);
  return Componer(p, v < 0 || (v == 0 && valor < 0), Magnitud(v));
}

QString FormatoNumero(Currency valor, QStringView patron) {
  bool magnitud = false;
  patron = SeccionPatron(patron, valor < Currency() ? -1 : valor > Currency() ? 1 : 0, magnitud);
  if (magnitud) valor = -valor;
  const PatronNumero p = Analizar(patron);
  if (p.porcentaje) return FormatoNumero(valor.ADouble(), patron);
  std::int64_t v = valor.Diezmilesimas();
  unsigned long long m = Magnitud(v);
  if (p.maxDecimales <= 4) {
    unsigned long long div = 1;
    for (int i = p.maxDecimales; i < 4; ++i) div *= 10;
    const unsigned long long resto = m % div;
    m = m / div + (resto * 2 >= div && div > 1 ? 1 : 0);
  } else {
    for (int i = 4; i < p.maxDecimales; ++i) m *= 10;
  }
  return Componer(p, v < 0, m);
}

QString FormatoImporte(Currency valor) { return FormatoNumero(valor, u"#,##0.00"); }

QString FormatoFecha(const QDate& fecha, QStringView patron) { return Sustituir(patron, fecha, {}); }

QString FormatoFechaHora(const QDateTime& momento, QStringView patron) {
  return Sustituir(patron, momento.date(), momento.time());
}

QString FechaLarga(const QDate& fecha) {
  return QString::fromUtf8(kDias[fecha.dayOfWeek() - 1]) + QStringLiteral(", ") +
         QString::number(fecha.day()) + QStringLiteral(" de ") + QString::fromUtf8(kMeses[fecha.month() - 1]) +
         QStringLiteral(" de ") + QString::number(fecha.year());
}

std::optional<double> NumeroDesdeTexto(QStringView texto) {
  const auto s = Normalizar(texto);
  if (!s) return std::nullopt;
  char* fin = nullptr;
  const double d = std::strtod(s->constData(), &fin);
  if (fin != s->constData() + s->size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<Currency> ImporteDesdeTexto(QStringView texto) {
  const auto s = Normalizar(texto);
  if (!s) return std::nullopt;
  if (s->contains('e')) {
    const auto d = NumeroDesdeTexto(texto);
    if (!d) return std::nullopt;
    return Currency::DesdeDouble(*d);
  }
  const bool neg = s->startsWith('-');
  QByteArray t = (neg || s->startsWith('+')) ? s->mid(1) : *s;
  const qsizetype punto = t.indexOf('.');
  QByteArray ent = punto < 0 ? t : t.left(punto);
  QByteArray frac = punto < 0 ? QByteArray() : t.mid(punto + 1);
  while (ent.size() > 1 && ent.startsWith('0')) ent.remove(0, 1);
  if (ent.size() > 15) throw Error(err::Desbordamiento, {});
  // Fifteen digits may still pass the range once the four decimals are added.
  std::int64_t v = 0;
  const auto digito = [&](int d) {
    if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, d, &v)) throw Error(err::Desbordamiento, {});
  };
  for (char c : ent) digito(c - '0');
  for (int i = 0; i < 4; ++i) digito(i < frac.size() ? frac[i] - '0' : 0);
  if (frac.size() > 4) {
    const int primero = frac[4] - '0';
    bool resto = false;
    for (qsizetype i = 5; i < frac.size(); ++i) resto = resto || frac[i] != '0';
    if ((primero > 5 || (primero == 5 && (resto || v % 2))) && __builtin_add_overflow(v, 1, &v))
      throw Error(err::Desbordamiento, {});
  }
  return Currency::DesdeDiezmilesimas(neg ? -v : v);
}

bool EsNumerico(QStringView texto) { return NumeroDesdeTexto(texto).has_value(); }

double Val(QStringView texto) {
  QByteArray s;
  bool punto = false, exponente = false, digito = false;
  for (QChar c : texto) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (c.unicode() < 128 && c.isDigit()) {
      s += char(c.unicode());
      digito = true;
    } else if ((c == u'-' || c == u'+') && (s.isEmpty() || s.endsWith('e'))) {
      s += char(c.unicode());
    } else if (c == u'.' && !punto && !exponente) {
      s += '.';
      punto = true;
    } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digito && !exponente) {
      s += 'e';
      exponente = true;
    } else {
      break;
    }
  }
  return std::strtod(s.constData(), nullptr);
}

std::optional<QDate> FechaDesdeTexto(QStringView texto) {
  const QString t = texto.trimmed().toString();
  QChar sep;
  for (QChar c : {QChar(u'-'), QChar(u'/'), QChar(u'.')})
    if (t.count(c) == 2) sep = c;
  if (sep.isNull()) return std::nullopt;
  const QStringList partes = t.split(sep);
  bool ok[3];
  int d = partes[0].toInt(&ok[0]), m = partes[1].toInt(&ok[1]), y = partes[2].toInt(&ok[2]);
  if (!ok[0] || !ok[1] || !ok[2] || partes[2].size() > 4) return std::nullopt;
  if (partes[2].size() <= 2) y += y < 30 ? 2000 : 1900;
  const QDate f(y, m, d);
  if (!f.isValid()) return std::nullopt;
  return f;
}

}  // namespace vex
