#include "calc/regional/reglas.h"

#include <gtest/gtest.h>

#include "calc/regional/calculadora.h"
#include "editions/casillas.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

using Reglas = Regional;

// "No supere" (<=) lets the limit itself pass, "inferior a" (<) does not, "superior a" (>) and
// "igual o superior a" (>=) the other way; a cent either side settles it, with the individual
// figure for an individual column and the joint one for the joint column.
TEST_F(Reglas, AnIncomeLimitAsTheActWordsIt) {
  using enum Comparacion;
  struct Caso {
    const char* tipo;
    Comparacion comparacion;
    Currency base;
    bool pasa;
  } const casos[] = {
      {"S", MenorOIgual, 33000, true},          {"S", MenorOIgual, 33000.01_eur, false},
      {"S", Menor, 32999.99_eur, true},         {"S", Menor, 33000, false},
      {"C", MenorOIgual, 52800, true},          {"C", MenorOIgual, 52800.01_eur, false},
      {"C", Menor, 52799.99_eur, true},         {"C", Menor, 52800, false},
      {"S", Mayor, 33000, false},               {"S", Mayor, 33000.01_eur, true},
      {"C", MayorOIgual, 52799.99_eur, false},  {"C", MayorOIgual, 52800, true},
      {"C", MenorOIgual, 33000.01_eur, true},   {"", MenorOIgual, 0, false},
      {"X", MenorOIgual, 0, false},             {"S", Ninguna, 0, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.tipo) + " " + caso.base.TextoC().toStdString());
    e.TiposColumna(1) = caso.tipo;
    const LimiteLegal limite{{33000, caso.comparacion}, {52800, caso.comparacion}};
    EXPECT_EQ(Cumple(ColumnaAutonomica(e, 1, "C"), caso.base, limite), caso.pasa);
  }
  EXPECT_EQ(LimiteUnico(Limite{31485, Menor}).conjunta.valor, 31485);
  EXPECT_EQ(LimiteUnico(Limite{31485, Menor}).individual.comparacion, Menor);
}

TEST_F(Reglas, AShareOfABaseAndAnAmountForEach) {
  EXPECT_EQ(ParteDe(1234.56_eur, 0.4), 493.82_eur);
  EXPECT_EQ(ParteDe(-100, 0.4), 0);
  e.TiposColumna(1) = "S";
  ColumnaAutonomica k(e, 1, "C");
  k.C(casilla::DED_ESTUDIOS_CANARIAS) = 600;
  TopeParte(k, casilla::DED_ESTUDIOS_CANARIAS, 1000, 0.4);
  EXPECT_EQ(k.C(casilla::DED_ESTUDIOS_CANARIAS), 400);
  TopeParte(k, casilla::DED_ESTUDIOS_CANARIAS, 2000, 0.4);
  EXPECT_EQ(k.C(casilla::DED_ESTUDIOS_CANARIAS), 400);
  EXPECT_EQ(PorCada(88, 2), 176);
  EXPECT_EQ(PorCada(500, 0.5_eur), 250);
}

}  // namespace
}  // namespace vex::prueba
