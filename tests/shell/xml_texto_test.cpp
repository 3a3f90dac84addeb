#include "shell/xml_texto.h"

#include <gtest/gtest.h>

#include <vector>

namespace vex {
namespace {

const QString kDeclaracion = QStringLiteral(
    "<modulo1>\r\n"
    "\t<p id=\"1\">\r\n"
    "\t\t<a>1</a>\r\n"
    "\t\t<b>2</b>\r\n"
    "\t</p>\r\n"
    "\t<a>1</a>\r\n"
    "</modulo1>\r\n");

TEST(ExtraerElementoXml, ElementWithItsLeadingTabs) {
  EXPECT_EQ(ExtraerElementoXml(kDeclaracion, "p", "id=\"1\""),
            "\t<p id=\"1\">\r\n\t\t<a>1</a>\r\n\t\t<b>2</b>\r\n\t</p>");
  EXPECT_EQ(ExtraerElementoXml(kDeclaracion, "a"), "\t\t<a>1</a>");
  EXPECT_EQ(ExtraerElementoXml(kDeclaracion, "p"), "");  // the tag carries an attribute
  EXPECT_EQ(ExtraerElementoXml(kDeclaracion, "c"), "");
  EXPECT_EQ(ExtraerElementoXml("<a>sin cierre", "a"), "");
  // The closing tag is the first in the text, also when it stands before the opening one.
  EXPECT_EQ(ExtraerElementoXml("</a> antes <a>x</a>", "a"), "");
  EXPECT_EQ(ExtraerElementoXml("<b><a>x</b></a>", "b"), "<b><a>x</b>");
  EXPECT_EQ(ExtraerElementoXml("<A>x</A><a>y</a>", "a"), "<a>y</a>");
}

TEST(ElementosXml, EachElementCutAsExtraerElementoXmlCutsIt) {
  const ElementosXml elementos(kDeclaracion);
  const std::vector<std::pair<QString, QString>> casos = {
      {"p", "id=\"1\""}, {"a", {}}, {"p", {}}, {"c", {}}, {"b", {}}, {"modulo1", {}}, {"a", "id=\"1\""}};
  for (int vez = 0; vez < 2; ++vez)
    for (const auto& [tag, atributo] : casos)
      EXPECT_EQ(elementos.Extraer(tag, atributo), ExtraerElementoXml(kDeclaracion, tag, atributo))
          << qPrintable(tag) << " " << qPrintable(atributo);
  EXPECT_EQ(elementos.Extraer("a"), "\t\t<a>1</a>");
  EXPECT_EQ(elementos.Texto(), kDeclaracion);
}

TEST(ValorElementoXml, InnerTextOfTheFirstElement) {
  EXPECT_EQ(ValorElementoXml(kDeclaracion, "b"), "2");
  EXPECT_EQ(ValorElementoXml("<c n=\"2\">xy</c>", "c", "n=\"2\""), "xy");
  EXPECT_EQ(ValorElementoXml("<c n=\"2\">xy</c>", "c"), "");
  EXPECT_EQ(ValorElementoXml("<c></c>", "c"), "");
  EXPECT_EQ(ValorElementoXml(kDeclaracion, "d"), "");
}

TEST(QuitarLineasVacias, DropsLinesBlankWithoutTabs) {
  EXPECT_EQ(QuitarLineasVacias("<a>\r\n\t\t\r\n \t \r\n\r\n\t<b/>"), "<a>\r\n\t<b/>\r\n");
  EXPECT_EQ(QuitarLineasVacias(""), "");
  // A lone CR or LF does not end a line; a last line gets its CR LF; other blanks count as blank.
  EXPECT_EQ(QuitarLineasVacias("\r\n\r\n<a>\r<b>\n\r\n\r\n"), "<a>\r<b>\n\r\n");
  EXPECT_EQ(QuitarLineasVacias("\r\n \u00a0\v\r\n<a>"), "<a>\r\n");
  EXPECT_EQ(QuitarLineasVacias(" <a> \r\n"), " <a> \r\n");
  EXPECT_EQ(QuitarLineasVacias("\r\n\r"), "");
  EXPECT_EQ(QuitarElementoXml("<r>\r\n\t<b></b>\r\n\t<c></c>\r\n\t<b></b>\r\n</r>\r\n", "b"),
            "<r>\r\n\t<c></c>\r\n</r>\r\n");
}

// Every text of up to five pieces of line ends, blanks and tags, so that each rule meets lines
// blank or not, first, middle and last, with and without their CR LF.
std::vector<QString> Combinaciones(const std::vector<QString>& piezas, int largo) {
  std::vector<QString> r{QString()};
  for (std::size_t desde = 0, hasta = 1; largo-- > 0; desde = hasta, hasta = r.size())
    for (std::size_t i = desde; i < hasta; ++i)
      for (const QString& p : piezas) r.push_back(r[i] + p);
  return r;
}

// The rule as it reads: the lines split at CR LF, the blank ones dropped, each kept one ended.
QString LineasLlenas(const QString& xml) {
  QString r;
  for (const QString& linea : xml.split(QStringLiteral("\r\n")))
    if (!QString(linea).remove(u'\t').trimmed().isEmpty()) r += linea + QStringLiteral("\r\n");
  return r;
}

TEST(QuitarLineasVacias, EveryCombinationAsTheRuleReads) {
  const std::vector<QString> textos =
      Combinaciones({"\r\n", "\r", "\n", "\t", " ", "\u00a0", "<a>", "x"}, 5);
  int cambiados = 0;
  for (const QString& t : textos) {
    const QString r = QuitarLineasVacias(t);
    ASSERT_EQ(r, LineasLlenas(t)) << qPrintable(QString(t).replace("\r", "\\r").replace("\n", "\\n"));
    cambiados += r != t;
  }
  // Both ways are met: texts handed back as they are and texts rebuilt.
  EXPECT_GT(cambiados, 1000);
  EXPECT_LT(cambiados, int(textos.size()));
}

TEST(QuitarElementosVacios, RemovesNestedEmptyElementsInPassesButNotModulo1) {
  QString xml = QStringLiteral(
      "<modulo1>\r\n\t<a x=\"1\">\r\n\t\t<b>\r\n\t\t</B>\r\n\t</a>\r\n\t<c>1</c>\r\n</modulo1>\r\n");
  ASSERT_TRUE(QuitarParVacio(xml));
  EXPECT_EQ(xml, "<modulo1>\r\n\t<a x=\"1\">\r\n\t</a>\r\n\t<c>1</c>\r\n</modulo1>\r\n");
  ASSERT_TRUE(QuitarParVacio(xml));
  EXPECT_EQ(xml, "<modulo1>\r\n\t<c>1</c>\r\n</modulo1>\r\n");
  EXPECT_FALSE(QuitarParVacio(xml));

  EXPECT_EQ(QuitarElementosVacios("<modulo1>\r\n\t<a>\r\n\t\t<b>\r\n\t\t</b>\r\n\t</a>\r\n</modulo1>\r\n"),
            "<modulo1>\r\n</modulo1>\r\n");
  QString vacio = QStringLiteral("<modulo1>\r\n</modulo1>\r\n");
  EXPECT_FALSE(QuitarParVacio(vacio));
  EXPECT_EQ(vacio, "<modulo1>\r\n</modulo1>\r\n");
  // A closing line of another indentation is not the element's.
  EXPECT_EQ(QuitarElementosVacios("\t<a>\r\n</a>\r\n"), "\t<a>\r\n</a>\r\n");
}

// The rule as it reads: the lines split at CR LF; an opening line (once its TABs are gone) whose
// next line is its closing one, compared without case, goes with it, except "modulo1".
bool ParVacioComoSeLee(QString& xml) {
  QStringList lineas = xml.split(QStringLiteral("\r\n"));
  bool quitado = false;
  for (qsizetype i = 0; i + 1 < lineas.size(); ++i) {
    const QString linea = lineas[i];
    if (linea.isEmpty() || lineas[i + 1].isEmpty()) continue;
    const QString sola = QString(linea).remove(u'\t');
    if (!sola.startsWith(u'<') || sola.startsWith(QStringLiteral("</"))) continue;
    const qsizetype blanco = linea.indexOf(u' ');
    QString cierre = blanco < 0 ? linea : linea.left(blanco) + u'>';
    cierre.replace(u'<', QStringLiteral("</"));
    if (lineas[i + 1].compare(cierre, Qt::CaseInsensitive) != 0) continue;
    if (QString(cierre).remove(u'\t').compare(QStringLiteral("</modulo1>"), Qt::CaseInsensitive) == 0) continue;
    lineas[i].clear();
    lineas[i + 1].clear();
    quitado = true;
  }
  if (!quitado) return false;
  QString r;
  for (const QString& linea : lineas)
    if (!linea.isEmpty()) r += linea + QStringLiteral("\r\n");
  xml = r;
  return true;
}

TEST(QuitarElementosVacios, EveryCombinationAsTheRuleReads) {
  const std::vector<QString> textos = Combinaciones(
      {"<a>\r\n", "</a>\r\n", "\t<a x=\"1\">\r\n", "\t</a>\r\n", "</A>", "<modulo1>\r\n", "</modulo1>\r\n",
       "\t<\t/a>\r\n", "\r\n", "<b>", "\t\t</b>\r\n", "x", "<a<b>\r\n", "</a</b>\r\n", "\t<b c>\r\n"},
      4);
  int quitados = 0;
  for (const QString& t : textos) {
    QString uno = t, otro = t;
    const bool q = QuitarParVacio(uno);
    ASSERT_EQ(q, ParVacioComoSeLee(otro)) << qPrintable(QString(t).replace("\r", "\\r").replace("\n", "\\n"));
    ASSERT_EQ(uno, otro) << qPrintable(QString(t).replace("\r", "\\r").replace("\n", "\\n"));
    quitados += q;
  }
  EXPECT_GT(quitados, 1000);
}

TEST(QuitarElementosVacios, KeepsALastLineWithoutLineEnd) {
  EXPECT_EQ(QuitarElementosVacios("<r>\r\n\t<c>1</c>\r\n\t<a>\r\n\t</a>\r\n</r>"), "<r>\r\n\t<c>1</c>\r\n</r>\r\n");
}

TEST(BorrarElementoXml, RemovesEveryOccurrence) {
  EXPECT_EQ(BorrarElementoXml(kDeclaracion, "a", true),
            "<modulo1>\r\n\t<p id=\"1\">\r\n\t\t<b>2</b>\r\n\t</p>\r\n\t<a>1</a>\r\n</modulo1>\r\n");
  const QString dos = QStringLiteral("<r>\r\n\t<a>1</a>\r\n\t<b/>\r\n\t<a>1</a>\r\n</r>\r\n");
  EXPECT_EQ(BorrarElementoXml(dos, "a", true), "<r>\r\n\t<b/>\r\n</r>\r\n");
  EXPECT_EQ(BorrarElementoXml(dos, "a", false), "<r>\r\n\r\n\t<b/>\r\n\r\n</r>\r\n");
  EXPECT_EQ(BorrarElementoXml(kDeclaracion, "p+id=\"1\"", true), "<modulo1>\r\n\t<a>1</a>\r\n</modulo1>\r\n");
  EXPECT_EQ(BorrarElementoXml("<a>1</a>", "a", false), "");
  EXPECT_EQ(BorrarElementoXml(dos, "z", true), dos);
}

TEST(QuitarSubelementoXml, OnlyInsideTheOuterElement) {
  const QString xml = QStringLiteral("<r>\r\n\t<p>\r\n\t\t<a>1</a>\r\n\t</p>\r\n\t<a>1</a>\r\n</r>\r\n");
  EXPECT_EQ(QuitarSubelementoXml(xml, "p", "a"), "<r>\r\n\t<p>\r\n\t</p>\r\n\t<a>1</a>\r\n</r>\r\n");
  EXPECT_EQ(QuitarSubelementoXml(xml, "q", "a"), xml);
  EXPECT_EQ(QuitarSubelementoXml(xml, "p", "z"), xml);
}

}  // namespace
}  // namespace vex
