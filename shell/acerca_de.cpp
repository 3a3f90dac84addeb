#include "shell/acerca_de.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>
#include <exception>

#include "editions/edicion.h"
#include "platform/base/informe_errores.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/impresion.h"
#include "shell/internet.h"
#include "shell/menu_iconos.h"
#include "shell/menu_principal.h"
#include "shell/principal.h"
#include "shell/procesos.h"
#include "shell/sistema.h"

namespace vex {

namespace {

const QString kModulo = QStringLiteral("Rutinas Protección");

QString General(const char* clave) {
  return LeerIni(FicheroIniGeneral, QStringLiteral("General"), QString::fromLatin1(clave));
}
QString Proveedor(const char* clave) {
  return LeerIni(FicheroIniGeneral, QString::fromLatin1(kSeccionProveedor), QString::fromLatin1(clave));
}

// The editions before fiscal year 2022 show only the office and the machine's name.
bool BloqueCompleto() { return EdicionActual().ejercicio >= 2022; }

QLabel* Etiqueta(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto) {
  auto* l = new QLabel(padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setGeometry(Pixeles(x), Pixeles(y), Pixeles(ancho), Pixeles(alto));
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(true);
  return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, int x, int y) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setGeometry(Pixeles(x), Pixeles(y), Pixeles(1500), Pixeles(450));
  return b;
}

}  // namespace

QString DireccionInstaladorNavegador() {
  return DireccionWebProveedor() + QStringLiteral("/version/utilidades/edgesetup.exe");
}

AcercaDe::AcercaDe(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("AcercaDe"));
  setFixedSize(Pixeles(7800), Pixeles(5400));
  auto* im = new QPushButton(this);
  im->setObjectName(QStringLiteral("ImMasDatos"));
  im->setFlat(true);
  im->setGeometry(Pixeles(240), Pixeles(240), Pixeles(720), Pixeles(720));
  const QPixmap& dibujo = MenuIconos().ImMasDatos[TemaColor & 3];
  im->setIcon(dibujo);
  im->setIconSize(im->size());
  connect(im, &QPushButton::clicked, this, [this] { ImMasDatos_Click(); });
  lb0_ = Etiqueta(this, "Lb_0", 1200, 240, 6300, 300);
  QFont grande = lb0_->font();
  grande.setBold(true);
  lb0_->setFont(grande);
  lbContacto_ = Etiqueta(this, "LbContacto", 1200, 600, 6300, 800);
  auto* linea = new QFrame(this);
  linea->setObjectName(QStringLiteral("Line1"));
  linea->setFrameShape(QFrame::HLine);
  linea->setGeometry(Pixeles(240), Pixeles(1500), Pixeles(7320), Pixeles(30));
  QPalette pl = linea->palette();
  pl.setColor(QPalette::WindowText, ColorTexto);
  linea->setPalette(pl);
  label1_ = Etiqueta(this, "Label1", 240, 1650, 7320, 2900);
  label1_->setAutoFillBackground(true);
  label1_->setMargin(Pixeles(90));
  QPalette p1 = label1_->palette();
  p1.setColor(QPalette::WindowText, ColorTexto);
  p1.setColor(QPalette::Window, ColorFondoControles);
  label1_->setPalette(p1);
  connect(Boton(this, "CmdAceptar", QStringLiteral("Aceptar"), 6060, 4750), &QPushButton::clicked, this,
          &QDialog::accept);
  connect(Boton(this, "CmdImprimir", QStringLiteral("Imprimir"), 4440, 4750), &QPushButton::clicked, this,
          [this] { CmdImprimir_Click(); });
  descargar_ = Boton(this, "CmdDescargar", QStringLiteral("Descargar  ..."), 240, 4750);
  descargar_->setVisible(false);
  connect(descargar_, &QPushButton::clicked, this, [this] { CmdDescargar_Click(); });
  PresentarInf2();
  FormInicializar(*this, 0, 0, false, false);
  AjustarAnchosATextos(*this);
}

void AcercaDe::PresentarInf2() {
  EjecutarReintentando(kModulo, QStringLiteral("PresentarInf2()"), [this] {
    const Edicion& ed = EdicionActual();
    lb0_->setText(QStringLiteral("Ejercicio ") + ed.Ejercicio() + QStringLiteral(", versión ") + ed.Version());
    QStringList contacto;
    if (const QString t = Proveedor("Telefono"); !t.isEmpty()) contacto << QStringLiteral("Teléfono: ") + t;
    if (const QString w = AjusteAplicaciones(QStringLiteral("Web")); !w.isEmpty()) contacto << w;
    if (const QString e = General("EmailSoporte"); !e.isEmpty()) contacto << e;
    lbContacto_->setText(contacto.join(u'\n'));
    setWindowTitle(QStringLiteral("Acerca de Renta"));
    label1_->setText(General("NombreDespacho"));
  });
}

void AcercaDe::Activar() {
  // Each line on its own: a piece of information that cannot be had leaves only its line out.
  const auto linea = [this](const std::function<QString()>& texto) {
    try {
      label1_->setText(label1_->text() + texto());
    } catch (const std::exception&) {
    }
  };
  linea([] { return u'\n' + NombreEquipo() + u'\n'; });
  if (!BloqueCompleto()) return;
  linea([] {
    return QStringLiteral("\nVersión de windows = ") + QSysInfo::prettyProductName() + u' ' + VersionSistema() +
           QStringLiteral("     ...........    ");
  });
  linea([] { return QStringLiteral("\nVersión de IExplorer = ") + VersionMotorNavegador(); });
  const bool instalado = WebView2_Instalado();
  linea([instalado] {
    return QStringLiteral("\n\n") +
           (instalado ? QStringLiteral("VEX Navegador   INSTALADO") : QStringLiteral("VEX Navegador   NO INSTALADO"));
  });
  descargar_->setVisible(!instalado);
}

void AcercaDe::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (activado_) return;
  activado_ = true;
  Activar();
}

void AcercaDe::done(int resultado) {
  PunteroNormal();
  QDialog::done(resultado);
}

void AcercaDe::CmdImprimir_Click() { ImprimirPantalla(*this, QString(), QString(), 1); }

void AcercaDe::ImMasDatos_Click() {
  InformacionSistema w(this);
  MostrarModal(w);
}

void AcercaDe::CmdDescargar_Click() {
  const int r = MsgBox(QStringLiteral("Desde la web de VEX se descargará el fichero:\nEdgeSetup.Exe\n\n"
                                      "Una vez descargado, deberá ejecutarlo para que se instale\n"
                                      "el VEX Navegador. Después verifique si las opciones ya funcionan.\n\n"
                                      "¿ Desea descargar el fichero ?"),
                       mb::SiNo | mb::Pregunta);
  if (r == rb::Si) AbrirEnlace(DireccionInstaladorNavegador());
}

QStringList LineasInformacionSistema() {
  return {QStringLiteral("Sistema: ") + QSysInfo::prettyProductName(),
          QStringLiteral("Núcleo: ") + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion(),
          QStringLiteral("Procesador: ") + QSysInfo::currentCpuArchitecture(),
          QStringLiteral("Equipo: ") + NombreEquipo(),
          QStringLiteral("Qt: ") + QString::fromLatin1(qVersion()),
          QStringLiteral("Motor del navegador: ") + VersionMotorNavegador()};
}

InformacionSistema::InformacionSistema(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("InformacionSistema"));
  setWindowTitle(QStringLiteral("Información del sistema"));
  auto* caja = new QVBoxLayout(this);
  auto* texto = new QLabel(LineasInformacionSistema().join(u'\n'), this);
  texto->setObjectName(QStringLiteral("LbInformacion"));
  texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
  caja->addWidget(texto);
  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar->setObjectName(QStringLiteral("CmdAceptar"));
  connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
  caja->addWidget(aceptar, 0, Qt::AlignRight);
}

RunTimeInfo::RunTimeInfo(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("RunTimeInfo"));
  setWindowTitle(QStringLiteral("  Información para nuestros clientes"));
  setFixedSize(Pixeles(7200), Pixeles(3000));
  Etiqueta(this, "Label1", 240, 240, 6700, 900)
      ->setText(QStringLiteral("Faltan componentes del sistema (windows) necesarios para el correcto funcionamiento "
                               "de nuestro programa, es necesario instalar en su equipo el RunTime de Microsoft ©."));
  // The first link sits in the gap of blanks this text leaves.
  Etiqueta(this, "Label2", 240, 1300, 6700, 700)
      ->setText(QStringLiteral("Puede descargar el RunTime de nuestra página web, accediendo en el apartado") +
                QString(48, u' ') + QStringLiteral("o pulsando sobre el siguiente enlace: "));
  const char* const textos[2] = {"AREA de CLIENTES - Utilidades", "RunTime de Microsoft ©"};
  const int x[2] = {240, 2700}, y[2] = {1550, 2200};
  for (int i = 0; i < 2; ++i) {
    auto* e = new EtiquetaPulsable(QString::fromUtf8(textos[i]), this);
    e->setObjectName(QStringLiteral("LbEnlace_%1").arg(i));
    e->setGeometry(Pixeles(x[i]), Pixeles(y[i]), Pixeles(3200), Pixeles(300));
    QFont f = e->font();
    f.setUnderline(true);
    e->setFont(f);
    e->setCursor(Qt::PointingHandCursor);
    e->alPulsar = [this, i] { Enlace_Click(i); };
  }
  FormInicializar(*this, 0, 0, false, false);
  AjustarAnchosATextos(*this);
  if (const QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

void RunTimeInfo::Enlace_Click(int indice) {
  AbrirEnlace(Proveedor(indice == 0 ? "EnlaceUtilidades" : "EnlaceRunTime"));
  accept();
}

void MostrarAcercaDe() {
  AcercaDe w(VentanaPrincipal());
  MostrarModal(w);
}

}  // namespace vex
