#include "app/anteriores/selector_inmuebles.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "entry/engine/campos.h"

namespace vex {

SelectorInmuebles::SelectorInmuebles(QWidget& dialogo, QComboBox& cbIn) : QObject(&cbIn), dialogo_(dialogo), cbIn_(cbIn) {
  if (QWidget* base = Panel(0)) {
    for (int i : {1, 2})
      if (QWidget* p = Panel(i)) {
        p->setGeometry(base->geometry());
        p->hide();
      }
    base->show();
  }
  cbIn_.clear();
  for (int i = 1; i <= 3; ++i) cbIn_.addItem(QStringLiteral("Inmueble %1").arg(i));
  cbIn_.setCurrentIndex(-1);
  cambiar_ = false;
  connect(&cbIn_, &QComboBox::currentIndexChanged, this, [this] { CbIn_Click(); });
  // The selection of the first item raises a click that only turns the switch on.
  cbIn_.setCurrentIndex(0);
  cbIn_.installEventFilter(this);
}

QWidget* SelectorInmuebles::Panel(int i) const {
  return dialogo_.findChild<QWidget*>(QStringLiteral("PcIn%1").arg(i));
}

int SelectorInmuebles::Mostrado() const {
  for (int i = 0; i < 3; ++i)
    if (const QWidget* p = Panel(i); p && !p->isHidden()) return i;
  return -1;
}

void SelectorInmuebles::CbIn_Click() {
  if (!cambiar_) {
    cambiar_ = true;
    return;
  }
  const int elegido = cbIn_.currentIndex();
  if (elegido < 0 || elegido > 2) return;
  for (int i = 0; i < 3; ++i)
    if (QWidget* p = Panel(i)) p->setVisible(i == elegido);
  if (QLineEdit* c = Cmp(dialogo_, kPrimerCampo[elegido]); c && c->isEnabled()) c->setFocus();
}

bool SelectorInmuebles::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == &cbIn_ && evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
      cambiar_ = false;
    } else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      cambiar_ = true;
      CbIn_Click();
      return true;
    }
  }
  return QObject::eventFilter(objeto, evento);
}

void InstalarSelectorInmuebles(QWidget& dialogo, QComboBox& cbIn) { new SelectorInmuebles(dialogo, cbIn); }

}  // namespace vex
