#include "platform/net/https.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <algorithm>

namespace vex::net {

namespace {

// The system's proxies, except for the machine itself: a stand-in on 127.0.0.1 is never
// reached through a proxy.
class FabricaProxy : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& q) override {
    const QString host = q.peerHostName();
    const QHostAddress ip(host);
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0 || (!ip.isNull() && ip.isLoopback()))
      return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(q);
  }
};

// Errors that mean no answer came from the server (network, proxy and protocol layers); the
// others are HTTP statuses, whose answer is still the server's.
bool SinRespuesta(QNetworkReply::NetworkError e) {
  const int n = int(e);
  return (n >= 1 && n <= 199) || (n >= 300 && n <= 399);
}

}  // namespace

QUrl DireccionHttps(const QString& host, const QString& ruta, const QString& consulta) {
  const QString h = host.trimmed();
  for (const QChar c : h)
    if (c == u'@' || c == u'/' || c == u'?' || c == u'#' || c == u'\\' || c.isSpace()) return {};
  if (h.isEmpty()) return {};
  QUrl u;
  u.setScheme(QStringLiteral("https"));
  u.setAuthority(h, QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty() || u.port() == 0) return {};
  u.setPath(ruta.startsWith(u'/') ? ruta : u'/' + ruta, QUrl::TolerantMode);
  if (!consulta.isEmpty()) u.setQuery(consulta, QUrl::TolerantMode);
  return u.isValid() ? u : QUrl();
}

struct SesionHttps::Impl {
  OpcionesHttps opciones;
  QNetworkAccessManager red;
  QSslConfiguration tls;
  QPointer<QNetworkReply> enCurso;
  bool* cancelada = nullptr;  // the flag of the exchange under way
};

SesionHttps::SesionHttps(OpcionesHttps opciones) : d_(std::make_unique<Impl>()) {
  d_->opciones = std::move(opciones);
  d_->red.setProxyFactory(new FabricaProxy);
  d_->red.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  d_->tls = QSslConfiguration::defaultConfiguration();
  d_->tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  d_->tls.setProtocol(QSsl::TlsV1_2OrLater);
  if (!d_->opciones.ficheroCA.isEmpty()) {
    // Setting the list ends the loading of the system's authorities on demand, so they are
    // listed as well.
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(d_->opciones.ficheroCA, QSsl::Pem);
    d_->tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
  }
  if (!d_->opciones.certificadoCliente.isEmpty()) {
    const QSslCertificate propio(d_->opciones.certificadoCliente, QSsl::Pem);
    QList<QSslCertificate> cadena{propio};
    for (const QByteArray& c : d_->opciones.cadenaCliente) cadena += QSslCertificate::fromData(c, QSsl::Pem);
    d_->tls.setLocalCertificateChain(cadena);
    // A PKCS#8 key does not say its algorithm in its PEM label.
    for (const QSsl::KeyAlgorithm a : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
      const QSslKey clave(d_->opciones.claveCliente, a, QSsl::Pem);
      if (!clave.isNull()) {
        d_->tls.setPrivateKey(clave);
        break;
      }
    }
    d_->opciones.claveCliente.fill('\0');
    d_->opciones.claveCliente.clear();
  }
}

SesionHttps::~SesionHttps() {
  if (d_->enCurso) d_->enCurso->abort();
}

void SesionHttps::Cancelar() {
  if (!d_->enCurso) return;
  if (d_->cancelada) *d_->cancelada = true;
  d_->enCurso->abort();
}

Respuesta SesionHttps::Enviar(const Peticion& p) {
  Respuesta r;
  if (!p.direccion.isValid() || p.direccion.scheme() != u"https" || p.direccion.host().isEmpty()) {
    r.error = QStringLiteral("Dirección no válida: ") + p.direccion.toString();
    return r;
  }
  QNetworkRequest req(p.direccion);
  req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  req.setSslConfiguration(d_->tls);
  req.setTransferTimeout(d_->opciones.inactividadMaximaMs);
  if (!p.agente.isEmpty()) req.setHeader(QNetworkRequest::UserAgentHeader, p.agente);
  for (const auto& [nombre, valor] : p.cabeceras) req.setRawHeader(nombre, valor);

  QNetworkReply* reply = p.metodo == "GET"    ? d_->red.get(req)
                         : p.metodo == "POST" ? d_->red.post(req, p.cuerpo)
                                              : d_->red.sendCustomRequest(req, p.metodo, p.cuerpo);
  bool cancelada = false;
  d_->enCurso = reply;
  d_->cancelada = &cancelada;
  const qint64 trozo = std::max<qint64>(1, p.trozo);
  bool demasiado = false;
  auto leer = [&] {
    while (!demasiado && reply->bytesAvailable() > 0) {
      const QByteArray b = reply->read(std::min(trozo, reply->bytesAvailable()));
      if (b.isEmpty()) break;
      r.cuerpo += b;
      if (r.cuerpo.size() > d_->opciones.tamanoMaximo) {
        demasiado = true;
        reply->abort();
      }
    }
  };
  QEventLoop espera;
  QObject::connect(reply, &QNetworkReply::readyRead, &espera, leer);
  QObject::connect(reply, &QNetworkReply::finished, &espera, &QEventLoop::quit);
  if (!reply->isFinished()) espera.exec();
  leer();
  d_->enCurso = nullptr;
  d_->cancelada = nullptr;
  r.cancelada = cancelada;

  const QVariant estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (demasiado) {
    r.error = QStringLiteral("La respuesta supera el tamaño máximo.");
  } else if (!estado.isValid() || SinRespuesta(reply->error())) {
    r.error = reply->errorString();
  } else {
    r.recibida = true;
    r.estado = estado.toInt();
  }
  if (!r.recibida) r.cuerpo.clear();
  reply->deleteLater();
  return r;
}

bool DireccionDeLaAgencia(const QString& direccion, const QStringList& hosts) {
  const QUrl u(direccion, QUrl::StrictMode);
  if (!u.isValid() || u.scheme() != u"https" || u.host().isEmpty() || !u.userInfo().isEmpty()) return false;
  for (const QString& h : hosts) {
    const QUrl agencia = DireccionHttps(h, QStringLiteral("/"));
    if (agencia.isValid() && agencia.host().compare(u.host(), Qt::CaseInsensitive) == 0 &&
        agencia.port(443) == u.port(443))
      return true;
  }
  return false;
}

}  // namespace vex::net
