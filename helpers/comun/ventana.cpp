#include "helpers/comun/ventana.h"

#include <QWidget>

#include "platform/ui/controles.h"

namespace vex {

void CentrarForm(QWidget& ventana, int arriba, int izquierda) {
  const QSize pantalla = PantallaTwips(ventana);
  if (pantalla.height() <= 8000) return;
  const QSize v = TamanoTwips(ventana);
  MoverTwips(ventana, (pantalla.width() - v.width()) / 2 + izquierda, (pantalla.height() - v.height()) / 2 + arriba);
}

}  // namespace vex
