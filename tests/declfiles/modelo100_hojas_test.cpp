#include <gtest/gtest.h>

#include "declfiles/hojas_auxiliares.h"

namespace vex {
namespace {

HojaAuxiliar H(const char* persona, int clase, int ocurrencia, long contador,
               std::vector<std::pair<int, Currency>> pares) {
  return {persona, clase, ocurrencia, contador, std::move(pares)};
}

struct Lectura {
  int clase;
  QString encontrada;
  std::vector<Currency> casillas;
};

Lectura Leer(HojasAuxiliares& h, int clase, const QString& persona, const QString& titular = {},
             bool conjunta = false, const QString& civil = "C") {
  Lectura r{clase, {}, std::vector<Currency>(3301, Currency(5))};
  h.Leer(r.clase, r.casillas, r.encontrada, persona, titular, conjunta, civil);
  return r;
}

TEST(HojasAuxiliares, SheetsOfAKindAreReadInOrderOneOccurrenceAtATime) {
  HojasAuxiliares h({H("A ", 24, 2, 7, {{10, 2}}), H("A ", 24, 1, 9, {{10, 1}, {11, 3}}), H("B ", 24, 1, 1, {{10, 9}}),
                     H("A ", 25, 1, 2, {{10, 8}})});
  Lectura r = Leer(h, 24, "A");
  EXPECT_EQ(r.encontrada, "C");
  EXPECT_EQ(r.clase, 23);  // stepped back: the page is walked again
  EXPECT_EQ(r.casillas[10], Currency(1));
  EXPECT_EQ(r.casillas[11], Currency(3));
  EXPECT_EQ(r.casillas[12], Currency());  // the image is cleared first
  r = Leer(h, 24, "A");
  EXPECT_EQ(r.casillas[10], Currency(2));
  EXPECT_EQ(r.casillas[11], Currency());
  r = Leer(h, 24, "A");
  EXPECT_EQ(r.encontrada, " ");
  EXPECT_EQ(r.clase, 24);
  EXPECT_EQ(r.casillas[10], Currency(5));  // untouched
  // The other person's and the other kind's sheets are still there.
  EXPECT_EQ(h.Hojas().size(), 2u);
}

TEST(HojasAuxiliares, RowsOfOneOccurrenceAreReadTogetherTheLastWins) {
  std::vector<std::pair<int, Currency>> cien;
  for (int n = 1; n <= 100; ++n) cien.emplace_back(n + 100, Currency(n));
  HojasAuxiliares h({H("A ", 13, 1, 1, cien), H("A ", 13, 1, 2, {{300, 4}}), H("A ", 13, 2, 3, {{300, 6}})});
  Lectura r = Leer(h, 13, "A ");
  EXPECT_EQ(r.casillas[300], Currency(4));
  EXPECT_EQ(r.casillas[101], Currency());  // the second row's image replaced the first
  EXPECT_EQ(h.Hojas().size(), 1u);
  HojasAuxiliares todos({H("A ", 13, 1, 1, cien)});
  r = Leer(todos, 13, "A");
  EXPECT_EQ(r.casillas[101], Currency(1));
  EXPECT_EQ(r.casillas[200], Currency(100));
}

TEST(HojasAuxiliares, AJointReturnTakesOnlyTheActivitiesOfTheBlocksPerson) {
  // Owner box 260 = 2 (the spouse), then 1 (the declarant).
  auto hojas = [] {
    return HojasAuxiliares({H("  ", 14, 1, 1, {{260, 2}, {261, 20}}), H("  ", 14, 2, 2, {{260, 1}, {261, 10}})});
  };
  HojasAuxiliares h = hojas();
  Lectura r = Leer(h, 14, "  ", "A", true);
  EXPECT_EQ(r.encontrada, "C");
  EXPECT_EQ(r.clase, 13);
  EXPECT_EQ(r.casillas[261], Currency(10));
  ASSERT_EQ(h.Hojas().size(), 1u);
  EXPECT_EQ(h.Hojas()[0].pares[1].second, Currency(20));  // the spouse's stays for the spouse's block
  r = Leer(h, 14, "  ", "B", true);
  EXPECT_EQ(r.casillas[261], Currency(20));
  EXPECT_TRUE(h.Hojas().empty());

  // Only another person's sheets: all read and left; the kind stays when the code's sheets ran
  // out with none taken.
  HojasAuxiliares otro({H("  ", 15, 1, 1, {{517, 2}, {518, 1}}), H("  ", 15, 2, 2, {{517, 2}, {518, 2}})});
  r = Leer(otro, 15, " ", "A", true);
  EXPECT_EQ(r.encontrada, "C");
  EXPECT_EQ(r.clase, 15);
  EXPECT_EQ(r.casillas[518], Currency(2));
  EXPECT_EQ(otro.Hojas().size(), 2u);
  // Followed by a sheet of another kind, the read ends there and steps the kind back.
  HojasAuxiliares seguido({H("  ", 15, 1, 1, {{517, 2}}), H("  ", 16, 1, 2, {{905, 1}})});
  EXPECT_EQ(Leer(seguido, 15, " ", "A", true).clase, 14);

  // The codes of each kind: kind 17 counts from 2; a registered partnership's code 1 goes to
  // any block.
  struct Caso {
    int clase, caja, codigo;
    const char* titular;
    const char* civil;
    bool tomada;
  } casos[] = {{14, 260, 1, "", "C", true},   {14, 260, 1, "B", "C", false}, {14, 260, 1, "B", "P", true},
               {16, 905, 3, "H1", "C", true}, {16, 905, 3, "H2", "C", false}, {17, 762, 2, "A", "C", true},
               {17, 762, 4, "H1", "C", true}, {17, 762, 1, "A", "C", false},  {17, 762, 2, "", "C", false}};
  for (const Caso& k : casos) {
    HojasAuxiliares una({H("  ", k.clase, 1, 1, {{k.caja, k.codigo}})});
    Leer(una, k.clase, "", k.titular, true, k.civil);
    EXPECT_EQ(una.Hojas().empty(), k.tomada) << k.clase << " " << k.codigo << " " << k.titular;
  }
}

TEST(HojasAuxiliares, AnIndividualsActivitySheetsAreReadWithoutTheOwnerRule) {
  HojasAuxiliares h({H("A ", 14, 1, 1, {{260, 2}, {261, 7}})});
  const Lectura r = Leer(h, 14, "A", "A ");
  EXPECT_EQ(r.casillas[261], Currency(7));
  EXPECT_TRUE(h.Hojas().empty());
}

}  // namespace
}  // namespace vex
