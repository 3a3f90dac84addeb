#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/mensajes.h"
#include "shell/errores.h"

namespace vex {

// First form of the report window: shows the report's values.
void PresentarError(const InformeError& informe) {
  QDialog d;
  d.setObjectName(QStringLiteral("PresentarError"));
  d.setWindowTitle(QStringLiteral("Información - Llame al teléfono"));
  auto* lay = new QVBoxLayout(&d);
  const QString valores[] = {informe.aplicacion, informe.modulo, informe.rutina, informe.numero, informe.descripcion};
  for (int i = 0; i < 5; ++i) {
    auto* l = new QLabel(valores[i], &d);
    l->setObjectName(QStringLiteral("LbMsg_%1").arg(i));
    lay->addWidget(l);
  }
  MostrarModal(d);
}

}  // namespace vex
