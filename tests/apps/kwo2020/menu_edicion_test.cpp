// The fiscal-year 2019 program's own main-window entries over the program's databases.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/menu_programa.h"
#include "app/programa.h"
#include "app/puerto_declaraciones.h"
#include "app/puerto_entrada_datos.h"
#include "editions/edicion.h"
#include "entry/register/miembros_uf.h"
#include "results/impresion_resultados.h"
#include "results/puerto_calculo.h"
#include "entry/engine/puerto_mnt.h"
#include "entry/register/entrada_datos.h"
#include "platform/base/sin_puerto.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "shell/principal.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class MenuEdicion2019 : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno));
    MenuUtilidades2019(acciones);
  }
  void TearDown() override {
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  static bool Abiertas() { return BDGeneral.IsOpen() && BDRenta.IsOpen() && RsContribuyentes.IsOpen(); }

  jet::Workspace ws;
  AccionesPrincipal acciones;
};

// Items 5 and 6: the dialog works with every database closed, and they are open again after it;
// when they cannot be opened again the program closes without asking.
TEST_F(MenuEdicion2019, BackupAndRestoreCloseTheDatabasesAndOpenThemAgain) {
  auto w = ArrancarPrograma(acciones);
  struct Caso {
    const char* item;
    const char* dialogo;
  };
  for (const Caso& c : {Caso{"MnBD_5", "FicheroSeparar"}, Caso{"MnBD_6", "FicheroJuntar"}}) {
    SCOPED_TRACE(c.item);
    auto* a = w->findChild<QAction*>(c.item);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(Abiertas());
    bool cerradasDurante = false;
    prueba::Guion guion;
    guion.Formulario(c.dialogo, [&](QDialog& d) {
      cerradasDurante = !BDGeneral.IsOpen() && !BDRenta.IsOpen() && !BDLegal.IsOpen() && !RsContribuyentes.IsOpen();
      d.reject();
    });
    a->trigger();
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_TRUE(cerradasDurante);
    EXPECT_TRUE(Abiertas());
    EXPECT_TRUE(w->isVisible());
  }
  // A restore that leaves a general database of other bytes behind.
  prueba::Guion guion;
  guion.Formulario("FicheroJuntar", [](QDialog& d) {
    prueba::Entorno::Escribir(RutaBDGeneral(), QByteArray(4096, char(0x5a)));
    d.reject();
  });
  guion.MensajeQueContiene("está defectuosa o el formato de la base de datos es incorrecto.");
  w->findChild<QAction*>("MnBD_6")->trigger();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_FALSE(w->isVisible()) << "closed without the exit question";
}

// Entry 21 is shown with its caption and opens the manual updater; a cancel leaves the program open.
TEST_F(MenuEdicion2019, TheUpdaterEntryOpensTheManualUpdater) {
  auto w = ArrancarPrograma(acciones);
  ASSERT_NE(w->LbOp(OpMenu::ActualizarManual), nullptr);
  EXPECT_EQ(w->LbOp(OpMenu::ActualizarManual)->text(), "Actualizar versión");
  EXPECT_NE(w->LbOp(OpMenu::ImportacionExterna), nullptr);
  GrabarIni(FicheroIniGeneral, "General", "NombreDespacho", "Despacho");
  const QByteArray ajustes = prueba::Entorno::Leer(RutaIni(FicheroIniGeneral));
  ASSERT_FALSE(ajustes.isEmpty());
  prueba::Guion guion;
  guion.Formulario("BuscarUpdate", [](QDialog& d) { d.reject(); });
  w->LbOp_Click(OpMenu::ActualizarManual);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->ActualizacionPendiente());
  EXPECT_EQ(prueba::Entorno::Leer(RutaIni(FicheroIniGeneral)), ajustes) << "the settings file is not written";
  w->CerrarSinPreguntar();
}

// The taxpayer form's notes are this edition's dialog, the one with the band and the code's shape.
TEST_F(MenuEdicion2019, TheTaxpayerFormsNotesAreTheEditionsDialog) {
  // The program's port of the taxpayer form in an edition with these utilities.
  VentanasEdicion ventanas;
  ventanas.utilidades2019 = true;
  PuertoMiembrosUF miembros;
  CalculoDelPrograma calculo;
  VentanasResultados resultados;
  DeclaracionesConAgencia declaraciones;
  PuertoEntradaDatosPrograma entrada(ventanas, SinPuerto<PuertoMnt>(), miembros, calculo, resultados, declaraciones);
  ASSERT_TRUE(entrada.NotasDisponible());
  QString nota = "antes";
  prueba::Guion guion;
  guion.Formulario("Notas", [](QDialog& d) {
    EXPECT_NE(d.findChild<QWidget*>("ShCod"), nullptr);
    auto* cmp = d.findChild<QPlainTextEdit*>("Cmp_0");
    ASSERT_NE(cmp, nullptr);
    EXPECT_EQ(cmp->toPlainText(), "antes");
    cmp->setPlainText("después");
    QTest::mouseClick(d.findChild<QLabel*>("LbOp_1"), Qt::LeftButton);
  });
  EXPECT_TRUE(entrada.Notas("000001", nota));
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(nota, "después");
  DescargarMenuConIconos();
}

// "&Salir", clicked or by Alt+S, asks as closing the window does; only Yes closes it.
TEST_F(MenuEdicion2019, TheExitLabelClosesTheWindowAsItsClosingDoes) {
  for (bool conTecla : {false, true}) {
    SCOPED_TRACE(conTecla ? "Alt+S" : "click");
    auto w = ArrancarPrograma(acciones);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ColocarSalir(*w);
    ColocarSalir(*w);
    const QList<QLabel*> etiquetas = w->findChildren<QLabel*>("LbSalir");
    ASSERT_EQ(etiquetas.size(), 1) << "placed once";
    QLabel* lb = etiquetas[0];
    EXPECT_TRUE(lb->isVisible());
    EXPECT_EQ(lb->text(), "<u>S</u>alir");
    EXPECT_TRUE(w->centralWidget()->rect().contains(lb->geometry()));
    auto salir = [&] {
      if (conTecla) {
        QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
      } else {
        QTest::mouseClick(lb, Qt::LeftButton);
      }
    };
    {
      prueba::Guion guion;
      guion.Formulario("VexSalir", [](QDialog& d) { d.findChild<QAbstractButton*>("CmdOp_1")->click(); });
      salir();
      EXPECT_FALSE(guion.Pendiente());
      EXPECT_TRUE(w->isVisible());
      EXPECT_TRUE(Abiertas());
    }
    prueba::Guion guion;
    guion.Formulario("VexSalir", [](QDialog& d) { d.accept(); });
    salir();
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_FALSE(w->isVisible());
  }
}

}  // namespace
}  // namespace vex
