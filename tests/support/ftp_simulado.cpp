#include "tests/support/ftp_simulado.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace vex::prueba {

struct FtpSimulado::Impl : QTcpServer {
  bool tls = false;
  QByteArray usuario, clave;
  QSslConfiguration config;
  std::map<QByteArray, qint64> ficheros;
  std::vector<Orden> ordenes;

  void incomingConnection(qintptr descriptor) override {
    auto* s = new QSslSocket(this);
    if (!s->setSocketDescriptor(descriptor)) {
      delete s;
      return;
    }
    s->setSslConfiguration(config);
    auto recibido = std::make_shared<QByteArray>();
    auto usuarioDado = std::make_shared<QByteArray>();
    connect(s, &QSslSocket::readyRead, s, [this, s, recibido, usuarioDado] {
      *recibido += s->readAll();
      qsizetype fin;
      while ((fin = recibido->indexOf("\r\n")) >= 0) {
        const QByteArray linea = recibido->left(fin);
        recibido->remove(0, fin + 2);
        Atender(s, linea, *usuarioDado);
      }
    });
    connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
    s->write("220 FTP de pruebas\r\n");
  }

  void Atender(QSslSocket* s, const QByteArray& linea, QByteArray& usuarioDado) {
    ordenes.push_back({linea, s->isEncrypted()});
    const qsizetype esp = linea.indexOf(' ');
    const QByteArray orden = (esp < 0 ? linea : linea.left(esp)).toUpper();
    const QByteArray arg = esp < 0 ? QByteArray() : linea.mid(esp + 1);
    if (orden == "AUTH") {
      if (!tls) return void(s->write("500 AUTH no disponible\r\n"));
      s->write("234 AUTH TLS correcto\r\n");
      s->flush();
      // Once the answer is out of this handler: the client starts the handshake on reading it.
      QTimer::singleShot(0, s, [s] { s->startServerEncryption(); });
    } else if (orden == "USER") {
      usuarioDado = arg;
      s->write("331 Clave\r\n");
    } else if (orden == "PASS") {
      s->write(usuarioDado == usuario && arg == clave ? "230 Dentro\r\n" : "530 Acceso denegado\r\n");
    } else if (orden == "PBSZ" || orden == "PROT" || orden == "TYPE") {
      s->write("200 Bien\r\n");
    } else if (orden == "PWD") {
      s->write("257 \"/\"\r\n");
    } else if (orden == "CWD") {
      s->write("250 Bien\r\n");
    } else if (orden == "SIZE") {
      QByteArray ruta = arg;
      while (ruta.startsWith('/')) ruta.remove(0, 1);
      const auto it = ficheros.find(ruta);
      if (it == ficheros.end()) s->write("550 No existe\r\n");
      else s->write("213 " + QByteArray::number(it->second) + "\r\n");
    } else if (orden == "REST") {
      s->write("350 Bien\r\n");
    } else if (orden == "QUIT") {
      s->write("221 Adios\r\n");
      s->disconnectFromHost();
    } else {
      s->write("502 No implementada\r\n");
    }
  }
};

FtpSimulado::FtpSimulado(const CaPrueba& ca, bool tls, QByteArray usuario, QByteArray clave) : d_(new Impl) {
  d_->tls = tls;
  d_->usuario = std::move(usuario);
  d_->clave = std::move(clave);
  const CertificadoEmitido c = ca.EmitirServidor();
  d_->config = QSslConfiguration::defaultConfiguration();
  d_->config.setLocalCertificate(QSslCertificate(c.certificado));
  d_->config.setPrivateKey(QSslKey(c.clave, QSsl::Ec, QSsl::Pem));
  d_->config.setPeerVerifyMode(QSslSocket::VerifyNone);
  d_->listen(QHostAddress::LocalHost);
}

FtpSimulado::~FtpSimulado() = default;

QString FtpSimulado::Host() const { return QStringLiteral("127.0.0.1:%1").arg(d_->serverPort()); }
void FtpSimulado::Fichero(const QByteArray& ruta, qint64 tamano) { d_->ficheros[ruta] = tamano; }
const std::vector<FtpSimulado::Orden>& FtpSimulado::Ordenes() const { return d_->ordenes; }

}  // namespace vex::prueba
