#include "declfiles/marcadores100.h"

#include <QRegularExpression>

#include "declfiles/linea100.h"
#include "platform/base/error.h"
#include "shell/xml_texto.h"

namespace vex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

[[noreturn]] void SinNombre(const QString& marcador) {
  throw Error(err::LlamadaNoValida, DescripcionError(err::LlamadaNoValida) + QStringLiteral(": ") + marcador);
}

}  // namespace

QString SinMarcadores100(QString linea, const ClaveNombrada100& nombrada) {
  static const QRegularExpression marcador(QStringLiteral(">(#([A-Za-z0-9_]+)#)<"));
  for (QRegularExpressionMatch m = marcador.match(linea); m.hasMatch(); m = marcador.match(linea)) {
    if (!nombrada(m.captured(2))) SinNombre(m.captured(1));
    const qsizetype p = m.capturedStart(1);
    const qsizetype abre = linea.lastIndexOf(u'<', p - 2);
    QString nombre = linea.mid(abre + 1, p - 1 - (abre + 1));
    linea.remove(p, m.capturedLength(1));
    if (abre < 0 || nombre.contains(u' ')) continue;
    linea = QuitarElementoXml(linea, nombre);
  }
  return linea;
}

QString SinVacios100(QString linea) {
  for (qsizetype p = linea.indexOf(QLatin1String("></")); p >= 0; p = linea.indexOf(QLatin1String("></"))) {
    const qsizetype fin = linea.indexOf(u'>', p + 3);
    if (fin < 0) break;
    const QString nombre = linea.mid(p + 3, fin - p - 3);
    const QString nueva = QuitarElementoXml(linea, nombre);
    if (nueva == linea) break;
    linea = nueva;
  }
  return linea;
}

std::optional<QString> SinHojasVacias100(const QString& linea, const ClaveNombrada100& nombrada) {
  // In that form the step-by-step way takes out exactly the leaves whose value is empty or a
  // placeholder (each one's line, its TABs left blank, goes with it), and once it took one out
  // every kept line ends in CR LF and no blank line is left. A leaf is "<name>value</name>" with the same name, no
  // attribute and no "<" or ">" in its value; a tag line holds one tag and nothing after it.
  const QStringView t(linea);
  const qsizetype n = t.size();
  QString r;
  bool quitada = false;
  qsizetype tramo = 0;  // where the kept lines not yet copied start
  for (qsizetype desde = 0; desde < n;) {
    qsizetype fin = t.indexOf(u'\r', desde);
    while (fin >= 0 && (fin + 1 >= n || t[fin + 1] != u'\n')) fin = t.indexOf(u'\r', fin + 1);
    const qsizetype hasta = fin < 0 ? n : fin;
    const qsizetype siguiente = fin < 0 ? n : fin + kCrLf.size();
    qsizetype c = desde;
    while (c < hasta && t[c].isSpace()) ++c;
    if (c == hasta) {
      // A blank line stays until a leaf goes: the step-by-step way then drops every blank line.
      desde = siguiente;
      continue;
    }
    if (t[c] != u'<') return std::nullopt;
    const qsizetype cierra = t.indexOf(u'>', c + 1);
    if (cierra < 0 || cierra >= hasta) return std::nullopt;
    const QStringView etiqueta = t.mid(c + 1, cierra - c - 1);
    if (etiqueta.isEmpty() || etiqueta.contains(u'<')) return std::nullopt;
    bool fuera = false;
    if (cierra + 1 == hasta) {
      // A tag on its own: an element's opening (with its attributes) or its end.
    } else {
      if (etiqueta.front() == u'/' || etiqueta.contains(u' ')) return std::nullopt;
      const QStringView resto = t.mid(cierra + 1, hasta - cierra - 1);
      const qsizetype abre = resto.indexOf(u'<');
      if (abre < 0) return std::nullopt;
      const QStringView valor = resto.left(abre), final = resto.mid(abre);
      if (valor.contains(u'>') || final.size() != etiqueta.size() + 3 || !final.startsWith(u"</") ||
          final.back() != u'>' || final.mid(2, etiqueta.size()) != etiqueta)
        return std::nullopt;
      if (valor.isEmpty()) {
        fuera = true;
      } else if (EsMarcador100(valor)) {
        if (!nombrada(valor.mid(1, valor.size() - 2).toString())) SinNombre(valor.toString());
        fuera = true;
      }
    }
    if (fuera) {
      if (!quitada) {
        r.reserve(n + kCrLf.size());
        quitada = true;
      }
      r.append(t.mid(tramo, desde - tramo));
      tramo = siguiente;
    }
    desde = siguiente;
  }
  if (!quitada) return linea;
  r.append(t.mid(tramo));
  return QuitarLineasVacias(r);
}

QString LineaLimpia100(const QString& linea, const ClaveNombrada100& nombrada) {
  if (std::optional<QString> r = SinHojasVacias100(linea, nombrada)) return *std::move(r);
  return SinVacios100(SinMarcadores100(linea, nombrada));
}

}  // namespace vex
