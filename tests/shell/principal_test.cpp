/*
 * Drives the main window of the program: start-up, the menu entries, the keys and the ways of
 * closing. Most tests fill the hooks in AccionesPrincipal, start the window with ArrancarPrograma
 * and then watch which hooks run, in what order, and what is left in the settings file. Hooks are
 * set before the window is made, and a test that needs another answer later changes a variable the
 * hook captured by reference. Boxes are answered by a script that must exist before the step that
 * opens them, and an empty script states that no box is expected. The last two tests run the built
 * program as a separate process.
 */
#include "shell/principal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "shell/configuracion.h"
#include "shell/dialogos_principal.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

// The bullet beside an entry of the menu.
const QLabel* Punto(const Principal& w, OpMenu opcion) {
  // Bullet and entry are tied by the buddy link, not by matching names, so a bullet without its
  // buddy is not found and null comes back.
  for (const QLabel* l : w.findChildren<QLabel*>())
    if (l->objectName().startsWith("LbPunto_") && l->buddy() == w.LbOp(opcion)) return l;
  return nullptr;
}

// The event is delivered before sendEvent returns and needs no keyboard focus, so a box opened by
// the key has been answered by the time the next line runs.
void Tecla(QWidget* w, int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, tecla, mods);
  QApplication::sendEvent(w, &e);
}

// Every test starts without any hook: it fills those its windows are given.
class PrincipalTest : public prueba::ConEntorno {
 protected:
  static QString Ini(const QString& seccion, const QString& clave) { return LeerIni(FicheroIniGeneral, seccion, clave); }
  // ASSERT_NE leaves only this helper. The caller goes on after a missing button, with the failure
  // recorded.
  static void Pulsar(QDialog& d, const char* boton) {
    auto* b = d.findChild<QAbstractButton*>(boton);
    ASSERT_NE(b, nullptr) << boton;
    b->click();
  }

  AccionesPrincipal acciones;
};

TEST_F(PrincipalTest, ShowsCaptionYearVersionAndDate) {
  auto w = ArrancarPrograma(acciones);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "VEX Renta y Patrimonio 2022");
  auto texto = [&](const char* nombre) {
    auto* lb = w->findChild<QLabel*>(nombre);
    // A label that is not there shows up as a wrong text instead of a null pointer being read.
    return lb ? lb->text() : QStringLiteral("<missing>");
  };
  EXPECT_EQ(texto("LbEjercicio"), "2022");
  EXPECT_EQ(texto("LbVer"), "Versión 1.03");
  // No start-up hook is set, so no data folder has been opened and there is none to show.
  EXPECT_EQ(texto("LbPathDatos"), "");
  EXPECT_EQ(texto("LbFecha"), FechaLarga(QDate::currentDate()));
  // Closes without the exit box, which no script would be there to answer.
  w->CerrarSinPreguntar();
}

TEST_F(PrincipalTest, EscAsksAndOnlyYesCloses) {
  // An old pending program is left in the settings to see what each answer does to it: "No" must
  // keep it, and a normal close must empty it.
  GrabarIni(FicheroIniGeneral, "Actualizaciones", "EjecutarEXE", "/otro/Kwo2023.Exe");
  std::vector<QString> cierres;
  acciones.CerrarBDs = [&] { cierres.push_back("BDs"); };
  acciones.CerrarBDTemporal = [&] { cierres.push_back("temporal"); };
  auto w = ArrancarPrograma(acciones);
  {
    prueba::Guion guion;
    guion.Formulario("VexSalir", [](QDialog& d) {
      auto* lb = d.findChild<QLabel*>("lbMsg");
      ASSERT_NE(lb, nullptr);
      EXPECT_EQ(lb->text(), "¿ Desea salir de la aplicación ?");
      Pulsar(d, "CmdOp_1");
      EXPECT_TRUE(static_cast<VexSalir&>(d).DijoNo());
    });
    Tecla(w.get(), Qt::Key_Escape);
  }
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(cierres.empty());
  EXPECT_EQ(Ini("Actualizaciones", "EjecutarEXE"), "/otro/Kwo2023.Exe");
  {
    prueba::Guion guion;
    guion.Formulario("VexSalir", [](QDialog& d) { Pulsar(d, "CmdOp_0"); });
    Tecla(w.get(), Qt::Key_Escape);
  }
  EXPECT_FALSE(w->isVisible());
  // The order matters as well as the calls: the main databases are closed before the temporary
  // one.
  EXPECT_EQ(cierres, (std::vector<QString>{"BDs", "temporal"}));
  EXPECT_EQ(Ini("Actualizaciones", "EjecutarEXE"), "");
}

// Only "No" keeps the program: the box left by Esc or its close button answers as "Sí" does.
TEST_F(PrincipalTest, TheExitBoxLeftWithoutAnAnswerLetsTheProgramClose) {
  for (const bool esc : {true, false}) {
    int cierres = 0;
    acciones.CerrarBDs = [&] { ++cierres; };
    auto w = ArrancarPrograma(acciones);
    prueba::Guion guion;
    guion.Formulario("VexSalir", [esc](QDialog& d) {
      if (esc)
        Tecla(&d, Qt::Key_Escape);
      else
        d.close();
      EXPECT_FALSE(static_cast<VexSalir&>(d).DijoNo());
    });
    Tecla(w.get(), Qt::Key_Escape);
    // Proves that the box did appear and was used. Without this check the window could have closed
    // with no question and the test would still pass.
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_FALSE(w->isVisible()) << (esc ? "Esc" : "close");
    EXPECT_EQ(cierres, 1);
  }
}

TEST_F(PrincipalTest, PendingUpdateClosesWithoutAskingAndKeepsTheProgramToRun) {
  prueba::LanzadorGrabado lanzador;  // the update program starts
  auto w = ArrancarPrograma(acciones);
  prueba::Guion guion;  // no confirmation expected
  w->ActualizarVersion(entorno.Temporal() + "paquete.exe");
  EXPECT_FALSE(w->isVisible());
  // A normal close empties this key. Closing for an update writes the program's own path in it
  // instead.
  EXPECT_EQ(Ini("Actualizaciones", "EjecutarEXE"), RutaAplicacion + "Kwo2023.Exe");
}

// The update program handed over is started only once the databases are closed; an update
// that started its own program (none handed over) starts nothing more.
TEST_F(PrincipalTest, TheUpdateProgramStartsAfterTheDatabasesAreClosed) {
  for (const QString& programa : {QString("/act/VEXKWO.VEX.exe"), QString()}) {
    prueba::LanzadorGrabado lanzador;
    // 99 is a value the hook would not leave, so finding 0 afterwards shows both that the
    // databases were closed and that nothing had been started by then.
    size_t iniciadosAlCerrar = 99;
    acciones.CerrarBDs = [&] { iniciadosAlCerrar = lanzador.Llamadas().size(); };
    auto w = ArrancarPrograma(acciones);
    prueba::Guion guion;
    // The blanks around the path must be trimmed. In the second pass the text is nothing but
    // blanks, which has to count as no program handed over.
    w->ActualizarVersion("  " + programa + " ");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->ProgramaActualizacion(), programa);
    EXPECT_EQ(iniciadosAlCerrar, 0u);
    std::vector<QString> iniciados;
    // Other kinds of launch may be recorded too, so only those marked "Iniciar" are compared. The
    // bar ends the program name, and nothing after it means no arguments.
    for (const auto& l : lanzador.Llamadas())
      if (l.tipo == "Iniciar") iniciados.push_back(l.programa + "|" + l.argumentos.join(","));
    if (programa.isEmpty())
      EXPECT_TRUE(iniciados.empty());
    else
      EXPECT_EQ(iniciados, std::vector<QString>{programa + "|"});
    EXPECT_EQ(Ini("Actualizaciones", "EjecutarEXE"), RutaAplicacion + "Kwo2023.Exe");
  }
}

// An update program that does not start leaves the user told and no update pending.
TEST_F(PrincipalTest, AnUpdateProgramThatDoesNotStartIsToldAndNothingStaysPending) {
  prueba::LanzadorGrabado lanzador;
  // A process number of 0 is how the recorder reports a program that could not be started.
  lanzador.pid = 0;
  auto w = ArrancarPrograma(acciones);
  prueba::Guion guion;
  guion.Mensaje("No se ha podido iniciar el programa de actualización /act/VEXKWO.VEX.exe.");
  w->ActualizarVersion("/act/VEXKWO.VEX.exe");
  EXPECT_FALSE(w->isVisible());
  std::vector<QString> iniciados;
  for (const auto& l : lanzador.Llamadas())
    if (l.tipo == "Iniciar") iniciados.push_back(l.programa);
  EXPECT_EQ(iniciados, std::vector<QString>{"/act/VEXKWO.VEX.exe"});
  // The window closes all the same, but the key is emptied, unlike after an update that did start.
  EXPECT_EQ(Ini("Actualizaciones", "EjecutarEXE"), "");
}

TEST_F(PrincipalTest, CommandLineOpensDataEntryAfterStartUp) {
  // Only capital "ED" followed by a number opens data entry, with or without a blank between them:
  // "ED 12" gives 12. Without a number, or in small letters, the line is passed over and the start
  // goes on as usual.
  const struct {
    const char* linea;
    std::vector<QString> esperado;
  } casos[] = {
      {"ED3", {"arranque", "E 3"}}, {"ED 12", {"arranque", "E 12"}}, {"XX", {"arranque"}},
      {"ED", {"arranque"}},         {"EDx", {"arranque"}},           {"ed3", {"arranque"}},
  };
  for (const auto& c : casos) {
    std::vector<QString> visto;
    // Both hooks write to the same list, so the comparison also proves that start-up comes before
    // data entry.
    acciones.ArranqueDatos = [&](Principal&) {
      visto.push_back("arranque");
      return true;
    };
    acciones.EntradaDatos = [&](std::optional<int> s) {
      visto.push_back(s ? "E " + QString::number(*s) : QStringLiteral("E"));
    };
    auto w = ArrancarPrograma(acciones, c.linea);
    w->Form_Activate();  // a later activation runs nothing again
    EXPECT_EQ(visto, c.esperado) << c.linea;
    w->CerrarSinPreguntar();
  }
}

TEST_F(PrincipalTest, FailedStartUpClosesWithoutAsking) {
  bool pedido = false;
  acciones.ArranqueDatos = [](Principal&) { return false; };
  acciones.EntradaDatos = [&](std::optional<int>) { pedido = true; };
  prueba::Guion guion;  // no confirmation expected
  // The command line asks for data entry, yet it must not be reached when start-up answers false.
  auto w = ArrancarPrograma(acciones, "ED3");
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(pedido);
}

TEST_F(PrincipalTest, DeniedPermissionInStartUpIsPassedOver) {
  bool pedido = false;
  // The return type has to be written out, since a body that only throws would be taken as
  // returning nothing.
  acciones.ArranqueDatos = [](Principal&) -> bool { throw Error(err::PermisoDenegado, "Permiso denegado"); };
  acciones.EntradaDatos = [&](std::optional<int>) { pedido = true; };
  auto w = ArrancarPrograma(acciones, "ED1");
  EXPECT_TRUE(w->isVisible());
  // This one error counts as a start-up that went well, so the command line is still carried out.
  EXPECT_TRUE(pedido);
  w->CerrarSinPreguntar();
}

// A hidden entry takes its bullet with it.
TEST_F(PrincipalTest, ManualEntryHiddenWithoutTheManual) {
  {
    auto w = ArrancarPrograma(acciones);
    EXPECT_TRUE(w->LbOp(OpMenu::ManualAgencia)->isHidden());
    ASSERT_NE(Punto(*w, OpMenu::ManualAgencia), nullptr);
    ASSERT_NE(Punto(*w, OpMenu::UtilidadesBD), nullptr);
    EXPECT_TRUE(Punto(*w, OpMenu::ManualAgencia)->isHidden());
    // Hiding one entry must leave the bullets of the others alone.
    EXPECT_FALSE(Punto(*w, OpMenu::UtilidadesBD)->isHidden());
    w->CerrarSinPreguntar();
  }
  // The entry depends on the file being there, so a few bytes are enough. A second window is made
  // because the first was started without it.
  prueba::Entorno::Escribir(entorno.Edicion() + "MANUAL.PDF", "%PDF");
  auto w = ArrancarPrograma(acciones);
  EXPECT_FALSE(w->LbOp(OpMenu::ManualAgencia)->isHidden());
  EXPECT_FALSE(Punto(*w, OpMenu::ManualAgencia)->isHidden());
  w->CerrarSinPreguntar();
}

TEST_F(PrincipalTest, EntriesWithoutTheirWindowAreDisabledAndTaxpayerEntriesNeedTaxpayers) {
  int abiertas = 0;
  auto w = ArrancarPrograma(acciones);
  // Neither entry has been given a hook, and an entry with nothing to open starts disabled.
  EXPECT_FALSE(w->LbOp(OpMenu::NumeroReferencia)->isEnabled());
  EXPECT_FALSE(w->LbOp(OpMenu::EntradaDatos)->isEnabled());
  EXPECT_TRUE(w->LbOp(OpMenu::CambiarColor)->isEnabled());
  for (OpMenu i : {OpMenu::EntradaDatos, OpMenu::NumeroReferencia})
    EXPECT_EQ(w->LbOp(i)->toolTip(), kFuncionNoDisponible) << "and say why: " << int(i);
  EXPECT_NE(w->LbOp(OpMenu::NumeroReferencia)->palette().color(QPalette::Disabled, QPalette::WindowText),
            w->LbOp(OpMenu::NumeroReferencia)->palette().color(QPalette::Active, QPalette::WindowText))
      << "greyed, unlike a working entry";
  EXPECT_TRUE(w->LbOp(OpMenu::CambiarColor)->toolTip().isEmpty());
  w->LbOp_Click(OpMenu::NumeroReferencia);  // nothing to open and no box
  w->CerrarSinPreguntar();

  bool hay = false;
  // The register is asked at the moment of the click, not at start-up: the same window refuses the
  // entry while the answer is false and opens it once the variable turns true.
  acciones.HayContribuyentes = [&] { return hay; };
  acciones.Entradas[OpMenu::NumeroReferencia] = [&] { ++abiertas; };
  acciones.Entradas[OpMenu::DatosFiscalesNuevos] = [&] { ++abiertas; };
  auto w2 = ArrancarPrograma(acciones);
  // Having a hook is what enables the entry. An empty register does not grey it, it only makes the
  // click do nothing.
  EXPECT_TRUE(w2->LbOp(OpMenu::NumeroReferencia)->isEnabled());
  EXPECT_TRUE(w2->LbOp(OpMenu::NumeroReferencia)->toolTip().isEmpty());
  EXPECT_EQ(w2->LbOp(OpMenu::EstadoDeclaracion)->toolTip(), kFuncionNoDisponible);
  w2->LbOp_Click(OpMenu::NumeroReferencia);
  EXPECT_EQ(abiertas, 0);  // empty register: the taxpayers' entry opens nothing
  w2->LbOp_Click(OpMenu::DatosFiscalesNuevos);
  EXPECT_EQ(abiertas, 1);  // entry 2 needs no taxpayer
  hay = true;
  w2->LbOp_Click(OpMenu::NumeroReferencia);
  EXPECT_EQ(abiertas, 2);
  w2->CerrarSinPreguntar();
}

TEST_F(PrincipalTest, PrintEntryOpensThePrintDialogOnlyWithCodes) {
  std::vector<QString> impresos;
  // Three answers are tried in turn: none at all, an empty list and real codes. Only the last may
  // reach the print hook, although the chooser opens each time.
  std::optional<QString> respuesta;  // the user left the chooser
  int elecciones = 0;
  acciones.EntradaLimites = [&] {
    ++elecciones;
    return respuesta;
  };
  acciones.Imprimir = [&](const QString& codigos) { impresos.push_back(codigos); };
  auto w = ArrancarPrograma(acciones);
  w->LbOp_Click(OpMenu::Modelos100y714);
  EXPECT_EQ(elecciones, 1);
  EXPECT_TRUE(impresos.empty());
  respuesta = "";
  w->LbOp_Click(OpMenu::Modelos100y714);
  EXPECT_EQ(elecciones, 2);
  EXPECT_TRUE(impresos.empty());
  respuesta = "00001|00002";
  w->LbOp_Click(OpMenu::Modelos100y714);
  EXPECT_EQ(impresos, std::vector<QString>{"00001|00002"});
  w->CerrarSinPreguntar();
}

TEST_F(PrincipalTest, YearTransferNeedsThePreviousDetailDatabase) {
  int traspasos = 0;
  acciones.TraspasoEjer = [&] { ++traspasos; };
  auto w = ArrancarPrograma(acciones);
  // The entry is decided again on request, so the file written below takes effect in the window
  // already open.
  w->ActualizarTraspaso();
  EXPECT_FALSE(w->LbOp(OpMenu::TraspasoDatos)->isEnabled());
  Tecla(w.get(), Qt::Key_F2);
  EXPECT_EQ(traspasos, 0);
  // The name is in small letters here and in capitals in the next test, so the search must not
  // depend on case.
  prueba::Entorno::Escribir(RutaDatos + "kwo22.mdb", "x");
  w->ActualizarTraspaso();
  EXPECT_TRUE(w->LbOp(OpMenu::TraspasoDatos)->isEnabled());
  // F2 is the shortcut only on its own. With Shift held it must do nothing, even though the entry
  // is now enabled.
  Tecla(w.get(), Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(traspasos, 0);
  Tecla(w.get(), Qt::Key_F2);
  EXPECT_EQ(traspasos, 1);
  w->CerrarSinPreguntar();
}

// A greyed entry says why in its tooltip; when the user comes back to the window (from an earlier
// edition that has made its office meanwhile, from the settings) the entries are decided again,
// and one whose reason has gone is enabled with its tip cleared.
TEST_F(PrincipalTest, AGreyedEntrySaysWhyAndIsDecidedAgainWhenTheWindowComesBack) {
  int traspasos = 0;
  acciones.HayContribuyentes = [] { return true; };
  acciones.TraspasoEjer = [&] { ++traspasos; };
  // Captions and package are in place from the start, so each entry in the table lacks just the
  // one setting that its tip must name.
  for (const auto& [clave, valor] : {std::pair{"TituloWeb", "Web de VEX"}, {"TituloCorreo", "Correo de VEX"}})
    GrabarIni(FicheroIniGeneral, "Aplicaciones", clave, valor);
  GrabarIni(FicheroIniGeneral, "Actualizaciones", "Paquete", "vex.pkg");
  // Builds the expected tip. For the web entry it gives: Falta en VEX.INI la dirección de la
  // página web (clave "Web" de la sección [Aplicaciones]).
  const auto falta = [](const QString& que, const QString& clave, const QString& seccion) {
    return "Falta en VEX.INI " + que + " (clave \"" + clave + "\" de la sección [" + seccion + "]).";
  };
  const struct {
    OpMenu entrada;
    const char* seccion;
    const char* clave;
    const char* valor;
    const char* que;
  } casos[] = {
      {OpMenu::EdicionCartas, "Aplicaciones", "ProgramaCartas", "Cartas.exe",
       "el programa de edición de cartas de la oficina"},
      {OpMenu::EtiquetasPostales, "Aplicaciones", "ProgramaEtiquetas", "Etiq.exe",
       "el programa de etiquetas postales de la oficina"},
      {OpMenu::ActualizarVersion, "Actualizaciones", "Servidor", "vex.example", "el servidor de las actualizaciones"},
      {OpMenu::WebSoporte, "Aplicaciones", "Web", "https://www.vex.example/", "la dirección de la página web"},
      {OpMenu::CorreoSoporte, "General", "EmailSoporte", "soporte@vex.example", "la dirección de correo del soporte"},
  };
  auto w = ArrancarPrograma(acciones);
  for (const auto& c : casos) {
    EXPECT_FALSE(w->LbOp(c.entrada)->isEnabled()) << int(c.entrada);
    EXPECT_EQ(w->LbOp(c.entrada)->toolTip(), falta(c.que, c.clave, c.seccion)) << int(c.entrada);
  }
  EXPECT_FALSE(w->LbOp(OpMenu::TraspasoDatos)->isEnabled());
  // The edition is that of 2023, so the previous year's database is KWO22.MDB. The tip also names
  // the folder searched, which tells the user where to put it.
  EXPECT_EQ(w->LbOp(OpMenu::TraspasoDatos)->toolTip(), "No se encuentra en el directorio de datos " + RutaDatos +
                                         " la base de datos del ejercicio anterior, KWO22.MDB.");
  Tecla(w.get(), Qt::Key_F2);
  EXPECT_EQ(traspasos, 0);

  // Meanwhile another program writes the settings and the earlier edition makes its office.
  for (const auto& c : casos) GrabarIni(FicheroIniGeneral, c.seccion, c.clave, c.valor);
  prueba::Entorno::Escribir(RutaDatos + "KWO22.MDB", "x");
  // Pressed before the window has been activated again, so the key has to look for the file itself
  // and not trust the greyed state.
  Tecla(w.get(), Qt::Key_F2);
  EXPECT_EQ(traspasos, 1) << "F2 asks whether the office is there now";
  QWidget otra;
  otra.show();
  // Writing the files does not refresh the menu. Taking the activation to another window and back
  // is what makes the entries be decided again.
  QApplication::setActiveWindow(&otra);
  QApplication::setActiveWindow(w.get());
  for (OpMenu i : {OpMenu::EdicionCartas, OpMenu::EtiquetasPostales, OpMenu::TraspasoDatos, OpMenu::ActualizarVersion,
                   OpMenu::WebSoporte, OpMenu::CorreoSoporte}) {
    EXPECT_TRUE(w->LbOp(i)->isEnabled()) << int(i);
    EXPECT_TRUE(w->LbOp(i)->toolTip().isEmpty()) << int(i);
  }
  w->CerrarSinPreguntar();
}

TEST_F(PrincipalTest, OtherApplicationStartsAfterClosingWithoutAsking) {
  // Three cases are prepared: 100 has a caption and a program on disk, 101 has a caption but its
  // program is absent, and 102 has no caption at all.
  GrabarIni(FicheroIniGeneral, "Aplicaciones", "Titulo100", "Sociedades");
  GrabarIni(FicheroIniGeneral, "Aplicaciones", "Programa100", "Soc");
  GrabarIni(FicheroIniGeneral, "Aplicaciones", "Ventana100", "VEX Sociedades");
  GrabarIni(FicheroIniGeneral, "Aplicaciones", "Titulo101", "Nóminas");
  GrabarIni(FicheroIniGeneral, "Aplicaciones", "Programa101", "Nom");
  // The name in the settings is completed with the year and looked for in the program folder:
  // "Soc" becomes Soc2023.
  prueba::Entorno::Escribir(entorno.Programa() + "Soc2023", "#!/bin/sh\n");
  std::vector<QString> lanzadas;
  acciones.ActivarOLanzar = [&](const QString& titulo, const QString& programa, const QStringList& args) {
    lanzadas.push_back(titulo + "|" + programa + "|" + args.join(","));
  };
  auto w = ArrancarPrograma(acciones);
  EXPECT_EQ(w->LbOp(OpMenu::Aplicacion100)->text(), "Sociedades");
  EXPECT_TRUE(w->LbOp(OpMenu::Aplicacion102)->isHidden());
  ASSERT_NE(Punto(*w, OpMenu::Aplicacion102), nullptr);
  EXPECT_TRUE(Punto(*w, OpMenu::Aplicacion102)->isHidden()) << "an entry without a caption has no bullet either";
  EXPECT_FALSE(Punto(*w, OpMenu::Aplicacion100)->isHidden());
  {
    prueba::Guion guion;
    guion.Mensaje("El aplicativo no se encuentra disponible hasta la publicación de los modelos oficiales.");
    w->LbOp_Click(OpMenu::Aplicacion101);
  }
  // A program that is not found must leave this one running, so the check for it comes before any
  // closing.
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(lanzadas.empty());
  prueba::Guion guion;  // no confirmation
  w->LbOp_Click(OpMenu::Aplicacion100);
  EXPECT_FALSE(w->isVisible());
  // The window title comes from the settings, the path is complete, and nothing after the last bar
  // means that no arguments are passed.
  EXPECT_EQ(lanzadas, std::vector<QString>{"VEX Sociedades|" + entorno.Programa() + "Soc2023|"});
}

TEST_F(PrincipalTest, AnalysisThatLeavesNoDatabaseClosesWithoutAsking) {
  // False tells the window that no database is left open. It cannot go on working, so it closes at
  // once.
  acciones.AnalizarBaseDatos = [] { return false; };
  auto w = ArrancarPrograma(acciones);
  prueba::Guion guion;
  w->MnBD_Click(ItemUtilidadesBD::Analizar);
  EXPECT_FALSE(w->isVisible());
}

// Every step of the window that opens the databases again shows the data folder it opened.
TEST_F(PrincipalTest, TheDataFolderIsShownAfterEveryStepThatOpensTheDatabases) {
  // RutaDatos is shared by the whole program, so it is put back at the end for the tests that
  // follow.
  const QString antes = RutaDatos;
  const auto etiqueta = [](const Principal& w) { return w.LbPathDatos()->text(); };
  const auto carpeta = [](const QString& c) { return "Directorio de Datos en  " + c; };
  bool reabiertas = true;
  QString siguiente = "/datos/arranque/";
  // Each step moves to the folder named and answers whether the databases opened there.
  auto paso = [&] {
    RutaDatos = siguiente;
    return reabiertas;
  };
  acciones.ArranqueDatos = [&](Principal&) { return paso(); };
  // No folder is returned, yet the label is expected to change below: the reopening hook runs even
  // when the user leaves the folder window.
  acciones.CambiarDir = [] { return std::optional<QString>(); };
  acciones.ReabrirTrasCambiarDir = paso;
  acciones.AnalizarBaseDatos = paso;
  acciones.CopiaSeguridad = paso;
  acciones.RestaurarCopia = paso;
  auto w = ArrancarPrograma(acciones);
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(etiqueta(*w), carpeta("/datos/arranque/"));
  siguiente = "/datos/cambio/";
  w->LbOp_Click(OpMenu::CambiarDirectorio);
  EXPECT_EQ(etiqueta(*w), carpeta("/datos/cambio/"));
  for (ItemUtilidadesBD item :
       {ItemUtilidadesBD::Analizar, ItemUtilidadesBD::CopiaSeguridad, ItemUtilidadesBD::RestaurarCopia}) {
    // Each item gets a folder named after its own number, so a label left over from the step
    // before cannot pass for the new one.
    siguiente = "/datos/" + QString::number(int(item)) + "/";
    w->MnBD_Click(item);
    EXPECT_EQ(etiqueta(*w), carpeta(siguiente)) << int(item);
  }
  // A step that could not open them closes the program, the label as it was.
  reabiertas = false;
  siguiente = "/datos/sin/";
  {
    prueba::Guion guion;  // no confirmation
    w->MnBD_Click(ItemUtilidadesBD::Analizar);
  }
  EXPECT_FALSE(w->isVisible());
  // The hook has already moved RutaDatos to /datos/sin/, but the label keeps the last folder that
  // did open, that of the final item in the loop.
  EXPECT_EQ(etiqueta(*w), carpeta("/datos/6/"));
  // A start-up that failed shows none.
  auto fallido = ArrancarPrograma(acciones);
  EXPECT_FALSE(fallido->isVisible());
  EXPECT_EQ(etiqueta(*fallido), "");
  RutaDatos = antes;
}

TEST_F(PrincipalTest, NewDataFolderQuestion) {
  int cerradas = 0;
  acciones.CerrarBDs = [&] { ++cerradas; };
  std::optional<QString> nueva = "/nuevo/";
  int cambios = 0;
  acciones.CambiarDir = [&] {
    ++cambios;
    return nueva;
  };
  auto w = ArrancarPrograma(acciones);
  const QString pregunta = "¿Desea seleccionar un nuevo directorio de datos para poder trabajar?";
  {
    prueba::Guion guion;
    guion.Mensaje(pregunta, rb::No);
    EXPECT_FALSE(w->PedirNuevoDirectorioDatos());
    // With "No" the databases stay open, so the user can go on with the folder in use.
    EXPECT_EQ(cerradas, 0);
  }
  {
    prueba::Guion guion;
    guion.Mensaje(pregunta, rb::Si);
    EXPECT_TRUE(w->PedirNuevoDirectorioDatos());
    EXPECT_EQ(cerradas, 1);
    EXPECT_EQ(cambios, 1);
  }
  {
    // The user left the folder window: no new folder.
    nueva.reset();
    prueba::Guion guion;
    guion.Mensaje(pregunta, rb::Si);
    EXPECT_FALSE(w->PedirNuevoDirectorioDatos());
    // The databases are closed once the user says "Sí", even if no folder is chosen afterwards. A
    // caller that gets false may therefore find them closed.
    EXPECT_EQ(cerradas, 2);
    EXPECT_EQ(cambios, 2);
  }
  w->CerrarSinPreguntar();
}

TEST(TemporadaNavidad, FromTheSeventeenthOfDecemberToTheFifthOfJanuary) {
  // The second argument is the year in which the season begins. For 2023 it runs from 17 December
  // 2023 to 5 January 2024, so 3 January 2023 is outside it although the day and month would fit.
  const struct {
    QDate dia;
    bool navidad;
  } casos[] = {{{2023, 12, 16}, false}, {{2023, 12, 17}, true}, {{2023, 12, 31}, true},
               {{2024, 1, 5}, true},    {{2024, 1, 6}, false},  {{2023, 1, 3}, false}};
  for (const auto& c : casos) EXPECT_EQ(TemporadaNavidad(c.dia, 2023), c.navidad) << c.dia.toString().toStdString();
}

TEST(Principal, ProgramStartsAndStaysUpUntilClosed) {
  prueba::Entorno entorno;
  // A program folder with its edition's templates, as installed.
  GrabarIni(FicheroIniGeneral, "General", "PathAplicacion", entorno.Programa());
  for (const char* f : {"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/") + f, entorno.Edicion() + f)) << f;
  QProcess p;
  p.setProgram(QStringLiteral(VEX_BUILD_DIR "/apps/kwo2023/Kwo2023"));
  p.start();
  ASSERT_TRUE(p.waitForStarted(10000));
  // A program that failed to bring up its window would have ended by now.
  EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
  // This asks the process to end, so it is given up to ten seconds to do so before the files are
  // looked at.
  p.terminate();
  EXPECT_TRUE(p.waitForFinished(10000));
  // Start-up made the data folder.
  EXPECT_TRUE(QFile::exists(entorno.Datos() + "KWO23.MDB"));
}

TEST(Principal, ProgramWithoutItsFolderSettingWaitsAtTheFolderChooser) {
  // A fresh environment with no PathAplicacion written, which is the only preparation that sets
  // this test apart from the one above.
  prueba::Entorno entorno;
  QProcess p;
  p.setProgram(QStringLiteral(VEX_BUILD_DIR "/apps/kwo2023/Kwo2023"));
  p.start();
  ASSERT_TRUE(p.waitForStarted(10000));
  // The chooser is up before anything else is opened or made.
  EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
  // The data folder must not exist while the chooser waits, as nothing may be created before the
  // program knows its own folder.
  EXPECT_FALSE(QFile::exists(entorno.Datos()));
  p.terminate();
  EXPECT_TRUE(p.waitForFinished(10000));
}

}  // namespace
}  // namespace vex
