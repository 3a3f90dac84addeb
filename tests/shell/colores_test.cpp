#include "shell/colores.h"

#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "shell/colores_ventana.h"
#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class ColoresTest : public prueba::ConEntorno {
 protected:
  void TearDown() override {
    TemaColor = 1;
    AsignaColorAPL(1);
  }
  AccionesPrincipal acciones;
};

TEST_F(ColoresTest, ThemeOneWithoutTheKey) {
  GrabarIni(FicheroIniGeneral, "General", "Color2022", "3");  // another edition's
  EXPECT_EQ(RetornaColorAPL(), 1);
  auto w = ArrancarPrograma(acciones);
  EXPECT_EQ(TemaColor, 1);
  EXPECT_EQ(ColorTema1, QColor(71, 172, 40));
  w->CerrarSinPreguntar();
}

TEST_F(ColoresTest, SalirLeavesTheSettingsUntouched) {
  GrabarIni(FicheroIniGeneral, "General", "Otra", "x");
  const QByteArray antes = prueba::Entorno::Leer(entorno.Ini());
  auto w = ArrancarPrograma(acciones);
  prueba::Guion guion;
  guion.Formulario("Colores", [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Selección de colores - Ejercicio 2022");  // the fiscal year
    auto* b = d.findChild<QAbstractButton*>("CmdSalir");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "&Salir");
    b->click();
  });
  w->LbOp_Click(OpMenu::CambiarColor);
  EXPECT_EQ(prueba::Entorno::Leer(entorno.Ini()), antes);
  EXPECT_EQ(TemaColor, 1);
  w->CerrarSinPreguntar();
}

TEST_F(ColoresTest, ClickOnAThemeStoresItAndRecoloursTheMainWindow) {
  auto w = ArrancarPrograma(acciones);
  prueba::Guion guion;
  guion.Formulario("Colores", [](QDialog& d) {
    auto* im = d.findChild<QWidget*>("ImCol_2");
    ASSERT_NE(im, nullptr);
    const QPointF centro = QRectF(im->rect()).center();
    for (auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(tipo, centro, im->mapToGlobal(centro), Qt::LeftButton,
                    tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(im, &e);
    }
    EXPECT_FALSE(d.isVisible());
  });
  w->CambiarColorApli();
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "Color2023"), "2");
  EXPECT_EQ(TemaColor, 2);
  EXPECT_EQ(ColorResalte, QColor(255, 132, 0));
  auto* linea = w->findChild<QWidget*>("LineaSup_4");
  ASSERT_NE(linea, nullptr);
  EXPECT_EQ(linea->palette().color(QPalette::Window), QColor(255, 132, 0));
  w->CerrarSinPreguntar();
}

TEST_F(ColoresTest, MarkerFollowsTheCurrentTheme) {
  TemaColor = 3;
  Colores c;
  EXPECT_EQ(c.Marcado(), 3);
  c.SelecColor(0);
  EXPECT_EQ(c.Marcado(), 0);
  c.SelecColor(7);  // no such theme
  EXPECT_EQ(c.Marcado(), 0);
}

TEST_F(ColoresTest, HoverBoldsOnlyThatEntry) {
  auto w = ArrancarPrograma(acciones);
  w->Seleccionar(OpMenu::CambiarColor);
  EXPECT_TRUE(w->LbOp(OpMenu::CambiarColor)->font().bold());
  EXPECT_FALSE(w->LbOp(OpMenu::EntradaDatos)->font().bold());
  w->Seleccionar(OpMenu::EntradaDatos);
  EXPECT_FALSE(w->LbOp(OpMenu::CambiarColor)->font().bold());
  w->ColorNormal();
  EXPECT_FALSE(w->LbOp(OpMenu::EntradaDatos)->font().bold());
  w->CerrarSinPreguntar();
}

}  // namespace
}  // namespace vex
