// A community is its descriptor, its rules file and its parameters: blocks registered against a
// descriptor run in the loader and the calculators that the descriptor names, and only there.
#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/regional/bloques.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

class Descriptores : public Regional {
 protected:
  // Cantabria (6): the general loader, the early calculator and the general final one.
  static constexpr int kComunidad = 6;
  Descriptores() {
    e.ComunidadDeclarante = kComunidad;
    propios_ = BloquesAutonomicosDe(kComunidad);  // the module's own registrations are done first
    RegistrarBloquesAutonomicos(kComunidad, &bloques_);
  }
  // The community's own blocks come back for the tests that follow.
  ~Descriptores() override { RegistrarBloquesAutonomicos(kComunidad, propios_); }

  static const ReglasCarga* BloqueCarga(const Ley&) {
    static const ReglasCarga k = {regla::SumarParte("Importe", casilla::DED_ALQUILER_CANTABRIA)};
    return &k;
  }
  static const PasosAutonomicos* BloquePrevias(const Ley&) {
    static const PasosAutonomicos k = {paso::Propio(
        [](ColumnaAutonomica& c) { c.e.Casillas(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, c.columna) = 1; })};
    return &k;
  }
  static const PasosAutonomicos* BloqueFinales(const Ley&) {
    static const PasosAutonomicos k = {
        paso::Propio([](ColumnaAutonomica& c) { c.e.Casillas(casilla::DED_DONATIVOS_CANTABRIA, c.columna) += 2; })};
    return &k;
  }
  const BloquesAutonomicos bloques_{&BloqueCarga, &BloquePrevias, &BloqueFinales};
  const BloquesAutonomicos* propios_ = nullptr;
};

TEST_F(Descriptores, TheRegisteredBlocksRunWhereTheDescriptorSays) {
  const DescriptorComunidad* d = DescriptorDeComunidad(kComunidad);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->lector, LectorAutonomico::Resto);
  EXPECT_TRUE(d->previas);
  EXPECT_EQ(BloquesAutonomicosDe(kComunidad), &bloques_);

  FilaMemoria f;
  f.Poner("Importe", 100).Poner("Perceptor1", "D").Poner("Perceptor2", ".");
  LeerDeduccionesAutonomicasResto(e, 1, f, 0.5, kComunidad, "C");
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 1), 50);
  // Another loader does not read this community's rows.
  double parte = 1;
  LeerDeduccionesAutonomicas(e, 2, f, parte, kComunidad, "C");
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 2), 0);

  CalculoDeduccionesAutonomicasPrevias(e, 1, kComunidad);
  EXPECT_EQ(C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, 1), 1);
  CalculoDeduccionesAutonomicas(e, 1, kComunidad, "", "C");
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CANTABRIA, 1), 2);
  // A final calculator the descriptor does not name only clears the other groups.
  CalculoDeduccionesAndalucia(e, 1, kComunidad, "", "C");
  CalculoDeduccionesAragonAsturiasCanarias(e, 1, kComunidad, "C");
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CANTABRIA, 1), 2);
}

TEST_F(Descriptores, TheRouterHandsTheRowToTheDescriptorsLoaderInEveryColumnWithAShare) {
  FilaMemoria f;
  f.Poner("Importe", 100).Poner("Perceptor1", "D").Poner("Perceptor2", ".");
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 1), 100);  // the declarant's own column
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, 2), 0);    // the spouse has no share
}

TEST(DescriptoresSinBloques, ACommunityWithoutBlocksOnlyClears) {
  // Castilla-La Mancha without its blocks for this test, given back at its end.
  const BloquesAutonomicos* propios = BloquesAutonomicosDe(7);
  RegistrarBloquesAutonomicos(7, nullptr);
  struct Devolver {
    const BloquesAutonomicos* b;
    ~Devolver() { RegistrarBloquesAutonomicos(7, b); }
  } devolver{propios};
  EstadoCalculo e;
  InicializarMatrices(e);
  e.Casillas(casilla::DED_ALQUILER_CANTABRIA, 1) = 5;  // Cantabria's group, cleared by any other community's calculator
  e.Casillas(casilla::DED_COOPERACION_MANCHA, 1) = 5;   // Castilla-La Mancha's own group
  CalculoDeduccionesAutonomicas(e, 1, 7, "", "C");
  EXPECT_EQ(e.Casillas(casilla::DED_ALQUILER_CANTABRIA, 1), 0);
  EXPECT_EQ(e.Casillas(casilla::DED_COOPERACION_MANCHA, 1), 5);
  EXPECT_EQ(BloquesAutonomicosDe(7), nullptr);
  EXPECT_NE(BloquesAutonomicosDe(12), nullptr);
}

}  // namespace
}  // namespace vex::prueba
