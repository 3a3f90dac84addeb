#include "shell/actualizador_ediciones.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <zip.h>

#include "editions/edicion.h"
#include "platform/base/texto_es.h"
#include "platform/net/ajustes_red.h"
#include "platform/net/firma.h"
#include "platform/net/https.h"
#include "platform/ui/mensajes.h"
#include "shell/actualizacion.h"
#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/internet.h"
#include "shell/principal.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");
const QString kVexInformacion = QStringLiteral("VEX Información");

QByteArray LeerTodo(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The supplier's key ([Actualizaciones] "ClavePublica", a PEM file) and the digest it
// published for the update ([Actualizaciones] "ResumenSHA256").
net::Confianza ConfianzaActualizaciones() {
  const QString seccion = QStringLiteral("Actualizaciones");
  return {LeerTodo(LeerIni(FicheroIniGeneral, seccion, QStringLiteral("ClavePublica"))),
          LeerIni(FicheroIniGeneral, seccion, QStringLiteral("ResumenSHA256")).toLatin1()};
}

void Ejecutable(const QString& ruta) {
  QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

net::Respuesta Obtener(const QString& direccion, int inactividadMs) {
  net::OpcionesHttps op;
  op.ficheroCA = net::LeerAjustesRed(RutaIni(FicheroIniGeneral)).ficheroCA;
  op.inactividadMaximaMs = inactividadMs;
  net::SesionHttps s(op);
  net::Peticion p;
  p.direccion = QUrl(direccion, QUrl::StrictMode);
  // A fresh copy, never a cached one.
  p.cabeceras = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
  if (!p.direccion.isValid() || p.direccion.scheme() != QStringLiteral("https")) return {};
  return s.Enviar(p);
}

QPushButton* Boton(QDialog* d, const char* nombre, const QString& texto, int x, int y, int w) {
  auto* b = new QPushButton(texto, d);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setGeometry(Pixeles(x), Pixeles(y), Pixeles(w), Pixeles(420));
  return b;
}

// True when every entry of the archive is a plain file name, with no folder in it.
bool SoloNombresSimples(const QString& zip) {
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &error);
  if (!z) return false;
  bool simples = true;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n && simples; ++i) {
    const char* nombre = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    const QString s = nombre ? QString::fromUtf8(nombre) : QString();
    simples = !s.isEmpty() && !s.contains(u'/') && !s.contains(u'\\') && s != QStringLiteral("..") &&
              s != QStringLiteral(".") && !(s.size() > 1 && s[1] == u':');
  }
  zip_discard(z);
  return simples;
}

}  // namespace

namespace {

void EntregarPrograma(Principal& principal, const std::optional<QString>& programa) {
  if (!programa || programa->isEmpty()) return;
  principal.ActualizarVersion(programa->trimmed());
}

}  // namespace

// The dialog, a child of the main window, is gone before the window closes for the update.
void ActualizarManual(Principal& principal) {
  std::optional<QString> programa;
  {
    BuscarUpdate d(&principal);
    MostrarModal(d);
    programa = d.Programa();
  }
  EntregarPrograma(principal, programa);
}

void ActualizarAutomaticaAnterior(Principal& principal) {
  principal.MsgVerAuto(false);
  std::optional<QString> programa;
  {
    BuscarUpdateAuto d(&principal);
    MostrarModal(d);
    programa = d.Programa();
  }
  EntregarPrograma(principal, programa);
}

// ---- Manual ----

BuscarUpdate::BuscarUpdate(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BuscarUpdate"));
  setWindowTitle(QStringLiteral("Actualizador de Versiones - Manual"));
  setFixedSize(Pixeles(6900), Pixeles(2200));
  auto* lb = new QLabel(QStringLiteral("Nombre del fichero con la actualización"), this);
  lb->setObjectName(QStringLiteral("Lb_0"));
  lb->setGeometry(Pixeles(240), Pixeles(240), Pixeles(6000), Pixeles(250));
  cmp_ = new QLineEdit(this);
  cmp_->setObjectName(QStringLiteral("Cmp_0"));
  cmp_->setGeometry(Pixeles(240), Pixeles(540), Pixeles(5900), Pixeles(320));
  cmp_->installEventFilter(this);
  auto* im = new EtiquetaPulsable(this);
  im->setObjectName(QStringLiteral("Image1"));
  im->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(Pixeles(300), Pixeles(300)));
  im->setGeometry(Pixeles(6250), Pixeles(530), Pixeles(330), Pixeles(330));
  im->setCursor(Qt::PointingHandCursor);
  im->alPulsar = [this] { OpBuscar(); };
  auto* salir = Boton(this, "CmOp_0", QStringLiteral("&Salir"), 3600, 1350, 1500);
  connect(salir, &QPushButton::clicked, this, &QDialog::reject);
  auto* aceptar = Boton(this, "CmOp_1", QStringLiteral("&Aceptar"), 5160, 1350, 1500);
  connect(aceptar, &QPushButton::clicked, this, [this] {
    if (PrepararActualizacion()) accept();
  });
  FormInicializar(*this, 0, 0, true, true);
  Activar();
}

QString BuscarUpdate::Paquete() const { return cmp_->text(); }
void BuscarUpdate::FijarPaquete(const QString& ruta) { cmp_->setText(ruta); }

void BuscarUpdate::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activar();
}

void BuscarUpdate::Activar() {
  if (activado_) return;
  activado_ = true;
  const QString prefijo = IdAplicacion.left(3).toUpper();
  QString ruta = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("PathActualizacion") + prefijo);
  // The package the last program came from.
  if (ruta.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) ruta.chop(4);
  // The home folder stands where the classic system drive's root was.
  if (ruta.isEmpty()) ruta = ConBarraFinal(QDir::homePath()) + QStringLiteral("Vex") + prefijo + QStringLiteral(".Vex");
  cmp_->setText(ruta);
  PunteroNormal();
}

bool BuscarUpdate::eventFilter(QObject* o, QEvent* e) {
  if (o == cmp_) {
    if (e->type() == QEvent::FocusIn) QTimer::singleShot(0, cmp_, [c = cmp_] { c->selectAll(); });
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_F1) {
        AbrirAyuda();
        return true;
      }
      if (k->key() == Qt::Key_B && k->modifiers() == Qt::ControlModifier) {
        OpBuscar();
        return true;
      }
    }
  }
  return QDialog::eventFilter(o, e);
}

void BuscarUpdate::OpBuscar() {
  QFileDialog cmd(this, QString(), QFileInfo(cmp_->text()).path());
  cmd.setObjectName(QStringLiteral("Cmd"));
  cmd.setOption(QFileDialog::DontUseNativeDialog);
  cmd.setFileMode(QFileDialog::ExistingFile);
  cmd.setNameFilters({QStringLiteral("Todos los archivos (*)"), QStringLiteral("Archivos VEX (*.Vex *.vex *.VEX)")});
  cmd.selectNameFilter(QStringLiteral("Archivos VEX (*.Vex *.vex *.VEX)"));
  if (MostrarModal(cmd) == QDialog::Accepted && !cmd.selectedFiles().isEmpty()) cmp_->setText(cmd.selectedFiles().first());
}

bool BuscarUpdate::PrepararActualizacion() {
  const QString ruta = cmp_->text().trimmed();
  cmp_->setText(ruta);
  cmp_->setFocus();
  if (ruta.size() <= 3) {
    MsgBox(QStringLiteral("Se ha de informar el fichero de actualización."), mb::Informacion, kInformacion);
    return false;
  }
  const QFileInfo fi(ruta);
  if (!fi.isFile()) {
    MsgBox(QStringLiteral("No existe el fichero de actualización."), mb::Informacion, kInformacion);
    return false;
  }
  if (!fi.fileName().startsWith(QStringLiteral("VEX"), Qt::CaseInsensitive) ||
      !ruta.endsWith(QStringLiteral("VEX"), Qt::CaseInsensitive)) {
    MsgBox(QStringLiteral("No existe el fichero de actualización o el nombre es incorrecto."), mb::Informacion,
           kInformacion);
    return false;
  }
  if (!net::DescargaVerificada(LeerTodo(ruta), LeerTodo(ruta + QStringLiteral(".sig")), ConfianzaActualizaciones())) {
    MsgBox(QStringLiteral("No se ha podido verificar la firma del fichero de actualización.\n"
                          "El fichero no procede de VEX o está dañado, y no se ha utilizado."),
           mb::Exclamacion, kInformacion);
    return false;
  }
  QString programa = ruta;
  QFile::remove(programa + QStringLiteral(".exe"));
  if (!InvertirFichero(programa)) {
    MsgBox(QStringLiteral("No se ha podido preparar el programa de actualización:\n\n") + programa, mb::Exclamacion,
           kInformacion);
    return false;
  }
  Ejecutable(programa);
  GrabarIni(FicheroIniGeneral, QStringLiteral("General"),
            QStringLiteral("PathActualizacion") + IdAplicacion.left(3).toUpper(), programa);
  programa_ = programa;
  return true;
}

// ---- Automatic ----

BuscarUpdateAuto::BuscarUpdateAuto(QWidget* parent) : BuscarUpdateAuto(EdicionActual(), parent) {}

BuscarUpdateAuto::BuscarUpdateAuto(const Edicion& edicion, QWidget* parent) : QDialog(parent), edicion_(edicion) {
  setObjectName(QStringLiteral("BuscarUpdateAuto"));
  setWindowTitle(QStringLiteral("Actualizador de Versiones - Automático"));
  setFixedSize(Pixeles(6900), Pixeles(2600));
  lb0_ = new QLabel(QStringLiteral("Este proceso actualizará su aplicación directamente desde la página Web de VEX en "
                                   "internet."),
                    this);
  lb0_->setObjectName(QStringLiteral("Lb_0"));
  lb0_->setWordWrap(true);
  lb0_->setGeometry(Pixeles(240), Pixeles(240), Pixeles(6400), Pixeles(600));
  lb1_ = new QLabel(this);
  lb1_->setObjectName(QStringLiteral("Lb_1"));
  lb1_->setGeometry(Pixeles(240), Pixeles(1000), Pixeles(6400), Pixeles(300));
  novedades_ = Boton(this, "CmOp_2", QStringLiteral("&Ver Novedades ..."), 240, 1800, 2400);
  connect(novedades_, &QPushButton::clicked, this, [this] { AbrirEnlace(base_ + QStringLiteral("vex") + prefijo_ + QStringLiteral(".txt")); });
  descargar_ = Boton(this, "CmOp_1", QStringLiteral("Descargar ahora   >>>"), 4000, 1800, 2600);
  connect(descargar_, &QPushButton::clicked, this, [this] { DescargarActualizacion(); });
  FormInicializar(*this, 0, 0, true, true);

  lb1_->setText(QStringLiteral("Verificando las versiones ..."));
  descargar_->setEnabled(false);
  novedades_->setEnabled(false);
  novedades_->hide();
  prefijo_ = edicion_.IdAplicacion().left(3).toLower();
  base_ = DireccionWebProveedor() + QStringLiteral("/version/") + edicion_.Campana() + u'/';
  GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("DirURL"), base_);
}

void BuscarUpdateAuto::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!activado_) QTimer::singleShot(0, this, [this] { Activar(); });
}

void BuscarUpdateAuto::Activar() {
  if (activado_) return;
  activado_ = true;
  QString version;
  const bool hay = ActualizarVesion(version);
  PunteroNormal();
  if (hay) {
    descargar_->setEnabled(true);
    novedades_->setEnabled(true);
    lb1_->clear();
    const QString actual = edicion_.Version();
    if (version != actual)
      MsgBox(QStringLiteral("Está disponible una versión más actualizada del producto.\n\n - Versión actual ") + actual +
                 QStringLiteral("\n - Nueva versión ") + version + QStringLiteral("\n\n"),
             mb::Informacion, kVexInformacion);
    else
      MsgBox(QStringLiteral("Se actualizará el producto desde nuestra página:\n\n") + QString(15, u' ') +
                 QUrl(base_).host() + QStringLiteral("\n\n"),
             mb::Informacion, kVexInformacion);
    return;
  }
  if (!version.isEmpty())
    MsgBox(QStringLiteral("No existe ninguna versión más actualizada del producto."), mb::Informacion,
           version == QStringLiteral("**") ? QStringLiteral("VEX Información (**)") : kVexInformacion);
  reject();
}

bool BuscarUpdateAuto::ActualizarVesion(QString& version) {
  PunteroEspera();
  version.clear();
  bool ok = false;
  int segundos = LeerIni(FicheroIniGeneral, QString::fromLatin1(kSeccionProveedor), QStringLiteral("EsperaVersion"))
                     .toInt(&ok);
  if (!ok || segundos <= 0) segundos = 30;
  const QString direccion = base_ + QStringLiteral("vex") + prefijo_ + QStringLiteral(".txt");
  QElapsedTimer reloj;
  reloj.start();
  QString texto;
  // The page is read again until it has text, for as long as the wait lasts.
  while (texto.trimmed().isEmpty()) {
    const qint64 queda = qint64(segundos) * 1000 - reloj.elapsed();
    if (queda <= 0) break;
    const net::Respuesta r = Obtener(direccion, int(queda));
    if (!r.recibida && !r.cancelada && reloj.elapsed() < qint64(segundos) * 1000) {
      PunteroNormal();
      MsgBox(QStringLiteral("El equipo servidor remoto no existe o no está disponible."), mb::Informacion,
             kInformacion);
      return false;
    }
    texto = QString::fromLatin1(r.cuerpo);
    if (texto.trimmed().isEmpty()) {
      QCoreApplication::processEvents();
      QThread::msleep(200);
    }
  }
  novedades_->setVisible(texto.contains(QStringLiteral("___1")));
  if (texto.trimmed().isEmpty()) return false;
  const qsizetype marca = texto.indexOf(QStringLiteral("###"));
  if (marca < 0) {
    version = QStringLiteral("**");
    return false;
  }
  const QString leida = texto.mid(marca + 3, 4);
  bool numero = false;
  const double servidor = leida.toDouble(&numero);
  if (!numero) return false;
  version = leida;
  return servidor >= edicion_.Version().toDouble();
}

bool BuscarUpdateAuto::EsUnHTML(const QString& texto) {
  return texto.contains(QStringLiteral("<HEAD>"), Qt::CaseInsensitive) ||
         texto.contains(QStringLiteral("<TITLE>"), Qt::CaseInsensitive);
}

bool BuscarUpdateAuto::DescargarFicheroWeb(const QString& direccion, const QString& ruta, QLabel* progreso) {
  PunteroEspera();
  const net::Respuesta r = Obtener(direccion, 60000);
  PunteroNormal();
  if (!r.recibida) {
    MsgBox(QStringLiteral("No se puede acceder a la conexión de Internet."), mb::Informacion,
           QStringLiteral("Información (InternetOpenUrl)"));
    return false;
  }
  if (progreso) progreso->setText(FormatoNumero(double(r.cuerpo.size()), u"#,##0") + QStringLiteral(" bytes"));
  if (r.cuerpo.trimmed().isEmpty()) return false;
  if (r.estado != 200 || EsUnHTML(QString::fromLatin1(r.cuerpo))) {
    MsgBox(QStringLiteral("No existe o no se puede acceder al fichero:\n\n") + direccion, mb::Informacion,
           kInformacion);
    return false;
  }
  QFile::remove(ruta);
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly) || f.write(r.cuerpo) != r.cuerpo.size()) return false;
  return f.commit();
}

bool BuscarUpdateAuto::Verificar(const QString& ruta, const QString& direccion) {
  const net::Respuesta firma = Obtener(direccion + QStringLiteral(".sig"), 60000);
  const QByteArray f = firma.recibida && firma.estado == 200 ? firma.cuerpo : QByteArray();
  if (net::DescargaVerificada(LeerTodo(ruta), f, ConfianzaActualizaciones())) return true;
  QFile::remove(ruta);
  MsgBox(QStringLiteral("No se ha podido verificar la firma de la actualización descargada.\n"
                        "El fichero se ha borrado y no debe instalarse."),
         mb::Exclamacion, kInformacion);
  return false;
}

void BuscarUpdateAuto::DescargarActualizacion() {
  const QString temporal = DirectorioTemporal();
  if (temporal.isEmpty()) return;
  const QString nombre = QStringLiteral("vex") + prefijo_ + QStringLiteral(".exe"), ruta = temporal + nombre;
  QFile::remove(ruta);
  lb0_->setText(QStringLiteral("Descargando fichero ...   ") + nombre);
  lb1_->clear();
  if (DescargarFicheroWeb(base_ + nombre, ruta, lb1_) && Verificar(ruta, base_ + nombre)) {
    Ejecutable(ruta);
    programa_ = ruta;
  }
  accept();
}

void BuscarUpdateAuto::DescargarActualizacionZip() {
  const QString temporal = DirectorioTemporal();
  if (temporal.isEmpty()) return;
  const QString programa = QStringLiteral("vex") + prefijo_ + QStringLiteral(".exe");
  const QString nombreZip = QStringLiteral("vex") + prefijo_ + QStringLiteral(".zip");
  const QString zip = temporal + nombreZip, ruta = temporal + programa;
  QFile::remove(zip);
  QFile::remove(ruta);
  lb0_->setText(QStringLiteral("Descargando fichero ...   ") + nombreZip);
  lb1_->clear();
  // The archive is what came from the server: it is verified before a byte of it is unpacked,
  // and what it holds is then the supplier's.
  if (DescargarFicheroWeb(base_ + nombreZip, zip, lb1_) && Verificar(zip, base_ + nombreZip)) {
    // Only plain names, within the unpacking's bounds: nothing is written outside the
    // temporary folder.
    if (!SoloNombresSimples(zip) || VEXUnZip(zip, temporal) != unzip::Correcto) {
      MsgBox(QStringLiteral("El fichero comprimido de la actualización no es válido y no se ha utilizado."),
             mb::Exclamacion, kInformacion);
    } else if (QFileInfo(ruta).isFile()) {
      Ejecutable(ruta);
      programa_ = ruta;
    }
  }
  QFile::remove(zip);
  accept();
}

}  // namespace vex
