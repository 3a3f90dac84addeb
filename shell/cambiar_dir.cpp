#include "shell/cambiar_dir.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/crear_datos.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/procesos.h"
#include "shell/selec_dir.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");
// Where a browse starts when its field is empty: the root stands for the classic drive roots.
const QString kRaiz = QStringLiteral("/");

EtiquetaPulsable* Imagen(QWidget* padre, const QString& nombre, QStyle::StandardPixmap icono, int x, int y,
                         std::function<void()> accion) {
  auto* im = new EtiquetaPulsable(padre);
  im->setObjectName(nombre);
  im->setPixmap(padre->style()->standardIcon(icono).pixmap(Pixeles(300), Pixeles(300)));
  im->setGeometry(Pixeles(x), Pixeles(y), Pixeles(330), Pixeles(330));
  im->setCursor(Qt::PointingHandCursor);
  im->alPulsar = std::move(accion);
  return im;
}

}  // namespace

CambiarDir::CambiarDir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CambiarDir"));
  setWindowTitle(QStringLiteral("Cambiar Directorio de Datos"));
  setFixedSize(Pixeles(8400), Pixeles(4500));

  lb_[1] = new QLabel(QStringLiteral("Directorio actual donde están los datos"), this);
  lb_[1]->setObjectName(QStringLiteral("Lb_1"));
  lb_[1]->setGeometry(Pixeles(240), Pixeles(180), Pixeles(7800), Pixeles(250));
  lb_[0] = new QLabel(this);
  lb_[0]->setObjectName(QStringLiteral("Lb_0"));
  lb_[0]->setGeometry(Pixeles(600), Pixeles(450), Pixeles(7400), Pixeles(250));

  const char* titulos[3] = {"Directorio donde están los datos", "Directorio donde están instalados los programas (*.EXE)",
                            "Directorio donde está el fichero VEX.INI"};
  shCmp_ = new Shape(this);
  shCmp_->setObjectName(QStringLiteral("ShCmp"));
  shCmp_->hide();
  for (int i = 0; i < 3; ++i) {
    const int y = 900 + i * 1000;
    auto* t = new QLabel(QString::fromUtf8(titulos[i]), this);
    t->setObjectName(QStringLiteral("LbCmp_%1").arg(i));
    t->setGeometry(Pixeles(240), Pixeles(y), Pixeles(7800), Pixeles(250));
    cmp_[i] = new QLineEdit(this);
    cmp_[i]->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    cmp_[i]->setGeometry(Pixeles(600), Pixeles(y + 280), Pixeles(6800), Pixeles(320));
    cmp_[i]->installEventFilter(this);
    Imagen(this, QStringLiteral("Img_%1").arg(i), QStyle::SP_DirOpenIcon, 240, y + 280, [this, i] { Abrir(i); });
  }
  Imagen(this, QStringLiteral("Img_3"), QStyle::SP_DirOpenIcon, 240, 450, [this] { Abrir(3); });
  Imagen(this, QStringLiteral("Image1"), QStyle::SP_FileDialogContentsView, 7500, 1180, [this] { Examinar(0); });
  Imagen(this, QStringLiteral("Image2"), QStyle::SP_FileDialogContentsView, 7500, 2180, [this] { Examinar(1); });
  Imagen(this, QStringLiteral("ImgVer"), QStyle::SP_FileIcon, 7500, 3180, [this] {
    const QString ini = ConBarraFinal(cmp_[2]->text()) + QStringLiteral("VEX.INI");
    if (QFileInfo::exists(ini)) AbrirEnlace(ini);
  });
  // The settings file's folder is where the program looks for it; it is shown, not changed.
  cmp_[2]->setReadOnly(true);
  cmp_[2]->setText(DirectorioWindows());

  auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
  salir->setObjectName(QStringLiteral("CmOp_0"));
  salir->setGeometry(Pixeles(5100), Pixeles(3900), Pixeles(1500), Pixeles(420));
  connect(salir, &QPushButton::clicked, this, &QDialog::reject);
  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar->setObjectName(QStringLiteral("CmOp_1"));
  aceptar->setGeometry(Pixeles(6720), Pixeles(3900), Pixeles(1500), Pixeles(420));
  connect(aceptar, &QPushButton::clicked, this, [this] {
    if (AceptarDirectorios()) accept();
  });

  FormInicializar(*this, 0, 0, true, true);
  for (int i = 0; i < 2; ++i) FijarColorTexto(*cmp_[i], ColorTexto);
}

void CambiarDir::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activado_) return;
  activado_ = true;
  // Paths keep their case: this platform's file names tell cases apart.
  cmp_[1]->setText(RutaAplicacion);
  cmp_[0]->setText(RutaDatos);
  lb_[0]->setText(RutaDatos);
  PunteroNormal();
}

bool CambiarDir::eventFilter(QObject* o, QEvent* e) {
  auto* campo = qobject_cast<QLineEdit*>(o);
  if (campo) {
    if (e->type() == QEvent::FocusIn) {
      campo->selectAll();
      const int m = Pixeles(15) > 0 ? Pixeles(15) : 1;
      shCmp_->setGeometry(campo->geometry().adjusted(-m, -m, m, m));
      shCmp_->show();
      shCmp_->raise();
      campo->raise();
    } else if (e->type() == QEvent::FocusOut) {
      shCmp_->hide();
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
      AbrirAyuda();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void CambiarDir::Abrir(int indice) {
  const QString carpeta = indice < 3 ? cmp_[indice]->text() : lb_[0]->text();
  AbrirEnlace(carpeta);
}

void CambiarDir::Examinar(int campo) {
  SelecDir s(this);
  s.Inicio = cmp_[campo]->text().isEmpty() ? kRaiz : cmp_[campo]->text();
  if (campo == 1) s.FijarPatron(QStringLiteral("*.EXE"));
  MostrarModal(s);
  if (!s.Elegida().isEmpty()) cmp_[campo]->setText(s.Elegida());
}

bool CambiarDir::AceptarDirectorios() {
  if (cmp_[1]->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Se ha de informar un directorio de programas."), mb::Informacion, kInformacion);
    cmp_[1]->setFocus();
    return false;
  }
  cmp_[1]->setText(ConBarraFinal(cmp_[1]->text()));
  // The running program keeps its folder; the new one takes effect at the next start.
  GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("PathAplicacion"), cmp_[1]->text());

  if (cmp_[0]->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Se ha de informar el directorio de datos."), mb::Informacion, kInformacion);
    cmp_[0]->setFocus();
    return false;
  }
  cmp_[0]->setText(ConBarraFinal(cmp_[0]->text()));
  const QString datos = cmp_[0]->text();
  if (!QFileInfo(datos).isDir() &&
      MsgBox(QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"), mb::SiNo | mb::Pregunta) !=
          rb::Si) {
    cmp_[0]->setFocus();
    return false;
  }
  if (!CrearPathDatos(datos)) return false;
  RutaDatos = datos;
  carpetaNueva_ = datos;
  CerrarBDs();
  if (!QFileInfo(datos + QStringLiteral("Imagenes")).isDir()) CrearDirectorio(datos + QStringLiteral("Imagenes/"));
  return true;
}

std::optional<QString> MostrarCambiarDir() {
  CambiarDir ventana;
  MostrarModal(ventana);
  return ventana.CarpetaNueva();
}

}  // namespace vex
