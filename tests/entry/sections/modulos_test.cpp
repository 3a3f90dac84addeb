// The business-modules form: the heading looked up in the legal table, each module's yield as
// the units are typed, the staff and tables dialogs, its checks, and the declaration columns a
// saved row derives.
#include <QLabel>
#include <algorithm>
#include <QTest>

#include "calc/core/ley.h"
#include "editions/catalogo/catalogo.h"
#include "editions/edicion.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/validacion.h"
#include "entry/sections/modulos.h"
#include "platform/base/texto_es.h"
#include "shell/bases_datos.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

using Columnas = std::vector<std::pair<QString, jet::Valor>>;
// The change question is kept in one place because several tests script an answer to it.
const QString kCambio = "El epígrafe ha cambiado. ¿Desea inicializar los campos?";

// The module rules of the law for the edition's own year. The result of LeyDeEjercicio is
// dereferenced directly, so the edition's year must have a law.
const LeyEntradaModulos& L() { return LeyDeEjercicio(EdicionActual().ejercicio)->entradaModulos; }

// Fixture for the form on a table holding one row or none. Fields are reached by index, and the
// seven modules lie in four parallel runs: module n has its definition in field 6+n, its units in
// 13+n, its unit yield in 20+n and its yield in 27+n. Module 2, for instance, is fields 8, 15, 22
// and 29.
class ModulosPrueba : public prueba::BaseSeccion {
 protected:
  // The form on one row of the table with these columns (none: asked to create one).
  FormularioMnt& ConFila(const Columnas& columnas, bool fila = true) {
    // Emptying the table first lets a test call this once per case in a loop, with no row of the
    // previous case left over.
    BDRenta.Execute("DELETE FROM [Actividades Estimacion Objetiva]");
    if (fila) {
      jet::Recordset rs = BDRenta.OpenRecordset("Actividades Estimacion Objetiva", jet::dbOpenTable);
      rs.AddNew();
      rs.SetField("Codigo", kCodigo);
      // The defaults go in before the test's columns, so a value given by the test replaces the
      // default. In the other order the defaults could overwrite it.
      IniCamposRegistro(rs);
      for (const auto& c : columnas) rs.SetField(c.first, c.second);
      rs.Update();
    }
    // Section 5 is the modules form, which is what makes the cast in M() valid.
    return AbrirSeccion(5);
  }
  // A new row, as the first activation of an empty table offers.
  FormularioMnt& Nueva() {
    // The script has to exist before the form opens, because the question about creating a row
    // comes up during opening. The Pendiente check afterwards proves that it was really asked.
    prueba::Guion g;
    g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
    FormularioMnt& f = ConFila({}, false);
    EXPECT_FALSE(g.Pendiente());
    return f;
  }
  // Valid just while seccion holds the open form. After seccion.reset() a test has to open the
  // section again before it uses M(), T() or C().
  Modulos& M() { return static_cast<Modulos&>(*seccion); }
  QString T(int i) { return C(i).text(); }
  // isHidden tells whether the control itself was hidden. isVisible would also be false when a
  // parent window is not on screen.
  bool Visible(const char* nombre) { return !Control(nombre).isHidden(); }
  // Heading typed into field 0 and Enter, answering the change question.
  void Teclear(const QString& epigrafe, int respuesta = rb::Si) {
    prueba::Guion g;
    // A negative answer scripts no message at all, for headings that are expected to pass without
    // the change question.
    if (respuesta >= 0) g.Mensaje(kCambio, respuesta);
    C(0).setFocus();
    FijarTexto(C(0), epigrafe);
    QTest::keyClick(&C(0), Qt::Key_Return);
    EXPECT_FALSE(g.Pendiente());
  }
  // The row as saving the form left it.
  jet::Recordset Guardada(const Columnas& columnas) {
    // The form saves the row it was opened on, so the columns given here are the input and the
    // returned recordset holds what the save derived from them.
    ConFila(columnas);
    // Nothing has been typed, so the row is marked as changed by hand to give the save something
    // to do. The flag being off after LbOp_Click(2) is the sign that the save went through.
    MarcarModificado(*seccion, true);
    seccion->LbOp_Click(2);
    EXPECT_FALSE(RegistroModificado(*seccion)) << "saved";
    // The form is closed before the query, so the values checked are those in the table and not
    // those still on the screen.
    seccion.reset();
    return BDRenta.OpenRecordset("SELECT * FROM [Actividades Estimacion Objetiva] WHERE Codigo = ?", jet::dbOpenSnapshot,
                                 0, {QString(kCodigo)});
  }
};

// Follows one new row through a refused heading, the same heading accepted, the same heading again
// and then a different one. The steps build on each other: the question depends on the heading
// remembered from the step before.
TEST_F(ModulosPrueba, ANewHeadingAsksAndFillsTheModulesFromTheLegalTable) {
  Nueva();
  EXPECT_EQ(T(0), "") << "a new row has no heading";
  EXPECT_FALSE(Visible("ImRegulaEspe"));
  EXPECT_TRUE(Visible("ImRegula"));
  // No: the empty heading comes back, nothing filled.
  Teclear("6442", rb::No);
  EXPECT_EQ(T(0), "");
  // Field 7 is module 1's definition. It stays blank after a No, which shows that the refusal
  // comes before any filling.
  EXPECT_EQ(T(7).trimmed(), "");
  EXPECT_EQ(M().EpigrafeRecordado(), "");
  // Yes: description, definitions and unit yields; units cleared; the staff heading's picture.
  FijarTexto(C(2), "50");
  Teclear("6442");
  EXPECT_EQ(T(0), "6442");
  EXPECT_EQ(T(4).trimmed(), "DESPACHOS DE PAN, PANES ESPECIALES Y BOLLERIA");
  EXPECT_EQ(T(7).trimmed(), "P.ASALARIADO FABRICACION");
  EXPECT_EQ(T(13).trimmed(), "SUPERFICIE DEL HORNO");
  EXPECT_EQ(T(21), "6.134,85");
  EXPECT_EQ(T(27), "629,86");
  // Fields 14 to 20 are the units of the seven modules. Accepting a heading sets them to zero,
  // since units typed for another heading's modules would count something else.
  for (int i = 14; i <= 20; ++i) EXPECT_EQ(T(i), "0,00") << i;
  EXPECT_EQ(T(2), "0,00") << "the participation starts afresh";
  EXPECT_EQ(T(38), "No inicio");
  EXPECT_TRUE(Visible("ImRegulaEspe"));
  EXPECT_FALSE(Visible("Mesas"));
  // Queued events run first, so a focus change that the form has posted is done before the focus
  // is read.
  QCoreApplication::processEvents();
  EXPECT_NE(seccion->focusWidget(), &C(0)) << "Enter moved on";
  // The same heading again asks nothing and keeps the units, the yields following them.
  FijarTexto(C(16), "2");
  Teclear("6442", -1);
  EXPECT_EQ(T(16), "2");
  // Field 30 is module 3's yield: 2 units at 14.266,34 each make 28.532,68. Entering the same
  // heading again recalculates the yields without clearing the units.
  EXPECT_EQ(T(30), "28.532,68");
  // A table heading shows the tables picture.
  Teclear("6731");
  EXPECT_TRUE(Visible("Mesas"));
  EXPECT_FALSE(Visible("ImRegulaEspe"));
}

// The two refusals differ in what they leave in the field. An unknown heading stays there,
// trimmed, to be corrected, while a blank one is replaced by the remembered 722. Both keep the
// focus on field 0.
TEST_F(ModulosPrueba, AHeadingMissingOrEmptyIsRefused) {
  ConFila({{"Epigrafe", 722}});
  EXPECT_EQ(M().EpigrafeRecordado(), "722");
  {
    prueba::Guion g;
    g.Mensaje("El epígrafe 99999 no existe.");
    C(0).setFocus();
    FijarTexto(C(0), " 99999 ");
    QTest::keyClick(&C(0), Qt::Key_Return);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(Enfocado(), &C(0)) << "the focus stays";
    EXPECT_EQ(T(0), "99999") << "written back trimmed";
  }
  {
    prueba::Guion g;
    g.Mensaje("Se ha de informar un epígrafe.");
    FijarTexto(C(0), "  ");
    QTest::keyClick(&C(0), Qt::Key_Return);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(T(0), "722") << "the remembered heading comes back";
    EXPECT_EQ(Enfocado(), &C(0));
  }
}

// A heading typed and left with Tab or a click is looked up as Enter does: one the legal rows
// do not carry (647.1, left out for want of a source) is told at once and keeps the focus; a new
// one asks and fills the modules.
TEST_F(ModulosPrueba, AHeadingLeftWithTabOrTheMouseIsLookedUp) {
  for (const bool raton : {false, true}) {
    SCOPED_TRACE(raton ? "mouse" : "Tab");
    ConFila({{"Epigrafe", 722}});
    const auto salir = [&] {
      // Field 5 serves as the place to click because leaving field 0 is all that matters here.
      // Both ways out take the focus from the heading, and that must start the same lookup as
      // Enter.
      if (raton) QTest::mouseClick(&C(5), Qt::LeftButton);
      else QTest::keyClick(&C(0), Qt::Key_Tab);
      // Handling a lost focus can post further events, such as bringing the focus back, so several
      // rounds are run before anything is checked.
      for (int k = 0; k < 8; ++k) QCoreApplication::processEvents();
    };
    {
      prueba::Guion g;
      g.Mensaje("El epígrafe 6471 no existe.");
      QTest::mouseClick(&C(0), Qt::LeftButton);
      // Selecting everything makes the typed digits replace the old heading. Without it they would
      // be added to the text already there.
      C(0).selectAll();
      QTest::keyClicks(&C(0), "6471");
      salir();
      EXPECT_FALSE(g.Pendiente());
      EXPECT_EQ(Enfocado(), &C(0)) << "back on the heading";
      EXPECT_EQ(T(0), "6471");
    }
    {
      prueba::Guion g;
      g.Mensaje(kCambio, rb::Si);
      C(0).selectAll();
      QTest::keyClicks(&C(0), "7212");
      salir();
      EXPECT_FALSE(g.Pendiente());
      EXPECT_EQ(M().EpigrafeRecordado(), "7212");
      EXPECT_EQ(T(9).trimmed(), "DISTANCIA RECORRIDA");
      EXPECT_NE(Enfocado(), &C(0));
    }
    // The heading shown, left again, asks nothing.
    prueba::Guion g;
    // The script has no message in it: 7212 is already the remembered heading, so entering the
    // field and leaving it unchanged must be silent.
    QTest::mouseClick(&C(0), Qt::LeftButton);
    salir();
    EXPECT_FALSE(g.Pendiente());
    seccion.reset();
  }
}

TEST_F(ModulosPrueba, NavigationRemembersTheHeadingAndShowsItsPicture) {
  ConFila({{"Epigrafe", 7212}});
  FilaEn("Actividades Estimacion Objetiva", "Epigrafe", "676");
  // ConFila opened the form while the table had one row. It is closed and opened again so that it
  // loads with both rows, 7212 first and 676 after it.
  seccion.reset();
  AbrirSeccion(5);
  EXPECT_EQ(M().EpigrafeRecordado(), "7212");
  EXPECT_FALSE(Visible("Mesas"));
  // Moves to the row of 676, a heading with tables. The remembered heading must follow the row
  // shown, or the next heading typed would be compared with that of another row.
  seccion->LbMov_Click(4);
  EXPECT_EQ(M().EpigrafeRecordado(), "676");
  EXPECT_TRUE(Visible("Mesas"));
  // A new row: no heading remembered, the pictures of the row shown before until one is accepted.
  seccion->LbOp_Click(3);
  EXPECT_EQ(T(0), "");
  EXPECT_EQ(M().EpigrafeRecordado(), "");
  EXPECT_TRUE(Visible("Mesas"));
  Teclear("7212");
  EXPECT_FALSE(Visible("Mesas"));
  seccion->LbMov_Click(0);
  EXPECT_EQ(M().EpigrafeRecordado(), "7212");
}

TEST_F(ModulosPrueba, ALegalTableThatCannotBeOpenedClosesTheForm) {
  // This has to come before the form is created, since the form is what tries to open LegalRenta.
  // The form is made from puerto directly and held in f, so that it can still be asked about its
  // state once it has closed.
  BDLegal = jet::Database();  // the legal database gone: LegalRenta cannot be opened
  prueba::Guion g;
  QStringList textos;
  g.Formulario("PresentarError", [&](QDialog& d) {
    // The report's labels are gathered by the start of their names and joined, so the check does
    // not depend on which of them carries the table's name.
    for (QObject* o : d.findChildren<QObject*>())
      if (o->objectName().startsWith("LbMsg")) textos << o->property("text").toString();
  });
  std::unique_ptr<FormularioMnt> f = puerto.FormularioSeccion(5);
  ASSERT_NE(f, nullptr);
  f->show();
  f->Form_Activate();
  EXPECT_FALSE(g.Pendiente()) << "the error report";
  EXPECT_TRUE(textos.join("|").contains("LegalRenta")) << textos.join("|").toStdString();
  EXPECT_TRUE(f->Descargado());
}

TEST_F(ModulosPrueba, TheHeadingSearchListsTheLegalHeadings) {
  Nueva();
  QString titulo;
  int filas = 0;
  // Answers the search in place of the user. It counts the rows offered and then picks 7212,
  // returning the key in the same form a real choice would have.
  puerto.buscar = [&](const Busqueda& b, jet::Recordset& rs) {
    titulo = b.titulo;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ++filas;
    // The counting loop has left the recordset past its last row. FindFirst puts it on the chosen
    // row, from which ClaveBusqueda builds the key.
    rs.FindFirst("Epigrafe = ?", {QString("7212")});
    return ClaveBusqueda("Legal", rs);
  };
  prueba::Guion g;
  g.Mensaje(kCambio, rb::Si);
  C(0).setFocus();
  EXPECT_TRUE(Control("ImBrw").isVisible());
  EXPECT_EQ(Control("ImBrw").toolTip(), " Ctrl+L  Lista de Ayuda ");
  QTest::keyClick(&C(0), Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(titulo, "Búsqueda de Epígrafes");
  // The count must equal the whole of LegalRenta, so a filter added to the search would fail here.
  EXPECT_EQ(filas, BDLegal.OpenRecordset("LegalRenta", jet::dbOpenTable).RecordCount());
  EXPECT_EQ(T(0), "7212");
  EXPECT_EQ(T(9).trimmed(), "DISTANCIA RECORRIDA");
  // A heading chosen from the list ends as a typed one does, with the modules filled and the focus
  // on the next field.
  EXPECT_EQ(Enfocado(), &C(1));
}

// Every module heading the legal rows carry, as the user meets it: typed key by key in the
// business-tax notation ("673.2", whose point the field drops) or chosen in the heading search.
TEST_F(ModulosPrueba, EveryHeadingOfTheLegalRowsIsAccepted) {
  QList<QPair<QString, QString>> epigrafes;  // heading, description
  for (const FilaLegal& f : CatalogoActual()->FilasLegales()) {
    if (f.tabla != "LegalRenta") continue;
    // A legal row keeps its column names and its values in two parallel lists. For a column the
    // row lacks, indexOf gives -1 and value(-1) an empty text, so such a row simply fails the
    // comparison below.
    const auto valor = [&](const char* c) { return f.valores.value(f.columnas.indexOf(c)); };
    if (valor("Moneda") == "P" && valor("Registro") == "R" && valor("Tipo") == "E")
      epigrafes << qMakePair(valor("Epigrafe"), valor("Descripcion"));
  }
  // Without these two guards an empty or badly filtered list would let the loop run zero times and
  // the test pass having checked nothing.
  ASSERT_GE(epigrafes.size(), 20);
  ASSERT_TRUE(std::any_of(epigrafes.begin(), epigrafes.end(), [](const auto& e) { return e.first == "6732"; }));
  for (const auto& [epigrafe, descripcion] : epigrafes) {
    SCOPED_TRACE(epigrafe.toStdString());
    {
      Nueva();
      prueba::Guion g;
      g.Mensaje(kCambio, rb::Si);
      C(0).setFocus();
      // The point goes after the third digit: 6732 is typed as 673.2, while a heading of three
      // digits such as 722 is typed as it is. The field then has to show the digits alone, equal
      // to the legal row's heading.
      QTest::keyClicks(&C(0), epigrafe.left(3) + (epigrafe.size() > 3 ? "." + epigrafe.mid(3) : QString()));
      EXPECT_EQ(T(0), epigrafe);
      QTest::keyClick(&C(0), Qt::Key_Return);
      EXPECT_FALSE(g.Pendiente()) << "no message but the change question";
      EXPECT_EQ(M().EpigrafeRecordado(), epigrafe);
      EXPECT_EQ(T(4).trimmed(), descripcion);
      seccion.reset();
    }
    Nueva();
    puerto.buscar = [&](const Busqueda&, jet::Recordset& rs) {
      rs.FindFirst("Epigrafe = ?", {epigrafe});
      // A heading missing from the search gives an empty key. The scripted change question then
      // stays unanswered and the Pendiente check reports it.
      return rs.NoMatch() ? QString() : ClaveBusqueda("Legal", rs);
    };
    prueba::Guion g;
    g.Mensaje(kCambio, rb::Si);
    C(0).setFocus();
    QTest::keyClick(&C(0), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(T(0), epigrafe);
    EXPECT_EQ(T(4).trimmed(), descripcion);
    seccion.reset();
  }
}

TEST_F(ModulosPrueba, UnitsGiveTheModuleYieldAndEmptyModulesTakeNoKeys) {
  ConFila({{"Epigrafe", 7212}});
  // The stored row has a heading but no definitions. Entering the same heading again brings them
  // from the legal table, and no question is expected because the heading has not changed.
  Teclear("7212", -1);
  // A heading of three modules: definitions 4 to 7 empty, their units take no key.
  EXPECT_EQ(T(10).trimmed(), "");
  // Fields 17 to 20 are the units of modules 4 to 7, which 7212 leaves undefined. A number
  // accepted there would belong to no module.
  for (int i = 17; i <= 20; ++i) {
    C(i).setFocus();
    C(i).selectAll();
    QTest::keyClick(&C(i), Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(T(i), "0,00") << i;
  }
  // A unit yield of 1.000,00 in field 22 and 2 units typed in field 15.
  FijarTexto(C(22), "1.000,00");
  C(15).setFocus();
  C(15).selectAll();
  QTest::keyClick(&C(15), Qt::Key_2);
  EXPECT_EQ(T(15), "2");
  // 2 units at 1.000,00 give 2.000,00 in module 2's yield, as soon as the key is pressed and
  // without leaving the field.
  EXPECT_EQ(T(29), "2.000,00") << "at once";
  FijarTexto(C(15), "");
  EXPECT_EQ(T(29), "0,00") << "empty units count 0";
}

// Field 47 is the answer and field 48 the amount. Answering No both disables the amount and sets
// it to zero, so that no reduction remains behind a disabled field.
TEST_F(ModulosPrueba, TheLorcaAmountFollowsItsAnswer) {
  ConFila({{"Epigrafe", 722}, {"ReduccionLorca", "Sí"}, {"ImporteLorca", Currency(300)}});
  EXPECT_TRUE(C(48).isEnabled()) << "shown with Sí";
  EXPECT_EQ(T(48), "300,00");
  FijarTexto(C(47), "No");
  EXPECT_FALSE(C(48).isEnabled());
  EXPECT_EQ(T(48), "0,00");
  FijarTexto(C(47), "Sí");
  EXPECT_TRUE(C(48).isEnabled());
}

// Tab from field to field, as the keyboard gives it (the display-only fields pass the focus on).
void TabHasta(QLineEdit& campo) {
  // The limit of 60 steps ends the search when the field cannot be reached by Tab, so the failure
  // is reported instead of looping for ever.
  for (int n = 0; n < 60 && QApplication::focusWidget() != &campo; ++n) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Fields that only display pass the focus on through further events. These must run before the
    // next Tab, or it would go to the wrong field.
    for (int k = 0; k < 8; ++k) QCoreApplication::processEvents();
  }
  // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on and
  // may report more failures.
  ASSERT_EQ(QApplication::focusWidget(), &campo) << campo.objectName().toStdString();
}

// The units are typed, whatever the heading; the dialogs open on F4 in their units field (and in
// field 40) or on their pictures, never by themselves.
TEST_F(ModulosPrueba, UnitsAreTypedAndTheDialogsOpenOnF4OrTheirPictures) {
  // What F4 does depends on the heading as well as the field. Field 17 opens the tables dialog on
  // 6731 but the calculator on 6442, and field 15 opens the staff dialog on 6442 but the
  // calculator on 6731. The mode is read from the dialog's Tag property.
  const struct {
    int epigrafe;
    int campo;            // typed into, then F4 there
    const char* dialogo;  // what F4 opens; none: the calculator
    const char* modo;
  } casos[] = {{6731, 14, "RegulaPerAsa", "1"}, {6731, 17, "RegulaMesas", nullptr}, {6731, 15, nullptr, nullptr},
               {6442, 14, "RegulaPerAsa", "1"}, {6442, 15, "RegulaPerAsa", "3"},     {6442, 17, nullptr, nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.epigrafe) + " " + std::to_string(c.campo));
    ConFila({{"Epigrafe", c.epigrafe}});
    Teclear(QString::number(c.epigrafe), -1);  // the legal module definitions shown again
    C(5).setFocus();
    TabHasta(C(c.campo));
    {
      // An empty script: typing 25 must open nothing, even in fields whose F4 has a dialog.
      prueba::Guion g;  // no window may open
      QTest::keyClicks(&C(c.campo), "25");
      for (int k = 0; k < 8; ++k) QCoreApplication::processEvents();
      EXPECT_FALSE(g.Pendiente());
    }
    EXPECT_EQ(T(c.campo), "25") << "typed";
    EXPECT_EQ(Enfocado(), &C(c.campo));
    int calculadoras = 0;
    // Counts the calls and returns no number, as if the calculator had been closed without a
    // result.
    puerto.calculadora = [&](const QString&) {
      ++calculadoras;
      return std::optional<QString>();
    };
    prueba::Guion g;
    if (c.dialogo)
      g.Formulario(c.dialogo, [&](QDialog& d) {
        if (c.modo) EXPECT_EQ(d.property("Tag").toString(), c.modo);
        static_cast<DialogoDetalle&>(d).CmOp_Click(0);
      });
    QTest::keyClick(&C(c.campo), Qt::Key_F4);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(calculadoras, c.dialogo ? 0 : 1);
    // The function holds a reference to calculadoras, which ends with this pass of the loop, so it
    // must not stay installed.
    puerto.calculadora = nullptr;
    seccion.reset();
  }
  // F4 in field 40 and the pictures.
  const struct {
    // The same dialog gets a different mode from each way in. On 6442 module 1's picture gives
    // mode 2 and the special picture mode 3, while F4 in field 14, tested above, gives mode 1. On
    // 722 the picture and F4 in field 40 both give mode 1.
    int epigrafe;
    const char* control;  // a picture, or none for F4 in field 40
    const char* dialogo;
    const char* modo;
  } pedidos[] = {{722, nullptr, "RegulaPerAsa", "1"},      {722, "ImRegula", "RegulaPerAsa", "1"},
                 {6442, "ImRegula", "RegulaPerAsa", "2"},   {6442, "ImRegulaEspe", "RegulaPerAsa", "3"},
                 {6731, "Mesas", "RegulaMesas", nullptr}};
  for (const auto& p : pedidos) {
    SCOPED_TRACE(std::to_string(p.epigrafe) + " " + (p.control ? p.control : "F4"));
    ConFila({{"Epigrafe", p.epigrafe}});
    prueba::Guion g;
    g.Formulario(p.dialogo, [&](QDialog& d) {
      if (p.modo) EXPECT_EQ(d.property("Tag").toString(), p.modo);
      static_cast<DialogoDetalle&>(d).CmOp_Click(0);
    });
    if (p.control) {
      Pulsar(p.control);
    } else {
      C(40).setFocus();
      QTest::keyClick(&C(40), Qt::Key_F4);
    }
    EXPECT_FALSE(g.Pendiente());
    seccion.reset();
  }
}

// ---- The staff dialog ----

class RegulaPerAsaPrueba : public ModulosPrueba {
 protected:
  // Opens the dialog in that mode with the dialog's texts, then accepts it.
  void Abrir(int modo, const std::vector<std::pair<int, QString>>& textos, QString& unidades, QString& incentivo,
             bool aceptar = true) {
    prueba::Guion g;
    // The actions are registered before the dialog is called, because they run while it is open.
    // Both labels are read before the closing click and handed out through the reference
    // parameters, for the caller to compare afterwards.
    g.Formulario("RegulaPerAsa", [&](QDialog& d) {
      auto& r = static_cast<RegulaPerAsa&>(d);
      for (const auto& t : textos) FijarTexto(*r.Cmp(t.first), t.second);
      unidades = r.findChild<QLabel*>("LbPerAsaAct")->text();
      incentivo = r.findChild<QLabel*>("LbIncen")->text();
      // Button 1 accepts the dialog and button 0 cancels it.
      r.CmOp_Click(aceptar ? 1 : 0);
    });
    M().LlamarRegularizacion(modo);
    EXPECT_FALSE(g.Pendiente());
  }
};

// Units are split into bands, and each part takes its own band's rate: 0,10 for the first unit,
// 0,15 up to 3, 0,20 up to 5, 0,25 up to 8 and 0,30 beyond. For 10 units that is 0,10 + 0,30 +
// 0,40 + 0,75 + 0,60 = 2,15. The tolerance absorbs the rounding of doubles.
TEST_F(RegulaPerAsaPrueba, TheScaleAddsEachBandAtItsRate) {
  const struct {
    double unidades, escala;
  } casos[] = {{0, 0}, {0.5, 0.05}, {1, 0.1}, {2, 0.25}, {3, 0.4}, {5, 0.8}, {8, 1.55}, {10, 2.15}};
  for (const auto& c : casos) EXPECT_NEAR(RegulaPerAsa::AplicarEscala(L(), c.unidades), c.escala, 1e-12) << c.unidades;
}

// Units are hours over the agreed hours of field 7, with field 2's hours counted at 60 % and field
// 4's at 40 %. The incentive is the unit yield times 0,4 per unit gained over field 6, plus the
// scale on the remaining units. For 2700 hours, 2700/1800 = 1,5 units, all gained, so 1,5 × 0,4 ×
// 1000 = 600,00. With 2 units and none gained, the scale gives 0,25 × 1000 = 250,00.
TEST_F(RegulaPerAsaPrueba, HoursGiveStaffUnitsAndTheIncentive) {
  const struct {
    const char* nombre;
    std::vector<std::pair<int, QString>> textos;
    const char* unidades;
    const char* incentivo;
  } casos[] = {
      {"grown staff", {{0, "2700"}, {7, "1800"}, {6, "0"}, {8, "1000"}}, "1,5", "600,00"},
      {"no increase", {{0, "3600"}, {7, "1800"}, {6, "2"}, {8, "1000"}}, "2", "250,00"},
      {"under 19, truncated", {{0, "0"}, {2, "1000"}, {7, "1800"}, {8, "0"}}, "0,33", "0,00"},
      {"training contracts", {{4, "1800"}, {7, "1800"}, {8, "1000"}}, "0,4", "160,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ConFila({{"Epigrafe", 722}});
    QString unidades, incentivo;
    Abrir(1, c.textos, unidades, incentivo);
    EXPECT_EQ(unidades, c.unidades);
    EXPECT_EQ(incentivo, c.incentivo);
    // The dialog shows 1,5 where the form shows 1,50, so the expected text is put through the
    // form's own number format first.
    EXPECT_EQ(T(14), FormatoNumero(NumeroTecleado(c.unidades).value(), u"#,##0.00")) << "module 1's units";
    EXPECT_EQ(T(40), c.incentivo);
    EXPECT_TRUE(RegistroModificado(*seccion)) << "accepting marks the row changed";
    seccion.reset();
  }
}

// The hours make a full round trip: from the dialog to the form's hidden fields, from there to the
// saved row, and back into the dialog when the section is opened again.
TEST_F(RegulaPerAsaPrueba, OpensFromTheRowsHoursAndWritesThemBack) {
  ConFila({{"Epigrafe", 722}, {"Precio1", Currency(1000)}});
  QString unidades, incentivo;
  // No stored hours: 1800 agreed hours.
  {
    prueba::Guion g;
    g.Formulario("RegulaPerAsa", [&](QDialog& d) {
      auto& r = static_cast<RegulaPerAsa&>(d);
      EXPECT_EQ(r.Cmp(7)->text(), "1800");
      EXPECT_EQ(r.Cmp(8)->text(), "1000") << "the unit yield of field 21";
      FijarTexto(*r.Cmp(0), "3600");
      FijarTexto(*r.Cmp(2), "900");
      r.CmOp_Click(1);
    });
    M().LlamarRegularizacion(1);
    EXPECT_FALSE(g.Pendiente());
  }
  // 3600/1800 gives 2 units, and 900 hours at 60 % are 540/1800 = 0,30 more. At 1000 per unit the
  // module yields 2.300,00.
  EXPECT_EQ(T(14), "2,30");
  EXPECT_EQ(T(28), "2.300,00") << "the module's yield follows the units";
  EXPECT_EQ(Enfocado(), &C(15));
  // Fields 55, 56 and 59 carry the dialog's hours to the row. If they were not filled, the
  // reopened dialog could show the units' total but not the hours behind it.
  EXPECT_EQ(NumeroTecleado(T(55)).value(), Currency(3600));
  EXPECT_EQ(NumeroTecleado(T(56)).value(), Currency(900));
  EXPECT_EQ(NumeroTecleado(T(59)).value(), Currency(1800));
  seccion->LbOp_Click(2);
  seccion.reset();
  // Opened again from the saved row.
  AbrirSeccion(5);
  prueba::Guion g;
  g.Formulario("RegulaPerAsa", [&](QDialog& d) {
    auto& r = static_cast<RegulaPerAsa&>(d);
    EXPECT_EQ(r.Cmp(0)->text(), "3600");
    EXPECT_EQ(r.Cmp(2)->text(), "900");
    EXPECT_EQ(r.Cmp(7)->text(), "1800");
    EXPECT_EQ(r.findChild<QLabel*>("LbPerAsaAct")->text(), "2,3");
    r.CmOp_Click(0);
  });
  M().LlamarRegularizacion(1);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_FALSE(RegistroModificado(*seccion)) << "cancel writes nothing";
}

// The incentive takes both staff modules together. Module 1 has 2 units at 1.000 and had 1 the
// year before; module 2 has 1800/1800 = 1 unit at 500 and had 1. One unit gained gives 0,40 and
// the scale on the other two gives 0,25, so 0,65 in all. The mean yield is 2.500/3 = 833,33, and
// 0,65 of it is 541,67.
TEST_F(RegulaPerAsaPrueba, TheSecondStaffModuleSharesTheIncentive) {
  ConFila({{"Epigrafe", 6442}, {"NumeroUnidades1", Currency(2)}, {"ANumPerAnoAnteriorMod1", Currency(1)}});
  Teclear("6442", -1);
  FijarTexto(C(14), "2");
  FijarTexto(C(21), "1.000,00");
  FijarTexto(C(22), "500,00");
  // Field 58 is module 1's staff of the year before. It is set by hand because this test opens the
  // dialog for module 2 alone.
  FijarTexto(C(58), "1");
  ASSERT_TRUE(Visible("ImRegulaEspe"));
  QString unidades, incentivo;
  {
    prueba::Guion g;
    g.Formulario("RegulaPerAsa", [&](QDialog& d) {
      auto& r = static_cast<RegulaPerAsa&>(d);
      EXPECT_EQ(d.property("Tag").toString(), "3");
      EXPECT_EQ(r.Cmp(8)->text(), "500") << "module 2's unit yield";
      FijarTexto(*r.Cmp(0), "1800");
      FijarTexto(*r.Cmp(7), "1800");
      FijarTexto(*r.Cmp(6), "1");
      incentivo = r.findChild<QLabel*>("LbIncen")->text();
      r.CmOp_Click(1);
    });
    C(15).setFocus();
    QTest::keyClick(&C(15), Qt::Key_F4);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(incentivo, "541,67");
  EXPECT_EQ(T(15), "1,00");
  EXPECT_EQ(T(40), "541,67");
  EXPECT_EQ(T(29), "500,00");
  EXPECT_EQ(NumeroTecleado(T(60)).value(), Currency(1800)) << "module 2's hidden hours";
  // The picture of module 1 opens mode 2 on a staff heading.
  prueba::Guion g;
  g.Formulario("RegulaPerAsa", [&](QDialog& d) {
    EXPECT_EQ(d.property("Tag").toString(), "2");
    static_cast<DialogoDetalle&>(d).CmOp_Click(0);
  });
  Pulsar("ImRegula");
  EXPECT_FALSE(g.Pendiente());
}

// With no units in either staff module there is nothing to take a mean yield from. The result has
// to be a plain 0,00 and not a division by zero.
TEST_F(RegulaPerAsaPrueba, NoStaffAtAllGivesNoIncentive) {
  ConFila({{"Epigrafe", 6442}});
  QString unidades, incentivo;
  Abrir(2, {{0, "0"}, {7, "1800"}}, unidades, incentivo);
  EXPECT_EQ(incentivo, "0,00");
  EXPECT_EQ(T(40), "0,00");
}

// ---- The tables dialog ----

TEST_F(ModulosPrueba, SeatsTablesAndDaysGiveTableUnits) {
  // Units are seats / 4 × tables × days / 365. Five tables of 8 over 180 days give 2 × 5 × 180/365
  // = 4,93. Zero days count as the whole year, so 3 tables of 4 stay at 3,00, and zero seats give
  // zero units.
  const struct {
    int capacidad, mesas, dias;
    const char* unidades;
  } casos[] = {{8, 5, 365, "10,00"}, {8, 5, 180, "4,93"}, {4, 3, 0, "3,00"}, {6, 1, 100, "0,41"}, {0, 5, 365, "0,00"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dias);
    ConFila({{"Epigrafe", 6714}});
    QString unidades;
    prueba::Guion g;
    g.Formulario("RegulaMesas", [&](QDialog& d) {
      auto& r = static_cast<RegulaMesas&>(d);
      EXPECT_EQ(r.Cmp(2)->text(), "365") << "no days stored: the year";
      FijarTexto(*r.Cmp(0), QString::number(c.capacidad));
      FijarTexto(*r.Cmp(1), QString::number(c.mesas));
      FijarTexto(*r.Cmp(2), QString::number(c.dias));
      unidades = r.TextoUnidades();
      r.CmOp_Click(1);
    });
    Pulsar("Mesas");
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(unidades, c.unidades);
    EXPECT_EQ(T(17), c.unidades);
    // Besides the units, the capacity is kept in its own field, 65. The check for a missing
    // breakdown of the tables depends on it.
    EXPECT_EQ(T(65), QString::number(c.capacidad));
    EXPECT_EQ(Enfocado(), &C(17));
    EXPECT_TRUE(RegistroModificado(*seccion));
    seccion.reset();
  }
}

TEST_F(ModulosPrueba, TheTablesDialogOpensWithTheActivityDays) {
  ConFila({{"Epigrafe", 6714}, {"NumDiasAct", 200}, {"CapacidadMesas", 4}, {"NumeroMesas", 2}});
  prueba::Guion g;
  g.Formulario("RegulaMesas", [&](QDialog& d) {
    auto& r = static_cast<RegulaMesas&>(d);
    EXPECT_EQ(r.Cmp(0)->text(), "4");
    EXPECT_EQ(r.Cmp(1)->text(), "2");
    EXPECT_EQ(r.Cmp(2)->text(), "200");
    // 4/4 × 2 × 200/365 is 1,0958. The units are cut to two decimals, not rounded, so the result
    // is 1,09 and not 1,10.
    EXPECT_EQ(r.TextoUnidades(), "1,09");
    r.CmOp_Click(0);
  });
  Pulsar("Mesas");
  EXPECT_FALSE(g.Pendiente());
}

// ---- Checks ----

TEST_F(ModulosPrueba, Checks) {
  const QString mesas = "Debe informar el desglose de las mesas (Capacidad, numero de mesas y dias)";
  // Each case gives the fields to type, the findings expected and the field that gets the focus,
  // which is that of the first finding; 0 goes with no findings. Units in field 17 ask for a
  // breakdown just on a heading with tables: 6714 needs it and 722 does not. With a 50 % share
  // even 6714 is let through without it.
  const struct {
    const char* nombre;
    int epigrafe;
    std::vector<std::pair<int, const char*>> textos;
    QStringList hallazgos;
    int foco;
  } casos[] = {
      {"100 % is accepted", 722, {{2, "100"}, {3, "B12345678"}, {52, "10"}}, {}, 0},
      {"100,01 % is not", 722, {{2, "100,01"}, {3, "B12345678"}, {52, "10"}}, {MsgRango99_99("% de participación")}, 2},
      {"attribution without entity or yield", 722, {{2, "50"}, {44, "1"}},
       {"Debe informar el NIF o el ID No residente de la atribución de rentas",
        "Debe informar el Rdto. neto de la atribución de rentas",
        "Los ingresos a cuenta se deben informar en el apartado de Atribuciones de rentas"}, 3},
      {"attributed amounts without a share", 722, {{54, "5"}},
       {"Los pagos fraccionados no pueden estar informados porque no existe % Participación"}, 54},
      {"an index above 10", 722, {{36, "10,5"}}, {MsgRango9_99("Índice pequeña dimensión")}, 36},
      {"tables without their breakdown", 6714, {{17, "3"}}, {mesas}, 17},
      {"tables with their breakdown", 6714, {{17, "3"}, {65, "4"}}, {}, 0},
      {"units of module 4 of another heading", 722, {{17, "3"}}, {}, 0},
      {"tables in an attribution", 6714, {{2, "50"}, {3, "B12345678"}, {52, "10"}, {17, "3"}}, {}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ConFila({{"Epigrafe", c.epigrafe}});
    for (const auto& t : c.textos) FijarTexto(C(t.first), QString::fromUtf8(t.second));
    ComprobarReglas(c.hallazgos, c.foco);
    seccion.reset();
  }
  Nueva();
  // A new row has no heading at all, so this rule is tried on its own, outside the table of cases.
  ComprobarReglas({"Informar el epígrafe."}, 0, 1);
}

// ---- Derived columns ----

TEST(AnualizarUnidades, FindsTheFullYearValueAndAlwaysEnds) {
  // The search looks for the full-year figure which, times days and over base, cut to cents,
  // reaches the units. For 1 unit in 182 days, 2,00 gives 0,99 and falls short, while 2,01 gives
  // 1,00. A base of 36500 is 365 × 100, for units counted in hundreds: 2 units over a whole year
  // become 200.
  const struct {
    double valor;
    int base;
    double unidades;
    int dias;
    double esperado;
  } casos[] = {
      {1, 365, 1, 182, 2.01},       {3, 365, 3, 200, 5.48},        {200, 36500, 2, 182, 401.10},
      {200, 36500, 2, 365, 200.00}, {1, 365, 1, 365, 1.00},        {5, 365, 5, 1, 1825.00},
  };
  for (const auto& c : casos)
    EXPECT_EQ(AnualizarUnidades(Currency::DesdeDouble(c.valor), c.base, Currency::DesdeDouble(c.unidades), c.dias, 365),
              Currency::DesdeDouble(c.esperado))
        << c.dias;
  // More days than the year's, or units no cent gives back: the search still ends, on the first
  // candidate that reaches the units.
  const Currency largo = AnualizarUnidades(Currency(1), 365, Currency(1), 999, 365);
  // 365/999 is 0,3654, so 0,36 falls short and 0,37 is the first value in cents to reach one unit.
  EXPECT_EQ(largo, Currency::DesdeDouble(0.37));
  // 1,005 has more decimals than a cent can match, so a search for equality would not end. 2,02
  // gives 1,0072, cut to 1,00 and too low; 2,03 gives 1,0122, cut to 1,01, which passes it.
  const Currency fino = AnualizarUnidades(Currency::DesdeDouble(1.005), 365, Currency::DesdeDouble(1.005), 182, 365);
  EXPECT_EQ(fino, Currency::DesdeDouble(2.03));
}

class DerivadosModulosPrueba : public ModulosPrueba {
 protected:
  // One saved row: the columns it starts from and the columns to check after the save. Columns not
  // listed in esperado are not checked.
  struct Caso {
    const char* nombre;
    Columnas entrada;
    std::vector<std::pair<const char*, jet::Valor>> esperado;
  };
  void Comprobar(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nombre);
      Columnas entrada = c.entrada;
      jet::Recordset rs = Guardada(entrada);
      ASSERT_FALSE(rs.Eof());
      for (const auto& e : c.esperado) {
        const jet::Valor v = rs.Field(e.first);
        // The kind of the expected value decides the comparison. A null accepts a null or blank
        // column, a text must match exactly, and anything else is compared as Currency, so
        // whole-number columns can be checked with amounts too.
        if (e.second.EsNulo()) {
          EXPECT_TRUE(v.EsNulo() || v.Texto().trimmed().isEmpty()) << e.first;
        } else if (e.second.clase() == jet::Valor::Clase::Texto) {
          EXPECT_EQ(v.Texto(), e.second.Texto()) << e.first;
        } else {
          EXPECT_EQ(v.AsCurrency(), e.second.AsCurrency()) << e.first;
        }
      }
    }
  }
};

Currency D(double v) { return Currency::DesdeDouble(v); }

// The definition's text decides where the units go. Plain units are scaled to a full year beside
// their days, so 1 over 182 days becomes 2,01, and the oven is also multiplied by 100. Special
// kinds fill their own columns and leave UnidadesMod at zero: 2 non-salaried staff become 2 × 1800
// = 3600 hours, electricity 5 becomes 500, and distance 4 becomes 4000 in module 3 but nothing in
// module 4. A seasonal index sets DiasTemporada: 1,25 gives 180, 1,35 gives 120 and 1,5 gives 60.
TEST_F(DerivadosModulosPrueba, UnitsAndDaysByTheModulesDefinition) {
  Comprobar({
      {"a whole year",
       {{"Epigrafe", 722}, {"Definicion3", "CARGA VEHICULOS (TM)"}, {"NumeroUnidades3", Currency(3)}},
       {{"NumDiasAct", Currency(365)}, {"UnidadesMod3", Currency(3)}, {"DiasMod3", Currency(365)}}},
      {"182 days",
       {{"Epigrafe", 722}, {"NumDiasAct", 182}, {"Definicion3", "CARGA VEHICULOS (TM)"}, {"NumeroUnidades3", Currency(1)}},
       {{"UnidadesMod3", D(2.01)}, {"DiasMod3", Currency(182)}, {"NumDiasAct", Currency(182)}}},
      {"200 days",
       {{"Epigrafe", 722}, {"NumDiasAct", 200}, {"Definicion4", "SUPERFICIE DEL LOCAL"}, {"NumeroUnidades4", Currency(3)}},
       {{"UnidadesMod4", D(5.48)}, {"DiasMod4", Currency(200)}}},
      {"the oven over a year",
       {{"Epigrafe", 6441}, {"Definicion6", "SUPERFICIE DEL HORNO"}, {"NumeroUnidades6", Currency(2)}},
       {{"UnidadesMod6", Currency(200)}, {"DiasMod6", Currency(365)}}},
      {"the oven over 182 days",
       {{"Epigrafe", 6441}, {"NumDiasAct", 182}, {"Definicion6", "SUPERFICIE DEL HORNO"}, {"NumeroUnidades6", Currency(2)}},
       {{"UnidadesMod6", D(401.10)}, {"DiasMod6", Currency(182)}}},
      {"non-salaried staff in module 3",
       {{"Epigrafe", 722}, {"Definicion3", "PERSONAL NO ASALARIADO"}, {"NumeroUnidades3", Currency(2)}},
       {{"HorasMod3", Currency(3600)}, {"UnidadesMod3", Currency()}, {"DiasMod3", Currency()}}},
      {"electricity in modules 3, 4 and 5",
       {{"Epigrafe", 722}, {"Definicion3", "CONSUMO ENERG. ELECTRICA"}, {"NumeroUnidades3", Currency(5)},
        {"Definicion4", "CONSUMO ENERG. ELECTRICA"}, {"NumeroUnidades4", Currency(5)},
        {"Definicion5", "CONSUMO ENERG. ELECTRICA"}, {"NumeroUnidades5", Currency(5)}},
       {{"ConsumosMod3", Currency(500)}, {"KmMod4", Currency(500)}, {"CapacidadMod5", Currency(500)},
        {"UnidadesMod4", Currency()}}},
      {"distance in modules 3 and 4",
       {{"Epigrafe", 7212}, {"Definicion3", "DISTANCIA RECORRIDA"}, {"NumeroUnidades3", Currency(4)},
        {"Definicion4", "DISTANCIA RECORRIDA"}, {"NumeroUnidades4", Currency(4)}},
       {{"ConsumosMod3", Currency(4000)}, {"KmMod4", Currency()}}},
      {"tables",
       {{"Epigrafe", 6714}, {"Definicion4", "MESAS"}, {"NumeroUnidades4", Currency(10)}, {"NumeroMesas", 10},
        {"CapacidadMesas", 4}, {"DiasMesas", 300}},
       {{"MesasMod4", Currency(10)}, {"CapacidadMod4", Currency(4)}, {"NumDiasMod4", Currency(300)},
        {"UnidadesMod4", Currency()}}},
      {"seats of heading 0",
       {{"Epigrafe", 0}, {"Definicion3", "BATEAS"}, {"NumeroUnidades3", Currency(20)}},
       {{"PlazasMod3", Currency(20)}, {"Dias2Mod3", Currency(365)}, {"UnidadesMod3", Currency()}}},
      {"seats of a transport heading",
       {{"Epigrafe", 7211}, {"Definicion3", "NUMERO DE  ASIENTOS"}, {"NumeroUnidades3", Currency(30)}},
       {{"PlazasMod3", Currency(30)}, {"UnidadesMod3", Currency()}}},
      {"no units in module 3 keep the seats",
       {{"Epigrafe", 7211}, {"PlazasMod3", Currency(9)}, {"Dias2Mod3", Currency(100)}},
       {{"PlazasMod3", Currency(9)}, {"Dias2Mod3", Currency(100)}}},
      {"a season",
       {{"Epigrafe", 722}, {"Temporada", D(1.35)}, {"NumDiasAct", 90}},
       {{"DiasTemporada", Currency(120)}, {"NumDiasAct", Currency()}}},
      {"a short season", {{"Epigrafe", 722}, {"Temporada", D(1.5)}}, {{"DiasTemporada", Currency(60)}}},
      {"another seasonal index", {{"Epigrafe", 722}, {"Temporada", D(1.25)}}, {{"DiasTemporada", Currency(180)}}},
      {"999 days save without hanging",
       {{"Epigrafe", 722}, {"NumDiasAct", 999}, {"Definicion3", "CARGA VEHICULOS (TM)"}, {"NumeroUnidades3", Currency(1)}},
       {{"UnidadesMod3", D(0.37)}, {"DiasMod3", Currency(999)}}},
  });
}

TEST_F(DerivadosModulosPrueba, StaffHoursByWhetherTheStaffGrew) {
  const Columnas horas1 = {{"HorasNormalesMod1", Currency(3000)}, {"Horas60Mod1", Currency(500)},
                           {"Horas40Mod1", Currency(200)}, {"HorasConvenioMod1", Currency(1760)}};
  // Both rows start from the same hours and 3 units now. Just the year before differs, 2 against
  // 3, so any difference in the result comes from the growth.
  Columnas crece = horas1, igual = horas1;
  for (const auto& c : std::vector<std::pair<QString, jet::Valor>>{
           {"Epigrafe", 722}, {"ANumPerAnoAnteriorMod1", Currency(2)}, {"NumeroUnidades1", Currency(3)}})
    crece.push_back(c);
  for (const auto& c : std::vector<std::pair<QString, jet::Valor>>{
           {"Epigrafe", 722}, {"ANumPerAnoAnteriorMod1", Currency(3)}, {"NumeroUnidades1", Currency(3)}})
    igual.push_back(c);
  Comprobar({
      {"from 2 to 3",
       crece,
       {{"AHorasNorMod1", Currency(3000)}, {"AHoras60Mod1", Currency(500)}, {"AHoras40Mod1", Currency(200)},
        {"AHorasConvenioMod1", Currency(1760)}, {"AHorasAnoAnteriorMod1", Currency(3520)},
        {"AHorasConvenioAntMod1", Currency(1760)}, {"IHorasNorMod1", Currency()}, {"IncrePerAsa", QString("SI")},
        {"NumPerAsalariadas", Currency(1)}}},
      {"from 3 to 3",
       igual,
       {{"IHorasNorMod1", Currency(3000)}, {"IHorasConvenioMod1", Currency(1760)}, {"AHorasNorMod1", Currency()},
        {"AHorasAnoAnteriorMod1", Currency()}, {"IncrePerAsa", QString("NO")}}},
      {"a staff heading whose module 2 grew",
       {{"Epigrafe", 6442}, {"ANumPerAnoAnteriorMod1", Currency(1)}, {"NumeroUnidades1", Currency(1)},
        {"ANumPerAnoAnteriorMod2", Currency(1)}, {"NumeroUnidades2", Currency(2)},
        {"HorasNormalesMod2", Currency(3600)}, {"HorasConvenioMod2", Currency(1800)}},
       {{"AHorasNorMod2", Currency(3600)}, {"AHorasAnoAnteriorMod2", Currency(1800)}, {"IHorasNorMod2", Currency()},
        {"IncrePerAsa", QString("SI")}}},
      {"non-salaried staff in module 2",
       {{"Epigrafe", 722}, {"Definicion2", "PERSONAL NO ASALARIADO"}, {"NumeroUnidades2", Currency(2)}},
       {{"UnidadesMod22", Currency(3600)}, {"UnidadesMod2", Currency()}, {"NumPerAsalariadas", Currency()}}},
      {"salaried staff in module 2 at the agreed hours",
       {{"Epigrafe", 722}, {"Definicion2", "PERSONAL ASALARIADO"}, {"NumeroUnidades2", Currency(2)},
        {"HorasConvenioMod1", Currency(1700)}},
       {{"UnidadesMod2", Currency(3400)}, {"UnidadesMod22", Currency()}}},
  });
}

// The code in MunicipioHabitantes depends on the heading together with its index: 0,9 gives 2 on
// 722 but 3 on heading 0. For 65941 the incentive is weighed against the yields: 5000 over 4000
// clears Especial and gives code 2, while 500 leaves Especial at 1 with code 1. The start of
// activity becomes a year, the edition's own for the first and one less for the second.
TEST_F(DerivadosModulosPrueba, FlagsAndCorrectorIndexCodes) {
  Comprobar({
      {"7212 at 0,85", {{"Epigrafe", 7212}, {"Especial", D(0.85)}},
       {{"MunicipioHabitantes", Currency(3)}, {"NumVehiculosAfectos", Currency()}, {"UnSoloLocal", QString("NO")}}},
      {"722 at 0,9", {{"Epigrafe", 722}, {"Especial", D(0.9)}},
       {{"TractoCamiones", Currency(1)}, {"NumVehiculosAfectos", Currency(2)}, {"MunicipioHabitantes", Currency(2)}}},
      {"757 at 0,75", {{"Epigrafe", 757}, {"Especial", D(0.75)}},
       {{"TractoCamiones", Currency(1)}, {"NumVehiculosAfectos", Currency(1)}}},
      {"722 without index", {{"Epigrafe", 722}}, {{"NumVehiculosAfectos", Currency(2)}, {"TractoCamiones", Currency()}}},
      {"7213 at 0,8", {{"Epigrafe", 7213}, {"Especial", D(0.8)}}, {{"NumVehiculosAfectos", Currency(1)}}},
      {"6954 at 0,95", {{"Epigrafe", 6954}, {"Especial", D(0.95)}}, {{"MunicipioHabitantes", Currency(2)}}},
      {"heading 0 at 1", {{"Epigrafe", 0}, {"Especial", Currency(1)}},
       {{"MunicipioHabitantes", Currency(7)}, {"Especial", Currency()}}},
      {"heading 0 at 0,9", {{"Epigrafe", 0}, {"Especial", D(0.9)}}, {{"MunicipioHabitantes", Currency(3)}}},
      {"65941 without incentive", {{"Epigrafe", 65941}},
       {{"Especial", Currency(1)}, {"MunicipioHabitantes", Currency(1)}}},
      {"65941 with an incentive above the yields",
       {{"Epigrafe", 65941}, {"IncentivosInversion", Currency(5000)}, {"NetoModulo1", Currency(4000)}},
       {{"Especial", Currency()}, {"MunicipioHabitantes", Currency(2)}}},
      {"65941 with yields above the incentive",
       {{"Epigrafe", 65941}, {"IncentivosInversion", Currency(500)}, {"NetoModulo1", Currency(4000)}},
       {{"Especial", Currency(1)}, {"MunicipioHabitantes", Currency(1)}}},
      {"65941 small at 0,75",
       {{"Epigrafe", 65941}, {"PequeñaDimension", D(0.75)}, {"IncentivosInversion", Currency(5000)},
        {"NetoModulo1", Currency(4000)}},
       {{"MunicipioHabitantes", Currency(4)}, {"UnSoloLocal", QString("SI")}}},
      {"65941 small at 0,75 without incentive", {{"Epigrafe", 65941}, {"PequeñaDimension", D(0.75)}},
       {{"MunicipioHabitantes", Currency(1)}}},
      {"another heading small at 0,8", {{"Epigrafe", 6731}, {"PequeñaDimension", D(0.8)}},
       {{"UnSoloLocal", QString("SI")}, {"MunicipioHabitantes", Currency(3)}}},
      {"another heading small at 0,9", {{"Epigrafe", 6731}, {"PequeñaDimension", D(0.9)}},
       {{"MunicipioHabitantes", Currency(2)}}},
      {"6954 small at 0,7", {{"Epigrafe", 6954}, {"PequeñaDimension", D(0.7)}}, {{"MunicipioHabitantes", Currency(5)}}},
      {"no index", {{"Epigrafe", 6731}}, {{"UnSoloLocal", QString("NO")}, {"MunicipioHabitantes", Currency(2)}}},
      {"staff, Lorca and the first year",
       {{"Epigrafe", 6731}, {"NumeroUnidades1", Currency(1)}, {"ReduccionLorca", "Sí"}, {"ImporteLorca", Currency(10)},
        {"InicioActividad", "1-Primer año"}},
       {{"NumPerAsalariadas", Currency(1)}, {"Lorca", Currency(1)},
        {"AnoInicioAct", Currency(EdicionActual().ejercicio)}, {"CapacidadCarga", jet::Valor()}}},
      {"the second year", {{"Epigrafe", 6731}, {"InicioActividad", "2-Segundo año"}},
       {{"AnoInicioAct", Currency(EdicionActual().ejercicio - 1)}, {"Lorca", Currency()}}},
      {"no start", {{"Epigrafe", 6731}, {"InicioActividad", "0-No inicio"}}, {{"AnoInicioAct", Currency()}}},
  });
}

// The first save turns Especial 1 into code 7 and clears Especial. The second save therefore no
// longer finds the value that the code came from, and must keep the 7 instead of working it out
// again from zero.
TEST_F(DerivadosModulosPrueba, HeadingZeroKeepsItsCodeOnTheNextSave) {
  Guardada({{"Epigrafe", 0}, {"Especial", Currency(1)}});
  AbrirSeccion(5);
  // Nothing is edited between the two saves, so the row has to be marked as changed for the second
  // one to happen.
  MarcarModificado(*seccion, true);
  seccion->LbOp_Click(2);
  seccion.reset();
  jet::Recordset rs =
      BDRenta.OpenRecordset("SELECT * FROM [Actividades Estimacion Objetiva]", jet::dbOpenSnapshot);
  EXPECT_EQ(rs.Field("MunicipioHabitantes").AsCurrency(), Currency(7));
  EXPECT_EQ(rs.Field("Especial").AsCurrency(), Currency());
}

}  // namespace
}  // namespace vex
