// The taxpayer form's fields as the user meets them with the mouse and the keys: its fields
// scroll in a panel, its lists open under them.
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "tests/entry/register/entrada_datos_prueba.h"
#include "tests/support/usuario.h"

namespace vex {
namespace {

using prueba::BaseEntrada;

class CamposEntrada : public BaseEntrada {
 protected:
  QScrollArea& Panel() { return *formulario->findChild<QScrollArea*>("PcDatos"); }
  QListWidget& Lista() { return *formulario->findChild<QListWidget*>("LsCmp"); }
  QPoint EnVentana(const QWidget& w, QPoint p) { return w.mapTo(formulario.get(), p); }
};

// A field entered at the panel's edge scrolls into view under the pointer; the click still
// leaves its whole text selected, so that typing replaces it, though the hand moves a pixel.
TEST_F(CamposEntrada, AClickSelectsTheTextOfAFieldThatScrollsIntoView) {
  EntradaDatos& f = Abrir();
  QWidget& vista = *Panel().viewport();
  const struct {
    int campo;
    const char* texto, *tecleado, *queda;
  } casos[] = {{1, "GARCIA", "SANZ", "SANZ"}, {27, "01-05-1980", "15031980", "15-03-1980"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    Panel().verticalScrollBar()->setValue(0);
    QLineEdit& campo = Campo(c.campo);
    ASSERT_EQ(campo.text(), c.texto);
    // The panel scrolled so that only the field's bottom shows at its top edge.
    const int y = campo.mapTo(&vista, QPoint(0, 0)).y();
    Campo(3).setFocus();
    Panel().verticalScrollBar()->setValue(y + campo.height() - 6);
    const QPoint antes = campo.mapTo(&vista, QPoint(0, 0));
    ASSERT_LT(antes.y(), 0) << "the field shows only in part";
    const QPoint pulsado = EnVentana(campo, QPoint(campo.width() / 2, campo.height() - 3));
    QTest::mousePress(f.windowHandle(), Qt::LeftButton, {}, pulsado);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &campo);
    ASSERT_NE(campo.mapTo(&vista, QPoint(0, 0)), antes) << "the field scrolled into view";
    QTest::mouseMove(f.windowHandle(), pulsado + QPoint(1, 0));
    QTest::mouseRelease(f.windowHandle(), Qt::LeftButton, {}, pulsado + QPoint(1, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(campo.selectedText(), campo.text());
    Teclear(campo, c.tecleado);
    QTest::keyClick(&campo, Qt::Key_Tab);
    EXPECT_EQ(campo.text(), c.queda);
  }
}

// Esc with a list open closes the list, whatever the record holds; only then does Esc ask
// whether to save and leave.
TEST_F(CamposEntrada, EscClosesAnOpenListBeforeItLeavesTheForm) {
  EntradaDatos& f = Abrir();
  Campo(7).setFocus();
  Teclear(Campo(7), "OTRA");
  QTest::keyClick(&Campo(7), Qt::Key_Tab);
  ASSERT_TRUE(RegistroModificado(f));
  Campo(30).setFocus();
  ASSERT_TRUE(Lista().isVisible());
  {
    prueba::Guion guion;
    QTest::keyClick(&Campo(30), Qt::Key_Escape);
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_FALSE(Lista().isVisible());
  EXPECT_FALSE(f.Descargado());
  EXPECT_EQ(QApplication::focusWidget(), &Campo(30));
  EXPECT_EQ(Campo(30).text(), "Soltero");
  prueba::Guion guion;
  guion.Mensaje("¿ Grabar antes de Salir ?", rb::Cancelar);
  QTest::keyClick(&Campo(30), Qt::Key_Escape);
  EXPECT_FALSE(guion.Pendiente());
}

// The lists of the panel's fields open under the field as it shows once scrolled into view,
// their items whole, within the form.
TEST_F(CamposEntrada, AListOpensUnderItsFieldWithItsItemsWhole) {
  EntradaDatos& f = Abrir();
  for (int i : {55, 30, 31, 33, 49, 34, 37, 61}) {
    SCOPED_TRACE(i);
    Panel().verticalScrollBar()->setValue(0);
    QLineEdit& campo = Campo(i);
    campo.setFocus();
    QListWidget& ls = Lista();
    ASSERT_TRUE(ls.isVisible());
    const QRect g(campo.mapTo(&f, QPoint(0, 0)), campo.size());
    EXPECT_TRUE(QRect(Panel().mapTo(&f, QPoint(0, 0)), Panel().size()).contains(g)) << "the field in sight";
    EXPECT_TRUE(ls.y() > g.bottom() || ls.geometry().bottom() < g.top()) << "beside its field, not over it";
    EXPECT_LE(std::abs(ls.x() - g.x()), 2);
    const int filas = TagCampo(campo).mid(9, 2).toInt();
    EXPECT_EQ(prueba::FilasVisibles(ls), std::min(filas, ls.count()));
    EXPECT_FALSE(ls.horizontalScrollBar()->isVisible());
    int largo = 0;
    for (int k = 0; k < ls.count(); ++k) largo = std::max(largo, ls.fontMetrics().horizontalAdvance(ls.item(k)->text()));
    EXPECT_GE(ls.viewport()->width(), largo);
    EXPECT_TRUE(f.rect().contains(ls.geometry()));
  }
}

}  // namespace
}  // namespace vex
