#include "calc/core/nif_numero.h"

#include <gtest/gtest.h>

#include "tests/calc/core/comun.h"

namespace vex {
namespace {

TEST(NifANumero, EncodesEachKindOfIdentifier) {
  const std::pair<const char*, std::int64_t> casos[] = {
      {"12345678Z", 1234567890},        // NIF: digits and the letter's code
      {"x1234567l", 88123456776000},    // NIE: first letter's code, digits, last letter's code, 000
      {" X1234567L ", 88123456776000},  // trimmed and upper-cased
      {"Y0000001R", 89000000182000},
      {"B12345674", -1234567466},       // company: digits and the first letter's code, negated
      {"123456789", 12345678900},       // all digits: followed by 00
      {"00000001R", 182},               // leading zeros are no digits of the number
      {"5", 500},
  };
  for (const auto& [nif, numero] : casos) EXPECT_EQ(NifANumero(QString::fromLatin1(nif)), Currency::DesdeUnidades(numero)) << nif;
}

TEST(NifANumero, WhatDoesNotEncodeIsZero) {
  for (const char* nif : {"", "   ", "12345678-Z", "1234 5678Z", "X12A4567L", "Z", "B1234567.4",
                          "X12345678901234L"})
    EXPECT_EQ(NifANumero(QString::fromLatin1(nif)), Currency()) << "'" << nif << "'";
}

TEST(NifANumero, LettersAreTheirAnsiCodes) {
  // Ñ is 209 in the ANSI code page.
  EXPECT_EQ(NifANumero(QStringLiteral("1234567ñ")), Currency::DesdeUnidades(1234567209));
}

}  // namespace
}  // namespace vex
