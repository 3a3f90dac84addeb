#include "shell/ficheros_aeat.h"

#include "shell/ficheros.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {

// Trim as the runtime trims: blanks only, not tabs or line ends.
QString SinBlancos(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == u' ') ++a;
  while (b > a && s[b - 1] == u' ') --b;
  return s.mid(a, b - a);
}

// Character by character, so that one character never becomes two ("ß" stays "ß") and a
// capital outside the code page does not replace a character that has one.
QString Mayusculas(const QString& s) {
  QString r = s;
  for (QChar& c : r) {
    const QChar m = c.toUpper();
    if (CodigoAnsi(m) >= 0 || CodigoAnsi(c) < 0) c = m;
  }
  return r;
}

QString Minusculas(const QString& s) {
  QString r = s;
  for (QChar& c : r) {
    const QChar m = c.toLower();
    if (CodigoAnsi(m) >= 0 || CodigoAnsi(c) < 0) c = m;
  }
  return r;
}

NumeroDecimal DesdeDigitos(bool negativo, QByteArray digitos, int enteros) {
  // digitos * 10^(enteros - size): the first `enteros` digits are the integer part.
  NumeroDecimal d;
  if (enteros <= 0) {
    d.fraccion = QByteArray(-enteros, '0') + digitos;
  } else if (enteros >= digitos.size()) {
    d.entero = digitos + QByteArray(enteros - digitos.size(), '0');
  } else {
    d.entero = digitos.left(enteros);
    d.fraccion = digitos.mid(enteros);
  }
  while (d.entero.startsWith('0')) d.entero.remove(0, 1);
  while (d.fraccion.endsWith('0')) d.fraccion.chop(1);
  d.negativo = negativo && !(d.entero.isEmpty() && d.fraccion.isEmpty());
  return d;
}

NumeroDecimal DesdeDouble(double v) {
  const Decimal15 d = DescomponerDouble(v);
  return DesdeDigitos(d.negativo, d.digitos, d.exponente + 1);
}

// Rounded to that many decimals, half away from zero.
NumeroDecimal Redondear(const NumeroDecimal& d, int decimales) {
  if (d.fraccion.size() <= decimales) return d;
  QByteArray digitos = d.entero + d.fraccion.left(decimales);
  if (d.fraccion[decimales] >= '5') {
    qsizetype i = digitos.size() - 1;
    while (i >= 0 && digitos[i] == '9') digitos[i--] = '0';
    if (i >= 0) ++digitos[i]; else digitos.prepend('1');
  }
  const int enteros = int(digitos.size()) - decimales;
  return DesdeDigitos(d.negativo, digitos, enteros);
}

QByteArray Ceros(const QByteArray& digitos, int ancho) {
  return digitos.size() >= ancho ? digitos : QByteArray(ancho - digitos.size(), '0') + digitos;
}

QByteArray Decimales(const NumeroDecimal& d, int n) {
  QByteArray f = d.fraccion.left(n);
  return f + QByteArray(n - f.size(), '0');
}

// The value as the runtime prints a number: plain digits, decimal comma, no grouping.
QString TextoNumero(const NumeroDecimal& d) {
  QString t = d.negativo ? QStringLiteral("-") : QString();
  t += d.entero.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(d.entero);
  if (!d.fraccion.isEmpty()) t += u',' + QString::fromLatin1(d.fraccion);
  return t;
}

// The value's text, lower-cased and trimmed, on which every rule works.
QString TextoValor(const ValorCampo& v) {
  return v.EsNumero() ? TextoNumero(v.Numero()) : SinBlancos(Minusculas(v.Texto()));
}

// The value as a number, when it is one or its text reads as one.
std::optional<NumeroDecimal> Numerico(const ValorCampo& v) {
  if (v.EsNumero()) return v.Numero();
  const auto n = NumeroDesdeTexto(SinBlancos(v.Texto()));
  if (!n) return std::nullopt;
  return DesdeDouble(*n);
}

[[noreturn]] void NoCabe(const NumeroDecimal& d, const QString& tipo, int posiciones) {
  throw Error(err::Desbordamiento,
              QStringLiteral("Desbordamiento: el valor %1 no cabe en el campo de tipo \"%2\" de %3 posiciones.")
                  .arg(TextoNumero(d), tipo)
                  .arg(posiciones));
}

// The descriptor as both formatters use it.
struct Descriptor {
  QString tipo;      // after the adjustment
  QString original;  // as given, for messages
  int enteros = 0;
  int decimales = 0;
};

Descriptor Ajustar(QString tipo, int longitud, int decimales) {
  Descriptor d{tipo, tipo, longitud, decimales};
  if (tipo == u"N") {
    if (longitud >= 11 && longitud <= 15) d = {QStringLiteral("D"), tipo, longitud - 2, 2};
    else d.decimales = 0;
  } else if (tipo == u"Z") {
    d = {QStringLiteral("D"), tipo, longitud - 4, 4};
  }
  return d;
}

QString Plegar(const QString& texto, int longitud) {
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto) {
    const char16_t u = c.unicode();
    if (u > 31 && u < 128) {
      if (u != u'*' && u != u'/' && u != u'\\') r += c;
      continue;
    }
    switch (u) {
      case u'ç': case u'ñ': r += c; break;
      case u'á': case u'à': case u'ä': case u'â': case u'ª': r += u'a'; break;
      case u'é': case u'è': case u'ë': case u'ê': r += u'e'; break;
      case u'í': case u'ì': case u'ï': case u'î': r += u'i'; break;
      case u'ó': case u'ò': case u'ö': case u'ô': case u'º': r += u'o'; break;
      case u'ú': case u'ù': case u'ü': case u'û': r += u'u'; break;
      case u'ý': case u'ÿ': r += u'y'; break;
      default: r += u' '; break;
    }
  }
  r = Mayusculas(r);
  return r.leftJustified(longitud, u' ', true);
}

QString SoloCifras(const QString& texto) {
  QString t = texto;
  for (QChar c : {u'-', u' ', u'.', u'*', u'(', u')', u'/'}) t.remove(c);
  return EsNumerico(t) ? t : QStringLiteral("0");
}

// "%" and "P": the share with two decimals and its integer digits; in a fixed field only as
// many integer digits as it has positions, and no sign.
QString Porcentaje(const NumeroDecimal& valor, int minimoEnteros, bool separador, const Descriptor& d, bool fijo) {
  const NumeroDecimal r = Redondear(valor, 2);
  if (fijo && (r.negativo || r.entero.size() > minimoEnteros))
    NoCabe(r, d.original, minimoEnteros + 2 + (separador ? 1 : 0));
  QString t = r.negativo ? QStringLiteral("-") : QString();
  t += QString::fromLatin1(Ceros(r.entero, minimoEnteros));
  if (separador) t += u',';
  return t + QString::fromLatin1(Decimales(r, 2));
}

// "P1": that many integer digits and decimals, rounded, without separator.
QString Cifras(const NumeroDecimal& valor, const Descriptor& d, bool fijo) {
  const NumeroDecimal r = Redondear(valor, d.decimales);
  if (fijo && (r.negativo || r.entero.size() > d.enteros)) NoCabe(r, d.original, d.enteros + d.decimales);
  return (r.negativo ? QStringLiteral("-") : QString()) +
         QString::fromLatin1(Ceros(r.entero, d.enteros) + Decimales(r, d.decimales));
}

// The types both formatters write alike.
QString Comun(const ValorCampo& valor, const QString& texto, const Descriptor& d, bool fijo) {
  if (d.tipo == u"A") return Plegar(texto, d.enteros);
  if (d.tipo == u"%") {
    const auto n = Numerico(valor);
    return n ? Porcentaje(*n, 2, true, d, fijo) : QString(5, u' ');
  }
  if (d.tipo == u"P1") {
    const auto n = Numerico(valor);
    return n ? Cifras(*n, d, fijo) : QString(d.enteros + d.decimales, u'0');
  }
  if (d.tipo == u"T") return SoloCifras(texto);
  if (d.tipo == u"I") return Mayusculas(valor.EsNumero() ? texto : valor.Texto());
  return texto;
}

}  // namespace

ValorCampo::ValorCampo(double numero) : numero_(true), decimal_(DesdeDouble(numero)) {}

ValorCampo::ValorCampo(qint64 numero) : numero_(true) {
  const quint64 m = numero < 0 ? 0 - quint64(numero) : quint64(numero);
  const QByteArray digitos = QByteArray::number(m);
  decimal_ = DesdeDigitos(numero < 0, digitos, int(digitos.size()));
}

ValorCampo::ValorCampo(Currency importe) : numero_(true) {
  const std::int64_t v = importe.Diezmilesimas();
  const quint64 m = v < 0 ? 0 - quint64(v) : quint64(v);
  const QByteArray digitos = QByteArray::number(m);
  decimal_ = DesdeDigitos(v < 0, digitos, int(digitos.size()) - 4);
}

ValorCampo::ValorCampo(const QVariant& valor) {
  switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      *this = ValorCampo(valor.toDouble());
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
      *this = ValorCampo(valor.toLongLong());
      break;
    default:
      texto_ = valor.isNull() ? QString() : valor.toString();
      break;
  }
}

QString CampoFicheroAEAT(const ValorCampo& valor, const QString& tipo, int longitud, int decimales) {
  const QString texto = TextoValor(valor);
  if (tipo == u"X") return texto;
  const Descriptor d = Ajustar(tipo, longitud, decimales);
  if (texto.isEmpty()) return QString(d.enteros + d.decimales, u' ');
  if (d.tipo == u"N") {
    const auto n = Numerico(valor);
    if (!n) return QStringLiteral("0");
    const NumeroDecimal r = Redondear(*n, 0);
    if (r.entero.isEmpty()) return QStringLiteral("0");
    return (r.negativo ? QStringLiteral("-") : QString()) + QString::fromLatin1(r.entero);
  }
  if (d.tipo == u"D") {
    const auto n = Numerico(valor);
    return n ? TextoNumero(*n).replace(u',', u'.') : QStringLiteral("0");
  }
  if (d.tipo == u"P") {
    const auto n = Numerico(valor);
    return n ? Porcentaje(*n, longitud == 3 ? 1 : 2, false, d, false) : QStringLiteral("0");
  }
  return Comun(valor, texto, d, false);
}

QString CampoFicheroAEAT2(const ValorCampo& valor, const QString& tipo, int longitud, int decimales) {
  const QString texto = TextoValor(valor);
  const Descriptor d = Ajustar(tipo == u"X" ? QStringLiteral("N") : tipo, longitud, decimales);
  if (texto.isEmpty()) return QString(d.enteros + d.decimales, u' ');
  if (d.tipo == u"N") {
    const auto n = Numerico(valor);
    if (!n) return QString(d.enteros, u'0');
    const NumeroDecimal r = Redondear(*n, 0);
    if (r.entero.size() > d.enteros - (r.negativo ? 1 : 0)) NoCabe(r, d.original, d.enteros);
    return r.negativo ? u'N' + QString::fromLatin1(Ceros(r.entero, d.enteros - 1))
                      : QString::fromLatin1(Ceros(r.entero, d.enteros));
  }
  if (d.tipo == u"D") {
    const auto n = Numerico(valor);
    if (!n) return QString(d.enteros + d.decimales, u'0');
    // The decimals are cut, not rounded; a value whose written digits are all zero is no
    // negative value.
    const QByteArray fraccion = Decimales(*n, d.decimales);
    const bool negativo = n->negativo && !(n->entero.isEmpty() && fraccion.count('0') == fraccion.size());
    if (n->entero.size() > d.enteros - (negativo ? 1 : 0)) NoCabe(*n, d.original, d.enteros + d.decimales);
    const QByteArray entero =
        negativo ? 'N' + Ceros(n->entero, d.enteros - 1) : Ceros(n->entero, d.enteros);
    return QString::fromLatin1(entero + fraccion);
  }
  if (d.tipo == u"P") {
    const auto n = Numerico(valor);
    // Not numeric: as many zeros as the field has positions.
    if (!n) return QString(longitud == 3 ? 3 : 4, u'0');
    return Porcentaje(*n, longitud == 3 ? 1 : 2, false, d, true);
  }
  return Comun(valor, texto, d, true);
}

QString NormalizarTexto(const QString& texto) {
  static const QString kPermitidos =
      QStringLiteral(" 1234567890qwertyuiopQWERTYUIOPasdfghjklñçASDFGHJKLÑÇzxcvbnmZXCVBNM':;.,-()@/");
  QString r;
  for (QChar c : SinBlancos(texto)) {
    if (kPermitidos.contains(c)) {
      r += c;
      continue;
    }
    switch (c.unicode()) {
      case u'á': case u'à': case u'ä': case u'â': case u'ª': r += u'a'; break;
      case u'Á': case u'À': case u'Ä': case u'Â': r += u'A'; break;
      case u'é': case u'è': case u'ë': case u'ê': r += u'e'; break;
      case u'É': case u'È': case u'Ë': case u'Ê': r += u'E'; break;
      case u'í': case u'ì': case u'ï': case u'î': r += u'i'; break;
      case u'Í': case u'Ì': case u'Ï': case u'Î': r += u'I'; break;
      case u'ó': case u'ò': case u'ö': case u'ô': case u'ø': case u'º': r += u'o'; break;
      case u'Ó': case u'Ò': case u'Ö': case u'Ô': r += u'O'; break;
      case u'ú': case u'ù': case u'ü': case u'û': r += u'u'; break;
      case u'Ú': case u'Ù': case u'Ü': case u'Û': r += u'U'; break;
      case u'ý': case u'ÿ': r += u'y'; break;
      case u'Ý': case u'Ÿ': r += u'Y'; break;
      case u'æ': r += QStringLiteral("ae"); break;
      case u'Æ': r += QStringLiteral("AE"); break;
      case u'·': r += u'.'; break;
      case u'`': case u'´': r += u'\''; break;
      default: break;
    }
  }
  while (r.contains(QStringLiteral("  "))) r.replace(QStringLiteral("  "), QStringLiteral(" "));
  return r;
}

void MayusculasSinAcentos(QString& texto) {
  texto = Mayusculas(texto);
  for (QChar& c : texto) {
    const int a = CodigoAnsi(c);
    if (a >= 192 && a <= 197) c = u'A';
    else if (a >= 200 && a <= 203) c = u'E';
    else if (a >= 204 && a <= 207) c = u'I';
    else if (a >= 210 && a <= 214) c = u'O';
    else if (a >= 217 && a <= 220) c = u'U';
    else if (a == 159 || a == 165 || a == 221) c = u'Y';
    else if (a == 208) c = u'D';
    else if (a == 223) c = u'B';
  }
}

QString CompactarBlancos(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto)
    if (c != u' ' || !r.endsWith(u' ')) r += c;
  return SinBlancos(r);
}

QString QuitarBlancos(const QString& texto) {
  QString r = texto;
  return r.remove(u' ');
}

namespace {

// Trimmed, upper-cased without accents, each character kept, made a blank or dropped.
template <typename Clase>
QString Reducir(const QString& texto, Clase clase) {
  QString t = SinBlancos(texto);
  MayusculasSinAcentos(t);
  QString r;
  for (QChar c : t) {
    switch (clase(c)) {
      case 'k': r += c; break;
      case 'b': r += u' '; break;
      default: break;
    }
  }
  return CompactarBlancos(r);
}

bool Letra(QChar c) { return (c >= u'A' && c <= u'Z') || c == u'Ç' || c == u'Ñ'; }
bool Cifra(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString NormalizarNombre(const QString& texto) {
  return Reducir(texto, [](QChar c) {
    if (Letra(c) || c == u' ' || c == u'-') return 'k';
    return c == u'\'' || c == u',' ? 'b' : 'd';
  });
}

QString NormalizarDireccion(const QString& texto) {
  return Reducir(texto, [](QChar c) {
    if (Letra(c) || Cifra(c) || QStringView(u",-.:; &_").contains(c)) return 'k';
    return c == u'\'' ? 'b' : 'd';
  });
}

QString NormalizarNumero(const QString& texto) {
  return Reducir(texto, [](QChar c) { return Cifra(c) || QStringView(u".:;").contains(c) ? 'k' : 'd'; });
}

bool FicheroAccesible(const QString& ruta) { return ExisteFichero(ruta); }

}  // namespace vex
