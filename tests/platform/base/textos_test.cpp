#include "platform/base/textos.h"

#include <gtest/gtest.h>

#include "platform/base/ansi.h"

namespace vex {
namespace {

TEST(TrocearTexto, PartsAndEmptyParts) {
  struct Caso { const char* texto; QStringList partes; };
  const Caso casos[] = {
      {"a|b|", {"a", "b", ""}}, {"a||b", {"a", "", "b"}}, {"|", {"", ""}},
      {"sin", {"sin"}},          {"|a", {"", "a"}},
  };
  for (const Caso& c : casos) {
    QStringList partes{"viejo", "de", "antes", "y", "más"};
    EXPECT_EQ(TrocearTexto(c.texto, u'|', partes), c.partes.size()) << c.texto;
    EXPECT_EQ(partes, c.partes) << c.texto;
  }
}

TEST(TrocearTexto, EmptyTextLeavesThePartsAlone) {
  QStringList partes{"queda"};
  EXPECT_EQ(TrocearTexto({}, u'|', partes), 0);
  EXPECT_EQ(partes, QStringList{"queda"});
}

TEST(TrocearTexto, BeyondTheFirstHundredParts) {
  QStringList partes;
  EXPECT_EQ(TrocearTexto(QString(250, u'|'), u'|', partes), 251);
  EXPECT_EQ(partes.size(), 251);
  EXPECT_TRUE(partes.back().isEmpty());

  QStringList numeros;
  for (int i = 0; i < 300; ++i) numeros << QString::number(i);
  EXPECT_EQ(TrocearTexto(numeros.join(u';'), u';', partes), 300);
  EXPECT_EQ(partes, numeros);
}

TEST(TextoEntre, MarkersAndTheirSearchStart) {
  struct Caso { const char* texto; const char* inicio; const char* fin; const char* esperado; };
  const Caso casos[] = {
      {"<n> Juan </n>", "<n>", "</n>", "Juan"},
      {"antes <n>x</n>", "<n>", "</n>", "x</n>"},              // end marker 1 after the value's start: missed
      {"<n>abcd</n>", "<n>", "</n>", "abcd"},                   // exactly 3 + 1 after: seen
      {"<n>abc</n>", "<n>", "</n>", "abc</n>"},                 // 3 after: missed
      {"<b>ab</b> resto</b>", "<b>", "</b>", "ab</b> resto"},   // the next one counts
      {"clave=valor  ", "clave=", "", "valor"},
      {"clave=valor;otra", "clave=", "|", "valor;otra"},
      {"nada aquí", "<n>", "</n>", ""},
      {"a=1 a=2", "a=", "", "1 a=2"},
      {"A=1", "a=", "", ""},                                    // markers are compared as written
      {"x=\t1 ", "x=", "", "\t1"},                              // blanks only are trimmed
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TextoEntre(QString::fromUtf8(c.texto), c.inicio, c.fin), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(ReemplazarTexto, CaseInsensitiveWithoutReplacingReplacements) {
  EXPECT_EQ(ReemplazarTexto("Aa", "a", "aa"), "aaaa");
  EXPECT_EQ(ReemplazarTexto("Hola HOLA hola", "hola", "x"), "x x x");
  EXPECT_EQ(ReemplazarTexto(QString::fromUtf8("AÑO año"), QString::fromUtf8("año"), "y"), "y y");
  EXPECT_EQ(ReemplazarTexto("abc", "", "x"), "abc");
  EXPECT_EQ(ReemplazarTexto("abc", "z", "x"), "abc");
}

TEST(QuitarCaracter, ChangesTheCallersText) {
  QString t = "1.234.567";
  EXPECT_EQ(QuitarCaracter(t, u'.'), "1234567");
  EXPECT_EQ(t, "1234567");
}

TEST(NombreMes, SpanishNames) {
  EXPECT_EQ(NombreMes(1), "Enero");
  EXPECT_EQ(NombreMes(9), "Septiembre");
  EXPECT_EQ(NombreMes(12), "Diciembre");
  EXPECT_EQ(NombreMes(0), "");
  EXPECT_EQ(NombreMes(13), "");
}

TEST(TextoABytes, AnsiWithBlanksAsPlus) {
  QByteArray b("previo");
  TextoABytes(b, QString::fromUtf8("a b€ñ"));
  EXPECT_EQ(b, QByteArray("a+b\x80\xF1"));
  TextoABytes(b, {});
  EXPECT_EQ(b, QByteArray("a+b\x80\xF1"));
}

TEST(CodificarUrl, AnsiBytesEncoded) {
  EXPECT_EQ(CodificarUrl(QString::fromUtf8("a b/ñ")), "a+b%2F%F1");
  EXPECT_EQ(CodificarUrl("AZaz09-_.~"), "AZaz09%2D%5F%2E%7E");
  EXPECT_EQ(CodificarUrl(QString::fromUtf8("\t€&=")), "%09%80%26%3D");
  EXPECT_EQ(CodificarUrl({}), "");
}

TEST(Recortar, BlanksOnly) {
  EXPECT_EQ(Recortar(u"  a b  "), "a b");
  EXPECT_EQ(Recortar(u" \tx\r\n "), "\tx\r\n");
  EXPECT_EQ(Recortar(u"   "), "");
}

}  // namespace
}  // namespace vex
