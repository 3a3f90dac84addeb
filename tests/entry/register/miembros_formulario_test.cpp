// The family-member form: the fields that follow the relationship, the default of who applies
// a child's maternity deduction, the buttons and their preconditions, the keys of its fields
// and the record checks of its rows.
#include <QLabel>
#include <QTest>

#include "entry/engine/campos.h"
#include "entry/engine/secciones.h"
#include "entry/engine/validacion.h"
#include "shell/globales.h"
#include "tests/entry/register/miembros_prueba.h"

namespace vex {
namespace {

using prueba::BaseMiembros;
using prueba::Guion;

class Miembros : public BaseMiembros {
 protected:
  // The contribution forms opened, with the Tag they got.
  QStringList AbiertasContribuciones() {
    // Starts with an empty list and puts both hooks in place. The return value is a copy taken
    // before a form is asked for, so it is empty; the tests read the member abiertas instead.
    abiertas.clear();
    // The form reaches the hooks at the moment it needs them, so installing them after Abrir works
    // too, as the nursery typing test does.
    falso.cotizacionesMat = [this](QWidget&, const QString& tag) { abiertas << "Mat:" + tag; };
    falso.cotizacionesGuar = [this](QWidget&, const QString& tag) { abiertas << "Guar:" + tag; };
    return abiertas;
  }
  // Filled in the order of the calls, as "Mat:" or "Guar:" plus the Tag. It keeps growing until a
  // test clears it between two checks.
  QStringList abiertas;
};

TEST_F(Miembros, IsSectionZeroOfTheSectionLoop) {
  Miembro("Cónyuge");
  // Built by hand instead of through Abrir, because the test looks at what construction and Cargar
  // alone leave on the form.
  auto f = std::make_unique<MiembrosUF>(Puerto(), formularios);
  f->Cargar();
  EXPECT_EQ(f->objectName(), "MiembrosUF");
  EXPECT_EQ(f->Tabla(), "MiembrosUF");
  EXPECT_EQ(f->IndiceSeccion(), "0");
  EXPECT_EQ(f->CodigoContribuyente(), kCodigo);
  EXPECT_EQ(DataFieldCampo(*f->Cmp(52)), "AplicaMaternidad");
  // Compares just the first five characters, "LA1" and its two padding spaces; what follows them
  // in the Tag is not checked here.
  EXPECT_EQ(f->Cmp(97)->property("Tag").toString().left(5), "LA1  ");
}

// The default by case: a woman declaring applies it herself, with or without a husband's row. For
// a man it depends on the spouse row: "M-Mujer" gives the spouse, "H-Hombre" gives him, and with
// no row the field stays blank because nothing decides it.
TEST_F(Miembros, WhoAppliesTheMaternityDeductionOfAChild) {
  struct Caso {
    const char* declarante;
    const char* conyuge;  // the spouse row's Sexo; nullptr: no spouse row
    const char* esperado;
  } casos[] = {
      {"Mujer", nullptr, "Declarante"},   {"Mujer", "H-Hombre", "Declarante"}, {"Hombre", "M-Mujer", "Cónyuge"},
      {"Hombre", "H-Hombre", "Declarante"}, {"Hombre", nullptr, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.declarante) + " / " + (k.conyuge ? k.conyuge : "none"));
    BDRenta.Execute("DELETE FROM MiembrosUF");
    // A single space counts as no choice made, which is what lets the default come in.
    const long hijo = Miembro("Hijo/a", {{"AplicaMaternidad", QString(" ")}});
    if (k.conyuge) Miembro("Cónyuge", {{"Sexo", QString(k.conyuge)}});
    // Entry 55 carries the declarant's sex and has to be written before Abrir, since the default
    // is already expected in the freshly opened form.
    Registro(55, k.declarante);
    Abrir(hijo);
    EXPECT_EQ(Campo(4).text(), "Hijo/a");
    EXPECT_EQ(Campo(52).text(), k.esperado);
  }
  // A stored choice stays, and other members get no default.
  BDRenta.Execute("DELETE FROM MiembrosUF");
  // With "Mujer" declaring, the default would be Declarante, so seeing Cónyuge proves the stored
  // value was not overwritten.
  const long elegido = Miembro("Hijo/a", {{"AplicaMaternidad", QString("C-Cónyuge")}});
  const long madre = Miembro("Madre", {{"AplicaMaternidad", QString(" ")}});
  Registro(55, "Mujer");
  Abrir(elegido);
  EXPECT_EQ(Campo(52).text(), "Cónyuge");
  Abrir(madre);
  EXPECT_EQ(Campo(52).text(), "") << "no default for a member who is no child";
  EXPECT_FALSE(Campo(52).isEnabled());
}

// A new member's sex is the user's to choose: nothing of the member before, no guess.
TEST_F(Miembros, ANewMemberHasNoSexUntilChosen) {
  for (const char* antes : {"M-Mujer", "H-Hombre"}) {
    SCOPED_TRACE(antes);
    BDRenta.Execute("DELETE FROM MiembrosUF");
    Miembro("Cónyuge", {{"Sexo", QString(antes)}});
    MiembrosUF& f = Abrir();
    // The table stores code and text, "M-Mujer", while the field shows the text alone; mid(2)
    // drops the two characters of the code.
    ASSERT_EQ(Campo(35).text(), QString(antes).mid(2));
    // Starts the new member, which comes up as Hijo/a. The spouse's sex was on screen just before,
    // so a field left uncleared would show up here.
    f.LbOp_Click(3);
    EXPECT_EQ(Campo(4).text(), "Hijo/a");
    EXPECT_EQ(Campo(35).text(), "");
    // The row is in the table as soon as the button is pressed, so the stored sex is checked as
    // well as the one shown. It is trimmed because a blank may be held as a space.
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT Sexo FROM MiembrosUF WHERE Parentesco = 'Hijo/a'", jet::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Field(0).Texto().trimmed(), "");
    // The form goes away before the next pass deletes the rows it is showing.
    formulario.reset();
  }
}

TEST_F(Miembros, TheRelationshipDecidesTheChildsDeductionFields) {
  const long hijo = Miembro("Hijo/a", {{"AnticipoMaternidad", 300.0},
                                       {"MesesMaternidad", 3},
                                       {"GuarderiasMaternidad", 250.0},
                                       {"MesesGuarderia", 5},
                                       {"ImporteMaternidad", 1200.0},
                                       {"DeduccionGuarderia", 80.0},
                                       {"AplicaMaternidad", QString("C-Cónyuge")},
                                       {"RentasAnuales", 1500.0}});
  MiembrosUF& f = Abrir(hijo);
  // This array runs in step with the two arrays of expected texts: position k names the field and
  // its value. Amounts show two decimals and a thousands point, 1200.0 as "1.200,00", while months
  // show as plain whole numbers.
  const int campos[] = {48, 47, 49, 46, 51, 96, 52};
  const char* guardados[] = {"300,00", "3", "250,00", "5", "1.200,00", "80,00", "Cónyuge"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Campo(campos[k]).text(), guardados[k]) << campos[k];
  EXPECT_TRUE(Control("ImCot")->isVisibleTo(&f));
  EXPECT_TRUE(Control("ImGuar")->isVisibleTo(&f));
  EXPECT_EQ(Campo(34).text(), "1.500,00");

  // Changing the text is enough to run the rules; no key press or loss of focus is needed. Leaving
  // Hijo/a zeroes the amounts and months and puts the choice back to Declarante, not to blank.
  Campo(4).setText("Padre");
  const char* reseteados[] = {"0,00", "0", "0,00", "0", "0,00", "0,00", "Declarante"};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(Campo(campos[k]).text(), reseteados[k]) << campos[k];
    EXPECT_FALSE(Campo(campos[k]).isEnabled()) << campos[k];
  }
  for (const char* lb : {"Lb_42", "Lb_45", "Lb_43", "Lb_46", "Lb_41", "Lb_64", "Lb_65", "Lb_69"})
    EXPECT_FALSE(Control(lb)->isEnabled()) << lb;
  EXPECT_FALSE(Control("ImCot")->isVisibleTo(&f));
  EXPECT_FALSE(Control("ImGuar")->isVisibleTo(&f));
  EXPECT_TRUE(Campo(34).isEnabled()) << "a parent keeps his annual income";
  EXPECT_EQ(Campo(34).text(), "1.500,00");

  Campo(6).setText("45");
  // Going back to Hijo/a enables the fields but does not bring the old values back: the 1.200,00
  // of the row stays at 0,00. An accidental change of relationship therefore loses what was on
  // screen.
  Campo(4).setText("Hijo/a");
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(Campo(campos[k]).text(), reseteados[k]) << "the values left there stay";
    EXPECT_TRUE(Campo(campos[k]).isEnabled()) << campos[k];
  }
  EXPECT_TRUE(Control("Lb_42")->isEnabled());
  EXPECT_TRUE(Control("ImCot")->isVisibleTo(&f));

  // The spouse is the relationship that loses the annual income: it held 1.500,00 through both
  // changes above and now drops to 0,00 with its label disabled.
  Campo(4).setText("Cónyuge");
  EXPECT_FALSE(Campo(34).isEnabled());
  EXPECT_FALSE(Control("Lb_30")->isEnabled());
  EXPECT_EQ(Campo(34).text(), "0,00");
}

// The relationship's rules can zero and disable fields, so a row's own values have to be written
// after they have run. Here the form stands on the spouse, with the months disabled, and the step
// to the child must still end with the stored 4.
TEST_F(Miembros, ShowingARowWritesTheStoredValuesAfterTheRules) {
  const long conyuge = Miembro("Cónyuge", {{"RentasAnuales", 0.0}});
  const long hijo = Miembro("Hijo/a", {{"MesesMaternidad", 4}, {"AplicaMaternidad", QString("D-Declarante")}});
  Abrir(conyuge);
  EXPECT_FALSE(Campo(47).isEnabled());
  // Button 3 moves to the next row.
  formulario->LbMov_Click(3);
  EXPECT_EQ(Campo(4).text(), "Hijo/a");
  EXPECT_EQ(Campo(47).text(), "4");
  EXPECT_TRUE(Campo(47).isEnabled());
  EXPECT_TRUE(Campo(34).isEnabled());
  (void)hijo;
}

// The members come in the order they were entered (the year transfer keeps it), not in the
// order of a NIF: a child without one does not come before the spouse.
TEST_F(Miembros, TheMembersComeInTheOrderTheyWereEntered) {
  // The NIFs are chosen against the expected order: sorted by NIF the spouse's 99999999R would
  // come last, after the child with none and after 00000023T.
  Miembro("Cónyuge", {{"Nif", QString("99999999R")}});
  Miembro("Hijo/a", {{"Nif", jet::Valor()}, {"Nombre", QString("PABLO")}});
  Miembro("Hijo/a", {{"Nif", QString("00000023T")}, {"Nombre", QString("LUCIA")}});
  Abrir();
  QStringList vistos;
  for (int k = 0; k < 3; ++k) {
    vistos << Campo(4).text() + " " + Campo(3).text();
    // The step after the third member has no row to go to; its result is not read.
    formulario->LbMov_Click(3);
  }
  EXPECT_EQ(vistos, QStringList({"Cónyuge CÓNYUGE", "Hijo/a PABLO", "Hijo/a LUCIA"}));
}

// The limit falls between 31-12-2018 and 01-01-2019. An adoption date replaces the birth date in
// both directions: born in 2015 but adopted in 2020 opens the form, born in 2020 with an adoption
// date of 2018 is refused.
TEST_F(Miembros, TheNurseryDeductionOfAChildUnderFive) {
  AbiertasContribuciones();
  struct Caso {
    QDate nacimiento;
    QDate adopcion;  // null: none
    bool abre;
  } casos[] = {
      {{2018, 12, 31}, {}, false},
      {{2019, 1, 1}, {}, true},
      {{2015, 3, 1}, {2020, 6, 1}, true},  // the adoption decides
      {{2020, 3, 1}, {2018, 6, 1}, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nacimiento.toString().toStdString());
    BDRenta.Execute("DELETE FROM MiembrosUF");
    std::map<QString, jet::Valor> columnas = {{"FechaNacimiento", k.nacimiento},
                                              {"MesesGuarderia", 7},
                                              {"GuarderiasMaternidad", 500.0},
                                              {"AplicaMaternidad", QString("D-Declarante")}};
    if (k.adopcion.isValid()) columnas["FechaAdopcion"] = k.adopcion;
    Miembro("Hijo/a", columnas);
    abiertas.clear();
    Abrir();
    Guion g;
    // The box is scripted for the refused cases only; Pendiente then tells whether an expected box
    // failed to appear.
    if (!k.abre) g.Mensaje("Si el hijo es mayor de 4 años no se puede aplicar esta deducción.");
    formulario->ImGuar_Click();
    EXPECT_FALSE(g.Pendiente());
    if (k.abre) {
      // The Tag is who applies the deduction, without its code: "D-Declarante" in the row becomes
      // "Declarante".
      EXPECT_EQ(abiertas, QStringList{"Guar:Declarante"});
      EXPECT_FALSE(Modificado()) << "the member is saved before";
    } else {
      EXPECT_TRUE(abiertas.isEmpty());
      // A refusal also wipes the 7 months and the 500,00 of expenses. The amount is written as a
      // bare "0", not the "0,00" a loaded row shows. The focus goes to the birth date, the value
      // to look at.
      EXPECT_EQ(Campo(46).text(), "0");
      EXPECT_EQ(Campo(49).text(), "0");
      EXPECT_EQ(QApplication::focusWidget(), &Campo(5));
    }
  }
}

TEST_F(Miembros, TheSpouseMustExistToApplyTheDeductions) {
  AbiertasContribuciones();
  // Young enough for both deductions, so the missing spouse row is the only obstacle. The message
  // is scripted twice because each of the two buttons has to give it.
  const long hijo = Miembro("Hijo/a", {{"FechaNacimiento", QDate(2021, 2, 1)}, {"AplicaMaternidad", QString("C-Cónyuge")}});
  Abrir(hijo);
  {
    Guion g;
    g.Mensaje("No existe Cónyuge pada poder aplicar esta deducción.");
    g.Mensaje("No existe Cónyuge pada poder aplicar esta deducción.");
    formulario->ImCot_Click();
    formulario->ImGuar_Click();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_TRUE(abiertas.isEmpty());

  // The row is added behind the open form, and that is enough: the check looks in the table at the
  // moment of the click.
  Miembro("Cónyuge");
  formulario->ImCot_Click();
  EXPECT_EQ(abiertas, QStringList{"Mat:Cónyuge"});

  // Nobody to apply it to.
  abiertas.clear();
  // An empty choice is a separate case from a missing spouse: it has its own message and sends the
  // focus to the field to fill.
  Campo(52).setText("");
  {
    Guion g;
    g.Mensaje("Se ha de informar a quién se le aplica la deducción por maternidad.");
    formulario->ImCot_Click();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_TRUE(abiertas.isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), &Campo(52));
}

TEST_F(Miembros, TheContributionsNeedASpouseOrChildRowStored) {
  AbiertasContribuciones();
  const long madre = Miembro("Madre", {{"Perceptor", QString("D-Declarante")}});
  Abrir(madre);
  // A mother is no child: the buttons do nothing.
  formulario->ImCot_Click();
  formulario->ImGuar_Click();
  EXPECT_TRUE(abiertas.isEmpty());
  // Turned into a child that is not yet stored as such, the check reads the table after the save.
  Campo(4).setText("Hijo/a");
  Campo(52).setText("Declarante");
  formulario->ImCot_Click();
  EXPECT_EQ(abiertas, QStringList{"Mat:Declarante"});
  // Pressing the button stored the pending change, so the new relationship is in the table without
  // a separate save.
  EXPECT_EQ(Columna(madre, "Parentesco"), "Hijo/a");

  // A failing save stops it.
  abiertas.clear();
  // Without the first surname the record checks fail, the save does not happen and the
  // contribution form must not open over unsaved data.
  Campo(1).setText("");
  {
    Guion g;
    g.MensajeQueContiene("Se ha de informar el primer apellido.");
    formulario->ImCot_Click();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(Miembros, F4DialsTheTelephoneFieldOnlyWhenTheProgramHasADialer) {
  Abrir(Miembro("Madre", {{"Telefono", QString("(91)555-12")}}));
  QStringList marcados;
  // Without a dialer the key does nothing.
  QTest::keyClick(&Campo(10), Qt::Key_F4);
  // The hook is set with the form already open, so its presence is asked at each key press and not
  // once at load. Of the three presses that follow, just F4 in the telephone field may add a
  // number.
  falso.marcarTelefono = [&marcados](const QString& n) { marcados << n; };
  QTest::keyClick(&Campo(10), Qt::Key_F4);
  QTest::keyClick(&Campo(3), Qt::Key_F4);
  QTest::keyClick(&Campo(10), Qt::Key_F3);
  EXPECT_EQ(marcados, QStringList{"(91)555-12"}) << "the number as the field holds it; other fields and keys do not dial";
}

TEST_F(Miembros, TheContributionsButtonOfAnEditionThatHasOne) {
  AbiertasContribuciones();
  int pulsados = 0;
  // Set before Abrir because the label exists only in a program that has this hook; the next test
  // opens the form without it and finds no LbCot.
  falso.cotizaciones = [this, &pulsados](MiembrosUF& f) {
    EXPECT_EQ(&f, formulario.get());
    ++pulsados;
  };
  // A mother on purpose: without the hook the picture is hidden for her.
  Abrir(Miembro("Madre", {{"Perceptor", QString("D-Declarante")}}));
  auto* lb = qobject_cast<QLabel*>(Control("LbCot"));
  ASSERT_NE(lb, nullptr);
  EXPECT_EQ(lb->text(), "Cotizaciones");
  QWidget* im = Control("ImCot");
  ASSERT_NE(im, nullptr);
  EXPECT_FALSE(im->isHidden()) << "for every member, not only a child";
  QTest::mouseClick(lb, Qt::LeftButton);
  QTest::mouseClick(im, Qt::LeftButton);
  // One click on the label and one on the picture, both leading to the same hook.
  EXPECT_EQ(pulsados, 2);
  EXPECT_TRUE(abiertas.isEmpty()) << "the maternity form is not opened";

  // The picture under the mouse: the hover frame 15 twips outside it.
  QWidget* sh = Control("ShOp");
  ASSERT_NE(sh, nullptr);
  // Hidden first, so that finding it visible afterwards can only come from the mouse move.
  sh->hide();
  // The event is built and sent straight to the picture, which keeps the test independent of where
  // the real pointer is.
  QMouseEvent mover(QEvent::MouseMove, QPointF(3, 3), im->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(im, &mover);
  EXPECT_TRUE(sh->isVisible());
  // The frame grows by the same margin on each side. A twip is 1/1440 inch, so at 96 dpi 15 twips
  // are one pixel and a picture of 20 by 20 would get a frame of 22 by 22.
  const int m = Pixeles(15);
  EXPECT_EQ(sh->geometry(), im->geometry().adjusted(-m, -m, m, m));
}

TEST_F(Miembros, WithoutTheContributionsButtonThePictureIsTheChildsMaternityForm) {
  Abrir(Miembro("Madre", {{"Perceptor", QString("D-Declarante")}}));
  EXPECT_EQ(Control("LbCot"), nullptr);
  EXPECT_TRUE(Control("ImCot")->isHidden());
}

TEST_F(Miembros, TypingInTheNurseryFields) {
  // Entry 29 holds the community. With "07" the nursery expenses are entered through a dialog, and
  // the button beside the field is shown.
  Registro(29, "07");
  const long hijo = Miembro("Hijo/a", {{"FechaNacimiento", QDate(2021, 2, 1)}});
  MiembrosUF& f = Abrir(hijo);
  EXPECT_TRUE(Control("ImSel2_0")->isVisibleTo(&f));
  Campo(43).setFocus();
  {
    Guion g;
    // The scripted dialog does nothing, so the field must come back with the 0,00 it had; a 5 in
    // it would mean the key also reached the field.
    g.Formulario("MasDatosUF_Guarderias", [](QDialog&) {});
    Tecla(Campo(43), Qt::Key_5, "5");
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(Campo(43).text(), "0,00") << "the key opened the dialog and was not typed";
  // Enter is left alone: it moves on.
  Tecla(Campo(43), Qt::Key_Return, "\r");

  // The nursery months are filled by the nursery form only.
  AbiertasContribuciones();
  // The typed digit opens the nursery form instead, and the months keep their 0 because the
  // recording hook fills nothing in.
  Campo(46).setFocus();
  Tecla(Campo(46), Qt::Key_3, "3");
  EXPECT_EQ(abiertas, QStringList{"Guar:Declarante"});
  EXPECT_EQ(Campo(46).text(), "0");

  // Any other community types into the expenses.
  Registro(29, "09");
  // The form is opened anew after the change of community; from here on the test uses this one and
  // not the first.
  MiembrosUF& otra = Abrir(hijo);
  EXPECT_FALSE(Control("ImSel2_0")->isVisibleTo(&otra));
  Campo(43).setFocus();
  Campo(43).clear();
  Tecla(Campo(43), Qt::Key_7, "7");
  EXPECT_EQ(Campo(43).text(), "7");
}

TEST_F(Miembros, PickersOfTheAddressAndTheirKeys) {
  QStringList llamados;
  // The two kinds of picker answer differently: this one receives the form and writes into the
  // field itself, while the town picker returns one text with its parts divided by semicolons and
  // leaves it to the form to spread them.
  falso.tipoDeVia = [&](QWidget& f, const QString& tag) {
    llamados << "Via:" + tag;
    vex::Cmp(f, 15)->setText("AVDA");
  };
  falso.tipoMuni = [&](const QString& argumento) -> std::optional<QString> {
    llamados << "Muni:" + argumento;
    // The first part lands in field 23, and the town and province fill fields 22 and 24. The
    // argument recorded is the text already in the town field, "MADR".
    return "28079;MADRID;MADRID;";
  };
  falso.tipoPais = [&](QWidget&, const QString& tag) { llamados << "Pais:" + tag; };
  Miembro("Cónyuge", {{"Poblacion", QString("MADR")}});
  MiembrosUF& f = Abrir();
  QWidget* brw = Control("ImBrw");
  Campo(15).setFocus();
  EXPECT_TRUE(brw->isVisibleTo(&f));
  // right() of a QRect is the last pixel inside it, so adding 3 leaves two free pixels between
  // field and button.
  EXPECT_EQ(brw->x(), Campo(15).geometry().right() + 3);
  // The text passed along, 0x0c, is the character a keyboard gives for Ctrl+L, L being the twelfth
  // letter.
  Tecla(Campo(15), Qt::Key_L, "\x0c", Qt::ControlModifier);
  EXPECT_EQ(Campo(15).text(), "AVDA");
  Campo(22).setFocus();
  Tecla(Campo(22), Qt::Key_L, "\x0c", Qt::ControlModifier);
  EXPECT_EQ(Campo(23).text(), "28079");
  EXPECT_EQ(Campo(22).text(), "MADRID");
  EXPECT_EQ(Campo(24).text(), "MADRID");
  // The country has the button but no Ctrl+L.
  Campo(54).setFocus();
  Tecla(Campo(54), Qt::Key_L, "\x0c", Qt::ControlModifier);
  formulario->ImBrw_Click();
  // A single "Pais:UE" after both a Ctrl+L and a click shows that the key did nothing there. The
  // one button serves whichever field has the focus.
  EXPECT_EQ(llamados, (QStringList{"Via:UF", "Muni:MADR", "Pais:UE"}));
  // A field with no picker takes the button away again.
  Campo(16).setFocus();
  EXPECT_FALSE(brw->isVisibleTo(&f));
}

TEST_F(Miembros, EnterChecksTheLetterOfTheNifs) {
  Miembro("Cónyuge");
  Abrir();
  // Both NIF fields, the member's and the other parent's, get the letter added on Enter. It comes
  // from the remainder by 23: 12345678 leaves 14, which stands for Z.
  for (int i : {0, 62}) {
    Campo(i).setFocus();
    Campo(i).setText("12345678");
    Tecla(Campo(i), Qt::Key_Return, "\r");
    EXPECT_EQ(Campo(i).text(), "12345678Z") << i;
  }
}

TEST_F(Miembros, AWrongNifLetterIsQuestionedOnLeavingAndListedByTheSave) {
  const long conyuge = Miembro("Cónyuge");
  Abrir();
  QLineEdit& nif = Campo(0);
  nif.setFocus();
  {
    Guion g;
    // Answering No keeps the letter as typed, which is why the save below still finds 12345678A in
    // the field.
    g.MensajeQueContiene("el correcto es  'Z'", rb::No);
    // Selecting first makes the typed text replace the row's NIF instead of adding to it.
    nif.selectAll();
    QTest::keyClicks(&nif, "12345678A");
    QTest::keyClick(&nif, Qt::Key_Tab);
    EXPECT_FALSE(g.Pendiente()) << "leaving the field checks the letter";
  }
  Guion g;
  g.Mensaje("Verificar los siguientes datos:\n\n=> El NIF del miembro (12345678A) es incorrecto.\n");
  // The save repeats the check on its own and refuses the record, so declining the correction does
  // not let the number through.
  formulario->LbOp_Click(2);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(Columna(conyuge, "Nif"), "12345678Z") << "nothing stored";
}

TEST_F(Miembros, TheDisabilityDialogNeedsTheNif) {
  // A NIF of one space counts as not filled in.
  Miembro("Madre", {{"Nif", QString(" ")}, {"Perceptor", QString("D-Declarante")}});
  Abrir();
  Guion g;
  g.Mensaje("Para rellenar los datos adicionales es obligatorio tener el NIF informado.");
  formulario->ImSel_Click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(QApplication::focusWidget(), &Campo(0));
}

// A degree typed in and saved without the disability's start date: the calculation would not
// deduct it, so the save says what is missing, and stores the member all the same.
TEST_F(Miembros, ADisabilitySavedWithoutItsStartDateIsTold) {
  const QString hijo = "Para que se calcule la deducción por descendiente con discapacidad de PABLO GARCIA informe la "
                       "\"Fecha inicio\" en los datos adicionales de la discapacidad.";
  // The notice starts at a degree of 33: 32 is silent, 33 is told. It is meant for children and
  // parents, so the spouse at 33 gets none, nor does a child whose start date is stored. Without a
  // NIF a second line is added, because the dialog with that date cannot be opened until there is
  // one.
  struct Caso {
    const char* parentesco;
    std::map<QString, jet::Valor> columnas;
    const char* grado;
    QString aviso;  // empty: no box
  };
  const Caso casos[] = {
      {"Hijo/a", {{"Nif", QString(" ")}}, "65", hijo + "\nPara rellenarlos es obligatorio tener el NIF informado."},
      {"Madre", {}, "40",
       "Para que se calcule la deducción por ascendiente con discapacidad de PABLO GARCIA informe la \"Fecha "
       "inicio\" en los datos adicionales de la discapacidad."},
      {"Hijo/a", {{"FechaInicioDiscapacidad", QDate(2015, 3, 1)}}, "33", ""},
      {"Hijo/a", {}, "32", ""},
      {"Cónyuge", {}, "33", ""},
      {"Hijo/a", {}, "33", hijo},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.parentesco) + " " + k.grado);
    BDRenta.Execute("DELETE FROM MiembrosUF");
    std::map<QString, jet::Valor> columnas = {{"Perceptor", QString("D-Declarante")},
                                              {"FechaNacimiento", QDate(2015, 1, 1)},
                                              {"Nombre", QString("PABLO")}};
    // The case's columns are laid over the common ones, so a case names just what differs.
    for (const auto& [columna, valor] : k.columnas) columnas[columna] = valor;
    const long fila = Miembro(k.parentesco, columnas);
    Abrir();
    // The degree is entered with real clicks and keys and left with Tab, the way a user does it,
    // so the field's own events run before the save.
    QTest::mouseClick(&Campo(6), Qt::LeftButton);
    Campo(6).selectAll();
    QTest::keyClicks(&Campo(6), k.grado);
    QTest::keyClick(&Campo(6), Qt::Key_Tab);
    Guion g;
    if (!k.aviso.isEmpty()) g.Mensaje(k.aviso);
    QTest::mouseClick(Control("LbOp_2"), Qt::LeftButton);
    EXPECT_FALSE(g.Pendiente());
    // Counting the boxes shown catches one too many; Pendiente alone tells of those missing.
    EXPECT_EQ(g.Vistas().size(), k.aviso.isEmpty() ? 0u : 1u);
    EXPECT_EQ(Columna(fila, "Discapacidad"), k.grado) << "stored";
  }
  // Saved again unchanged, the last member told is not told twice.
  Guion g;
  QTest::mouseClick(Control("LbOp_2"), Qt::LeftButton);
  EXPECT_TRUE(g.Vistas().empty());
}

// The record checks of a member, each from a valid row changed as the case says.
TEST_F(Miembros, RecordChecksOfAMember) {
  // Each case lists field numbers with the text to put in them. Several come in pairs that mark a
  // limit: a child born in 2004 is refused at degree 32 and accepted at 33, and an amount in field
  // 51 is refused for a birth in 2018 and accepted for 2019. An empty birth date passes when field
  // 33 has a date.
  struct Caso {
    const char* parentesco;
    std::vector<std::pair<int, const char*>> campos;
    const char* hallazgo;  // nullptr: the row passes
    int foco;
  } casos[] = {
      {"Hijo/a", {}, nullptr, -1},
      {"Hijo/a", {{1, " "}}, "Se ha de informar el primer apellido.", 1},
      {"Hijo/a", {{5, "31-02-2020"}}, "El campo 'F. nacimiento' es una fecha incorrecta.", 5},
      {"Hijo/a", {{5, ""}}, "Se ha de informar la fecha de nacimiento.", 5},
      {"Hijo/a", {{5, ""}, {33, "01-02-2020"}}, nullptr, -1},
      {"Hijo/a", {{43, "100,00"}, {46, "13"}}, "El nùmero de meses no puede ser mayor de 12.", 46},
      {"Hijo/a", {{62, "12345678Z"}, {7, "1"}},
       "Debe indicar el número de personas que conviven con el hijo ya que ha informado datos en el otro progenitor.", 7},
      {"Hijo/a", {{5, "01-05-2018"}, {51, "100,00"}},
       "Si el hijo es mayor de 4 años no se puede aplicar la deducción por Maternidad/Guarderías.", 51},
      {"Hijo/a", {{5, "01-05-2019"}, {51, "100,00"}}, nullptr, -1},
      {"Padre", {{8, " "}}, "El campo Filiación debe estar informado sí el parentesto es Padre o Madre.", 8},
      {"Hijo/a", {{5, "01-05-2004"}, {26, "Hijo 1"}, {6, "32"}},
       "El hijo es mayor de edad y no puede realizar la renta en esta unidad familiar. Debe tratarlo como otro "
       "contribuyente.",
       6},
      {"Hijo/a", {{5, "01-05-2004"}, {26, "Hijo 1"}, {6, "33"}}, nullptr, -1},
      {"Hijo/a", {{79, "Mujer"}}, "El sexo no debe estar informado", 79},
      {"Hijo/a", {{63, "PEREZ JUAN"}}, "Debe informar el sexo del otro progenitor", 79},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.hallazgo ? k.hallazgo : "passes");
    BDRenta.Execute("DELETE FROM MiembrosUF");
    Miembro(k.parentesco, {{"Perceptor", QString("D-Declarante")}, {"FechaNacimiento", QDate(2015, 1, 1)}});
    Abrir();
    // The texts are set after loading and not saved, so the check judges what the form holds, not
    // the stored row.
    for (const auto& [i, t] : k.campos) Campo(i).setText(QString::fromUtf8(t));
    Guion g;
    // The whole box is compared, heading included, so a second finding in the same list would make
    // the case fail.
    if (k.hallazgo) g.Mensaje(QString("Verificar los siguientes datos:\n\n=> ") + QString::fromUtf8(k.hallazgo) + "\n");
    EXPECT_EQ(RegValidar(*formulario, 0), k.hallazgo == nullptr);
    EXPECT_FALSE(g.Pendiente());
    // A failed check leaves the focus on the field to correct; -1 marks the cases that pass, where
    // the focus is not looked at.
    if (k.foco >= 0) {
      EXPECT_EQ(QApplication::focusWidget(), &Campo(k.foco));
    }
  }
}

TEST_F(Miembros, APartnerWithoutMarriageNeedsTheFiliation) {
  // Entry 30 holds the marital status, which lies outside the member's row: the same child is
  // valid or not depending on it.
  Registro(30, "Pareja de hecho");
  Miembro("Hijo/a", {{"Perceptor", QString(".")}});
  Abrir();
  {
    Guion g;
    g.MensajeQueContiene("=> Si el estado civil es pareja de echo el campo otra filiación a de ser 'hijo sin mediar "
                         "matrimonio'.");
    EXPECT_FALSE(RegValidar(*formulario, 0));
  }
  // Only this field changes between the two checks, so the second one passing shows that it alone
  // caused the refusal.
  Campo(9).setText("Hijo sin mediar matrimonio(pareja de hecho)");
  EXPECT_TRUE(RegValidar(*formulario, 0));
}

}  // namespace
}  // namespace vex
