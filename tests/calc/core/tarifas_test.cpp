#include "calc/core/tarifas.h"

#include <gtest/gtest.h>

#include "editions/casillas.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

struct Tramo {
  Currency limite, cuota, tipo;
};

Tramo Buscar(EstadoCalculo& e, const char* escala, Currency base) {
  Tramo t;
  BuscarTramoEscala(e, escala, 0, base, t.limite, t.cuota, t.tipo);
  return t;
}

Currency Cuota(EstadoCalculo& e, const char* escala, Currency base) {
  const Tramo t = Buscar(e, escala, base);
  return CuotaTramo(base, t.limite, t.cuota, t.tipo);
}

TEST(Tarifas, StateScaleQuotaAndAverageRate) {
  EstadoCalculo e;
  CargarTarifas(e, 9, 0_eur);
  const Tramo t = Buscar(e, "E", 30000_eur);
  EXPECT_EQ(t.limite, 20200_eur);
  EXPECT_EQ(t.cuota, 2112.75_eur);
  EXPECT_EQ(t.tipo, 15_eur);
  EXPECT_EQ(Cuota(e, "E", 30000_eur), 3582.75_eur);
  EXPECT_EQ(TipoMedioEscala(e, "E", 0, 30000_eur), 0.1194_eur);  // 0.119425 truncated
  EXPECT_EQ(Cuota(e, "E", 300000_eur), 62950.75_eur);
  EXPECT_EQ(Cuota(e, "E", 400000.01_eur), 87450.75_eur);  // 100000.01 x 24.5 % = 24500.0025
}

TEST(Tarifas, AverageRateIsTakenInSinglePrecision) {
  EstadoCalculo e;
  CargarTarifas(e, 9, 0_eur);
  // 950 / 10000 = 0.095: in double precision the truncation would give 0.0949.
  EXPECT_EQ(TipoMedioEscala(e, "E", 0, 10000_eur), 0.095_eur);
  EXPECT_EQ(TipoMedioEscala(e, "E", 0, 0_eur), 0_eur);
  EXPECT_EQ(TipoMedioEscala(e, "E", 0, -50_eur), 0_eur);
  // Regional scale of Madrid: 1687.22 + 1566.8 x 12.8 % = 1887.77; 1887.77 / 20000 = 0.0943885.
  CargarTarifas(e, 12, 0_eur);
  EXPECT_EQ(TipoMedioEscala(e, "A", 0, 20000_eur), 0.0943_eur);
}

TEST(Tarifas, BracketLimitsAndBases) {
  EstadoCalculo e;
  CargarTarifas(e, 9, 0_eur);
  const Tramo limite = Buscar(e, "E", 12450_eur);
  EXPECT_EQ(limite.limite, 12450_eur);
  EXPECT_EQ(limite.cuota, 1182.75_eur);
  EXPECT_EQ(limite.tipo, 12_eur);
  const Tramo cero = Buscar(e, "E", 0_eur);
  EXPECT_EQ(cero.limite, 0_eur);
  EXPECT_EQ(cero.tipo, 9.5_eur);
  // A negative base finds no bracket and leaves the arguments as they were.
  Tramo negativo{0_eur, 1_eur, 2_eur};
  BuscarTramoEscala(e, "E", 0, -0.01_eur, negativo.limite, negativo.cuota, negativo.tipo);
  EXPECT_EQ(negativo.cuota, 1_eur);
  EXPECT_EQ(negativo.tipo, 2_eur);
}

TEST(Tarifas, BoxNumbersReceiveTheBracket) {
  EstadoCalculo e;
  CargarTarifas(e, 13, 0_eur);
  BuscarTramoEscala(e, "A", 2, 70000_eur, casilla::TRAMO_LIMITE, casilla::TRAMO_CUOTA_ACUMULADA, casilla::TRAMO_TIPO);
  EXPECT_EQ(e.Casillas(casilla::TRAMO_LIMITE, 2), 60000_eur);
  EXPECT_EQ(e.Casillas(casilla::TRAMO_CUOTA_ACUMULADA, 2), 8716.67_eur);
  EXPECT_EQ(e.Casillas(casilla::TRAMO_TIPO, 2), 22.7_eur);
  EXPECT_EQ(e.Casillas(casilla::TRAMO_LIMITE, 0), 0_eur);

  // The same through by-reference arguments holding box numbers; they keep their values.
  Currency l = 178_eur, c = 176_eur, t = 177_eur;
  BuscarTramoEscala(e, "E", 1, 40000_eur, l, c, t);
  EXPECT_EQ(e.Casillas(casilla::TRAMO_LIMITE, 1), 35200_eur);
  EXPECT_EQ(e.Casillas(casilla::TRAMO_CUOTA_ACUMULADA, 1), 4362.75_eur);
  EXPECT_EQ(e.Casillas(casilla::TRAMO_TIPO, 1), 18.5_eur);
  EXPECT_EQ(l, 178_eur);

  // A negative base leaves the boxes alone.
  e.Casillas(casilla::TRAMO_CUOTA_ACUMULADA, 1) = 5_eur;
  BuscarTramoEscala(e, "E", 1, -1_eur, casilla::TRAMO_LIMITE, casilla::TRAMO_CUOTA_ACUMULADA, casilla::TRAMO_TIPO);
  EXPECT_EQ(e.Casillas(casilla::TRAMO_CUOTA_ACUMULADA, 1), 5_eur);
}

// The rows of the regional scale of a community, as CargarTarifas leaves them, down to the
// bracket from 0.
std::vector<TramoRenta> FilasHastaCero(const Matriz<TramoRenta>& tabla) {
  std::vector<TramoRenta> filas;
  for (int f = 1; f <= EstadoCalculo::kFilasEscalaRenta; ++f) {
    filas.push_back(tabla(f));
    if (tabla(f).limite == Currency()) break;
  }
  return filas;
}

bool Iguales(const std::vector<TramoRenta>& a, const std::vector<TramoRenta>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].limite != b[k].limite || a[k].cuota != b[k].cuota || a[k].tipo != b[k].tipo) return false;
  return true;
}

TEST(Tarifas, EveryScaleQuotaFollowsFromTheBracketBelow) {
  // The printed quotas are sums of rounded amounts, so a cent either way is the law's figure.
  const Currency tolerancia = 0.01_eur;
  // A quota the decree fixes apart from the bracket below: Murcia's at 60,000 (Decreto-ley 4/2022
  // lowered the brackets below it and kept 8,716.67).
  const auto aparte = [](const std::string& nombre, Currency limite) {
    return nombre.rfind("community 13", 0) == 0 && limite == 60000_eur;
  };
  auto Comprobar = [&](const std::vector<TramoRenta>& filas, const std::string& nombre) {
    ASSERT_FALSE(filas.empty()) << nombre;
    EXPECT_EQ(filas.back().limite, 0_eur) << nombre;
    EXPECT_EQ(filas.back().cuota, 0_eur) << nombre;
    for (std::size_t k = 0; k + 1 < filas.size(); ++k) {
      const TramoRenta &alto = filas[k], &bajo = filas[k + 1];
      EXPECT_GT(alto.limite, bajo.limite) << nombre;
      if (aparte(nombre, alto.limite)) continue;
      const Currency esperada = CuotaTramo(alto.limite, bajo.limite, bajo.cuota, bajo.tipo);
      const Currency diferencia = alto.cuota - esperada;
      EXPECT_LE(diferencia, tolerancia) << nombre << " at " << alto.limite.TextoC().toStdString();
      EXPECT_GE(diferencia, -tolerancia) << nombre << " at " << alto.limite.TextoC().toStdString();
    }
  };
  for (bool corto : {false, true})
    for (int comunidad = 0; comunidad <= 20; ++comunidad) {
      EstadoCalculo e;
      e.PeriodoValencia = corto;
      CargarTarifas(e, comunidad, 0_eur);
      const std::string nombre = "community " + std::to_string(comunidad) + (corto ? " short period" : "");
      Comprobar(FilasHastaCero(e.EscalaAutonomica), nombre);
      Comprobar(FilasHastaCero(e.EscalaEstatal), "state");
    }
}

TEST(Tarifas, WealthScalesFollowFromTheBracketBelow) {
  for (int comunidad : {0, 1, 3, 4, 6, 9, 10, 11, 13, 17}) {
    EstadoCalculo e;
    CargarTarifas(e, 0, Currency(comunidad));
    for (int f = 1; f < EstadoCalculo::kFilasEscalaPatrimonio && e.EscalaPatrimonio(f).limite > 0; ++f) {
      const TramoPatrimonio &alto = e.EscalaPatrimonio(f), &bajo = e.EscalaPatrimonio(f + 1);
      const double esperada = bajo.cuota + (alto.limite - bajo.limite) * bajo.tipo;
      EXPECT_NEAR(alto.cuota, esperada, 0.015) << "community " << comunidad << " row " << f;
    }
  }
}

// The decree's quota of the top bracket, not the one the bracket below gives (Decreto Legislativo
// 1/2010 de la Región de Murcia, disposición adicional quinta.4, Decreto-ley 4/2022; Manual práctico
// de Renta 2022, gravamen autonómico, Región de Murcia: "cuando la base liquidable sea superior a
// 60.000,00 euros la cuota íntegra será de 8.716,67 euros más ..."): a base of 60,000 itself is
// the bracket below's.
TEST(Tarifas, MurciaQuotaAtSixtyThousand) {
  EstadoCalculo e;
  CargarTarifas(e, 13, 0_eur);
  EXPECT_EQ(e.EscalaAutonomica(1).cuota, 8716.67_eur);
  EXPECT_EQ(Cuota(e, "A", 60000.01_eur), 8716.67_eur);  // 8716.67 + 0.01 x 22.70 %
  EXPECT_EQ(Cuota(e, "A", 60000_eur), 8625.83_eur);     // 4142.62 + 24606.00 x 18.22 % = 8625.8332
  EXPECT_EQ(Cuota(e, "A", 59999.99_eur), 8625.83_eur);  // 4142.62 + 24605.99 x 18.22 % = 8625.8314
  EXPECT_EQ(Cuota(e, "A", 70000_eur), 10986.67_eur);    // 8716.67 + 10000 x 22.70 %
}

TEST(Tarifas, CommunitiesWithoutScaleOfTheirOwnUseTheGeneralOne) {
  EstadoCalculo general;
  CargarTarifas(general, 0, 0_eur);
  const auto filas = FilasHastaCero(general.EscalaAutonomica);
  ASSERT_EQ(filas.size(), 5u);
  EXPECT_EQ(filas[0].limite, 60000_eur);
  EXPECT_EQ(filas[0].cuota, 8950.75_eur);
  for (int comunidad : {7, 14, 15, 18, 19, 20, 99}) {
    EstadoCalculo e;
    CargarTarifas(e, 9, 0_eur);  // another community's scale loaded before
    CargarTarifas(e, comunidad, 0_eur);
    EXPECT_TRUE(Iguales(FilasHastaCero(e.EscalaAutonomica), filas)) << comunidad;
  }
}

TEST(Tarifas, ValenciaHasTwoScales) {
  EstadoCalculo e;
  e.PeriodoValencia = true;
  CargarTarifas(e, 17, 0_eur);
  EXPECT_EQ(Cuota(e, "A", 20000_eur), 2162.5_eur);
  e.PeriodoValencia = false;
  CargarTarifas(e, 17, 0_eur);
  EXPECT_EQ(Cuota(e, "A", 20000_eur), 2040_eur);
  // Another community ignores the flag.
  e.PeriodoValencia = true;
  CargarTarifas(e, 12, 0_eur);
  EXPECT_EQ(e.EscalaAutonomica(1).limite, 55596.9_eur);
}

TEST(Tarifas, WealthScaleByCommunityCode) {
  EstadoCalculo e;
  CargarTarifas(e, 1, 0_eur);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(1).tipo, 0.035);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(8).tipo, 0.002);
  // The wealth community decides, not the community of residence.
  CargarTarifas(e, 1, 13_eur);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(1).cuota, 220404.35);
  // Galicia: the state scale with its top rate lowered.
  CargarTarifas(e, 1, 11_eur);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(1).tipo, 0.025);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(1).cuota, 183670.29);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(2).cuota, 71362.33);
  // A limit that differs from its neighbours is kept as printed.
  CargarTarifas(e, 1, 4_eur);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(4).limite, 1336739.51);
  // Codes 99 and 20 keep the state scale.
  CargarTarifas(e, 1, 99_eur);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(1).cuota, 183670.29);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(1).tipo, 0.035);
}

TEST(Tarifas, CatalanNinthWealthRowStaysBehind) {
  EstadoCalculo e;
  CargarTarifas(e, 9, 9_eur);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(1).limite, 20000000);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(9).tipo, 0.0021);
  CargarTarifas(e, 12, 12_eur);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(1).limite, 10695996.06);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(8).limite, 0);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(8).tipo, 0.002);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(9).tipo, 0.0021) << "row 9 keeps what Catalunya left";
}

TEST(Tarifas, ScalesOfAnEditionWithoutThemAreAnError) {
  EstadoCalculo e;
  e.Escalas = EscalasDeEjercicio(2019);
  ASSERT_EQ(e.Escalas, nullptr);
  EXPECT_THROW(CargarTarifas(e, 9, 0_eur), Error);
}

}  // namespace
}  // namespace vex
