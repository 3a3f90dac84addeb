#include "shell/form_inicializar.h"

#include <QLabel>
#include <QPushButton>

#include "platform/ui/controles.h"
#include "shell/colores.h"

namespace vex {

QPoint PosicionFormulario(QSize pantalla, QSize formulario, int arriba, int izquierda) {
  const int libreAlto = pantalla.height() - formulario.height();
  const int top = pantalla.height() <= 12000 && formulario.height() > 10000 ? libreAlto / 4 : libreAlto / 2 + arriba;
  const int left = (pantalla.width() - formulario.width()) / 2 + izquierda;
  return {left, top};
}

void FormInicializar(QWidget& formulario, int arriba, int izquierda, bool fuenteBotones, bool colorBotones) {
  formulario.setWindowIcon(IconoPrincipal());
  const QPoint p = PosicionFormulario(PantallaTwips(formulario), TamanoTwips(formulario), arriba, izquierda);
  MoverTwips(formulario, p.x(), p.y());

  for (QWidget* c : formulario.findChildren<QWidget*>()) {
    if (auto* s = qobject_cast<Shape*>(c)) {
      s->FijarColorBorde(ColorTema1);
    } else if (qobject_cast<QLabel*>(c)) {
      FijarColorTexto(*c, ColorTema3);
    } else if (qobject_cast<QPushButton*>(c)) {
      if (colorBotones) FijarColorFondo(*c, ColorTema2);
      if (fuenteBotones) c->setFont(QFont(QStringLiteral("Ms Sans Serif"), 10));
    }
  }
  if (auto* ls = formulario.findChild<QWidget*>(QStringLiteral("LsCmp"))) FijarColorTexto(*ls, ColorTexto);
  if (auto* sh = formulario.findChild<Shape*>(QStringLiteral("ShCmp"))) {
    sh->FijarColorBorde(ColorTema1);
    sh->FijarForma(Shape::Forma::Rectangulo);
  }
}

}  // namespace vex
