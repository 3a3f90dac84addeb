#include "shell/xml_texto.h"

#include <QStringList>
#include <algorithm>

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

QString SinTabuladores(const QString& linea) {
  QString t = linea;
  return t.remove(u'\t');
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
  // is handed back; a copy is started only at the first line that goes (or at a last line
  // without its CR LF).
  const QStringView texto(xml);
  const qsizetype n = texto.size();
  QString r;
  bool copiando = false;
  for (qsizetype desde = 0;;) {
    qsizetype fin = texto.indexOf(u'\r', desde);
    while (fin >= 0 && (fin + 1 >= n || texto[fin + 1] != u'\n')) fin = texto.indexOf(u'\r', fin + 1);
    const qsizetype hasta = fin < 0 ? n : fin;
    // Tabs are blanks too: a line of nothing else goes.
    const bool llena = std::any_of(texto.begin() + desde, texto.begin() + hasta, [](QChar ch) { return !ch.isSpace(); });
    // A kept line stays as it is when it already ends in CR LF.
    const bool igual = llena ? fin >= 0 : hasta == desde && fin < 0;
    if (!igual && !copiando) {
      r.reserve(n + kFinLinea.size());
      r.append(texto.left(desde));
      copiando = true;
    }
    if (copiando && llena) {
      r.append(texto.mid(desde, hasta - desde));
      r.append(kFinLinea);
    }
    if (fin < 0) break;
    desde = fin + kFinLinea.size();
  }
  return copiando ? r : xml;
}

QString QuitarElementoXml(const QString& xml, const QString& tag) {
  QString t = xml;
  return QuitarLineasVacias(t.remove(u'<' + tag + QStringLiteral("></") + tag + u'>'));
}

bool QuitarParVacio(QString& xml) {
  QStringList lineas = xml.split(kFinLinea);
  bool quitado = false;
  for (qsizetype i = 0; i + 1 < lineas.size(); ++i) {
    const QString& linea = lineas[i];
    if (linea.isEmpty() || lineas[i + 1].isEmpty()) continue;
    const QString sola = SinTabuladores(linea);
    if (!sola.startsWith(u'<') || sola.startsWith(QStringLiteral("</"))) continue;
    const qsizetype blanco = linea.indexOf(u' ');
    QString cierre = blanco < 0 ? linea : linea.left(blanco) + u'>';
    cierre.replace(u'<', QStringLiteral("</"));
    if (lineas[i + 1].compare(cierre, Qt::CaseInsensitive) != 0) continue;
    if (SinTabuladores(cierre).compare(QStringLiteral("</modulo1>"), Qt::CaseInsensitive) == 0) continue;
    lineas[i].clear();
    lineas[i + 1].clear();
    quitado = true;
  }
  if (!quitado) return false;
  // A last line without its CR LF is kept like the others.
  QString r;
  for (const QString& linea : lineas)
    if (!linea.isEmpty()) r += linea + kFinLinea;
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
