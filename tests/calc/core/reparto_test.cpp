#include "calc/core/reparto.h"

#include <gtest/gtest.h>

#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

TEST(ProporcionPerceptor, ShareOfARowInEachColumn) {
  struct Caso {
    const char* p1;
    const char* p2;
    bool conyuge;
    double conjunta, declarante, conyugeCol, miembro;
  };
  const Caso casos[] = {
      // Nobody named: the declarant's alone, or halved between the spouses.
      {".", ".", true, 1, 0.5, 0.5, 0},
      {" ", "", true, 1, 0.5, 0.5, 0},
      {".", ".", false, 1, 1, 0, 0},
      // One owner: whole in the joint column and in the owner's own.
      {"D", ".", true, 1, 1, 0, 0},
      {"C", ".", true, 1, 0, 1, 0},
      {".", "C", true, 1, 0, 1, 0},
      {"2", ".", true, 1, 0, 0, 1},
      // Two owners: half in each one's own column.
      {"D", "C", true, 1, 0.5, 0.5, 0},
      {"C", "2", true, 1, 0, 0.5, 0.5},
      // The first character past the blanks counts, a dot among them too.
      {"  C", "", true, 1, 0, 1, 0},
      {"Cx", "\tD", true, 1, 0.5, 0.5, 0},
      {".C", " ", true, 1, 0.5, 0.5, 0},
  };
  for (const Caso& c : casos) {
    EstadoCalculo e;
    ColumnasFamilia(e, c.conyuge);
    const QString p1 = QString::fromLatin1(c.p1), p2 = QString::fromLatin1(c.p2);
    SCOPED_TRACE(std::string("'") + c.p1 + "' '" + c.p2 + "'" + (c.conyuge ? " with spouse" : ""));
    EXPECT_EQ(ProporcionPerceptor(e, p1, p2, 0), c.conjunta);
    EXPECT_EQ(ProporcionPerceptor(e, p1, p2, 1), c.declarante);
    EXPECT_EQ(ProporcionPerceptor(e, p1, p2, 2), c.conyugeCol);
    EXPECT_EQ(ProporcionPerceptor(e, p1, p2, 3), c.miembro);
  }
}

TEST(ProporcionPerceptor, IndividualSetUpWithoutJointColumn) {
  EstadoCalculo e;
  e.TiposColumna(0) = "S";
  e.PersonaColumna(0) = "D";
  e.TiposColumna(1) = "S";
  e.PersonaColumna(1) = "C";
  e.HayConyuge = true;
  EXPECT_EQ(ProporcionPerceptor(e, "C", ".", 0), 0);
  EXPECT_EQ(ProporcionPerceptor(e, "C", ".", 1), 1);
}

class Reparto : public ::testing::Test {
 protected:
  Reparto() { ColumnasFamilia(e); }
  const ActividadesDePerceptor& Slot(int s, int c) { return e.ActividadesPerceptor(s, c); }
  EstadoCalculo e;
};

TEST_F(Reparto, JointColumnSplitsInHalvesRoundedAwayFromZero) {
  Currency a = 10.05_eur, b = -0.05_eur;
  QString p1 = "D", p2 = "C";
  RepartirEntrePerceptores(e, 0, a, b, p1, p2, "M", 7_eur);
  EXPECT_EQ(a, 5.03_eur);
  EXPECT_EQ(b, -0.03_eur);
  EXPECT_EQ(e.Perceptores(1, 0), "D");
  EXPECT_EQ(e.Perceptores(2, 0), "C");
  for (int s : {1, 2}) {
    EXPECT_EQ(Slot(s, 0).RendimientoNetoPerceptor, 5.03_eur);
    EXPECT_EQ(Slot(s, 0).ReduccionIrregularPerceptor, -0.03_eur);
    EXPECT_EQ(Slot(s, 0).RendimientoActividadDeduccion, 7_eur) << "the third amount is not divided";
  }
}

TEST_F(Reparto, IndividualColumnTakesTheWholeRowForItsPerson) {
  Currency a = 100_eur, b = 0_eur;
  QString p1 = "D", p2 = "C";
  RepartirEntrePerceptores(e, 2, a, b, p1, p2, "I", 100_eur);
  EXPECT_EQ(p1, "C");
  EXPECT_EQ(p2, ".");
  EXPECT_EQ(a, 100_eur);
  EXPECT_EQ(e.Perceptores(1, 2), "C");
  EXPECT_EQ(Slot(1, 2).RendimientoNetoPerceptor, 100_eur);
  EXPECT_TRUE(e.Perceptores(2, 2).isEmpty());
}

TEST_F(Reparto, OwnersAreResolvedBeforeTheSplit) {
  {
    // "." and "C" is the spouse alone.
    Currency a = 10.01_eur, b;
    QString p1 = ".", p2 = "C";
    RepartirEntrePerceptores(e, 0, a, b, p1, p2, "G", a);
    EXPECT_EQ(p1, "C");
    EXPECT_EQ(p2, ".");
    EXPECT_EQ(a, 10.01_eur);
    EXPECT_EQ(e.Perceptores(1, 0), "C");
  }
  {
    // Nobody named with a spouse: both spouses, the existing slot reused.
    Currency a = 3_eur, b;
    QString p1 = ".", p2 = " ";
    RepartirEntrePerceptores(e, 0, a, b, p1, p2, "G", a);
    EXPECT_EQ(p1, "D");
    EXPECT_EQ(p2, "C");
    EXPECT_EQ(a, 1.5_eur);
    EXPECT_EQ(e.Perceptores(1, 0), "C");
    EXPECT_EQ(e.Perceptores(2, 0), "D");
    EXPECT_EQ(Slot(1, 0).RendimientoNetoPerceptor, 11.51_eur);
    EXPECT_EQ(Slot(2, 0).RendimientoNetoPerceptor, 1.5_eur);
  }
}

TEST_F(Reparto, FirstAmountPassedAsThirdAddsItsDividedValue) {
  Currency a = 10_eur, b;
  QString p1 = "D", p2 = "C";
  RepartirEntrePerceptores(e, 0, a, b, p1, p2, "M", a);
  for (int s : {1, 2}) EXPECT_EQ(Slot(s, 0).RendimientoActividadDeduccion, 5_eur) << s;
}

TEST_F(Reparto, ThirdAmountOnlyForTheIncomeKinds) {
  Currency a = 4_eur, b;
  QString p1 = "D", p2 = ".";
  RepartirEntrePerceptores(e, 1, a, b, p1, p2, "A", 9_eur);
  EXPECT_EQ(Slot(1, 1).RendimientoNetoPerceptor, 4_eur);
  EXPECT_EQ(Slot(1, 1).RendimientoActividadDeduccion, 0_eur);
}

TEST_F(Reparto, AnEighthPerceptorFindsNoSlotAndAddsNothing) {
  for (int s = 1; s <= 6; ++s) e.Perceptores(s, 0) = QString::number(s + 1);
  Currency a = 8_eur, b;
  QString p1 = "D", p2 = "C";  // D takes slot 7, C finds none
  try {
    RepartirEntrePerceptores(e, 0, a, b, p1, p2, "M", a);
    FAIL() << "no error";
  } catch (const Error& err) {
    EXPECT_EQ(err.numero(), err::IndiceFueraDeIntervalo);
  }
  for (int s = 1; s < EstadoCalculo::kPerceptores; ++s)
    EXPECT_EQ(Slot(s, 0).RendimientoNetoPerceptor, 0_eur) << s;
}

TEST_F(Reparto, AcumularPartidaKeepsSevenTotalsAndPilesTheRestIntoTheEighth) {
  for (int k = 1; k <= 9; ++k) AcumularPartida(e, 1, Currency(k), "I", "*", QString::number(k));
  AcumularPartida(e, 1, 100_eur, "I", "*", "3");
  AcumularPartida(e, 1, 50_eur, "M", "*", "3");  // a new pair with the seven taken: entry 8
  for (int k = 1; k <= 7; ++k) {
    const PartidaColumna& p = e.PartidasColumna(k, 1);
    EXPECT_EQ(p.Codigo, QString::number(k));
    EXPECT_EQ(p.Clase, "I");
    EXPECT_EQ(p.Marca, "*");
    EXPECT_EQ(p.Importe, Currency(k) + (k == 3 ? 100_eur : 0_eur));
  }
  const PartidaColumna& ultima = e.PartidasColumna(8, 1);
  EXPECT_EQ(ultima.Importe, 8_eur + 9_eur + 50_eur);
  EXPECT_EQ(ultima.Codigo, "3");
  EXPECT_EQ(ultima.Clase, "M");
  EXPECT_TRUE(e.PartidasColumna(9, 1).Codigo.isEmpty());
  EXPECT_TRUE(e.PartidasColumna(1, 0).Codigo.isEmpty()) << "other columns untouched";
}

TEST_F(Reparto, AcumularPartidaSeparatesKindsOfOneCode) {
  AcumularPartida(e, 0, 10_eur, "I", "*", "D");
  AcumularPartida(e, 0, 5_eur, "M", "*", "D");
  AcumularPartida(e, 0, -2_eur, "I", "*", "D");
  EXPECT_EQ(e.PartidasColumna(1, 0).Importe, 8_eur);
  EXPECT_EQ(e.PartidasColumna(2, 0).Clase, "M");
  EXPECT_EQ(e.PartidasColumna(2, 0).Importe, 5_eur);
}

TEST_F(Reparto, AnadirPartidaGrowsTheListKeepingEveryItem) {
  const int inicial = e.ListaPartidas.Entradas();
  e.ListaPartidas(1, 4).Marca = "*";  // another column's item survives the growth
  e.ListaPartidas(1, 4).Codigo = "X";
  const int n = inicial + 15;
  for (int k = 1; k <= n; ++k) AnadirPartida(e, 2, Currency(k), "*", QString::number(k));
  ASSERT_GT(e.ListaPartidas.Entradas(), n);
  for (int k = 1; k <= n; ++k) {
    EXPECT_EQ(e.ListaPartidas(k, 2).Codigo, QString::number(k));
    EXPECT_EQ(e.ListaPartidas(k, 2).Importe, Currency(k));
  }
  EXPECT_NE(e.ListaPartidas(n + 1, 2).Marca, "*");
  EXPECT_EQ(e.ListaPartidas(1, 4).Codigo, "X");
}

}  // namespace
}  // namespace vex
