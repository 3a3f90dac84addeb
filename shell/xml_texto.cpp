#include "shell/xml_texto.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace vex {

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

QString Apertura(const QString& tag, const QString& atributo) {
  return atributo.isEmpty() ? u'<' + tag + u'>' : u'<' + tag + u' ' + atributo + u'>';
}

QString Cierre(const QString& tag) { return QStringLiteral("</") + tag + u'>'; }

// Where the first element starts (its opening tag) and ends (past its closing tag); the
// closing tag is looked for after the opening one.
bool Localizar(const QString& xml, const QString& tag, const QString& atributo, qsizetype& inicio, qsizetype& fin) {
  const QString abre = Apertura(tag, atributo), cierra = Cierre(tag);
  inicio = xml.indexOf(abre);
  if (inicio < 0) return false;
  const qsizetype c = xml.indexOf(cierra, inicio + abre.size());
  if (c < 0) return false;
  fin = c + cierra.size();
  return true;
}

}  // namespace

QString ExtraerElementoXml(const QString& xml, const QString& tag, const QString& atributo) {
  // The closing tag is the first one in the whole text; when that one stands before the
  // opening tag there is no element to cut.
  const qsizetype abre = xml.indexOf(Apertura(tag, atributo));
  const qsizetype cierra = xml.indexOf(Cierre(tag));
  if (abre < 0 || cierra < abre) return {};
  qsizetype inicio = abre;
  while (inicio > 0 && xml[inicio - 1] == u'\t') --inicio;
  return xml.mid(inicio, cierra + Cierre(tag).size() - inicio);
}

QString ElementosXml::Extraer(const QString& tag, const QString& atributo) const {
  const QString clave = tag + QChar(0) + atributo;
  if (const auto hecho = cortados_.constFind(clave); hecho != cortados_.constEnd()) return *hecho;
  const QString elemento = ExtraerElementoXml(xml_, tag, atributo);
  cortados_.insert(clave, elemento);
  return elemento;
}

QString ValorElementoXml(const QString& xml, const QString& tag, const QString& atributo) {
  qsizetype inicio, fin;
  if (!Localizar(xml, tag, atributo, inicio, fin)) return {};
  return xml.mid(inicio, fin - inicio).remove(Apertura(tag, atributo)).remove(Cierre(tag));
}

QString QuitarLineasVacias(const QString& xml) {
  // One pass over the text without splitting it: the writers run this after every element they
  // remove, over texts of thousands of lines. Mostly nothing changes, and then the text itself
  // is handed back; otherwise the runs of kept lines between the lines that go are copied whole.
  const QStringView texto(xml);
  const qsizetype n = texto.size();
  const QChar* d = texto.data();
  QString r;
  bool copiando = false;
  qsizetype tramo = 0;  // where the kept lines not yet copied start
  for (qsizetype desde = 0;;) {
    qsizetype fin = texto.indexOf(u'\r', desde);
    while (fin >= 0 && (fin + 1 >= n || d[fin + 1] != u'\n')) fin = texto.indexOf(u'\r', fin + 1);
    const qsizetype hasta = fin < 0 ? n : fin;
    // Tabs are blanks too: a line of nothing else goes.
    qsizetype c = desde;
    while (c < hasta && d[c].isSpace()) ++c;
    const bool llena = c < hasta;
    // A kept line stays as it is when it already ends in CR LF; an empty last piece is no line.
    const bool igual = llena ? fin >= 0 : hasta == desde && fin < 0;
    if (!igual) {
      if (!copiando) {
        r.reserve(n + kFinLinea.size());
        copiando = true;
      }
      r.append(texto.mid(tramo, desde - tramo));
      if (llena) {
        r.append(texto.mid(desde, hasta - desde));
        r.append(kFinLinea);
      }
      tramo = fin < 0 ? n : fin + kFinLinea.size();
    }
    if (fin < 0) break;
    desde = fin + kFinLinea.size();
  }
  if (!copiando) return xml;
  r.append(texto.mid(tramo));
  return r;
}

QString QuitarElementoXml(const QString& xml, const QString& tag) {
  QString t = xml;
  return QuitarLineasVacias(t.remove(u'<' + tag + QStringLiteral("></") + tag + u'>'));
}

bool QuitarParVacio(QString& xml) {
  // The lines are looked at where they stand in the text: the writers run this over every file,
  // pass after pass, and most lines are no empty element.
  const QStringView texto(xml);
  std::vector<QStringView> lineas;
  for (qsizetype desde = 0;;) {
    const qsizetype fin = texto.indexOf(kFinLinea, desde);
    lineas.push_back(texto.mid(desde, fin < 0 ? -1 : fin - desde));
    if (fin < 0) break;
    desde = fin + kFinLinea.size();
  }
  std::vector<bool> fuera(lineas.size(), false);
  bool quitado = false;
  QString cierre;
  for (std::size_t i = 0; i + 1 < lineas.size(); ++i) {
    const QStringView linea = lineas[i];
    if (fuera[i] || linea.isEmpty() || lineas[i + 1].isEmpty()) continue;
    // An opening tag once its TABs are gone: "<" and then anything but "/".
    qsizetype c = 0;
    while (c < linea.size() && linea[c] == u'\t') ++c;
    if (c == linea.size() || linea[c] != u'<') continue;
    qsizetype d = c + 1;
    while (d < linea.size() && linea[d] == u'\t') ++d;
    if (d < linea.size() && linea[d] == u'/') continue;
    // Its closing line starts with the same TABs and "</" (no other character folds to them):
    // most lines are told apart there, before the closing line is built.
    const QStringView otra = lineas[i + 1];
    if (otra.size() < c + 2 || otra[c + 1] != u'/' || otra.left(c + 1) != linea.left(c + 1)) continue;
    // Its closing line: the line up to its first blank, closed, with every "<" made "</".
    const qsizetype blanco = linea.indexOf(u' ');
    const QStringView base = blanco < 0 ? linea : linea.left(blanco);
    cierre.resize(0);
    for (QChar ch : base) {
      if (ch == u'<') cierre += QLatin1String("</");
      else cierre += ch;
    }
    if (blanco >= 0) cierre += u'>';
    if (lineas[i + 1].compare(cierre, Qt::CaseInsensitive) != 0) continue;
    if (QString(cierre).remove(u'\t').compare(QLatin1String("</modulo1>"), Qt::CaseInsensitive) == 0) continue;
    fuera[i] = fuera[i + 1] = true;
    quitado = true;
  }
  if (!quitado) return false;
  // A last line without its CR LF is kept like the others.
  QString r;
  r.reserve(xml.size() + kFinLinea.size());
  for (std::size_t i = 0; i < lineas.size(); ++i)
    if (!fuera[i] && !lineas[i].isEmpty()) {
      r += lineas[i];
      r += kFinLinea;
    }
  xml = r;
  return true;
}

QString QuitarElementosVacios(const QString& xml) {
  QString t = xml;
  while (QuitarParVacio(t)) {
  }
  return t;
}

QString BorrarElementoXml(const QString& xml, const QString& elemento, bool conSaltoDeLinea) {
  const qsizetype mas = elemento.indexOf(u'+');
  const QString tag = mas < 0 ? elemento : elemento.left(mas);
  const QString atributo = mas < 0 ? QString() : elemento.mid(mas + 1);
  const QString encontrado = ExtraerElementoXml(xml, tag, atributo);
  if (encontrado.isEmpty()) return xml;
  if (encontrado == xml) return {};
  QString t = xml;
  return t.remove(conSaltoDeLinea ? encontrado + kFinLinea : encontrado);
}

QString QuitarSubelementoXml(const QString& xml, const QString& exterior, const QString& elemento) {
  const QString fuera = ExtraerElementoXml(xml, exterior);
  if (fuera.isEmpty()) return xml;
  const QString nuevo = BorrarElementoXml(fuera, elemento, true);
  if (nuevo == fuera) return xml;
  QString t = xml;
  return t.replace(t.indexOf(fuera), fuera.size(), nuevo);
}

}  // namespace vex
