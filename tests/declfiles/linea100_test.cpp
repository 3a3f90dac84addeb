#include "declfiles/linea100.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "shell/xml_texto.h"

namespace vex {
namespace {
namespace linea_declaracion {

const QString kNL = "\r\n";

// The section template as the program reads it: its source with CR LF line ends.
QString Plantilla() {
  QFile f(QStringLiteral(VEX_FUENTES_PLANTILLAS) + "Renta23.xml");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll()).replace("\r\n", "\n").replace("\n", "\r\n");
}

// The text operations a line stands for: the evaluation's substitution, its empty value's
// removal as QuitarElementoXml on the line without the first placeholder, or (enSitio) as the
// evaluation did it in place on the text.
void SustituirComoTexto(QString& linea, const QString& clave, const QString& v, bool enSitio = false) {
  if (!v.isEmpty() || linea.isEmpty()) {
    linea.replace(clave, v);
    return;
  }
  const qsizetype p = linea.indexOf(clave) + 1;
  if (p < 3) return;
  const qsizetype abre = linea.lastIndexOf(u'<', p - 3);
  ASSERT_GE(abre, 0);
  const QString nombre = linea.mid(abre + 1, p - 2 - (abre + 1));
  if (enSitio) QuitarVacioEnLinea100(linea, nombre, p - 1, clave.size());
  else linea = QuitarElementoXml(QString(linea).remove(p - 1, clave.size()), nombre);
}

// Every element of the template, and the lines the walker makes of them: the results part's
// contents without their own tags, an element in a wrapper, two elements on one line, and each
// with the line end a removal leaves.
std::vector<QString> LineasDeLaPlantilla() {
  const QString t = Plantilla();
  std::vector<QString> r;
  QStringList nombres;
  static const QRegularExpression apertura(QStringLiteral("^\\t*<([A-Za-z0-9_]+)[ >]"),
                                           QRegularExpression::MultilineOption);
  for (auto m = apertura.globalMatch(t); m.hasNext();) {
    const QString n = m.next().captured(1);
    if (!nombres.contains(n)) nombres << n;
  }
  // Leaves of one name beside a long element: empty ones, with a value, with one placeholder or
  // another, and names that begin alike.
  const QString largo = ExtraerElementoXml(t, "TotalesTrabajo");
  EXPECT_GT(largo.size(), 400);  // long enough to be kept in its form
  const QStringList piezas = {"\t\t<b></b>", "\t\t<b>#K#</b>", "\t\t<b>1</b>", "\t\t<bb></bb>", "\t\t<b>#J#</b>",
                              "\t\t<bb>#K#</bb>", "\t<a>", "\t</a>", "\t\t"};
  for (const QString& p : piezas)
    for (const QString& q : piezas)
      for (const QString& r2 : {QString(), piezas[0], piezas[4]}) {
        const QString l = largo + kNL + p + kNL + q + (r2.isEmpty() ? QString() : kNL + r2);
        for (const QString& v : {l, p + kNL + largo + kNL + q, QuitarLineasVacias(l)}) r.push_back(v);
      }
  for (const QString& n : nombres) {
    const QString e = ExtraerElementoXml(t, n);
    if (e.isEmpty()) continue;
    QString contenido = e;
    contenido.remove(u'<' + n + u'>' + kNL + "\t\t\t").remove("</" + n + u'>');
    for (const QString& l : {e, contenido, "\t\t\t<DeduccionAutonomicaRes>" + kNL + e, e + kNL + e})
      for (const QString& v : {l, QuitarLineasVacias(l)}) r.push_back(v);
  }
  return r;
}

QString Visible(QString t) { return t.replace("\r", "\\r").replace("\n", "\\n"); }

// Over every line of the edition's template, long sequences of substitutions (empty values,
// values, values that could be taken for markup or a placeholder, placeholders the line does
// not hold) and replacements, read back at every step: the line, kept in its element's form or
// not, is always the text the text operations give, byte for byte, and the in-place removal of
// an empty value's elements gives it too.
TEST(LineaDeclaracion, EveryTemplateLineAsTheTextOperations) {
  const std::vector<QString> lineas = LineasDeLaPlantilla();
  ASSERT_GT(lineas.size(), 200u);
  static const QRegularExpression marcador(QStringLiteral("#[A-Za-z0-9_]+#"));
  const QStringList inertes = {"1234.50", "0", "SI", "JUAN ESPAÑOL", "  ", "&amp;", "-1"};
  // Values with "#" can come from the records; the evaluation escapes markup, which only the
  // codes' replacements could hold.
  const QStringList conAlmohadilla = {"#0630#", "1#2", "#"};
  const QStringList marcado = {"a<b", "x>y", "2\r\n3", "</b>"};
  std::mt19937 azar(20221);
  const auto uno = [&](int n) { return int(azar() % unsigned(n)); };
  int enForma = 0, quitadas = 0;
  for (const QString& base : lineas)
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
      QStringList claves;
      for (auto m = marcador.globalMatch(base); m.hasNext();) claves << m.next().captured();
      claves << "#AUSENTE#" << "#a b#" << "0630" << "#K#" << "#J#";
      QString esperado = base, enSitio = base;
      LineaDeclaracion linea;
      linea.Texto() = base;
      bool formada = false;
      for (int paso = 0, pasos = 2 * int(claves.size()) + 4; paso < pasos; ++paso) {
        const QString clave = claves[uno(int(claves.size()))];
        const int r = uno(100);
        const bool reemplazo = uno(5) == 0;
        const QStringList& otros = reemplazo && uno(2) == 0 ? marcado : conAlmohadilla;
        const QString v = r < 45 ? QString() : r < 90 ? inertes[uno(int(inertes.size()))] : otros[uno(int(otros.size()))];
        if (reemplazo) {
          linea.Reemplazar(clave, v);
          esperado.replace(clave, v);
          enSitio.replace(clave, v);
        } else {
          const QString antes = esperado;
          linea.Sustituir(clave, v);
          SustituirComoTexto(esperado, clave, v);
          // The in-place removal, which the text path uses, on the same step.
          SustituirComoTexto(enSitio, clave, v, true);
          quitadas += v.isEmpty() && enSitio != antes;
          ASSERT_EQ(enSitio, esperado) << Visible(antes).toStdString() << " / " << clave.toStdString();
        }
        formada = formada || linea.EnForma();
        ASSERT_EQ(linea.Copia(), esperado) << Visible(base).toStdString() << "\nstep " << paso << ": "
                                           << clave.toStdString() << " = " << Visible(v).toStdString();
        ASSERT_EQ(linea.Vacia(), esperado.isEmpty());
        // Read as text halfway: the line goes on as text.
        if (vuelta == 2 && paso == pasos / 2) {
          ASSERT_EQ(linea.Texto(), esperado);
        }
      }
      enForma += formada;
    }
  // The long elements are kept in their form, and removals happen.
  EXPECT_GT(enForma, 100);
  EXPECT_GT(quitadas, 1000);
}

// Forms a line is not kept in, for they would read differently: the operations still give what
// the evaluation did on the text (a line that ends in CR LF after blank lines is none a removal
// left, and the in-place removal reads it otherwise than QuitarElementoXml).
TEST(LineaDeclaracion, OtherFormsAreWorkedAsText) {
  const QString hojas = [] {
    QString h;
    for (int i = 0; i < 40; ++i) h += QStringLiteral("\t\t\t<H%1>#K%1#</H%1>\r\n").arg(i);
    return h;
  }();
  const QStringList lineas = {
      "\t\t<C NORESIDENTE=\"#K1#\">\r\n" + hojas + "\t\t</C>",   // a placeholder in an attribute
      "\t\t<C>\r\n" + hojas + "\r\n\t\t</C>\r\n",                // blank lines before a last line end
      "\t\t<C>\r\n" + hojas + "\t\t\t<X>a#K1#</X>\r\n\t\t</C>",  // a placeholder inside a value
      "\t\t<C>\r\n" + hojas + "\t\t\t<X>1</X> <Y>#K2#</Y>\r\n", // two leaves on a line
      "\t\t<C>\r\n" + hojas + "\t\t\t<X>\n</X>\r\n"};           // a line feed alone
  for (const QString& base : lineas) {
    LineaDeclaracion linea;
    linea.Texto() = base;
    QString esperado = base;
    for (const char* clave : {"#K1#", "#K2#", "#K3#"}) {
      linea.Sustituir(clave, {});
      SustituirComoTexto(esperado, clave, {}, true);
      EXPECT_FALSE(linea.EnForma()) << Visible(base).toStdString();
      EXPECT_EQ(linea.Copia(), esperado) << Visible(base).toStdString();
    }
  }
  // The same leaves in the template's form are kept in it.
  LineaDeclaracion linea;
  linea.Texto() = "\t\t<C>\r\n" + hojas + "\t\t</C>";
  linea.Sustituir("#K3#", {});
  EXPECT_TRUE(linea.EnForma());
  EXPECT_FALSE(linea.Copia().contains("<H3>"));
}

}  // namespace linea_declaracion
}  // namespace
}  // namespace vex
