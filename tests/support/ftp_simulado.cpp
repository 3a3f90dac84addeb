#include "tests/support/ftp_simulado.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <atomic>
#include <functional>

namespace vex::prueba {

namespace {

// Serves on a thread of its own: the FTP library blocks the caller's thread during the TLS
// handshake of "AUTH TLS", and a server turning on that thread's event loop would never answer.
struct Servidor : QTcpServer {
  bool tls = false;
  QByteArray usuario, clave;
  QSslConfiguration config;
  std::atomic<int> retraso{0};
  QMutex* cerrojo = nullptr;
  std::map<QByteArray, qint64>* ficheros = nullptr;
  std::vector<FtpSimulado::Orden>* ordenes = nullptr;
  std::map<QByteArray, QByteArray>* subidos = nullptr;
  bool* datosCifrados = nullptr;

  // The passive data side of one control connection: the listener EPSV or PASV opened, the
  // connection made to it and the STOR waiting for it.
  struct Datos {
    bool protegidos = false;  // "PROT P"
    QTcpServer* escucha = nullptr;
    QSslSocket* conexion = nullptr;
    QByteArray ruta;          // of the STOR under way
    QByteArray recibido;
    bool cifrada = false;
  };
  struct EscuchaDatos : QTcpServer {
    std::function<void(qintptr)> alEntrar;
    void incomingConnection(qintptr descriptor) override { alEntrar(descriptor); }
  };

  void incomingConnection(qintptr descriptor) override {
    auto* s = new QSslSocket(this);
    if (!s->setSocketDescriptor(descriptor)) {
      delete s;
      return;
    }
    s->setSslConfiguration(config);
    auto recibido = std::make_shared<QByteArray>();
    auto usuarioDado = std::make_shared<QByteArray>();
    auto datos = std::make_shared<Datos>();
    connect(s, &QSslSocket::readyRead, s, [this, s, recibido, usuarioDado, datos] {
      *recibido += s->readAll();
      qsizetype fin;
      while ((fin = recibido->indexOf("\r\n")) >= 0) {
        const QByteArray linea = recibido->left(fin);
        recibido->remove(0, fin + 2);
        Atender(s, linea, *usuarioDado, datos);
      }
    });
    connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
    s->write("220 FTP de pruebas\r\n");
  }

  // Opens the passive listener of the connection; its port, 0 when it cannot listen.
  quint16 Escuchar(QSslSocket* s, const std::shared_ptr<Datos>& datos) {
    delete datos->escucha;
    auto* e = new EscuchaDatos;
    e->setParent(s);
    datos->escucha = e;
    e->alEntrar = [this, s, datos](qintptr descriptor) {
      auto* d = new QSslSocket(s);
      if (!d->setSocketDescriptor(descriptor)) return void(delete d);
      d->setSslConfiguration(config);
      datos->conexion = d;
      datos->cifrada = false;
      connect(d, &QSslSocket::encrypted, d, [datos] { datos->cifrada = true; });
      // At once: the client may start its handshake before it sends STOR.
      if (datos->protegidos) d->startServerEncryption();
      connect(d, &QSslSocket::readyRead, d, [d, datos] { datos->recibido += d->readAll(); });
      connect(d, &QSslSocket::disconnected, d, [this, s, d, datos] {
        datos->recibido += d->readAll();
        {
          QMutexLocker bloqueo(cerrojo);
          if (!datos->ruta.isEmpty()) {
            (*subidos)[datos->ruta] = datos->recibido;
            (*ficheros)[datos->ruta] = datos->recibido.size();
            *datosCifrados = *datosCifrados && datos->cifrada;
          }
        }
        if (!datos->ruta.isEmpty()) s->write("226 Recibido\r\n");
        datos->ruta.clear();
        datos->recibido.clear();
        datos->conexion = nullptr;
        d->deleteLater();
      });
      if (!datos->ruta.isEmpty()) Recibir(s);
    };
    return e->listen(QHostAddress::LocalHost) ? e->serverPort() : 0;
  }

  // The STOR has its data connection: the transfer starts.
  void Recibir(QSslSocket* s) {
    s->write("150 Abriendo\r\n");
    s->flush();
  }

  void Atender(QSslSocket* s, const QByteArray& linea, QByteArray& usuarioDado, const std::shared_ptr<Datos>& datos) {
    QMutexLocker bloqueo(cerrojo);
    ordenes->push_back({linea, s->isEncrypted()});
    const qsizetype esp = linea.indexOf(' ');
    const QByteArray orden = (esp < 0 ? linea : linea.left(esp)).toUpper();
    const QByteArray arg = esp < 0 ? QByteArray() : linea.mid(esp + 1);
    if (orden == "AUTH") {
      if (!tls) return void(s->write("500 AUTH no disponible\r\n"));
      s->write("234 AUTH TLS correcto\r\n");
      s->flush();
      // At once: the client's hello follows the answer and must not be read as a command.
      s->startServerEncryption();
      if (retraso > 0) QThread::msleep(ulong(retraso.load()));
    } else if (orden == "USER") {
      usuarioDado = arg;
      s->write("331 Clave\r\n");
    } else if (orden == "PASS") {
      s->write(usuarioDado == usuario && arg == clave ? "230 Dentro\r\n" : "530 Acceso denegado\r\n");
    } else if (orden == "PROT") {
      datos->protegidos = arg.trimmed().toUpper() == "P";
      s->write("200 Bien\r\n");
    } else if (orden == "EPSV") {
      const quint16 puerto = Escuchar(s, datos);
      s->write(puerto ? "229 Pasivo (|||" + QByteArray::number(puerto) + "|)\r\n" : "425 Sin datos\r\n");
    } else if (orden == "PASV") {
      const quint16 puerto = Escuchar(s, datos);
      s->write(puerto ? "227 Pasivo (127,0,0,1," + QByteArray::number(puerto >> 8) + ',' +
                            QByteArray::number(puerto & 0xFF) + ")\r\n"
                      : "425 Sin datos\r\n");
    } else if (orden == "STOR") {
      QByteArray ruta = arg;
      while (ruta.startsWith('/')) ruta.remove(0, 1);
      if (!datos->escucha || ruta.isEmpty()) return void(s->write("425 Sin conexión de datos\r\n"));
      datos->ruta = ruta;
      if (datos->conexion) Recibir(s);
    } else if (orden == "PBSZ" || orden == "TYPE") {
      s->write("200 Bien\r\n");
    } else if (orden == "PWD") {
      s->write("257 \"/\"\r\n");
    } else if (orden == "CWD") {
      s->write("250 Bien\r\n");
    } else if (orden == "SIZE") {
      QByteArray ruta = arg;
      while (ruta.startsWith('/')) ruta.remove(0, 1);
      const auto it = ficheros->find(ruta);
      if (it == ficheros->end()) s->write("550 No existe\r\n");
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

}  // namespace

struct FtpSimulado::Impl {
  QMutex cerrojo;
  std::map<QByteArray, qint64> ficheros;
  std::vector<Orden> ordenes;
  std::map<QByteArray, QByteArray> subidos;
  bool datosCifrados = true;
  QThread hilo;
  Servidor* servidor = nullptr;  // lives on hilo
  quint16 puerto = 0;
};

FtpSimulado::FtpSimulado(const CaPrueba& ca, bool tls, QByteArray usuario, QByteArray clave) : d_(new Impl) {
  const CertificadoEmitido c = ca.EmitirServidor();
  auto* s = new Servidor;
  s->tls = tls;
  s->usuario = std::move(usuario);
  s->clave = std::move(clave);
  s->config = QSslConfiguration::defaultConfiguration();
  s->config.setLocalCertificate(QSslCertificate(c.certificado));
  s->config.setPrivateKey(QSslKey(c.clave, QSsl::Ec, QSsl::Pem));
  s->config.setPeerVerifyMode(QSslSocket::VerifyNone);
  s->cerrojo = &d_->cerrojo;
  s->ficheros = &d_->ficheros;
  s->ordenes = &d_->ordenes;
  s->subidos = &d_->subidos;
  s->datosCifrados = &d_->datosCifrados;
  d_->servidor = s;
  s->moveToThread(&d_->hilo);
  QObject::connect(&d_->hilo, &QThread::finished, s, &QObject::deleteLater);
  d_->hilo.start();
  QMetaObject::invokeMethod(
      s, [this, s] { d_->puerto = s->listen(QHostAddress::LocalHost) ? s->serverPort() : 0; },
      Qt::BlockingQueuedConnection);
}

FtpSimulado::~FtpSimulado() {
  d_->hilo.quit();
  d_->hilo.wait();
}

QString FtpSimulado::Host() const { return QStringLiteral("127.0.0.1:%1").arg(d_->puerto); }

void FtpSimulado::Fichero(const QByteArray& ruta, qint64 tamano) {
  QMutexLocker bloqueo(&d_->cerrojo);
  d_->ficheros[ruta] = tamano;
}

void FtpSimulado::RetrasoCifrado(int milisegundos) { d_->servidor->retraso = milisegundos; }

std::vector<FtpSimulado::Orden> FtpSimulado::Ordenes() const {
  QMutexLocker bloqueo(&d_->cerrojo);
  return d_->ordenes;
}

std::optional<QByteArray> FtpSimulado::Subido(const QByteArray& ruta) const {
  QMutexLocker bloqueo(&d_->cerrojo);
  const auto it = d_->subidos.find(ruta);
  if (it == d_->subidos.end()) return std::nullopt;
  return it->second;
}

bool FtpSimulado::DatosCifrados() const {
  QMutexLocker bloqueo(&d_->cerrojo);
  return d_->datosCifrados;
}

}  // namespace vex::prueba
