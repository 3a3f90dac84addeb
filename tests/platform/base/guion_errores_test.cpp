// The scripted error report that the tests without windows answer errors with: what it lets
// through, and that it fails a test on what was not scripted.
#include "tests/support/nucleo/guion_errores.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace vex::prueba {
namespace {

TEST(GuionErrores, AnswersTheExpectedErrorsInOrder) {
  GuionErrores guion;
  QStringList visto;
  guion.Bloqueo("Contribuyentes", te::Reintentar)
      .Informe([&](const GuionErrores::Entrada& r) {
        for (int i = 1; i <= 4; ++i) visto << Etiqueta(r, i);
      })
      .Defectuosa("Fichero");
  int veces = 0;
  EXPECT_EQ(EjecutarReintentando("M", "R%()", [&] {
              if (++veces == 1) throw Error(3260, "bloqueado");
            }, QString("Contribuyentes")),
            std::nullopt);
  EXPECT_EQ(veces, 2);
  EXPECT_EQ(TratarError("Rutinas", "R()", Error(err::DivisionPorCero, "División por cero"), QString("T")), te::Otro);
  EXPECT_EQ(visto, (QStringList{"Rutinas", "R()", "11", "Fichero: T\nDivisión por cero"}));
  EXPECT_EQ(TratarError({}, "R()", Error(3343, {})), te::Defectuosa);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(guion.Vistas().size(), 3u);
}

TEST(GuionErrores, FailsOnWhatWasNotScripted) {
  GuionErrores guion;
  int r = -1;
  EXPECT_NONFATAL_FAILURE(r = TratarError({}, "R()", Error(3260, {})), "unexpected error");
  EXPECT_EQ(r, te::Cancelado);  // never a retry, which could loop
  guion.Bloqueo("Contribuyentes", te::Reintentar);
  EXPECT_NONFATAL_FAILURE(r = TratarError({}, "R()", Error(3260, {})), "while expecting a lock Contribuyentes");
  EXPECT_EQ(r, te::Cancelado);
  EXPECT_NONFATAL_FAILURE(r = TratarError({}, "R()", Error(5, {}), QString("Contribuyentes")), "while expecting");
  EXPECT_EQ(r, te::Otro);
  EXPECT_EQ(TratarError({}, "R()", Error(3006, {}), QString("Contribuyentes")), te::Reintentar);
  EXPECT_NONFATAL_FAILURE(
      {
        GuionErrores otro;
        otro.Informe();
      },
      "expected error never reported");
}

}  // namespace
}  // namespace vex::prueba
