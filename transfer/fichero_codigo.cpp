#include "transfer/fichero_codigo.h"

#include <QTime>
#include <utility>

#include "platform/base/texto_es.h"
#include "shell/consultas.h"

namespace vex {
namespace {

// Version 1 of the substitution. Every substitute is a control character, and values carry
// their control characters escaped (Escapar), so no substitute otherwise occurs in a line and
// the inverse restores every line. CR, LF, tab, VT, FF, SUB and NUL are never used: text tools
// treat them as line or file ends. Changing a pair makes the files written before unreadable:
// a new table gets a new version.
struct Par {
  const char16_t* original;
  char16_t sustituto;
};
constexpr Par kSustitucionV1[] = {
    {u"N\u00B7", 0x01}, {u"F\u00B7", 0x02}, {u"A\u00B7", 0x03}, {u"M\u00B7", 0x04}, {u"a", 0x05},
    {u"e", 0x06},       {u"i", 0x07},       {u"o", 0x08},       {u"u", 0x0E},       {u"A", 0x0F},
    {u"E", 0x10},       {u"I", 0x11},       {u"O", 0x12},       {u"U", 0x13},       {u"0", 0x14},
    {u"1", 0x15},       {u"2", 0x16},       {u"3", 0x17},       {u"4", 0x18},       {u"5", 0x19},
    {u"6", 0x1B},       {u"7", 0x1C},       {u"8", 0x1D},       {u"9", 0x1E},       {u" ", 0x1F}};

bool EsNumerico(int tipo) { return tipo >= jet::dbBoolean && tipo <= jet::dbDouble; }

// "\" starts an escape: "\\" itself, "\p" a "|", "\r" and "\n" the line-break characters, "\]"
// a memo's "]" (so that "]:[" in a memo is only ever a line break) and "\xHH" any other
// control character.
QString Escapar(const QString& texto, bool memo) {
  QString s;
  s.reserve(texto.size() + 8);
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (c == u'\\') {
      s += u"\\\\";
    } else if (c == u'|') {
      s += u"\\p";
    } else if (memo && c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') {
      s += u"]:[";
      ++i;
    } else if (c == u'\r') {
      s += u"\\r";
    } else if (c == u'\n') {
      s += u"\\n";
    } else if (memo && c == u']') {
      s += u"\\]";
    } else if (c.unicode() < 0x20) {
      s += QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
    } else {
      s += c;
    }
  }
  return s;
}

std::optional<QString> Desescapar(const QString& texto, bool memo) {
  QString s;
  s.reserve(texto.size());
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (memo && texto.mid(i, 3) == u"]:[") {
      s += u"\r\n";
      i += 2;
      continue;
    }
    if (c != u'\\') {
      if (c.unicode() < 0x20) return std::nullopt;  // a raw control character is never written
      s += c;
      continue;
    }
    if (++i >= texto.size()) return std::nullopt;
    switch (texto[i].unicode()) {
      case u'\\': s += u'\\'; break;
      case u'p': s += u'|'; break;
      case u'r': s += u'\r'; break;
      case u'n': s += u'\n'; break;
      case u']':
        if (!memo) return std::nullopt;
        s += u']';
        break;
      case u'x': {
        bool ok = false;
        const uint n = texto.mid(i + 1, 2).toUInt(&ok, 16);
        if (!ok || texto.mid(i + 1, 2).size() != 2 || n >= 0x20) return std::nullopt;
        s += QChar(char16_t(n));
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return s;
}

// Ten-thousandths as "-1234,5678", no trailing zeros, no thousands grouping.
QString TextoImporte(Currency c) {
  const std::int64_t v = c.Diezmilesimas();
  const bool negativo = v < 0;
  // The magnitude as unsigned, so that the most negative count has one too.
  const std::uint64_t m = negativo ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
  QString s = QString::number(m / Currency::kEscala);
  QString fraccion = QString::number(m % Currency::kEscala).rightJustified(4, u'0');
  while (fraccion.endsWith(u'0')) fraccion.chop(1);
  if (!fraccion.isEmpty()) s += u',' + fraccion;
  return negativo ? u'-' + s : s;
}

}  // namespace

FormatoFichero FormatoDe(const Edicion& e) {
  const int tablas = e.cotizaciones ? 35 : 34;
  return {QStringLiteral("..KWO") + e.Campana() + QStringLiteral(".."), tablas, e.incidenciaExportacion,
          ListaTablasContribuyente(e).mid(0, tablas)};
}

bool CodigoApto(const QString& codigo) {
  return !codigo.isEmpty() && !codigo.contains(u'/') && !codigo.contains(u'\\') && !codigo.contains(u"..") &&
         !codigo.contains(QChar(0));
}

QString MarcaDeTipo(int tipo) {
  if (EsNumerico(tipo)) return QStringLiteral("N\u00B7");
  if (tipo == jet::dbDate) return QStringLiteral("F\u00B7");
  if (tipo == jet::dbMemo) return QStringLiteral("M\u00B7");
  return QStringLiteral("A\u00B7");
}

QString DescriptorTabla(const jet::TableDef& tabla) {
  QStringList d;
  for (const jet::Field& f : tabla.Fields()) d << MarcaDeTipo(f.Type()) + f.Name();
  return d.join(u'|');
}

QString TextoNumero(const jet::Valor& v) {
  switch (v.clase()) {
    case jet::Valor::Clase::Booleano: return v.AsBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case jet::Valor::Clase::Entero: return QString::number(v.AsLong());
    case jet::Valor::Clase::Moneda: return TextoImporte(v.AsCurrency());
    case jet::Valor::Clase::Doble: {
      QString s = QString::number(v.AsDouble(), 'f', QLocale::FloatingPointShortest);
      return s.replace(u'.', u',');
    }
    default: return TextoImporte(v.AsCurrency());
  }
}

QString TextoFecha(const QDateTime& m) {
  QString s = FormatoFecha(m.date(), u"dd/mm/yyyy");
  if (m.time() != QTime(0, 0)) s += u' ' + FormatoFechaHora(m, u"hh:nn:ss");
  return s;
}

std::optional<QDateTime> FechaHoraDesdeTexto(const QString& texto) {
  const QStringList partes = texto.trimmed().split(u' ', Qt::SkipEmptyParts);
  if (partes.isEmpty() || partes.size() > 2) return std::nullopt;
  const std::optional<QDate> d = FechaDesdeTexto(partes[0]);
  if (!d) return std::nullopt;
  QTime t(0, 0);
  if (partes.size() == 2) {
    t = QTime::fromString(partes[1], QStringLiteral("H:mm:ss"));
    if (!t.isValid()) return std::nullopt;
  }
  return QDateTime(*d, t);
}

QString ValorDelCampo(const jet::Valor& v, int tipo) {
  if (EsNumerico(tipo)) return v.EsNulo() ? QStringLiteral("0") : TextoNumero(v);
  if (tipo == jet::dbDate) return v.EsNulo() ? QString() : TextoFecha(v.AsDateTime());
  if (v.EsNulo()) return QStringLiteral(" ");
  if (v.clase() == jet::Valor::Clase::Binario) return Escapar(jet::TextoDesdeBytes(v.AsBytes()), false);
  return Escapar(v.AsString(), tipo == jet::dbMemo);
}

std::optional<jet::Valor> ValorDesdeTexto(const QString& marca, const QString& texto, QString& error) {
  const bool memo = marca == u"M\u00B7";
  if (memo || marca == u"A\u00B7") {
    std::optional<QString> s = Desescapar(texto, memo);
    if (!s) {
      error = QStringLiteral("un texto mal escrito");
      return std::nullopt;
    }
    return jet::Valor(s->isEmpty() ? QStringLiteral(" ") : *s);
  }
  if (marca == u"N\u00B7") {
    const QString t = texto.isEmpty() ? QStringLiteral("0") : texto;
    std::optional<Currency> c;
    try {
      if (!t.contains(u'.')) c = ImporteDesdeTexto(t);
    } catch (const Error&) {
      c.reset();
    }
    if (!c) {
      error = QStringLiteral("\"") + texto + QStringLiteral("\" no es un número");
      return std::nullopt;
    }
    return jet::Valor(*c);
  }
  if (marca == u"F\u00B7") {
    const std::optional<QDateTime> f = texto.isEmpty() ? std::nullopt : FechaHoraDesdeTexto(texto);
    return f ? jet::Valor(*f) : jet::Valor();
  }
  return jet::Valor();  // a kind this program does not write: the field is not set
}

QString EncriptarASC(const QString& linea) {
  QString s = linea;
  for (const Par& p : kSustitucionV1) s.replace(QString::fromUtf16(p.original), QString(QChar(p.sustituto)));
  return s;
}

QString DesencriptarASC(const QString& linea) {
  QString s = linea;
  for (const Par& p : kSustitucionV1) s.replace(QString(QChar(p.sustituto)), QString::fromUtf16(p.original));
  return s;
}

}  // namespace vex
