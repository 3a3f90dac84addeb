#include "platform/json/json.h"

#include <gtest/gtest.h>

#include "platform/base/error.h"

namespace vex::json {
namespace {

using Tipo = Valor::Tipo;

// The error the reader raised, or none.
std::optional<Error> FalloDe(const QString& texto) {
  try {
    LeerJson(texto);
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

QString Ultima(const QString& descripcion) { return descripcion.split(QStringLiteral("\r\n")).last(); }

TEST(LeerJson, ObjectsKeepTheirMembersInTheTextsOrder) {
  const Valor v = LeerJson(R"({"z":1, "a":"dos", "m":[true,false,null], "o":{"x":-2.5e1}})");
  ASSERT_TRUE(v.EsObjeto());
  EXPECT_EQ(v.Count(), 4);
  EXPECT_EQ(v.Keys(), (QStringList{"z", "a", "m", "o"}));
  EXPECT_EQ(v["z"].tipo(), Tipo::Numero);
  EXPECT_EQ(v["z"].numero(), 1.0);
  EXPECT_EQ(v["a"].texto(), "dos");
  const Valor& m = v["m"];
  ASSERT_TRUE(m.EsLista());
  ASSERT_EQ(m.Count(), 3);
  EXPECT_EQ(m.Item(1).tipo(), Tipo::Booleano);
  EXPECT_TRUE(m.Item(1).booleano());
  EXPECT_FALSE(m.Item(2).booleano());
  EXPECT_TRUE(m.Item(3).EsNulo());
  EXPECT_TRUE(m.Item(0).EsNulo()) << "items are numbered from 1";
  EXPECT_TRUE(m.Item(4).EsNulo());
  EXPECT_EQ(v["o"]["x"].numero(), -25.0);
  EXPECT_EQ(v["o"]["x"].texto(), "-2.5e1");
  EXPECT_TRUE(v.Exists("a"));
  EXPECT_FALSE(v.Exists("A")) << "names are compared exactly";
  EXPECT_TRUE(v["A"].EsNulo());
}

TEST(LeerJson, ARepeatedNameKeepsItsPlaceAndTakesTheLastValue) {
  const Valor v = LeerJson(R"({"a":1,"b":2,"a":3})");
  EXPECT_EQ(v.Keys(), (QStringList{"a", "b"}));
  EXPECT_EQ(v["a"].numero(), 3.0);
}

TEST(LeerJson, TheTolerantFormsReadAsTheStrictOnes) {
  const Valor estricto = LeerJson(R"({"a":"x","b":["y"]})");
  for (const QString& texto : {QStringLiteral(R"({'a':'x','b':['y']})"), QStringLiteral(R"({"a":"x" "b":["y"]})"),
                              QStringLiteral("  {\t\"a\" :\r\n \"x\",\n \"b\" : [ \"y\" ] }"),
                              QStringLiteral(R"({"a":"x","b":[,"y"]})")}) {
    const Valor v = LeerJson(texto);
    EXPECT_EQ(v.Keys(), estricto.Keys()) << texto.toStdString();
    EXPECT_EQ(v["a"].texto(), "x") << texto.toStdString();
    ASSERT_EQ(v["b"].Count(), 1) << texto.toStdString();
    EXPECT_EQ(v["b"].Item(1).texto(), "y") << texto.toStdString();
  }
  const Valor lista = LeerJson("[1 2]");
  EXPECT_EQ(lista.Count(), 2);
  EXPECT_EQ(LeerJson("{} resto").Count(), 0) << "what follows the root is not read";
}

TEST(LeerJson, StringsAreUnescaped) {
  struct Caso { const char* json; QString texto; };
  const Caso casos[] = {
      {R"(["a\nb"])", QStringLiteral("a\r\nb")},
      {"[\"a\nb\"]", QStringLiteral("ab")},  // a real line break goes
      {R"(["\"\\\/\'"])", QStringLiteral("\"\\/'")},
      {R"(["\b\f\r\t"])", QString(QChar(8)) + QChar(12) + u'\r' + u'\t'},
      {R"(["\u00e9\u20AC"])", QStringLiteral("é€")},
      {R"(["\q\uZZ"])", QStringLiteral("quZZ")},  // other escapes keep their character
      {R"(['di "si"'])", QStringLiteral("di \"si\"")},
      {R"(["it's"])", QStringLiteral("it's")},
  };
  for (const Caso& c : casos) {
    const Valor v = LeerJson(QString::fromUtf8(c.json));
    ASSERT_EQ(v.Count(), 1) << c.json;
    EXPECT_EQ(v.Item(1).tipo(), Tipo::Texto) << c.json;
    EXPECT_EQ(v.Item(1).texto(), c.texto) << c.json;
  }
}

TEST(LeerJson, LargeNumbersStayText) {
  struct Caso { const char* run; Tipo tipo; double valor; };
  const Caso casos[] = {
      {"123456789012345", Tipo::Numero, 123456789012345.0},
      {"1234567890123456", Tipo::Texto, 0},
      {"12345678901234.5", Tipo::Numero, 12345678901234.5},
      {"123456789012345.6", Tipo::Texto, 0},
      {"-15", Tipo::Numero, -15},
      {"+2.5E2", Tipo::Numero, 250},
      {"1.5.3", Tipo::Numero, 1.5},  // reading stops where the form ends
      {"7e", Tipo::Numero, 7},
      {"-", Tipo::Numero, 0},
  };
  for (const Caso& c : casos) {
    const Valor v = LeerJson(QStringLiteral("[") + c.run + u']');
    ASSERT_EQ(v.Count(), 1) << c.run;
    EXPECT_EQ(v.Item(1).tipo(), c.tipo) << c.run;
    EXPECT_EQ(v.Item(1).texto(), c.run);
    if (c.tipo == Tipo::Numero) {
      EXPECT_DOUBLE_EQ(v.Item(1).numero(), c.valor) << c.run;
    }
  }
}

TEST(LeerJson, TextThatIsNotJsonRaisesTheReadersError) {
  const QString raiz = QStringLiteral("Expecting '{' or '['");
  const QString clave = QStringLiteral("Expecting '\"' or '''");
  const QString valor = QStringLiteral("Expecting 'STRING', 'NUMBER', null, true, false, '{', or '['");
  struct Caso { const char* texto; QString esperado; };
  const Caso casos[] = {
      {"<html><body>Error</body></html>", raiz},
      {"", raiz},
      {"   ", raiz},
      {"\"solo\"", raiz},
      {"[1,]", valor},
      {"{\"a\":1,}", clave},
      {"{a:1}", clave},
      {"{\"a\" 1}", QStringLiteral("Expecting ':'")},
      {"[1,2", valor},
      {"{\"a\":1", clave},
      {"{\"a\":", valor},
      {"[\"abc", valor},
      {"[nullx]", valor},
      {"[tru]", valor},
      {"[.5]", valor},
  };
  for (const Caso& c : casos) {
    const auto e = FalloDe(QString::fromUtf8(c.texto));
    ASSERT_TRUE(e) << c.texto;
    EXPECT_EQ(e->numero(), kErrorLectura) << c.texto;
    EXPECT_EQ(e->fuente(), "JSONConverter") << c.texto;
    EXPECT_TRUE(e->descripcion().startsWith("Error parsing JSON:\r\n")) << c.texto;
    EXPECT_EQ(Ultima(e->descripcion()), c.esperado) << c.texto;
  }
}

TEST(LeerJson, NestingBeyond512LevelsIsRefused) {
  const QString hondo = QString(512, u'[') + QString(512, u']');
  Valor v = LeerJson(hondo);
  for (int i = 1; i < 512; ++i) {
    ASSERT_EQ(v.Count(), 1) << i;
    const Valor hijo = v.Item(1);
    v = hijo;
  }
  EXPECT_EQ(v.Count(), 0);
  const auto e = FalloDe(QString(100000, u'[') + QString(100000, u']'));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->numero(), kErrorLectura);
  EXPECT_EQ(FalloDe("{\"a\":" + QString(600, u'[')).value_or(Error(0, {})).numero(), kErrorLectura);
}

TEST(LeerJson, TheCaretStandsUnderTheFailingCharacter) {
  struct Caso { QString texto; QString extracto; int blancos; };
  const Caso casos[] = {
      // Fails at its fifth character: the excerpt runs from the first to the fifteenth.
      {QStringLiteral("[1,2x3456789012345678901234567"), QStringLiteral("[1,2x3456789012"), 4},
      // Fails at the 20th: ten characters either side.
      {QStringLiteral("[1,2,3,4,5,6,7,8,9,x,11,12,13,14,15"), QStringLiteral("5,6,7,8,9,x,11,12,13,"), 10},
      // Fails past the end.
      {QStringLiteral("[1,2,3"), QStringLiteral("[1,2,3"), 6},
      // The line breaks are gone before positions are counted.
      {QStringLiteral("[1,\r\n\r\n2x]"), QStringLiteral("[1,2x]"), 4},
  };
  for (const Caso& c : casos) {
    const auto e = FalloDe(c.texto);
    ASSERT_TRUE(e) << c.texto.toStdString();
    const QStringList lineas = e->descripcion().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 4) << c.texto.toStdString();
    EXPECT_EQ(lineas[0], "Error parsing JSON:");
    EXPECT_EQ(lineas[1], c.extracto) << c.texto.toStdString();
    EXPECT_EQ(lineas[2], QString(c.blancos, u' ') + u'^') << c.texto.toStdString();
  }
}

}  // namespace
}  // namespace vex::json
