#include <gtest/gtest.h>

#include <QStringList>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

class EtapaResultado : public ::testing::Test {
 protected:
  EtapaResultado() {
    ColumnasFamilia(e);
    e.ComunidadDeclarante = 7;
    p.tributacion = "C";
  }

  Currency& k(int casilla, int col = 1) { return e.Casillas(casilla, col); }
  void Ejecutar(int col = 1) { ResultadoLiquidacion(c, p, col); }
  void Reiniciar() {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    llamadas.clear();
  }

  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
  QStringList llamadas;
};

TEST_F(EtapaResultado, EachLiquidQuotaStopsAtZeroOnItsOwn) {
  k(43) = 1000;
  k(1193) = 600;
  k(2899) = 500;
  k(48) = 1000;
  k(188) = 200;
  k(1222) = 10;
  k(1227) = 5;
  Ejecutar();
  EXPECT_EQ(k(44), 0_eur);
  EXPECT_EQ(k(46), 800_eur);
  EXPECT_EQ(k(1228), 10_eur);
  EXPECT_EQ(k(1229), 805_eur);
  EXPECT_EQ(k(84), 815_eur);
  EXPECT_EQ(k(88), 815_eur);
  EXPECT_EQ(k(199), 1_eur);
}

TEST_F(EtapaResultado, DoubleTaxationIsCappedAtTheQuotaAndWithholdingsGiveTheDifferentialQuota) {
  k(43) = 3000;
  k(48) = 2000;
  k(1230) = 100;
  k(498) = 50;
  k(1213) = 25;
  for (int b : {89, 91, 47, 92, 802, 680, 406, 407, 93, 449, 94, 96, 564, 34}) k(b) = 100;
  c.pasos.DeduccionDobleImposicion = [this](Calculo&, int col) {
    llamadas << QString("DobleImposicion %1 [84]=%2").arg(col).arg(k(84).TextoC());
    k(85) = 400;
  };
  Ejecutar();
  EXPECT_EQ(llamadas, QStringList({"DobleImposicion 1 [84]=5000"}));
  EXPECT_EQ(k(88), 4425_eur);
  EXPECT_EQ(k(97), 1400_eur);
  EXPECT_EQ(k(11), 3025_eur);
  EXPECT_EQ(k(98), 3025_eur);
  EXPECT_EQ(k(90), 3025_eur);
  // The regional part: half the double taxation.
  EXPECT_EQ(k(1680), 2000_eur);
  EXPECT_EQ(k(1681), 275_eur);
  EXPECT_EQ(k(1684), 1725_eur);

  Reiniciar();
  k(43) = 100;
  c.pasos.DeduccionDobleImposicion = [this](Calculo&, int) { k(85) = 400; };
  Ejecutar();
  EXPECT_EQ(k(85), 100_eur);
  EXPECT_EQ(k(88), 0_eur);

  // No regional part outside the communities.
  Reiniciar();
  e.ComunidadDeclarante = 20;
  k(48) = 100;
  Ejecutar();
  EXPECT_EQ(k(1680), 0_eur);
  EXPECT_EQ(k(199), 1_eur);
}

TEST_F(EtapaResultado, APositiveQuotaOfATaxpayerNotObligedToFileBecomesZero) {
  struct Caso {
    int columna;
    Currency trabajo, capital, cuota;
  } casos[] = {
      {1, 22000_eur, 1600_eur, 0_eur},
      {1, 22000.01_eur, 0_eur, 2000_eur},
      {1, 0_eur, 1600.01_eur, 2000_eur},
      {0, 30000_eur, 5000_eur, 0_eur},  // the joint column keeps the mark
  };
  for (const Caso& t : casos) {
    Reiniciar();
    k(43, t.columna) = 3000;
    k(89, t.columna) = 1000;
    k(1158, t.columna) = 1;
    k(5, t.columna) = t.trabajo;
    k(1526, t.columna) = t.capital;
    Ejecutar(t.columna);
    EXPECT_EQ(k(11, t.columna), t.cuota) << t.columna << " " << t.trabajo.TextoC().toStdString();
  }
  // A refund is kept.
  Reiniciar();
  k(1158) = 1;
  k(89) = 1000;
  Ejecutar();
  EXPECT_EQ(k(11), -1000_eur);
}

TEST_F(EtapaResultado, TheDisabledSpouseDeductionGoesWhenTheSpousesIncomePasses8000) {
  struct Caso {
    int columna, discapacidad;
    Currency renta, anticipo;
    Currency b2012, b2008, b2327;
  } casos[] = {
      {1, 33, 8000_eur, 0_eur, 100_eur, 7_eur, 0_eur},
      {1, 33, 8000.01_eur, 0_eur, 0_eur, 0_eur, 0_eur},
      {1, 32, 9000_eur, 0_eur, 100_eur, 7_eur, 0_eur},
      {1, 33, 8000.01_eur, 50_eur, 0_eur, 7_eur, 50_eur},  // the advance keeps the details
      {2, 65, 8000.01_eur, 0_eur, 0_eur, 0_eur, 0_eur},
  };
  for (const Caso& t : casos) {
    Reiniciar();
    const int otro = t.columna == 1 ? 2 : 1;
    (t.columna == 1 ? e.DiscapacidadConyuge : e.DiscapacidadDeclarante) = t.discapacidad;
    (t.columna == 1 ? e.DiscapacidadDeclarante : e.DiscapacidadConyuge) = 99;
    e.ImportesPersona(otro).Importe(31) = t.renta;
    k(2012, t.columna) = 100;
    k(2326, t.columna) = 100;
    k(2008, t.columna) = 7;
    k(2013, t.columna) = t.anticipo;
    k(2327, t.columna) = t.anticipo;
    Ejecutar(t.columna);
    SCOPED_TRACE(t.renta.TextoC().toStdString());
    EXPECT_EQ(k(2012, t.columna), t.b2012);
    EXPECT_EQ(k(2326, t.columna), t.b2012);
    EXPECT_EQ(k(2008, t.columna), t.b2008);
    EXPECT_EQ(k(2327, t.columna), t.b2327);
    EXPECT_EQ(k(98, t.columna), -t.b2012 + t.anticipo);
  }
}

TEST_F(EtapaResultado, FamilyDeductionsComplementaryAndAmendedReturns) {
  k(43) = 1000;
  k(496) = 10;
  k(630) = 20;
  k(415) = 5;
  k(3234) = 1;
  k(168) = 100;
  Ejecutar();
  EXPECT_EQ(k(98), 1014_eur);
  EXPECT_EQ(k(171), 914_eur);

  // A refund obtained earlier counts whatever was paid.
  Reiniciar();
  k(43) = 1000;
  k(168) = 100;
  k(1204) = 50;
  Ejecutar();
  EXPECT_EQ(k(171), 1050_eur);

  Reiniciar();
  k(43) = 1000;
  k(168) = 100;
  k(169) = 1;
  k(1204) = 50;
  k(149) = 1;
  Ejecutar();
  for (int b : {168, 1204, 171, 169}) EXPECT_EQ(k(b), 0_eur) << b;

  // The amended return is settled after the result.
  Reiniciar();
  p.tributacion = "I";
  k(43) = 1000;
  c.pasos.ResultadoRectificativa = [this](Calculo&, int col, const QString& trib) {
    llamadas << QString("Rectificativa %1 %2 [98]=%3 [199]=%4").arg(col).arg(trib, k(98).TextoC(), k(199).TextoC());
  };
  Ejecutar();
  EXPECT_TRUE(llamadas.isEmpty());
  k(1837) = 1;
  k(199) = 0;
  Ejecutar();
  EXPECT_EQ(llamadas, QStringList({"Rectificativa 1 I [98]=1000 [199]=0"}));
  EXPECT_EQ(k(199), 1_eur);
}

TEST_F(EtapaResultado, TheQuotaDependentDeductionIsSharedByTheOtherMembersShare) {
  p.CuotaLiquidaPrevia = 1000;
  k(43) = 600;
  k(48) = 400;
  k(1910) = 500;
  Ejecutar();
  EXPECT_EQ(k(1909), 1000_eur);
  EXPECT_EQ(k(1911), 1000_eur);
  EXPECT_EQ(k(1912), 500_eur);
  EXPECT_EQ(k(1913), 500_eur);
  EXPECT_EQ(k(1914), 333.34_eur);  // 166.67 of the others, and half of the rest
  EXPECT_EQ(k(1915), 166.67_eur);
  EXPECT_EQ(k(44), 266.66_eur);
  EXPECT_EQ(k(46), 233.33_eur);

  // Nothing left to share clears the boxes.
  Reiniciar();
  p.CuotaLiquidaPrevia = 0;
  k(43) = 600;
  k(1909) = 100;
  k(1911) = 200;
  for (int b : {1913, 1914, 1915, 1557, 1558}) k(b) = 1;
  Ejecutar();
  for (int b : {1912, 1913, 1914, 1915, 1557, 1558}) EXPECT_EQ(k(b), 0_eur) << b;
  EXPECT_EQ(k(44), 600_eur);

  // Not in the joint column.
  Reiniciar();
  p.CuotaLiquidaPrevia = 1000;
  k(43, 0) = 600;
  k(1910, 0) = 500;
  Ejecutar(0);
  EXPECT_EQ(k(1912, 0), 0_eur);
  EXPECT_EQ(k(44, 0), 600_eur);
}

}  // namespace
}  // namespace vex
