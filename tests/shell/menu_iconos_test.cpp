#include "shell/menu_iconos.h"

#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

#include "platform/ui/controles.h"

namespace vex {
namespace {

// Runs window events until the condition holds (the deferred actions need their timer to fire).
bool Esperar(const std::function<bool()>& hecho) {
  const QDeadlineTimer limite(10000);
  while (!hecho() && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return hecho();
}

class MenuIconosTest : public ::testing::Test {
 protected:
  void SetUp() override { DescargarMenuConIconos(); }
  void TearDown() override { DescargarMenuConIconos(); }
};

TEST_F(MenuIconosTest, SectionFormsSeeNeitherTheGeneralViewNorTheCodeItems) {
  MenuConIconos& m = MenuIconos();
  const std::pair<const char*, bool> casos[] = {{"Trabajo", false}, {"EntradaDatos", true}, {"Pendientes", false}};
  for (auto [formulario, entrada] : casos) {
    PrepararMenuVista(formulario, "00042");
    EXPECT_EQ(m.FrmName, formulario);
    EXPECT_EQ(m.CodDec, "00042");
    for (int i : {10, 70, 80, 90}) EXPECT_EQ(m.MnOp(i)->isVisible(), entrada) << formulario << " " << i;
    for (int i : {0, 20, 30, 40, 50, 60}) EXPECT_TRUE(m.MnOp(i)->isVisible()) << formulario << " " << i;
  }
  EXPECT_EQ(m.MnOp(0)->text(), "  Vista Previa ");
  EXPECT_EQ(m.MnOp(90)->text(), "  Duplicar el Código");
  EXPECT_TRUE(m.MnOp(80)->isSeparator());
  EXPECT_EQ(m.MnOp(5), nullptr);
}

TEST_F(MenuIconosTest, DataEntryViewsRunOnlyAfterThePopupHandlerReturned) {
  std::vector<QString> hechas;
  MenuConIconos::Acciones acciones;
  acciones.vistaPreviaEntrada = [&] { hechas.push_back("VP"); };
  acciones.vistaGeneralEntrada = [&] { hechas.push_back("VG"); };
  MenuConIconos& m = MenuIconos();
  m.FijarAcciones(acciones);
  PrepararMenuVista("EntradaDatos", "00001");
  EXPECT_NE(m.MnOp(10)->toolTip(), kFuncionNoDisponible);
  EXPECT_FALSE(m.MnOp(60)->isEnabled()) << "no calculator in this build";
  EXPECT_EQ(m.MnOp(60)->toolTip(), kFuncionNoDisponible);
  m.MnOp_Click(10);
  EXPECT_TRUE(hechas.empty());
  EXPECT_EQ(m.AccionPendiente(), "VG");
  EXPECT_TRUE(Esperar([&] { return !hechas.empty(); }));
  EXPECT_EQ(hechas, std::vector<QString>{"VG"});
  EXPECT_EQ(m.AccionPendiente(), "");
  m.MnOp_Click(0);
  EXPECT_TRUE(Esperar([&] { return hechas.size() == 2; }));
  EXPECT_EQ(hechas.back(), "VP");
}

TEST_F(MenuIconosTest, PreviewGoesToTheSectionFormThatOpenedThePopup) {
  QStringList previas;
  MenuConIconos::Acciones acciones;
  acciones.vistaPreviaSeccion = [&](const QString& f) { previas << f; };
  MenuConIconos& m = MenuIconos();
  m.FijarAcciones(acciones);
  for (const char* f : {"Inmobiliario", "Otro", "MiembrosUF"}) {
    PrepararMenuVista(f, {});
    m.MnOp_Click(0);
  }
  EXPECT_EQ(previas, (QStringList{"Inmobiliario", "MiembrosUF"}));
  EXPECT_EQ(m.AccionPendiente(), "");
}

TEST_F(MenuIconosTest, DuplicateNeedsTaxpayers) {
  bool hay = false;
  QStringList duplicados;
  MenuConIconos::Acciones acciones;
  acciones.hayContribuyentes = [&] { return hay; };
  acciones.duplicarCodigo = [&](const QString& c) { duplicados << c; };
  MenuConIconos& m = MenuIconos();
  m.FijarAcciones(acciones);
  PrepararMenuVista("EntradaDatos", "00007");
  EXPECT_TRUE(m.MnOp(90)->isEnabled());
  m.MnOp_Click(90);
  hay = true;
  m.MnOp_Click(90);
  EXPECT_EQ(duplicados, QStringList{"00007"});
}

TEST_F(MenuIconosTest, PicturesForEveryTheme) {
  MenuConIconos& m = MenuIconos();
  for (int t = 0; t < 4; ++t) {
    EXPECT_FALSE(m.ImApli[t].isNull());
    EXPECT_FALSE(m.BotonDebajo[t].isNull());
  }
  EXPECT_NE(m.ImApli[0].toImage(), m.ImApli[1].toImage());
  EXPECT_FALSE(m.MnOp(30)->icon().isNull());  // position 3 carries Imagen(2)
  EXPECT_TRUE(m.MnOp(20)->icon().isNull());
}

}  // namespace
}  // namespace vex
