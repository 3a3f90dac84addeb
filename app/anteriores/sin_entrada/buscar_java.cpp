#include "app/anteriores/sin_entrada/buscar_java.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/ajuste.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"

namespace vex {

namespace {

// Bounds of the automatic search: the files a list offers, and the folders of a home folder.
constexpr int kMaximoEncontrados = 200, kMaximoCarpetas = 20000;

const QString kNombre = QString::fromLatin1(kNombreJava);

void Buscar(const QDir& dir, const QString& nombre, int limite, int& carpetas, QStringList& r, bool& completa) {
  if (!completa) return;
  if (carpetas-- <= 0) {
    completa = false;
    return;
  }
  for (const QFileInfo& f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden,
                                              QDir::Name)) {
    Buscar(QDir(f.absoluteFilePath()), nombre, limite, carpetas, r, completa);
    if (!completa) return;
  }
  for (const QFileInfo& f : dir.entryInfoList(QStringList{nombre}, QDir::Files | QDir::Executable | QDir::NoSymLinks)) {
    if (r.size() >= limite) {
      completa = false;
      return;
    }
    r << f.absoluteFilePath();
  }
}

}  // namespace

QStringList BuscarFicheros(const QString& raiz, const QString& nombre, int limite, int carpetas, bool& completa) {
  QStringList r;
  completa = true;
  Buscar(QDir(raiz), nombre, limite, carpetas, r, completa);
  return r;
}

BuscarJv::BuscarJv(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BuscarJv"));
  setWindowTitle(QStringLiteral("Máquina Virtual"));
  lb_ = new QLabel(this);
  lb_->setObjectName(QStringLiteral("Lb_0"));
  lb_->setText(QString(40, u' ') + QStringLiteral(
                   "ATENCION !!!\n\n"
                   "El programa no ha localizado en este ordenador la máquina virtual JAVA.\n"
                   "Se recomienda realizar una de las siguientes acciones:\n\n"
                   "1.- Instalar la máquina virtual JAVA del sistema.\n\n"
                   "2.- Si usted sabe el directorio donde está instalada la máquina virtual infórmelo en\n"
                   "el campo de 'Máquina Virtual' o pulse el botón de 'Búsqueda Manual' para ello.\n\n"
                   "3.- Si usted NO sabe donde está instalada la máquina virtual, pulse el botón de\n"
                   "'Búsqueda Automática' para que el programa la busque en su carpeta personal."));
  lb_->setGeometry(10, 10, 560, 190);
  auto* rotulo = new QLabel(QStringLiteral("Máquina Virtual"), this);
  rotulo->setGeometry(10, 212, 100, 22);
  cmp_ = new QLineEdit(this);
  cmp_->setObjectName(QStringLiteral("Cmp_0"));
  cmp_->setGeometry(115, 212, 455, 22);
  const char* const textos[4] = {"Cancelar", "Aceptar", "Búsqueda manual", "Búsqueda automática"};
  for (int i = 0; i < 4; ++i) {
    cmOp_[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
    cmOp_[i]->setObjectName(QStringLiteral("CmOp_%1").arg(i));
    cmOp_[i]->setAutoDefault(false);
    cmOp_[i]->setGeometry(10 + i * 142, 246, 134, 26);
    connect(cmOp_[i], &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
  }
  cmOp_[1]->setEnabled(false);
  connect(cmp_, &QLineEdit::textChanged, this, [this] { cmOp_[1]->setEnabled(!cmp_->text().trimmed().isEmpty()); });
  resize(580, 282);
  PunteroNormal();
  FormInicializar(*this, 0, 0, false, false);
  AjustarAnchosATextos(*this);
}

void BuscarJv::CmOp_Click(int indice) {
  switch (indice) {
    case 0:
      cancelado_ = true;
      reject();
      break;
    case 1: {
      const QString ruta = cmp_->text().trimmed();
      if (ruta.isEmpty()) return;
      const QFileInfo f(ruta);
      if (!f.isFile() || !f.isExecutable() || f.fileName() != kNombre) {
        MsgBox(QStringLiteral("El fichero seleccionado no es el ") + kNombre, mb::Informacion,
               QStringLiteral("Información"));
        cmp_->clear();
        return;
      }
      GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("Java"), f.absoluteFilePath());
      cancelado_ = false;
      accept();
      break;
    }
    case 2: {
      QFileDialog d(this, QStringLiteral("Buscar fichero ") + kNombre, QDir::homePath());
      d.setObjectName(QStringLiteral("DialogoBuscarJava"));
      d.setOption(QFileDialog::DontUseNativeDialog);
      d.setFileMode(QFileDialog::ExistingFile);
      d.setNameFilters({QStringLiteral("Ejecutables (") + kNombre + u')', QStringLiteral("Todos (*)")});
      if (MostrarModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
      cmp_->setText(d.selectedFiles().front());
      cmp_->setFocus();
      break;
    }
    case 3: {
      const QString ruta = BuscarJvAuto(kNombre);
      cmp_->setText(ruta);
      if (cmOp_[1]->isEnabled()) cmOp_[1]->setFocus();
      break;
    }
    default: break;
  }
}

QString BuscarJvAuto(const QString& nombre) {
  PunteroEspera();
  bool completa = true;
  const QStringList encontrados = BuscarFicheros(QDir::homePath(), nombre, kMaximoEncontrados, kMaximoCarpetas, completa);
  PunteroNormal();
  if (!completa)
    MsgBox(QStringLiteral("Demasiados valores encontrados. Se finaliza la búsqueda."), mb::Informacion,
           QStringLiteral("Buscando ... ") + nombre);
  if (encontrados.isEmpty()) {
    MsgBox(QStringLiteral("No se ha encontrado el fichero ") + nombre +
               QStringLiteral("\n\nSe recomienda instalar la máquina virtual JAVA del sistema."),
           mb::Informacion, QStringLiteral("Buscando ... ") + nombre);
    return {};
  }
  QDialog d;
  d.setObjectName(QStringLiteral("BuscarJvAuto"));
  d.setWindowTitle(QStringLiteral("Búsqueda automática de ... ") + nombre);
  auto* rotulo = new QLabel(QStringLiteral("Seleccionar ..."), &d);
  rotulo->setGeometry(10, 8, 300, 20);
  auto* lista = new QListWidget(&d);
  lista->setObjectName(QStringLiteral("LsEncontrados"));
  lista->setGeometry(10, 30, 520, 160);
  lista->addItems(encontrados);
  lista->setCurrentRow(0);
  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &d);
  aceptar->setObjectName(QStringLiteral("CmOp_1"));
  aceptar->setGeometry(300, 198, 110, 26);
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), &d);
  cancelar->setObjectName(QStringLiteral("CmOp_0"));
  cancelar->setGeometry(420, 198, 110, 26);
  QObject::connect(aceptar, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(lista, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
  QObject::connect(cancelar, &QPushButton::clicked, &d, &QDialog::reject);
  d.resize(540, 232);
  AjustarAnchosATextos(d);
  lista->setFocus();
  if (MostrarModal(d) != QDialog::Accepted || !lista->currentItem()) return {};
  return lista->currentItem()->text();
}

}  // namespace vex
