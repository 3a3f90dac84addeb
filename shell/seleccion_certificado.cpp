#include "shell/seleccion_certificado.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/certs/certificados.h"
#include "platform/ui/mensajes.h"
#include "shell/certificados.h"

namespace vex {

QString SeleccionarCertificado(QWidget* propietario) {
  const QString carpeta = CarpetaCertificados();
  if (!QFileInfo(carpeta).isDir()) {
    PunteroNormal();
    MsgBox(QStringLiteral("No se ha podido acceder a la lista de certificados."), mb::OK, QStringLiteral("Información"));
    return {};
  }
  QDialog d(propietario);
  d.setObjectName(QStringLiteral("SeleccionarCertificado"));
  d.setWindowTitle(QStringLiteral("Seleccionar un certificado"));
  auto* lay = new QVBoxLayout(&d);
  auto* lista = new QTreeWidget(&d);
  lista->setObjectName(QStringLiteral("LsCertificados"));
  lista->setRootIsDecorated(false);
  lista->setHeaderLabels({QStringLiteral("Emitido para"), QStringLiteral("Nombre descriptivo")});
  for (const certs::Certificado& c : certs::Listar(carpeta))
    lista->addTopLevelItem(new QTreeWidgetItem({c.nombre, QFileInfo(c.fichero).completeBaseName()}));
  lista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  if (lista->topLevelItemCount()) lista->setCurrentItem(lista->topLevelItem(0));
  lay->addWidget(lista);
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  lay->addWidget(botones);
  QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  QObject::connect(lista, &QTreeWidget::itemDoubleClicked, &d, &QDialog::accept);
  if (MostrarModal(d) != QDialog::Accepted || !lista->currentItem()) return {};
  return lista->currentItem()->text(0);
}

}  // namespace vex
