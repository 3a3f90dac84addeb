#include "platform/ui/aplicacion.h"

#include <QEvent>
#include <QMetaEnum>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "platform/base/informe_errores.h"

namespace vex {

namespace {

QString Modulo(const QObject* receptor) {
  for (const QObject* o = receptor; o; o = o->parent())
    if (o->isWidgetType()) {
      const QWidget* ventana = static_cast<const QWidget*>(o)->window();
      if (!ventana->windowTitle().isEmpty()) return ventana->windowTitle();
      if (!ventana->objectName().isEmpty()) return ventana->objectName();
      break;
    }
  return receptor ? receptor->objectName() : QString();
}

QString Rutina(const QObject* receptor, const QEvent* evento) {
  QString objeto = receptor ? receptor->objectName() : QString();
  if (objeto.isEmpty() && receptor) objeto = QString::fromLatin1(receptor->metaObject()->className());
  const char* tipo = evento ? QMetaEnum::fromType<QEvent::Type>().valueToKey(evento->type()) : nullptr;
  const QString nombre = tipo ? QString::fromLatin1(tipo) : QString::number(evento ? int(evento->type()) : 0);
  return objeto + u'_' + nombre + QStringLiteral("()");
}

// A signal handler may do next to nothing: it writes the signal's number down a socket that the
// event loop watches, and the loop does the rest.
constexpr int kSenales[] = {SIGTERM, SIGINT, SIGHUP};
int tubo[2] = {-1, -1};
struct sigaction previas[std::size(kSenales)];
bool instalada[std::size(kSenales)] = {};
int senal = 0;

extern "C" void AlRecibirSenal(int numero) {
  const int guardado = errno;
  const unsigned char c = static_cast<unsigned char>(numero);
  // A full socket already holds a signal for the loop: this one adds nothing.
  [[maybe_unused]] const ssize_t escrito = ::write(tubo[1], &c, 1);
  errno = guardado;
}

}  // namespace

Aplicacion::Aplicacion(int& argc, char** argv, InformeNoAtrapado informe, Senales senales)
    : QApplication(argc, argv), informe_(std::move(informe)) {
  if (senales == Senales::SinAtender) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, tubo) != 0) return;
  aviso_ = new QSocketNotifier(tubo[0], QSocketNotifier::Read, this);
  connect(aviso_, &QSocketNotifier::activated, this, [this] { AtenderSenal(); });
  for (size_t i = 0; i < std::size(kSenales); ++i) {
    struct sigaction actual {};
    // One the program was started ignoring (nohup's SIGHUP) stays ignored.
    if (::sigaction(kSenales[i], nullptr, &actual) != 0 || actual.sa_handler == SIG_IGN) continue;
    struct sigaction accion {};
    accion.sa_handler = AlRecibirSenal;
    sigemptyset(&accion.sa_mask);
    // Once caught the signal is the system's again: a second one ends a shutdown that hangs.
    accion.sa_flags = SA_RESTART | SA_RESETHAND;
    instalada[i] = ::sigaction(kSenales[i], &accion, &previas[i]) == 0;
  }
}

Aplicacion::~Aplicacion() {
  for (size_t i = 0; i < std::size(kSenales); ++i)
    if (std::exchange(instalada[i], false)) ::sigaction(kSenales[i], &previas[i], nullptr);
  delete std::exchange(aviso_, nullptr);
  for (int& fd : tubo)
    if (fd >= 0) ::close(std::exchange(fd, -1));
}

void Aplicacion::AtenderSenal() {
  unsigned char c = 0;
  while (::read(tubo[0], &c, 1) == 1)
    if (!senal) senal = c;
  // Every loop ends, a dialog's too, and one opened later returns at once; exec() returns.
  if (senal) QCoreApplication::exit(CodigoSalida(senal));
}

int Aplicacion::exec() {
  if (senal) return CodigoSalida(senal);
  const int codigo = QApplication::exec();
  return senal ? CodigoSalida(senal) : codigo;
}

int Aplicacion::Senal() { return senal; }

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
  // The report is shown once the handler has unwound: it runs an event loop of its own.
  std::optional<Error> escapado;
  try {
    return QApplication::notify(receptor, evento);
  } catch (const std::exception& e) {
    escapado = ErrorDesde(e);
  } catch (...) {
    escapado = Error(err::DefinidoPorAplicacion, {});
  }
  TratarErrorNoAtrapado(receptor, evento, *escapado, informe_);
  return false;
}

void TratarErrorNoAtrapado(const QObject* receptor, const QEvent* evento, const Error& error,
                           const InformeNoAtrapado& informe) {
  const QString modulo = Modulo(receptor), rutina = Rutina(receptor, evento);
  qWarning("Error no atrapado en %s, %s: %d %s", qUtf8Printable(modulo), qUtf8Printable(rutina), error.numero(),
           qUtf8Printable(error.descripcion()));
  // A failure of the report itself must not reach Qt either.
  try {
    if (informe) informe(modulo, rutina, error);
    else TratarError(modulo, rutina, error);
  } catch (...) {
  }
}

}  // namespace vex
