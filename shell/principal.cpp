#include "shell/principal.h"

#include <QLabel>

#include "editions/edicion.h"
#include "platform/ui/mensajes.h"
#include "shell/globales.h"

namespace vex {

Principal::Principal(QWidget* parent) : QMainWindow(parent) {
  const Edicion& ed = EdicionActual();
  setObjectName(QStringLiteral("Principal"));
  // The window has a fixed size: 15060 x 10800 twips.
  setFixedSize(Pixeles(15060), Pixeles(10800));
  const QString titulo = QString::fromUtf8(kTituloPrograma) + u' ' + ed.Ejercicio();
  setWindowTitle(titulo);
  FijarTituloAplicacion(titulo);
  auto* centro = new QWidget(this);
  setCentralWidget(centro);
  lbEjercicio_ = new QLabel(ed.Ejercicio(), centro);
  lbEjercicio_->setObjectName(QStringLiteral("LbEjercicio"));
  lbEjercicio_->move(Pixeles(13000), Pixeles(300));
}

std::unique_ptr<Principal> ArrancarPrograma() {
  auto w = std::make_unique<Principal>();
  w->show();
  return w;
}

}  // namespace vex
