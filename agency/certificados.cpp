#include "agency/certificados.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/certificados.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"

namespace vex {

namespace {

constexpr int kRutaFichero = Qt::UserRole;

const QString kSeccion = QStringLiteral("General");
const char* const kClaves[] = {"PresentarDeclaCerNIF", "PresentarDeclaCerNOM", "PresentarDeclaCerTOT",
                               "PresentarDeclaCerFichero"};

}  // namespace

Certificados::Certificados(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("Certificados"));
  setWindowTitle(QStringLiteral("Seleccione un Certificado"));
  setFixedSize(Pixeles(8400), Pixeles(4200));

  auto* etiqueta = new QLabel(QStringLiteral("Lista de certificados electrónicos instalados"), this);
  etiqueta->setGeometry(Pixeles(120), Pixeles(120), Pixeles(8160), Pixeles(250));
  lista_ = new QTreeWidget(this);
  lista_->setObjectName(QStringLiteral("List1"));
  lista_->setRootIsDecorated(false);
  lista_->setHeaderLabels({QStringLiteral("Certificado"), QStringLiteral("Fichero")});
  lista_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  lista_->setGeometry(Pixeles(120), Pixeles(420), Pixeles(8160), Pixeles(2940));
  etiqueta->setBuddy(lista_);
  lista_->installEventFilter(this);
  connect(lista_, &QTreeWidget::itemDoubleClicked, this, [this] { DevolverCertificado(); });

  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("CmOp_0"));
  cancelar->setGeometry(Pixeles(5280), Pixeles(3540), Pixeles(1440), Pixeles(420));
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar->setObjectName(QStringLiteral("CmOp_1"));
  aceptar->setGeometry(Pixeles(6840), Pixeles(3540), Pixeles(1440), Pixeles(420));
  connect(aceptar, &QPushButton::clicked, this, [this] { DevolverCertificado(); });

  FormInicializar(*this, 0, 0, true, true);
  FijarColorTexto(*lista_, ColorTexto);
  PunteroNormal();
}

void Certificados::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activado_) return;
  activado_ = true;
  CargarCertificados();
  if (lista_->topLevelItemCount() > 0) {
    lista_->setCurrentItem(lista_->topLevelItem(0));
    lista_->setFocus();
  } else {
    // Closed once shown: a dialog cannot hide itself while it is being shown.
    QTimer::singleShot(0, this, &QDialog::reject);
  }
}

bool Certificados::eventFilter(QObject* objeto, QEvent* e) {
  // Enter in the list chooses; Esc is the dialog's own cancel.
  if (objeto == lista_ && e->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      DevolverCertificado();
      return true;
    }
  }
  return QDialog::eventFilter(objeto, e);
}

void Certificados::CargarCertificados() {
  lista_->clear();
  const std::vector<certs::Certificado> ofrecidos = CertificadosOfrecidos();
  if (ofrecidos.empty()) {
    PunteroNormal();
    MsgBox(QStringLiteral("No se ha encontrado ningún certificado electrónico."), mb::OK,
           QStringLiteral("Información"));
    return;
  }
  for (const certs::Certificado& c : ofrecidos) {
    if (c.nombre.trimmed().isEmpty()) continue;
    auto* linea = new QTreeWidgetItem({c.nombre, QFileInfo(c.fichero).fileName()});
    linea->setData(0, kRutaFichero, c.fichero);
    lista_->addTopLevelItem(linea);
  }
}

void Certificados::DevolverCertificado() {
  const QTreeWidgetItem* linea = lista_->currentItem();
  if (!linea) return;
  linea_ = linea->text(0);
  fichero_ = linea->data(0, kRutaFichero).toString();
  accept();
}

CertificadoPresentacion CertificadoDeLinea(const QString& linea, const QString& fichero) {
  CertificadoPresentacion c;
  TrocearCertificado(linea, c.nif, c.titular);
  c.linea = linea;
  c.fichero = fichero;
  return c;
}

std::optional<CertificadoPresentacion> ElegirCertificado(QWidget* propietario) {
  Certificados d(propietario);
  MostrarModal(d);
  // The file comes with the accepted line.
  if (!d.Linea() || d.Linea()->isEmpty()) return std::nullopt;
  return CertificadoDeLinea(*d.Linea(), d.Fichero());
}

CertificadoPresentacion LeerCertificadoPresentacion() {
  auto leer = [](int i) { return LeerIniLargo(FicheroIniGeneral, kSeccion, QString::fromLatin1(kClaves[i])); };
  return {leer(0), leer(1), leer(2), leer(3)};
}

bool GrabarCertificadoPresentacion(const CertificadoPresentacion& c) {
  const QString valores[] = {c.nif, c.titular, c.linea, c.fichero};
  bool bien = true;
  for (int i = 0; i < 4; ++i)
    bien = GrabarIni(FicheroIniGeneral, kSeccion, QString::fromLatin1(kClaves[i]), valores[i]) && bien;
  return bien;
}

}  // namespace vex
