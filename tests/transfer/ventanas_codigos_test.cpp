// The code-management windows driven as the user does: the exchange's export by limits and its
// import through the picker, the pickers' answers, the change window that stays open, the notes
// dialog in both uses, and the menu entries they hang from.
#include "transfer/ventanas_codigos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "entry/register/entrada_datos.h"
#include "platform/base/ansi.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "shell/procesos.h"
#include "shell/selec_dir.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"
#include "tests/transfer/contribuyente_prueba.h"
#include "transfer/exportar.h"
#include "tests/transfer/mensajes_prueba.h"

namespace vex {
namespace {


// Adds to the shared fixture a quick way of having export files on disk, for the tests that begin
// from files already written rather than from the export window.
class VentanasCodigos : public prueba::ConBasesIntercambio {
 protected:
  // Takes the codes joined with "|", as the pickers answer them, and writes one file per code into
  // carpeta by calling the transfer directly, with no window. The free-space hook answers a fixed
  // figure, so the result doesn't depend on the machine's disk. The closing message is scripted
  // before the call because it comes up during it. A failed ASSERT_TRUE returns from this helper
  // only, and the calling test goes on.
  void Exportar(const QString& codigos) {
    Intercambio x;
    x.espacioLibre = [](const QString&) { return 1e9; };
    prueba::Guion g;
    g.Mensaje(kFin);
    ASSERT_TRUE(TraspasoMdbAsc(x, codigos, carpeta, 0, true));
  }
};

TEST_F(VentanasCodigos, TheExportAsksForLimitsAndWritesTheirCodes) {
  for (const char* c : {"A", "M", "Z"}) prueba::AltaContribuyente(c, 1);
  TraspasarCodigos f('E');
  f.Estado().espacioLibre = [](const QString&) { return 1e9; };
  f.show();
  EXPECT_EQ(f.windowTitle(), "Exportar Códigos ");
  EXPECT_EQ(f.Cmp(0)->text(), RutaDatos);
  EXPECT_EQ(f.CmOp(1)->text(), "Sele&ccionar...");
  // The folder is typed with blanks around it and without its last character. After the export the
  // box must hold exactly carpeta again, so the window has to tidy the path before using it.
  f.Cmp(1)->setText("  " + carpeta.chopped(1) + " ");
  {
    // Leaving the limits exports nothing and tells nothing.
    prueba::Guion g;
    // CmOp_0 is the button that leaves. The limits dialog must be the only thing seen, so a single
    // entry in Vistas proves that no message followed it.
    g.Formulario("LimitesCod", [](QDialog& d) { d.findChild<QPushButton*>("CmOp_0")->click(); });
    f.Seleccionar();
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(g.Vistas().size(), 1u);
    EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files).isEmpty());
  }
  prueba::Guion g;
  g.Formulario("LimitesCod", [](QDialog& d) {
    // The limits go in reversed, from Z down to B, and must still work as the range B to Z. Of the
    // codes A, M and Z, A falls below B and stays out, while Z sits on the limit and is included,
    // which gives M.KWO and Z.KWO.
    d.findChild<QLineEdit*>("Cmp_0")->setText("Z");
    d.findChild<QLineEdit*>("Cmp_1")->setText("B");
    d.findChild<QPushButton*>("CmOp_1")->click();
  });
  g.Mensaje(kFin);
  f.Seleccionar();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(f.Cmp(1)->text(), carpeta);
  EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), (QStringList{"M.KWO", "Z.KWO"}));
  // The window stays open after an export and must be ready for another: button enabled again and
  // progress text cleared.
  EXPECT_TRUE(f.ChAviso()->isVisible());
  EXPECT_TRUE(f.CmOp(1)->isEnabled());
  EXPECT_TRUE(f.LbTras()->text().isEmpty());
}

TEST_F(VentanasCodigos, AnExportToAMissingFolderOnAFixedDriveAsksToCreateIt) {
  prueba::AltaContribuyente("A", 1);
  TraspasarCodigos f('E');
  // The drive type is answered by the hook, so the question about creating the folder comes up
  // whatever drive the test runs on.
  f.Estado().tipoUnidad = [](const QString&) { return 3; };
  f.show();
  f.Cmp(1)->setText(entorno.Raiz() + "falta");
  prueba::Guion g;
  // Answering No has to end the run there: the folder is not created, and no limits dialog is
  // scripted because none is expected.
  g.Mensaje("La partición Destino no existe. ¿Desea crearla ahora?", rb::No);
  f.Seleccionar();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_FALSE(QFileInfo::exists(entorno.Raiz() + "falta"));
}

TEST_F(VentanasCodigos, F12StartsTheOutsideViewerOnlyWhenImporting) {
  // The stand-in writes its mark whole (renamed into place), so the wait never reads it half written.
  const QString marca = entorno.Raiz() + "visto";
  // The viewer is a script named in the general ini file. It writes the number of arguments it
  // received, so the "0" read at the end means it was started with none.
  GrabarIni(FicheroIniGeneral, "General", "VisorExportacion",
            entorno.Script("visor", "#!/bin/sh\necho \"$#\" > '" + marca.toUtf8() + ".tmp' && mv '" + marca.toUtf8() +
                                          ".tmp' '" + marca.toUtf8() + "'\n"));
  // Export has to go first. Its check is that the mark doesn't exist, which would prove nothing
  // once the import window had started the viewer.
  for (char modo : {'E', 'I'}) {
    TraspasarCodigos f(modo);
    f.show();
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(&f, &tecla);
    if (modo == 'E') {
      EsperarSegundos(0.3);
      EXPECT_FALSE(QFile::exists(marca));
    }
  }
  // The viewer runs as a separate process, so the mark is polled for up to 50 waits of 0.1
  // seconds, about 5 seconds, instead of being expected at once.
  for (int i = 0; i < 50 && !QFile::exists(marca); ++i) EsperarSegundos(0.1);
  EXPECT_EQ(prueba::Carpetas::Leer(marca), "0\n");
}

TEST_F(VentanasCodigos, TheImportTakesEveryCodeThePickerKeeps) {
  for (const char* c : {"A", "B", "C", "D", "E"}) prueba::AltaContribuyente(c, 1);
  Exportar("A|B|C|D|E");
  // The rows are recorded, and the files exported, before the table is emptied. Rows found there
  // afterwards can only have come from the import.
  std::map<QString, std::map<QString, QStringList>> antes;
  for (const char* c : {"A", "B", "C", "D", "E"}) antes[c] = prueba::FilasContribuyente(c);
  BDRenta.Execute("DELETE FROM [Rendimientos Trabajo]");
  TraspasarCodigos f('I');
  f.Estado().espacioLibre = [](const QString&) { return 1e9; };
  f.show();
  EXPECT_EQ(f.windowTitle(), "Importar Códigos ");
  EXPECT_EQ(f.Cmp(1)->text(), RutaDatos);
  // When importing, box 0 is the source folder and box 1 the program's own data folder, the
  // reverse of the export window.
  f.Cmp(0)->setText(carpeta.chopped(1));
  {
    // Leaving the picker imports nothing.
    prueba::Guion g;
    g.Formulario("SelecCodigosASCII", [](QDialog& d) { d.findChild<QPushButton*>("CmOp_0")->click(); });
    f.Seleccionar();
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(g.Vistas().size(), 1u);
    EXPECT_EQ(prueba::FilasContribuyente("A").count("Rendimientos Trabajo"), 0u) << "nothing was stored";
  }
  prueba::Guion g;
  g.Formulario("SelecCodigosASCII", [](QDialog& d) {
    auto* lista = d.findChild<QListWidget*>("LsLimites");
    ASSERT_EQ(lista->count(), 5);
    // Two rows are selected, yet all five codes must come back. Accepting takes every code still
    // in the list, and the selection matters only to the button that prunes it.
    lista->item(1)->setSelected(true);
    lista->item(3)->setSelected(true);
    d.findChild<QPushButton*>("CmOp_1")->click();
  });
  g.Mensaje(kFin);
  f.Seleccionar();
  EXPECT_FALSE(g.Pendiente());
  for (const char* c : {"A", "B", "C", "D", "E"}) EXPECT_EQ(prueba::FilasContribuyente(c), antes[c]) << c;
}

TEST_F(VentanasCodigos, TheExportFilePickerAnswersAndPrunes) {
  for (const char* c : {"A", "B", "C", "D", "E"}) prueba::AltaContribuyente(c, 0);
  Exportar("A|B|C|D|E");
  {
    SelecCodigosASCII s;
    s.origen = carpeta;
    ASSERT_TRUE(s.Activar());
    EXPECT_EQ(s.LbNumCod()->text(), "5");
    EXPECT_EQ(s.LsLimites()->item(0)->text(), "A              GARCÍA LÓPEZ ANA");
    s.LsLimites()->item(0)->setSelected(true);
    s.LsLimites()->item(1)->setSelected(true);
    // Pruning removes the selected rows A and B, so the count drops from 5 to 3 and accepting
    // answers the remaining codes joined with "|".
    s.CmOp(2)->click();
    EXPECT_EQ(s.LbNumCod()->text(), "3");
    EXPECT_FALSE(s.Respuesta()) << "nothing answered before accepting";
    s.CmOp(1)->click();
    EXPECT_EQ(s.Respuesta(), "C|D|E");
  }
  // An empty folder has nothing to offer: told, and the picker closes.
  SelecCodigosASCII s;
  s.origen = entorno.Raiz();
  prueba::Guion g;
  g.Mensaje("En la partición origen:\n\n" + entorno.Raiz() + "\n\nno se ha encontrado ningún código para traspasar .");
  EXPECT_FALSE(s.Activar());
  EXPECT_EQ(g.Vistas()[0].titulo, "Traspaso de Códigos");
}

TEST_F(VentanasCodigos, TheFolderChooserAndTheFileViewerOfThePicker) {
  TraspasarCodigos f('I');
  f.show();
  f.Cmp(0)->setText(entorno.Raiz());
  f.Cmp(0)->setFocus();
  prueba::Guion g;
  QString inicio;
  g.Formulario("SelecDir", [&](QDialog& d) {
    // Read before the script types anything, so it shows where the chooser opened: at the folder
    // already in the box.
    inicio = static_cast<SelecDir&>(d).Inicio;
    d.findChild<QLineEdit*>("Cmp")->setText(carpeta);
    d.findChild<QPushButton*>("CmOp_1")->click();
  });
  QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
  QApplication::sendEvent(f.Cmp(0), &ctrlB);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(inicio, entorno.Raiz());
  EXPECT_EQ(f.Cmp(0)->text(), carpeta);

  prueba::AltaContribuyente("A", 0);
  Exportar("A");
  // The recorder has to be in place before F12 is sent, so that the launch is captured and its
  // arguments can be checked.
  prueba::LanzadorGrabado lanzador;
  SelecCodigosASCII s;
  s.origen = carpeta;
  ASSERT_TRUE(s.Activar());
  s.LsLimites()->setCurrentRow(0);
  QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(s.LsLimites(), &f12);
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].argumentos, QStringList{QFileInfo(carpeta + "A.KWO").absoluteFilePath()});
}

TEST_F(VentanasCodigos, TheModel100PickerAnswersTheSelectedFiles) {
  // Builds a minimal file for the picker to recognise. Both replacements put in as many characters
  // as they take out (9 for the nif, then 1), so the record keeps its length and the second offset
  // is still right after the first.
  const auto fichero = [](const QString& nif) {
    QString r = "<T10001000>" + QString(1400, ' ');
    r.replace(13, 9, nif);
    r.replace(1393, 1, "1");
    return AAnsi("<T100020210A0000><AUX>" + r);
  };
  prueba::Carpetas::Escribir(carpeta + "uno.txt", fichero("11111111H"));
  prueba::Carpetas::Escribir(carpeta + "dos.txt", fichero("22222222J"));
  // Has none of the record marks of the other two files, so the list must show 2 rows and not 3.
  prueba::Carpetas::Escribir(carpeta + "otro.txt", "nada");
  SelecCodigosEx s;
  s.origen = carpeta;
  ASSERT_TRUE(s.Activar());
  ASSERT_EQ(s.LsLimites()->count(), 2);
  EXPECT_EQ(s.findChild<QLabel*>("Lb_4")->text(), "Tipo de Renta: Ind-Individual / Con-Conjunta");
  // Nothing has been selected by the test, yet both files are answered, so the list opens with its
  // rows selected. The answer follows name order, not the order in which the files were written.
  s.CmOp(1)->click();
  EXPECT_EQ(s.Respuesta(), "dos.txt|uno.txt");
  s.LsLimites()->setCurrentRow(0);
  s.CmOp(2)->click();
  EXPECT_EQ(s.LsLimites()->count(), 1);
  // Here accepting goes by the selection, unlike SelecCodigosASCII: a row is still listed, but
  // with none selected the answer is empty.
  s.LsLimites()->clearSelection();
  s.CmOp(1)->click();
  EXPECT_EQ(s.Respuesta(), "") << "accepted with nothing selected";
}

TEST_F(VentanasCodigos, TheDuplicateFromTheTaxpayerStaysOpenForAnother) {
  prueba::AltaContribuyente("X", 1);
  // A code passed to the constructor fixes the source: box 0 shows it and is disabled, leaving
  // only the new code to type.
  CambiarDuplicarCodigo f('D', "X");
  f.Estado().espacioLibre = [](const QString&) { return 1e9; };
  f.show();
  EXPECT_EQ(f.windowTitle(), "Duplicar un Código");
  EXPECT_EQ(f.Cmp(0)->text(), "X");
  EXPECT_FALSE(f.Cmp(0)->isEnabled());
  // The new code is trimmed and put in capitals, so " y " creates Y and the box shows it that way.
  f.Cmp(1)->setText(" y ");
  prueba::Guion g;
  g.Mensaje(kFin);
  f.CmOp(1)->click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.Cmp(1)->text(), "Y");
  EXPECT_TRUE(SituarContribuyente("Y"));
  EXPECT_TRUE(SituarContribuyente("X"));
  // The box still holds Y, which now exists, so accepting again without changing it must be
  // refused.
  g.Mensaje("El nuevo código seleccionado ya existe.");
  EXPECT_FALSE(f.Aceptar());
}

TEST_F(VentanasCodigos, TheNotesDialogInBothUses) {
  {
    Notas n(ModoNotas::Exportar, "A1");
    n.show();
    EXPECT_EQ(n.windowTitle(), "Exportar los datos del Contribuyente - A1");
    EXPECT_TRUE(n.Cmp(3)->isVisible());
    // Box 3 is the contact person, 1 the telephone and 2 the e-mail. The e-mail is left out at
    // first to have the accept refused.
    n.Cmp(3)->setText("P");
    n.Cmp(1)->setText("T");
    n.Texto()->setPlainText("NOTES");
    prueba::Guion g;
    g.Mensaje("Se ha de informar un correo electrónico de contacto.");
    EXPECT_FALSE(n.Aceptar());
    EXPECT_EQ(g.Vistas()[0].titulo, "Exportar un código");
    EXPECT_TRUE(n.isVisible());
    EXPECT_FALSE(n.Respuesta()) << "a refused accept answers nothing";
    n.Cmp(2)->setText("E");
    EXPECT_TRUE(n.Aceptar());
    // The contact lines end in CR LF, and a blank line separates them from the free text.
    EXPECT_EQ(n.Respuesta(), "PERSONA:  P\r\nTELEFONO: T\r\nEMAIL:    E\r\n\r\nNOTES");
  }
  {
    Notas n(ModoNotas::Anotar, "A1");
    n.show();
    EXPECT_EQ(n.windowTitle(), "A1 - Anotar");
    EXPECT_FALSE(n.Cmp(3)->isVisible());
  }
  // As the taxpayer form's port opens it: accepted text replaces the note, "&Salir" keeps it.
  QString nota = "antes";
  prueba::Guion g;
  // The two scripts are used in order, one for each EditarNota call. The accepted text must come
  // back untouched, with its leading blanks and final line break.
  g.Formulario("Notas", [](QDialog& d) {
    d.findChild<QPlainTextEdit*>("Cmp_0")->setPlainText("  después\n");
    d.findChild<QPushButton*>("CmOp_1")->click();
  });
  g.Formulario("Notas", [](QDialog& d) {
    d.findChild<QPlainTextEdit*>("Cmp_0")->setPlainText("otra");
    d.findChild<QPushButton*>("CmOp_0")->click();
  });
  EXPECT_TRUE(EditarNota("A1", nota));
  EXPECT_EQ(nota, "  después\n");
  EXPECT_FALSE(EditarNota("A1", nota));
  EXPECT_EQ(nota, "  después\n");
  // As the support export asks: the contact answer when accepted, none when left.
  g.Formulario("Notas", [](QDialog& d) {
    d.findChild<QLineEdit*>("Cmp_3")->setText("P");
    d.findChild<QLineEdit*>("Cmp_1")->setText("T");
    d.findChild<QLineEdit*>("Cmp_2")->setText("E");
    d.findChild<QPlainTextEdit*>("Cmp_0")->setPlainText("N");
    d.findChild<QPushButton*>("CmOp_1")->click();
  });
  g.Formulario("Notas", [](QDialog& d) { d.findChild<QPushButton*>("CmOp_0")->click(); });
  EXPECT_EQ(PedirContactoExportacion("A1"), "PERSONA:  P\r\nTELEFONO: T\r\nEMAIL:    E\r\n\r\nN");
  EXPECT_FALSE(PedirContactoExportacion("A1"));
  EXPECT_FALSE(g.Pendiente());
}

// The windows of the menu's "Gestión de Códigos" items, each in its mode.
TEST_F(VentanasCodigos, TheMenuItemsWindowsTakeTheirModesTitles) {
  prueba::AltaContribuyente("X", 0);
  struct Caso {
    std::function<void()> abrir;
    const char *formulario, *titulo;
  };
  for (const Caso& c : std::initializer_list<Caso>{
           {[] { Modal<CambiarDuplicarCodigo>('D', QString()); }, "CambiarDuplicarCodigo", "Duplicar un Código"},
           {[] { Modal<CambiarDuplicarCodigo>('C', QString()); }, "CambiarDuplicarCodigo", "Cambiar de Código"},
           {[] { Modal<TraspasarCodigos>('I'); }, "TraspasarCodigos", "Importar Códigos "},
           {[] { Modal<TraspasarCodigos>('E'); }, "TraspasarCodigos", "Exportar Códigos "}}) {
    SCOPED_TRACE(c.titulo);
    prueba::Guion g;
    QString visto;
    // The script has to be queued before abrir, because the window is shown and closed within that
    // call.
    g.Formulario(c.formulario, [&](QDialog& d) { visto = d.windowTitle(); });
    c.abrir();
    EXPECT_EQ(visto, c.titulo);
  }
  prueba::Guion g;
  QString preset;
  g.Formulario("CambiarDuplicarCodigo", [&](QDialog& d) { preset = d.findChild<QLineEdit*>("Cmp_0")->text(); });
  // The icon popup's "  Duplicar el Código" of the taxpayer form showing X.
  MenuConIconos& m = MenuIconos();
  MenuConIconos::Acciones menu;
  menu.hayContribuyentes = [] { return HayContribuyentes(); };
  menu.duplicarCodigo = DuplicarCodigoDesdeMenu;
  m.FijarAcciones(menu);
  // The popup must know which form and code it serves before an entry is clicked. That is how X
  // reaches DuplicarCodigoDesdeMenu and then box 0 of the window.
  PrepararMenuVista("EntradaDatos", "X");
  m.MnOp_Click(90);
  EXPECT_EQ(preset, "X");
  // MenuIconos hands out a shared menu, so it is unloaded here rather than left holding this
  // test's actions.
  DescargarMenuConIconos();
}

}  // namespace
}  // namespace vex
