#pragma once
// What a user does to the program's windows with the keyboard and the mouse, for the tests that
// drive whole roads through them: typing into a field key by key, choosing an item of a list
// field from its drop-down list, clicking a control, choosing an item of a pop-up menu. Header
// only: its users link Qt Test.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace vex::prueba {

namespace detalle {

inline QLineEdit* Campo(QWidget& formulario, int campo) {
  auto* c = formulario.findChild<QLineEdit*>(QStringLiteral("Cmp_%1").arg(campo));
  EXPECT_NE(c, nullptr) << formulario.objectName().toStdString() << " has no field " << campo;
  EXPECT_TRUE(!c || c->isEnabled()) << formulario.objectName().toStdString() << " field " << campo << " is disabled";
  return c && c->isEnabled() ? c : nullptr;
}

// The field with the focus, as a click into it gives it.
inline void Entrar(QWidget& formulario, QLineEdit& c) {
  QApplication::setActiveWindow(formulario.window());
  c.setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
}

}  // namespace detalle

// Types the text into the field Cmp_<campo> of the form key by key, over what it held, and
// leaves it with Tab, so that the field's own checks and formatting run.
inline void Teclear(QWidget& formulario, int campo, const QString& texto) {
  QLineEdit* c = detalle::Campo(formulario, campo);
  if (!c) return;
  detalle::Entrar(formulario, *c);
  c->selectAll();
  QTest::keyClick(c, Qt::Key_Delete);
  for (const QChar ch : texto) {
    if (ch.unicode() < 128) {
      QTest::keyClick(c, char(ch.unicode()));
    } else {
      QTest::sendKeyEvent(QTest::Press, c, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, c, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
  QTest::keyClick(c, Qt::Key_Tab);
  QCoreApplication::processEvents();
}

// Chooses the item shown as texto in the list of the list field Cmp_<campo>: the field
// entered, which opens its list ("LsCmp"), the arrows pressed in the field up to the item and
// Enter. A failure names the items the list offered.
inline void Elegir(QWidget& formulario, int campo, const QString& texto) {
  QLineEdit* c = detalle::Campo(formulario, campo);
  if (!c) return;
  detalle::Entrar(formulario, *c);
  auto* lista = formulario.findChild<QListWidget*>(QStringLiteral("LsCmp"));
  ASSERT_NE(lista, nullptr) << formulario.objectName().toStdString() << " has no list";
  ASSERT_TRUE(lista->isVisible()) << "field " << campo << " of " << formulario.objectName().toStdString()
                                  << " opens no list";
  QStringList textos;
  int fila = -1;
  for (int i = 0; i < lista->count(); ++i) {
    textos << lista->item(i)->text();
    if (lista->item(i)->text().trimmed() == texto.trimmed()) fila = i;
  }
  ASSERT_GE(fila, 0) << "\"" << texto.toStdString() << "\" is not among the items of field " << campo << ": "
                     << textos.join(" | ").toStdString();
  for (int guarda = 0; lista->currentRow() != fila && guarda < 2 * lista->count(); ++guarda)
    QTest::keyClick(c, lista->currentRow() < fila ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(lista->currentRow(), fila);
  ASSERT_EQ(QApplication::focusWidget(), c) << "the field keeps the focus while its list is chosen in";
  QTest::keyClick(c, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(c->text().trimmed(), texto.trimmed()) << "field " << campo;
}

// The rows of a list the user sees whole, from its top.
inline int FilasVisibles(const QListWidget& lista) {
  int n = 0;
  while (n < lista.count() && lista.viewport()->rect().contains(lista.visualItemRect(lista.item(n)))) ++n;
  return n;
}

// A left click on the window's control of that object name; a missing or disabled control
// fails the test, as the user would find nothing to click.
inline void Pulsar(QWidget& ventana, const QString& control) {
  QWidget* w = ventana.findChild<QWidget*>(control);
  ASSERT_NE(w, nullptr) << ventana.objectName().toStdString() << " has no " << control.toStdString();
  ASSERT_TRUE(w->isEnabled()) << control.toStdString() << " of " << ventana.objectName().toStdString()
                              << " is disabled: \"" << w->toolTip().toStdString() << "\"";
  QApplication::setActiveWindow(ventana.window());
  QTest::mouseClick(w, Qt::LeftButton);
}

// A left click on the item of that object name of a pop-up menu that is showing.
inline void ElegirEnMenu(QMenu& menu, const QString& accion) {
  ASSERT_TRUE(menu.isVisible()) << menu.objectName().toStdString() << " did not pop up";
  QAction* a = menu.findChild<QAction*>(accion);
  if (!a)
    for (QAction* b : menu.actions())
      if (b->objectName() == accion) a = b;
  ASSERT_NE(a, nullptr) << menu.objectName().toStdString() << " has no " << accion.toStdString();
  ASSERT_TRUE(a->isEnabled()) << accion.toStdString() << " is disabled: \"" << a->toolTip().toStdString() << "\"";
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
}

}  // namespace vex::prueba
