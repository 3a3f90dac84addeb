#include "app/anteriores/sin_entrada/accesorio_unico.h"

#include <QLineEdit>
#include <QWidget>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"

namespace vex {

namespace {

// The item's fields from its type of acquisition to this year's improvements, its normal
// depreciation, and the three improvements (date, NIF, amount) with their rest.
constexpr int kPrimero = 12, kUltimo = 22, kNormal = 23, kMejoras = 35, kRestoMejoras = 44;

void Poner(QWidget& dialogo, int campo, const QString& texto) {
  if (QLineEdit* c = Cmp(dialogo, campo)) FijarTexto(*c, texto);
}

}  // namespace

void ActivarCmpInmAcc(QWidget& dialogo, bool activar) {
  for (int i = kPrimero; i <= kUltimo; ++i)
    if (QLineEdit* c = Cmp(dialogo, i)) c->setEnabled(activar);
  if (QLineEdit* c = Cmp(dialogo, kNormal)) c->setReadOnly(activar);
  if (QWidget* im = ControlDe(dialogo, QStringLiteral("ImSel"), 1)) im->setVisible(activar);
  if (activar) return;
  const QString cero = QStringLiteral("0,00");
  Poner(dialogo, 13, QString());
  Poner(dialogo, 14, QString());
  Poner(dialogo, 15, QStringLiteral("0"));
  for (int i = 16; i <= kUltimo; ++i) Poner(dialogo, i, cero);
  for (int m = 0; m < 3; ++m) {
    Poner(dialogo, kMejoras + 3 * m, QString());
    Poner(dialogo, kMejoras + 3 * m + 1, QString());
    Poner(dialogo, kMejoras + 3 * m + 2, cero);
  }
  Poner(dialogo, kRestoMejoras, cero);
  Poner(dialogo, kNormal, cero);
}

void CambioCampoAmortizacion(QWidget& dialogo, int indice) {
  if (indice != kCampoDosInmuebles) return;
  const QLineEdit* c = Cmp(dialogo, kCampoDosInmuebles);
  ActivarCmpInmAcc(dialogo, !c || c->text().trimmed() != QStringLiteral("Sí"));
}

void ActivarAccesorioUnico(QWidget& dialogo) {
  if (QLineEdit* c = Cmp(dialogo, kCampoDosInmuebles); c && c->text().trimmed().isEmpty())
    FijarTexto(*c, QStringLiteral("No"));
}

}  // namespace vex
