#pragma once
// What the fuzz targets share: the input as the program would read it, boxes that answer
// without a window, and a scratch folder of the run's own.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/ansi.h"
#include "platform/ui/mensajes.h"

namespace vex::fuzz {

inline QByteArray Bytes(const std::uint8_t* datos, std::size_t n) {
  return QByteArray(reinterpret_cast<const char*>(datos), qsizetype(n));
}

// Outside texts come as Windows-1252 files or as UTF-8 from the network.
inline QString Ansi(const std::uint8_t* datos, std::size_t n) { return DesdeAnsi(Bytes(datos, n)); }
inline QString Utf8(const std::uint8_t* datos, std::size_t n) { return QString::fromUtf8(Bytes(datos, n)); }

// Every box is answered with its first button, without a window.
class SinVentanas : public ServicioMensajes {
 public:
  int Mensaje(const QString&, int, const QString&) override { return rb::Aceptar; }
  QString Entrada(const QString&, const QString&, const QString&) override { return {}; }
  void Pitido() override {}
  int Modal(QDialog&) override { return 0; }
};

// Called once: boxes answered, and the scratch folder (its path, ending in "/").
inline QString Preparar() {
  static bool hecho = false;
  static QTemporaryDir dir;
  if (!hecho) {
    InstalarServicioMensajes(std::make_unique<SinVentanas>());
    hecho = true;
  }
  return dir.path() + u'/';
}

}  // namespace vex::fuzz
