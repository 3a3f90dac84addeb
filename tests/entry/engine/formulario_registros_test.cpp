// The record cycle of a section form: first activation, navigation, new and deleted records,
// the operations bar, the keyboard shortcuts, the section tabs and leaving the form.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "shell/menu_iconos.h"
#include "tests/entry/engine/formulario_prueba.h"

namespace vex {
namespace {

using prueba::BaseFormulario;
using prueba::FormularioTrabajo;

// Fixture that keeps the keys of the rows it adds in contadores, in insertion order, so
// contadores[0] is the row of UNO and contadores[2] that of TRES. A test can thus read a row from
// the table with Columna after the form has moved away from it.
class Registros : public BaseFormulario {
 protected:
  // Call it before Abrir: a form opened on an empty table asks whether to create a row instead of
  // showing one.
  void Tres() {
    for (const char* e : {"UNO", "DOS", "TRES"}) contadores.push_back(Fila(e));
  }
  // Reads field 0 on the screen, not the table. Comparing it with Columna tells what is shown from
  // what is saved.
  QString Entidad() { return Campo(0).text(); }
  std::vector<long> contadores;
};

// Deletes down from three rows to none. Operation 1 asks first, and answering No must leave both
// the table and the form as they were.
TEST_F(Registros, TheCaptionCountsTheRowsAndDeletingTheLastClosesTheForm) {
  Tres();
  FormularioTrabajo& f = Abrir();
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (3)");
  EXPECT_EQ(Entidad(), "UNO");
  EXPECT_EQ(Enfocado(), &Campo(0));
  {
    prueba::Guion g;
    g.Mensaje("¿Eliminar el registro?", rb::No);
    f.LbOp_Click(1);
  }
  EXPECT_EQ(Filas(), 3);
  EXPECT_FALSE(f.Descargado());
  {
    prueba::Guion g;
    g.Mensaje("¿Eliminar el registro?", rb::Si);
    f.LbOp_Click(1);
  }
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (2)") << "the count is replaced, not appended";
  EXPECT_EQ(Entidad(), "DOS") << "the row after the deleted one";
  EXPECT_EQ(Columna(contadores[0], "EntidadPagadora"), "<none>");
  // Movement 4 goes to the last row, so the next deletion has no following row to show and must
  // fall back to the one before.
  f.LbMov_Click(4);
  ASSERT_EQ(Entidad(), "TRES");
  {
    prueba::Guion g;
    g.Mensaje("¿Eliminar el registro?", rb::Si);
    f.LbOp_Click(1);
  }
  EXPECT_EQ(Entidad(), "DOS") << "deleting the last row shows the new last one";
  {
    // Two messages in this order: the question, then the notice that nothing is left. After the
    // notice the form unloads itself.
    prueba::Guion g;
    g.Mensaje("¿Eliminar el registro?", rb::Si);
    g.Mensaje("Se han eliminado todos los registros.");
    f.LbOp_Click(1);
  }
  EXPECT_EQ(Filas(), 0);
  EXPECT_TRUE(f.Descargado());
  EXPECT_FALSE(f.isVisible());
  // Unloading hides the form but does not destroy it, so its fields and caption can still be read
  // here.
  EXPECT_EQ(Entidad(), "") << "the fields are emptied";
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (0)");
}

// The movements by index: 0 first, 1 previous, 3 next, 4 last. Starting on UNO, 1 stays, 3 goes to
// DOS and 4 to TRES, where another 3 stays.
TEST_F(Registros, NavigationSavesFirstAndStopsAtTheEnds) {
  Tres();
  FormularioTrabajo& f = Abrir();
  f.LbMov_Click(1);
  EXPECT_EQ(Entidad(), "UNO") << "Anterior on the first row stays there";
  f.LbMov_Click(3);
  EXPECT_EQ(Entidad(), "DOS");
  // The focus is set so that there is a last field to return to after the moves. The text is
  // changed without leaving the field, so the save has to take what the field holds at that
  // moment.
  Campo(0).setFocus();
  Campo(0).setText("DOS BIS");
  f.LbMov_Click(4);
  EXPECT_EQ(Entidad(), "TRES");
  EXPECT_EQ(Columna(contadores[1], "EntidadPagadora"), "DOS BIS") << "leaving a row saves it";
  f.LbMov_Click(3);
  EXPECT_EQ(Entidad(), "TRES") << "Siguiente on the last row stays there";
  EXPECT_EQ(Enfocado(), &Campo(0)) << "the focus goes back to the last field";
  f.LbMov_Click(0);
  EXPECT_EQ(Entidad(), "UNO");
}

// F5 to F8 match first, previous, next and last. The rows shown run UNO, TRES (F8), DOS (F6), UNO
// (Shift+F5), DOS (F7), TRES (F7 sent to the form).
TEST_F(Registros, ShortcutsOfTheBars) {
  Tres();
  FormularioTrabajo& f = Abrir();
  QTest::keyClick(&Campo(0), Qt::Key_F8);
  EXPECT_EQ(Entidad(), "TRES");
  QTest::keyClick(&Campo(0), Qt::Key_F6);
  EXPECT_EQ(Entidad(), "DOS");
  QTest::keyClick(&Campo(0), Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(Entidad(), "UNO") << "F5 with Shift still goes to the first row";
  QTest::keyClick(&Campo(0), Qt::Key_F7);
  EXPECT_EQ(Entidad(), "DOS");
  QTest::keyClick(&f, Qt::Key_F7);
  EXPECT_EQ(Entidad(), "TRES") << "keys that reach the form itself";
  Campo(0).setText("CAMBIADA");
  // Shift is ignored with F5 but not with Ctrl+G: the table must still hold the old name although
  // the field already shows the new one. The plain Ctrl+G below then saves it.
  QTest::keyClick(&Campo(0), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Columna(contadores[2], "EntidadPagadora"), "TRES") << "Ctrl+Shift+G does nothing";
  QTest::keyClick(&Campo(0), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(Columna(contadores[2], "EntidadPagadora"), "CAMBIADA");
  QTest::keyClick(&Campo(0), Qt::Key_A, Qt::ControlModifier);
  EXPECT_FALSE(f.Descargado()) << "a section form has no operation 7";
  {
    // Ctrl+E asks the same question as LbOp_Click(1), which shows that the key leads to the
    // deletion. No keeps the row.
    prueba::Guion g;
    g.Mensaje("¿Eliminar el registro?", rb::No);
    QTest::keyClick(&Campo(0), Qt::Key_E, Qt::ControlModifier);
  }
}

// The key is given before Abrir because the first activation picks the row to show. That is why
// the form is built here and handed over, not made by Abrir.
TEST_F(Registros, TheFormsTagNamesTheRowToShowFirst) {
  Tres();
  {
    auto t = std::make_unique<FormularioTrabajo>(puerto);
    t->FijarContadorInicial(QString::number(contadores[1]));
    Abrir(std::move(t));
    EXPECT_EQ(Entidad(), "DOS");
  }
  auto t = std::make_unique<FormularioTrabajo>(puerto);
  t->FijarContadorInicial("99999");
  Abrir(std::move(t));
  EXPECT_EQ(Entidad(), "UNO") << "a Contador that is gone shows the first row";
}

// The same empty table is met twice. No unloads the form and adds nothing, so the second opening
// asks again; Yes stores a row and leaves the form open on it.
TEST_F(Registros, AnEmptyTableAsksToCreateARow) {
  {
    prueba::Guion g;
    g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::No);
    FormularioTrabajo& f = Abrir();
    EXPECT_TRUE(f.Descargado());
    EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (0)");
  }
  EXPECT_EQ(Filas(), 0);
  prueba::Guion g;
  g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  FormularioTrabajo& f = Abrir();
  EXPECT_FALSE(f.Descargado());
  EXPECT_EQ(Filas(), 1);
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (1)");
  // The row is already in the table, yet it counts as changed, so leaving it untouched would still
  // ask whether to save.
  EXPECT_TRUE(RegistroModificado(f));
  EXPECT_EQ(Enfocado(), &Campo(0));
}

// Operation 3 first saves the shown row, then inserts the new one and moves to it. Because the new
// row is stored at once, refusing to save on leaving has to delete it again.
TEST_F(Registros, NuevoStoresARowOfDefaultsAtOnceAndMarksItChanged) {
  const long uno = Fila("UNO");
  FormularioTrabajo& f = Abrir();
  Campo(0).setText("UNO BIS");
  f.LbOp_Click(3);
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Columna(uno, "EntidadPagadora"), "UNO BIS") << "the shown row is saved first";
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (2)");
  EXPECT_TRUE(RegistroModificado(f));
  EXPECT_EQ(Campo(1).text(), "Declarante");
  EXPECT_EQ(Campo(19).text(), "Sí");
  EXPECT_EQ(Enfocado(), &Campo(0));
  // The form's recordset stands on the new row after the operation, so its key can be read from
  // there.
  const long nuevo = f.Rs().Field("Contador").AsLong();
  EXPECT_EQ(Columna(nuevo, "ClasesPasivas"), "1");
  EXPECT_EQ(Columna(nuevo, "Codigo"), kCodigo);
  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::No);
    f.LbOp_Click(0);
  }
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Columna(nuevo, "Calcular"), "<none>") << "answering No takes the unsaved row of defaults away";
  EXPECT_EQ(Columna(uno, "EntidadPagadora"), "UNO BIS") << "the row saved before stays";
}

// What marks a row as changed is leaving an edited field, not the text itself. The test closes an
// untouched row, then an edited field left by Esc, then one left by Tab, and the question comes in
// the last case.
TEST_F(Registros, LeavingAsksOnlyForAChangedRow) {
  const long uno = Fila("UNO");
  {
    FormularioTrabajo& f = Abrir();
    f.LbOp_Click(0);
    EXPECT_TRUE(f.Descargado()) << "a clean row closes without asking";
  }
  {
    FormularioTrabajo& f = Abrir();
    Campo(0).setText("CAMBIO");
    QTest::keyClick(&Campo(0), Qt::Key_Escape);
    EXPECT_TRUE(f.Descargado()) << "Esc does not run the field's leaving, so nothing is marked";
  }
  FormularioTrabajo& f = Abrir();
  Campo(0).setText("CAMBIO");
  QTest::keyClick(&Campo(0), Qt::Key_Tab);
  ASSERT_TRUE(RegistroModificado(f));
  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::Cancelar);
    // Closing the window takes the same path as operation 0 and Esc: the question comes first, and
    // Cancel stops the close.
    f.close();
  }
  EXPECT_TRUE(f.isVisible()) << "Cancel keeps the form open";
  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::Cancelar);
    Campo(5).setFocus();
    QTest::keyClick(&Campo(5), Qt::Key_Escape);
  }
  EXPECT_FALSE(f.Descargado());
  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::Si);
    f.LbOp_Click(0);
  }
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Columna(uno, "EntidadPagadora"), "CAMBIO");
}

// Leaving by a tab saves the row, unloads the form and leaves the section's number in abierta for
// the register form to open.
TEST_F(Registros, SectionTabsSaveAndHandTheSectionToTheRegisterForm) {
  Tres();
  FormularioTrabajo& f = Abrir();
  // Tells the form which tab is its own. With index 1 set, tab 1 is ignored for either button.
  f.FijarIndiceSeccion("1");
  f.LbMnt_MouseDown(1, Qt::LeftButton);
  EXPECT_FALSE(f.Descargado()) << "the form's own tab does nothing";
  f.LbMnt_MouseDown(1, Qt::RightButton);
  EXPECT_FALSE(f.Descargado());
  bool menu = false;
  // Tab 14 runs this menu and opens no section, so the form stays loaded.
  puerto.menuDatosFiscales = [&] { menu = true; };
  f.LbMnt_MouseDown(14, Qt::LeftButton);
  EXPECT_TRUE(menu);
  EXPECT_FALSE(f.Descargado());
  // The port belongs to the fixture and outlives this body, while the function holds a reference
  // to the local menu, so it is taken out.
  puerto.menuDatosFiscales = nullptr;

  Campo(0).setText("SALTO");
  f.LbMnt_MouseDown(3, Qt::LeftButton);
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(abierta.SeccionPendiente(), 3);
  // A left click asks for the section without naming a row; a right click, as the search test
  // shows, also passes the Contador found.
  EXPECT_EQ(abierta.ContadorPendiente(), "");
  EXPECT_EQ(Columna(contadores[0], "EntidadPagadora"), "SALTO");
}

TEST_F(Registros, SearchingThroughTheSearchWindow) {
  Tres();
  BDRenta.Execute("INSERT INTO [Capital Mobiliario] (Codigo) VALUES (?)", {kCodigo});
  QString respuesta;
  QStringList tipos;
  // The function reads respuesta by reference, so changing that variable between clicks changes
  // the user's answer. An empty answer is a cancelled search.
  puerto.buscar = [&](const Busqueda& b, jet::Recordset&) {
    tipos << b.tipo;
    return respuesta;
  };
  FormularioTrabajo& f = Abrir();
  f.FijarIndiceSeccion("1");
  respuesta = QString::number(contadores[2]);
  f.LbMov_Click(2);
  EXPECT_EQ(Entidad(), "TRES") << "Buscar shows the chosen row";
  respuesta.clear();
  f.LbMov_Click(2);
  EXPECT_EQ(Entidad(), "TRES") << "a cancelled search stays on the row";

  // The edit stays unsaved through the cancelled right click and is written once a search gives a
  // row, just before the form unloads.
  Campo(0).setText("SIN GRABAR");
  f.LbMnt_MouseDown(3, Qt::RightButton);
  EXPECT_FALSE(f.Descargado()) << "a right click whose search is cancelled stays";
  EXPECT_EQ(Columna(contadores[2], "EntidadPagadora"), "TRES") << "and saves nothing";
  respuesta = "42";
  f.LbMnt_MouseDown(3, Qt::RightButton);
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(abierta.SeccionPendiente(), 3);
  EXPECT_EQ(abierta.ContadorPendiente(), "42");
  EXPECT_EQ(Columna(contadores[2], "EntidadPagadora"), "SIN GRABAR");
  // Cancelled searches count too: two by the form's own Buscar, then two by right clicks on tab 3,
  // which search that section's rows.
  EXPECT_EQ(tipos, QStringList({"Trabajo", "Trabajo", "Mobiliario", "Mobiliario"}));
}

// A form's change handler sees whether the change comes from showing a record.
class ConCambios : public FormularioTrabajo {
 public:
  using FormularioTrabajo::FormularioTrabajo;
  // Puts the tag of LbVEX before the text of field 0: 0 while a record is being shown, 1 for a
  // change made afterwards.
  void Cmp_Change(int i) override {
    if (i == 0) cambios << TagDe(*this, "LbVEX") + ":" + Cmp(0)->text();
  }
  QStringList cambios;
};

// Opening gives 0:UNO, moving to the next row 0:DOS, and writing in the field 1:TECLEADO.
// Comparing the whole list also shows that no change is reported twice.
TEST_F(Registros, ChangeHandlersKnowWhenARecordIsBeingShown) {
  Tres();
  auto t = std::make_unique<ConCambios>(puerto);
  // Taken before the form is moved into Abrir; it stays valid because the move passes on ownership
  // of the same object.
  ConCambios* c = t.get();
  Abrir(std::move(t));
  c->LbMov_Click(3);
  c->Cmp(0)->setText("TECLEADO");
  EXPECT_EQ(c->cambios, QStringList({"0:UNO", "0:DOS", "1:TECLEADO"}));
}

TEST_F(Registros, TheFormsOfTheSections) {
  EXPECT_EQ(TablaDeSeccion(1, kCodigo), "Rendimientos Trabajo");
  EXPECT_EQ(TablaDeSeccion(11, kCodigo), "Autonomicas01") << "the taxpayer's community";
  EXPECT_EQ(TablaDeSeccion(11, "NADIE"), "");
  // One digit is padded to two, so 7 gives Autonomicas07. RsContribuyentes is requeried after each
  // update so that the lookup sees the new value.
  BDGeneral.Execute("UPDATE Contribuyentes SET ComunidadAutonoma = '7'");
  RsContribuyentes.Requery();
  EXPECT_EQ(TablaDeSeccion(11, kCodigo), "Autonomicas07");
  BDGeneral.Execute("UPDATE Contribuyentes SET ComunidadAutonoma = ']x'");
  RsContribuyentes.Requery();
  EXPECT_EQ(TablaDeSeccion(11, kCodigo), "") << "only digits become part of a table's name";
  // Being two digits is not enough: the number must also be that of a community with a table.
  for (const char* sinTabla : {"21", "00"}) {
    BDGeneral.Execute("UPDATE Contribuyentes SET ComunidadAutonoma = ?", {QString(sinTabla)});
    RsContribuyentes.Requery();
    EXPECT_EQ(TablaDeSeccion(11, kCodigo), "") << sinTabla << ": no community has that table";
  }
  EXPECT_EQ(TablaDeSeccion(14, kCodigo), "");
  EXPECT_EQ(SeccionDeFormulario("Pendientes")->indice, 13);
  EXPECT_EQ(SeccionDeFormulario("EntradaDatos"), nullptr);
  puerto.secciones.erase(1);  // the fixture's stand-in
  EXPECT_EQ(puerto.FormularioSeccion(1), nullptr) << "no form for the section";
  puerto.secciones[1] = [](PuertoMnt& p) { return std::make_unique<FormularioTrabajo>(p); };
  Fila("UNO");
  std::unique_ptr<FormularioMnt> f = puerto.FormularioSeccion(1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(&f->Mnt(), &puerto) << "made with the port that made it";
  EXPECT_EQ(f->CodigoContribuyente(), kCodigo);
  EXPECT_EQ(f->Rs().RecordCount(), 1) << "loaded: its table is open";
  EXPECT_EQ(TagCampo(*f->Cmp(5)).left(5), "D1102") << "and its fields defined";
  // The test port has no factory for 99, so CrearFormularioSeccion returns null and
  // FormularioSeccion passes that on.
  EXPECT_EQ(puerto.FormularioSeccion(99), nullptr);
}

// The origin is set before Abrir, and the form then opens with its fifteen tabs and operations 5
// and 6 disabled.
TEST_F(Registros, FromTheResultScreenNoTabsCalculationOrPreview) {
  Tres();
  auto t = std::make_unique<FormularioTrabajo>(puerto);
  t->FijarDesde("PC");
  FormularioTrabajo& f = Abrir(std::move(t));
  for (int i = 0; i <= 14; ++i) EXPECT_FALSE(f.findChild<QWidget*>("LbMnt_" + QString::number(i))->isEnabled()) << i;
  EXPECT_FALSE(f.findChild<QWidget*>("LbOp_5")->isEnabled());
  EXPECT_FALSE(f.findChild<QWidget*>("LbOp_6")->isEnabled());
  // These calls go straight to the methods, past the disabled controls, so the refusal has to be
  // in the methods as well. A pending section of -1 means that none was asked for.
  f.LbOp_Click(5);
  f.RegCalcular();
  f.IrASeccion(3, Qt::LeftButton);
  EXPECT_FALSE(f.Descargado());
  EXPECT_EQ(abierta.SeccionPendiente(), -1);
}

// Operation 6 saves the row and then shows the popup. Clicking item 0 goes through the wired
// action to the port's vistaPrevia with the section index set above.
TEST_F(Registros, VPreviaSavesAndOpensThePopupOfViews) {
  Tres();
  FormularioTrabajo& f = Abrir();
  f.FijarIndiceSeccion("1");
  Campo(0).setText("VISTA");
  // The popup's preview item as the wiring gives it.
  MenuConIconos::Acciones acciones;
  acciones.vistaPreviaSeccion = VistaPreviaSeccionConMenu;
  MenuIconos().FijarAcciones(acciones);
  f.LbOp_Click(6);
  EXPECT_EQ(Columna(contadores[0], "EntidadPagadora"), "VISTA");
  MenuConIconos& m = MenuIconos();
  ASSERT_TRUE(m.MnuOjo()->isVisible());
  EXPECT_EQ(m.FrmName, "Trabajo");
  EXPECT_EQ(m.CodDec, kCodigo);
  EXPECT_TRUE(m.MnOp(0)->isEnabled());
  EXPECT_FALSE(m.MnOp(90)->isVisible()) << "the register form's items are not offered";
  m.MnuOjo()->hide();
  QStringList vistas;
  puerto.vistaPrevia = [&](const QString& seccion, const QString&) { vistas << seccion; };
  m.MnOp_Click(0);
  EXPECT_EQ(vistas, QStringList{"1"}) << "its first item is this form's preview";
  puerto.vistaPrevia = nullptr;
}

TEST_F(Registros, FichaSavesAndListsTheSectionsPartOfTheCard) {
  Tres();
  Abrir();
  QStringList partes;
  puerto.listarSubFicha = [&](int parte, const QString& codigo, const QString& titulo,
                                              const QString& region) {
    partes << QString::number(parte) + "|" + codigo + "|" + titulo + "|" + region;
  };
  Campo(0).setText("FICHA");
  QTest::keyClick(&Campo(0), Qt::Key_F, Qt::ControlModifier);
  // Part 2, the taxpayer's code, a title that starts with two blanks, and an empty region, which
  // leaves the closing bar.
  EXPECT_EQ(partes, QStringList{"2|000001|  000001 - GARCIA LOPEZ, ANA|"});
  EXPECT_EQ(Columna(contadores[0], "EntidadPagadora"), "FICHA");
  puerto.listarSubFicha = nullptr;
}

TEST_F(Registros, CalcularSavesAndAsksForTheResultScreen) {
  Tres();
  FormularioTrabajo& f = Abrir();
  f.LbOp_Click(5);
  EXPECT_TRUE(f.Descargado());
  // 99 is not a tab: it is the number by which the result screen is asked for.
  EXPECT_EQ(abierta.SeccionPendiente(), 99);
}

// A program without the calculation (the earlier editions) has no result screen to open.
TEST_F(Registros, WithoutAResultScreenCalcularIsNotAvailable) {
  Tres();
  // Set before Abrir, so that the form already finds the calculation missing when it opens.
  puerto.resultados = false;
  FormularioTrabajo& f = Abrir();
  for (const char* c : {"LbOp_5", "ImOp_5"}) {
    const QWidget* w = f.findChild<QWidget*>(c);
    ASSERT_NE(w, nullptr) << c;
    EXPECT_FALSE(w->isEnabled()) << c;
    EXPECT_EQ(w->toolTip(), "Función no disponible en esta versión.") << c;
  }
  Campo(0).setFocus();
  // The shortcut and the mouse are separate ways into the operation, and both must do nothing.
  QTest::keyClick(&Campo(0), Qt::Key_K, Qt::ControlModifier);
  QTest::mouseClick(f.findChild<QWidget*>("LbOp_5"), Qt::LeftButton);
  EXPECT_FALSE(f.Descargado());
  EXPECT_EQ(abierta.SeccionPendiente(), -1);
  EXPECT_TRUE(f.findChild<QWidget*>("LbOp_2")->isEnabled()) << "the other operations are there";
}

// The preview runs while the form is moved above the screen. On return the form goes back to its
// place, unless a section was asked for meanwhile, in which case it unloads.
TEST_F(Registros, ThePreviewHidesTheFormAndClosesItWhenASectionWasChosen) {
  Tres();
  FormularioTrabajo& f = Abrir();
  f.FijarIndiceSeccion("1");
  const QPoint sitio = f.pos();
  QStringList vistas;
  puerto.vistaPrevia = [&](const QString& seccion, const QString& codigo) {
    vistas << seccion + ":" + codigo;
    EXPECT_LT(f.y(), 0) << "out of sight meanwhile";
  };
  f.OpVistaPrevia();
  EXPECT_EQ(f.pos(), sitio);
  EXPECT_FALSE(f.Descargado());
  // Stands for a user who picks section 4 in the preview. This function adds nothing to vistas, so
  // the list below keeps just the first call.
  puerto.vistaPrevia = [&](const QString&, const QString&) { abierta.PedirSeccion(4, "7"); };
  f.OpVistaPrevia();
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(vistas, QStringList{"1:000001"});
  puerto.vistaPrevia = nullptr;
}

}  // namespace
}  // namespace vex
