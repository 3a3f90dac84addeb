#include "tests/support/modem_pty.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdlib>

namespace vex::prueba {

ModemPty::ModemPty(bool contesta) : contesta_(contesta) {
  maestro_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (maestro_ < 0) return;
  if (grantpt(maestro_) != 0 || unlockpt(maestro_) != 0 || ptsname(maestro_) == nullptr) {
    ::close(maestro_);
    maestro_ = -1;
    return;
  }
  dispositivo_ = QString::fromLocal8Bit(ptsname(maestro_));
  esclavo_ = ::open(ptsname(maestro_), O_RDWR | O_NOCTTY);
  aviso_ = std::make_unique<QSocketNotifier>(maestro_, QSocketNotifier::Read);
  QObject::connect(aviso_.get(), &QSocketNotifier::activated, [this] { Leer(); });
}

ModemPty::~ModemPty() {
  aviso_.reset();
  if (esclavo_ >= 0) ::close(esclavo_);
  if (maestro_ >= 0) ::close(maestro_);
}

void ModemPty::Leer() {
  char bloque[256];
  for (;;) {
    const ssize_t n = ::read(maestro_, bloque, sizeof bloque);
    if (n <= 0) break;
    recibido_.append(bloque, static_cast<int>(n));
    const qsizetype orden = recibido_.indexOf("ATDT");
    if (contesta_ && !contestado_ && orden >= 0 && recibido_.indexOf('\r', orden) >= 0) {
      contestado_ = true;
      const QByteArray ok = QByteArrayLiteral("\r\nOK\r\n");
      [[maybe_unused]] const ssize_t escrito = ::write(maestro_, ok.constData(), ok.size());
    }
  }
}

QByteArray ModemPty::Recibido() {
  if (maestro_ >= 0) Leer();
  return recibido_;
}

}  // namespace vex::prueba
