/*
 * Reads and writes the marks that a form carries in the "Tag" property of its own labels. Controls
 * are looked up by object name at each call, so nothing is cached, and a missing one gives an
 * empty text or a write without effect.
 */
#include "entry/engine/estado_mnt.h"

#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include "entry/engine/campos.h"

namespace vex {

QWidget* ControlDe(const QWidget& formulario, const QString& nombre) {
  return formulario.findChild<QWidget*>(nombre);
}

QWidget* ControlDe(const QWidget& formulario, const QString& nombre, int indice) {
  return ControlDe(formulario, nombre + QLatin1Char('_') + QString::number(indice));
}

QString TagDe(const QWidget& formulario, const QString& control) {
  const QWidget* c = ControlDe(formulario, control);
  return c ? c->property("Tag").toString() : QString();
}

void FijarTagDe(QWidget& formulario, const QString& control, const QString& valor) {
  if (QWidget* c = ControlDe(formulario, control)) c->setProperty("Tag", valor);
}

bool RegistroModificado(const QWidget& formulario) { return TagDe(formulario, QStringLiteral("LbOp_1")) == "*"; }

void MarcarModificado(QWidget& formulario, bool modificado) {
  FijarTagDe(formulario, QStringLiteral("LbOp_1"), modificado ? QStringLiteral("*") : QString());
}

// The "1" is stored, not just returned. On a form without the label the second read is still
// empty, and toInt makes that field 0.
int UltimoCampo(QWidget& formulario) {
  if (TagDe(formulario, QStringLiteral("LbMov_0")).isEmpty()) FijarTagDe(formulario, QStringLiteral("LbMov_0"), "1");
  return TagDe(formulario, QStringLiteral("LbMov_0")).toInt();
}

void EnfocarUltimoCampo(QWidget& formulario, bool exigirVisible) {
  QLineEdit* c = vex::Cmp(formulario, UltimoCampo(formulario));
  if (c && c->isEnabled() && (!exigirVisible || c->isVisibleTo(&formulario))) c->setFocus();
}

}  // namespace vex
