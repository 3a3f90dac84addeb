// Editing the fields of a section form: formats, key filters, the changed mark, moving the focus,
// the list pop-up, the help line and the calculator key.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QKeySequence>
#include <QListWidget>
#include <variant>
#include <vector>

#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "platform/ui/controles.h"
#include "shell/colores.h"
#include "platform/ui/mensajes.h"
#include "shell/globales.h"
#include "tests/entry/engine/formulario_prueba.h"

namespace vex {
namespace {

using prueba::BaseFormulario;
using prueba::FormularioTrabajo;

// Fixture for tests that drive a section form with real key and mouse events. The row is added
// before the form is opened, so the form has it to show, and the stored column is read back apart
// from the screen.
class EdicionCampos : public BaseFormulario {
 protected:
  // Types the text into the field, or pastes it with Ctrl+V when it starts with "^".
  static void Entrar(QLineEdit& campo, const char* texto) {
    // The mark itself is skipped with texto + 1. Pasting matters because it gets past the key
    // filter: "12abc" can only reach the field whole this way, since a typed letter is dropped key
    // by key.
    if (texto[0] == '^') {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(texto + 1));
      QTest::keyClick(&campo, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(&campo, QString::fromUtf8(texto));
    }
  }
};

TEST_F(EdicionCampos, AnAmountShowsEditsAndStoresInItsFormats) {
  const long fila = Fila("ACME", 1234.5);
  FormularioTrabajo& f = Abrir();
  QLineEdit& ingresos = Campo(5);
  // One amount has three texts: "1.234,50" when shown, "1234,50" while the field has the focus,
  // and "1234,5" when the column is read back. A change to one format must leave the other two
  // alone.
  EXPECT_EQ(ingresos.text(), "1.234,50");
  ingresos.setFocus();
  EXPECT_EQ(ingresos.text(), "1234,50");
  // The whole text is selected on entry, so the first key typed replaces it; that is why a single
  // 5 further down leaves "5" and not "1234,505".
  EXPECT_EQ(ingresos.selectedText(), "1234,50");
  QWidget* marco = f.findChild<QWidget*>("ShCmp");
  EXPECT_TRUE(marco->isVisible());
  // The frame is one pixel larger on each side, so it is two pixels wider and higher than the
  // field, and it must follow the focus to field 6.
  EXPECT_EQ(marco->geometry(), ingresos.geometry().adjusted(-1, -1, 1, 1)) << "15 twips outside the field";
  EXPECT_FALSE(RegistroModificado(f));
  QTest::keyClick(&ingresos, Qt::Key_Tab);
  EXPECT_EQ(ingresos.text(), "1.234,50");
  EXPECT_FALSE(RegistroModificado(f)) << "leaving an unchanged field marks nothing";
  EXPECT_EQ(marco->geometry(), Campo(6).geometry().adjusted(-1, -1, 1, 1));

  // Second visit, now with a change: leaving turns "5" into "5,00" and sets the changed mark, but
  // the row keeps its old amount until RegGrabar writes it and clears the mark.
  ingresos.setFocus();
  QTest::keyClick(&ingresos, Qt::Key_5);
  EXPECT_EQ(ingresos.text(), "5");
  QTest::keyClick(&ingresos, Qt::Key_Tab);
  EXPECT_EQ(ingresos.text(), "5,00");
  EXPECT_TRUE(RegistroModificado(f));
  EXPECT_EQ(Enfocado(), &Campo(6));
  EXPECT_EQ(Columna(fila, "Ingresos"), "1234,5") << "nothing stored before a save";
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "Ingresos"), "5");
  EXPECT_FALSE(RegistroModificado(f));
}

// The Tag of LbOp_0 holds the text from before the first change. Passing through field 6 must not
// replace it, or the 10,00 that field 5 started with would be lost while the record is still
// unsaved.
TEST_F(EdicionCampos, OnceChangedTheRememberedValueStays) {
  Fila("ACME", 10);
  FormularioTrabajo& f = Abrir();
  Campo(5).setFocus();
  QTest::keyClicks(&Campo(5), "7");
  QTest::keyClick(&Campo(5), Qt::Key_Tab);
  ASSERT_TRUE(RegistroModificado(f));
  EXPECT_EQ(TagDe(f, "LbOp_0"), "10,00") << "the value the field had when first entered";
  QTest::keyClick(&Campo(6), Qt::Key_Tab);
  EXPECT_EQ(TagDe(f, "LbOp_0"), "10,00");
  EXPECT_EQ(TagDe(f, "LbMov_0"), "7");
}

TEST_F(EdicionCampos, TheAmountFilterTakesOneCommaAndTogglesTheSign) {
  Fila("ACME", 12.5);
  Abrir();
  QLineEdit& c = Campo(5);
  c.setFocus();
  ASSERT_EQ(c.text(), "12,50");
  // The caret stands between the 1 and the 2. The refused comma does not leave it there but takes
  // it past the existing comma, from position 1 to 3, so typing goes on in the decimals.
  c.setCursorPosition(1);
  QTest::keyClick(&c, Qt::Key_Comma);
  EXPECT_EQ(c.text(), "12,50") << "a second comma is refused";
  EXPECT_EQ(c.cursorPosition(), 3) << "the caret goes after the comma";
  // The minus is put in front wherever the caret is, and the caret moves with the text, from 3 to
  // 4. A second minus takes the first away again.
  QTest::keyClick(&c, Qt::Key_Minus);
  EXPECT_EQ(c.text(), "-12,50");
  EXPECT_EQ(c.cursorPosition(), 4);
  QTest::keyClick(&c, Qt::Key_Minus);
  EXPECT_EQ(c.text(), "12,50");
  QTest::keyClick(&c, Qt::Key_A);
  EXPECT_EQ(c.text(), "12,50") << "letters are refused";

  c.clear();
  QTest::keyClick(&c, Qt::Key_Period);
  EXPECT_EQ(c.text(), "0,00") << "a comma on an empty amount writes zero with its decimals";
  c.setText("7");
  c.setCursorPosition(1);
  QTest::keyClick(&c, Qt::Key_Period);
  EXPECT_EQ(c.text(), "7.") << "before a comma a point may group thousands";
  QTest::keyClick(&c, Qt::Key_Minus);
  EXPECT_EQ(c.text(), "-7.");
  // The point in "-7.5" is followed by one digit, not three, so it is read as a decimal and gives
  // -7,50. By the same rule the next test reads "12.5" as 12,50 but "1.905" as 1905.
  QTest::keyClick(&c, Qt::Key_5);
  QTest::keyClick(&c, Qt::Key_Tab);
  EXPECT_EQ(c.text(), "-7,50") << "a lone point grouping no thousands is the keypad's decimal point";
}

// How a user puts a figure into an amount field: reached by a click or by Tab, then typed or
// pasted over the selected text.
TEST_F(EdicionCampos, AnAmountIsTakenAsUsersWriteIt) {
  enum class Entrada { Clic, Tab };
  const struct {
    Entrada entrada;
    const char* tecleado;  // typed, or pasted when it starts with "^"
    const char* mostrado;
    const char* guardado;
  } casos[] = {
      {Entrada::Clic, "30000", "30.000,00", "30000"},   {Entrada::Tab, "30000", "30.000,00", "30000"},
      {Entrada::Clic, "1.905,00", "1.905,00", "1905"},  {Entrada::Tab, "1905,00", "1.905,00", "1905"},
      {Entrada::Tab, "1905", "1.905,00", "1905"},       {Entrada::Tab, "1.905", "1.905,00", "1905"},
      {Entrada::Clic, "^1.905,00", "1.905,00", "1905"}, {Entrada::Tab, "^ 1905 ", "1.905,00", "1905"},
      {Entrada::Tab, "12.5", "12,50", "12,5"},          {Entrada::Tab, "^-1.234.567,891", "-1.234.567,89", "-1234567,89"},
      {Entrada::Tab, "99.999.999.999,99", "99.999.999.999,99", "99999999999,99"},
  };
  // Rows of earlier cases stay in the table, so FindFirst must place the recordset on the row just
  // added, and RegMostrar show it, before anything is typed.
  for (const auto& c : casos) {
    const long fila = Fila("ACME", 1234.5);
    FormularioTrabajo& f = Abrir();
    f.Rs().FindFirst("Contador = ?", {jet::Valor(int(fila))});
    RegMostrar(f, f.Rs());
    QLineEdit& ingresos = Campo(5);
    if (c.entrada == Entrada::Clic) {
      Campo(0).setFocus();
      // A click in a line edit normally drops the caret where it lands and clears the selection.
      // Clicking near the right edge and then running the pending events shows that entry by mouse
      // still ends with the whole text selected.
      QTest::mouseClick(&ingresos, Qt::LeftButton, {}, QPoint(ingresos.width() - 4, ingresos.height() / 2));
      Eventos();
    } else {
      Campo(4).setFocus();
      QTest::keyClick(&Campo(4), Qt::Key_Tab);
    }
    ASSERT_EQ(Enfocado(), &ingresos) << c.tecleado;
    EXPECT_EQ(ingresos.selectedText(), "1234,50") << "entering selects the whole text: " << c.tecleado;
    Entrar(ingresos, c.tecleado);
    QTest::keyClick(&ingresos, Qt::Key_Tab);
    EXPECT_EQ(ingresos.text(), c.mostrado) << c.tecleado;
    ASSERT_TRUE(RegGrabar(f, f.Rs()));
    // The column is compared without grouping or trailing zeros: 1.905,00 is stored as 1905 and
    // 12,50 as 12,5. The pasted amount with three decimals is stored with two, the same as it is
    // shown.
    EXPECT_EQ(Columna(fila, "Ingresos"), c.guardado) << c.tecleado;
    formulario.reset();
  }
}

TEST_F(EdicionCampos, AnAmountThatIsNoNumberOrTooLargeIsRefusedOnLeaving) {
  const struct {
    const char* tecleado;  // pasted when it starts with "^"
    const char* aviso;
  } casos[] = {
      {"999999999999", "El valor 999999999999 excede del máximo admitido en este campo (99.999.999.999,99)."},
      {"^99.999.999.999.999", "El valor 99.999.999.999.999 excede del máximo admitido en este campo (99.999.999.999,99)."},
      {"^12abc", "El valor '12abc' no es un número."},
      {"^1.23.4", "El valor '1.23.4' no es un número."},
  };
  for (const auto& c : casos) {
    const long fila = Fila("ACME", 1234.5);
    FormularioTrabajo& f = Abrir();
    f.Rs().FindFirst("Contador = ?", {jet::Valor(int(fila))});
    RegMostrar(f, f.Rs());
    QLineEdit& ingresos = Campo(5);
    ingresos.setFocus();
    Entrar(ingresos, c.tecleado);
    {
      // The expected message has to be queued before the Tab, because the warning comes up while
      // that key is being handled. Pendiente is false afterwards only if the message was really
      // shown.
      prueba::Guion g;
      g.Mensaje(QString::fromUtf8(c.aviso) + "\nSe mantiene el valor anterior.");
      QTest::keyClick(&ingresos, Qt::Key_Tab);
      EXPECT_FALSE(g.Pendiente()) << c.tecleado;
    }
    EXPECT_EQ(ingresos.text(), "1.234,50") << "the value before is kept: " << c.tecleado;
    EXPECT_FALSE(RegistroModificado(f)) << c.tecleado;
    // Saving after the refusal proves that the rejected text did not linger anywhere: the row
    // still holds 1234,5.
    ASSERT_TRUE(RegGrabar(f, f.Rs()));
    EXPECT_EQ(Columna(fila, "Ingresos"), "1234,5") << c.tecleado;
    formulario.reset();
  }
}

TEST_F(EdicionCampos, ATypedLetterIsRefusedAndTheHelpLineSaysWhy) {
  const long fila = Fila("ACME", 0);
  FormularioTrabajo& f = Abrir();
  QLineEdit& ingresos = Campo(5);
  ingresos.setFocus();
  prueba::Guion g;
  // The filter works key by key, so the digits around the letter are kept: 1, 2 and 3 go in, and
  // the a costs one beep.
  QTest::keyClicks(&ingresos, "12a3");
  EXPECT_EQ(ingresos.text(), "123");
  EXPECT_EQ(g.Pitidos(), 1);
  auto* ayuda = f.findChild<QLabel*>("LbAyuda");
  ASSERT_NE(ayuda, nullptr);
  // Trimmed because the help line puts spaces before its text, as the test of the help file below
  // shows in full.
  EXPECT_EQ(ayuda->text().trimmed(), "Este campo sólo admite cifras.");
  QTest::keyClick(&ingresos, Qt::Key_Tab);
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "Ingresos"), "123");
}

// The letter that begins the type in the Tag chooses the filter, which edits the key in place: 0
// means the key is dropped, any other value goes on to the field. Numeric types still let through
// the control codes 8 and 27, backspace and escape, while 13 is dropped even in the free text
// types. A list type takes no character at all.
TEST_F(EdicionCampos, KeyFiltersByFieldType) {
  const struct {
    const char* tipo;
    int tecla;
    int queda;
  } casos[] = {
      {"n04  @", 'a', 0}, {"n04  @", '7', '7'}, {"N05  @", 8, 8}, {"N05  @", 27, 27}, {"N05  @", ',', 0},
      {"A09  @", 'a', 'a'}, {"F10  @", '/', '/'}, {"LA1  ****02x|x", '7', 0}, {"M99  @", '%', '%'},
      {"S1102@", '%', '%'}, {"A09  @", 13, 0}, {"D1102@", 13, 0},
  };
  // No form is needed: the filter works from the field's Tag alone, so one loose line edit serves
  // for every case.
  QLineEdit campo;
  for (const auto& c : casos) {
    campo.setProperty("Tag", QString::fromLatin1(c.tipo));
    int tecla = c.tecla;
    FiltrarTeclaCampo(campo, tecla);
    EXPECT_EQ(tecla, c.queda) << c.tipo << " " << c.tecla;
  }
  int tecla = 'a';
  campo.setProperty("Tag", "A09  @");
  // The field's own A09 would let the a through, as in the table above; the N05 passed here
  // decides instead and turns it into 0.
  FiltrarTeclaCampo(campo, tecla, "N05");
  EXPECT_EQ(tecla, 0) << "a type given overrides the field's";
  const struct {
    const char* texto;
    int tecla;
    int queda;
  } decimales[] = {{"", ',', 0}, {"1", ',', ','}, {"1,5", ',', 0}, {"1,5", '5', '5'}, {"1", '-', 0}};
  // This filter gets the text, not the field. A comma needs something before it and no other
  // comma, so it passes after "1" but not in "" or "1,5". The minus is dropped here even after a
  // plain number.
  for (const auto& d : decimales) {
    int t = d.tecla;
    FiltrarTeclaDecimal(d.texto, t);
    EXPECT_EQ(t, d.queda) << d.texto << " " << d.tecla;
  }
}

// There are two outcomes. With no minus in the text, the key is kept and the caret goes to 0, so
// that the line edit itself inserts the sign in front. With one, every minus is removed ("-1-2"
// becomes "12") and the key is set to 0, since otherwise the sign would come straight back. On an
// empty text the key is dropped too.
TEST_F(EdicionCampos, TheSignFilterPutsOrTakesTheMinus) {
  QLineEdit campo("12,5");
  campo.setCursorPosition(4);
  int t = '-';
  FiltrarTeclaSigno(campo, t);
  EXPECT_EQ(t, '-');
  EXPECT_EQ(campo.cursorPosition(), 0) << "the minus goes in front";
  campo.setText("-1-2");
  t = '-';
  FiltrarTeclaSigno(campo, t);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(campo.text(), "12");
  campo.clear();
  t = '-';
  FiltrarTeclaSigno(campo, t);
  EXPECT_EQ(t, 0);
}

TEST_F(EdicionCampos, AListFieldShowsTheListsTextAndStoresItsCode) {
  // The row holds the code and the field shows only the text paired with it, so the first check
  // already covers the translation on reading; the save at the end covers the way back.
  const long fila = Fila("ACME", 0, "C-Cónyuge");
  FormularioTrabajo& f = Abrir();
  QLineEdit& perceptor = Campo(1);
  EXPECT_EQ(perceptor.text(), "Cónyuge");
  auto* ls = f.findChild<QListWidget*>("LsCmp");
  ASSERT_NE(ls, nullptr);
  EXPECT_FALSE(ls->isVisible());

  perceptor.setFocus();
  ASSERT_TRUE(ls->isVisible());
  // The form has a single LsCmp for its list fields, and its Tag carries the number of the field
  // it is open for.
  EXPECT_EQ(ls->property("Tag").toString(), "1");
  ASSERT_EQ(ls->count(), 4);
  EXPECT_EQ(ls->item(0)->text(), "Declarante");
  EXPECT_EQ(ls->currentRow(), 1) << "the shown item is selected";
  // "****04": the field's width plus 30 twips, its 4 rows whole under the field.
  EXPECT_EQ(ls->width(), perceptor.width() + 2);
  EXPECT_EQ(prueba::FilasVisibles(*ls), 4);
  EXPECT_EQ(ls->x(), perceptor.x() - 1);
  // QRect::bottom is the last row inside the field, so adding 2 leaves one pixel free between
  // field and list, the row that the focus frame takes.
  EXPECT_EQ(ls->y(), perceptor.geometry().bottom() + 2);

  QTest::keyClick(&perceptor, Qt::Key_X);
  EXPECT_EQ(perceptor.text(), "Cónyuge") << "a list field takes no typed key";
  EXPECT_FALSE(RegistroModificado(f));

  QTest::keyClick(&perceptor, Qt::Key_Down);
  EXPECT_EQ(ls->currentRow(), 2) << "Down moves in the open list";
  EXPECT_EQ(Enfocado(), &perceptor) << "the field keeps the focus";
  QTest::keyClick(&perceptor, Qt::Key_Escape);
  EXPECT_FALSE(ls->isVisible()) << "Esc closes the list";
  EXPECT_FALSE(f.Descargado()) << "and nothing more";
  EXPECT_EQ(perceptor.text(), "Cónyuge");
  EXPECT_FALSE(RegistroModificado(f));

  // On a closed list the first Down only opens it, with the selection back on the stored item in
  // row 1 and not on the row 2 reached before Esc. A second Down is needed to move.
  QTest::keyClick(&perceptor, Qt::Key_Down);
  ASSERT_TRUE(ls->isVisible()) << "Down opens the closed list";
  EXPECT_EQ(ls->currentRow(), 1);
  QTest::keyClick(&perceptor, Qt::Key_Down);
  EXPECT_EQ(ls->currentRow(), 2);
  QTest::keyClick(&perceptor, Qt::Key_Return);
  EXPECT_EQ(perceptor.text(), "Hijo 1");
  EXPECT_TRUE(RegistroModificado(f));
  EXPECT_EQ(Enfocado(), &perceptor);
  // The text changes at once but the step to the next field is posted, so the focus is still here
  // until the pending events run.
  Eventos();
  EXPECT_EQ(Enfocado(), &Campo(2)) << "the choice moves on to the next field";
  EXPECT_FALSE(ls->isVisible()) << "a field without a list hides it";

  perceptor.setFocus();
  // The row is set from code and ElegirDeLista called directly, without a key or a click. It turns
  // "Hijo 1" back into "Cónyuge", which the save then stores as C-Cónyuge.
  ls->setCurrentRow(1);
  ElegirDeLista(f);
  Eventos();
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "Perceptor"), "C-Cónyuge");
}

TEST_F(EdicionCampos, OneClickOnAnItemChoosesItAndClosesTheList) {
  const long fila = Fila("ACME", 0, "D-Declarante");
  FormularioTrabajo& f = Abrir();
  auto* ls = f.findChild<QListWidget*>("LsCmp");
  QLineEdit& perceptor = Campo(1);
  perceptor.setFocus();
  ASSERT_TRUE(ls->isVisible());
  // A list widget gets its mouse events through its viewport, and visualItemRect gives coordinates
  // of that viewport, so the click must be sent there and not to the list itself.
  QTest::mouseClick(ls->viewport(), Qt::LeftButton, {}, ls->visualItemRect(ls->item(2)).center());
  EXPECT_EQ(perceptor.text(), "Hijo 1");
  EXPECT_FALSE(ls->isVisible()) << "chosen: the list closes";
  EXPECT_TRUE(RegistroModificado(f));
  Eventos();
  EXPECT_EQ(Enfocado(), &Campo(2)) << "and the cursor moves on";
  EXPECT_FALSE(ls->isVisible());
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "Perceptor"), "1-Hijo");
}

// Leaving a list field, whatever takes the focus or the click, closes its list; the field keeps
// its value.
TEST_F(EdicionCampos, LeavingAListFieldClosesItsList) {
  Fila("ACME", 0, "C-Cónyuge");
  FormularioTrabajo& f = Abrir();
  auto* ls = f.findChild<QListWidget*>("LsCmp");
  auto* casilla = new QCheckBox("Otra", &f);  // a control that is no field
  casilla->setGeometry(700, 440, 80, 20);
  casilla->show();
  // Placed right after the list field in the tab order; otherwise Tab would go to field 2, which
  // hides the list on entry and would prove nothing about leaving the fields.
  QWidget::setTabOrder(&Campo(1), casilla);
  auto* ayuda = f.findChild<QWidget*>("LbAyuda");
  QPoint vacio;  // a point of the form with no control
  // Searches upwards from the bottom edge in steps of 4 pixels for a spot where childAt finds no
  // control. A null point means "not found yet", and as x starts at 2 no point that is found can
  // be null.
  for (int y = f.height() - 2; y > 0 && vacio.isNull(); y -= 4)
    for (int x = 2; x < f.width() && vacio.isNull(); x += 4)
      if (!f.childAt(x, y)) vacio = QPoint(x, y);
  ASSERT_FALSE(vacio.isNull());
  // The help line and the bare form take no focus when clicked, so field 1 keeps it in those
  // cases. The list therefore has to close on the click itself and not only when the focus is
  // lost.
  const struct {
    const char* como;
    std::function<void()> salir;
    QWidget* foco;  // where the focus is afterwards
  } casos[] = {
      {"Tab onto a control that is no field", [&] { QTest::keyClick(&Campo(1), Qt::Key_Tab); }, casilla},
      {"a click on that control", [&] { QTest::mouseClick(casilla, Qt::LeftButton); }, casilla},
      {"a click on the help line", [&] { QTest::mouseClick(ayuda, Qt::LeftButton); }, &Campo(1)},
      {"a click on the form", [&] { QTest::mouseClick(&f, Qt::LeftButton, {}, vacio); }, &Campo(1)},
      {"a click on the form after moving in the list",
       [&] {
         QTest::keyClick(&Campo(1), Qt::Key_Down);
         ASSERT_EQ(ls->currentRow(), 2);
         // The selection had moved to row 2, but a click outside drops the move: the field must
         // still show "Cónyuge" and not "Hijo 1".
         QTest::mouseClick(&f, Qt::LeftButton, {}, vacio);
       },
       &Campo(1)},
  };
  for (const auto& c : casos) {
    Campo(1).setFocus();
    ASSERT_TRUE(ls->isVisible()) << c.como;
    c.salir();
    Eventos();
    EXPECT_FALSE(ls->isVisible()) << c.como;
    EXPECT_EQ(Enfocado(), c.foco) << c.como;
    EXPECT_EQ(Campo(1).text(), "Cónyuge") << c.como;
    // Takes the focus away so that the next case enters field 1 anew; setFocus on a field that
    // already has the focus sends no event and the list would stay closed.
    Campo(0).setFocus();
  }
  // Its own field keeps it open, and opens it again once closed.
  Campo(1).setFocus();
  QTest::mouseClick(&Campo(1), Qt::LeftButton);
  EXPECT_TRUE(ls->isVisible());
  QTest::keyClick(&Campo(1), Qt::Key_Escape);
  ASSERT_FALSE(ls->isVisible());
  QTest::mouseClick(&Campo(1), Qt::LeftButton);
  EXPECT_TRUE(ls->isVisible());
}

// Every way of choosing with the keys, the focus kept in the field: the first Down already
// moves, the arrows stop at the ends, a letter goes to the next item it begins, Enter takes the
// selection and moves on, and so do Tab and Shift+Tab once the user moved in the list; Esc
// closes the list and changes nothing.
TEST_F(EdicionCampos, TheKeysChooseInTheListOfTheField) {
  using T = std::vector<std::variant<Qt::Key, const char*>>;
  // The rows are Declarante, Cónyuge, Hijo 1 and Hijo 2, and each case starts on the first. So h,
  // h goes to row 2, then row 3, and stores 2-Hijo; End then Down stays on row 3. After Esc, the
  // first of two Downs only reopens the list, which is why that case ends in Cónyuge.
  const struct {
    T teclas;
    const char* codigo;  // stored
    int foco;            // the field that has the focus afterwards
  } casos[] = {
      {{Qt::Key_Down, Qt::Key_Return}, "C-Cónyuge", 2},
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "1-Hijo", 2},
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, "C-Cónyuge", 2},
      {{Qt::Key_Up, Qt::Key_Return}, "D-Declarante", 2},
      {{Qt::Key_End, Qt::Key_Down, Qt::Key_Return}, "2-Hijo", 2},
      {{Qt::Key_End, Qt::Key_Home, Qt::Key_Return}, "D-Declarante", 2},
      {{Qt::Key_PageDown, Qt::Key_Return}, "2-Hijo", 2},
      {{"h", Qt::Key_Return}, "1-Hijo", 2},
      {{"h", "h", Qt::Key_Return}, "2-Hijo", 2},
      {{"C", Qt::Key_Return}, "C-Cónyuge", 2},
      {{Qt::Key_Down, Qt::Key_Escape}, "D-Declarante", 1},
      {{Qt::Key_Escape, "c", Qt::Key_Return}, "C-Cónyuge", 2},
      {{Qt::Key_Escape, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "C-Cónyuge", 2},
      {{Qt::Key_Return}, "D-Declarante", 2},
      {{"c", Qt::Key_Tab}, "C-Cónyuge", 2},
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab}, "1-Hijo", 2},
      {{"h", Qt::Key_Backtab}, "1-Hijo", 0},
      {{Qt::Key_Tab}, "D-Declarante", 2},
      {{Qt::Key_Down, Qt::Key_Escape, Qt::Key_Tab}, "D-Declarante", 2},
  };
  for (const auto& c : casos) {
    const long fila = Fila("ACME");
    FormularioTrabajo& f = Abrir();
    f.Rs().FindFirst("Contador = ?", {jet::Valor(int(fila))});
    RegMostrar(f, f.Rs());
    auto* ls = f.findChild<QListWidget*>("LsCmp");
    Campo(0).setFocus();
    QTest::keyClick(&Campo(0), Qt::Key_Tab);
    ASSERT_TRUE(ls->isVisible());
    std::string pulsadas;
    for (const auto& t : c.teclas) {
      // Checked before each key, since a key that moved the focus too early would make the rest of
      // the sequence meaningless. The text collected so far tells which keys had already been
      // sent.
      ASSERT_EQ(Enfocado(), &Campo(1)) << pulsadas;
      if (const auto* k = std::get_if<Qt::Key>(&t)) {
        QTest::keyClick(&Campo(1), *k);
        pulsadas += QKeySequence(*k).toString().toStdString() + " ";
      } else {
        QTest::keyClicks(&Campo(1), QString::fromUtf8(std::get<const char*>(t)));
        pulsadas += std::string(std::get<const char*>(t)) + " ";
      }
    }
    SCOPED_TRACE(pulsadas);
    Eventos();
    EXPECT_EQ(Enfocado(), &Campo(c.foco));
    // The list is shared, so being visible is wrong only while its Tag still names field 1; open
    // for another field it would be in order.
    EXPECT_FALSE(ls->isVisible() && ls->property("Tag").toString() == "1") << "the list closed";
    ASSERT_TRUE(RegGrabar(f, f.Rs()));
    EXPECT_EQ(Columna(fila, "Perceptor"), QString::fromUtf8(c.codigo));
    formulario.reset();
    // Removes the case's row once the form is gone, so that the next case opens on a table with
    // only its own row.
    BDRenta.Execute("DELETE FROM [Rendimientos Trabajo]");
  }
}

// Enter is how the fields are gone through: it takes an option only once the user moved in the
// list; a field passed through keeps what it held, an empty one stays empty, the row unchanged.
TEST_F(EdicionCampos, AListFieldPassedThroughWithEnterStaysAsItWas) {
  using T = std::vector<Qt::Key>;
  // With nothing stored no row is selected, so the first Down or Up lands on Declarante and two
  // Downs give Cónyuge. In the test above the same first Down already gave Cónyuge, because there
  // Declarante was selected from the start.
  const struct {
    const char* antes;
    T teclas;
    const char* codigo;
    bool modificado;
  } casos[] = {
      {" ", {Qt::Key_Return}, "", false},
      {"C-Cónyuge", {Qt::Key_Return}, "C-Cónyuge", false},
      {" ", {Qt::Key_Down, Qt::Key_Return}, "D-Declarante", true},
      {" ", {Qt::Key_Up, Qt::Key_Return}, "D-Declarante", true},
      {" ", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "C-Cónyuge", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    // Three cases start from the same blank text, so the number of keys is traced as well to help
    // tell them apart.
    SCOPED_TRACE(c.teclas.size());
    const long fila = Fila("ACME", 0, QString::fromUtf8(c.antes));
    FormularioTrabajo& f = Abrir();
    f.Rs().FindFirst("Contador = ?", {jet::Valor(int(fila))});
    RegMostrar(f, f.Rs());
    auto* ls = f.findChild<QListWidget*>("LsCmp");
    Campo(0).setFocus();
    QTest::keyClick(&Campo(0), Qt::Key_Tab);
    ASSERT_TRUE(ls->isVisible());
    ASSERT_EQ(Enfocado(), &Campo(1));
    for (Qt::Key k : c.teclas) QTest::keyClick(&Campo(1), k);
    Eventos();
    EXPECT_EQ(Enfocado(), &Campo(2));
    // Read before the save, because RegGrabar clears the changed mark.
    EXPECT_EQ(RegistroModificado(f), c.modificado);
    ASSERT_TRUE(RegGrabar(f, f.Rs()));
    // The blank field was stored as a single space, so the column is trimmed before it is compared
    // with the empty text.
    EXPECT_EQ(Columna(fila, "Perceptor").trimmed().toStdString(), c.codigo);
    formulario.reset();
    BDRenta.Execute("DELETE FROM [Rendimientos Trabajo]");
  }
}

TEST_F(EdicionCampos, EnterAndTheArrowsMoveBetweenFields) {
  Fila("ACME");
  Abrir();
  Campo(5).setFocus();
  QTest::keyClick(&Campo(5), Qt::Key_Return);
  EXPECT_EQ(Enfocado(), &Campo(5)) << "the Tab is posted: it runs once the key is done";
  Eventos();
  EXPECT_EQ(Enfocado(), &Campo(6));
  QTest::keyClick(&Campo(6), Qt::Key_Down);
  Eventos();
  EXPECT_EQ(Enfocado(), &Campo(7));
  QTest::keyClick(&Campo(7), Qt::Key_Up);
  EXPECT_EQ(Enfocado(), &Campo(6)) << "Shift+Tab runs while its Shift is held, before the key is done";
  QTest::keyClick(&Campo(6), Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(&Campo(6), Qt::Key_Return, Qt::ControlModifier);
  Eventos();
  EXPECT_EQ(Enfocado(), &Campo(6)) << "nothing with a modifier held";
  prueba::Guion g;
  // F1 looks for a help file that is not found here, and only the fixed beginning of the message
  // is matched.
  g.MensajeQueContiene("No se ha encontrado el fichero de ayudas:");
  QTest::keyClick(&Campo(6), Qt::Key_F1);
}

TEST_F(EdicionCampos, DisplayOnlyFieldsArePassedOver) {
  QWidget f;
  // CampoSaltar goes by the form's object name together with the field number, so a bare widget
  // that is renamed is enough: field 7 is skipped in Modulos but not in Inmobiliario or Trabajo.
  f.setObjectName("Modulos");
  EXPECT_TRUE(CampoSaltar(f, 7));
  EXPECT_TRUE(CampoSaltar(f, 34));
  EXPECT_FALSE(CampoSaltar(f, 35));
  EXPECT_FALSE(CampoSaltar(f, 14));
  f.setObjectName("Inmobiliario");
  EXPECT_TRUE(CampoSaltar(f, 42));
  EXPECT_FALSE(CampoSaltar(f, 7));
  f.setObjectName("Trabajo");
  EXPECT_FALSE(CampoSaltar(f, 7));
  Eventos();

  // Entering such a field sends the focus straight on.
  Fila("ACME");
  auto modulos = std::make_unique<prueba::FormularioTrabajo>(puerto, "Modulos");
  // Kept before the move, because Abrir takes over the pointer and leaves modulos empty.
  prueba::FormularioTrabajo* m = modulos.get();
  Abrir(std::move(modulos));
  vex::Cmp(*m, 6)->setFocus();
  QTest::keyClick(vex::Cmp(*m, 6), Qt::Key_Tab);
  // The focus does land on field 7 first; the step onwards is posted, and only after the pending
  // events is it on field 8.
  EXPECT_EQ(Enfocado(), vex::Cmp(*m, 7));
  Eventos();
  EXPECT_EQ(Enfocado(), vex::Cmp(*m, 8));
}

TEST_F(EdicionCampos, TheHelpLineComesFromTheEditionsHelpFile) {
  // The section is the form's name, the key is the field number and "|" becomes a line break. The
  // file is written as Latin-1, so the í also checks that it is read in that encoding.
  prueba::Entorno::Escribir(entorno.Edicion() + "KWO23.INI",
                            QString("[Trabajo]\r\n5=Ingresos íntegros|dinerarios\r\n").toLatin1());
  Fila("ACME");
  FormularioTrabajo& f = Abrir();
  auto* ayuda = f.findChild<QLabel*>("LbAyuda");
  auto* info = f.findChild<QWidget*>("ImInfo");
  Campo(5).setFocus();
  EXPECT_EQ(ayuda->text(), "       Ingresos íntegros\ndinerarios");
  EXPECT_TRUE(info->isVisible());
  // Field 6 has no entry in the file, so both the text and the icon of the field before must go.
  Campo(6).setFocus();
  EXPECT_EQ(ayuda->text(), "");
  EXPECT_FALSE(info->isVisible());
}

TEST_F(EdicionCampos, TheCalculatorKeyOnNumericFields) {
  Fila("ACME", 3);
  auto t = std::make_unique<prueba::FormularioTrabajo>(puerto);
  // The fixture's form lacks a field of a plain numeric type, so field 30 is created before the
  // form is opened and given its type, n04, by DefinirCampo afterwards.
  t->CrearCampo(30, QRect(500, 450, 60, 22));
  FormularioTrabajo& f = Abrir(std::move(t));
  DefinirCampo(f, 30, 30, "Ninguna", "n04  ", "@");
  QStringList inicios;
  QString respuesta;
  // Plays the calculator: it notes the text it was opened with and returns the prepared answer, or
  // no value for "*", which stands for a cancelled calculation.
  puerto.calculadora = [&](const QString& inicial) -> std::optional<QString> {
    inicios << inicial;
    if (respuesta == "*") return std::nullopt;
    return respuesta;
  };

  Campo(5).setFocus();
  respuesta = "-8,5";
  QTest::keyClick(&Campo(5), Qt::Key_F4);
  EXPECT_EQ(Campo(5).text(), "-8,5") << "an amount takes a negative result";
  respuesta = "*";
  QTest::keyClick(&Campo(5), Qt::Key_F4);
  EXPECT_EQ(Campo(5).text(), "-8,5") << "a cancelled calculator changes nothing";

  Campo(30).setFocus();
  Campo(30).setText("12");
  respuesta = "-4";
  {
    prueba::Guion g;
    // Type n04 takes no sign, so the result -4 is refused with this message and the 12 stays.
    g.Mensaje("Este campo no acepta números negativos.");
    QTest::keyClick(&Campo(30), Qt::Key_F4);
  }
  EXPECT_EQ(Campo(30).text(), "12");
  Campo(0).setFocus();
  QTest::keyClick(&Campo(0), Qt::Key_F4);
  // The second entry is the raw "-8,5" left by the first result, as the field had not been left
  // and formatted yet. Field 0 adds no entry.
  EXPECT_EQ(inicios, QStringList({"3,00", "-8,5", "12"})) << "a text field opens no calculator";
  // The lambda holds references to locals of this test, while the port belongs to the fixture and
  // outlives them, so it must be cleared before they go.
  puerto.calculadora = nullptr;
}

TEST_F(EdicionCampos, LeavingATextFieldCleansItAndTheErrorColour) {
  Fila("ACME");
  FormularioTrabajo& f = Abrir();
  Campo(0).setFocus();
  // Set from code, so no key filter touches it. Leaving trims the ends, reduces inner runs of
  // spaces to one and drops the accent of ú, but keeps the Ñ.
  Campo(0).setText("  Ñandú   S.A.  ");
  FijarColorFondo(Campo(0), ColorTema2);
  QTest::keyClick(&Campo(0), Qt::Key_Tab);
  EXPECT_EQ(Campo(0).text(), "Ñandu S.A.");
  EXPECT_EQ(ColorFondoDe(Campo(0)), ColorTema5);
  EXPECT_TRUE(RegistroModificado(f));
}

}  // namespace
}  // namespace vex

namespace vex {
namespace {

TEST_F(EdicionCampos, TheFrameAndTheListMoveIntoTheFieldsContainer) {
  auto t = std::make_unique<prueba::FormularioTrabajo>(puerto);
  auto* marco = new QWidget(t.get());
  marco->setGeometry(300, 300, 200, 100);
  t->CrearCampo(40, QRect(10, 10, 80, 22), marco);
  Fila("ACME");
  FormularioTrabajo& f = Abrir(std::move(t));
  // Frame and list are placed in the coordinates of their parent. Left as children of the form
  // they would appear near its top left corner, far from a field that sits inside the container at
  // 300, 300.
  MoverMarcoAContenedor(f, 40);
  EXPECT_EQ(f.findChild<QWidget*>("ShCmp")->parentWidget(), marco);
  EXPECT_EQ(f.findChild<QWidget*>("LsCmp")->parentWidget(), marco);
  // The list's items come in pairs, the text shown and then the code stored, so these four parts
  // make two rows.
  DefinirCampo(f, 40, 40, "Perceptor", "LA1  ", "****02Declarante|D-Declarante|Cónyuge|C-Cónyuge");
  vex::Cmp(f, 40)->setFocus();
  auto* ls = f.findChild<QListWidget*>("LsCmp");
  // The field is at 10, 10 and measures 80 by 22: its left edge less 1 gives 9, its bottom row is
  // 31 and 2 more gives 33, and the width grows by 2 to 82.
  EXPECT_EQ(ls->geometry().topLeft(), QPoint(9, 33));
  EXPECT_EQ(ls->width(), 82);
  EXPECT_EQ(prueba::FilasVisibles(*ls), 2);
}

TEST_F(EdicionCampos, TheChosenMunicipalityGoesIntoTheRegisterForm) {
  // The fields are made as children of the register form, which owns them, under the names by
  // which Cmp finds them.
  for (int i : {13, 14, 26}) (new QLineEdit(&entrada))->setObjectName("Cmp_" + QString::number(i));
  PonerMunicipio(entrada, "ENT", "28079;MADRID;MADRID;");
  EXPECT_EQ(vex::Cmp(entrada, 26)->text(), "28079");
  EXPECT_EQ(vex::Cmp(entrada, 13)->text(), "MADRID");
  EXPECT_EQ(vex::Cmp(entrada, 14)->text(), "MADRID");
  // An empty choice must return before anything is split and written, or it would blank the three
  // fields.
  PonerMunicipio(entrada, "ENT", "");
  EXPECT_EQ(vex::Cmp(entrada, 26)->text(), "28079") << "nothing chosen, nothing changes";
}

}  // namespace
}  // namespace vex
