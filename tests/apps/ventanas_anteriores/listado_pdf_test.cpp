// The plain-paper listing through a stand-in print module: a script in the module folder that
// keeps its arguments and leaves the error file each test gives it.
#include "app/anteriores/sin_entrada/listado_pdf.h"

#include "app/anteriores/sin_entrada/buscar_java.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "results/presenta_inf.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

// Each run's arguments, one a line, then "--"; "<base>.salida", when there, becomes its error file.
const QByteArray kModulo =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" >> argumentos.txt\n"
    "echo -- >> argumentos.txt\n"
    "for a in \"$@\"; do case \"$a\" in /R:*) err=\"${a#/R:}\";; esac; done\n"
    "base=\"${err%.ERR}\"\n"
    "[ -f \"$base.salida\" ] && cp \"$base.salida\" \"$err\"\n"
    "exit 0\n";

// Runs the listing against the script above, written into the module folder by SetUp. The script
// appends to argumentos.txt on every run, so Ejecuciones() gives the runs since the test began,
// not since the last call.
class ListadoPdfPrueba : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    modulo = CarpetaModuloPdf();
    // Checked before anything is written: the script may go only into a module folder below the
    // test's own application folder.
    ASSERT_TRUE(modulo.startsWith(RutaAplicacion)) << modulo.toStdString();
    prueba::Carpetas::Escribir(modulo + "R13PDF.sh", kModulo);
    // The module is launched as a program, so the script needs the execute permission.
    QFile::setPermissions(modulo + "R13PDF.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The final slash matters, as file names are simply appended to this path.
    carpeta = entorno.Raiz() + "DECL/";
    ASSERT_TRUE(QDir().mkpath(carpeta));
  }
  // The runs' argument lists.
  QList<QStringList> Ejecuciones() const {
    // A "--" line closes a run, so "/E:a", "/R:b", "--" gives one list of two arguments. Empty
    // lines are skipped, which also drops an empty argument. When nothing has run the result is an
    // empty list.
    QList<QStringList> r;
    QStringList actual;
    for (const QString& l : QString::fromUtf8(prueba::Carpetas::Leer(modulo + "argumentos.txt")).split('\n')) {
      if (l == "--") {
        r << actual;
        actual.clear();
      } else if (!l.isEmpty()) {
        actual << l;
      }
    }
    return r;
  }
  QString modulo, carpeta;
};

TEST_F(ListadoPdfPrueba, CadaRentaPorElModuloYSoloSeAbreElPdfSinErrores) {
  // The script turns "/R:12345678Z.ERR" into the base "12345678Z" and copies this file as the
  // error file. The first return thus gets two errors, the second an empty error file and the
  // third none at all.
  prueba::Carpetas::Escribir(modulo + "12345678Z.salida", "  Falta la casilla 0505  \r\nNIF erroneo\r\n");
  prueba::Carpetas::Escribir(modulo + "00000000T.salida", "");
  ListadoPdf l;
  // The two lists run in parallel: codigos[i] is the taxpayer of ficheros[i]. The entry with a 1
  // after the NIF is the wealth tax return, which is passed over, so four files give three runs.
  l.ficheros = QStringList{"12345678Z", "12345678Z1", "00000000T", "11111111H"};
  l.codigos = QStringList{"C1", "C1", "C2", "C3"};
  l.carpeta = carpeta;
  l.completo = true;
  // The script never makes a PDF, so the absence of this one at the end proves that the listing
  // deleted it.
  prueba::Carpetas::Escribir(carpeta + "11111111H.pdf", "old");
  prueba::LanzadorGrabado lanzador;
  prueba::Guion g;
  QString visto;
  // One incidents window is queued for three runs: the return with error lines shows it, and the
  // empty error file does not.
  g.Formulario("PresentaInf", [&visto](QDialog& d) {
    auto& v = static_cast<PresentaInf&>(d);
    EXPECT_EQ(v.Titulo(), "INCIDENCIAS MODULO DE IMPRESION DEL CODIGO : C1");
    visto = v.Fichero();
    v.Cm_Click(0);
  });
  const QStringList abiertos = ListarPapelBlanco(l);
  EXPECT_FALSE(g.Pendiente());

  const QList<QStringList> runs = Ejecuciones();
  ASSERT_EQ(runs.size(), 3) << "the model-714 file is not run";
  // The error file is named without a folder, "/C:S" comes from completo and "/L:E" is the
  // language when none is set.
  EXPECT_EQ(runs[0], (QStringList{"/E:" + carpeta + "12345678Z.100", "/R:12345678Z.ERR", "/C:S", "/L:E"}));
  EXPECT_EQ(runs[1][0], "/E:" + carpeta + "00000000T.100");
  EXPECT_EQ(runs[2][0], "/E:" + carpeta + "11111111H.100");

  EXPECT_EQ(visto, DirectorioTemporal() + "INCID.TXT");
  // Lines are trimmed and then indented by three spaces: "  Falta la casilla 0505  " comes out as
  // "   Falta la casilla 0505".
  EXPECT_EQ(prueba::Carpetas::Leer(visto),
            "\r\nLOS ERRORES GENERADOS AL LISTAR LA RENTA SON LOS SIGUIENTES :\r\n\r\n"
            "   Falta la casilla 0505\r\n   NIF erroneo\r\n");
  // With errors, or an empty error file: no PDF. Without: the PDF, an earlier one deleted first.
  EXPECT_EQ(abiertos, QStringList{carpeta + "11111111H.pdf"});
  EXPECT_FALSE(QFile::exists(carpeta + "11111111H.pdf"));
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].tipo, "Abrir");
  EXPECT_EQ(lanzador.Llamadas()[0].url.toLocalFile(), carpeta + "11111111H.pdf");
}

TEST_F(ListadoPdfPrueba, SoloPatrimoniosNoEjecutaNadaYSinCarpetaSeUsaLaTemporal) {
  ListadoPdf l;
  // The wealth tax file is the whole list here, so nothing is run, opened or reported.
  l.ficheros = QStringList{"12345678Z1"};
  prueba::LanzadorGrabado lanzador;
  EXPECT_TRUE(ListarPapelBlanco(l).isEmpty());
  EXPECT_TRUE(Ejecuciones().isEmpty());
  EXPECT_TRUE(lanzador.Llamadas().empty());

  l.ficheros = QStringList{"22222222J"};
  // carpeta is still empty, so the temporary folder serves for both the input file and the PDF.
  EXPECT_EQ(ListarPapelBlanco(l), QStringList{DirectorioTemporal() + "22222222J.pdf"});
  EXPECT_EQ(Ejecuciones().value(0).value(0), "/E:" + DirectorioTemporal() + "22222222J.100");
  // The three are /E:, /R: and /L:, since completo was not set.
  EXPECT_EQ(Ejecuciones().value(0).size(), 3) << "no /C:S";
}

// Checks the command line built for the module, first launched directly and then through java, and
// what the listing does when the configured java does not exist.
TEST_F(ListadoPdfPrueba, IdiomaYModuloJava) {
  const struct {
    const char* ajuste;
    const char* opcion;
  } idiomas[] = {{nullptr, "/L:E"}, {"1", "/L:C"}, {"2", "/L:G"}, {"3", "/L:V"}, {"4", "/L:E"}, {"", "/L:E"}};
  // The settings file keeps its value from one round to the next, so the case without a setting
  // has to come first. The values 1, 2 and 3 choose C, G and V; 4 and an empty setting fall back
  // to E, which is also what the last round leaves for the checks below.
  for (const auto& c : idiomas) {
    if (c.ajuste) GrabarIni(FicheroIniGeneral, "General", "LenguajePDF", c.ajuste);
    EXPECT_EQ(OrdenModuloPdf("/d/N.100", "N", false).argumentos.last(), c.opcion) << (c.ajuste ? c.ajuste : "none");
  }
  EXPECT_EQ(OrdenModuloPdf("/d/N.100", "N", false).programa, modulo + "R13PDF.sh");

  // The presence of this file, empty as it is, switches the module from the script to java with
  // "-jar".
  prueba::Carpetas::Escribir(modulo + "VexJava.Ind", "");
  // An existing executable is enough at this point, so the module script serves as the java
  // setting.
  GrabarIni(FicheroIniGeneral, "General", "Java", modulo + "R13PDF.sh");
  const OrdenModulo o = OrdenModuloPdf("/d/N.100", "N", true);
  EXPECT_EQ(o.programa, modulo + "R13PDF.sh");
  EXPECT_EQ(o.argumentos, (QStringList{"-jar", modulo + "R13PDF.jar", "/E:/d/N.100", "/R:N.ERR", "/C:S", "/L:E"}));
  // A java that does not exist gives an empty programa, which is how the caller learns that there
  // is nothing to run.
  GrabarIni(FicheroIniGeneral, "General", "Java", modulo + "no-hay-java");
  EXPECT_TRUE(OrdenModuloPdf("/d/N.100", "N", true).programa.isEmpty());

  // Without java the listing asks for one: left, it runs nothing and says nothing more.
  ListadoPdf l;
  l.ficheros = QStringList{"12345678Z"};
  l.carpeta = carpeta;
  {
    prueba::Guion g;
    g.Formulario("BuscarJv", [](QDialog& d) { static_cast<BuscarJv&>(d).CmOp_Click(0); });
    EXPECT_TRUE(ListarPapelBlanco(l).isEmpty());
    EXPECT_FALSE(g.Pendiente());
    EXPECT_TRUE(Ejecuciones().isEmpty());
  }
  // Given one, the setting keeps it and the module runs through it.
  const QString java = entorno.Raiz() + "jdk/bin/java";
  // The file is called java, as the search window requires, but holds the recording script, so
  // this run's arguments also reach argumentos.txt.
  prueba::Carpetas::Escribir(java, kModulo);
  QFile::setPermissions(java, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  prueba::LanzadorGrabado lanzador;
  prueba::Guion g;
  g.Formulario("BuscarJv", [&java](QDialog& d) {
    auto& b = static_cast<BuscarJv&>(d);
    b.Cmp()->setText(java);
    b.CmOp_Click(1);
  });
  EXPECT_EQ(ListarPapelBlanco(l), QStringList{carpeta + "12345678Z.pdf"});
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(LeerIniLargo(FicheroIniGeneral, "General", "Java"), java);
  // One run in total: the attempt that was left without a java added none.
  ASSERT_EQ(Ejecuciones().size(), 1);
  EXPECT_EQ(Ejecuciones()[0].mid(0, 2), (QStringList{"-jar", modulo + "R13PDF.jar"}));
}

// The window accepts a path only if the file exists, is called java and can be executed. The three
// bad paths below each break one of these conditions.
TEST_F(ListadoPdfPrueba, LaMaquinaVirtualSoloAceptaUnJavaEjecutable) {
  const QString java = entorno.Raiz() + "jdk/bin/java";
  const QString otro = entorno.Raiz() + "jdk/bin/javac";
  for (const QString& f : {java, otro}) {
    prueba::Carpetas::Escribir(f, "#!/bin/sh\n");
    QFile::setPermissions(f, QFile::ReadOwner | QFile::ExeOwner);
  }
  prueba::Carpetas::Escribir(entorno.Raiz() + "texto/java", "no ejecutable");
  BuscarJv b;
  EXPECT_LE(b.width(), 1366);
  for (const QLabel* l : b.findChildren<QLabel*>()) {
    EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    EXPECT_GE(l->height(), l->sizeHint().height()) << l->text().toStdString();
  }
  for (const QPushButton* p : b.findChildren<QPushButton*>()) EXPECT_GE(p->width(), p->sizeHint().width());
  // The accept button follows the field: blank text, spaces included, keeps it disabled, while any
  // other text enables it and is judged on the click.
  EXPECT_FALSE(b.CmOp(1)->isEnabled());
  b.Cmp()->setText("  ");
  EXPECT_FALSE(b.CmOp(1)->isEnabled());
  for (const QString& mal : {otro, entorno.Raiz() + "texto/java", entorno.Raiz() + "nada/java"}) {
    b.Cmp()->setText(mal);
    EXPECT_TRUE(b.CmOp(1)->isEnabled());
    prueba::Guion g;
    g.Mensaje("El fichero seleccionado no es el java");
    b.CmOp_Click(1);
    EXPECT_FALSE(g.Pendiente()) << mal.toStdString();
    // A refusal empties the field and leaves the window cancelled, so the next path starts from a
    // clean state.
    EXPECT_TRUE(b.Cmp()->text().isEmpty());
    EXPECT_TRUE(b.Cancelado());
  }
  EXPECT_TRUE(LeerIniLargo(FicheroIniGeneral, "General", "Java").isEmpty());

  // The manual search fills the field from the file dialog.
  {
    prueba::Guion g;
    g.Formulario("DialogoBuscarJava", [&java](QDialog& d) {
      auto& f = static_cast<QFileDialog&>(d);
      f.selectFile(java);
      d.accept();
    });
    // The search only fills the field; the setting is saved by the accept click further down.
    b.CmOp_Click(2);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(b.Cmp()->text(), java);
  b.CmOp_Click(1);
  EXPECT_FALSE(b.Cancelado());
  EXPECT_EQ(LeerIniLargo(FicheroIniGeneral, "General", "Java"), java);
}

TEST_F(ListadoPdfPrueba, LaBusquedaAutomaticaRecorreLaCarpetaPersonalConLimite) {
  const QString casa = entorno.Raiz() + "casa/";
  // The expected order: the subfolders a and b are searched before the java that lies directly in
  // the home folder. The copy in c is left out because it is not executable.
  const QStringList javas{casa + "a/jre/bin/java", casa + "b/java", casa + "java"};
  for (const QString& f : javas) {
    prueba::Carpetas::Escribir(f, "#!/bin/sh\n");
    QFile::setPermissions(f, QFile::ReadOwner | QFile::ExeOwner);
  }
  prueba::Carpetas::Escribir(casa + "c/java", "no ejecutable");
  bool completa = false;
  EXPECT_EQ(BuscarFicheros(casa, "java", 10, 100, completa), javas) << "depth first, in name order";
  EXPECT_TRUE(completa);
  // The third argument limits the files found and the fourth the folders visited. Three files
  // exist, so a limit of 2 cuts the search and completa turns false.
  EXPECT_EQ(BuscarFicheros(casa, "java", 2, 100, completa).size(), 2);
  EXPECT_FALSE(completa);
  BuscarFicheros(casa, "java", 10, 2, completa);
  EXPECT_FALSE(completa) << "the folders visited are bounded too";

  // HOME belongs to the whole process, so it is saved here and put back at the end. A failed
  // ASSERT inside the lambda does not skip that.
  const QByteArray casaAntes = qgetenv("HOME");
  qputenv("HOME", casa.toUtf8());
  {
    prueba::Guion g;
    g.Formulario("BuscarJvAuto", [](QDialog& d) {
      auto* lista = d.findChild<QListWidget*>("LsEncontrados");
      ASSERT_EQ(lista->count(), 3);
      // Row 1 of the list is javas[1], the same order as the search result.
      lista->setCurrentRow(1);
      d.accept();
    });
    EXPECT_EQ(BuscarJvAuto("java"), javas[1]);
    EXPECT_FALSE(g.Pendiente());
  }
  {
    prueba::Guion g;
    g.MensajeQueContiene("No se ha encontrado el fichero javaw");
    EXPECT_TRUE(BuscarJvAuto("javaw").isEmpty());
    EXPECT_FALSE(g.Pendiente());
  }
  qputenv("HOME", casaAntes);
}

TEST_F(ListadoPdfPrueba, UnModuloQueNoArrancaSeDiceYNoSeTomaPorListado) {
  // With the script gone the module cannot start. The missing error file must not pass for a clean
  // run: two returns give one message, no PDF and nothing opened.
  ASSERT_TRUE(QFile::remove(modulo + "R13PDF.sh"));
  ListadoPdf l;
  l.ficheros = QStringList{"12345678Z", "22222222J"};
  l.carpeta = carpeta;
  prueba::LanzadorGrabado lanzador;
  prueba::Guion g;
  g.Mensaje("No se ha podido ejecutar el módulo de impresión " + modulo + "R13PDF.sh.");
  EXPECT_TRUE(ListarPapelBlanco(l).isEmpty());
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(lanzador.Llamadas().empty());
}

}  // namespace
}  // namespace vex
