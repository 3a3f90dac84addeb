#include "shell/nif_banco.h"

#include <gtest/gtest.h>

#include "tests/support/guion.h"

namespace vex {
namespace {

QString PreguntaDni(const char* tecleada, const char* correcta) {
  return QString::fromUtf8("El dígito de control  '%1'  de este Dni es erróneo, el correcto es  '%2'. ¿Desea cambiarlo?")
      .arg(tecleada, correcta);
}

QString PreguntaCuenta(const QString& dados, const QString& calculados) {
  return "El dígito de control " + dados + QString::fromUtf8(" de la cuenta bancaria no es correcto.\n¿Desea reemplazarlo por ") +
         calculados + "?";
}

TEST(ComprobarLetraDNI, WithoutQuestion) {
  struct Caso { const char* nif; const char* esperado; };
  const Caso casos[] = {
      {"12345678", "12345678Z"},   {" 12345678z", "12345678Z"},  {"00000000t", "00000000T"},
      {"X1234567L", "X1234567L"},  {"b12345674", "B12345674"},   {"1234567", "1234567"},
      {"", ""},                    {"12345678ZZ", "12345678ZZ"}, {"123456789012", "123456789012"},
      {"1234567-A", "1234567-A"},  {"+1234567Z", "+1234567Z"},
  };
  prueba::Guion guion;
  for (const Caso& c : casos) {
    QString nif = c.nif;
    EXPECT_EQ(ComprobarLetraDNI(nif), c.esperado) << c.nif;
    EXPECT_EQ(nif, c.esperado) << c.nif;
  }
  EXPECT_TRUE(guion.Vistas().empty());
  EXPECT_EQ(guion.Pitidos(), 0);
}

TEST(NifCorrecto, EveryKindWithItsControlCharacter) {
  const std::pair<const char*, bool> casos[] = {
      {"12345678Z", true},  {" 12345678z ", true}, {"12345678A", false}, {"12345678", false},
      {"X1234567L", true},  {"Y1234567X", true},   {"Z1234567R", true},  {"X1234567R", false},
      {"K1234567L", true},  {"M1234567A", false},  {"B12345674", true},  {"B1234567D", true},
      {"B12345675", false}, {"I12345674", false},  {"", false},          {"12345678ZZ", false},
      {"1234567-Z", false},
  };
  for (const auto& [nif, correcto] : casos) EXPECT_EQ(NifCorrecto(nif), correcto) << nif;
}

TEST(ComprobarLetraDNI, WrongLetterAsksWhetherToChangeIt) {
  prueba::Guion guion;
  guion.Mensaje(PreguntaDni("A", "Z"), rb::Si).Mensaje(PreguntaDni("A", "Z"), rb::No);
  QString nif = "12345678A";
  EXPECT_EQ(ComprobarLetraDNI(nif), "12345678Z");
  EXPECT_EQ(nif, "12345678Z");
  nif = "12345678a ";
  EXPECT_EQ(ComprobarLetraDNI(nif), "12345678A");
  EXPECT_EQ(nif, "12345678A");
  ASSERT_EQ(guion.Vistas().size(), 2u);
  EXPECT_EQ(guion.Vistas()[0].estilo, mb::SiNo | mb::Informacion);
  EXPECT_EQ(guion.Vistas()[0].titulo, QString::fromUtf8("Información"));
  EXPECT_EQ(guion.Pitidos(), 2);
}

TEST(ValidarDCBanco, ControlDigits) {
  struct Caso { const char* banco; const char* oficina; const char* dc; const char* cuenta; const char* esperado; };
  const Caso casos[] = {
      {"1234", "5678", "01", "0123456789", "01"},
      {" 1234 ", "5678", "  ", "0123456789", "01"},   // blank digits: the computed ones
      {"1234", "5678", "00", "0123456789", "**"},
      {"2100", "0418", "45", "0200051332", "45"},
      {"12", "5678", "", "0123456789", "01"},         // completed with zeros on the right: 1200
      {"", "5678", "00", "0123456789", "00"},         // empty bank: as given
      {"1234", "", "xy", "0123456789", "xy"},
      {"1234", "5678", "00", "", "00"},
      {"1234", "56A8", "00", "0123456789", "00"},     // not a number: as given
  };
  prueba::Guion guion;
  for (const Caso& c : casos)
    EXPECT_EQ(ValidarDCBanco(c.banco, c.oficina, c.dc, c.cuenta, false), c.esperado) << c.banco << c.oficina;
  EXPECT_TRUE(guion.Vistas().empty());
}

TEST(ValidarDCBanco, WrongDigitsAskWhenAllowed) {
  prueba::Guion guion;
  guion.Mensaje(PreguntaCuenta("00", "01"), rb::Si).Mensaje(PreguntaCuenta("00", "01"), rb::No);
  EXPECT_EQ(ValidarDCBanco("1234", "5678", "00", "0123456789", true), "01");
  EXPECT_EQ(ValidarDCBanco("1234", "5678", "00", "0123456789", true), "00");
  ASSERT_EQ(guion.Vistas().size(), 2u);
  EXPECT_EQ(guion.Vistas()[0].estilo, mb::SiNo | mb::Informacion);
  EXPECT_EQ(guion.Vistas()[0].titulo, QString::fromUtf8("Información"));
}

TEST(ValidarDCBanco, NumberThatIsNotDigitsKeepsTheGivenDigits) {
  prueba::Guion guion;
  guion.Mensaje(QString::fromUtf8("La cuenta corriente ha de ser numérica."));
  EXPECT_EQ(ValidarDCBanco("12,5", "5678", "37", "0123456789", true), "37");
  EXPECT_EQ(guion.Vistas().at(0).titulo, QString::fromUtf8("Información"));
}

TEST(CorregirDCCuenta, TwentyCharactersChecked) {
  prueba::Guion guion;
  guion.Mensaje(PreguntaCuenta("99", "01"), rb::Si).Mensaje(PreguntaCuenta("99", "01"), rb::No);
  EXPECT_EQ(CorregirDCCuenta("12345678990123456789"), "12345678010123456789");
  EXPECT_EQ(CorregirDCCuenta(" 12345678990123456789 "), "12345678990123456789");
  EXPECT_EQ(CorregirDCCuenta("12345678010123456789"), "12345678010123456789");
  EXPECT_EQ(CorregirDCCuenta("123456780123456789"), "123456780123456789");
  EXPECT_EQ(CorregirDCCuenta(" 1234 "), " 1234 ");
}

TEST(Nif, WithAndWithoutDot) {
  EXPECT_EQ(NifConPunto("12345678Z"), "12345678.Z");
  EXPECT_EQ(NifConPunto("1234567Z"), "1234567Z");
  EXPECT_EQ(NifConPunto(""), "");
  EXPECT_EQ(NifSinPunto(" 12345678.Z "), "12345678Z");
  EXPECT_EQ(NifSinPunto("12345678Z"), "12345678Z");
  EXPECT_EQ(NifSinPunto(NifConPunto("X1234567L")), "X1234567L");
}

}  // namespace
}  // namespace vex
