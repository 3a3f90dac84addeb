#include "tests/support/cups_prueba.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace vex::prueba {

namespace {

// A socket bound to 127.0.0.1 on a free port, listening; -1 on failure.
int Escucha(int& puerto) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof a;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 8) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) != 0) {
    ::close(s);
    return -1;
  }
  puerto = ntohs(a.sin_port);
  return s;
}

bool Escribir(const QString& ruta, const QString& texto) {
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) >= 0;
}

}  // namespace

struct CupsPrueba::Impl {
  QString cola, error, servidorAnterior;
  bool habiaServidor = false;
  // Straight under /tmp: the test's own temporary folder is closed to the scheduler's user, who
  // reads the spooled documents.
  QTemporaryDir dir{QStringLiteral("/tmp/vex-cups-XXXXXX")};
  QProcess cupsd;
  int oyente = -1;
  std::atomic<bool> parar{false};
  std::thread hilo;
  mutable std::mutex m;
  std::vector<QByteArray> trabajos;

  // Every connection of the queue's device is one job: its bytes until the backend shuts its
  // side down.
  void Atender() {
    while (!parar) {
      pollfd p{oyente, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const int c = ::accept(oyente, nullptr, nullptr);
      if (c < 0) continue;
      QByteArray datos;
      char buf[4096];
      for (;;) {
        pollfd q{c, POLLIN, 0};
        const int r = ::poll(&q, 1, 100);
        if (parar) break;
        if (r <= 0) continue;
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        datos.append(buf, int(n));
      }
      ::close(c);
      std::lock_guard<std::mutex> l(m);
      trabajos.push_back(datos);
    }
  }

  bool Arrancar() {
    if (!dir.isValid()) return Falla("no temporary folder");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    int puertoImpresora = 0, puertoCupsd = 0;
    oyente = Escucha(puertoImpresora);
    if (oyente < 0) return Falla("no listener");
    hilo = std::thread([this] { Atender(); });
    // A free port for the scheduler: taken from the system, then let go for cupsd to bind.
    const int libre = Escucha(puertoCupsd);
    if (libre < 0) return Falla("no free port");
    ::close(libre);

    const QString r = dir.path() + "/";
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "ppd", "ssl"}) QDir().mkpath(r + sub);
    const bool root = ::getuid() == 0;
    QString ficheros = QStringLiteral(
                           "ServerRoot %1\nRequestRoot %1spool\nTempDir %1tmp\nCacheDir %1cache\nStateDir %1state\n"
                           "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
                           "AccessLog %1log/access_log\nErrorLog %1log/error_log\nPageLog %1log/page_log\n"
                           "Printcap %1printcap\nFileDevice No\nServerKeychain %1ssl\n")
                           .arg(r);
    if (root) ficheros += QStringLiteral("User lp\nGroup lp\n");
    const QString conf = QStringLiteral(
                             "LogLevel debug\nListen 127.0.0.1:%1\nBrowsing Off\nWebInterface No\n"
                             "DefaultEncryption Never\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                             "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                             .arg(puertoCupsd);
    const QString impresoras = QStringLiteral(
                                   "<DefaultPrinter %1>\nInfo %1\nDeviceURI socket://127.0.0.1:%2\nState Idle\n"
                                   "Accepting Yes\nShared No\n</DefaultPrinter>\n")
                                   .arg(cola)
                                   .arg(puertoImpresora);
    if (!Escribir(r + "cups-files.conf", ficheros) || !Escribir(r + "cupsd.conf", conf) ||
        !Escribir(r + "printers.conf", impresoras))
      return Falla("cannot write the configuration");

    cupsd.setProcessChannelMode(QProcess::MergedChannels);
    cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                {QStringLiteral("-f"), QStringLiteral("-c"), r + "cupsd.conf", QStringLiteral("-s"), r + "cups-files.conf"});
    if (!cupsd.waitForStarted(10000)) return Falla("cupsd did not start (package cups-daemon)");

    const QString servidor = QStringLiteral("127.0.0.1:%1").arg(puertoCupsd);
    habiaServidor = qEnvironmentVariableIsSet("CUPS_SERVER");
    servidorAnterior = qEnvironmentVariable("CUPS_SERVER");
    qputenv("CUPS_SERVER", servidor.toUtf8());
    // The client library keeps the server it read first; it reads the variable again.
    cupsSetServer(nullptr);
    // Ready when the queue answers as accepting jobs.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
      if (cupsd.state() != QProcess::Running) return Falla("cupsd ended: " + QString::fromUtf8(cupsd.readAll()));
      QProcess lpstat;
      lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), servidor, QStringLiteral("-a"), cola});
      if (lpstat.waitForFinished(5000) && lpstat.exitStatus() == QProcess::NormalExit && lpstat.exitCode() == 0 &&
          lpstat.readAllStandardOutput().contains(cola.toUtf8()))
        return true;
      QThread::msleep(100);
    }
    return Falla("the queue never became ready: " + QString::fromUtf8(cupsd.readAll()));
  }

  bool Falla(const QString& que) {
    error = que;
    return false;
  }

  ~Impl() {
    if (cupsd.state() != QProcess::NotRunning) {
      cupsd.terminate();
      if (!cupsd.waitForFinished(10000)) {
        cupsd.kill();
        cupsd.waitForFinished(5000);
      }
    }
    parar = true;
    if (hilo.joinable()) hilo.join();
    if (oyente >= 0) ::close(oyente);
    if (habiaServidor)
      qputenv("CUPS_SERVER", servidorAnterior.toUtf8());
    else
      qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
};

CupsPrueba::CupsPrueba(const QString& cola) : d_(std::make_unique<Impl>()) {
  d_->cola = cola;
  d_->Arrancar();
}

CupsPrueba::~CupsPrueba() = default;

bool CupsPrueba::Listo() const { return d_->error.isEmpty(); }
QString CupsPrueba::Error() const { return d_->error + "\n" + Registro(); }
QString CupsPrueba::Cola() const { return d_->cola; }

bool CupsPrueba::EsperarTrabajos(int n, int milisegundos) const {
  QElapsedTimer t;
  t.start();
  for (;;) {
    {
      std::lock_guard<std::mutex> l(d_->m);
      if (int(d_->trabajos.size()) >= n) return true;
    }
    if (t.elapsed() > milisegundos) return false;
    QThread::msleep(50);
  }
}

std::vector<QByteArray> CupsPrueba::Trabajos() const {
  std::lock_guard<std::mutex> l(d_->m);
  return d_->trabajos;
}

QString CupsPrueba::Registro() const {
  QFile f(d_->dir.path() + "/log/error_log");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll().right(6000));
}

}  // namespace vex::prueba
