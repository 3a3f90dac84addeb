// The data-entry forms' windows in the program: every section index has its form, and what
// else the port offers follows the edition's descriptor.
#include <gtest/gtest.h>

#include "app/puerto_mnt.h"
#include "editions/edicion.h"
#include "entry/register/miembros_uf.h"
#include "entry/sections/inmobiliario.h"

namespace vex {
namespace {

class PuertoFormularios : public ::testing::Test {
 protected:
  PuertoMiembrosUF miembros;
  PuertoInmobiliario inmobiliario;
};

TEST_F(PuertoFormularios, TheNewestEditionOffersEveryWindowOfTheSectionForms) {
  const VentanasEdicion& ventanas = EdicionActual().ventanas;
  ASSERT_TRUE(ventanas.calculo);
  PuertoMntPrograma formularios(ventanas, miembros, inmobiliario);
  for (int i = 0; i <= 13; ++i) EXPECT_TRUE(formularios.SeccionDisponible(i)) << i;
  EXPECT_FALSE(formularios.SeccionDisponible(14));
  EXPECT_TRUE(formularios.VistaPreviaDisponible());
  EXPECT_TRUE(formularios.FichaDisponible());
  EXPECT_TRUE(formularios.MenuDatosFiscalesDisponible());
  EXPECT_TRUE(formularios.ResultadosDisponible());
}

TEST_F(PuertoFormularios, WithoutTheCalculationOnlyTheSectionFormsAreOffered) {
  const VentanasEdicion ventanas;
  ASSERT_FALSE(ventanas.calculo);
  PuertoMntPrograma formularios(ventanas, miembros, inmobiliario);
  for (int i = 0; i <= 13; ++i) EXPECT_TRUE(formularios.SeccionDisponible(i)) << i;
  EXPECT_FALSE(formularios.VistaPreviaDisponible());
  EXPECT_FALSE(formularios.FichaDisponible());
  EXPECT_FALSE(formularios.MenuDatosFiscalesDisponible());
  EXPECT_FALSE(formularios.ResultadosDisponible());
  EXPECT_EQ(formularios.FormularioSeccion(14), nullptr);
}

}  // namespace
}  // namespace vex
