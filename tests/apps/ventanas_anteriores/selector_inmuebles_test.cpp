/*
 * Checks how a combo box chooses which of three overlapping panels is shown. The selector lays the
 * panels on top of each other and keeps track of the one on view, which Mostrado() returns. Arrow
 * keys move the choice in the combo without switching, and Return or Enter then shows that panel
 * and focuses its first field. An index change that comes without keys switches at once.
 */
#include "app/anteriores/selector_inmuebles.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace vex {
namespace {

// The depreciation dialog as the selector sees it: three panels, each with its first field.
class Amortizacion : public QWidget {
 public:
  Amortizacion() {
    for (int i = 0; i < 3; ++i) {
      auto* p = new QFrame(this);
      p->setObjectName(QStringLiteral("PcIn%1").arg(i));
      // The panels start side by side, at x 10, 310 and 610, so equal geometries later show that
      // the selector moved them.
      p->setGeometry(10 + 300 * i, 40, 280, 200);
      auto* c = new QLineEdit(p);
      c->setObjectName(QStringLiteral("Cmp_%1").arg(SelectorInmuebles::kPrimerCampo[i]));
    }
    cb = new QComboBox(this);
    cb->setObjectName(QStringLiteral("CbIn"));
    selector = new SelectorInmuebles(*this, *cb);
    resize(920, 260);
    show();
    // Shown and activated so that the combo box can take the focus and the key clicks.
    activateWindow();
  }
  QLineEdit* Campo(int i) const {
    return findChild<QLineEdit*>(QStringLiteral("Cmp_%1").arg(SelectorInmuebles::kPrimerCampo[i]));
  }
  QComboBox* cb;
  SelectorInmuebles* selector;
};

TEST(SelectorInmuebles, AlCargarPrimerPanelEncimaDeLosOtros) {
  Amortizacion d;
  EXPECT_EQ(d.cb->count(), 3);
  EXPECT_EQ(d.cb->itemText(2), QStringLiteral("Inmueble 3"));
  EXPECT_EQ(d.cb->currentIndex(), 0);
  EXPECT_EQ(d.selector->Mostrado(), 0);
  EXPECT_EQ(d.findChild<QWidget*>(QStringLiteral("PcIn2"))->geometry(), d.findChild<QWidget*>(QStringLiteral("PcIn0"))->geometry());
}

TEST(SelectorInmuebles, FlechasNoCambianYIntroCambiaAlElegido) {
  const struct {
    std::vector<int> teclas;
    int panel;
  } casos[] = {
      {{Qt::Key_Down}, 0},
      {{Qt::Key_Down, Qt::Key_Down}, 0},
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 2},
      {{Qt::Key_Down, Qt::Key_Return}, 1},
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter}, 1},
  };
  for (const auto& c : casos) {
    // A new dialog for each case, so the keys start from item 0: Down, Down, Up stops at item 1
    // and Enter shows panel 1.
    Amortizacion d;
    d.cb->setFocus();
    for (int t : c.teclas) QTest::keyClick(d.cb, Qt::Key(t));
    EXPECT_EQ(d.selector->Mostrado(), c.panel) << c.teclas.size();
    // Checked just for the cases that switch, since without a switch the focus has no reason to
    // leave the combo box.
    if (c.panel > 0) EXPECT_EQ(d.focusWidget(), d.Campo(c.panel)) << c.teclas.size();
  }
}

TEST(SelectorInmuebles, EleccionConElRatonCambiaEnSeguida) {
  Amortizacion d;
  d.cb->setCurrentIndex(2);  // what a mouse choice does
  EXPECT_EQ(d.selector->Mostrado(), 2);
  d.cb->setCurrentIndex(1);
  EXPECT_EQ(d.selector->Mostrado(), 1);
}

}  // namespace
}  // namespace vex
