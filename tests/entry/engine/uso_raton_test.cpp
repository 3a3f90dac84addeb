// The fields and lists of a section form as a mouse user meets them: clicks go through the
// window to whatever lies under the pointer, as the window system delivers them.
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/registro_mnt.h"
#include "tests/entry/engine/formulario_prueba.h"

namespace vex {
namespace {

using prueba::BaseFormulario;
using prueba::FormularioTrabajo;

// Where the field draws its caret.
QRect Cursor(const QLineEdit& campo) { return campo.inputMethodQuery(Qt::ImCursorRectangle).toRect(); }

class UsoRaton : public BaseFormulario {
 protected:
  QWindow* Ventana() { return formulario->windowHandle(); }
  // A point of a control in the window's coordinates.
  QPoint EnVentana(const QWidget& w, QPoint p) { return w.mapTo(formulario.get(), p); }
  QPoint CentroEnVentana(const QWidget& w) { return EnVentana(w, w.rect().center()); }
  // A left click where the control is, through the window: it reaches whatever is on top there.
  void Clic(const QWidget& w, QPoint p = {}) {
    QTest::mouseClick(Ventana(), Qt::LeftButton, {}, p.isNull() ? CentroEnVentana(w) : EnVentana(w, p));
    Eventos();
  }
  QListWidget& Lista() {
    auto* ls = formulario->findChild<QListWidget*>("LsCmp");
    EXPECT_NE(ls, nullptr);
    return *ls;
  }
};

// A press on the text of an amount, the hand moving a few pixels before the button is up, as
// a real click does; the pasted figure replaces the whole text by every way of pasting.
TEST_F(UsoRaton, APasteAfterAClickReplacesTheAmount) {
  enum class Pegado { CtrlV, MayusInsert, MenuContextual };
  const struct {
    Pegado como;
    const char* portapapeles;
    const char* mostrado;  // on leaving
    const char* guardado;
    const char* aviso;  // the refusal on leaving, if any
  } casos[] = {
      {Pegado::CtrlV, "250", "250,00", "250", nullptr},
      {Pegado::MayusInsert, "250", "250,00", "250", nullptr},
      {Pegado::MenuContextual, "250", "250,00", "250", nullptr},
      {Pegado::CtrlV, "1.905,75", "1.905,75", "1905,75", nullptr},
      {Pegado::CtrlV, "12abc", "0,00", "0", "El valor '12abc' no es un número.\nSe mantiene el valor anterior."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.portapapeles);
    SCOPED_TRACE(int(c.como));
    const long fila = Fila("ACME", 0);
    FormularioTrabajo& f = Abrir();
    f.Rs().FindFirst("Contador = ?", {jet::Valor(int(fila))});
    RegMostrar(f, f.Rs());
    QLineEdit& ingresos = Campo(5);
    ASSERT_EQ(ingresos.text().toStdString(), "0,00");
    Campo(0).setFocus();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.portapapeles));
    // On the text itself, after "0,": the press puts the caret there.
    const QPoint sobreTexto(Cursor(ingresos).center().x() + ingresos.fontMetrics().horizontalAdvance("0,"),
                            ingresos.height() / 2);
    if (c.como == Pegado::MenuContextual) {
      QTimer::singleShot(0, &f, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no context menu";
        QAction* pegar = nullptr;
        // The entry whose shortcut is the paste key, whatever language names it.
        const QString atajo = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* a : menu->actions())
          if (a->text().section('\t', 1) == atajo) pegar = a;
        ASSERT_NE(pegar, nullptr);
        ASSERT_TRUE(pegar->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(pegar).center());
      });
      // The right button gives the focus and opens the field's own menu.
      QTest::mouseClick(Ventana(), Qt::RightButton, {}, EnVentana(ingresos, sobreTexto));
      Eventos();
      // The menu gone, the window system gives the form its activation back.
      QApplication::setActiveWindow(&f);
      Eventos();
    } else {
      QTest::mousePress(Ventana(), Qt::LeftButton, {}, EnVentana(ingresos, sobreTexto));
      Eventos();
      QTest::mouseMove(Ventana(), EnVentana(ingresos, sobreTexto + QPoint(4, 0)));
      QTest::mouseRelease(Ventana(), Qt::LeftButton, {}, EnVentana(ingresos, sobreTexto + QPoint(4, 0)));
      Eventos();
      ASSERT_EQ(Enfocado(), &ingresos);
      EXPECT_EQ(ingresos.selectedText(), "0,00") << "the click leaves the whole text selected";
      if (c.como == Pegado::CtrlV) QTest::keyClick(&ingresos, Qt::Key_V, Qt::ControlModifier);
      else QTest::keyClick(&ingresos, Qt::Key_Insert, Qt::ShiftModifier);
    }
    ASSERT_EQ(Enfocado(), &ingresos);
    EXPECT_EQ(ingresos.text(), QString::fromUtf8(c.portapapeles)) << "the paste replaces the text";
    {
      prueba::Guion g;
      if (c.aviso) g.Mensaje(QString::fromUtf8(c.aviso));
      QTest::keyClick(&ingresos, Qt::Key_Return);
      Eventos();
      EXPECT_FALSE(g.Pendiente());
    }
    EXPECT_EQ(ingresos.text(), QString::fromUtf8(c.mostrado));
    ASSERT_TRUE(RegGrabar(f, f.Rs()));
    EXPECT_EQ(Columna(fila, "Ingresos"), c.guardado);
    formulario.reset();
  }
}

// A drag over part of the text is the user's own selection: the click does not undo it.
TEST_F(UsoRaton, ADragThatGivesTheFocusKeepsItsSelection) {
  Fila("ACME", 1234.5);
  Abrir();
  QLineEdit& ingresos = Campo(5);
  Campo(0).setFocus();
  const int y = ingresos.height() / 2;
  const QPoint desde(2, y);
  QTest::mousePress(Ventana(), Qt::LeftButton, {}, EnVentana(ingresos, desde));
  Eventos();
  ASSERT_EQ(Enfocado(), &ingresos);
  ASSERT_EQ(ingresos.text().toStdString(), "1234,50");
  // The caret after "12": the drag ends there.
  const QPoint hasta(ingresos.fontMetrics().horizontalAdvance("12") + 4, y);
  QTest::mouseMove(Ventana(), EnVentana(ingresos, hasta));
  QTest::mouseRelease(Ventana(), Qt::LeftButton, {}, EnVentana(ingresos, hasta));
  Eventos();
  EXPECT_NE(ingresos.selectedText(), "1234,50");
  EXPECT_FALSE(ingresos.selectedText().isEmpty());
  // A later click places the caret: the field has the focus already.
  Clic(ingresos, QPoint(ingresos.width() - 3, y));
  EXPECT_EQ(ingresos.selectedText(), "");
}

// A click into the field that has the focus already, past its text: blanks, as a new row's text
// fields hold, are replaced by what is typed; a text of the user's keeps the caret the click put.
TEST_F(UsoRaton, AClickIntoAFocusedFieldOfBlanksLetsTheTypingReplaceThem) {
  Fila("ACME", 0);
  Abrir();
  QLineEdit& nombre = Campo(0);
  const struct {
    const char* antes;
    const char* tecleado;
    const char* despues;
  } casos[] = {{" ", "SOL", "SOL"}, {"   ", "SOL", "SOL"}, {"SO", "L", "SOL"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    FijarTexto(nombre, QString::fromUtf8(c.antes));
    nombre.setFocus(Qt::TabFocusReason);
    Eventos();
    nombre.deselect();
    nombre.setCursorPosition(0);
    ASSERT_EQ(Enfocado(), &nombre);
    Clic(nombre, QPoint(nombre.width() - 3, nombre.height() / 2));
    QTest::keyClicks(&nombre, QString::fromUtf8(c.tecleado));
    EXPECT_EQ(nombre.text().toStdString(), c.despues);
  }
}

// However its list opened, a click on one of its items chooses that item, also where the item
// is drawn over another field: the choice is stored and the cursor moves on.
TEST_F(UsoRaton, AClickOnAnItemChoosesItHoweverTheListOpened) {
  const struct {
    const char* como;
    int lista;    // the field whose list is open
    int debajo;   // the field under the item clicked
    std::function<void()> abrir;
  } casos[] = {
      {"Tab into the field", 1, 3,
       [&] {
         Campo(0).setFocus();
         QTest::keyClick(&Campo(0), Qt::Key_Tab);
       }},
      {"the focus given", 1, 2, [&] { Campo(1).setFocus(); }},
      {"Enter in the field before", 4, 5,
       [&] {
         Campo(3).setFocus();
         QTest::keyClick(&Campo(3), Qt::Key_Return);
         Eventos();
       }},
      {"a choice in the list before", 4, 5,
       [&] {
         Clic(Campo(3));
         ASSERT_TRUE(Lista().isVisible());
         Clic(*Lista().viewport(), Lista().visualItemRect(Lista().item(1)).center());
         ASSERT_EQ(Campo(3).text(), "Sí");
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    const long fila = Fila("ACME", 0, "D-Declarante");
    FormularioTrabajo& f = Abrir();
    c.abrir();
    Eventos();
    QListWidget& ls = Lista();
    ASSERT_EQ(Enfocado(), &Campo(c.lista));
    ASSERT_TRUE(ls.isVisible());
    ASSERT_EQ(ls.property("Tag").toString(), QString::number(c.lista));
    const QString debajo = Campo(c.debajo).text();
    const QPoint sobre = ls.viewport()->mapFrom(&f, CentroEnVentana(Campo(c.debajo)));
    const QListWidgetItem* item = ls.itemAt(sobre);
    ASSERT_NE(item, nullptr) << "an item lies over field " << c.debajo;
    const QString elegido = item->text();
    ASSERT_NE(elegido, Campo(c.lista).text());
    Clic(*ls.viewport(), sobre);
    EXPECT_EQ(Campo(c.lista).text(), elegido);
    EXPECT_TRUE(RegistroModificado(f));
    EXPECT_EQ(Enfocado(), &Campo(c.lista + 1)) << "chosen, on to the next field";
    EXPECT_EQ(Campo(c.debajo).text(), debajo) << "the field under the item is left alone";
    ASSERT_TRUE(RegGrabar(f, f.Rs()));
    const QString columna = DataFieldCampo(Campo(c.lista));
    EXPECT_EQ(Columna(fila, columna), CodigoDeLista(TagCampo(Campo(c.lista)).mid(5), elegido));
    formulario.reset();
    BDRenta.Execute("DELETE FROM [Rendimientos Trabajo]");
  }
}

// A field the open list does not cover takes the click; the list closes, its field unchanged.
TEST_F(UsoRaton, AClickOnAFieldBesideAnOpenListReachesIt) {
  const long fila = Fila("ACME", 0, "C-Cónyuge");
  FormularioTrabajo& f = Abrir();
  Campo(0).setFocus();
  QTest::keyClick(&Campo(0), Qt::Key_Tab);
  QListWidget& ls = Lista();
  ASSERT_TRUE(ls.isVisible());
  for (int i : {14, 6}) {
    SCOPED_TRACE(i);
    QLineEdit& otro = Campo(i);
    ASSERT_FALSE(ls.geometry().intersects(otro.geometry())) << "beside or below the list";
    Clic(otro);
    EXPECT_EQ(Enfocado(), &otro);
    EXPECT_FALSE(ls.isVisible());
    EXPECT_EQ(otro.selectedText(), otro.text()) << "entered by a click, as any field";
    Clic(Campo(1));
    ASSERT_TRUE(ls.isVisible());
  }
  EXPECT_EQ(Campo(1).text(), "Cónyuge");
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "Perceptor"), "C-Cónyuge");
}

// The list closes at the first click of a double click on an item: the second one does not
// reach the field that lay under it.
TEST_F(UsoRaton, ADoubleClickOnAnItemChoosesItOnce) {
  Fila("ACME", 0, "D-Declarante");
  FormularioTrabajo& f = Abrir();
  Campo(1).setFocus();
  QListWidget& ls = Lista();
  ASSERT_TRUE(ls.isVisible());
  const QPoint sobre = CentroEnVentana(Campo(3));
  const QListWidgetItem* item = ls.itemAt(ls.viewport()->mapFrom(&f, sobre));
  ASSERT_NE(item, nullptr);
  const QString elegido = item->text(), debajo = Campo(3).text();
  QTest::mouseDClick(Ventana(), Qt::LeftButton, {}, sobre);
  Eventos();
  EXPECT_EQ(Campo(1).text(), elegido);
  EXPECT_EQ(Enfocado(), &Campo(2));
  EXPECT_EQ(Campo(3).text(), debajo);
  // A click later than a double click's is a click of its own.
  QTest::mouseClick(Ventana(), Qt::LeftButton, {}, sobre);
  Eventos();
  EXPECT_EQ(Enfocado(), &Campo(3));
}

// Asked for with a click on its field, the list takes a click on an item, wherever it lies.
TEST_F(UsoRaton, AListAskedForTakesAClickOnAnItem) {
  const long fila = Fila("ACME", 0, "C-Cónyuge");
  FormularioTrabajo& f = Abrir();
  Campo(0).setFocus();
  Clic(Campo(1));
  QListWidget& ls = Lista();
  ASSERT_TRUE(ls.isVisible());
  // The item drawn over field 3.
  const QPoint sobreCampo3 = ls.viewport()->mapFrom(&f, CentroEnVentana(Campo(3)));
  const QListWidgetItem* item = ls.itemAt(sobreCampo3);
  ASSERT_NE(item, nullptr);
  const QString elegido = item->text();
  ASSERT_NE(elegido, "Cónyuge");
  Clic(*ls.viewport(), sobreCampo3);
  EXPECT_EQ(Campo(1).text(), elegido);
  EXPECT_TRUE(RegistroModificado(f));
  EXPECT_EQ(Enfocado(), &Campo(2)) << "chosen, on to the next field";
  EXPECT_FALSE(ls.isVisible());
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "Perceptor"), CodigoDeLista(TagCampo(Campo(1)).mid(5), elegido));
}

// The list goes with its field: never left over the form once the user is elsewhere or
// another record is shown.
TEST_F(UsoRaton, AListClosesWhenItsFieldIsLeftOrRewritten) {
  Fila("ACME", 0, "C-Cónyuge");
  Fila("OTRA", 0, "D-Declarante");
  FormularioTrabajo& f = Abrir();
  QListWidget& ls = Lista();
  const struct {
    const char* como;
    std::function<void()> accion;
  } casos[] = {
      {"the focus taken away", [&] { Campo(1).clearFocus(); }},
      {"another record shown", [&] { RegMostrar(f, f.Rs()); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    f.Rs().MoveFirst();
    RegMostrar(f, f.Rs());
    Campo(0).setFocus();
    Campo(1).setFocus();
    ASSERT_TRUE(ls.isVisible());
    ASSERT_EQ(ls.currentItem()->text(), "Cónyuge");
    f.Rs().MoveLast();
    c.accion();
    Eventos();
    EXPECT_FALSE(ls.isVisible());
  }
  EXPECT_EQ(Campo(1).text(), "Declarante");
}

// A list as wide as its longest item needs, kept inside the form.
TEST_F(UsoRaton, AListShowsItsItemsWhole) {
  Fila("ACME");
  FormularioTrabajo& f = Abrir();
  const QString situacion = EspecificacionListaValores("SituacionClave", 5);
  const struct {
    int campo;
    const char* tipo;
    QString espec;
  } casos[] = {
      {1, "LA1  ", situacion},                      // the field's own width
      {14, "LA1  ", situacion},                     // right half of the form
      {1, "LA1  ", "0900" + situacion.mid(4)},      // a fixed width, too narrow
      {1, "LA1  ", "****02No|No|Sí|Sí"},            // short items: as before
      {1, "LA1  ", EspecificacionListaValores("Sexo", 2)},
      {1, "LA1  ", EspecificacionListaValores("TributaPat", 4)},
      {1, "LA1  ", EspecificacionListaValores("TipoIn", 15)},
      {1, "LA1  ", EspecificacionListaValores("TipoIn", 5)},  // fewer rows than items
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.espec.left(8).toStdString() + " field " + std::to_string(c.campo));
    Campo(0).setFocus();
    DefinirCampo(f, 0, c.campo, DataFieldCampo(Campo(c.campo)), c.tipo, c.espec);
    Campo(c.campo).setFocus();
    QListWidget& ls = Lista();
    ASSERT_TRUE(ls.isVisible());
    int mas = 0;
    QString largo;
    for (int i = 0; i < ls.count(); ++i) {
      const int a = ls.fontMetrics().horizontalAdvance(ls.item(i)->text());
      if (a > mas) {
        mas = a;
        largo = ls.item(i)->text();
      }
    }
    EXPECT_GE(ls.viewport()->width(), mas) << "\"" << largo.toStdString() << "\" cut";
    EXPECT_FALSE(ls.horizontalScrollBar()->isVisible());
    // As many rows as it has, up to the count its list text gives, shown whole.
    EXPECT_EQ(prueba::FilasVisibles(ls), std::min(c.espec.mid(4, 2).toInt(), ls.count()));
    EXPECT_TRUE(f.rect().contains(ls.geometry())) << "inside the form";
    EXPECT_GE(ls.width(), c.espec.startsWith('*') ? Campo(c.campo).width() + 2 : 60) << "never narrower than asked";
  }
}

// A list never covers the help line and the bars under the fields: with no room below its
// field it opens over it.
TEST_F(UsoRaton, AListWithNoRoomBelowItsFieldOpensAboveIt) {
  Fila("ACME");
  FormularioTrabajo& f = Abrir();
  const QWidget& ayuda = *f.findChild<QWidget*>("LbAyuda");
  for (int campo : {1, 12}) {
    SCOPED_TRACE(campo);
    DefinirCampo(f, 0, campo, DataFieldCampo(Campo(campo)), "LA1  ", EspecificacionListaValores("Perceptor1", 4));
    Campo(campo).setFocus();
    QListWidget& ls = Lista();
    ASSERT_TRUE(ls.isVisible());
    EXPECT_EQ(prueba::FilasVisibles(ls), 4);
    EXPECT_LE(ls.geometry().bottom(), ayuda.y()) << "above the help line";
    EXPECT_FALSE(ls.geometry().intersects(Campo(campo).geometry())) << "its field stays in sight";
    EXPECT_EQ(ls.y() > Campo(campo).y(), campo == 1) << "under its field where there is room";
    Campo(0).setFocus();
  }
}

// A field without the focus shows the start of its text, however it got it.
TEST_F(UsoRaton, AFieldWithoutTheFocusShowsTheStartOfItsText) {
  const QString largo = "COMPAÑIA INTERNACIONAL DE SEGUROS Y REASEG";
  Fila(largo.left(40));
  FormularioTrabajo& f = Abrir();
  const QString situacion = EspecificacionListaValores("SituacionClave", 5);
  DefinirCampo(f, 0, 4, DataFieldCampo(Campo(4)), "LA1  ", situacion);
  const struct {
    const char* como;
    int campo;
    std::function<void()> poner;
  } casos[] = {
      {"shown from the record", 0, [&] { RegMostrar(f, f.Rs()); }},
      {"typed and left", 11,
       [&] {
         Clic(Campo(11));
         QTest::keyClicks(&Campo(11), largo);
         QTest::keyClick(&Campo(11), Qt::Key_Tab);
       }},
      {"chosen in its list", 4,
       [&] {
         Campo(4).setFocus();
         Lista().setCurrentRow(1);
         ElegirDeLista(f);
         Eventos();
       }},
      {"written by the program", 15, [&] { FijarTexto(Campo(15), largo); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    Campo(20).setFocus();
    c.poner();
    Eventos();
    QLineEdit& campo = Campo(c.campo);
    ASSERT_NE(Enfocado(), &campo);
    ASSERT_GT(campo.fontMetrics().horizontalAdvance(campo.text()), campo.width()) << "a text longer than the field";
    EXPECT_EQ(campo.cursorPosition(), 0);
    // Painted, the caret's place (the start of the text) is at the field's left.
    campo.grab();
    EXPECT_LT(Cursor(campo).center().x(), campo.width() / 4);
  }
}

}  // namespace
}  // namespace vex
