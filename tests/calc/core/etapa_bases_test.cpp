#include <gtest/gtest.h>

#include <QStringList>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"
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
                      .arg(col)
                      .arg(trib, codigo, k(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES).TextoC(),
                           k(casilla::BL_GENERAL).TextoC());
      for (auto [b, v] : pensiones) k(b) = v;
    };
    c.pasos.CompensarBases = [this](Calculo&, int col, const QString& trib, const QString& codigo) {
      llamadas << QString("Compensar %1 %2 %3 [200]=%4 [125]=%5")
                      .arg(col)
                      .arg(trib, codigo, k(casilla::BI_GENERAL_NEGATIVA).TextoC(), k(casilla::BL_GENERAL).TextoC());
      k(casilla::RES_BLG_PENDIENTE) = compensado;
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
  k(casilla::RES_SALDO_RENDIMIENTOS) = 1000;
  k(casilla::BI_AHORRO) = 5000;
  k(casilla::RED_TRIBUTACION_CONJUNTA) = 3400;
  Ejecutar();
  EXPECT_EQ(k(casilla::BI_GENERAL_REDUCCIONES), 1000_eur);
  EXPECT_EQ(k(casilla::BI_AHORRO_COPIA), 5000_eur);
  EXPECT_EQ(k(casilla::DA_BASES), 6000_eur);
  EXPECT_EQ(k(casilla::RES_RED_CONJUNTA), 1000_eur);
  EXPECT_EQ(k(casilla::RES_REMANENTE_CONJUNTA), 2400_eur);
  EXPECT_EQ(k(casilla::BL_GENERAL), 0_eur);
  EXPECT_EQ(k(casilla::RES_BL_GENERAL), 0_eur);
  EXPECT_EQ(k(casilla::BL_AHORRO), 2600_eur);
  EXPECT_EQ(k(casilla::BASES_SOMETIDAS), 2600_eur);
  // The first view of the whole reduction, for the spouses' comparison.
  EXPECT_EQ(k(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES), 0_eur);
  EXPECT_EQ(k(casilla::BL_AHORRO_INDIVIDUAL), 2600_eur);

  // The savings base is lowered by what is left, not below 0.
  InicializarMatrices(e);
  k(casilla::RES_SALDO_RENDIMIENTOS) = 1000;
  k(casilla::BI_AHORRO) = 1000;
  k(casilla::RED_TRIBUTACION_CONJUNTA) = 3400;
  Ejecutar();
  EXPECT_EQ(k(casilla::RES_RED_CONJUNTA), 1000_eur);
  EXPECT_EQ(k(casilla::RES_REMANENTE_CONJUNTA), 1000_eur);
  EXPECT_EQ(k(casilla::BL_AHORRO), 0_eur);
  EXPECT_EQ(k(casilla::BL_AHORRO_INDIVIDUAL), 0_eur);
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
    k(casilla::RES_SALDO_RENDIMIENTOS) = general;
    k(casilla::BI_AHORRO) = ahorro;
    k(casilla::RED_TRIBUTACION_CONJUNTA) = reduccion;
    Ejecutar();
    EXPECT_EQ(k(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES), b132)
        << general.TextoC().toStdString() << " " << ahorro.TextoC().toStdString();
    EXPECT_EQ(k(casilla::BL_AHORRO_INDIVIDUAL), b695)
        << general.TextoC().toStdString() << " " << ahorro.TextoC().toStdString();
  }
}

TEST_F(EtapaBases, ANegativeGeneralBaseTakesNoReductionAndIsCompensated) {
  k(casilla::RES_SALDO_RENDIMIENTOS) = -2000;
  k(casilla::BI_AHORRO) = 1000;
  k(casilla::RED_TRIBUTACION_CONJUNTA) = 3400;
  k(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE) = 300;
  pensiones = {{28, 500_eur}};
  Ejecutar();
  EXPECT_EQ(k(casilla::RES_RED_CONJUNTA), 0_eur);
  EXPECT_EQ(k(casilla::RES_REMANENTE_CONJUNTA),
            1000_eur);  // whole at first, then only what the savings base could take
  EXPECT_EQ(k(casilla::RES_RED_PREVISION), 0_eur);
  EXPECT_EQ(k(casilla::RES_RED_PENSIONES_COMPENSATORIAS), 0_eur);
  EXPECT_EQ(k(casilla::RES_REMANENTE_ANUALIDADES), 0_eur);
  EXPECT_EQ(k(casilla::BL_GENERAL), -2000_eur);
  EXPECT_EQ(k(casilla::RES_BL_GENERAL), -2000_eur);
  EXPECT_EQ(k(casilla::BI_GENERAL_NEGATIVA), 2000_eur);
  EXPECT_EQ(k(casilla::BL_AHORRO), 0_eur);
  EXPECT_EQ(llamadas, QStringList({"Pensiones 1 C 000001 [132]=0 [125]=0",
                                   "Compensar 1 C 000001 [200]=2000 [125]=-2000"}));
}

TEST_F(EtapaBases, ReductionsTakeTheGeneralBaseInTheirOrder) {
  k(casilla::RES_SALDO_RENDIMIENTOS) = 1000;
  k(casilla::BI_AHORRO) = 5000;
  k(casilla::RES_GP_SALDO) = 300;
  k(casilla::RES_GP_PENDIENTE_GANANCIAS) = 100;
  k(casilla::RES_GP_PENDIENTE_RENDIMIENTOS) = 50;
  k(casilla::RES_GP_COMPENSADO) = 150;
  k(casilla::SALDO_GP_GENERAL_NEGATIVO) = 100;  // less than its compensation: nothing carried
  pensiones = {{28, 300_eur}, {195, 500_eur}, {42, 100_eur}, {694, 40_eur}, {686, 50_eur}};
  compensado = 200;
  Ejecutar();
  EXPECT_EQ(k(casilla::GP_NEGATIVO_GENERAL_PENDIENTE), 0_eur);
  EXPECT_EQ(k(casilla::BI_GENERAL), 1000_eur);
  EXPECT_EQ(k(casilla::RES_RED_PREVISION), 300_eur);
  EXPECT_EQ(k(casilla::RES_RED_PREVISION_CONYUGE), 500_eur);
  EXPECT_EQ(k(casilla::RES_RED_DISCAPACITADOS), 100_eur);
  EXPECT_EQ(k(casilla::RES_RED_PATRIMONIO_PROTEGIDO), 40_eur);
  EXPECT_EQ(k(casilla::RES_RED_DEPORTISTAS), 50_eur);
  EXPECT_EQ(k(casilla::BL_GENERAL), 10_eur);
  EXPECT_EQ(k(casilla::RES_BL_GENERAL), -190_eur);  // the base less what was compensated
  EXPECT_EQ(llamadas.at(1), "Compensar 1 C 000001 [200]=0 [125]=10");

  // Compensatory pensions above what is left: the excess goes to the savings base after the
  // joint-taxation remainder.
  InicializarMatrices(e);
  pensiones = {{28, 600_eur}, {195, 600_eur}, {42, 100_eur}};
  compensado = 0;
  k(casilla::RES_SALDO_RENDIMIENTOS) = 1500;
  k(casilla::BI_AHORRO) = 5000;
  k(casilla::RED_TRIBUTACION_CONJUNTA) = 400;
  k(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE) = 1500;
  k(casilla::RES_RED_DEPORTISTAS) = 50;
  Ejecutar();
  EXPECT_EQ(k(casilla::RES_RED_CONJUNTA), 400_eur);
  EXPECT_EQ(k(casilla::RES_RED_PREVISION), 600_eur);
  EXPECT_EQ(k(casilla::RES_RED_PREVISION_CONYUGE), 500_eur);
  EXPECT_EQ(k(casilla::RES_RED_DISCAPACITADOS), 0_eur);
  EXPECT_EQ(k(casilla::RES_RED_PENSIONES_COMPENSATORIAS), 0_eur);
  EXPECT_EQ(k(casilla::RES_REMANENTE_ANUALIDADES), 1500_eur);
  EXPECT_EQ(k(casilla::RES_RED_DEPORTISTAS), 0_eur);
  EXPECT_EQ(k(casilla::BL_GENERAL), 0_eur);
  EXPECT_EQ(k(casilla::BL_AHORRO), 3500_eur);
  EXPECT_EQ(k(casilla::SALDO_GP_GENERAL_NEGATIVO), 0_eur);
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
    k(casilla::RES_SALDO_RENDIMIENTOS) = t.general;
    k(casilla::RES_RENTAS_EXENTAS) = t.exenta;
    k(casilla::BI_AHORRO) = t.ahorro;
    k(casilla::RES_MIN_CONTRIBUYENTE) = t.minimo - 100_eur;
    k(casilla::RES_MIN_DISCAPACIDAD) = 100;
    k(casilla::RES_MIN_CONTRIBUYENTE_AUT) = t.minimo - 10_eur;
    k(casilla::RES_MIN_DISCAPACIDAD_AUT) = 10;
    Ejecutar();
    SCOPED_TRACE((t.general.TextoC() + " " + t.minimo.TextoC()).toStdString());
    EXPECT_EQ(k(casilla::RES_MIN_TOTAL), t.minimo);
    EXPECT_EQ(k(casilla::RES_MIN_TOTAL_AUT), t.minimo);
    EXPECT_EQ(k(casilla::MINIMO_EN_BASE_GENERAL), t.b20);
    EXPECT_EQ(k(casilla::RES_RESTO_MINIMO), t.b18);
    EXPECT_EQ(k(casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL), t.b20);
    EXPECT_EQ(k(casilla::MINIMO_AUTONOMICO_AHORRO), t.b18);
  }
}

}  // namespace
}  // namespace vex
