#include "shell/iban.h"

#include <gtest/gtest.h>

namespace vex {
namespace {

TEST(PaisIBANANumeros, LettersAsNumbersFollowedByZeros) {
  EXPECT_EQ(PaisIBANANumeros("es"), "142800");
  EXPECT_EQ(PaisIBANANumeros("ES"), "142800");
  EXPECT_EQ(PaisIBANANumeros("AZ"), "103500");
  for (const char* malo : {"E1", "ESP", "12", "", "E", "E "}) EXPECT_EQ(PaisIBANANumeros(malo), "") << malo;
  EXPECT_EQ(PaisIBANANumeros(QStringLiteral("ÉS")), "");
}

TEST(ValidarIBAN, CheckDigitsOfAccounts) {
  EXPECT_EQ(ValidarIBAN("ES", "1234 1234 56 1234567890"), "ES22");
  EXPECT_EQ(ValidarIBAN("es", QString(20, u'0')), "ES82");
  // Other countries take their own number of digits.
  EXPECT_EQ(ValidarIBAN("PT", "0002 0123 1234 5678 9015 4"), "PT50");
  EXPECT_EQ(ValidarIBAN("DE", "370400440532013000"), "DE89");
}

TEST(ValidarIBAN, RefusesAccountsOfAnotherLengthOrWithOtherCharacters) {
  EXPECT_EQ(ValidarIBAN("ES", "1234123456123456789"), "");    // 19 digits
  EXPECT_EQ(ValidarIBAN("ES", "123412345612345678901"), "");  // 21 digits
  EXPECT_EQ(ValidarIBAN("ES", "1234123456123456789A"), "");
  EXPECT_EQ(ValidarIBAN("ES", "12341234561234567,89"), "");
  EXPECT_EQ(ValidarIBAN("ES", "-1234123456123456789"), "");
  EXPECT_EQ(ValidarIBAN("ES", ""), "");
  EXPECT_EQ(ValidarIBAN("E1", "12341234561234567890"), "");
  EXPECT_EQ(ValidarIBAN("XX", "12341234561234567890"), "");  // no such country
}

}  // namespace
}  // namespace vex
