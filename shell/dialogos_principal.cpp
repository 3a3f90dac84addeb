#include "shell/dialogos_principal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/form_inicializar.h"
#include "shell/menu_iconos.h"

namespace vex {

VexSalir::VexSalir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VexSalir"));
  setWindowTitle(TituloAplicacion());
  setFixedSize(Pixeles(5200), Pixeles(1900));
  auto* im = new QLabel(this);
  im->setObjectName(QStringLiteral("Im_0"));
  im->setPixmap(MenuIconos().ImApli[TemaColor & 3]);
  im->setGeometry(Pixeles(240), Pixeles(240), Pixeles(600), Pixeles(600));
  auto* lb = new QLabel(QStringLiteral("¿ Desea salir de la aplicación ?"), this);
  lb->setObjectName(QStringLiteral("lbMsg"));
  lb->setGeometry(Pixeles(1000), Pixeles(360), Pixeles(4000), Pixeles(400));
  const char* const textos[2] = {"Sí", "No"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(textos[i]), this);
    b->setObjectName(QStringLiteral("CmdOp_%1").arg(i));
    b->setGeometry(Pixeles(1300 + i * 1500), Pixeles(1150), Pixeles(1300), Pixeles(450));
    connect(b, &QPushButton::clicked, this, [this, i] { CmdOp_Click(i); });
  }
  FormInicializar(*this, 0, 0, false, false);
}

void VexSalir::CmdOp_Click(int indice) {
  no_ = indice == 1;
  if (indice == 1) reject();
  else accept();
}

EnProceso::EnProceso(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EnProceso"));
  setFixedSize(Pixeles(4500), Pixeles(1100));
  lbMsg_ = new QLabel(QStringLiteral("Actualizando ..."), this);
  lbMsg_->setObjectName(QStringLiteral("LbMsg"));
  lbMsg_->setAlignment(Qt::AlignCenter);
  lbMsg_->setGeometry(0, 0, width(), height());
  FormInicializar(*this, 0, 0, false, false);
}

std::unique_ptr<EnProceso> VerEnProceso(const QString& texto, QWidget* principal) {
  auto w = std::make_unique<EnProceso>();
  if (!texto.isEmpty()) w->LbMsg()->setText(texto);
  if (principal) w->setWindowTitle(principal->windowTitle());
  w->show();
  QApplication::processEvents();
  return w;
}

}  // namespace vex
