// The blank data-collection sheets: the dialog's checks, the jobs it sends, and each sheet read
// back from its PDF file (texts, fonts, the places of the legend's columns).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <set>

#include "entry/engine/secciones.h"
#include "entry/register/miembros_uf.h"
#include "entry/register/toma_datos.h"
#include "entry/sections/agrarias.h"
#include "entry/sections/deducciones_cuota.h"
#include "entry/sections/directa.h"
#include "entry/sections/increpat.h"
#include "entry/sections/inmobiliario.h"
#include "entry/sections/mobiliario_patrimonio.h"
#include "entry/sections/modulos.h"
#include "entry/sections/pendientes.h"
#include "entry/sections/secciones_entrada.h"
#include "entry/sections/secciones_simples.h"
#include "platform/print/impresora.h"
#include "shell/principal.h"
#include "tests/entry/register/entrada_datos_prueba.h"
#include "tests/support/pdf.h"

namespace vex {
namespace {

using prueba::BaseEntrada;
using prueba::DocumentoPdf;
using prueba::Guion;
using prueba::LeerPdf;
using prueba::SinBlancos;

// Imprimir() queues this as the last window of a complete run. The line break belongs to the
// message.
const QString kFinal = "Pantallas para la 'Toma Previa de Datos'\nenviadas a la impresora.";

// The captions a sheet of the form must show: its labels with a text, outside the bars and
// pictures, and (for the regional form) inside no frame but the community's.
QStringList Rotulos(const QWidget& f, const std::function<bool(const QLabel&)>& incluir = {}) {
  QStringList r;
  // findChildren goes down through all levels, so captions inside frames and panels come along too
  // and only the filter can leave them out. An unset property reads as 0, and an empty filter lets
  // each remaining label through.
  for (const QLabel* l : f.findChildren<QLabel*>())
    if (!l->text().trimmed().isEmpty() && l->property(kPropQueEs).toLongLong() != kFueraDeToma &&
        (!incluir || incluir(*l)))
      r << l->text();
  return r;
}

bool Dentro(const QWidget& w, const QString& contenedor) {
  // The walk starts at the parent, so a widget does not count as inside itself, and it climbs to
  // the window, so depth does not matter. Whole names are compared: "FrAuto_1" does not match
  // "FrAuto_16".
  for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget())
    if (p->objectName() == contenedor) return true;
  return false;
}

// "Page size: 842 x 595 pts (A4)" of pdfinfo: wider than high.
bool Apaisado(const QString& ruta) {
  QProcess p;
  p.start("pdfinfo", {ruta});
  p.waitForFinished();
  const QRegularExpression re("Page size:\\s+([\\d.]+) x ([\\d.]+)");
  const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
  // With no output from pdfinfo, or output without a page size, there is no match and the answer
  // is false, so a missing file fails the test instead of passing as landscape.
  return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

// Drives the dialog with its real forms but sends each job to a PDF. The hook "antes" runs just
// before a sheet's job, notes the form's name, its file and whether it is loaded, and points the
// printer at that file. Tests then compare those lists with the boxes ticked and read the files
// back.
class Toma : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    // The program's forms: the family form and the thirteen section forms.
    puerto.formularios.secciones[0] = [this](PuertoMnt& p) { return std::make_unique<MiembrosUF>(sinVentanas, p); };
    // The index is captured by value because the factories run long after this loop has ended.
    for (int i = 1; i <= 13; ++i)
      puerto.formularios.secciones[i] = [i](PuertoMnt& p) { return CrearSeccionEntrada(i, p); };
    // Every job into a file of its own, named by its order and form; the form is seen loaded.
    antes = [this](const QString& formulario) {
      // The number is taken before the job is added to the list, so files count from 0, and two
      // copies of one form do not overwrite each other: 0-EntradaDatos.pdf, then
      // 1-EntradaDatos.pdf.
      const QString ruta = entorno.Temporal() + QString::number(trabajos.size()) + "-" + formulario + ".pdf";
      trabajos << formulario;
      rutas << ruta;
      // Adds a name only if a window of that form exists at this moment, so "cargados" equals
      // "trabajos" just when each form was loaded while its sheet was printed.
      if (auto* f = qobject_cast<FormularioMnt*>(FormularioAbierto(formulario))) cargados << f->objectName();
      prueba::ImprimirEnPdf(ruta);
    };
    // The dialog gets a lambda that looks up "antes" at each call, not a copy of it, so a test can
    // replace the hook after SetUp(). The check is there because calling an empty std::function
    // throws.
    dialogo = std::make_unique<TomaDeDatos>(puerto.formularios, nullptr, [this](const QString& f) {
      if (antes) antes(f);
    });
  }
  void TearDown() override {
    // The dialog's hook reaches into this fixture and the dialog was built on the port's forms, so
    // it goes before the base is taken down.
    dialogo.reset();
    prueba::ImprimirEnPdf(QString());
    BaseEntrada::TearDown();
  }
  PuertoMiembrosUF sinVentanas;
  // What runs before each sheet's job, for the dialog and the sheets printed directly.
  AntesDeHoja antes;
  static QWidget* FormularioAbierto(const QString& nombre) {
    // allWidgets also holds hidden windows, so a null result means that the form has been
    // destroyed and not merely hidden. The isWindow test passes over child widgets of the same
    // name.
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == nombre && w->isWindow()) return w;
    return nullptr;
  }
  // Only ticks; boxes ticked earlier stay ticked. A test that prints a second, different sheet has
  // to clear the first box itself.
  void Marcar(std::initializer_list<int> casillas) {
    for (int i : casillas) dialogo->ChOp(i)->setChecked(true);
  }
  // "&Imprimir" with the print dialog accepted and the final message expected.
  void Imprimir() {
    // The answers are queued before OpImprimir() is called, because the print dialog and the final
    // message come up while that call is still running. Nothing pending afterwards shows that both
    // appeared.
    Guion guion;
    guion.Formulario("DialogoImpresora", [](QDialog& d) { d.accept(); });
    guion.Mensaje(kFinal);
    dialogo->OpImprimir();
    EXPECT_FALSE(guion.Pendiente());
  }
  // The sheet of one ticked box, printed once; its PDF's text.
  DocumentoPdf Hoja(int casilla, const QString& region = {}) {
    // The box is ticked before the community is written, since the field is enabled only while box
    // 12 is ticked and goes back to 0 when the box is cleared.
    Marcar({casilla});
    if (!region.isEmpty()) dialogo->Cmp(1)->setText(region);
    Imprimir();
    // Expects the lists to be empty on entry: a second call in the same test must clear "trabajos"
    // and "rutas" first. With no job at all an empty document is returned, as last() must not be
    // called on an empty list.
    EXPECT_EQ(rutas.size(), 1);
    return rutas.isEmpty() ? DocumentoPdf{} : LeerPdf(rutas.last());
  }
  // A form of the section loaded as the dialog loads it, to read what its sheet must show.
  std::unique_ptr<FormularioMnt> Formulario(int seccion) { return puerto.formularios.FormularioSeccion(seccion); }

  std::unique_ptr<TomaDeDatos> dialogo;
  // The first two run in parallel, one entry per job in printing order. "intentos" is filled only
  // by the test that swaps the hook for one whose job cannot start.
  QStringList trabajos, rutas, cargados, intentos;
};

TEST_F(Toma, TheDialogOpensWithOneCopyAndTheCommunityFieldOffUntilItsBoxIsTicked) {
  EXPECT_EQ(dialogo->Cmp(0)->text(), "1");
  EXPECT_EQ(dialogo->Cmp(1)->text(), "0");
  EXPECT_FALSE(dialogo->Cmp(1)->isEnabled());
  QStringList cajas;
  for (int i = 0; i < TomaDeDatos::kCasillas; ++i) cajas << dialogo->ChOp(i)->text();
  EXPECT_EQ(cajas.first(), "Contribuyentes");
  EXPECT_EQ(cajas[12], "Deducciones Autonómicas ... ");
  EXPECT_EQ(cajas.last(), "Importes Pendientes");
  dialogo->ChOp(12)->setChecked(true);
  EXPECT_TRUE(dialogo->Cmp(1)->isEnabled());
  EXPECT_TRUE(dialogo->findChild<QLabel*>("Lb_2")->isEnabled());
  // A value other than 0 is needed here, or the later check for "0" would pass even if clearing
  // the box reset nothing.
  dialogo->Cmp(1)->setText("9");
  dialogo->ChOp(12)->setChecked(false);
  EXPECT_FALSE(dialogo->Cmp(1)->isEnabled());
  EXPECT_EQ(dialogo->Cmp(1)->text(), "0") << "clearing the box puts the community back to 0";
}

TEST_F(Toma, TheFieldsTakeDigitsOnlyAndEnterMovesOn) {
  dialogo->show();
  // Qt gives keyboard focus only within the active window, so the dialog is shown and activated
  // before focus is checked.
  QApplication::setActiveWindow(dialogo.get());
  QLineEdit* copias = dialogo->Cmp(0);
  copias->setFocus();
  copias->clear();
  // The letter, the point and the minus sign are dropped and "23" is left; the Backspace that
  // follows proves that editing keys still work and leaves "2".
  Teclear(*copias, "2a.-3");
  EXPECT_EQ(copias->text(), "23");
  QTest::keyClick(copias, Qt::Key_Backspace);
  EXPECT_EQ(copias->text(), "2");
  QTest::keyClick(copias, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_NE(QApplication::focusWidget(), copias) << "Enter moves the focus on";
  EXPECT_TRUE(dialogo->isVisible()) << "and presses no button";
  // Down and Up between the boxes as Tab and Shift+Tab.
  dialogo->ChOp(3)->setFocus();
  // Each key goes to the box that the previous one reached, starting from box 3, so the steps
  // depend on their order: 3 to 4, to 5, back to 4, and Enter on to 5.
  const std::pair<Qt::Key, int> teclas[] = {{Qt::Key_Down, 4}, {Qt::Key_Down, 5}, {Qt::Key_Up, 4}, {Qt::Key_Return, 5}};
  for (const auto& [tecla, destino] : teclas) {
    QTest::keyClick(QApplication::focusWidget(), tecla);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), dialogo->ChOp(destino)) << destino;
  }
  EXPECT_FALSE(dialogo->ChOp(5)->isChecked()) << "the keys tick nothing";
}

TEST_F(Toma, SalirAndEscCloseTheDialog) {
  // The first pass leaves by the button and the second by Esc from a field. Showing the dialog
  // again in between also proves that it can be reopened after a close.
  for (int via = 0; via < 2; ++via) {
    dialogo->show();
    QApplication::setActiveWindow(dialogo.get());
    dialogo->Cmp(0)->setFocus();
    if (via == 0)
      QTest::mouseClick(dialogo->findChild<QPushButton*>("CmOp_0"), Qt::LeftButton);
    else
      QTest::keyClick(dialogo->Cmp(0), Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible()) << via;
    EXPECT_EQ(dialogo->result(), QDialog::Rejected) << via;
  }
  EXPECT_TRUE(trabajos.isEmpty());
}

TEST_F(Toma, CopiesLeftEmptyOrZeroPrintOneAndTheFieldShowsOne) {
  for (const char* copias : {"", "0"}) {
    // Each pass is compared with a list of exactly one job, so what the previous pass recorded
    // must go. Box 2 simply stays ticked.
    trabajos.clear();
    rutas.clear();
    dialogo->Cmp(0)->setText(copias);
    Marcar({2});
    Imprimir();
    EXPECT_EQ(trabajos, QStringList({"Trabajo"})) << copias;
    EXPECT_EQ(dialogo->Cmp(0)->text(), "1") << copias;
  }
}

TEST_F(Toma, RefusalsPrintNothing) {
  {
    Guion guion;
    guion.Mensaje("No hay seleccionado ningún apartado.");
    dialogo->OpImprimir();
    EXPECT_FALSE(guion.Pendiente());
    // A print dialog would have been a second window, so a count of one proves that the check
    // comes before it.
    EXPECT_EQ(guion.Vistas().size(), 1u) << "no print dialog";
    EXPECT_EQ(guion.Vistas()[0].titulo, "Información");
  }
  dialogo->show();
  QApplication::setActiveWindow(dialogo.get());
  Marcar({12});
  // The valid numbers are not one plain range: 14, 15, 18 and 20 are refused, while other tests
  // print 1, 9 and 16. Zero and an empty field are refused as well.
  for (const char* region : {"14", "15", "18", "0", "", "20"}) {
    // Focus is first put on the copies field, so that finding it on the community afterwards can
    // only be the work of the refusal.
    dialogo->Cmp(0)->setFocus();
    dialogo->Cmp(1)->setText(region);
    Guion guion;
    guion.Mensaje("El número de Autonomía no es correcto.");
    dialogo->OpImprimir();
    EXPECT_FALSE(guion.Pendiente()) << region;
    EXPECT_EQ(guion.Vistas().size(), 1u) << region;
    EXPECT_EQ(QApplication::focusWidget(), dialogo->Cmp(1)) << region;
  }
  EXPECT_TRUE(trabajos.isEmpty());
}

TEST_F(Toma, ACancelledPrintDialogPrintsAndShowsNothing) {
  Marcar({0, 2});
  Guion guion;
  guion.Formulario("DialogoImpresora", [](QDialog& d) { d.reject(); });
  dialogo->OpImprimir();
  EXPECT_FALSE(guion.Pendiente());
  // No final message is queued here; one window seen means that cancelling ends the run quietly,
  // without a notice.
  EXPECT_EQ(guion.Vistas().size(), 1u) << "the dialog only";
  EXPECT_TRUE(trabajos.isEmpty());
}

TEST_F(Toma, AJobThePrinterCannotStartGoesToTheErrorReport) {
  // Replaces the hook of SetUp(), so "trabajos" and "rutas" stay empty in this test. The file is
  // placed in folders that the test does not create, which makes the start of the job fail.
  antes = [this](const QString& f) {
    intentos << f;
    prueba::ImprimirEnPdf(entorno.Temporal() + "no/existe/hoja.pdf");
  };
  Marcar({2, 3});
  Guion guion;
  guion.Formulario("DialogoImpresora", [](QDialog& d) { d.accept(); });
  QStringList informe;
  guion.Formulario("PresentarError", [&](QDialog& f) {
    for (int i = 1; i < 4; ++i)
      if (const QLabel* l = f.findChild<QLabel*>("LbMsg_" + QString::number(i))) informe << l->text();
  });
  dialogo->OpImprimir();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(informe, QStringList({"TomaDeDatos", "OpImprimir()", "482"}));
  EXPECT_EQ(guion.Vistas().size(), 2u) << "one report, no final message";
  // Two boxes are ticked but only the first form is tried: an error leaves the whole run, it does
  // not skip to the next sheet.
  EXPECT_EQ(intentos, QStringList({"Trabajo"})) << "the first job stopped the run";
  EXPECT_EQ(FormularioAbierto("Trabajo"), nullptr) << "the form is unloaded";
  // The sheets are landscape, so the orientation has to be put back on the error path too, or the
  // program's later print jobs would inherit it.
  EXPECT_EQ(ImpresoraPrograma().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(Toma, TwoCopiesOfTheTaxpayerAndFamilySheetsAreFourOneLandscapePageJobsInOrder) {
  dialogo->Cmp(0)->setText("2");
  Marcar({0, 1});
  Imprimir();
  // Two copies of two forms make four separate jobs, and the copies of one form come together
  // before the next form starts.
  EXPECT_EQ(trabajos, QStringList({"EntradaDatos", "EntradaDatos", "MiembrosUF", "MiembrosUF"}));
  EXPECT_EQ(cargados, trabajos) << "each form is loaded while its sheets print";
  // These checks must come before the forms built below, since FormularioAbierto() searches all
  // windows of the process and would find those as well.
  EXPECT_EQ(FormularioAbierto("EntradaDatos"), nullptr) << "and unloaded at the end";
  EXPECT_EQ(FormularioAbierto("MiembrosUF"), nullptr);
  EXPECT_EQ(ImpresoraPrograma().pageLayout().orientation(), QPageLayout::Portrait);

  EntradaDatos entrada(puerto);
  entrada.Cargar();
  // Box 0 is the taxpayer form, which is no section, so box n stands for section n - 1: box 1 is
  // section 0 here, and box 12 is section 11 in the regional test.
  auto familia = Formulario(0);
  const std::pair<QWidget*, QString> formularios[] = {{&entrada, rutas[0]}, {&entrada, rutas[1]},
                                                      {familia.get(), rutas[2]}, {familia.get(), rutas[3]}};
  for (const auto& par : formularios) {
    QWidget* f = par.first;
    const QString ruta = par.second;
    const DocumentoPdf d = LeerPdf(ruta);
    EXPECT_EQ(d.paginas, 1) << ruta.toStdString();
    EXPECT_TRUE(Apaisado(ruta)) << ruta.toStdString();
    // Text read from a PDF can be spaced or broken differently from the caption on the form, so
    // blanks are taken out of both sides before comparing.
    const QString t = SinBlancos(d.texto);
    EXPECT_TRUE(t.contains(SinBlancos(f->windowTitle()))) << f->windowTitle().toStdString();
    EXPECT_TRUE(t.contains("VEXRevazazadez"));
    const QStringList rotulos = Rotulos(*f);
    // Guards the loop below, which would pass without checking anything if the form gave no
    // captions.
    EXPECT_GT(rotulos.size(), 20);
    for (const QString& r : rotulos) EXPECT_TRUE(t.contains(SinBlancos(r))) << ruta.toStdString() << ": " << r.toStdString();
    for (const char* barra : {"SALIR", "PRIMERO", "Exportando"}) EXPECT_FALSE(t.contains(barra)) << barra;
  }
}

// The legend's columns: "(n)" words, their left edges in points.
std::vector<prueba::PalabraPdf> Columnas(const QString& ruta) {
  std::vector<prueba::PalabraPdf> r;
  // The anchors keep the legend's "(3)" apart from a box's "3)" and from words such as "(en".
  static const QRegularExpression columna("^\\((\\d+)\\)$");
  for (const auto& p : prueba::PalabrasPdf(ruta))
    if (columna.match(p.texto).hasMatch()) r.push_back(p);
  return r;
}

TEST_F(Toma, OnTheFamilySheetFieldsOfOneListShareItsNumberAndTheLegendHoldsItOnce) {
  const DocumentoPdf d = Hoja(1);
  auto familia = Formulario(0);
  // The distinct lists of the form's fields, and how many fields carry one.
  std::set<QString> listas;
  int conLista = 0;
  for (const QLineEdit* c : CamposFormulario(*familia)) {
    // The first five characters of the tag are skipped, then six more stand before the list: "LA1
    // ****05Sí|S" gives "****05Sí|S" and then the list "Sí|S". A field without a list has "@"
    // there, or nothing after the six.
    const QString espec = TagCampo(*c).mid(5);
    if (espec.size() > 6 && !espec.startsWith('@')) {
      listas.insert(espec.mid(6));
      ++conLista;
    }
  }
  ASSERT_GT(conLista, int(listas.size())) << "some fields share a list";
  const auto columnas = Columnas(rutas[0]);
  // The legend has room for kListas columns, so a form with more distinct lists than that shows
  // only so many.
  EXPECT_EQ(int(columnas.size()), std::min<int>(LeyendaToma::kListas, int(listas.size())));
  std::set<QString> vistas;
  for (const auto& c : columnas) EXPECT_TRUE(vistas.insert(c.texto).second) << "once: " << c.texto.toStdString();
  // Every box number names a column of the legend.
  static const QRegularExpression numero("^(\\d+)\\)$");
  int numeros = 0;
  for (const auto& p : prueba::PalabrasPdf(rutas[0]))
    if (const auto m = numero.match(p.texto); m.hasMatch()) {
      ++numeros;
      EXPECT_TRUE(vistas.count("(" + m.captured(1) + ")")) << p.texto.toStdString();
    }
  // More numbered boxes than columns means that at least two boxes share a number, which is the
  // point of the test.
  EXPECT_GT(numeros, int(columnas.size()));
}

TEST(LeyendaToma, NumbersListsInOrderOfFirstAppearanceAndKeepsTheirTextsAsPrinted) {
  LeyendaToma l;
  const QString largo = QString(40, 'x');
  EXPECT_EQ(l.Numero("Sí|S|No|N"), 0);
  // A list alternates text and code, separated by bars, and only the texts are printed. The blank
  // text becomes "(en blanco)" and the one of 40 characters is cut to 34.
  EXPECT_EQ(l.Numero(" |0|Uno|1|" + largo + "|2"), 1);
  EXPECT_EQ(l.Numero("Sí|S|No|N"), 0) << "a list met again keeps its number";
  EXPECT_EQ(l.Listas(), 2);
  EXPECT_EQ(l.Textos(0), QStringList({"Sí", "No"}));
  EXPECT_EQ(l.Textos(1), QStringList({"(en blanco)", "Uno", QString(34, 'x')}));
  // The width follows the longest text as printed, 80 twips a character plus 100: "Sí" gives 260,
  // and the text cut to 34 characters gives 34 * 80 + 100 = 2820.
  EXPECT_EQ(l.AnchoColumna(0), 2 * 80 + 100);
  EXPECT_EQ(l.AnchoColumna(1), 2820);
  QString muchos;
  // Thirty texts go in, T0 to T29, and the first 25 are kept, so the last one is T24.
  for (int i = 0; i < 30; ++i) muchos += QString("T%1|%1|").arg(i);
  EXPECT_EQ(l.Numero(muchos), 2);
  EXPECT_EQ(l.Textos(2).size(), 25);
  EXPECT_EQ(l.Textos(2).last(), "T24");
  // Lists 0, 1 and 2 are already held; these five take numbers 3 to 7 and fill the eight places.
  for (int i = 3; i < 8; ++i) EXPECT_EQ(l.Numero(QString("L%1|1").arg(i)), i);
  EXPECT_EQ(l.Numero("Nueve|9"), -1) << "the ninth list has no room";
  EXPECT_EQ(l.Numero(" |0|Uno|1|" + largo + "|2"), 1) << "the ones held keep their numbers";
}

// A bare form of fields laid out by the test, each with its list.
class FormularioSuelto : public QWidget {
 public:
  explicit FormularioSuelto(const QString& nombre) {
    setObjectName(nombre);
    setWindowTitle("Hoja de prueba");
    resize(840, 580);
  }
  QLineEdit* Campo(int i, const QString& lista, int x, int y) {
    auto* c = new QLineEdit(this);
    c->setObjectName("Cmp_" + QString::number(i));
    c->setGeometry(x, y, 80, 20);
    // Builds the same layout that the family test takes apart: five characters, six more, then the
    // list, or "@" alone for a field without one. The form owns the field, so the caller may add
    // properties to it but must not delete it.
    c->setProperty(kPropTag, "LA1  " + (lista.isEmpty() ? QString("@") : "****05" + lista));
    return c;
  }
  QLabel* Rotulo(const QString& texto, int x, int y) {
    auto* l = new QLabel(texto, this);
    l->setGeometry(x, y, 120, 20);
    return l;
  }
};

TEST_F(Toma, TheLegendPrintsBlankTextsCutTextsInTheirColumnsAndAllEightLists) {
  FormularioSuelto f("Suelto");
  f.Campo(0, " |0|Corta|1", 200, 100);
  f.Campo(1, "Una descripcion mucho mas larga que treinta y cuatro|A|B|B", 200, 130);
  // Six more lists, numbers 2 to 7, at heights 160 to 310 so that they do not overlap the two
  // fields above. The field after them brings the ninth list, and the last has none.
  for (int i = 2; i < 8; ++i) f.Campo(i, QString("Lista%1|%1").arg(i), 200, 100 + 30 * i);
  f.Campo(8, "Novena|9", 200, 400);
  f.Campo(9, "", 200, 430);
  // Prints the form without the dialog, but with the same hook, so the job is still recorded and
  // sent to its own file.
  ImprimirHojaToma(f, antes);
  ASSERT_EQ(rutas.size(), 1);
  const QString t = LeerPdf(rutas[0]).Compacto();
  EXPECT_TRUE(t.contains("(en blanco)")) << t.toStdString();
  // The 34 characters kept end in the middle of "que". The blank after "qu" in the search makes
  // sure that the word really stops there.
  EXPECT_TRUE(t.contains("Una descripcion mucho mas larga qu ")) << t.toStdString();
  EXPECT_FALSE(t.contains("larga que")) << "cut to 34";
  EXPECT_FALSE(t.contains("Novena")) << "no room for a ninth list";
  const auto columnas = Columnas(rutas[0]);
  QStringList nombres;
  for (const auto& c : columnas) nombres << c.texto;
  EXPECT_EQ(nombres, QStringList({"(0)", "(1)", "(2)", "(3)", "(4)", "(5)", "(6)", "(7)"}));
  ASSERT_EQ(columnas.size(), 8u);
  // Column 0 holds "(en blanco)" (11 characters), column 1 the cut text (34): 980 and 2820 twips.
  EXPECT_NEAR(columnas[1].xMin - columnas[0].xMin, 980 / 20.0, 0.5);
  // There are 20 twips to a point, so the first two columns are 49 and 141 points wide.
  EXPECT_NEAR(columnas[2].xMin - columnas[1].xMin, 2820 / 20.0, 0.5);
  // The ninth list's box carries no number: numbers 0) to 7) only.
  QStringList numeros;
  for (const auto& p : prueba::PalabrasPdf(rutas[0]))
    if (QRegularExpression("^\\d+\\)$").match(p.texto).hasMatch()) numeros << p.texto;
  // Sorting makes the order of the words in the PDF irrelevant, while a number printed twice would
  // still break the comparison.
  numeros.sort();
  EXPECT_EQ(numeros, QStringList({"0)", "1)", "2)", "3)", "4)", "5)", "6)", "7)"}));
}

TEST_F(Toma, AControlMarkedOutOfTheSheetsDoesNotPrint) {
  FormularioSuelto f("Suelto");
  f.Rotulo("Rotulo impreso", 200, 100);
  f.Rotulo("Rotulo marcado", 200, 140)->setProperty(kPropQueEs, kFueraDeToma);
  // A different value in the same property does not take a control off the sheet; only
  // kFueraDeToma does.
  f.Rotulo("Otro identificador", 200, 180)->setProperty(kPropQueEs, 77);
  f.Campo(0, "Marcada|1", 340, 140)->setProperty(kPropQueEs, kFueraDeToma);
  f.Rotulo("Encima de la cabecera", 200, 20);
  ImprimirHojaToma(f, antes);
  ASSERT_EQ(rutas.size(), 1);
  const QString t = LeerPdf(rutas[0]).Compacto();
  EXPECT_TRUE(t.contains("Rotulo impreso")) << t.toStdString();
  EXPECT_TRUE(t.contains("Otro identificador"));
  EXPECT_FALSE(t.contains("Rotulo marcado"));
  EXPECT_FALSE(t.contains("Marcada")) << "a marked field's list is not numbered either";
  EXPECT_FALSE(t.contains("Encima")) << "above the header's rule";
}

TEST_F(Toma, TheRegionalSheetPrintsTheChosenCommunitysFrameOnly) {
  const DocumentoPdf d = Hoja(12, "9");
  EXPECT_EQ(trabajos, QStringList({"DedAuto"}));
  EntradaDatos entrada(puerto);
  entrada.Cargar();
  FijarTexto(*entrada.Cmp(29), "09");
  auto f = Formulario(11);
  const QString t = SinBlancos(d.texto);
  const QStringList propios = Rotulos(*f, [](const QLabel& l) { return Dentro(l, "FrAuto_9"); });
  ASSERT_GT(propios.size(), 3);
  for (const QString& r : propios) EXPECT_TRUE(t.contains(SinBlancos(r))) << r.toStdString();
  // Another community's captions, where no caption printed holds them.
  const QStringList impresos = Rotulos(*f, [](const QLabel& l) {
    return Dentro(l, "FrAuto_9") || !QRegularExpression("^FrAuto_").match(l.parentWidget()->objectName()).hasMatch();
  });
  int ajenos = 0;
  for (const QString& r : Rotulos(*f, [](const QLabel& l) {
         return QRegularExpression("^FrAuto_").match(l.parentWidget()->objectName()).hasMatch() && !Dentro(l, "FrAuto_9");
       })) {
    // A foreign caption that is also part of a printed one would be found in the text anyway, so
    // its presence proves nothing and it is passed over.
    if (std::any_of(impresos.begin(), impresos.end(), [&r](const QString& p) { return SinBlancos(p).contains(SinBlancos(r)); }))
      continue;
    ++ajenos;
    EXPECT_FALSE(t.contains(SinBlancos(r))) << "another community's: " << r.toStdString();
  }
  // Shows that enough foreign captions were left to check after those skipped above.
  EXPECT_GT(ajenos, 50);
  EXPECT_TRUE(t.contains("CATALUNYA")) << "the frame's caption";
  EXPECT_TRUE(t.contains(SinBlancos("Descripción"))) << "the common fields";
}

TEST_F(Toma, Community16IsAccepted) {
  Hoja(12, "16");
  EXPECT_EQ(trabajos, QStringList({"DedAuto"}));
  EXPECT_TRUE(SinBlancos(LeerPdf(rutas[0]).texto).contains("LARIOJA"));
}

TEST_F(Toma, TheGeneralDeductionsSheetPrintsItsFirstClassPanelAndItsTitleInBold) {
  const DocumentoPdf d = Hoja(11);
  auto f = Formulario(10);
  const QString t = SinBlancos(d.texto);
  const QStringList panel = Rotulos(*f, [](const QLabel& l) { return l.parentWidget()->objectName() == "PcClase_0"; });
  ASSERT_GT(panel.size(), 3);
  for (const QString& r : panel) EXPECT_TRUE(t.contains(SinBlancos(r))) << r.toStdString();
  EXPECT_FALSE(t.contains(SinBlancos("Impuesto extranjero"))) << "another class's panel";
  EXPECT_TRUE(prueba::FuentesPdf(rutas[0]).filter("Bold").size() > 0) << "the panel's title";
  // The title must not be drawn both as an ordinary caption and as the bold heading.
  EXPECT_EQ(d.Compacto().count("Inversión vivienda habitual"), 1) << "the title once, bold";
  // Its rule at 8100, 700 twips above a plain section sheet's: the legend starts that much higher.
  const auto propia = Columnas(rutas[0]);
  trabajos.clear();
  rutas.clear();
  // The second sheet needs a clean start: Hoja() expects a single file, and with box 11 still
  // ticked two sheets would be printed.
  dialogo->ChOp(11)->setChecked(false);
  Hoja(10);
  const auto plana = Columnas(rutas[0]);
  ASSERT_FALSE(propia.empty());
  ASSERT_FALSE(plana.empty());
  // Heights grow downwards on the page, so the plain sheet's legend has the larger value, by 700 /
  // 20 = 35 points.
  EXPECT_NEAR(plana[0].yMin - propia[0].yMin, 700 / 20.0, 0.5);
  EXPECT_TRUE(prueba::FuentesPdf(rutas[0]).filter("Bold").isEmpty());
}

TEST_F(Toma, EverySectionPrintsItsSheet) {
  dialogo->Cmp(1)->setText("1");
  for (int i = 0; i < TomaDeDatos::kCasillas; ++i) dialogo->ChOp(i)->setChecked(true);
  // Box 12 is among those ticked, so the run needs a valid community; the 0 that the dialog opens
  // with would be refused.
  dialogo->Cmp(1)->setText("1");
  Imprimir();
  EXPECT_EQ(trabajos, QStringList({"EntradaDatos", "MiembrosUF", "Trabajo", "Inmobiliario", "Mobiliario", "Directa",
                                   "Modulos", "Agrarias", "TransFis", "IncrePat", "Reducciones", "DedCuota", "DedAuto",
                                   "OtrosDatos", "Pendientes"}));
  for (const QString& r : rutas) {
    const DocumentoPdf d = LeerPdf(r);
    EXPECT_EQ(d.paginas, 1) << r.toStdString();
    EXPECT_FALSE(SinBlancos(d.texto).contains("SALIR")) << r.toStdString();
  }
}

TEST_F(Toma, MainMenuEntry14OpensTheDialog) {
  Guion guion;
  bool visto = false;
  guion.Formulario("TomaDeDatos", [&](QDialog& d) {
    // The checks in this function run only if the dialog opens, so the flag is what makes the test
    // fail when it does not.
    visto = true;
    EXPECT_EQ(d.windowTitle(), "Toma Previa de Datos");
  });
  AbrirTomaDeDatos(puerto.formularios);
  EXPECT_TRUE(visto);
}

}  // namespace
}  // namespace vex
