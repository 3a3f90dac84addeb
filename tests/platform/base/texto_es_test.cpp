#include "platform/base/texto_es.h"

#include <gtest/gtest.h>

#include "platform/base/ansi.h"
#include "platform/base/error.h"

namespace vex {
namespace {

TEST(FormatoNumero, SectionsForNegativeAndZeroValues) {
  const char16_t* patron = u"#,##0.00;-#,##0.00;#";
  EXPECT_EQ(FormatoNumero(Currency::DesdeCentimos(123456), patron), "1.234,56");
  EXPECT_EQ(FormatoNumero(Currency::DesdeCentimos(-150), patron), "-1,50");
  EXPECT_EQ(FormatoNumero(Currency(), patron), "");
  EXPECT_EQ(FormatoNumero(0.0, patron), "");
  EXPECT_EQ(FormatoNumero(-2.5, patron), "-2,50");
  EXPECT_EQ(FormatoNumero(-2.5, u"0.0;(0.0)"), "(2,5)");
  EXPECT_EQ(FormatoNumero(0.0, u"0.0;(0.0)"), "0,0");  // no zero section: the first one
  EXPECT_EQ(FormatoNumero(-2.5, u"0.0;;cero"), "-2,5");
  EXPECT_EQ(FormatoNumero(Currency(), u"0.0;;cero"), "cero");
}

TEST(FormatoNumero, SpanishSeparatorsWhateverTheLocale) {
  struct Caso { double v; const char* patron; const char* esperado; };
  const Caso casos[] = {
      {1234.5, "#,##0.00", "1.234,50"},  {-1234567.891, "#,##0.00", "-1.234.567,89"},
      {0.005, "0.00", "0,01"},           {-0.005, "0.00", "-0,01"},
      {2.675, "0.00", "2,68"},           {42, "00000", "00042"},
      {0.5, "#,##0", "1"},               {0.25, "0.0#", "0,25"},
      {0.2, "0.0#", "0,2"},              {-0.001, "0.00", "0,00"},
      {7, "Total: 0 €", "Total: 7 €"},   {0.125, "0.0%", "12,5%"},
  };
  for (const Caso& c : casos) EXPECT_EQ(FormatoNumero(c.v, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado)) << c.patron;
}

TEST(FormatoNumero, ValuesBeyondSixtyFourBitsAreShownNotRaised) {
  struct Caso { double v; const char* patron; const char* esperado; };
  const Caso casos[] = {
      {9.2e18, "#,##0.00", "9.200.000.000.000.000.000,00"},
      {-1e20, "0", "-100000000000000000000"},
      {9223372036854775807.0, "#,##0", "9.223.372.036.854.780.000"},
      {123456789012345.0, "#,##0.0000", "123.456.789.012.345,0000"},
      {-9.5e14, "#,##0", "-950.000.000.000.000"},
  };
  for (const Caso& c : casos) EXPECT_EQ(FormatoNumero(c.v, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado)) << c.v;
}

TEST(FormatoNumero, CurrencyIsFormattedExactly) {
  EXPECT_EQ(FormatoImporte(Currency::DesdeDiezmilesimas(123456789)), "12.345,68");
  EXPECT_EQ(FormatoImporte(Currency::DesdeDiezmilesimas(-50)), "-0,01");
  EXPECT_EQ(FormatoNumero(Currency::DesdeDiezmilesimas(15), u"0.000000"), "0,001500");
}

TEST(Fechas, PatternsAndLongDate) {
  const QDate d(2023, 6, 9);
  EXPECT_EQ(FormatoFecha(d, u"dd-mm-yyyy"), "09-06-2023");
  EXPECT_EQ(FormatoFecha(d, u"yyyymmdd"), "20230609");
  EXPECT_EQ(FormatoFecha(d, u"d/m/yy"), "9/6/23");
  EXPECT_EQ(FormatoFechaHora(QDateTime(d, QTime(7, 5, 3)), u"dd-mm-yyyy hh:nn:ss"), "09-06-2023 07:05:03");
  EXPECT_EQ(FechaLarga(QDate(2022, 12, 15)), QString::fromUtf8("jueves, 15 de diciembre de 2022"));
  EXPECT_EQ(FechaDesdeTexto(u"31-12-2022"), QDate(2022, 12, 31));
  EXPECT_EQ(FechaDesdeTexto(u"1/2/05"), QDate(2005, 2, 1));
  EXPECT_FALSE(FechaDesdeTexto(u"31-02-2022"));
  EXPECT_FALSE(FechaDesdeTexto(u"hoy"));
}

TEST(NumeroDesdeTexto, ReadsTheSpanishForm) {
  EXPECT_EQ(NumeroDesdeTexto(u"1.234,56"), 1234.56);
  EXPECT_EQ(NumeroDesdeTexto(u" -12,5 "), -12.5);
  EXPECT_EQ(NumeroDesdeTexto(u"1,5E3"), 1500.0);
  for (const char16_t* malo : {u"", u"abc", u"1,2,3", u"12a", u"-", u","}) EXPECT_FALSE(NumeroDesdeTexto(malo)) << QString::fromUtf16(malo).toStdString();
  EXPECT_EQ(ImporteDesdeTexto(u"1.234,5678"), Currency::DesdeDiezmilesimas(12345678));
  EXPECT_EQ(ImporteDesdeTexto(u"0,00005"), Currency());
  EXPECT_EQ(ImporteDesdeTexto(u"0,00015"), Currency::DesdeDiezmilesimas(2));
  EXPECT_EQ(ImporteDesdeTexto(u"-3"), Currency(-3));
}

// The currency's range ends at 922.337.203.685.477,5807: beyond it the runtime's error 6, even
// for fifteen digits, which fit as a whole number but not with the four decimals.
TEST(ImporteDesdeTexto, BeyondTheCurrencysRangeIsAnOverflow) {
  EXPECT_EQ(ImporteDesdeTexto(u"922.337.203.685.477,5807"), Currency::DesdeDiezmilesimas(INT64_MAX));
  EXPECT_EQ(ImporteDesdeTexto(u"-922.337.203.685.477,5807"), Currency::DesdeDiezmilesimas(-INT64_MAX));
  for (const char16_t* grande : {u"999999999999000", u"922.337.203.685.477,5808", u"922337203685477,58075",
                                 u"1.000.000.000.000.000", u"31e51"}) {
    SCOPED_TRACE(QString::fromUtf16(grande).toStdString());
    try {
      (void)ImporteDesdeTexto(grande);
      ADD_FAILURE() << "no overflow";
    } catch (const Error& e) {
      EXPECT_EQ(e.numero(), err::Desbordamiento);
    }
  }
}

TEST(Val, ReadsTheLeadingNumber) {
  EXPECT_EQ(Val(u" 12.5abc"), 12.5);
  EXPECT_EQ(Val(u"1 2 3"), 123);
  EXPECT_EQ(Val(u"abc"), 0);
  EXPECT_EQ(Val(u"-3e2x"), -300);
  EXPECT_EQ(Val(u"2023"), 2023);
}

TEST(Ansi, EveryByteRoundTrips) {
  QByteArray todos;
  for (int i = 0; i < 256; ++i) todos.append(char(i));
  EXPECT_EQ(AAnsi(DesdeAnsi(todos)), todos);
  EXPECT_EQ(AAnsi(QString::fromUtf8("€ñÑ")), QByteArray("\x80\xF1\xD1"));
  EXPECT_EQ(AAnsi(QString::fromUtf8("日")), QByteArray("?"));
}

}  // namespace
}  // namespace vex
