#include "platform/jet/valor.h"

#include <cmath>
#include <limits>

#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/jet/errores_jet.h"

namespace vex::jet {

namespace {

const QDate kBase(1899, 12, 30);

[[noreturn]] void NoCoinciden() { throw Error(vex::err::TiposNoCoinciden, {}); }
[[noreturn]] void UsoDeNull() { throw ErrorJet(err::UsoNoValidoDeNull); }

// CStr of a double: 15 significant digits, decimal comma, the exponent form outside 1E-5..1E15.
QString TextoDouble(double d) {
  const Decimal15 dec = DescomponerDouble(d);
  if (dec.digitos.isEmpty()) return QStringLiteral("0");
  const QString dig = QString::fromLatin1(dec.digitos);
  QString s;
  if (dec.exponente >= 15 || dec.exponente < -5) {
    s = dig.left(1);
    if (dig.size() > 1) s += ',' + dig.mid(1);
    s += QStringLiteral("E%1%2").arg(dec.exponente < 0 ? '-' : '+').arg(std::abs(dec.exponente), 2, 10, QChar('0'));
  } else if (dec.exponente < 0) {
    s = "0," + QString(-dec.exponente - 1, '0') + dig;
  } else {
    const int enteros = dec.exponente + 1;
    s = dig.left(enteros).leftJustified(enteros, '0');
    if (dig.size() > enteros) s += ',' + dig.mid(enteros);
  }
  return dec.negativo ? '-' + s : s;
}

QString TextoFecha(const QDateTime& f) {
  const QTime t = f.time();
  const bool hayHora = t != QTime(0, 0);
  if (f.date() == kBase && hayHora) return t.toString(QStringLiteral("H:mm:ss"));
  QString s = f.date().toString(QStringLiteral("dd/MM/yyyy"));
  if (hayHora) s += ' ' + t.toString(QStringLiteral("H:mm:ss"));
  return s;
}

QDateTime ADateTime(const FechaHora& f) {
  if (!f.valida) return {};
  return QDateTime(kBase.addDays(f.dias), QTime::fromMSecsSinceStartOfDay(f.ms));
}

// The text TextoFecha gives, written digit by digit: "dd/MM/yyyy", " H:mm:ss" after it when
// there is a time of day, the time alone on the base day. Years of other than four digits take
// QDate's own formatting.
QString TextoFecha(const FechaHora& f) {
  const QDate dia = kBase.addDays(f.dias);
  if (!f.valida || dia.year() < 1 || dia.year() > 9999) return TextoFecha(ADateTime(f));
  char16_t b[20];
  int n = 0;
  const auto dos = [&](int v) {
    b[n++] = char16_t(u'0' + v / 10);
    b[n++] = char16_t(u'0' + v % 10);
  };
  const bool hayHora = f.ms != 0;
  if (f.dias != 0 || !hayHora) {
    int a, m, d;
    dia.getDate(&a, &m, &d);
    dos(d);
    b[n++] = u'/';
    dos(m);
    b[n++] = u'/';
    dos(a / 100);
    dos(a % 100);
    if (hayHora) b[n++] = u' ';
  }
  if (hayHora) {
    const int s = f.ms / 1000;
    const int h = s / 3600;
    if (h >= 10) b[n++] = char16_t(u'0' + h / 10);
    b[n++] = char16_t(u'0' + h % 10);
    b[n++] = u':';
    dos(s / 60 % 60);
    b[n++] = u':';
    dos(s % 60);
  }
  return QString(reinterpret_cast<const QChar*>(b), n);
}

double DoubleDesdeTexto(const QString& s) {
  const auto n = NumeroDesdeTexto(s.trimmed());
  if (!n) NoCoinciden();
  return *n;
}

std::int64_t Redondear(double d) {
  if (!std::isfinite(d) || std::fabs(d) > 9.2e18) throw Error(vex::err::Desbordamiento, {});
  return EscalarDecimal(d, 0, Redondeo::MitadAPar);
}

}  // namespace

double NumeroDesdeFecha(const QDateTime& f) {
  const double dias = double(kBase.daysTo(f.date()));
  const double fraccion = f.time().msecsSinceStartOfDay() / 86400000.0;
  return dias >= 0 ? dias + fraccion : dias - fraccion;
}

namespace {

double NumeroDesdeFecha(const FechaHora& f) {
  if (!f.valida) return 0;
  const double dias = double(f.dias);
  const double fraccion = f.ms / 86400000.0;
  return dias >= 0 ? dias + fraccion : dias - fraccion;
}

}  // namespace

FechaHora FechaHoraDesdeNumero(double d) {
  if (!std::isfinite(d) || std::fabs(d) > 3000000) throw Error(vex::err::Desbordamiento, {});
  const double entero = std::trunc(d);
  // Seconds are the finest unit kept, so a stored time reads back as it was written.
  qint64 segundos = std::llround(std::fabs(d - entero) * 86400.0);
  qint64 dias = qint64(entero);
  if (segundos >= 86400) {
    segundos -= 86400;
    dias += d < 0 ? -1 : 1;
  }
  return FechaHora{dias, int(segundos * 1000)};
}

QDateTime FechaDesdeNumero(double d) { return ADateTime(FechaHoraDesdeNumero(d)); }

Valor::Valor(const QDateTime& f) {
  if (!f.isValid()) v_ = FechaHora{0, 0, false};
  else v_ = FechaHora{kBase.daysTo(f.date()), f.time().msecsSinceStartOfDay()};
}

Valor::Valor(const QDate& f) {
  if (!f.isValid()) v_ = FechaHora{0, 0, false};
  else v_ = FechaHora{kBase.daysTo(f), 0};
}

QString TextoDesdeBytes(const QByteArray& b) { return QString::fromLatin1(b); }

bool Valor::EsNumerico() const {
  const Clase c = clase();
  return c == Clase::Booleano || c == Clase::Entero || c == Clase::Doble || c == Clase::Moneda;
}

QString Valor::AsString() const {
  switch (clase()) {
    case Clase::Nulo: UsoDeNull();
    case Clase::Booleano: return std::get<bool>(v_) ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case Clase::Entero: return QString::number(std::get<std::int64_t>(v_));
    case Clase::Doble: return TextoDouble(std::get<double>(v_));
    case Clase::Moneda: return std::get<Currency>(v_).TextoC().replace('.', ',');
    case Clase::Fecha: return TextoFecha(std::get<FechaHora>(v_));
    case Clase::Texto: return std::get<QString>(v_);
    case Clase::Binario: return QString::fromLatin1(std::get<QByteArray>(v_));
  }
  return {};
}

double Valor::AsDouble() const {
  switch (clase()) {
    case Clase::Nulo: UsoDeNull();
    case Clase::Booleano: return std::get<bool>(v_) ? -1.0 : 0.0;
    case Clase::Entero: return double(std::get<std::int64_t>(v_));
    case Clase::Doble: return std::get<double>(v_);
    case Clase::Moneda: return std::get<Currency>(v_).ADouble();
    case Clase::Fecha: return NumeroDesdeFecha(std::get<FechaHora>(v_));
    case Clase::Texto: return DoubleDesdeTexto(std::get<QString>(v_));
    case Clase::Binario: NoCoinciden();
  }
  return 0;
}

std::int64_t Valor::AsLong() const {
  switch (clase()) {
    case Clase::Entero: return std::get<std::int64_t>(v_);
    case Clase::Moneda: {
      const std::int64_t d = std::get<Currency>(v_).Diezmilesimas();
      std::int64_t q = d / Currency::kEscala, r = d % Currency::kEscala;
      const std::int64_t mitad = Currency::kEscala / 2;
      if (r > mitad || (r == mitad && (q & 1))) ++q;
      else if (r < -mitad || (r == -mitad && (q & 1))) --q;
      return q;
    }
    default: return Redondear(AsDouble());
  }
}

int Valor::AsInt() const {
  const std::int64_t n = AsLong();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    throw Error(vex::err::Desbordamiento, {});
  return int(n);
}

Currency Valor::AsCurrency() const {
  switch (clase()) {
    case Clase::Moneda: return std::get<Currency>(v_);
    case Clase::Entero: return Currency::DesdeUnidades(std::get<std::int64_t>(v_));
    case Clase::Texto: {
      const auto c = ImporteDesdeTexto(std::get<QString>(v_).trimmed());
      if (!c) NoCoinciden();
      return *c;
    }
    default: return Currency::DesdeDouble(AsDouble());
  }
}

bool Valor::AsBool() const {
  if (clase() == Clase::Booleano) return std::get<bool>(v_);
  if (clase() == Clase::Texto) {
    const QString s = std::get<QString>(v_).trimmed();
    for (const char* v : {"Verdadero", "True", "Sí", "Si", "Yes"})
      if (s.compare(QString::fromUtf8(v), Qt::CaseInsensitive) == 0) return true;
    for (const char* f : {"Falso", "False", "No"})
      if (s.compare(QString::fromUtf8(f), Qt::CaseInsensitive) == 0) return false;
  }
  return AsDouble() != 0;
}

QDateTime Valor::AsDateTime() const {
  switch (clase()) {
    case Clase::Nulo: UsoDeNull();
    case Clase::Fecha: return ADateTime(std::get<FechaHora>(v_));
    case Clase::Texto: {
      const QString s = std::get<QString>(v_).trimmed();
      const QStringList partes = s.split(' ', Qt::SkipEmptyParts);
      if (partes.isEmpty()) NoCoinciden();
      const auto fecha = FechaDesdeTexto(partes[0]);
      if (!fecha) NoCoinciden();
      QTime hora(0, 0);
      if (partes.size() > 1) {
        hora = QTime::fromString(partes[1], QStringLiteral("H:mm:ss"));
        if (!hora.isValid()) hora = QTime::fromString(partes[1], QStringLiteral("H:mm"));
        if (!hora.isValid()) NoCoinciden();
      }
      return QDateTime(*fecha, hora);
    }
    case Clase::Binario: NoCoinciden();
    default: return FechaDesdeNumero(AsDouble());
  }
}

QByteArray Valor::AsBytes() const {
  switch (clase()) {
    case Clase::Nulo: UsoDeNull();
    case Clase::Binario: return std::get<QByteArray>(v_);
    case Clase::Texto: {
      const QString& s = std::get<QString>(v_);
      QByteArray b(s.size(), Qt::Uninitialized);
      for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c > 255) NoCoinciden();
        b[i] = char(c);
      }
      return b;
    }
    default: return AsString().toLatin1();
  }
}

}  // namespace vex::jet
