#include "platform/print/raw.h"

#include <cups/cups.h>

namespace vex {

namespace {

// Code points of the bytes 0x80 to 0xFF of CP850.
constexpr char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Limit of every exchange with the scheduler.
constexpr int kEsperaMs = 30000;

QString ErrorCups() { return QString::fromUtf8(cupsLastErrorString()); }

// One job of the scheduler over a connection of its own: created, its one raw document started,
// written and finished.
class TrabajoCups : public TrabajoCrudo {
 public:
  TrabajoCups(http_t* http, QByteArray cola) : http_(http), cola_(std::move(cola)) {}
  ~TrabajoCups() override {
    httpClose(http_);
    // A job dropped unfinished never prints: its document is cut off above and the job cancelled
    // over a connection of its own.
    if (abierto_) cupsCancelJob2(CUPS_HTTP_DEFAULT, cola_.constData(), id_, 0);
  }

  bool Iniciar(const QString& nombre) {
    const QByteArray titulo = nombre.toUtf8();
    id_ = cupsCreateJob(http_, cola_.constData(), titulo.constData(), 0, nullptr);
    if (id_ == 0) return Fallo();
    if (cupsStartDocument(http_, cola_.constData(), id_, titulo.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      cupsCancelJob2(http_, cola_.constData(), id_, 0);
      return Fallo();
    }
    abierto_ = true;
    return true;
  }

  bool Escribir(const QByteArray& bytes) override {
    if (!abierto_) return false;
    if (bytes.isEmpty()) return true;
    if (cupsWriteRequestData(http_, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE) {
      error_ = ErrorCups();
      return false;
    }
    return true;
  }

  bool Cerrar() override {
    if (!abierto_) return false;
    abierto_ = false;
    if (cupsFinishDocument(http_, cola_.constData()) > IPP_STATUS_OK_CONFLICTING) return Fallo();
    return true;
  }

  QString Error() const override { return error_; }

 private:
  bool Fallo() {
    error_ = ErrorCups();
    return false;
  }
  http_t* http_;
  QByteArray cola_;
  int id_ = 0;
  bool abierto_ = false;
  QString error_;
};

class DestinoCups : public DestinoCrudo {
 public:
  std::unique_ptr<TrabajoCrudo> Abrir(const QString& cola, const QString& nombre, QString& error) override {
    if (cola.isEmpty()) {
      error = QStringLiteral("No hay ninguna impresora elegida.");
      return nullptr;
    }
    // The scheduler's address afresh: a changed setting or environment counts for the next job.
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kEsperaMs, nullptr);
    if (!http) {
      error = QStringLiteral("No se puede conectar con el servidor de impresión ") + QString::fromUtf8(cupsServer());
      return nullptr;
    }
    httpSetTimeout(http, kEsperaMs / 1000.0, nullptr, nullptr);
    auto t = std::make_unique<TrabajoCups>(http, cola.toUtf8());
    if (!t->Iniciar(nombre)) {
      error = t->Error();
      return nullptr;
    }
    return t;
  }
};

std::unique_ptr<DestinoCrudo>& Instalado() {
  static std::unique_ptr<DestinoCrudo> d = std::make_unique<DestinoCups>();
  return d;
}

}  // namespace

std::unique_ptr<DestinoCrudo> InstalarDestinoCrudo(std::unique_ptr<DestinoCrudo> d) {
  std::unique_ptr<DestinoCrudo> anterior = std::move(Instalado());
  Instalado() = d ? std::move(d) : std::make_unique<DestinoCups>();
  return anterior;
}

DestinoCrudo& DestinoTrabajosCrudos() { return *Instalado(); }

QByteArray ACp850(const QString& texto) {
  QByteArray r;
  r.reserve(texto.size());
  for (QChar c : texto) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      r.append(char(u));
      continue;
    }
    char b = '?';
    for (int i = 0; i < 128; ++i)
      if (kCp850[i] == u) {
        b = char(0x80 + i);
        break;
      }
    r.append(b);
  }
  return r;
}

QString DesdeCp850(const QByteArray& bytes) {
  QString r;
  r.reserve(bytes.size());
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    r.append(b < 0x80 ? QChar(b) : QChar(kCp850[b - 0x80]));
  }
  return r;
}

}  // namespace vex
