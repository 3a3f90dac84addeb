#include <gtest/gtest.h>

#include <QStringList>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

class EtapaBases : public ::testing::Test {
 protected:
  EtapaBases() {
    ColumnasFamilia(e);
    p.codigo = "000001";
    p.tributacion = "C";
    c.pasos.CalcularReduccionPensiones = [this](Calculo&, int col, const QString& trib, const QString& codigo) {
      llamadas << QString("Pensiones %1 %2 %3 [132]=%4 [125]=%5")
                      .arg(col).arg(trib, codigo, k(132).TextoC(), k(125).TextoC());
      for (auto [b, v] : pensiones) k(b) = v;
    };
    c.pasos.CompensarBases = [this](Calculo&, int col, const QString& trib, const QString& codigo) {
      llamadas << QString("Compensar %1 %2 %3 [200]=%4 [125]=%5")
                      .arg(col).arg(trib, codigo, k(200).TextoC(), k(125).TextoC());
      k(511) = compensado;
    };
  }

  Currency& k(int casilla) { return e.Casillas(casilla, 1); }
  void Ejecutar() { BasesLiquidacion(c, p, 1); }

  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
  std::vector<std::pair<int, Currency>> pensiones;  // what the pension reductions leave
  Currency compensado;
  QStringList llamadas;
};

TEST_F(EtapaBases, TheJointReductionTheGeneralBaseCannotTakeLowersTheSavingsBase) {
  k(65) = 1000;
  k(186) = 5000;
  k(62) = 3400;
  Ejecutar();
  EXPECT_EQ(k(27), 1000_eur);
  EXPECT_EQ(k(246), 5000_eur);
  EXPECT_EQ(k(190), 6000_eur);
  EXPECT_EQ(k(681), 1000_eur);
  EXPECT_EQ(k(688), 2400_eur);
  EXPECT_EQ(k(125), 0_eur);
  EXPECT_EQ(k(32), 0_eur);
  EXPECT_EQ(k(38), 2600_eur);
  EXPECT_EQ(k(167), 2600_eur);
  // The first view of the whole reduction, for the spouses' comparison.
  EXPECT_EQ(k(132), 0_eur);
  EXPECT_EQ(k(695), 2600_eur);

  // The savings base is lowered by what is left, not below 0.
  InicializarMatrices(e);
  k(65) = 1000;
  k(186) = 1000;
  k(62) = 3400;
  Ejecutar();
  EXPECT_EQ(k(681), 1000_eur);
  EXPECT_EQ(k(688), 1000_eur);
  EXPECT_EQ(k(38), 0_eur);
  EXPECT_EQ(k(695), 0_eur);
}

// The first view of the bases, for the spouses' comparison: in an individual column (no joint
// reduction) a negative general base is charged against the savings base.
TEST_F(EtapaBases, TheFirstViewChargesWhatTheGeneralBaseCannotTakeToTheSavingsBase) {
  const std::tuple<Currency, Currency, Currency, Currency, Currency> casos[] = {
      // general, savings, joint reduction, [132], [695]
      {-500_eur, 100_eur, 0_eur, 0_eur, -400_eur},
      {-500_eur, 0_eur, 0_eur, 0_eur, 0_eur},
      {5000_eur, 3000_eur, 3400_eur, 1600_eur, 3000_eur},
      {1000_eur, 5000_eur, 3400_eur, 0_eur, 2600_eur},
      {1000_eur, 3000_eur, 3400_eur, 0_eur, 0_eur},  // the whole reduction reaches the savings base
  };
  for (auto [general, ahorro, reduccion, b132, b695] : casos) {
    InicializarMatrices(e);
    k(65) = general;
    k(186) = ahorro;
    k(62) = reduccion;
    Ejecutar();
    EXPECT_EQ(k(132), b132) << general.TextoC().toStdString() << " " << ahorro.TextoC().toStdString();
    EXPECT_EQ(k(695), b695) << general.TextoC().toStdString() << " " << ahorro.TextoC().toStdString();
  }
}

TEST_F(EtapaBases, ANegativeGeneralBaseTakesNoReductionAndIsCompensated) {
  k(65) = -2000;
  k(186) = 1000;
  k(62) = 3400;
  k(685) = 300;
  pensiones = {{28, 500_eur}};
  Ejecutar();
  EXPECT_EQ(k(681), 0_eur);
  EXPECT_EQ(k(688), 1000_eur);  // whole at first, then only what the savings base could take
  EXPECT_EQ(k(28), 0_eur);
  EXPECT_EQ(k(29), 0_eur);
  EXPECT_EQ(k(692), 0_eur);
  EXPECT_EQ(k(125), -2000_eur);
  EXPECT_EQ(k(32), -2000_eur);
  EXPECT_EQ(k(200), 2000_eur);
  EXPECT_EQ(k(38), 0_eur);
  EXPECT_EQ(llamadas, QStringList({"Pensiones 1 C 000001 [132]=0 [125]=0",
                                   "Compensar 1 C 000001 [200]=2000 [125]=-2000"}));
}

TEST_F(EtapaBases, ReductionsTakeTheGeneralBaseInTheirOrder) {
  k(65) = 1000;
  k(186) = 5000;
  k(26) = 300;
  k(797) = 100;
  k(25) = 50;
  k(258) = 150;
  k(1087) = 100;  // less than its compensation: nothing carried
  pensiones = {{28, 300_eur}, {195, 500_eur}, {42, 100_eur}, {694, 40_eur}, {686, 50_eur}};
  compensado = 200;
  Ejecutar();
  EXPECT_EQ(k(129), 0_eur);
  EXPECT_EQ(k(185), 1000_eur);
  EXPECT_EQ(k(28), 300_eur);
  EXPECT_EQ(k(195), 500_eur);
  EXPECT_EQ(k(42), 100_eur);
  EXPECT_EQ(k(694), 40_eur);
  EXPECT_EQ(k(686), 50_eur);
  EXPECT_EQ(k(125), 10_eur);
  EXPECT_EQ(k(32), -190_eur);  // the base less what was compensated
  EXPECT_EQ(llamadas.at(1), "Compensar 1 C 000001 [200]=0 [125]=10");

  // Compensatory pensions above what is left: the excess goes to the savings base after the
  // joint-taxation remainder.
  InicializarMatrices(e);
  pensiones = {{28, 600_eur}, {195, 600_eur}, {42, 100_eur}};
  compensado = 0;
  k(65) = 1500;
  k(186) = 5000;
  k(62) = 400;
  k(685) = 1500;
  k(686) = 50;
  Ejecutar();
  EXPECT_EQ(k(681), 400_eur);
  EXPECT_EQ(k(28), 600_eur);
  EXPECT_EQ(k(195), 500_eur);
  EXPECT_EQ(k(42), 0_eur);
  EXPECT_EQ(k(29), 0_eur);
  EXPECT_EQ(k(692), 1500_eur);
  EXPECT_EQ(k(686), 0_eur);
  EXPECT_EQ(k(125), 0_eur);
  EXPECT_EQ(k(38), 3500_eur);
  EXPECT_EQ(k(1087), 0_eur);
}

TEST_F(EtapaBases, TheMinimumGoesToTheGeneralBaseThenToTheSavingsBase) {
  struct Caso {
    Currency general, exenta, ahorro, minimo, b20, b18;
  } casos[] = {
      {1000_eur, 500_eur, 300_eur, 1200_eur, 1200_eur, 0_eur},   // below base plus exempt income
      {1000_eur, 500_eur, 300_eur, 1500_eur, 1000_eur, 300_eur}, // equal: the rest, up to the savings base
      {1000_eur, 0_eur, 10000_eur, 5000_eur, 1000_eur, 4000_eur},
      {1000_eur, 0_eur, 0_eur, 5000_eur, 1000_eur, 0_eur},       // the rest is lost
      {-500_eur, 0_eur, 2000_eur, 1500_eur, 0_eur, 1500_eur},
  };
  for (const Caso& t : casos) {
    InicializarMatrices(e);
    k(65) = t.general;
    k(189) = t.exenta;
    k(186) = t.ahorro;
    k(61) = t.minimo - 100_eur;
    k(21) = 100;
    k(1722) = t.minimo - 10_eur;
    k(1725) = 10;
    Ejecutar();
    SCOPED_TRACE((t.general.TextoC() + " " + t.minimo.TextoC()).toStdString());
    EXPECT_EQ(k(64), t.minimo);
    EXPECT_EQ(k(1726), t.minimo);
    EXPECT_EQ(k(20), t.b20);
    EXPECT_EQ(k(18), t.b18);
    EXPECT_EQ(k(1727), t.b20);
    EXPECT_EQ(k(1728), t.b18);
  }
}

}  // namespace
}  // namespace vex
