// The calculator: its keys and arithmetic, F4 in an amount field of the work-income form, and
// the plain calculator of the shared popup.
#include <QPushButton>
#include <QTest>

#include "entry/register/calculadora.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "tests/entry/sections/seccion_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class Calculo : public prueba::BaseSeccion {
 protected:
  void SetUp() override {
    BaseSeccion::SetUp();
    // The register's calculator, as the program's forms open it.
    puerto.calculadora = MostrarCalculadora;
  }
  void TearDown() override {
    // The last test gives the shared popup its own actions, so the popup is unloaded here and does
    // not carry them into another test.
    DescargarMenuConIconos();
    BaseSeccion::TearDown();
  }
};

// A reading that ends in a comma is a number without decimals still being entered; a result has no
// comma. V rounds halves away from zero (-2,5 gives -3) and typing continues on the rounded
// number, so v4 turns 12,6 into 134. C clears the whole sum, e just the last entry: 7+8e2= is 7+2.
// A percentage is taken of the first operand: 10 % of 200 is 20.
TEST_F(Calculo, KeysAndArithmetic) {
  struct Caso {
    const char* inicial;
    const char* teclas;
    const char* lectura;
    bool division = false;  // the division-by-zero message comes
  };
  const Caso casos[] = {
      {"0", "12", "12,"},
      {"0", "12+3=", "15"},
      {"0", "-5x2=", "-10"},
      {"0", "-5*2i", "-10"},
      {"0", "8/0=", "8,", true},
      {"0", "200+10%=", "20"},
      {"0", "200+10p=", "20"},
      {"12,6", "V", "13,"},
      {"12,6", "v4", "134,"},
      {"-2,5", "V", "-3,"},
      {"0", "1.5+1=", "2,5"},
      {"0", ".5", "0,5"},
      {"0", "-.5", "-0,5"},
      {"0", "7+8C", "0,"},
      {"0", "7+8e2=", "9"},
      {"0", "9/4=", "2,25"},
      {"0", "1/3=", "0,333333333333333"},
      {"0", "5+5=+1=", "11"},
      {"0", "12ab#", "12,"},
  };
  for (const Caso& c : casos) {
    prueba::Guion guion;
    if (c.division) guion.Mensaje("No se puede dividir por cero.");
    Calculadora calc(c.inicial);
    QTest::keyClicks(&calc, c.teclas);
    EXPECT_EQ(calc.Readout(), c.lectura) << c.inicial << " " << c.teclas;
    EXPECT_FALSE(guion.Pendiente()) << c.teclas;
    if (c.division) {
      ASSERT_EQ(guion.Vistas().size(), 1u);
      EXPECT_EQ(guion.Vistas()[0].titulo, "Calculadora");
      EXPECT_EQ(guion.Vistas()[0].estilo, mb::Exclamacion);
    }
  }
}

TEST_F(Calculo, F4InAnAmountFieldOfTheWorkIncomeForm) {
  FilaEn("Rendimientos Trabajo", "EntidadPagadora", "ACME");
  AbrirSeccion(1);
  C(5).setFocus();
  prueba::Guion guion;
  // The script is set before F4 because the dialog opens and closes inside that key press.
  guion.Formulario("Calculadora", [](QDialog& d) {
    QTest::keyClicks(&d, "12+3");
    // CmOp_0 finishes the pending sum before accepting, so 12+3 arrives as 15 without an equals
    // key. The field gets its two decimals when it loses the focus.
    static_cast<Calculadora&>(d).Boton("CmOp_0")->click();
  });
  QTest::keyClick(&C(5), Qt::Key_F4);
  EXPECT_EQ(C(5).text(), "15");
  C(6).setFocus();
  EXPECT_EQ(C(5).text(), "15,00");
  // Cancelled, or closed another way, the field keeps its value.
  C(5).setFocus();
  guion.Formulario("Calculadora", [](QDialog& d) {
    QTest::keyClicks(&d, "99");
    static_cast<Calculadora&>(d).Boton("CmOp_1")->click();
  });
  guion.Formulario("Calculadora", [](QDialog& d) {
    QTest::keyClicks(&d, "V+1");
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  QTest::keyClick(&C(5), Qt::Key_F4);
  QTest::keyClick(&C(5), Qt::Key_F4);
  EXPECT_FALSE(guion.Pendiente());
  C(6).setFocus();
  EXPECT_EQ(C(5).text(), "15,00");
}

// Opened with no field to write to, the calculator has its import and accept buttons disabled.
TEST_F(Calculo, ThePlainCalculatorOfThePopupIgnoresVAndInsert) {
  prueba::Guion guion;
  QString lectura;
  // Each flag starts at the opposite of what is expected, so a dialog that never ran would fail
  // the checks.
  bool importar = true, aceptar = true, visible = false;
  guion.Formulario("Calculadora", [&](QDialog& d) {
    auto& c = static_cast<Calculadora&>(d);
    QTest::keyClicks(&d, "4Vv");
    QTest::keyClick(&d, Qt::Key_Insert);
    lectura = c.Readout();
    importar = c.Boton("Importar")->isEnabled();
    aceptar = c.Boton("CmOp_0")->isEnabled();
    // Read after Insert and inside the dialog's own run, when an accepted dialog would already be
    // hidden.
    visible = d.isVisible();
  });
  // The popup's item as the wiring gives it.
  MenuConIconos& m = MenuIconos();
  MenuConIconos::Acciones acciones;
  acciones.calculadora = [] { MostrarCalculadora({}); };
  m.FijarAcciones(acciones);
  PrepararMenuVista("Trabajo", {});
  ASSERT_TRUE(m.MnOp(60)->isEnabled());
  m.MnOp_Click(60);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(lectura, "4,");
  EXPECT_FALSE(importar);
  EXPECT_FALSE(aceptar);
  EXPECT_TRUE(visible) << "Insert did not accept";
}

}  // namespace
}  // namespace vex
