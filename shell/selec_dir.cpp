#include "shell/selec_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include "platform/ui/mensajes.h"
#include "shell/globales.h"

namespace vex {

SelecDir::SelecDir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelecDir"));
  setWindowTitle(QStringLiteral("Seleccionar un directorio"));
  setFixedSize(Pixeles(7800), Pixeles(5400));

  // Every drive of the classic chooser is a folder below the root here, so one tree covers them.
  modelo_ = new QFileSystemModel(this);
  modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  modelo_->setRootPath(QDir::rootPath());
  dir_ = new QTreeView(this);
  dir_->setObjectName(QStringLiteral("Dir1"));
  dir_->setModel(modelo_);
  for (int c = 1; c < modelo_->columnCount(); ++c) dir_->hideColumn(c);
  dir_->header()->hide();
  dir_->setGeometry(Pixeles(120), Pixeles(120), Pixeles(3900), Pixeles(3900));
  connect(dir_, &QTreeView::clicked, this, [this](const QModelIndex& i) {
    const QString ruta = modelo_->filePath(i);
    LlenarFicheros(ruta);
    cmp_->setText(ruta);
  });
  connect(dir_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    if (!i.isValid()) return;
    const QString ruta = modelo_->filePath(i);
    LlenarFicheros(ruta);
    cmp_->setText(ruta);
  });

  file_ = new QListWidget(this);
  file_->setObjectName(QStringLiteral("File1"));
  file_->setGeometry(Pixeles(4140), Pixeles(120), Pixeles(3540), Pixeles(3900));

  auto* lb = new QLabel(QStringLiteral("Directorio &seleccionado"), this);
  lb->setGeometry(Pixeles(120), Pixeles(4100), Pixeles(3900), Pixeles(250));
  cmp_ = new QLineEdit(this);
  cmp_->setObjectName(QStringLiteral("Cmp"));
  cmp_->setGeometry(Pixeles(120), Pixeles(4380), Pixeles(7560), Pixeles(300));
  lb->setBuddy(cmp_);
  // A typed text that names a folder moves the lists there.
  connect(cmp_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!t.isEmpty() && QFileInfo(t).isDir()) IrA(t);
  });

  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar->setObjectName(QStringLiteral("CmOp_1"));
  aceptar->setGeometry(Pixeles(4800), Pixeles(4800), Pixeles(1380), Pixeles(420));
  connect(aceptar, &QPushButton::clicked, this, [this] {
    elegida_ = cmp_->text();
    accept();
  });
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("CmOp_0"));
  cancelar->setGeometry(Pixeles(6300), Pixeles(4800), Pixeles(1380), Pixeles(420));
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void SelecDir::FijarPatron(const QString& patron) {
  patron_ = patron.isEmpty() ? QStringLiteral("*.*") : patron;
  if (!carpeta_.isEmpty()) LlenarFicheros(carpeta_);
}

QString SelecDir::Carpeta() const { return carpeta_; }

QStringList SelecDir::Ficheros() const {
  QStringList l;
  for (int i = 0; i < file_->count(); ++i) l << file_->item(i)->text();
  return l;
}

void SelecDir::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activar();
}

void SelecDir::Activar() {
  PunteroNormal();
  elegida_.clear();
  if (!Inicio.isEmpty() && QFileInfo(Inicio).isDir()) {
    IrA(Inicio);
    cmp_->setText(carpeta_);
  } else {
    Inicio.clear();
    IrA(QDir::currentPath());
    cmp_->setText(carpeta_);
  }
}

void SelecDir::IrA(const QString& carpeta) {
  const QString ruta = QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
  const QModelIndex i = modelo_->index(ruta);
  if (i.isValid()) {
    const QSignalBlocker b(dir_->selectionModel());
    dir_->setCurrentIndex(i);
    dir_->scrollTo(i);
  }
  LlenarFicheros(ruta);
}

void SelecDir::LlenarFicheros(const QString& carpeta) {
  carpeta_ = carpeta;
  file_->clear();
  QDir d(carpeta);
  // Names compare without regard to case, as the program finds its files; "*.*" is any file.
  QStringList nombres = d.entryList(patron_ == QStringLiteral("*.*") ? QStringList{"*"} : QStringList{patron_},
                                    QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  // Programs carry no ".exe" on this platform: a program pattern also lists the executables.
  if (patron_.compare(QStringLiteral("*.EXE"), Qt::CaseInsensitive) == 0) {
    for (const QString& n : d.entryList(QDir::Files | QDir::Executable, QDir::Name | QDir::IgnoreCase))
      if (!nombres.contains(n)) nombres << n;
    nombres.sort(Qt::CaseInsensitive);
  }
  file_->addItems(nombres);
}

}  // namespace vex
