// The export file's pieces: the edition's shape, the values as text and back, the line
// substitution and the codes that may name a file.
#include "transfer/fichero_codigo.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

const QString kPunto = QStringLiteral("\u00B7");

TEST(FicheroCodigo, EachEditionsShape) {
  const FormatoFichero f22 = FormatoDe(EdicionFy2022());
  EXPECT_EQ(f22.identificador, "..KWO2023..");
  EXPECT_EQ(f22.tablas, 35);
  EXPECT_TRUE(f22.incidencia);
  ASSERT_EQ(f22.lista.size(), 35);
  EXPECT_EQ(f22.lista.front(), "Contribuyentes");
  EXPECT_EQ(f22.lista.back(), "Cotizaciones");
  EXPECT_EQ(FormatoDe(EdicionFy2021()).identificador, "..KWO2022..");
  const FormatoFichero f19 = FormatoDe(EdicionFy2019());
  EXPECT_EQ(f19.identificador, "..KWO2020..");
  EXPECT_EQ(f19.tablas, 34);
  EXPECT_FALSE(f19.incidencia);
  ASSERT_EQ(f19.lista.size(), 34);
  EXPECT_EQ(f19.lista.back(), "Autonomicas20");
}

TEST(FicheroCodigo, ValuesAsWritten) {
  const QDateTime mediodia(QDate(2022, 3, 5), QTime(13, 4, 5));
  struct Caso {
    jet::Valor valor;
    int tipo;
    QString texto;
  };
  const std::vector<Caso> casos{
      {jet::Valor(), jet::dbCurrency, "0"},
      {jet::Valor(), jet::dbBoolean, "0"},
      {jet::Valor(), jet::dbDate, ""},
      {jet::Valor(), jet::dbText, " "},
      {jet::Valor(), jet::dbMemo, " "},
      {QString(), jet::dbText, ""},
      {Currency::DesdeDiezmilesimas(12345678), jet::dbCurrency, "1234,5678"},
      {Currency::DesdeDiezmilesimas(-5000), jet::dbCurrency, "-0,5"},
      {Currency(3), jet::dbCurrency, "3"},
      {true, jet::dbBoolean, "-1"},
      {false, jet::dbBoolean, "0"},
      {42, jet::dbLong, "42"},
      {0.1, jet::dbDouble, "0,1"},
      {-1234567.25, jet::dbDouble, "-1234567,25"},
      {QDate(2022, 3, 5), jet::dbDate, "05/03/2022"},
      {mediodia, jet::dbDate, "05/03/2022 13:04:05"},
      {"a\r\nb", jet::dbMemo, "a]:[b"},
      {"a]:[b", jet::dbMemo, "a\\]:[b"},
      {"x|y", jet::dbText, "x\\py"},
      {"x|y", jet::dbMemo, "x\\py"},
      {"a\r\nb", jet::dbText, "a\\r\\nb"},
      {"lone\rcr\nlf", jet::dbMemo, "lone\\rcr\\nlf"},
      {"C:\\KWO]", jet::dbText, "C:\\\\KWO]"},
      {QString("t") + QChar(1) + "b\t", jet::dbText, "t\\x01b\\x09"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ValorDelCampo(c.valor, c.tipo), c.texto) << c.texto.toStdString();
}

TEST(FicheroCodigo, ValuesReadBackByTheirKind) {
  const QString n = "N" + kPunto, f = "F" + kPunto, a = "A" + kPunto, m = "M" + kPunto;
  struct Caso {
    QString marca, texto;
    jet::Valor esperado;
  };
  const std::vector<Caso> casos{
      {n, "", Currency(0)},
      {n, "1234,5678", Currency::DesdeDiezmilesimas(12345678)},
      {n, "-0,5", Currency::DesdeDiezmilesimas(-5000)},
      {n, "1,23456", Currency::DesdeDiezmilesimas(12346)},
      {n, "-1", Currency(-1)},
      {f, "", jet::Valor()},
      {f, "31/02/2022", jet::Valor()},
      {f, "05/03/2022", QDate(2022, 3, 5)},
      {f, "05/03/2022 13:04:05", QDateTime(QDate(2022, 3, 5), QTime(13, 4, 5))},
      {a, "", " "},
      {a, " ", " "},
      {a, "x\\py", "x|y"},
      {a, "a]:[b", "a]:[b"},
      {a, "C:\\\\KWO", "C:\\KWO"},
      {a, "t\\x01b", QString("t") + QChar(1) + "b"},
      {m, "a]:[b", "a\r\nb"},
      {m, "a\\]:[b", "a]:[b"},
      {m, "lone\\rcr\\nlf", "lone\rcr\nlf"},
      {"X" + kPunto, "whatever", jet::Valor()},
  };
  for (const Caso& c : casos) {
    QString error;
    const std::optional<jet::Valor> v = ValorDesdeTexto(c.marca, c.texto, error);
    ASSERT_TRUE(v.has_value()) << c.texto.toStdString() << ": " << error.toStdString();
    EXPECT_EQ(*v, c.esperado) << c.marca.toStdString() << c.texto.toStdString();
  }
  // What this program never writes is no value.
  for (const auto& [marca, texto] : std::vector<std::pair<QString, QString>>{
           {n, "abc"}, {n, "1.5"}, {n, "1,5x"}, {a, "bad\\q"}, {a, "end\\"}, {a, "\\x4"}, {a, "\\x41"},
           {m, "a\\"}, {a, "a\\]"}, {a, QString("raw") + QChar(2)}}) {
    QString error;
    EXPECT_FALSE(ValorDesdeTexto(marca, texto, error).has_value()) << texto.toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(FicheroCodigo, WrittenValuesReadBackUnchanged) {
  const std::vector<std::pair<jet::Valor, int>> valores{
      {"texto | con ]:[ \\ y\r\nsaltos", jet::dbText}, {"memo\r\ncon ]:[ y | \\", jet::dbMemo},
      {Currency::DesdeDiezmilesimas(-987654321), jet::dbCurrency}, {QDate(1999, 12, 31), jet::dbDate},
      {QDateTime(QDate(2023, 1, 2), QTime(23, 59, 1)), jet::dbDate}, {QString("ñáü€") + QChar(0x1F), jet::dbText}};
  for (const auto& [valor, tipo] : valores) {
    QString error;
    const std::optional<jet::Valor> v = ValorDesdeTexto(MarcaDeTipo(tipo), ValorDelCampo(valor, tipo), error);
    ASSERT_TRUE(v.has_value()) << error.toStdString();
    EXPECT_EQ(*v, valor) << valor.Texto().toStdString();
  }
}

TEST(FicheroCodigo, TheSubstitutionHidesTheLineAndRestoresIt) {
  const std::vector<QString> lineas{
      "00-N" + kPunto + "Contador|A" + kPunto + "Codigo|M" + kPunto + "Notas|F" + kPunto + "FechaNacimiento",
      "02-A1|0|1234,5678| |05/03/2022 13:04:05|a]:[b|x\\py",
      "aeiou AEIOU 0123456789 " + kPunto + " N" + kPunto + "N" + kPunto + "ñÑ€¬",
      "",
  };
  const QString originales = QStringLiteral("aeiouAEIOU0123456789 ");
  for (const QString& l : lineas) {
    const QString e = EncriptarASC(l);
    EXPECT_EQ(DesencriptarASC(e), l);
    for (QChar c : e) EXPECT_FALSE(originales.contains(c)) << l.toStdString();
    for (const char* marca : {"N", "F", "A", "M"}) EXPECT_FALSE(e.contains(marca + kPunto));
  }
}

// A line written by version 1 of the substitution, as it stands in a file.
TEST(FicheroCodigo, AVersionOneLineStillReads) {
  const char16_t escrito[] = {0x14, 0x15, u'-', 0x01, u'C', 0x08, u'n', u't', 0x05, u'd', 0x08, u'r', u'|',
                              0x03, u'N', 0x08, u'm', u'b', u'r', 0x06, u'|', 0x04, u'N', 0x08, u't', 0x05,
                              u's', u'|', 0x02, u'F', 0x06, u'c', u'h', 0x05, 0x1F, 0x0F, 0x10, 0x11, 0x12,
                              0x13, 0x16, 0x17, 0x18, 0x19, 0x1B, 0x1C, 0x1D, 0x1E, 0x07, 0x0E};
  const QString linea = QString::fromUtf16(escrito, qsizetype(std::size(escrito)));
  EXPECT_EQ(DesencriptarASC(linea), "01-N" + kPunto + "Contador|A" + kPunto + "Nombre|M" + kPunto + "Notas|F" +
                                        kPunto + "Fecha AEIOU23456789iu");
  EXPECT_EQ(EncriptarASC(DesencriptarASC(linea)), linea);
}

TEST(FicheroCodigo, OnlyCodesThatStayInTheFolderNameAFile) {
  for (const char* c : {"A1", "000001", "ab.c", "JOSÉ", "a b"}) EXPECT_TRUE(CodigoApto(c)) << c;
  for (const char* c : {"", "../x", "..", "a/b", "/abs", "a\\b", "a..b"}) EXPECT_FALSE(CodigoApto(c)) << c;
}

}  // namespace
}  // namespace vex
