#include "calc/regional/calculadora.h"

#include <gtest/gtest.h>

#include "calc/core/comunidades.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/bloques.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/comunidades.h"
#include "editions/casillas.h"
#include "platform/base/error.h"
#include "tests/calc/regional/base.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

using Calculadora = Regional;

TEST_F(Calculadora, EveryFinalCalculatorKeepsOnlyItsOwnCommunitysGroup) {
  for (int comunidad : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 14, 0}) {
    Nueva();
    for (const DescriptorComunidad& d : Comunidades())
      for (int b : d.limpieza) C(b, 1) = 7;
    C(casilla::DED_DEFENSA_JURIDICA_ANDALUCIA, 2) = 7;  // other columns are not touched
    Final(1, comunidad);
    // A community's own block may compute its own group; without one the group stays.
    const bool bloques = BloquesAutonomicosDe(comunidad) != nullptr;
    for (const DescriptorComunidad& d : Comunidades())
      for (int b : d.limpieza) {
        if (d.codigo != comunidad) {
          EXPECT_EQ(C(b, 1), 0) << "community " << comunidad << ", box " << b;
        } else if (!bloques) {
          EXPECT_EQ(C(b, 1), 7) << "community " << comunidad << ", box " << b;
        }
      }
    EXPECT_EQ(C(casilla::DED_DEFENSA_JURIDICA_ANDALUCIA, 2), 7);
  }
}

TEST_F(Calculadora, AMadridColumnClearsAndalucia) {
  for (int b : {casilla::DED_DISCAPACIDAD_ANDALUCIA, casilla::DED_MONOPARENTAL_ANDALUCIA,
                casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, casilla::DED_AYUDA_DOMESTICA_ANDALUCIA,
                casilla::DED_DEFENSA_JURIDICA_ANDALUCIA, casilla::DED_ADOPCION_INTERNACIONAL_MADRID,
                casilla::DED_NACIMIENTO_MADRID, casilla::DED_ACOGIMIENTO_MAYORES_MADRID,
                casilla::DED_ACOGIMIENTO_MENORES_MADRID, casilla::DED_GASTOS_EDUCATIVOS_MADRID})
    C(b, 1) = 100;
  Final(1, 12);
  for (int b : {casilla::DED_DISCAPACIDAD_ANDALUCIA, casilla::DED_MONOPARENTAL_ANDALUCIA,
                casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, casilla::DED_AYUDA_DOMESTICA_ANDALUCIA,
                casilla::DED_DEFENSA_JURIDICA_ANDALUCIA})
    EXPECT_EQ(C(b, 1), 0) << b;
  for (int b : {casilla::DED_ADOPCION_INTERNACIONAL_MADRID, casilla::DED_NACIMIENTO_MADRID,
                casilla::DED_ACOGIMIENTO_MAYORES_MADRID, casilla::DED_ACOGIMIENTO_MENORES_MADRID,
                casilla::DED_GASTOS_EDUCATIVOS_MADRID})
    EXPECT_EQ(C(b, 1), 100) << b;
}

TEST_F(Calculadora, IncomeLimitsComeInPairs) {
  const auto inferior = [](Currency individual, Currency conjunta) {
    return LimiteLegal{{individual, Comparacion::Menor}, {conjunta, Comparacion::Menor}};
  };
  struct Caso {
    const char* tipo;
    Currency base;
    bool pasa;
  } casos[] = {{"S", 33000, true},       {"S", 33000.01_eur, false}, {"C", 39999.99_eur, true},
               {"C", 40000.01_eur, false}, {"", 0, false},             {"X", 0, false}};
  for (const Caso& k : casos) {
    e.TiposColumna(1) = k.tipo;
    EXPECT_EQ(Cumple(ColumnaAutonomica(e, 1, "C"), k.base, inferior(33000.01_eur, 40000.01_eur)), k.pasa)
        << k.tipo << " " << k.base.TextoC().toStdString();
  }
  e.TiposColumna(1) = "S";
  EXPECT_FALSE(Cumple(ColumnaAutonomica(e, 1, "C"), 100, inferior(0, 1000000)));
  EXPECT_FALSE(Cumple(ColumnaAutonomica(e, 0, "C"), 100, inferior(1000000, 0)));
}

TEST_F(Calculadora, TheWorkingBaseIsBox190OnEntry) {
  C(casilla::DA_BASES, 1) = 1234;
  EXPECT_EQ(ColumnaAutonomica(e, 1, "C").base, 1234);
}

TEST_F(Calculadora, TheRemainingQuotaDoesNotGoBelowZero) {
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1000;
  C(10, 1) = 300;
  C(11, 1) = 200;
  ColumnaAutonomica k(e, 1, "C");
  EXPECT_EQ(k.CuotaRestante({10, 11}), 500);
  C(11, 1) = 900;
  EXPECT_EQ(k.CuotaRestante({10, 11}), 0);
}

// Each box of the sequence takes what the earlier ones left of the regional quota.
TEST_F(Calculadora, TheQuotaLimitedSequenceTakesTheQuotaInOrder) {
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1000;
  C(10, 1) = 300;
  C(11, 1) = 900;
  C(12, 1) = 50;
  C(13, 1) = -20;
  ColumnaAutonomica k(e, 1, "C");
  EXPECT_EQ(k.restante, 1000);
  EXPECT_TRUE(EjecutarPasos(k, {paso::LimitarCuota({10, 11, 12})}, std::nullopt));
  EXPECT_EQ(C(10, 1), 300);
  EXPECT_EQ(C(11, 1), 700);  // lowered to what was left
  EXPECT_EQ(C(12, 1), 0);    // nothing left
  EXPECT_EQ(k.restante, 0);
  // A box equal to the remainder takes all of it; a negative one gives back.
  ColumnaAutonomica j(e, 1, "C");
  C(10, 1) = 1000;
  j.LimitarACuota(10);
  EXPECT_EQ(j.restante, 0);
  j.LimitarACuota(13);
  EXPECT_EQ(j.restante, 20);
  EXPECT_EQ(C(13, 1), -20);
}

TEST_F(Calculadora, ATrappedStepEndsTheBlockAfterItsReportAnUntrappedOneReachesTheCaller) {
  const PasosAutonomicos pasos = {
      paso::Propio([](ColumnaAutonomica& k) { k.C(10) = 1; }),
      paso::Propio([](ColumnaAutonomica&) { throw Error(6, "Desbordamiento"); }),
      paso::Propio([](ColumnaAutonomica& k) { k.C(11) = 1; }),
  };
  {
    QString rutina;
    GuionErrores guion;
    guion.Informe([&](const GuionErrores::Entrada& d) { rutina = d.rutina; });
    ColumnaAutonomica k(e, 1, "C");
    EXPECT_FALSE(EjecutarPasos(k, pasos, QString("Procedimiento de Calculo de Autonomias")));
    EXPECT_EQ(rutina, "Procedimiento de Calculo de Autonomias");
  }
  EXPECT_EQ(C(10, 1), 1);
  EXPECT_EQ(C(11, 1), 0);

  ColumnaAutonomica k(e, 2, "C");
  EXPECT_THROW(EjecutarPasos(k, pasos, std::nullopt), Error);
  EXPECT_EQ(C(10, 2), 1);
}

TEST_F(Calculadora, TheSharedRentBoxesAreClearedTogether) {
  for (int b : {casilla::CONTADOR_ARRENDADOR_1, casilla::MARCA_ARRENDADOR_1_EXTRANJERO, casilla::ALQUILER_ARRENDADOR_1,
                casilla::CONTADOR_ARRENDADOR_2, casilla::MARCA_ARRENDADOR_EXTRANJERO,
                casilla::ALQUILER_OTROS_ARRENDADORES, casilla::ALQUILER_TOTAL, casilla::ALQUILER_DEDUCCION,
                casilla::DED_ALQUILER_AUTONOMICA, casilla::CONTADOR_ARRENDADOR_1_B, casilla::ALQUILER_ARRENDADOR_1_B})
    C(b, 1) = 5;
  LimpiarCasillasComunes(e, 1);
  for (int b :
       {casilla::CONTADOR_ARRENDADOR_1, casilla::MARCA_ARRENDADOR_1_EXTRANJERO, casilla::ALQUILER_ARRENDADOR_1,
        casilla::CONTADOR_ARRENDADOR_2, casilla::MARCA_ARRENDADOR_EXTRANJERO, casilla::ALQUILER_OTROS_ARRENDADORES,
        casilla::ALQUILER_TOTAL, casilla::ALQUILER_DEDUCCION, casilla::DED_ALQUILER_AUTONOMICA})
    EXPECT_EQ(C(b, 1), 0) << b;
  // The annex of landlords keeps its own boxes.
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1_B, 1), 5);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1_B, 1), 5);
}

TEST_F(Calculadora, TotalsOfEveryCommunityAndBox188OfTheColumnsOwn) {
  const DescriptorComunidad* madrid = DescriptorDeComunidad(12);
  ASSERT_TRUE(madrid);
  Currency suma;
  int n = 1;
  for (int b : madrid->sumandos) {
    C(b, 1) = Currency::DesdeCentimos(n * 101);
    suma += C(b, 1);
    ++n;
  }
  C(casilla::DED_NACIMIENTO_ANDALUCIA, 1) = 50;  // Andalucía's
  SumarDeduccionesAutonomicas(e, 1, 12);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MADRID, 1), suma);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), suma);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_ANDALUCIA, 1), 50);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MADRID, 2), 0);

  // A code without deductions leaves box 188 as it was.
  C(casilla::RES_DED_AUTONOMICAS, 2) = 9;
  C(casilla::DED_NACIMIENTO_MADRID, 2) = 100;
  SumarDeduccionesAutonomicas(e, 2, 14);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 2), 9);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MADRID, 2), 100);
}

TEST_F(Calculadora, NoTotalIsPartOfAnotherSoTheirOrderDoesNotMatter) {
  const auto& t = Comunidades();
  ASSERT_EQ(t.size(), 15u);
  for (const DescriptorComunidad& a : t)
    for (const DescriptorComunidad& o : t)
      for (int b : o.sumandos) EXPECT_NE(b, a.total) << a.codigo << " in " << o.codigo;
  // Every community with a descriptor has its total, and no other code has a descriptor.
  for (const DescriptorComunidad& d : t) {
    EXPECT_GT(d.total, 0) << d.codigo;
    EXPECT_EQ(DescriptorDeComunidad(d.codigo), &d);
  }
  for (int codigo : {0, 14, 15, 18, 19, 20, 99}) EXPECT_EQ(DescriptorDeComunidad(codigo), nullptr) << codigo;
}

}  // namespace
}  // namespace vex::prueba
