// The earlier editions' exit: the main window unloads as its closing does.
#include <QAbstractButton>
#include <QDialog>
#include <gtest/gtest.h>

#include "shell/arranque.h"
#include "shell/principal.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

// Leaves the program through its exit question, answered No and then Yes, and checks that the
// window ends up hidden and that the CerrarBDs hook ran once over both calls.
class SalirProgramaTest : public prueba::ConEntorno {
 protected:
  AccionesPrincipal acciones;
};

TEST_F(SalirProgramaTest, TheWindowAsksAndOnYesClosesTheDatabases) {
  int cierres = 0;
  acciones.CerrarBDs = [&] { ++cierres; };
  auto w = ArrancarPrograma(acciones);
  // CmdOp_1 answers No and CmdOp_0 answers Yes; a count of 2 at the end would mean that No closed
  // the databases too.
  for (const char* boton : {"CmdOp_1", "CmdOp_0"}) {
    prueba::Guion guion;
    guion.Formulario("VexSalir", [boton](QDialog& d) {
      if (auto* b = d.findChild<QAbstractButton*>(boton)) b->click();
    });
    SalirPrograma();
  }
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(cierres, 1) << "the first answer (No) kept the program";
}

}  // namespace
}  // namespace vex
