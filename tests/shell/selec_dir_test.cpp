// The folder chooser and the data-folder change window.
#include "shell/selec_dir.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QApplication>
#include <gtest/gtest.h>

#include "shell/bases_datos.h"
#include "shell/cambiar_dir.h"
#include "shell/configuracion.h"
#include "shell/crear_datos.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/shell/carpetas_prueba.h"

namespace vex {
namespace {


// Drives the folder chooser and the data-folder window as modal dialogs, finding their controls by
// object name. Each test first queues in a Guion what to do when a named form or message appears
// and then calls MostrarModal, which blocks until the queued steps end the dialog. The chooser
// tests run over a small folder of sample files. The data-folder tests start from copied template
// databases and compare the window's answer with RutaDatos, the ini file and the folders on disk.
void Pulsar(QDialog& d, const char* nombre) {
  auto* b = d.findChild<QAbstractButton*>(nombre);
  ASSERT_NE(b, nullptr) << nombre;
  b->click();
}

// The image is looked up as a plain QWidget, which has no click(), so a press and a release are
// sent to its centre instead.
void PulsarImagen(QDialog& d, const char* nombre) {
  auto* im = d.findChild<QWidget*>(nombre);
  ASSERT_NE(im, nullptr) << nombre;
  const QPointF centro = QRectF(im->rect()).center();
  for (auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // Qt wants the buttons held after the event: the left one is still down on the press and none
    // is on the release.
    QMouseEvent e(tipo, centro, im->mapToGlobal(centro), Qt::LeftButton,
                  tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(im, &e);
  }
}

// EXPECT is used because ASSERT returns without a value and so compiles only in void functions.
QLineEdit* Campo(QDialog& d, const char* nombre) {
  auto* c = d.findChild<QLineEdit*>(nombre);
  EXPECT_NE(c, nullptr) << nombre;
  return c;
}

// The sample folder mixes both cases of the extension, a text file to be left out and a program
// without extension; sub stays empty.
class SelecDirTest : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    carpeta = entorno.Raiz() + "progs";
    QDir().mkpath(carpeta + "/sub");
    for (const char* f : {"a.exe", "B.EXE", "notas.txt"}) prueba::Entorno::Escribir(carpeta + "/" + f, "x");
    // A program as this platform names it: no extension, executable.
    prueba::Entorno::Escribir(carpeta + "/Kwo2023", "#!/bin/sh\n");
    // The execute permission is what tells this file from any other without extension, and the
    // chooser is expected to list it under *.EXE.
    QFile::setPermissions(carpeta + "/Kwo2023", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString carpeta;
};

TEST_F(SelecDirTest, StartsInTheTagsFolderListsThePatternAndAcceptsTheField) {
  SelecDir s;
  // Given with a final slash, while the field is expected to show the folder without it.
  s.Inicio = carpeta + "/";
  s.FijarPatron("*.EXE");
  prueba::Guion g;
  g.Formulario("SelecDir", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Seleccionar un directorio");
    EXPECT_EQ(s.Elegida(), "") << "nothing chosen before accepting";
    EXPECT_EQ(Campo(d, "Cmp")->text(), carpeta);
    // The pattern *.EXE takes a.exe and B.EXE alike, so case does not count; notas.txt is dropped
    // and Kwo2023 comes in as an executable.
    EXPECT_EQ(s.Ficheros(), QStringList({"a.exe", "B.EXE", "Kwo2023"}));
    EXPECT_EQ(d.findChild<QAbstractButton*>("CmOp_1")->text(), "&Aceptar");
    EXPECT_EQ(d.findChild<QAbstractButton*>("CmOp_0")->text(), "&Cancelar");
    Pulsar(d, "CmOp_1");
  });
  EXPECT_EQ(MostrarModal(s), QDialog::Accepted);
  EXPECT_EQ(s.Elegida(), carpeta);
}

TEST_F(SelecDirTest, TypingAFolderMovesTheListsAndCancelLeavesNoAnswer) {
  SelecDir s;
  s.Inicio = entorno.Raiz() + "no-existe/";
  prueba::Guion g;
  g.Formulario("SelecDir", [&](QDialog& d) {
    EXPECT_EQ(s.Inicio, "") << "a start naming no folder is cleared";
    // With the start cleared, the chooser falls back to the process's current folder.
    EXPECT_EQ(Campo(d, "Cmp")->text(), QDir::currentPath());
    QLineEdit* cmp = Campo(d, "Cmp");
    cmp->clear();
    cmp->setFocus();
    // Typed key by key rather than with setText, so the field passes through beginnings of the
    // path that may name no folder. The text must still come out whole, with the chooser ending in
    // the folder typed. The key code can be 0 because the line edit inserts the event's text.
    for (QChar c : carpeta + "/sub") {
      QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(cmp, &k);
    }
    EXPECT_EQ(cmp->text(), carpeta + "/sub");
    EXPECT_EQ(s.Carpeta(), carpeta + "/sub");
    EXPECT_TRUE(s.Ficheros().isEmpty());
    Pulsar(d, "CmOp_0");
  });
  EXPECT_EQ(MostrarModal(s), QDialog::Rejected);
  EXPECT_EQ(s.Elegida(), "");
}

// The templates are copied into the edition folder because the tests that fill a data folder
// expect GEN23.MDB and KWO23.MDB to appear there. FijarEspacioBD receives a pointer to ws, so the
// fixture owns the workspace for the whole test.
class CambiarDirTest : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    for (const char* f : {"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"})
      ASSERT_TRUE(QFile::copy(kPlantillas + f, entorno.Edicion() + f)) << f;
  }
  void TearDown() override {
    // The databases close while their workspace is still set; the pointer is then cleared because
    // ws dies with the fixture.
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  jet::Workspace ws;
};

TEST_F(CambiarDirTest, ShowsTheFoldersAndSalirChangesNothing) {
  // Puts an entry in the ini, so that the byte-by-byte comparison at the end has content to
  // compare.
  GrabarIni(FicheroIniGeneral, "General", "Otra", "x");
  const QByteArray antes = prueba::Entorno::Leer(entorno.Ini());
  CambiarDir c;
  prueba::Guion g;
  g.Formulario("CambiarDir", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Cambiar Directorio de Datos");
    EXPECT_EQ(Campo(d, "Cmp_0")->text(), entorno.Datos());
    EXPECT_EQ(Campo(d, "Cmp_1")->text(), entorno.Programa());
    EXPECT_EQ(d.findChild<QLabel*>("Lb_1")->text(), "Directorio actual donde están los datos");
    EXPECT_EQ(d.findChild<QAbstractButton*>("CmOp_1")->text(), "&Aceptar");
    Campo(d, "Cmp_0")->setText(entorno.Raiz() + "otra/");
    Pulsar(d, "CmOp_0");
  });
  EXPECT_EQ(MostrarModal(c), QDialog::Rejected);
  EXPECT_EQ(c.CarpetaNueva(), std::nullopt);
  EXPECT_EQ(RutaDatos, entorno.Datos());
  EXPECT_EQ(prueba::Entorno::Leer(entorno.Ini()), antes);
  EXPECT_FALSE(QFileInfo::exists(entorno.Raiz() + "otra"));
}

TEST_F(CambiarDirTest, AceptarRefusesWhatIsMissing) {
  // One refusal per row: the two fields as typed, the message expected, the answer given to it and
  // the field that must get the focus. Texts of spaces alone count as missing. In the first row
  // the program folder is complained about, not /x/, so that check comes first.
  struct Caso {
    const char* nombre;
    QString programa, datos;
    const char* mensaje;
    int respuesta;
    const char* campoConFoco;
  } casos[] = {
      {"no program folder", "  ", "/x/", "Se ha de informar un directorio de programas.", rb::Aceptar, "Cmp_1"},
      {"no data folder", "/prog", " ", "Se ha de informar el directorio de datos.", rb::Aceptar, "Cmp_0"},
      {"creation refused", "/prog", "nueva", "El directorio de datos no existe. ¿Desea crearlo ahora?", rb::No, "Cmp_0"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    // "nueva" is only a marker: the real path hangs from the test's root, which is known at run
    // time.
    const QString datos = k.datos == "nueva" ? entorno.Raiz() + "nueva" : k.datos;
    CambiarDir c;
    prueba::Guion g;
    g.Formulario("CambiarDir", [&](QDialog& d) {
      Campo(d, "Cmp_1")->setText(k.programa);
      Campo(d, "Cmp_0")->setText(datos);
      Pulsar(d, "CmOp_1");
      EXPECT_TRUE(d.isVisible()) << "the window stays open";
      EXPECT_EQ(d.focusWidget(), Campo(d, k.campoConFoco));
      // A refusal leaves the dialog running, so it has to be cancelled for MostrarModal to return;
      // hence the Rejected below.
      Pulsar(d, "CmOp_0");
    });
    // Queued after the form because the message comes up while the form's own steps are running.
    g.Mensaje(k.mensaje, k.respuesta);
    EXPECT_EQ(MostrarModal(c), QDialog::Rejected);
    EXPECT_EQ(c.CarpetaNueva(), std::nullopt);
    EXPECT_EQ(RutaDatos, entorno.Datos());
    EXPECT_FALSE(QFileInfo::exists(entorno.Raiz() + "nueva"));
    // View 0 is the form and view 1 the message. Only the creation case is answered with No, so
    // that answer also tells the question from the two plain notices.
    EXPECT_EQ(g.Vistas().at(1).estilo, k.respuesta == rb::No ? mb::SiNo | mb::Pregunta : mb::Informacion);
  }
}

TEST_F(CambiarDirTest, AceptarCreatesTheNewDataFolderAndClosesTheDatabases) {
  ASSERT_TRUE(CrearPathDatos(entorno.Datos()));
  // Opened beforehand so that the closing checked at the end means something; -1 is the result
  // expected when all goes well.
  ASSERT_EQ(AbrirBDs(), -1);
  // Neither level exists yet, so accepting has to create both nueva and datos.
  const QString nueva = entorno.Raiz() + "nueva/datos";
  CambiarDir c;
  prueba::Guion g;
  g.Formulario("CambiarDir", [&](QDialog& d) {
    Campo(d, "Cmp_1")->setText(entorno.Raiz() + "prog");
    Campo(d, "Cmp_0")->setText(nueva);
    Pulsar(d, "CmOp_1");
  });
  g.Mensaje("El directorio de datos no existe. ¿Desea crearlo ahora?", rb::Si);
  EXPECT_EQ(MostrarModal(c), QDialog::Accepted);
  // The folder was typed without a final slash and comes back with one: nueva/datos gives
  // nueva/datos/.
  EXPECT_EQ(c.CarpetaNueva(), nueva + "/");
  EXPECT_EQ(RutaDatos, nueva + "/");
  EXPECT_EQ(RutaAplicacion, entorno.Programa()) << "the running program keeps its folder";
  // The new program folder goes to the ini alone, while RutaDatos above changes at once.
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PathAplicacion"), entorno.Raiz() + "prog/");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PathDatos"), nueva + "/");
  for (const char* f : {"GEN23.MDB", "KWO23.MDB"}) EXPECT_TRUE(QFileInfo::exists(nueva + "/" + f)) << f;
  EXPECT_TRUE(QFileInfo(nueva + "/Imagenes").isDir());
  EXPECT_FALSE(BDGeneral.IsOpen());
  EXPECT_FALSE(BDRenta.IsOpen());
}

TEST_F(CambiarDirTest, AnExistingFolderIsTakenWithoutTheQuestion) {
  ASSERT_TRUE(CrearPathDatos(entorno.Datos()));
  // Imagenes is created here if CrearPathDatos did not leave it, so the folder is complete before
  // the window looks at it.
  ASSERT_TRUE(QDir(entorno.Datos() + "Imagenes").exists() || QDir().mkpath(entorno.Datos() + "Imagenes"));
  CambiarDir c;
  prueba::Guion g;
  g.Formulario("CambiarDir", [&](QDialog& d) { Pulsar(d, "CmOp_1"); });
  EXPECT_EQ(MostrarModal(c), QDialog::Accepted);
  EXPECT_EQ(c.CarpetaNueva(), entorno.Datos());
  EXPECT_EQ(g.Vistas().size(), 1u) << "no message";
}

TEST_F(CambiarDirTest, BrowsingReplacesTheFieldOnlyWithAnAnswer) {
  const QString otra = entorno.Raiz() + "otra";
  QDir().mkpath(otra);
  QDir().mkpath(entorno.Datos());
  CambiarDir c;
  prueba::Guion g;
  g.Formulario("CambiarDir", [&](QDialog& d) {
    // The click opens a second modal window, so this call returns only when the first SelecDir
    // script below has finished. Image1 serves the data field and Image2 the program field.
    PulsarImagen(d, "Image1");
    EXPECT_EQ(Campo(d, "Cmp_0")->text(), otra);
    PulsarImagen(d, "Image2");
    // The second chooser was cancelled, so the field keeps its earlier text.
    EXPECT_EQ(Campo(d, "Cmp_1")->text(), entorno.Programa());
    Pulsar(d, "CmOp_0");
  });
  g.Formulario("SelecDir", [&](QDialog& d) {
    EXPECT_EQ(Campo(d, "Cmp")->text(), QDir::cleanPath(entorno.Datos())) << "starts at the field's folder";
    Campo(d, "Cmp")->setText(otra);
    Pulsar(d, "CmOp_1");
  });
  // The scripts are used in the order queued: this one answers Image2, the one before it Image1.
  g.Formulario("SelecDir", [&](QDialog& d) {
    EXPECT_EQ(static_cast<SelecDir&>(d).Ficheros(), QStringList()) << "the program folder holds no program";
    Pulsar(d, "CmOp_0");
  });
  MostrarModal(c);
  EXPECT_EQ(c.CarpetaNueva(), std::nullopt) << "a browsed folder is no new data folder until accepted";
}

}  // namespace
}  // namespace vex
