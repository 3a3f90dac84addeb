#include "shell/presentar_error.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "platform/base/ansi.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");
const QString kCrLf = QStringLiteral("\r\n");

// Line breaks of a text as the files and the mail carry them.
QString ConCrLf(QString t) {
  t.replace(kCrLf, QStringLiteral("\n")).replace(u'\r', u'\n');
  return t.replace(u'\n', kCrLf);
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  return l;
}

QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, const QString& ayuda = {}) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  b->setToolTip(ayuda);
  return b;
}

}  // namespace

QString NombreDespacho() { return LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("NombreDespacho")); }
QString EmailSoporte() { return LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("EmailSoporte")); }

FormPresentarError::FormPresentarError(const InformeError& informe, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PresentarError"));
  setWindowTitle(QStringLiteral("Información - Llame al teléfono"));
  setWindowIcon(IconoPrincipal());

  auto* rejilla = new QGridLayout(this);
  im_ = Etiqueta(this, QStringLiteral("Im_0"), {});
  im_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  rejilla->addWidget(im_, 0, 0);
  rejilla->addWidget(Etiqueta(this, QStringLiteral("Lb_0"), QStringLiteral("Se ha detectado algún problema en:")), 0, 1,
                     1, 2);
  const QString titulos[] = {QStringLiteral("Aplicación"), QStringLiteral("Pantalla / Módulo"), QStringLiteral("Rutina"),
                             QStringLiteral("Número de Error")};
  const QString valores[] = {informe.aplicacion, informe.modulo, informe.rutina, informe.numero, informe.descripcion};
  for (int i = 0; i < 5; ++i) {
    lbMsg_[i] = Etiqueta(this, QStringLiteral("LbMsg_%1").arg(i), valores[i]);
    lbMsg_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (i < 4) {
      rejilla->addWidget(Etiqueta(this, QStringLiteral("Lb_%1").arg(i + 1), titulos[i]), i + 1, 1);
      rejilla->addWidget(lbMsg_[i], i + 1, 2);
    }
  }
  lbMsg_[4]->setWordWrap(true);
  rejilla->addWidget(lbMsg_[4], 5, 1, 1, 2);
  auto* lb5 = Etiqueta(this, QStringLiteral("Lb_5"),
                       QStringLiteral("Informe en el recuadro de abajo lo que estaba haciendo antes de producirse el "
                                      "error. Su información puede ayudarnos a resolver más rápidamente el problema. "
                                      "Gracias."));
  lb5->setWordWrap(true);
  rejilla->addWidget(lb5, 6, 0, 1, 3);
  cmp_ = new QPlainTextEdit(this);
  cmp_->setObjectName(QStringLiteral("Cmp_0"));
  cmp_->setTabChangesFocus(true);
  rejilla->addWidget(cmp_, 7, 0, 1, 3);

  auto* botones = new QHBoxLayout;
  auto* email = Boton(this, QStringLiteral("Cm_1"), QStringLiteral("&Email ..."),
                      QStringLiteral("<< - Pulse este botón si desea enviar un Email para informar del error."));
  auto* fax = Boton(this, QStringLiteral("Cm_2"), QStringLiteral("&Fax ..."),
                    QStringLiteral("<- Pulse este botón si desea preparar un Fax para informar de este error."));
  auto* cancelar = Boton(this, QStringLiteral("Cm_0"), QStringLiteral("&Cancelar"));
  botones->addWidget(email);
  botones->addWidget(fax);
  botones->addStretch();
  botones->addWidget(cancelar);
  rejilla->addLayout(botones, 8, 0, 1, 3);
  connect(email, &QPushButton::clicked, this, &FormPresentarError::OpEMail);
  connect(fax, &QPushButton::clicked, this, &FormPresentarError::OpFax);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

  for (QLabel* l : findChildren<QLabel*>()) FijarColorTexto(*l, ColorTema3);
  FijarColorTexto(*cmp_, ColorTexto);
  FijarColorFondo(*cmp_, ColorTema5);
  for (QPushButton* b : findChildren<QPushButton*>()) FijarColorFondo(*b, ColorTema2);

  adjustSize();
  const QSize pantalla = PantallaTwips(*this);
  if (pantalla.height() > 8000) {
    const QSize t = TamanoTwips(*this);
    MoverTwips(*this, (pantalla.width() - t.width()) / 2, (pantalla.height() - t.height()) / 2);
  }

  parpadeo_ = new QTimer(this);
  parpadeo_->setInterval(500);
  connect(parpadeo_, &QTimer::timeout, this, [this] { im_->setVisible(im_->isHidden()); });
  parpadeo_->start();
}

void FormPresentarError::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  PunteroNormal();
}

void FormPresentarError::done(int r) {
  parpadeo_->stop();
  QDialog::done(r);
}

QString FormPresentarError::Mensaje() const {
  const QStringList lineas = {
      QStringLiteral("Se ha detectado algún problema en:"),
      QString(),
      QStringLiteral("Aplicación ...  ") + lbMsg_[0]->text(),
      QStringLiteral("Pantalla .....  ") + lbMsg_[1]->text(),
      QStringLiteral("Rutina .......  ") + lbMsg_[2]->text(),
      QString(),
      QString(),
      QStringLiteral("Nº Error .....  ") + lbMsg_[3]->text(),
      QString(),
      lbMsg_[4]->text(),
      QString(),
      QStringLiteral("Comentario: "),
      cmp_->toPlainText(),
  };
  return ConCrLf(lineas.join(u'\n'));
}

void FormPresentarError::OpEMail() {
  QList<Destinatario> destinatarios;
  const QString soporte = EmailSoporte().trimmed();
  if (!soporte.isEmpty()) destinatarios.push_back({mapi::Para, soporte});
  EnviarCorreo({}, destinatarios, QStringLiteral("De ") + NombreDespacho() + QStringLiteral(" (Informar de un problema)"),
               Mensaje());
}

void FormPresentarError::OpFax() {
  if (!GrabarErrorTxt(Mensaje()))
    MsgBox(DescripcionError(err::ErrorAccesoRuta) + QStringLiteral(":\n\n") + DirectorioTemporal() +
               QStringLiteral("Error.Txt"),
           mb::Informacion, kInformacion);
}

void PresentarError(const InformeError& informe) {
  FormPresentarError f(informe);
  MostrarModal(f);
}

bool GrabarErrorTxt(const QString& texto) {
  const QString igual(44, u'=');
  const QString blanco = QStringLiteral(" ");
  const QStringList lineas = {
      blanco, blanco, igual, blanco,
      QStringLiteral("         DE :   ") + NombreDespacho(),
      blanco,
      QStringLiteral("       PARA :   V E X"),
      blanco, igual, blanco,
      QStringLiteral("Fecha:   ") + FormatoFecha(QDate::currentDate(), u"dd-mm-yyyy"),
      blanco, blanco,
      QStringLiteral("ERROR DETECTADO:"),
      blanco, blanco,
      texto,
  };
  const QString ruta = DirectorioTemporal() + QStringLiteral("Error.Txt");
  // A fresh file each time, created exclusively.
  QFile::remove(ruta);
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  const QByteArray bytes = AAnsi(ConCrLf(lineas.join(u'\n')) + kCrLf);
  const bool escrito = f.write(bytes) == bytes.size() && f.flush();
  f.close();
  if (!escrito) return false;
  MostrarFicheroTexto(ruta);
  return true;
}

QString MensajeErrorMAPI(int codigo) {
  QString t;
  switch (codigo) {
    case 1: t = QStringLiteral("Cancelado por el usuario"); break;
    case 2: t = QStringLiteral("Fallo enviando correo"); break;
    case 3: t = QStringLiteral("Fallo conectando al servidor de correo"); break;
    case 4: t = QStringLiteral("Disco lleno"); break;
    case 5: t = QStringLiteral("Memoria insuficiente"); break;
    case 6: t = QStringLiteral("Bloque demasiado pequeño"); break;
    case 8: t = QStringLiteral("Demasiadas sesiones abiertas"); break;
    case 9: t = QStringLiteral("Demasiados ficheros"); break;
    case 10: t = QStringLiteral("Demasiados ficheros adjuntados"); break;
    case 11: t = QStringLiteral("Fichero adjunto no encontrado"); break;
    case 12: t = QStringLiteral("Fallo en la apertura del fichero adjunto"); break;
    case 13: t = QStringLiteral("Fallo adjuntando fichero"); break;
    case 14: t = QStringLiteral("Destinatario desconocido"); break;
    case 15: t = QStringLiteral("Tipo incorrecto de destinatario"); break;
    case 16: t = QStringLiteral("No existen mensajes"); break;
    case 17: t = QStringLiteral("Mensaje incorrecto"); break;
    case 18: t = QStringLiteral("Texto demasiado largo"); break;
    case 19: t = QStringLiteral("Sesión no válida"); break;
    case 20: t = QStringLiteral("Tipo no soportado"); break;
    case 21: t = QStringLiteral("Destinatario ambiguo"); break;
    case 22: t = QStringLiteral("Mensaje en edición"); break;
    case 23: t = QStringLiteral("Fallo en la conexión de red"); break;
    case 24: t = QStringLiteral("Campos editables incorrectos"); break;
    case 25: t = QStringLiteral("Destinatarios incorrectos"); break;
    case 26: t = QStringLiteral("No soportado"); break;
    case 998: t = QStringLiteral("Parámetro incorrecto"); break;
    case 999: t = QStringLiteral("No existe la librería"); break;
    default: break;
  }
  return t + QStringLiteral(" [") + QString::number(codigo) + u']';
}

void EnviarCorreo(const QStringList& adjuntos, const QList<Destinatario>& destinatarios, const QString& asunto,
                  const QString& cuerpo) {
  EnviarCorreoMAPI(adjuntos, destinatarios, asunto, cuerpo, int(adjuntos.size()));
}

void EnviarCorreoMAPI(const QStringList& adjuntos, const QList<Destinatario>& destinatarios, const QString& asunto,
                      const QString& cuerpo, int numAdjuntos) {
  try {
    MensajeCorreo m;
    m.destinatarios = destinatarios;
    m.asunto = asunto;
    m.cuerpo = cuerpo;
    m.adjuntos = adjuntos.mid(0, std::max(0, numAdjuntos));
    int r = Lanzador().Correo(m);
    // No mail program on this machine: there is nothing to fall back on.
    if (r == mapi::SinLibreria) {
      MsgBox(MensajeErrorMAPI(r), mb::Informacion, kInformacion);
      return;
    }
    if (r == mapi::Exito || r == mapi::CanceladoUsuario) return;
    // The mail program refused the message: hand it to the desktop as a "mailto:" address.
    r = Lanzador().Abrir(DireccionMailto(m)) ? mapi::Exito : mapi::Fallo;
    if (r >= 2) MsgBox(MensajeErrorMAPI(r));
  } catch (const std::exception& e) {
    MsgBox(ErrorDesde(e).descripcion(), mb::Informacion, kInformacion);
  }
}

}  // namespace vex
