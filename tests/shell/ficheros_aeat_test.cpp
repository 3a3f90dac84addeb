#include "shell/ficheros_aeat.h"

#include <QFile>
#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "tests/support/entorno.h"
#include "tests/support/retenido.h"

namespace vex {
namespace {

struct Caso {
  const char* tipo;
  int longitud, decimales;
  ValorCampo valor;
  QString fijo;  // CampoFicheroAEAT2
  QString xml;   // CampoFicheroAEAT
};

TEST(CampoFicheroAEAT, FieldTypes) {
  const Caso casos[] = {
      {"A", 10, 0, QStringLiteral("peña, josé"), QStringLiteral("PEÑA, JOSE"), QStringLiteral("PEÑA, JOSE")},
      {"A", 6, 0, "a/b*c", "ABC   ", "ABC   "},
      {"A", 4, 0, QStringLiteral("  Ávila ª€"), "AVIL", "AVIL"},
      {"A", 8, 0, QStringLiteral("ÁviLa ª€"), "AVILA A ", "AVILA A "},
      {"N", 5, 0, 42, "00042", "42"},
      {"N", 5, 0, -42, "N0042", "-42"},
      {"N", 5, 0, 7.5, "00008", "8"},
      {"N", 5, 0, -7.5, "N0008", "-8"},
      {"N", 5, 0, 0, "00000", "0"},
      {"N", 5, 0, -0.4, "00000", "0"},
      {"N", 5, 0, "12,5", "00013", "13"},
      {"N", 5, 0, 99999, "99999", "99999"},
      {"N", 5, 0, -9999, "N9999", "-9999"},
      {"N", 13, 0, 1234.5, "0000000123450", "1234.5"},
      {"N", 13, 0, -1234.5, "N000000123450", "-1234.5"},
      {"N", 13, 0, Currency::DesdeCentimos(123456), "0000000123456", "1234.56"},
      {"N", 13, 0, QStringLiteral("1.234,5"), "0000000123450", "1234.5"},
      {"N", 13, 0, 0.1 + 0.2, "0000000000030", "0.3"},
      {"Z", 10, 0, 1.2345, "0000012345", "1.2345"},
      {"D", 5, 2, 3.5, "0000350", "3.5"},
      {"D", 5, 2, 0.125, "0000012", "0.125"},
      {"D", 5, 2, -0.001, "0000000", "-0.001"},
      {"D", 5, 2, -0.5, "N000050", "-0.5"},
      {"%", 5, 0, 5.5, "05,50", "05,50"},
      {"%", 5, 0, 2.675, "02,68", "02,68"},
      {"%", 5, 0, 99.994, "99,99", "99,99"},
      {"P", 3, 0, 5.5, "550", "550"},
      {"P", 4, 0, 5.5, "0550", "0550"},
      {"P1", 3, 2, 12.5, "01250", "01250"},
      {"P1", 3, 0, 12.5, "013", "013"},
      {"T", 9, 0, "(01) 234-56", "0123456", "0123456"},
      {"T", 9, 0, "91-abc", "0", "0"},
      {"I", 4, 0, "ab12", "AB12", "AB12"},
      {"I", 4, 0, " ab ", " AB ", " AB "},
      {"Y", 4, 0, " Ab ", "ab", "ab"},
      {"X", 4, 0, "si", "0000", "si"},
      {"X", 4, 0, " SI ", "0000", "si"},
      {"N", 13, 0, "", QString(13, u' '), QString(13, u' ')},
      {"N", 5, 0, QVariant(), QString(5, u' '), QString(5, u' ')},
      {"D", 5, 2, QVariant(2.25), "0000225", "2.25"},
      {"N", 5, 0, QVariant(qint64(31)), "00031", "31"},
      {"X", 4, 0, "", QString(4, u' '), ""},
      {"%", 5, 0, "", QString(5, u' '), QString(5, u' ')},
      // Not numbers.
      {"N", 5, 0, "abc", "00000", "0"},
      {"D", 5, 2, "abc", "0000000", "0"},
      {"%", 5, 0, "abc", QString(5, u' '), QString(5, u' ')},
      {"P", 4, 0, "abc", "0000", "0"},
      {"P", 3, 0, "abc", "000", "0"},
      {"P1", 3, 2, "abc", "00000", "00000"},
  };
  for (const Caso& c : casos) {
    const QString desc = QStringLiteral("%1 %2,%3").arg(c.tipo).arg(c.longitud).arg(c.decimales);
    EXPECT_EQ(CampoFicheroAEAT2(c.valor, c.tipo, c.longitud, c.decimales), c.fijo) << desc.toStdString();
    EXPECT_EQ(CampoFicheroAEAT(c.valor, c.tipo, c.longitud, c.decimales), c.xml) << desc.toStdString();
  }
}

// A number keeps every integer digit in the XML file; in a fixed-width record one that does
// not fit its positions is an error, never a cut value.
TEST(CampoFicheroAEAT, NumbersThatDoNotFitAFixedField) {
  struct Largo {
    const char* tipo;
    int longitud, decimales;
    ValorCampo valor;
    QString xml;
  };
  const Largo casos[] = {
      {"%", 5, 0, 100, "100,00"},
      {"%", 5, 0, 99.995, "100,00"},
      {"%", 5, 0, -5.5, "-05,50"},
      {"P", 4, 0, 100, "10000"},
      {"P", 3, 0, 12.5, "1250"},
      {"P", 3, 0, 100, "10000"},
      {"P1", 3, 2, 1234.5, "123450"},
      {"P1", 3, 2, -1.5, "-00150"},
      {"N", 2, 0, 123, "123"},
      {"N", 5, 0, -12345, "-12345"},
      {"N", 5, 0, 99999.5, "100000"},
      {"N", 5, 0, 1e20, "100000000000000000000"},
      {"N", 13, 0, 123456789012.5, "123456789012.5"},
      {"N", 13, 0, -12345678901.0, "-12345678901"},
      {"D", 5, 2, 123456.5, "123456.5"},
      {"Z", 10, 0, -123456, "-123456"},
  };
  for (const Largo& c : casos) {
    const QString desc = QStringLiteral("%1 %2,%3").arg(c.tipo).arg(c.longitud).arg(c.decimales);
    EXPECT_EQ(CampoFicheroAEAT(c.valor, c.tipo, c.longitud, c.decimales), c.xml) << desc.toStdString();
    try {
      const QString cortado = CampoFicheroAEAT2(c.valor, c.tipo, c.longitud, c.decimales);
      ADD_FAILURE() << desc.toStdString() << " gave " << cortado.toStdString();
    } catch (const Error& e) {
      EXPECT_EQ(e.numero(), err::Desbordamiento) << desc.toStdString();
      EXPECT_TRUE(e.descripcion().contains(QStringLiteral("\"%1\"").arg(c.tipo))) << e.descripcion().toStdString();
    }
  }
  try {
    CampoFicheroAEAT2(100, "%", 5, 0);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.descripcion(),
              "Desbordamiento: el valor 100 no cabe en el campo de tipo \"%\" de 5 posiciones.");
  }
}

TEST(NormalizarTexto, KeepsTheAllowedSetAndFoldsAccents) {
  const std::pair<QString, QString> casos[] = {
      {QStringLiteral("  Camión de Ávila  "), "Camion de Avila"},
      {QStringLiteral("Peña Ñandú Çedilla ç"), QStringLiteral("Peña Ñandu Çedilla ç")},
      {QStringLiteral("Calle Mayor – 5"), "Calle Mayor 5"},
      {QStringLiteral("abc –"), "abc "},
      {QStringLiteral("àäâ ÀÄÂ èëê ÈËÊ ìïî ÌÏÎ òöô ÒÖÔ ùüû ÙÜÛ"), "aaa AAA eee EEE iii III ooo OOO uuu UUU"},
      {QStringLiteral("ýÿÝŸ æÆ øº ª · `´"), "yyYY aeAE oo a . ''"},
      {QStringLiteral("x#y\tz€ Ø"), "xyz "},
      {QStringLiteral("a    b"), "a b"},
      {QStringLiteral("@/():;.,-'"), QStringLiteral("@/():;.,-'")},
  };
  for (const auto& [entrada, salida] : casos) EXPECT_EQ(NormalizarTexto(entrada), salida) << entrada.toStdString();
}

TEST(NormalizarTexto, SmallerRelatives) {
  QString t = QStringLiteral("àéîõü ÿ ß ñ ç ð ¥ å");
  MayusculasSinAcentos(t);
  EXPECT_EQ(t, QStringLiteral("AEIOU Y B Ñ Ç D Y A"));
  EXPECT_EQ(NormalizarNombre(QStringLiteral(" o'neill, garcía-pérez 2 ")), "O NEILL GARCIA-PEREZ");
  EXPECT_EQ(NormalizarDireccion(QStringLiteral("c/ mayor, 5 - 3º izq. d'or & co_1")),
            "C MAYOR, 5 - 3 IZQ. D OR & CO_1");
  EXPECT_EQ(NormalizarNumero(QStringLiteral("12.345,6 :;a")), "12.3456:;");
  EXPECT_EQ(CompactarBlancos("  a   b  "), "a b");
  EXPECT_EQ(QuitarBlancos(" a b  c "), "abc");
}

using FicheroAccesibleTest = prueba::ConEntorno;

TEST_F(FicheroAccesibleTest, ReadableOrPresentButLocked) {
  const QString fichero = entorno.Temporal() + "datos.txt";
  prueba::Entorno::Escribir(fichero, "x");
  EXPECT_TRUE(FicheroAccesible(fichero));
  EXPECT_FALSE(FicheroAccesible(entorno.Temporal() + "no-existe.txt"));
  EXPECT_FALSE(FicheroAccesible(entorno.Temporal()));
  // Present but held by another program.
  prueba::FicheroRetenido retenido(fichero);
  EXPECT_TRUE(FicheroAccesible(fichero));
}

}  // namespace
}  // namespace vex
