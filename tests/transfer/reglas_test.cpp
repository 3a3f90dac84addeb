// Each edition's transfer rules agree with the descriptor of the edition before it.
#include <gtest/gtest.h>

#include "editions/edicion.h"
#include "editions/reglas_traspaso.h"

namespace vex {
namespace {

TEST(ReglasTraspaso, EachEditionReadsTheLayoutFilesAndYearsOfTheOneBefore) {
  for (int ejercicio : {2022, 2021, 2020, 2019}) {
    const ReglasTraspaso* r = ReglasTraspasoDe(ejercicio);
    ASSERT_NE(r, nullptr) << ejercicio;
    EXPECT_EQ(r->aniosInmueble.back(), ejercicio - 1);
    // The earliest edition reads one outside the system.
    if (const Edicion* antes = EdicionDeEjercicio(ejercicio - 1)) {
      EXPECT_EQ(r->casillasAnterior, antes->numCasillas) << ejercicio;
      EXPECT_EQ(QString::fromLatin1(r->rentaAnterior), antes->IdAplicacion() + ".MDB");
      EXPECT_EQ(QString::fromLatin1(r->generalAnterior), "GEN" + antes->Sufijo() + ".MDB");
    } else {
      EXPECT_EQ(r->casillasAnterior, 2351);
    }
    for (const ClasePendiente& k : r->clases) {
      for (int casilla : {k.puerta, k.titular, k.casillaActual}) EXPECT_LT(casilla, r->casillasAnterior);
      if (k.casillaActual) EXPECT_EQ(k.ejercicioActual, ejercicio - 1) << k.descripcion;
      for (const auto& [casilla, anio] : k.anios) {
        EXPECT_LT(casilla, r->casillasAnterior);
        EXPECT_LT(anio, ejercicio - 1);
      }
    }
    ASSERT_EQ(r->individuales.size(), 4u);
    EXPECT_EQ(r->individuales.back().ejercicio, ejercicio - 1);
    for (const FilaPendienteIndividual& f : r->individuales) {
      EXPECT_EQ(f.casillas.size(), r->columnasIndividuales.size());
      for (int casilla : f.casillas) EXPECT_LT(casilla, r->casillasAnterior);
    }
  }
  EXPECT_EQ(ReglasTraspasoDe(2018), nullptr);
}

}  // namespace
}  // namespace vex
