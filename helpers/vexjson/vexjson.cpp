#include "helpers/vexjson/vexjson.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "helpers/comun/fichero_texto.h"
#include "helpers/comun/ventana.h"
#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "platform/base/textos.h"
#include "platform/certs/certificados.h"
#include "platform/json/respuesta_presentacion.h"
#include "platform/net/ajustes_red.h"
#include "platform/net/https.h"
#include "platform/process/lanzador.h"
#include "platform/ui/mensajes.h"
#include "shell/certificados.h"
#include "shell/configuracion.h"
#include "shell/globales.h"

namespace vex::vexjson {

namespace {

// Line ends as a message box shows them.
QString ConSaltos(QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }

// The certificate's password, asked when no file brought it; nothing when the user cancels.
std::optional<QString> PedirClave(const QString& certificado, const QString& titulo) {
  QDialog d;
  d.setObjectName(QStringLiteral("ClaveCertificado"));
  d.setWindowTitle(titulo);
  auto* capa = new QVBoxLayout(&d);
  capa->addWidget(new QLabel(QStringLiteral("Contraseña del certificado \"") + certificado + QStringLiteral("\":"), &d));
  auto* clave = new QLineEdit(&d);
  clave->setObjectName(QStringLiteral("Clave"));
  clave->setEchoMode(QLineEdit::Password);
  capa->addWidget(clave);
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  capa->addWidget(botones);
  if (MostrarModal(d) != QDialog::Accepted) return std::nullopt;
  QString r = clave->text();
  clave->clear();
  return r;
}

QString MotivoSecreto(const Secreto& s, const QString& que) {
  return s.estado == EstadoSecreto::Expuesto
             ? QStringLiteral("El fichero con ") + que +
                   QStringLiteral(" pueden leerlo otros usuarios, por lo que no se ha utilizado.\nVuelva a intentarlo "
                                  "desde el programa.")
             : QStringLiteral("No se ha podido leer el fichero con ") + que +
                   QStringLiteral(".\nVuelva a intentarlo desde el programa.");
}

void Borrar(const QString& ruta) {
  const QFileInfo f(ruta);
  if ((f.exists() || f.isSymLink()) && !QFile::remove(ruta))
    throw Error(err::ErrorAccesoRuta, DescripcionError(err::ErrorAccesoRuta));
}

}  // namespace

VexJson::VexJson(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VexJSON"));
  setWindowTitle(QString::fromUtf8(kTituloDisenado));
  resize(Pixeles(8000), Pixeles(4000));
  pcMsg_ = new QFrame(this);
  pcMsg_->setObjectName(QStringLiteral("PcMsg"));
  pcMsg_->setFrameShape(QFrame::StyledPanel);
  pcMsg_->resize(Pixeles(6000), Pixeles(900));
  pcMsg_->hide();
  lbMsg_ = new QLabel(QStringLiteral("Accediendo a la AEAT ..."), pcMsg_);
  lbMsg_->setObjectName(QStringLiteral("LbMsg"));
  lbMsg_->setAlignment(Qt::AlignCenter);
  lbMsg_->setFont(QFont(QStringLiteral("Georgia"), 12));
  lbMsg_->setGeometry(0, 0, pcMsg_->width(), pcMsg_->height());
  CentrarForm(*this, 0, 0);
}

VexJson::~VexJson() = default;

void VexJson::Activar(const QString& lineaComandos) {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  show();
  pcMsg_->move(Pixeles((Twips(width()) - Twips(pcMsg_->width())) / 2),
               Pixeles((Twips(height()) - Twips(pcMsg_->height())) / 2 - 500));
  pcMsg_->show();
  lbMsg_->repaint();

  if (lineaComandos.isEmpty()) {
    PunteroNormal();
    MsgBox(QStringLiteral("No se ha informado ningún parámetro de entrada."), mb::Informacion, windowTitle());
    Terminar();
    return;
  }
  linea_ = LeerLineaVexJson(lineaComandos);
  // The private files go at once, whatever happens next.
  if (!linea_.ficheroPeticion.isEmpty()) peticion_ = LeerFicheroSecretoEntero(linea_.ficheroPeticion, kPeticionMaxima);
  if (!linea_.ficheroClave.isEmpty()) clave_ = LeerFicheroSecreto(linea_.ficheroClave);

  setWindowTitle(linea_.transporte + QStringLiteral(" - ") + QString::fromUtf8(kTituloDisenado));
  if (Recortar(linea_.fichero).isEmpty()) {
    MsgBox(QStringLiteral("Falta informar el nombre del fichero para guardar los datos de la respuesta JSON."),
           mb::Informacion, windowTitle());
    Terminar();
    return;
  }
  try {
    Borrar(linea_.fichero);
    Borrar(linea_.fichero + QLatin1String(kSufijoErrores));
    QString respuesta;
    const QString transporte = Recortar(linea_.transporte);
    if (transporte == u"HTTP") respuesta = AccesoConHTTP();
    else if (transporte == u"XML") respuesta = AccesoConXML();
    if (!respuesta.isEmpty()) TratarRespuesta(respuesta);
  } catch (const std::exception& ex) {
    const Error e = ErrorDesde(ex);
    PunteroNormal();
    MsgBox(e.descripcion(), mb::OK, QStringLiteral("Error: ") + QString::number(e.numero()));
  }
  Terminar();
}

QString VexJson::Acceso() {
  QString cuerpo = linea_.peticion;
  if (!linea_.ficheroPeticion.isEmpty()) {
    if (peticion_.estado != EstadoSecreto::Leido) {
      MsgBox(MotivoSecreto(peticion_, QStringLiteral("la petición JSON")), mb::Informacion, windowTitle());
      return {};
    }
    cuerpo = peticion_.texto;
  }

  const net::AjustesRed red = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
  net::OpcionesHttps opciones{red.ficheroCA};
  if (!linea_.certificado.isEmpty()) {
    const std::vector<certs::Certificado> lista = certs::Listar(CarpetaCertificados());
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [&](const certs::Certificado& c) { return c.nombre == linea_.certificado; });
    if (it == lista.end()) {
      ErrorTransporte(kErrorCertificado, QStringLiteral("No se encuentra el certificado ") + linea_.certificado +
                                             QStringLiteral(" en ") + CarpetaCertificados());
      return {};
    }
    QString clave;
    if (!linea_.ficheroClave.isEmpty()) {
      if (clave_.estado != EstadoSecreto::Leido) {
        MsgBox(MotivoSecreto(clave_, QStringLiteral("la contraseña del certificado")), mb::Informacion, windowTitle());
        return {};
      }
      clave = clave_.texto;
    } else {
      const std::optional<QString> pedida = PedirClave(linea_.certificado, windowTitle());
      if (!pedida) return {};  // the user chose not to file
      clave = *pedida;
    }
    QString motivo;
    std::optional<certs::Identidad> identidad = certs::Abrir(it->fichero, clave, &motivo);
    clave.fill(u' ');
    clave_.texto.fill(u' ');
    if (!identidad) {
      ErrorTransporte(kErrorCertificado, QStringLiteral("No se puede usar el certificado ") + linea_.certificado +
                                             QStringLiteral(": ") + motivo);
      return {};
    }
    opciones.certificadoCliente = identidad->certificado;
    opciones.claveCliente = identidad->clave;
    opciones.cadenaCliente = identidad->cadena;
    identidad->clave.fill('\0');
  }
  net::SesionHttps sesion(std::move(opciones));

  net::Peticion p;
  p.metodo = "POST";
  p.direccion = QUrl(linea_.direccion, QUrl::StrictMode);
  p.cabeceras = {{"Content-Type", "application/json"}};
  p.cuerpo = cuerpo.toUtf8();
  PunteroEspera();
  const net::Respuesta r = sesion.Enviar(p);
  PunteroNormal();
  if (!r.recibida) {
    ErrorTransporte(kErrorConexion, r.error);
    return {};
  }
  return r.estado == 200 ? QString::fromUtf8(r.cuerpo) : QString();
}

void VexJson::ErrorTransporte(int numero, const QString& descripcion) {
  PunteroNormal();
  MsgBox(descripcion, mb::OK, QStringLiteral("VexJSON Error: ") + QString::number(numero));
}

void VexJson::TratarRespuesta(const QString& respuesta) {
  if (linea_.verRespuesta == u"SI" &&
      MsgBox(ConSaltos(respuesta), mb::OKCancelar, QStringLiteral("Ver Respuesta JSON")) == rb::Cancelar)
    return;
  const json::RespuestaPresentacion r = json::TratarRespuestaJSON(respuesta);
  PunteroNormal();
  using Resultado = json::RespuestaPresentacion::Resultado;
  switch (r.resultado) {
    case Resultado::Fallo:
      MsgBox(ConSaltos(r.descripcionError), mb::Informacion, QStringLiteral("VexJSON Error ") + QString::number(r.numeroError));
      return;
    case Resultado::Desconocida:
      MsgBox(QStringLiteral("Respuesta del Servicio de la AEAT:\n\n") + ConSaltos(respuesta), mb::Informacion,
             QStringLiteral("Información"));
      return;
    case Resultado::Errores: {
      const QString errores = linea_.fichero + QLatin1String(kSufijoErrores);
      StringToFichero(errores, AAnsi(r.texto));
      MsgBox(QStringLiteral("Se han detectado errores y se han guardado en el fichero:\n\n") + errores,
             mb::Informacion, QStringLiteral("Información - Respuesta JSON"));
      PresentarFichero(errores);
      return;
    }
    case Resultado::Correcta:
      if (r.texto.isEmpty()) return;
      StringToFichero(linea_.fichero, AAnsi(r.texto));
      if (r.urlPdf.isEmpty()) return;
      {
        const net::AjustesRed red = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
        if (DireccionDeLaAgencia(r.urlPdf, {red.hostReferencia, red.hostDatosFiscales})) {
          LlamarWeb(r.urlPdf);
        } else {
          MsgBox(QStringLiteral("La dirección del justificante no es de la AEAT, por lo que no se ha abierto:\n\n") +
                     r.urlPdf,
                 mb::Informacion, QStringLiteral("Información"));
        }
      }
      return;
  }
}

void VexJson::Terminar() {
  PunteroNormal();
  close();
}

void PresentarFichero(const QString& ruta) {
  const QString visor = QFileInfo(ruta).size() < 64000 ? QStringLiteral("NOTEPAD") : QStringLiteral("WRITE");
  Lanzador().MostrarTexto(visor, ruta);
}

void LlamarWeb(const QString& direccion) {
  if (direccion.isEmpty()) return;
  if (!Lanzador().Abrir(QUrl(direccion, QUrl::StrictMode)))
    MsgBox(QStringLiteral("No se ha podido acceder a ") + direccion, mb::Informacion, QStringLiteral("Información"));
}

}  // namespace vex::vexjson
