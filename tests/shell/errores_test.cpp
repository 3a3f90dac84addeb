#include "shell/errores.h"

#include <gtest/gtest.h>

#include "tests/support/guion.h"

namespace vex {
namespace {

TEST(TratarError, LockedTableOffersRetry) {
  prueba::Guion guion;
  guion.Mensaje("Contribuyentes bloqueado(a) en estos momentos.", rb::Reintentar)
      .Mensaje("Contribuyentes bloqueado(a) en estos momentos.", rb::Cancelar);
  EXPECT_EQ(TratarError("Rutinas Generales", "AbrirBDs%()", Error(3260, "bloqueado"), QString("Contribuyentes")), 99);
  EXPECT_EQ(TratarError("Rutinas Generales", "AbrirBDs%()", Error(3260, "bloqueado"), QString("Contribuyentes")), 1);
  ASSERT_EQ(guion.Vistas().size(), 2u);
  EXPECT_EQ(guion.Vistas()[0].titulo, "Información");
  EXPECT_EQ(guion.Vistas()[0].estilo, mb::ReintentarCancelar | mb::Pregunta);
}

TEST(TratarError, DamagedDatabaseWithoutFileNamesFichero) {
  prueba::Guion guion;
  guion.MensajeQueContiene("Fichero está defectuosa o el formato de la base de datos es incorrecto.\n\nSalga de");
  EXPECT_EQ(TratarError("Rutinas Generales", "AbrirBDs%()", Error(3343, "formato")), 2);
}

TEST(ClaseError, Classes) {
  for (int n : {3000, 3006, 3008, 3009, 3045, 3185, 3186, 3187, 3188, 3189, 3197, 3260, 3261, 3262, 3356})
    EXPECT_EQ(ClaseError(n), 1) << n;
  for (int n : {3049, 3051, 3343}) EXPECT_EQ(ClaseError(n), 2) << n;
  EXPECT_EQ(ClaseError(11), 11);
  EXPECT_EQ(ClaseError(3265), 3265);
}

}  // namespace
}  // namespace vex
