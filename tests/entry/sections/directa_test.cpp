// The direct-estimation form: its totals of other income and expenses, the detail dialogs behind
// them, the heading picker of the activity's kind, and its checks.
#include <QLabel>
#include <QListWidget>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/register/selectores.h"
#include "entry/sections/directa.h"
#include "platform/base/ansi.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

// Tests the form on a row that ConFila stores and opens as section 4. Fields 11, 45 and 46 are
// totals computed from detail fields that stay hidden on the form and are edited in dialogs. A
// dialog gets copies of the details, and accepting it writes them back and renews the total, while
// the table changes only on saving. Dialogs run inside the call that opens them, so the script
// that answers them is set up first. ComprobarReglas covers the findings, and tests with several
// rows destroy the section and empty the table between them.
class DirectaPrueba : public prueba::BaseSeccion {
 protected:
  void TearDown() override {
    // Cleared before the base teardown runs, so a selector set during a test is no longer in the
    // port from then on.
    puerto.selector = nullptr;
    BaseSeccion::TearDown();
  }
  FormularioMnt& ConFila(const std::vector<std::pair<QString, jet::Valor>>& columnas = {}) {
    jet::Recordset rs = BDRenta.OpenRecordset("Actividades Directas", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    rs.Update();
    return AbrirSeccion(4);
  }
  // The cast is valid only while section 4 is open, so ConFila has to come first.
  Directa& D() { return static_cast<Directa&>(*seccion); }
  // Reads the table and not the form, so it shows what was really saved. A missing row is recorded
  // as a failure, but the function still goes on to read the field.
  jet::Valor Guardado(const QString& columna) {
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [Actividades Directas] WHERE Codigo = ?",
                                              jet::dbOpenSnapshot, 0, {QString(kCodigo)});
    EXPECT_FALSE(rs.Eof());
    return rs.Field(columna);
  }
};

TEST_F(DirectaPrueba, EveryFieldOfTheCatalogueWithTheDetailsHidden) {
  FormularioMnt& f = ConFila();
  EXPECT_EQ(f.objectName(), "Directa");
  const QList<CampoCatalogo>& filas = CatalogoActual()->Campos("Directa");
  ASSERT_EQ(filas.size(), 61);
  ASSERT_EQ(CamposFormulario(f).size(), 61);
  for (const CampoCatalogo& fila : filas) {
    ASSERT_NE(f.Cmp(fila.indice), nullptr) << fila.indice;
    EXPECT_EQ(DataFieldCampo(*f.Cmp(fila.indice)), fila.columna);
    // The two ranges cover 15 indices, as many as the three detail dialogs show together: 6 + 5 +
    // 4.
    const bool detalle = (fila.indice >= 47 && fila.indice <= 56) || (fila.indice >= 69 && fila.indice <= 73);
    EXPECT_EQ(f.Cmp(fila.indice)->isVisibleTo(&f), !detalle) << fila.indice;
  }
}

TEST_F(DirectaPrueba, ShowingARowFillsTheTotalsFromItsDetails) {
  ConFila();
  for (int i : {11, 45, 46}) EXPECT_EQ(C(i).text(), "0,00") << "all details 0: " << i;
  seccion.reset();
  BDRenta.Execute("DELETE FROM [Actividades Directas]");
  // Two details per total: 1000 + 250,50 gives 1.250,50, 300 + 12 gives 312,00 and 40 + 2 gives
  // 42,00. The staff total is not added to the other expenses.
  ConFila({{"IngresosFinancieros", Currency(1000)},
           {"OtrosIngresos", Currency::DesdeDouble(250.5)},
           {"TributosDeducibles", Currency(300)},
           {"OtrosGastos", Currency(12)},
           {"Dietas", Currency(40)},
           {"OtrosGastosPersonal", Currency(2)}});
  EXPECT_EQ(C(11).text(), "1.250,50");
  EXPECT_EQ(C(45).text(), "312,00");
  EXPECT_EQ(C(46).text(), "42,00");
  // Filling the totals on display must not mark the row as changed, or merely opening it would
  // look like an edit.
  EXPECT_FALSE(RegistroModificado(*seccion));
  // An unreadable detail leaves the total as it was.
  FijarTexto(C(47), "abc");
  D().Total_OtrosIngresos();
  EXPECT_EQ(C(11).text(), "1.250,50");
}

TEST_F(DirectaPrueba, ATotalTakesNoTypingAndAnyKeyButEnterOpensItsDetail) {
  const struct {
    int campo;
    const char* dialogo;
    const char* titulo;
    int campos;
  } casos[] = {{11, "MasDatosAD_OtrosIngresos", "Otros ingresos", 6},
               {45, "MasDatosAD_OtrosGastos", "Otros gastos", 5},
               {46, "MasDatosAD_GastosPersonal", "Otros gastos de personal", 4}};
  ConFila({{"IngresosFinancieros", Currency(7)}, {"IVASoportado", Currency(8)}, {"Indemnizaciones", Currency(9)}});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dialogo);
    C(c.campo).setFocus();
    const QString antes = C(c.campo).text();
    prueba::Guion g;
    // The callback runs while the dialog is open and has to close it, here by cancelling with
    // button 0.
    g.Formulario(c.dialogo, [&c](QDialog& d) {
      auto& m = static_cast<DialogoDetalle&>(d);
      EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.titulo));
      for (int i = 0; i < c.campos; ++i) EXPECT_NE(m.Cmp(i), nullptr) << i;
      // The first index past the expected count must be missing, which makes the number of fields
      // exact.
      EXPECT_EQ(m.Cmp(c.campos), nullptr);
      // The row was stored with 7, 8 and 9 in the first detail of each group, so the value shows
      // that each dialog reads its own group.
      EXPECT_EQ(m.Cmp(0)->text(), c.campo == 11 ? "7,00" : c.campo == 45 ? "8,00" : "9,00") << "copied in";
      m.CmOp_Click(0);
    });
    QTest::keyClick(&C(c.campo), Qt::Key_5);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(C(c.campo).text(), antes) << "the digit is not entered";
    EXPECT_FALSE(RegistroModificado(*seccion));
  }
  // Enter only moves on: a dialog would fail the script.
  prueba::Guion g;
  C(11).setFocus();
  QTest::keyClick(&C(11), Qt::Key_Return);
  QCoreApplication::processEvents();
  // The form's own focus: the dialogs shown before may leave no window active.
  EXPECT_EQ(C(11).window()->focusWidget(), &C(12));
}

TEST_F(DirectaPrueba, AcceptingADialogUpdatesTheTotalAndSavingStoresTheDetails) {
  ConFila();
  {
    prueba::Guion g;
    g.Formulario("MasDatosAD_OtrosIngresos", [](QDialog& d) {
      auto& m = static_cast<DialogoDetalle&>(d);
      FijarTexto(*m.Cmp(0), "1.000");
      m.CmOp_Click(0);
    });
    // Opens the same dialog as a key press in field 11. The first pass types a value and cancels,
    // the second accepts.
    D().ImSel_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(C(11).text(), "0,00") << "cancel writes nothing";
  EXPECT_FALSE(RegistroModificado(*seccion));
  {
    prueba::Guion g;
    g.Formulario("MasDatosAD_OtrosIngresos", [](QDialog& d) {
      auto& m = static_cast<DialogoDetalle&>(d);
      FijarTexto(*m.Cmp(0), "1.000");
      FijarTexto(*m.Cmp(5), "20,5");
      m.CmOp_Click(1);
    });
    D().ImSel_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
  // The dot typed in 1.000 separates thousands and the comma decimals, so 1.000 and 20,5 add up to
  // 1.020,50.
  EXPECT_EQ(C(11).text(), "1.020,50");
  EXPECT_TRUE(RegistroModificado(*seccion));
  EXPECT_EQ(Enfocado(), &C(11)) << "the total gets the focus back";
  // The checks demand a description, so the row needs one before it is saved.
  FijarTexto(C(7), "TIENDA");
  seccion->LbOp_Click(2);
  EXPECT_FALSE(RegistroModificado(*seccion));
  EXPECT_DOUBLE_EQ(Guardado("IngresosFinancieros").AsDouble(), 1000);
  EXPECT_DOUBLE_EQ(Guardado("OtrosIngresos").AsDouble(), 20.5);
}

TEST_F(DirectaPrueba, TheKindOfActivityGivesTheHeadingFamily) {
  // The code alone decides, in either case of letter: a02 with no text after it gives 7. The
  // families do not follow the order of the codes, and B01 or an empty text gives 0.
  const struct {
    const char* texto;
    int familia;
  } casos[] = {{"A01-Arrendadores de bienes inmuebles", 6},
               {"a02", 7},
               {"A03-Resto actividades empresariales", 1},
               {"A04-Actividades profesionales", 3},
               {"A05-Resto de actividades profesionales", 2},
               {"B01-Actividad agrícola", 0},
               {"", 0}};
  for (const auto& c : casos) EXPECT_EQ(Directa::TipoActividad(QString::fromUtf8(c.texto)), c.familia) << c.texto;
}

TEST_F(DirectaPrueba, CtrlLOnTheHeadingListsTheHeadingsOfTheKind) {
  ConSelectoresDelRegistro();
  // The first digit of each line is the family and the next four the heading. The activity chosen
  // below belongs to family 0, so 16521, filed under 1, must not be listed.
  prueba::Entorno::Escribir(entorno.Edicion() + "EPIGRAFE.TAB",
                            AAnsi("00001 AGRICULTURA\r\n00002 PESCA\r\n16521 FARMACIA\r\n"));
  ConFila();
  FijarTexto(C(0), QString::fromUtf8("B01-Actividad agrícola"));
  C(3).setFocus();
  EXPECT_TRUE(Control("ImBrw").isVisible());
  prueba::Guion g;
  g.Formulario("TipoEPIGRAFE", [](QDialog& d) {
    auto& s = static_cast<SelectorLista&>(d);
    ASSERT_EQ(s.List1()->count(), 2) << "the headings filed under 0";
    s.List1()->setCurrentRow(1);
    QTest::keyClick(s.List1(), Qt::Key_Return);
  });
  QTest::keyClick(&C(3), Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(g.Pendiente());
  // Choosing 00002 writes the heading without its family digit and also fills the description in
  // field 7.
  EXPECT_EQ(C(3).text().trimmed(), "0002");
  EXPECT_EQ(C(7).text().trimmed(), "PESCA");
  // Elsewhere Ctrl+L opens nothing, and the button is hidden.
  C(8).setFocus();
  EXPECT_FALSE(Control("ImBrw").isVisible());
  QTest::keyClick(&C(8), Qt::Key_L, Qt::ControlModifier);
}

TEST_F(DirectaPrueba, Checks) {
  const QString nif = "Debe informar el NIF o el ID No residente de la atribución de rentas";
  const QString neto = "Debe informar el Rdto. neto de la atribución de rentas";
  const QString ingresos = "Si es una atribución de rentas no se deben informar los ingresos integros";
  const QString gastos = "Si es una atribución de rentas no se deben informar gastos";
  const QString epigrafe = "Para este tipo de actividad no se ha de informar el epigrafe.";
  // A percentage in field 2 makes the row an attribution: it then needs an id in 6 or 39 and a net
  // amount in 5, and takes no income or expenses of its own. Up to 99,99 passes and 100 does not.
  // The amounts in 5, 35 and 43 are refused without a percentage. The heading that B01 refuses is
  // accepted once the row is an attribution.
  const struct {
    std::vector<std::pair<int, const char*>> textos;
    QStringList hallazgos;
    int foco;
  } casos[] = {
      {{{7, "TIENDA"}}, {}, 0},
      {{}, {"Informar la descripción de la actividad"}, 7},
      {{{7, "TIENDA"}, {2, "99,99"}, {6, "B12345674"}, {5, "10"}}, {}, 0},
      {{{7, "TIENDA"}, {2, "100"}, {6, "B12345674"}, {5, "10"}},
       {"El campo % de participación ha de tener un valor entre 0 y 99,99"},
       2},
      {{{7, "TIENDA"}, {2, "50"}, {10, "1.000,00"}}, {nif, neto, ingresos}, 6},
      {{{7, "TIENDA"}, {2, "50"}, {39, "X1"}, {5, "10"}, {18, "300"}}, {}, 0},
      {{{7, "TIENDA"}, {2, "50"}, {39, "X1"}, {5, "10"}, {22, "300"}}, {gastos}, 13},
      {{{7, "TIENDA"}, {2, "50"}, {39, "X1"}, {5, "10"}, {28, "1"}},
       {"Los ingresos a cuenta se deben informar en el apartado de Atribuciones de rentas"},
       27},
      {{{7, "TIENDA"}, {5, "10"}, {35, "1"}, {43, "1"}},
       {"El Rdto. neto no puede estar informado porque no existe % Participación",
        "Las retenciones no pueden estar informadas porque no existe % Participación",
        "Los pagos fraccionados no pueden estar informadas porque no existe % Participación"},
       5},
      {{{7, "TIENDA"}, {0, "B01-Actividad agrícola"}, {3, "001"}}, {epigrafe}, 3},
      {{{7, "TIENDA"}, {0, "B05-Actividad pesquera, excepto bateas"}, {3, "001"}}, {epigrafe}, 3},
      {{{7, "TIENDA"}, {0, "B01-Actividad agrícola"}, {3, "001"}, {2, "50"}, {6, "B12345674"}, {5, "10"}}, {}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.hallazgos.join("|").left(70).toStdString());
    ConFila();
    for (const auto& [campo, texto] : c.textos) FijarTexto(C(campo), QString::fromUtf8(texto));
    ComprobarReglas(c.hallazgos, c.foco, 0);
    seccion.reset();
    // ConFila adds a row on each call, so the previous one has to go before the next case.
    BDRenta.Execute("DELETE FROM [Actividades Directas]");
  }
  // The other income shown in field 11 counts as income of an attribution.
  ConFila({{"SubvencionesCorrientes", Currency(5)}});
  FijarTexto(C(7), "TIENDA");
  FijarTexto(C(2), "50");
  FijarTexto(C(6), "B12345674");
  FijarTexto(C(5), "10");
  // The 5 stored as a subsidy reaches the check through the total in field 11, yet the focus is
  // expected on field 10.
  ComprobarReglas({ingresos}, 10, 0);
}

}  // namespace
}  // namespace vex
