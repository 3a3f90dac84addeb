#include "helpers/fesk/linea_fesk.h"

namespace vex::fesk {
namespace {

TEST(LineaFesk, ItemsByKeyInAnyCase) {
  const LineaFesk l = LeerLineaFesk(
      " /o=B , /n=x1234567l,/F=E12345678,/x=1234.56,/I=ab12,/U=https://h/Ruta?A=b,/H=1,/P=0,/T=D,"
      "/R=/tmp/Ref-a,/Q=nada,,/N=12345678z");
  EXPECT_EQ(l.operacion, "B");
  EXPECT_EQ(l.nif, "12345678Z") << "a later item replaces an earlier one, upper-cased";
  EXPECT_EQ(l.fechaSoporte, "E12345678");
  EXPECT_EQ(l.importe, "1234.56");
  EXPECT_EQ(l.iban, "AB12");
  EXPECT_EQ(l.direccion, "https://h/Ruta?A=b");
  EXPECT_EQ(l.ficheroReferencia, "/tmp/Ref-a") << "a path keeps its case";
  EXPECT_EQ(l.hizoRenta, "1");
  EXPECT_EQ(l.permanente, "0");
  EXPECT_EQ(l.titular, "D");
  EXPECT_EQ(LeerLineaFesk("/O=b").operacion, "b");
}

TEST(LineaFesk, ItemsItIgnoresChangeNothing) {
  const QString base = "/O=D,/N=12345678Z,/R=f,/X=12,/F=PERMANENTE,/U=https://h/p";
  const LineaFesk sin = LeerLineaFesk(base), con = LeerLineaFesk("/C=7,/A=GARCIA," + base + ",/Y=50");
  for (QString LineaFesk::*campo : {&LineaFesk::operacion, &LineaFesk::nif, &LineaFesk::ficheroReferencia,
                                    &LineaFesk::importe, &LineaFesk::fechaSoporte, &LineaFesk::direccion})
    EXPECT_EQ(con.*campo, sin.*campo);
}

TEST(LineaFesk, AmountsForTheAgencysAddress) {
  const struct {
    const char* importe;
    const char* casilla;  // nullptr: refused
  } casos[] = {{"1234.56", "1234,56"}, {"12", "12"},       {"12.5", "12,5"}, {"0", "0"},     {"0.00", "0"},
               {"000", "0"},           {".0", "0"},        {"0.", "0"},      {"-0.0", "0"},  {"-3.5", "-3,5"},
               {"", nullptr},          {".", nullptr},     {"abc", nullptr}, {"1,5", nullptr}, {"1.2.3", nullptr},
               {"1e3", nullptr},       {"+5", nullptr},    {"5&iban=1", nullptr}, {"5 ", nullptr}, {"١٢", nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.importe);
    const std::optional<QString> r = NormalizarImporte(QString::fromUtf8(c.importe));
    if (c.casilla) EXPECT_EQ(r, QString::fromLatin1(c.casilla));
    else EXPECT_EQ(r, std::nullopt);
  }
}

TEST(LineaFesk, IdentifiersOfLettersAndDigitsOnly) {
  for (const char* bueno : {"", "12345678Z", "X1234567L", "ABC"}) EXPECT_TRUE(IdentificadorValido(bueno)) << bueno;
  for (const char* malo : {"12345678z", "1234 5678Z", "X-1234567L", "A'B", "A\"B", "Ñ1", "1&casilla=0", "A,B"})
    EXPECT_FALSE(IdentificadorValido(QString::fromUtf8(malo))) << malo;
}

}  // namespace
}  // namespace vex::fesk
