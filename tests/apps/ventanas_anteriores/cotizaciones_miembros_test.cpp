#include "app/anteriores/cotizaciones_miembros.h"

#include <gtest/gtest.h>

#include "entry/register/mas_datos.h"
#include "tests/entry/register/miembros_prueba.h"

namespace vex {
namespace {

class CotizacionesFamilia : public prueba::BaseMiembros {
 protected:
  void SetUp() override {
    prueba::BaseMiembros::SetUp();
    falso.abrirCotizaciones = [this](QWidget& padre) {
      ++abiertas;
      EXPECT_EQ(&padre, formulario.get());
    };
  }
  int abiertas = 0;
};

TEST_F(CotizacionesFamilia, SoloConConyugeOHijosSeAbre) {
  const struct {
    const char *parentesco, *filiacion;
    bool abre;
    const char* mensaje;  // none: the form opens without a box
  } casos[] = {
      {"Madre", "", false, "El campo Filiación debe estar informado"},  // not saved: nothing opens
      {"Madre", "Natural", false, "No se permite informar Cotizaciones porque no existe"},
      {"Cónyuge", "", true, nullptr},
      {"Hijo/a", "", true, nullptr},
  };
  for (const auto& c : casos) {
    BDRenta.Execute("DELETE FROM MiembrosUF");
    Abrir(Miembro(QString::fromUtf8(c.parentesco)));
    Campo(8).setText(QString::fromUtf8(c.filiacion));
    abiertas = 0;
    prueba::Guion guion;
    if (c.mensaje) guion.MensajeQueContiene(QString::fromUtf8(c.mensaje));
    CotizacionesMiembros(*formulario, falso);
    EXPECT_EQ(abiertas, c.abre ? 1 : 0) << c.parentesco;
    EXPECT_FALSE(guion.Pendiente()) << c.parentesco;
  }
}

}  // namespace
}  // namespace vex
