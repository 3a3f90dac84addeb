// The quota-deductions form: the layout each class gives a row, the community fields, and its
// checks.
#include <QLabel>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/validacion.h"
#include "entry/sections/deducciones_cuota.h"
#include "platform/ui/ajuste.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

// Each test stores a row through ConFila, opens the deductions section on it and acts on the
// numbered fields as a user would. The text of field 4 drives the form: changing it picks the
// visible panel, locks or empties other fields and redirects Enter. The checks run through
// RegValidar, with a script object holding the message expected, so the script must exist before
// the call that shows the message. A test that opens several rows closes the section and empties
// the table between them. The regional rules are the exception, run on a plain widget with no
// stored row.
constexpr char kCanarias[] = "Reserva para Inversiones en Canarias";
constexpr char kAlquiler[] = "Alquiler vivienda habitual";
constexpr char kVivienda[] = "Vivienda habitual";
constexpr char kResidencial[] = "Obras de mejora (edificios de uso predominantemente residencial)";
constexpr char kDemanda[] = "Obras de mejora (reducción demanda de calefacción/refrigeración)";
constexpr char kDobleImposicion[] = "Doble imposición internacional";
constexpr char kRehabilitacion[] = "Rehabilitación/Ampliación viv.habitual";

class Deducciones : public prueba::BaseSeccion {
 protected:
  void SetUp() override {
    BaseSeccion::SetUp();
    // The community field belongs to the entry window, not to the section, and starts at 01. It
    // has to exist before ConFila opens the section, because the tests expect fields 30 and 31 to
    // depend on it from the start.
    comunidad = new QLineEdit("01", &entrada);
    comunidad->setObjectName("Cmp_29");
  }
  // Writes the row straight to the table and then opens section 10 on it. The given columns are
  // set after IniCamposRegistro, so they replace its initial values; in the other order they could
  // be lost.
  FormularioMnt& ConFila(const std::vector<std::pair<QString, QString>>& columnas = {}) {
    jet::Recordset rs = BDRenta.OpenRecordset("Deducciones Cuota", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    rs.Update();
    return AbrirSeccion(10);
  }
  void Clase(const char* texto) { FijarTexto(C(4), QString::fromUtf8(texto)); }
  // The one panel shown, -1 for none.
  int PanelVisible() {
    // Visibility is asked relative to the section, so the answer does not depend on the window
    // really being on screen. The loop runs on after a hit in order to report a second visible
    // panel.
    int visible = -1;
    for (int i = 0; i < DedCuota::kPaneles; ++i)
      if (Control("PcClase_" + QString::number(i)).isVisibleTo(seccion.get())) {
        EXPECT_EQ(visible, -1) << "two panels";
        visible = i;
      }
    return visible;
  }
  // Where Enter in the field takes the focus.
  QWidget* TrasEnter(int campo) {
    // Events are processed after the key press so that a focus change left in the queue has
    // happened before the focus is read.
    C(campo).setFocus();
    QTest::keyClick(&C(campo), Qt::Key_Return);
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
  }
  bool Visible(int campo) { return C(campo).isVisibleTo(seccion.get()); }
  // The field lies wholly inside the panel, on the form's coordinates.
  bool DentroDe(int campo, int panel) {
    // Both rectangles are relative to their own parents, so comparing them makes sense only while
    // field and panel are both children of the form. The parent check covers the field's half: a
    // field placed inside the panel fails even if it looks right.
    const QWidget& p = Control("PcClase_" + QString::number(panel));
    return p.geometry().contains(C(campo).geometry()) && C(campo).parentWidget() == seccion.get();
  }
  // The texts are applied in the order given, which matters because setting field 4 can reset
  // others. The findings must follow the order of the message; an empty list means the row passes,
  // and then foco is not looked at.
  struct Caso {
    std::vector<std::pair<int, const char*>> textos;
    QStringList hallazgos;
    int foco;
  };
  // Runs one case from a new row to an empty table. The section is destroyed before the DELETE, so
  // no open form is left holding a row that is gone, and the next case starts with one row.
  void Comprobar(const Caso& c) {
    SCOPED_TRACE(c.hallazgos.join("|").left(70).toStdString());
    FormularioMnt& f = ConFila();
    for (const auto& [campo, texto] : c.textos) FijarTexto(C(campo), QString::fromUtf8(texto));
    prueba::Guion g;
    // All findings arrive in a single message, each after its own arrow, so a missing, extra or
    // reordered finding changes the text and fails the case.
    if (!c.hallazgos.isEmpty()) g.Mensaje("Verificar los siguientes datos:\n\n=> " + c.hallazgos.join("\n=> ") + "\n");
    // Starting from field 0 makes a focus on any other field the work of the check.
    C(0).setFocus();
    EXPECT_EQ(RegValidar(f, 0), c.hallazgos.isEmpty());
    EXPECT_FALSE(g.Pendiente());
    if (!c.hallazgos.isEmpty()) {
      EXPECT_EQ(QApplication::focusWidget(), &C(c.foco));
    }
    seccion.reset();
    BDRenta.Execute("DELETE FROM [Deducciones Cuota]");
  }

  // Owned by the entry window through its Qt parent, so the fixture must not delete it.
  QLineEdit* comunidad = nullptr;
};

TEST_F(Deducciones, EveryFieldOfTheCatalogueInsideTheForm) {
  FormularioMnt& f = ConFila();
  EXPECT_EQ(f.objectName(), "DedCuota");
  EXPECT_EQ(f.windowTitle(), "Deducciones Generales de la Cuota - Registros (1)");
  const QList<CampoCatalogo>& filas = CatalogoActual()->Campos("DedCuota");
  ASSERT_EQ(filas.size(), 63);
  // With the same count on both sides, finding each catalogue index on the form also shows that
  // the form has no field outside the catalogue.
  EXPECT_EQ(CamposFormulario(f).size(), 63);
  for (const CampoCatalogo& fila : filas) {
    QLineEdit* c = f.Cmp(fila.indice);
    ASSERT_NE(c, nullptr) << fila.indice;
    EXPECT_EQ(DataFieldCampo(*c), fila.columna);
    EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry())) << fila.indice;
  }
  for (int i = 0; i < DedCuota::kPaneles; ++i) {
    QWidget& p = Control("PcClase_" + QString::number(i));
    // Every panel has the same position, so two shown together would cover each other;
    // PanelVisible reports that state as a failure.
    EXPECT_EQ(p.pos(), QPoint(180, 273)) << i;
    EXPECT_TRUE(f.rect().contains(p.geometry())) << i;
    EXPECT_EQ(Control("Shape1_" + QString::number(i)).pos(), QPoint(0, 0));
  }
  EXPECT_EQ(PanelVisible(), -1) << "a new row has no class";
  EXPECT_TRUE(C(5).isEnabled());
}

TEST_F(Deducciones, EveryClassShowsItsCaptionsWhole) {
  ConFila();
  // The list alternates the class text with a second part that is not used here, hence the step of
  // 2. At least 46 parts means at least 23 classes tried.
  const QStringList partes = ListaValores("CLASEDED").split('|');
  ASSERT_GE(partes.size(), 46);
  for (int i = 0; i < partes.size(); i += 2) {
    SCOPED_TRACE(partes[i].toStdString());
    FijarTexto(C(4), partes[i]);
    for (QLabel* r : seccion->findChildren<QLabel*>()) {
      // Hidden labels belong to other layouts, and blank ones have no text that could be cut.
      if (!r->isVisibleTo(seccion.get()) || r->text().trimmed().isEmpty()) continue;
      EXPECT_TRUE(TextoCabe(*r)) << r->objectName().toStdString();
      // A label may be wider than its text, so only the part the text needs has to stay inside the
      // parent. At x 10 with width 200 and a text of 80, the edge tested is 90, not 210.
      EXPECT_LE(r->x() + std::min(r->width(), AnchoNecesario(*r)), r->parentWidget()->width())
          << r->objectName().toStdString();
    }
    for (QLineEdit* c : CamposFormulario(*seccion)) {
      if (c->isVisibleTo(seccion.get())) {
        // The corner is mapped to the section because a field may sit inside a panel. The point is
        // one pixel past the field's last one, so a field ending exactly at the section's edge
        // fails.
        EXPECT_TRUE(seccion->rect().contains(c->mapTo(seccion.get(), QPoint(c->width(), c->height())))) << IndiceCampo(*c);
      }
    }
  }
}

TEST_F(Deducciones, TheCanaryReserveAndTheYearFields) {
  ConFila();
  Clase(kCanarias);
  EXPECT_EQ(PanelVisible(), 5);
  EXPECT_FALSE(C(5).isEnabled());
  EXPECT_EQ(C(5).text(), "0,00");
  ASSERT_TRUE(Visible(22) && Visible(46));
  EXPECT_TRUE(DentroDe(22, 5));
  EXPECT_TRUE(DentroDe(46, 5));
  EXPECT_EQ(C(22).y(), C(46).y());
  // Field 22 is placed on the form and field 50 in the panel, so the panel's x of 180 is added
  // before comparing.
  EXPECT_EQ(C(22).x(), 180 + C(50).x()) << "under field 50";
  // The year fields are woven into the Enter order of this class: 22 comes between 36 and 48, and
  // 46 follows 49.
  EXPECT_EQ(TrasEnter(36), &C(22));
  EXPECT_EQ(TrasEnter(22), &C(48));
  EXPECT_EQ(TrasEnter(49), &C(46));
  // Two different years are typed to follow them through the class changes. Hiding the fields for
  // a rental keeps both values, the rehabilitation class still keeps field 22, and the habitual
  // home sets both to 0.
  FijarTexto(C(22), "2021");
  FijarTexto(C(46), "2020");
  Clase(kAlquiler);
  EXPECT_EQ(PanelVisible(), -1);
  EXPECT_FALSE(Visible(22) || Visible(46));
  EXPECT_EQ(C(22).text(), "2021") << "kept";
  EXPECT_EQ(C(46).text(), "2020");
  EXPECT_TRUE(C(5).isEnabled());
  Clase(kRehabilitacion);
  EXPECT_EQ(PanelVisible(), 6);
  EXPECT_EQ(C(22).text(), "2021") << "kept";
  // From the same field 36, Enter now goes to 58 instead of 22, so the order depends on the class
  // and not on the field alone.
  EXPECT_EQ(TrasEnter(36), &C(58));
  EXPECT_EQ(TrasEnter(17), &C(32));
  Clase(kVivienda);
  EXPECT_EQ(PanelVisible(), 0);
  EXPECT_EQ(C(22).text(), "0");
  EXPECT_EQ(C(46).text(), "0");
  // A class without a layout of its own: the business-investment panel, years inside it.
  Clase("Inversión empresarial");
  EXPECT_EQ(PanelVisible(), 1);
  EXPECT_TRUE(DentroDe(22, 1));
  EXPECT_TRUE(DentroDe(46, 1));
  // Field 21 is measured inside the panel, whose y is 273, while field 46 is measured on the form.
  EXPECT_EQ(C(46).y(), 273 + C(21).y());
  EXPECT_EQ(TrasEnter(21), &C(46));
  EXPECT_EQ(TrasEnter(46), &C(22));
  EXPECT_EQ(TrasEnter(22), &C(23));
}

TEST_F(Deducciones, FieldFiveLocksForTheClassesThatDoNotTakeIt) {
  ConFila();
  // A panel of -1 means the class shows none. Panel and lock are separate matters: double taxation
  // has panel 3 and still leaves field 5 open.
  const struct {
    const char* clase;
    int panel;
    bool bloqueado;
  } casos[] = {{"Deducción residentes en la Unión Europea", 4, true},
               {kCanarias, 5, true},
               {kRehabilitacion, 6, true},
               {kDemanda, 2, true},
               {"Obras de mejora (consumo energia primaria no renovable)", 2, true},
               {kResidencial, 2, true},
               {kDobleImposicion, 3, false},
               {"Donaciones a entidades Ley 49/2002", -1, false},
               {" ", -1, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.clase);
    // Each case passes through the same class and types 50,00 again, so what field 5 holds
    // afterwards comes from one class change. A locking class must replace it with 0,00 and the
    // others must leave it.
    Clase("Bienes Int. Cultural");
    FijarTexto(C(5), "50,00");
    Clase(c.clase);
    EXPECT_EQ(PanelVisible(), c.panel);
    EXPECT_EQ(C(5).isEnabled(), !c.bloqueado);
    EXPECT_EQ(C(5).text(), c.bloqueado ? "0,00" : "50,00");
  }
}

TEST_F(Deducciones, TheWorksBlockOfResidentialBuildingsResetsWhenLeft) {
  ConFila();
  Clase(kResidencial);
  // Integer division drops the fraction: 4000 / 15 gives 266 here, and 2800 / 15 gives 186 for the
  // shorter layout below.
  EXPECT_EQ(Control("PcClase_2").height(), 4000 / 15);
  EXPECT_EQ(Control("Shape1_2").height(), 4000 / 15);
  for (int campo : {56, 57, 60, 61, 62, 63}) EXPECT_TRUE(Visible(campo)) << campo;
  EXPECT_EQ(static_cast<QLabel&>(Control("Lb_67")).text(), "Consumo de energía:");
  // Each text differs from the value expected after the reset, so a field that was merely hidden
  // and not reset would be noticed.
  for (const auto& [campo, texto] : {std::pair{56, "E"}, {57, "B"}, {60, "Individual"}, {61, "1.000,00"},
                                     {62, "No"}, {63, "20,00"}})
    FijarTexto(C(campo), texto);
  // The new class uses panel 2 as well, so the reset has to follow the change of class; waiting
  // for the panel to change would miss it.
  Clase(kDemanda);
  EXPECT_EQ(PanelVisible(), 2);
  EXPECT_EQ(Control("Shape1_2").height(), 2800 / 15);
  for (int campo : {56, 57, 60, 61, 62, 63}) EXPECT_FALSE(Visible(campo)) << campo;
  EXPECT_FALSE(Control("Lb_69").isVisibleTo(seccion.get()));
  EXPECT_EQ(static_cast<QLabel&>(Control("Lb_67")).text(), "Demanda energética:");
  EXPECT_EQ(C(61).text(), "0,00");
  EXPECT_EQ(C(63).text(), "0,00");
  EXPECT_EQ(C(60).text(), ".");
  EXPECT_EQ(C(62).text(), "Sí");
  EXPECT_EQ(C(56).text(), "");
  EXPECT_EQ(C(57).text(), "");
}

TEST_F(Deducciones, DoubleTaxationEmptiesTheLandlord) {
  ConFila();
  // The three fields are filled first so that emptying them can be seen. Field 36 goes back to No
  // and not to an empty text.
  FijarTexto(C(29), "12345678Z");
  FijarTexto(C(33), "X123");
  FijarTexto(C(36), "Sí");
  Clase(kDobleImposicion);
  EXPECT_EQ(C(29).text(), "");
  EXPECT_EQ(C(33).text(), "");
  EXPECT_EQ(C(36).text(), "No");
  for (int campo : {29, 33, 36}) EXPECT_FALSE(C(campo).isEnabled()) << campo;
  // Only the lock is undone by choosing another class; the test does not ask for the old texts to
  // return.
  Clase(kAlquiler);
  for (int campo : {29, 33, 36}) EXPECT_TRUE(C(campo).isEnabled()) << campo;
}

TEST_F(Deducciones, AStoredRowOpensWithItsClassLayout) {
  // The column holds the class with a K- prefix, which field 4 must not show. The stored year must
  // also survive the layout being applied while the row opens.
  ConFila({{"ClaseDeduccion", "K-Reserva para Inversiones en Canarias"}, {"EjercicioInversion", "2019"}});
  EXPECT_EQ(C(4).text(), kCanarias);
  EXPECT_EQ(PanelVisible(), 5);
  EXPECT_TRUE(Visible(22));
  EXPECT_EQ(C(22).text(), "2019");
  EXPECT_FALSE(C(5).isEnabled());
}

TEST_F(Deducciones, TheCommunityFieldsAtTheFirstActivation) {
  // Both 09 and 9 count as the same community, so the leading zero must not matter. An empty
  // community shows neither field.
  const struct {
    const char* comunidad;
    bool parado, murcia;
  } casos[] = {{"09", true, false}, {"9", true, false}, {"13", false, true}, {"01", false, false}, {"", false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comunidad);
    comunidad->setText(c.comunidad);
    // Both columns are stored filled in every case, so a field that does not apply must be seen to
    // go from its stored value to No or 0. The community is set first because opening the section
    // uses it.
    ConFila({{"ParadoCatalunya", "Sí"}, {"EjercicioViviendaMurcia", "2015"}});
    EXPECT_EQ(Visible(30), c.parado);
    EXPECT_EQ(Control("Lb_31").isVisibleTo(seccion.get()), c.parado);
    EXPECT_EQ(Visible(31), c.murcia);
    EXPECT_EQ(Control("Lb_32").isVisibleTo(seccion.get()), c.murcia);
    EXPECT_EQ(C(30).text(), c.parado ? "Sí" : "No");
    EXPECT_EQ(C(31).text(), c.murcia ? "2015" : "0");
    seccion.reset();
    BDRenta.Execute("DELETE FROM [Deducciones Cuota]");
  }
}

TEST_F(Deducciones, TheFocusFrameFollowsTheFieldIntoItsPanel) {
  ConFila();
  Clase(kCanarias);
  C(48).setFocus();
  // Qt places a child in its parent's coordinates, so the frame and its line change parent along
  // with the focus: into the panel for field 48, back to the form for field 0.
  EXPECT_EQ(Control("ShCmp").parentWidget(), &Control("PcClase_5"));
  EXPECT_EQ(Control("LsCmp").parentWidget(), &Control("PcClase_5"));
  C(0).setFocus();
  EXPECT_EQ(Control("ShCmp").parentWidget(), seccion.get());
}

TEST_F(Deducciones, TheChecks) {
  const QString kInicio = "La fecha de inicio de la rehabilitación ha de ser inferior al 31-12-2012.";
  const QString kImporte = "Se ha de informar el importe de la rehabilitación.";
  // The date limits are inclusive: a start on 31-12-2012 and an end on 31-12-2015 pass, while
  // 01-01-2013 and 01-01-2016 fail. Day and month need two digits, so 1-3-2012 is rejected like
  // the impossible 31-02-2020. For a rental, field 33 filled with X99 is enough without field 29.
  const Caso casos[] = {
      {{{0, "DONATIVO"}, {4, "Donaciones a entidades Ley 49/2002"}}, {}, 0},
      {{{0, ""}, {3, "101"}, {4, " "}, {20, "100,01"}},
       {"Informar la descripción.", MsgRango99_99("% de participación"), "Informar la clase de deducción.",
        MsgRango99_99("% de deducción")},
       0},
      {{{0, "CASA"}, {4, kVivienda}},
       {"Se debe informar la fecha de compra de la vivienda.",
        "Se debe informar el identificador del prestamo hipotecario."},
       8},
      {{{0, "CASA"}, {4, kVivienda}, {8, "1-3-2012"}, {28, "P1"}}, {MsgFechaIncorrecta("Fecha de compra")}, 8},
      {{{0, "CASA"}, {4, kVivienda}, {8, "01-03-1899"}, {28, "P1"}}, {MsgFechaIncorrecta("Fecha de compra")}, 8},
      {{{0, "CASA"}, {4, kVivienda}, {8, "15-03-2012"}, {28, "P1"}}, {}, 0},
      {{{0, "PISO"}, {4, kAlquiler}},
       {"Si ha informado alquiler vivienda habitual debe informar ela NIF del arrendador"},
       29},
      {{{0, "PISO"}, {4, kAlquiler}, {33, "X99"}}, {}, 0},
      {{{0, "UE"}, {4, "Deducción residentes en la Unión Europea"}, {3, "10"}, {2, "Cónyuge"}},
       {"Para esta deducción no se debe informar porcentaje de renta.", "Para esta deducción se debe informar un titular.",
        "Para esta deducción solo se permite informar un titular"},
       3},
      {{{0, "OBRA"}, {4, kDemanda}, {10, "31-02-2020"}, {13, "x"}},
       {MsgFechaIncorrecta("Fecha certificado antes"), MsgFechaIncorrecta("Fecha certificado después")},
       10},
      {{{0, "R"}, {4, kRehabilitacion}, {58, "31-12-2012"}, {59, "31-12-2015"}, {32, "100,00"}}, {}, 0},
      {{{0, "R"}, {4, kRehabilitacion}, {58, "01-01-2013"}, {59, "31-12-2015"}, {32, "100,00"}}, {kInicio}, 58},
      {{{0, "R"}, {4, kRehabilitacion}, {59, "01-01-2016"}, {32, "-1,00"}},
       {"Se ha de informar la fecha de inicio de la rehabilitación.",
        "La fecha final de la rehabilitación ha de ser inferior al 31-12-2015.",
        "El importe de la rehabilitación a de ser positivo."},
       58},
      {{{0, "R"}, {4, kRehabilitacion}, {58, "1-1-2010"}, {32, "5"}},
       {MsgFechaIncorrecta("Fecha de inicio"), "Se ha de informar la fecha final de la rehabilitación."},
       58},
  };
  for (const Caso& c : casos) Comprobar(c);
}

TEST_F(Deducciones, ARehabilitationStartedAfterItsEndIsNotColoured) {
  FormularioMnt& f = ConFila();
  for (const auto& [campo, texto] : {std::pair{0, "R"}, {4, kRehabilitacion}, {58, "01-06-2012"}, {59, "01-01-2012"}})
    FijarTexto(C(campo), QString::fromUtf8(texto));
  // Emptied on purpose: validation first writes 0,00 into the field and then reports the amount as
  // missing.
  FijarTexto(C(32), "");
  // One palette serves as the uncoloured reference for both fields 58 and 32.
  const QPalette antes = C(58).palette();
  prueba::Guion g;
  g.Mensaje("Verificar los siguientes datos:\n\n=> La fecha de inicio de la rehabilitación debe ser inferior a la "
            "fecha final.\n=> Se ha de informar el importe de la rehabilitación.\n");
  EXPECT_FALSE(RegValidar(f, 0));
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(C(32).text(), "0,00") << "written before the check";
  EXPECT_EQ(QApplication::focusWidget(), &C(58));
  EXPECT_EQ(C(58).palette(), antes) << "not coloured";
  EXPECT_NE(C(32).palette(), antes) << "coloured";
}

TEST_F(Deducciones, AHomeBoughtAfter2012GivesANoticeAndPasses) {
  FormularioMnt& f = ConFila();
  for (const auto& [campo, texto] : {std::pair{0, "CASA"}, {4, kVivienda}, {8, "15-03-2014"}, {28, "P1"}})
    FijarTexto(C(campo), QString::fromUtf8(texto));
  prueba::Guion g;
  // This message is a notice and not a finding: RegValidar still returns true, so the row can be
  // saved.
  g.Mensaje("Para tener derecho a la deducción por vivienda esta debe haber sido adquirida antes del 1-1-2013.\r");
  EXPECT_TRUE(RegValidar(f, 0));
  EXPECT_FALSE(g.Pendiente());
  ASSERT_EQ(g.Vistas().size(), 1u);
  EXPECT_EQ(g.Vistas()[0].titulo, "Aviso importante");
  EXPECT_EQ(g.Vistas()[0].estilo, mb::Informacion);
  // And the row is saved.
  prueba::Guion g2;
  // Saving runs the checks again and the notice appears a second time, so it needs a script of its
  // own.
  g2.MensajeQueContiene("1-1-2013");
  f.LbOp_Click(2);
  EXPECT_FALSE(RegistroModificado(f));
  jet::Recordset rs = BDRenta.OpenRecordset("SELECT FechaCompra FROM [Deducciones Cuota]");
  ASSERT_FALSE(rs.Eof());
  // Typed with dashes, the date reads back from the table with slashes.
  EXPECT_EQ(rs.Field("FechaCompra").Texto(), "15/03/2014");
}

// The regional rules read the fields by index, whichever community's frame holds them: run over
// bare fields.
TEST_F(Deducciones, TheChecksOfTheRegionalRows) {
  // Inside this test the name stands for a message and hides the class constant declared at the
  // top. The trailing space is part of the text compared.
  const QString kAlquiler = "Debe informar el NIF si ha informado importe por arrendamiento de vivienda habitual. ";
  const QString kInicio = "Para la ded. por inicio de actividad debe estar informado un perceptor.";
  // An amount in field 81 needs either 90 or 178 filled. Field 270 at Sí fails with both 1 and 2
  // filled or with neither, and passes with 2 alone. In the last case the date finding precedes
  // the missing description and takes the focus.
  const struct {
    std::vector<std::pair<int, const char*>> textos;
    QStringList hallazgos;
    int foco;
  } casos[] = {
      {{{0, "ALQ"}, {81, "500,00"}, {178, "FR123"}}, {}, 0},
      {{{0, "ALQ"}, {81, "500,00"}}, {kAlquiler}, 90},
      {{{0, "ALQ"}, {81, "500,00"}, {90, "12345678Z"}}, {}, 0},
      {{{0, "ASTURIAS"}, {270, "Sí"}}, {kInicio}, 1},
      {{{0, "ASTURIAS"}, {270, "Sí"}, {1, "Declarante"}, {2, "Cónyuge"}}, {kInicio}, 1},
      {{{0, "ASTURIAS"}, {270, "Sí"}, {2, "Cónyuge"}}, {}, 0},
      {{{0, "VALENCIA"}, {45, "10,00"}}, {kAlquiler}, 45},
      {{{0, ""}, {204, "32-01-2020"}, {8, "1,00"}, {294, "1,00"}, {296, "2,00"}},
       {MsgFechaIncorrecta("Fecha proyecto"), "Informar la descripción.",
        "Debe informar el número de orden para los hijos nacidos en el ejercicio. ",
        "Los importes por adquisición de viv.habitual son incompatible con los intereses satisfechos. "},
       204},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.hallazgos.join("|").left(70).toStdString());
    QWidget f;
    f.setObjectName("DedAuto");
    // All 307 indices from 0 to 306 are created so that the rules find a widget for the fields
    // they read. The label for 204 supplies the name quoted in the date message.
    for (int i = 0; i <= 306; ++i) {
      auto* campo = new QLineEdit(&f);
      campo->setObjectName("Cmp_" + QString::number(i));
    }
    (new QLabel("Fecha proyecto", &f))->setObjectName("LbCampo_204");
    for (const auto& [campo, texto] : c.textos) Cmp(f, campo)->setText(QString::fromUtf8(texto));
    f.show();
    // QApplication reports a focus widget only for the active window, so the bare form has to be
    // shown and activated before the check moves the focus.
    QApplication::setActiveWindow(&f);
    prueba::Guion g;
    if (!c.hallazgos.isEmpty()) g.Mensaje("Verificar los siguientes datos:\n\n=> " + c.hallazgos.join("\n=> ") + "\n");
    EXPECT_EQ(RegValidar(f, 0, ReglasDedAuto()), c.hallazgos.isEmpty());
    EXPECT_FALSE(g.Pendiente());
    if (!c.hallazgos.isEmpty()) {
      EXPECT_EQ(QApplication::focusWidget(), Cmp(f, c.foco));
    }
  }
}

}  // namespace
}  // namespace vex
