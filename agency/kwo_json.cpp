#include "agency/kwo_json.h"

#include <QFileInfo>
#include <QLabel>
#include <QUrl>

#include "helpers/comun/fichero_texto.h"
#include "helpers/comun/items.h"
#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "platform/certs/certificados.h"
#include "platform/json/respuesta_presentacion.h"
#include "platform/net/ajustes_red.h"
#include "platform/net/https.h"
#include "platform/process/lanzador.h"
#include "platform/ui/mensajes.h"
#include "shell/certificados.h"
#include "shell/configuracion.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/procesos.h"

namespace vex::kwo {

namespace {

const QString kInfoRespuesta = QStringLiteral("Información - Respuesta JSON");
// A certificate that cannot be used stops the exchange before anything leaves.
const QString kNoEnviada = QStringLiteral("\nNo se ha enviado la declaración a la AEAT.");

void ErrorTransporte(int numero, const QString& descripcion) {
  PunteroNormal();
  MsgBox(descripcion, mb::OK, QStringLiteral("VexJSON Error: ") + QString::number(numero));
}

// Line ends as a message box shows them.
QString ConSaltos(QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }

void Borrar(const QString& ruta) {
  const QFileInfo f(ruta);
  if ((f.exists() || f.isSymLink()) && !QFile::remove(ruta))
    throw Error(err::ErrorAccesoRuta, DescripcionError(err::ErrorAccesoRuta));
}

}  // namespace

ParametrosKwo LeerParametrosKwo(const QString& parametros) {
  ParametrosKwo p;
  for (const Item& i : LeerItems(parametros, QChar(kSeparador))) {
    if (i.clave == u"/O=") p.transporte = i.valor;
    else if (i.clave == u"/8=") p.utf8 = i.valor;
    else if (i.clave == u"/R=") p.verRespuesta = i.valor;
    else if (i.clave == u"/U=") p.direccion = i.valor;
    else if (i.clave == u"/D=") p.cuerpo = i.valor;
    else if (i.clave == u"/F=") p.fichero = i.valor;
    else if (i.clave == u"/C=") p.certificado = i.valor;
    else if (i.clave == u"/K=") p.k = i.valor;
  }
  return p;
}

QString TextoParametros(const ParametrosKwo& p) {
  const QStringList items = {QStringLiteral("/O=") + p.transporte, QStringLiteral("/8=") + p.utf8,
                             QStringLiteral("/C=") + p.certificado, QStringLiteral("/U=") + p.direccion,
                             QStringLiteral("/F=") + p.fichero,     QStringLiteral("/D=") + p.cuerpo};
  return items.join(QChar(kSeparador));
}

bool AeatAvisoError(const QString& respuesta) {
  return respuesta.contains(QStringLiteral("<!DOCTYPE html"), Qt::CaseInsensitive);
}

QStringList HostsAgencia() {
  const net::AjustesRed r = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
  return {r.hostPresentacion, r.hostPruebas,   r.hostReferencia, r.hostDatosFiscales, r.hostValidacion,
          r.hostNumReferencia, r.hostEstaticas, r.hostEstado,     r.paginaInicio};
}

std::optional<QString> Acceso(const Intercambio& i) {
  const ParametrosKwo& p = i.parametros;
  const net::AjustesRed red = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
  net::OpcionesHttps opciones;
  opciones.ficheroCA = red.ficheroCA;
  if (!p.certificado.isEmpty() || !i.ficheroCertificado.isEmpty()) {
    QString fichero = i.ficheroCertificado;
    if (fichero.isEmpty()) {
      QStringList con;
      for (const certs::Certificado& c : CertificadosOfrecidos())
        if (c.nombre == p.certificado) con << c.fichero;
      if (con.isEmpty()) {
        ErrorTransporte(kErrorCertificado, QStringLiteral("No se encuentra el certificado ") + p.certificado +
                                               QStringLiteral(" en ") + CarpetaCertificados() + u'.' + kNoEnviada);
        return std::nullopt;
      }
      if (con.size() > 1) {
        // A renewed certificate beside the old one: only the user knows which is meant.
        PunteroNormal();
        MsgBox(QStringLiteral("Hay más de un certificado con el nombre ") + p.certificado +
                   QStringLiteral(".\nVuelva a elegir el certificado en la ventana de declaraciones."),
               mb::Informacion, QStringLiteral("Información"));
        return std::nullopt;
      }
      fichero = con.front();
    }
    if (!QFileInfo(fichero).isFile()) {
      // No password is asked for a file that is not there.
      ErrorTransporte(kErrorCertificado,
                      QStringLiteral("No se encuentra el fichero del certificado ") + fichero + u'.' + kNoEnviada);
      return std::nullopt;
    }
    PunteroNormal();
    std::optional<QString> clave = InputClave(
        QStringLiteral("Contraseña del certificado \"") + (p.certificado.isEmpty() ? QFileInfo(fichero).fileName() : p.certificado) +
            QStringLiteral("\":"),
        i.titulo);
    if (!clave) return std::nullopt;
    QString motivo;
    std::optional<certs::Identidad> identidad = certs::Abrir(fichero, *clave, &motivo);
    clave->fill(u' ');
    clave.reset();
    if (identidad && !p.certificado.isEmpty() && identidad->nombre != p.certificado) {
      motivo = QStringLiteral("el fichero guarda el certificado ") + identidad->nombre;
      identidad->clave.fill('\0');
      identidad.reset();
    }
    if (!identidad) {
      ErrorTransporte(kErrorCertificado, QStringLiteral("No se puede usar el certificado ") + p.certificado +
                                             QStringLiteral(": ") + motivo + kNoEnviada);
      return std::nullopt;
    }
    opciones.certificadoCliente = identidad->certificado;
    opciones.claveCliente = identidad->clave;
    opciones.cadenaCliente = identidad->cadena;
    identidad->clave.fill('\0');
  }
  net::SesionHttps sesion(std::move(opciones));
  net::Peticion peticion;
  peticion.metodo = "POST";
  peticion.direccion = QUrl(p.direccion, QUrl::StrictMode);
  peticion.cabeceras = {{"Content-Type", p.utf8.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0
                                             ? QByteArray("application/json;charset=UTF-8")
                                             : QByteArray("application/json")}};
  peticion.cuerpo = p.cuerpo.toUtf8();
  PunteroEspera();
  const net::Respuesta r = sesion.Enviar(peticion);
  PunteroNormal();
  if (!r.recibida) {
    ErrorTransporte(kErrorConexion, r.error);
    return QString();
  }
  if (r.estado != 200) {
    MsgBox(QStringLiteral("Respuesta del envío JSON:\n\n") + ConSaltos(QString::fromUtf8(r.cuerpo)), mb::OK,
           QStringLiteral("VexJSON Status: ") + QString::number(r.estado));
    return QString();
  }
  return QString::fromUtf8(r.cuerpo);
}

bool TratarRespuesta(const Intercambio& i, const QString& respuesta) {
  const ParametrosKwo& p = i.parametros;
  if (p.verRespuesta == u"SI" &&
      MsgBox(ConSaltos(respuesta), mb::OKCancelar, QStringLiteral("Ver Respuesta JSON")) == rb::Cancelar)
    return false;
  // Whether the filing was refused is read from the parsed answer, never from its text: a
  // correct answer carries an empty "errores" list too.
  const json::RespuestaPresentacion r = json::TratarRespuestaJSON(respuesta);
  PunteroNormal();
  using Resultado = json::RespuestaPresentacion::Resultado;
  switch (r.resultado) {
    case Resultado::Fallo: {
      const QString html = DirectorioTemporal() + QLatin1String(kFicheroErrorHtml);
      StringToFichero(html, respuesta.toUtf8());
      if (AeatAvisoError(respuesta)) {
        MsgBox(QStringLiteral("Se han detectado errores y se han guardado en el fichero:\n\n") + html, mb::Informacion,
               kInfoRespuesta);
        LlamarWeb(QUrl::fromLocalFile(html).toString());
      } else {
        MsgBox(ConSaltos(r.descripcionError), mb::OK, QStringLiteral("VexJSON Error ") + QString::number(r.numeroError));
      }
      return false;
    }
    case Resultado::Desconocida:
      MsgBox(QStringLiteral("Respuesta del Servicio de la AEAT:\n\n") + ConSaltos(respuesta), mb::Informacion,
             QStringLiteral("Información"));
      return false;
    case Resultado::Errores: {
      const QString errores = p.fichero + QLatin1String(kSufijoErrores);
      StringToFichero(errores, AAnsi(r.texto));
      MsgBox(QStringLiteral("Se han detectado errores y se han guardado en el fichero:\n\n") + errores,
             mb::Informacion, kInfoRespuesta);
      PresentarFichero(errores);
      return false;
    }
    case Resultado::Correcta:
      if (r.texto.isEmpty()) return false;
      StringToFichero(p.fichero, AAnsi(r.texto));
      if (!r.urlPdf.isEmpty()) {
        if (net::DireccionDeLaAgencia(r.urlPdf, HostsAgencia()))
          LlamarWeb(r.urlPdf);
        else
          MsgBox(QStringLiteral("La dirección del justificante no es de la AEAT, por lo que no se ha abierto:\n\n") +
                     r.urlPdf,
                 mb::Informacion, QStringLiteral("Información"));
      }
      return true;
  }
  return false;
}

bool Ejecutar(const Intercambio& i, QWidget* ventana) {
  auto* kwo = dynamic_cast<KwoJSON*>(ventana);
  const ParametrosKwo& p = i.parametros;
  if (p.fichero.trimmed().isEmpty()) {
    PunteroNormal();
    MsgBox(QStringLiteral("Falta informar el nombre del fichero para guardar los datos de la respuesta JSON."),
           mb::Informacion, i.titulo);
    return false;
  }
  Borrar(p.fichero);
  Borrar(p.fichero + QLatin1String(kSufijoErrores));
  if (kwo) kwo->Mensajes({}, QStringLiteral("Este proceso puede tardar unos segundos"));
  std::optional<QString> respuesta;
  const QString transporte = p.transporte.trimmed();
  if (transporte == u"HTTP" || transporte == u"XML") respuesta = Acceso(i);
  else respuesta = QString();
  if (!respuesta) return false;  // nothing was sent: the user stopped, or was told why
  if (respuesta->isEmpty()) {
    PunteroNormal();
    MsgBox(QStringLiteral("La AEAT no ha dado ninguna respuesta.\nEl fichero de respuesta está vacio."),
           mb::Informacion, kInfoRespuesta);
    return false;
  }
  if (!TratarRespuesta(i, *respuesta)) return false;
  if (kwo) kwo->Mensajes(QStringLiteral("Cargando PDF de la Declaración ..."),
                         QStringLiteral("La declaración se presentará en su explorador"));
  EsperarSegundos(SegundosAvisoJustificante);
  return true;
}

void PresentarFichero(const QString& ruta) { MostrarFicheroTexto(ruta); }

void LlamarWeb(const QString& direccion) {
  if (direccion.isEmpty()) return;
  if (!Lanzador().Abrir(QUrl(direccion, QUrl::StrictMode)))
    MsgBox(QStringLiteral("No se ha podido acceder a ") + direccion, mb::Informacion, QStringLiteral("Información"));
}

KwoJSON::KwoJSON(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("KwoJSON"));
  setWindowTitle(QString::fromUtf8(kTitulo));
  setWindowModality(Qt::ApplicationModal);
  resize(Pixeles(8000), Pixeles(4000));
  lb0_ = new QLabel(QStringLiteral("Accediendo a la AEAT ..."), this);
  lb0_->setObjectName(QStringLiteral("Lb_0"));
  lb0_->setAlignment(Qt::AlignCenter);
  lb0_->setGeometry(0, Pixeles(900), width(), Pixeles(500));
  lb1_ = new QLabel(this);
  lb1_->setObjectName(QStringLiteral("Lb_1"));
  lb1_->setAlignment(Qt::AlignCenter);
  lb1_->setGeometry(0, Pixeles(1800), width(), Pixeles(500));
  FormInicializar(*this, 0, 0, true, true);
}

void KwoJSON::Fijar(const QString& parametros, const QString& ficheroCertificado) {
  parametros_ = parametros;
  fichero_ = ficheroCertificado;
}

void KwoJSON::Mensajes(const QString& primero, const QString& segundo) {
  if (!primero.isEmpty()) lb0_->setText(primero);
  lb1_->setText(segundo);
  lb0_->repaint();
  lb1_->repaint();
}

bool KwoJSON::Ejecutar() {
  bool correcta = false;
  show();
  lb0_->repaint();
  try {
    if (parametros_.isEmpty()) {
      PunteroNormal();
      MsgBox(QStringLiteral("No se ha informado ningún parámetro de entrada."), mb::Informacion, windowTitle());
    } else {
      Intercambio i{LeerParametrosKwo(parametros_), fichero_, {}};
      setWindowTitle(windowTitle() + QStringLiteral(" - ") + i.parametros.transporte);
      i.titulo = windowTitle();
      correcta = kwo::Ejecutar(i, this);
    }
  } catch (const std::exception& ex) {
    const Error e = ErrorDesde(ex);
    PunteroNormal();
    MsgBox(e.descripcion(), mb::OK, QStringLiteral("Error: ") + QString::number(e.numero()));
    correcta = false;
  }
  PunteroNormal();
  close();
  return correcta;
}

}  // namespace vex::kwo
