// The result screen's run, lists, scrolling, buttons and section jumps.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "entry/engine/secciones.h"
#include "entry/register/entrada_datos.h"
#include "results/formularios_imprimir.h"
#include "results/impresion_resultados.h"
#include "results/pre_cal_ded_auto.h"
#include "results/precalculo.h"
#include "shell/principal.h"
#include "tests/results/comun.h"

namespace vex::prueba {
namespace {

class Pantalla : public BaseResultados {
 protected:
  // Stand-in forms for the sections; each opening is recorded as "index:LbDesde:Tag".
  void SeccionesDePrueba(std::initializer_list<int> indices) {
    for (int s : indices)
      secciones.secciones[s] = [s](PuertoMnt& p) {
        const Seccion* d = SeccionDe(s);
        return std::make_unique<SeccionPrueba>(p, d->formulario, TablaDeSeccion(s, kCodigo));
      };
  }
  std::function<void(QDialog&)> Apertura() {
    return [this](QDialog& d) {
      auto& f = static_cast<FormularioMnt&>(d);
      aperturas << f.IndiceSeccion() + ":" + f.Desde() + ":" + f.ContadorInicial();
      ejecucionesAlAbrir = ejecuciones;
    };
  }
  QAction* Accion(const QString& nombre) {
    QAction* a = ventana->findChild<QMenu*>("MnOpMnt")->findChild<QAction*>(nombre);
    if (!a)
      if (auto* act = ventana->findChild<QMenu*>("MnMnt_3")) a = act->findChild<QAction*>(nombre);
    EXPECT_NE(a, nullptr) << nombre.toStdString();
    return a;
  }
  QScrollBar& Vs() { return *Control<QScrollBar>("Vs"); }
  int Arriba(int pagina) { return Control("Pc_" + QString::number(pagina))->y(); }

  QStringList aperturas;
  int ejecucionesAlAbrir = -1;
};

TEST_F(Pantalla, AFailedFirstRunClosesTheWindow) {
  Fila("A ", {{199, 1}, {5, 1}});
  fallar = true;
  Abrir();
  EXPECT_TRUE(ventana->Descargado());
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(Cb(0).count(), 0);
  EXPECT_EQ(Texto("LbImp_9"), "");
}

TEST_F(Pantalla, TheRunsWarningsAreShownOnceLoaded) {
  Fila("A ", {{199, 1}, {5, 1}});
  avisoCalculo = "Hay un aviso";
  Guion guion;
  guion.Mensaje("Hay un aviso");
  Abrir();
  ASSERT_EQ(guion.Vistas().size(), 1u);
  EXPECT_EQ(guion.Vistas()[0].titulo, "Aviso");
  EXPECT_EQ(guion.Vistas()[0].estilo, mb::Informacion);
  EXPECT_EQ(Texto("LbImp_9"), "1,00");
  // A later activation runs nothing again.
  ventana->Form_Activate();
  EXPECT_EQ(ejecuciones, 1);
}

TEST_F(Pantalla, AJumpOpensTheSectionFromTheResultScreenAndRecalculates) {
  SeccionesDePrueba({1});
  Fila("A ", {{199, 1}, {5, 1}});
  Abrir();
  EXPECT_EQ(Texto("LbImp_9"), "1,00");
  Elegir(1, 0);  // on the wealth page
  alCalcular = [&](int n) { Fila("A ", {{199, 1}, {5, n}}); };
  avisoCalculo = "no se muestra tras un salto";  // an unscripted box would fail the test
  Guion guion;
  guion.Formulario("Trabajo", Apertura());
  QTest::mouseClick(Control("LbMnt_0"), Qt::LeftButton);
  EXPECT_EQ(aperturas, QStringList{"1:PC:"});
  EXPECT_EQ(ejecucionesAlAbrir, 1);
  EXPECT_EQ(ejecuciones, 2);
  EXPECT_EQ(codigosCalculados.last(), kCodigo);
  EXPECT_FALSE(ventana->Descargado());
  // Reloaded, back on page 0 with the new figures.
  EXPECT_EQ(ventana->PaginaActual(), 0);
  EXPECT_EQ(Lista(0), QStringList{"Declarante"});
  EXPECT_EQ(Texto("LbImp_9"), "2,00");
}

TEST_F(Pantalla, AFailedRecalculationAfterAJumpClosesTheWindow) {
  SeccionesDePrueba({1});
  Fila("A ", {{199, 1}, {5, 1}});
  Abrir();
  fallar = true;
  Guion guion;
  guion.Formulario("Trabajo", Apertura());
  ventana->IrAPantalla(0);
  EXPECT_EQ(ejecuciones, 2);
  EXPECT_TRUE(ventana->Descargado());
  EXPECT_EQ(Cb(0).count(), 0);
}

TEST_F(Pantalla, ItemsOfTheJumpMenuAndTheirSections) {
  SeccionesDePrueba({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Fila("A ", {{199, 1}});
  Abrir();
  EXPECT_EQ(Accion("MnMnt_0")->text(), "· RENDIMIENTOS DEL TRABAJO  ");
  EXPECT_FALSE(Accion("MnMnt_11")->isVisible());
  EXPECT_EQ(Accion("MnMnt_11")->text(), "· OTROS DATOS DEL PATRIMONIO");
  struct Caso {
    const char* accion;
    int seccion;
  } casos[] = {{"MnMnt_0", 1},  {"MnMnt_1", 2},  {"MnMnt_2", 3}, {"MnMnt_4", 7},  {"MnMnt_5", 8},
               {"MnMnt_6", 0},  {"MnMnt_7", 9},  {"MnMnt_8", 8}, {"MnMnt_9", 10}, {"MnMnt_10", 11},
               {"MnMnt_11", 2}, {"MnAct_0", 4},  {"MnAct_1", 5}, {"MnAct_2", 6}};
  int esperadas = 1;
  for (const Caso& k : casos) {
    aperturas.clear();
    Guion guion;
    guion.Formulario(SeccionDe(k.seccion)->formulario, Apertura());
    Accion(k.accion)->trigger();
    EXPECT_EQ(aperturas, QStringList{QString::number(k.seccion) + ":PC:"}) << k.accion;
    EXPECT_EQ(ejecuciones, ++esperadas) << k.accion;
  }
  // Items 12 and 13 have no title in this edition but still open their sections.
  for (const auto& [item, seccion] : {std::pair{12, 3}, std::pair{13, 12}}) {
    aperturas.clear();
    Guion guion;
    guion.Formulario(SeccionDe(seccion)->formulario, Apertura());
    ventana->IrAPantalla(item);
    EXPECT_EQ(aperturas, QStringList{QString::number(seccion) + ":PC:"}) << item;
  }
  // An item of no section, or a section without a form, opens nothing and runs nothing.
  secciones.secciones.erase(1);
  const int antes = ejecuciones;
  ventana->IrAPantalla(3);
  ventana->IrAPantalla(29);
  ventana->IrAPantalla(0);
  EXPECT_EQ(ejecuciones, antes);
}

TEST_F(Pantalla, TheJumpMenuPopsUpFromTheButtonThePagesAndTheActivitiesTitle) {
  Fila("A ", {{199, 1}, {5, 1}});
  Abrir();
  QMenu* menu = ventana->findChild<QMenu*>("MnOpMnt");
  QMenu* actividades = ventana->findChild<QMenu*>("MnMnt_3");
  ASSERT_TRUE(menu && actividades);
  EXPECT_EQ(actividades->title(), "· RENDIMIENTOS DE ACTIVIDADES  ");
  QTest::mouseClick(Control("CmOp_4"), Qt::LeftButton);
  EXPECT_TRUE(menu->isVisible());
  QWidget* boton = Control("CmOp_4");
  EXPECT_EQ(menu->pos(), boton->mapToGlobal(QPoint(0, boton->height() + 1)));
  menu->hide();
  // A right-button press on a page, a caption or an amount.
  for (const char* nombre : {"Pc_0", "LbImp_9", "LbCmp_0", "LbImpP_3"}) {
    QTest::mousePress(Control(nombre), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(menu->isVisible()) << nombre;
    menu->hide();
  }
  // The activities title opens its submenu instead of a section.
  QTest::mouseClick(Control("LbMnt_3"), Qt::LeftButton);
  EXPECT_TRUE(actividades->isVisible());
  actividades->hide();
  EXPECT_EQ(ejecuciones, 1);
}

TEST_F(Pantalla, APreviousDatabaseThatDoesNotOpenIsReported) {
  Entorno::Escribir(DirectorioTemporal() + "VEXTemp22.Mdb", "esto no es una base de datos");
  Fila("A ", {{199, 1}, {5, 1}});
  Guion guion;
  guion.MensajeQueContiene("defectuosa");  // the damaged-database report
  Abrir();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_FALSE(ventana->HayEjercicioAnterior());
  EXPECT_FALSE(Cb(2).isEnabled());
  EXPECT_EQ(Texto("LbImp_9"), "1,00");
}

TEST_F(Pantalla, ListsMovedWithTheArrowsRedrawNothingUntilEnter) {
  Miembro("Cónyuge", "PEREZ", "RUIZ", "EVA");
  Fila("  ", {{199, 1}, {5, 1}});
  Fila("A ", {{199, 1}, {5, 2}});
  Fila("B ", {{199, 1}, {5, 3}});
  jet::Database anterior = EjercicioAnterior();
  Abrir();
  QTest::keyClick(&Cb(0), Qt::Key_Down);
  EXPECT_EQ(Cb(0).currentIndex(), 1);
  EXPECT_EQ(Texto("LbImp_9"), "1,00");
  QTest::keyClick(&Cb(0), Qt::Key_Down);
  EXPECT_EQ(Texto("LbImp_9"), "1,00");
  QTest::keyClick(&Cb(0), Qt::Key_Return);
  EXPECT_EQ(Texto("LbImp_9"), "3,00");
  QTest::keyClick(&Cb(0), Qt::Key_Up);
  EXPECT_EQ(Cb(0).currentIndex(), 1);
  EXPECT_EQ(Texto("LbImp_9"), "3,00");
  // A mouse choice right after the arrows is shown at once.
  Elegir(0, 1);
  EXPECT_EQ(Texto("LbImp_9"), "2,00");
  // On the comparison list Enter shows the comparison page.
  QTest::keyClick(&Cb(2), Qt::Key_Down);
  EXPECT_EQ(ventana->PaginaActual(), 0);
  QTest::keyClick(&Cb(2), Qt::Key_Return);
  EXPECT_EQ(ventana->PaginaActual(), 2);
  EXPECT_EQ(Texto("LbTipo"), "Declarante");
  EXPECT_EQ(Texto("LbCompI_0"), "2,00");
}

TEST_F(Pantalla, ScrollingThePagesByKeysAndWheel) {
  Fila("A ", {{199, 1}});
  Abrir();
  QWidget* pagina = Control("Pc_0");
  const int max = Vs().maximum();
  const int s = Vs().singleStep(), l = Vs().pageStep();
  ASSERT_GT(max, 2 * l);
  ASSERT_GT(s, 1);
  EXPECT_TRUE(Vs().isEnabled());

  QTest::keyClick(pagina, Qt::Key_Down);
  EXPECT_EQ(Vs().value(), s);
  EXPECT_EQ(Arriba(0), -s);
  QTest::keyClick(pagina, Qt::Key_End);
  EXPECT_EQ(Vs().value(), max);
  EXPECT_EQ(Arriba(0), -max);
  QTest::keyClick(pagina, Qt::Key_PageDown);
  EXPECT_EQ(Vs().value(), max);
  QTest::keyClick(pagina, Qt::Key_Home);
  EXPECT_EQ(Vs().value(), 0);
  // Less than one step from the top, Page Up goes to the top.
  Vs().setValue(s - 1);
  QTest::keyClick(pagina, Qt::Key_PageUp);
  EXPECT_EQ(Vs().value(), 0);

  // The wheel moves by the large change and stays within the range.
  QWheelEvent haciaUsuario(QPointF(5, 5), pagina->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(pagina, &haciaUsuario);
  EXPECT_EQ(Vs().value(), l);
  ventana->MoverData("SUBIR", 0);
  EXPECT_EQ(Vs().value(), 0);
  ventana->MoverData("SUBIR", 0);
  EXPECT_EQ(Vs().value(), 0);
  Vs().setValue(max);
  ventana->MoverData("BAJAR", 0);
  EXPECT_EQ(Vs().value(), max);
  ventana->MoverData("OTRA", 0);
  EXPECT_EQ(Vs().value(), max);
}

// A keyboard user is not held on a page: Tab moves on to the window's controls and Escape
// leaves as "&Salir" does, from the page and from the controls alike.
TEST_F(Pantalla, TabLeavesThePageAndEscapeLeavesAsSalirDoes) {
  for (const bool desdePagina : {true, false}) {
    SCOPED_TRACE(desdePagina ? "from the page" : "from a list");
    Fila("A ", {{199, 1}});
    Abrir();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    QWidget* pagina = Control("Pc_0");
    pagina->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pagina);
    QTest::keyClick(pagina, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), pagina) << "Tab stayed on the page";
    EXPECT_TRUE(ventana->isAncestorOf(QApplication::focusWidget()));
    QWidget* desde = desdePagina ? pagina : &Cb(0);
    desde->setFocus();
    QTest::keyClick(desde, Qt::Key_Escape);
    EXPECT_TRUE(ventana->Descargado());
    EXPECT_EQ(ventana->result(), QDialog::Accepted) << "Escape did not leave as Salir does";
  }
}

TEST_F(Pantalla, ButtonsOfWindowsNotYetThereStayDisabled) {
  Fila("A ", {{199, 1}, {98, 5}});
  Abrir();
  EXPECT_FALSE(Control("CmOp_1")->isEnabled());  // printing
  EXPECT_FALSE(Control("CmOp_2")->isEnabled());  // the summary
  EXPECT_TRUE(Control("CmOp_3")->isEnabled());
  EXPECT_TRUE(Control("CmOp_4")->isEnabled());
  QTest::mouseClick(Control("CmOp_0"), Qt::LeftButton);
  EXPECT_TRUE(ventana->Descargado());
}

TEST_F(Pantalla, TheSummaryHookGetsTheListAndMayCloseTheScreen) {
  QStringList listas;
  bool cerrar = false;
  guionVentanas.resumen = [&](Precalculo&, const QString& lista) {
    listas << lista;
    return cerrar;
  };
  Fila("A ", {{199, 1}, {98, 5}});
  Abrir();
  ASSERT_TRUE(Control("CmOp_2")->isEnabled());
  QTest::mouseClick(Control("CmOp_2"), Qt::LeftButton);
  ASSERT_EQ(listas.size(), 1);
  EXPECT_EQ(listas[0], ventana->ListaResumen());
  EXPECT_FALSE(ventana->Descargado());
  cerrar = true;
  QTest::mouseClick(Control("CmOp_2"), Qt::LeftButton);
  EXPECT_TRUE(ventana->Descargado());
}

TEST_F(Pantalla, RegionalAmountsOfTheTaxpayersCommunity) {
  struct Caso {
    const char* comunidad;
    bool activo;
    int pagina;
    int importe;         // a regional amount of the community ...
    int casilla;         // ... fed by this box
  } casos[] = {
      {"1", true, 1, 0, 784},     // Andalucía: page 1
      {"02", true, 0, 17, 1463},  // Aragón: page 0
      {"5", true, 4, 93, 1532},   // Canarias: a sum of two boxes
      {"17", true, 14, 332, 1491},
      {"14", false, 0, -1, 0},
      {"15", false, 0, -1, 0},
      {"", false, 0, -1, 0},
  };
  for (const Caso& k : casos) {
    Comunidad(k.comunidad);
    Fila("A ", {{199, 1}, {k.casilla > 0 ? k.casilla : 1, 12}});
    Abrir();
    EXPECT_EQ(Control("CmOp_3")->isEnabled(), k.activo) << k.comunidad;
    EXPECT_EQ(ventana->PaginaAutonomica(), k.pagina) << k.comunidad;
    if (!k.activo) continue;
    EXPECT_EQ(ventana->Declaracion(0).autonomicos[std::size_t(k.importe)], Currency(12)) << k.comunidad;
    QString texto, otra;
    int pagina = -1;
    bool visible = false;
    Guion guion;
    guion.Formulario("PreCalDedAuto", [&](QDialog& d) {
      auto& f = static_cast<PreCalDedAuto&>(d);
      pagina = f.PaginaPedida();
      texto = f.Cmp(k.importe)->text();
      otra = f.Cmp(k.importe == 0 ? 1 : 0)->text();
      visible = f.Pagina(k.pagina)->isVisible();
    });
    QTest::mouseClick(Control("CmOp_3"), Qt::LeftButton);
    EXPECT_FALSE(guion.Pendiente()) << k.comunidad;
    EXPECT_EQ(pagina, k.pagina);
    EXPECT_EQ(texto, "12,00");
    EXPECT_EQ(otra, "");  // amounts of other communities stay 0: blank
    EXPECT_TRUE(visible);
  }
  // On the wealth page the button does nothing (an unscripted window would fail the test).
  Elegir(1, 0);
  QTest::mouseClick(Control("CmOp_3"), Qt::LeftButton);
}

TEST_F(Pantalla, TheRegionalWindowShowsThePageAskedFor) {
  for (const auto& [pedida, pagina] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{14, 14}, std::pair{15, 0}}) {
    PreCalDedAuto f(pedida);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Deducciones Autonómicas");
    for (int p = 0; p < 15; ++p) EXPECT_EQ(f.Pagina(p)->isVisible(), p == pagina) << pedida << " " << p;
    QPushButton* salir = f.findChild<QPushButton*>("CmOp");
    ASSERT_NE(salir, nullptr);
    // The page shows in its frame, which scrolls on a page taller than the screen leaves room for.
    QWidget* marco = f.findChild<QWidget*>("PcMarco");
    ASSERT_NE(marco, nullptr);
    EXPECT_TRUE(marco->isAncestorOf(f.Pagina(pagina)));
    EXPECT_GE(marco->width(), f.Pagina(pagina)->width());
    EXPECT_GT(salir->y(), marco->y() + marco->height());
    EXPECT_GT(f.height(), salir->y() + salir->height());
    QTest::mouseClick(salir, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
  }
}

// The longest page (Valencia's) is taller than a 1366 x 768 screen leaves: the window keeps its
// title bar and "&Salir" on it, and the page's last amount is reached by scrolling.
TEST_F(Pantalla, ATallRegionalPageScrollsInsideTheScreen) {
  PreCalDedAuto f(14);
  f.show();
  auto* marco = f.findChild<QScrollArea*>("PcMarco");
  ASSERT_NE(marco, nullptr);
  EXPECT_LT(marco->height(), f.Pagina(14)->height());
  EXPECT_TRUE(marco->verticalScrollBar()->isVisible());
  EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(f.frameGeometry()))
      << f.frameGeometry().y() << " " << f.frameGeometry().height();
  QLabel* ultimo = f.Cmp(334);
  EXPECT_TRUE(ultimo->visibleRegion().isEmpty());
  marco->ensureWidgetVisible(ultimo);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ultimo->visibleRegion().isEmpty());
  // A page that fits shows whole, without a scroll bar.
  PreCalDedAuto corta(8);
  corta.show();
  auto* marcoCorto = corta.findChild<QScrollArea*>("PcMarco");
  ASSERT_NE(marcoCorto, nullptr);
  EXPECT_EQ(marcoCorto->height(), corta.Pagina(8)->height());
  EXPECT_FALSE(marcoCorto->verticalScrollBar()->isVisible());
}

TEST_F(Pantalla, CalcularOfTheFormsReachesTheResultScreen) {
  VentanasResultados ventanasResultados;
  Fila("A ", {{199, 1}, {5, 4}});
  QString visto;
  Guion guion;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    auto& p = static_cast<Precalculo&>(d);
    p.Form_Activate();
    visto = p.findChild<QLabel*>("LbImp_9")->text();
  });
  // As the taxpayer form's port opens it, with the code as the form has it.
  AbrirPrecalculo(QString(kCodigo) + "  ", calculo, ventanasResultados, secciones);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(codigosCalculados, QStringList{kCodigo});
  EXPECT_EQ(visto, "4,00");
}

}  // namespace
}  // namespace vex::prueba
