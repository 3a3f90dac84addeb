// The About box: the edition line, the contact lines and the machine's block, the engine's
// installer question, entry 23; the system-information window and RunTimeInfo's links.
#include "shell/acerca_de.h"

#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

#include "platform/profile/perfil.h"
#include "shell/internet.h"
#include "shell/sistema.h"
#include "tests/support/pdf.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

// The tests write settings into the ini file of the shared test environment before they build a
// window, so each one starts from exactly the settings it names. A test that writes none checks
// what the window shows without them.
class Acerca : public prueba::ConEntorno {
 protected:
  void Ajuste(const char* seccion, const char* clave, const QString& valor) {
    ASSERT_TRUE(perfil::Escribir(entorno.Ini(), seccion, clave, valor));
  }
  template <typename T>
  static T* Control(QWidget& w, const char* nombre) {
    // findChild matches the class as well as the object name, so a control that exists under this
    // name but with another type is reported as missing.
    T* c = w.findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
  }
};

TEST_F(Acerca, ShowsTheEditionTheContactAndTheMachine) {
  Ajuste("General", "NombreDespacho", "Asesoría Pérez");
  Ajuste("Proveedor", "Telefono", "900 000 000");
  Ajuste("Aplicaciones", "Web", "https://www.vex.example");
  Ajuste("General", "EmailSoporte", "soporte@vex.example");
  AcercaDe w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.windowTitle(), "Acerca de Renta");
  EXPECT_EQ(Control<QLabel>(w, "Lb_0")->text(), "Ejercicio 2022, versión 1.03");
  EXPECT_EQ(Control<QLabel>(w, "LbContacto")->text(),
            "Teléfono: 900 000 000\nhttps://www.vex.example\nsoporte@vex.example");
  // The test has to pass on machines with and without the engine, so it asks the same function as
  // the window and derives both the last line of the block and the button's visibility from the
  // answer.
  const bool instalado = WebView2_Instalado();
  const QString esperado = "Asesoría Pérez\n" + NombreEquipo() + "\n\nVersión de windows = " +
                           QSysInfo::prettyProductName() + " " + VersionSistema() + "     ...........    \n" +
                           "Versión de IExplorer = " + VersionMotorNavegador() + "\n\nVEX Navegador   " +
                           (instalado ? "INSTALADO" : "NO INSTALADO");
  EXPECT_EQ(Control<QLabel>(w, "Label1")->text(), esperado);
  EXPECT_EQ(Control<QPushButton>(w, "CmdDescargar")->isVisible(), !instalado);
  // Shown again, the block is not added twice.
  w.hide();
  w.show();
  EXPECT_EQ(Control<QLabel>(w, "Label1")->text(), esperado);
}

TEST_F(Acerca, WithoutSettingsTheContactIsEmptyAndTheBlockStartsWithTheMachine) {
  AcercaDe w;
  w.show();
  EXPECT_EQ(Control<QLabel>(w, "LbContacto")->text(), "");
  // An absent office name still leaves its line break, which is why the text begins with an empty
  // line rather than with the machine's name.
  EXPECT_TRUE(Control<QLabel>(w, "Label1")->text().startsWith("\n" + NombreEquipo() + "\n\nVersión de windows = "));
}

TEST_F(Acerca, TheEngineInstallerIsOpenedOnlyWhenTheUserSaysYes) {
  Ajuste("Proveedor", "HostWeb", "web.vex.example:8443");
  AcercaDe w;
  // The recorder and the script are made anew for each answer, so the single call expected after
  // Si cannot be one left over from the No round.
  for (const int respuesta : {rb::No, rb::Si}) {
    prueba::LanzadorGrabado lanzador;
    prueba::Guion guion;
    guion.Mensaje(
        "Desde la web de VEX se descargará el fichero:\nEdgeSetup.Exe\n\nUna vez descargado, deberá ejecutarlo para "
        "que se instale\nel VEX Navegador. Después verifique si las opciones ya funcionan.\n\n¿ Desea descargar el "
        "fichero ?",
        respuesta);
    // The handler is called directly because the button is shown only where the engine is missing,
    // and the question has to be tested on every machine.
    w.CmdDescargar_Click();
    EXPECT_FALSE(guion.Pendiente());
    if (respuesta == rb::No) {
      EXPECT_TRUE(lanzador.Llamadas().empty());
    } else {
      ASSERT_EQ(lanzador.Llamadas().size(), 1u);
      // The host setting is used with its port, and the path is in lower case although the
      // question names the file as EdgeSetup.Exe.
      EXPECT_EQ(lanzador.Llamadas()[0].url.toString(), "https://web.vex.example:8443/version/utilidades/edgesetup.exe");
    }
  }
}

TEST_F(Acerca, ImprimirPrintsTheWindowUnderItsCaption) {
  AcercaDe w;
  w.show();
  const QString ruta = entorno.Temporal() + "acerca.pdf";
  // The printer has to be redirected before the click; the path then takes the printer's place in
  // the message expected below.
  prueba::ImprimirEnPdf(ruta);
  prueba::Guion guion;
  guion.Mensaje("El documento 'Acerca de Renta' se ha enviado a\nla impresora '" + ruta + "'.");
  QTest::mouseClick(Control<QPushButton>(w, "CmdImprimir"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  // One page holding one image shows that the window is printed as a picture, not as separate
  // texts.
  EXPECT_EQ(prueba::LeerPdf(ruta).paginas, 1);
  EXPECT_EQ(prueba::ImagenesPdf(ruta), 1);
}

TEST_F(Acerca, EntryTwentyThreeOpensItAndThePictureTheSystemInformation) {
  prueba::Guion guion;
  QStringList informacion;
  // The click inside this handler opens the second window, so both forms are queued before
  // MostrarAcercaDe is called. The label's lines are copied out while that window still exists and
  // compared after both have closed.
  guion.Formulario("AcercaDe", [&](QDialog& d) {
    QTest::mouseClick(Control<QPushButton>(d, "ImMasDatos"), Qt::LeftButton);
    d.accept();
  });
  guion.Formulario("InformacionSistema", [&](QDialog& d) {
    informacion = Control<QLabel>(d, "LbInformacion")->text().split('\n');
    d.accept();
  });
  MostrarAcercaDe();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(informacion, LineasInformacionSistema());
  EXPECT_TRUE(informacion.contains("Equipo: " + NombreEquipo()));
}

TEST_F(Acerca, RunTimeInfoLinksOpenTheirSettingsAndClose) {
  Ajuste("Proveedor", "EnlaceUtilidades", "https://www.vex.example/clientes/utilidades");
  Ajuste("Proveedor", "EnlaceRunTime", "https://www.vex.example/runtime");
  // A click closes the window with Accepted, so each link needs a window and a recorder of its
  // own.
  for (const auto& [indice, direccion] : {std::pair{0, "https://www.vex.example/clientes/utilidades"},
                                          std::pair{1, "https://www.vex.example/runtime"}}) {
    prueba::LanzadorGrabado lanzador;
    RunTimeInfo w;
    EXPECT_EQ(w.windowTitle(), "  Información para nuestros clientes");
    w.show();
    QLabel* enlace = Control<QLabel>(w, indice == 0 ? "LbEnlace_0" : "LbEnlace_1");
    QTest::mouseClick(enlace, Qt::LeftButton);
    ASSERT_EQ(lanzador.Llamadas().size(), 1u) << indice;
    EXPECT_EQ(lanzador.Llamadas()[0].url.toString(), direccion);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
}

}  // namespace
}  // namespace vex
