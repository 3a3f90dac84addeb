#include "transfer/ventana_codigos_ex.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/base/textos.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "transfer/gestion_codigos.h"
#include "transfer/importar_modelo100.h"

namespace vex {

QString CarpetaCodigosExternos() {
  const QString c = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("CarpetaCodigosExternos"));
  return c.isEmpty() ? QDir::homePath() + QStringLiteral("/CodigosExternos/") : ConBarraFinal(c);
}

TraspasarCodigosEx::TraspasarCodigosEx(QWidget* padre) : TraspasarCodigos('I', padre) {
  setObjectName(kFormularioCodigosEx);
  auto* nota = new QLabel(QStringLiteral("NOTA: El NIF será el nuevo código importado."), this);
  nota->setObjectName(QStringLiteral("Label1"));
  nota->setGeometry(Pixeles(360), Pixeles(2760), Pixeles(6400), Pixeles(300));
  ChAviso()->setChecked(true);
  // The selection is this window's own, not the exchange's.
  QObject::disconnect(CmOp(1), &QPushButton::clicked, nullptr, nullptr);
  connect(CmOp(1), &QPushButton::clicked, this, [this] { SeleccionarFicherosEx(); });
}

void TraspasarCodigosEx::showEvent(QShowEvent* e) {
  TraspasarCodigos::showEvent(e);
  if (activadoEx_) return;
  activadoEx_ = true;
  setWindowTitle(QStringLiteral("Importar Códigos Externos"));
  // Paths keep their case: this platform's file names tell cases apart.
  Cmp(0)->setText(CarpetaCodigosExternos());
  Cmp(1)->setText(RutaDatos);
  Cmp(0)->setFocus();
}

void TraspasarCodigosEx::SeleccionarFicherosEx() {
  for (int i = 0; i < 2; ++i) {
    const QString t = Cmp(i)->text();
    if (!Recortar(t).isEmpty() && !t.endsWith(u'/')) Cmp(i)->setText(t + u'/');
  }
  Intercambio& x = Estado();
  x.origen = Cmp(0)->text();
  x.destino = Cmp(1)->text();
  x.avisarSiExiste = ChAviso()->isChecked();
  Cmp(0)->setFocus();
  if (!Validaciones(x) || !UnidadPreparada(x, x.destino)) return;
  PunteroEspera();
  SelecCodigosEx picker(this);
  picker.origen = x.origen;
  MostrarModal(picker);
  PunteroNormal();
  QApplication::processEvents();
  const QString ficheros = picker.Respuesta().value_or(QString());
  if (!ficheros.isEmpty()) {
    CmOp(1)->setEnabled(false);
    ChAviso()->setEnabled(false);
    TraspasoCodigosEx(x, ficheros);
    CmOp(1)->setEnabled(true);
  }
  ChAviso()->setEnabled(true);
  Cmp(0)->setFocus();
  LbTras()->clear();
  PunteroNormal();
}

void AbrirImportacionExterna() {
  PunteroEspera();
  TraspasarCodigosEx f;
  MostrarModal(f);
}

}  // namespace vex
