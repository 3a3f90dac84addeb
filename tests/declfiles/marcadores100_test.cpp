#include "declfiles/marcadores100.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/error.h"

namespace vex {
namespace {

// K and N are keys of the layout; Z is none.
const ClaveNombrada100 kNombrada = [](const QString& k) { return k == QLatin1String("K") || k == QLatin1String("N"); };

// The tidied line, or the error's number and text.
template <typename F>
QString Resultado(F&& f) {
  try {
    return f();
  } catch (const Error& e) {
    return QStringLiteral("error %1: %2").arg(e.numero()).arg(e.descripcion());
  }
}

QString PasoAPaso(const QString& linea) {
  return Resultado([&] { return SinVacios100(SinMarcadores100(linea, kNombrada)); });
}

TEST(LineaLimpia100, LeavesWithoutValueOrWithAPlaceholderGo) {
  const QString linea = QStringLiteral(
      "\t\t<Declarante>\r\n\t\t\t<NIF_D>1</NIF_D>\r\n\t\t\t<SEXO_D>#K#</SEXO_D>\r\n\t\t\t<SEXO_C></SEXO_C>\r\n"
      "\t\t</Declarante>");
  EXPECT_EQ(LineaLimpia100(linea, kNombrada), "\t\t<Declarante>\r\n\t\t\t<NIF_D>1</NIF_D>\r\n\t\t</Declarante>\r\n");
  // Nothing to take out: the line as it was, without a line end added.
  const QString llena = QStringLiteral("\t<a>\r\n\t\t<b>1</b>\r\n\r\n\t</a>");
  EXPECT_EQ(LineaLimpia100(llena, kNombrada), llena);
  // A placeholder no item names is a template fault, named in the error.
  EXPECT_EQ(Resultado([] { return LineaLimpia100("<a>\r\n<b>#Z#</b>\r\n</a>", kNombrada); }),
            "error 5: " + DescripcionError(5) + ": #Z#");
  // Forms the one pass does not take: the step-by-step way serves.
  for (const char* otra : {"<a x=\"1\">#K#</a>", "<a>#K#</b>", "texto", "<a><b></b></a>", "<a>1</a> <b>"})
    EXPECT_FALSE(SinHojasVacias100(otra, kNombrada)) << otra;
  EXPECT_EQ(LineaLimpia100("\t<a>#K#</b>\r\n", kNombrada), PasoAPaso("\t<a>#K#</b>\r\n"));
}

// Every line of up to four pieces of tags, leaves (full, empty, with a placeholder named or
// not, of another form), blank and empty lines, with and without a last line end: the one pass,
// where it takes the line, gives what the step-by-step way gives, error included.
TEST(LineaLimpia100, EveryCombinationAsTheStepByStepWay) {
  const std::vector<QString> piezas = {
      "\t<a>",           "\t</a>",          "\t\t<b>1</b>",      "\t\t<b></b>",         "\t\t<c>#K#</c>",
      "\t\t<c>#Z#</c>",  "\t\t<b>#N#</c>",  "\t\t<d x=\"1\"></d>", "\t\t",               "",
      "\t<e n=\"#K#\">", "\t\t<b>#K#x</b>", " <c></c>",          "\t\t<C>#N#</C>",       "<b>\r1</b>"};
  std::vector<QString> lineas{QString()};
  for (std::size_t desde = 0, hasta = 1, largo = 0; largo < 4; ++largo, desde = hasta, hasta = lineas.size())
    for (std::size_t i = desde; i < hasta; ++i)
      for (const QString& p : piezas) lineas.push_back(lineas[i].isEmpty() && largo == 0 ? p : lineas[i] + "\r\n" + p);
  int tomadas = 0, cambiadas = 0;
  for (const QString& base : lineas)
    for (const QString& linea : {base, base + "\r\n"}) {
      const QString esperado = PasoAPaso(linea);
      std::optional<QString> una;
      const QString dada = Resultado([&] {
        una = SinHojasVacias100(linea, kNombrada);
        return una ? *una : QStringLiteral("no");
      });
      if (dada != QLatin1String("no")) {
        ++tomadas;
        ASSERT_EQ(dada, esperado) << qPrintable(QString(linea).replace("\r", "\\r").replace("\n", "\\n"));
        cambiadas += dada != linea;
      }
      ASSERT_EQ(Resultado([&] { return LineaLimpia100(linea, kNombrada); }), esperado);
    }
  // The one pass takes most lines, and many of them change.
  EXPECT_GT(tomadas, int(lineas.size()) / 4);
  EXPECT_GT(cambiadas, tomadas / 4);
}

}  // namespace
}  // namespace vex
