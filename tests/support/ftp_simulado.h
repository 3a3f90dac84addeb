#pragma once
// A small FTP server on 127.0.0.1 for the supplier's file checks and uploads: explicit TLS
// ("AUTH TLS") with a certificate of the test CA, one account, the files it has (answering SIZE)
// and passive data connections (EPSV, PASV) for STOR, over TLS after "PROT P". It serves on a
// thread of its own.
#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/ca_prueba.h"

namespace vex::prueba {

class FtpSimulado {
 public:
  struct Orden {
    QByteArray texto;  // as received
    bool cifrada;      // it arrived over TLS
  };
  // With TLS when tls is set (its certificate from the CA); otherwise AUTH is refused.
  FtpSimulado(const CaPrueba& ca, bool tls, QByteArray usuario, QByteArray clave);
  ~FtpSimulado();
  FtpSimulado(const FtpSimulado&) = delete;
  FtpSimulado& operator=(const FtpSimulado&) = delete;

  QString Host() const;  // "127.0.0.1:" + port
  // A file of that path (no leading "/") and size.
  void Fichero(const QByteArray& ruta, qint64 tamano);
  std::vector<Orden> Ordenes() const;  // so far
  // The bytes a STOR of that path (no leading "/") left; nothing when none came.
  std::optional<QByteArray> Subido(const QByteArray& ruta) const;
  // Whether every data connection so far was encrypted.
  bool DatosCifrados() const;
  // The server stops that long once the TLS handshake has started, as a slow server does.
  void RetrasoCifrado(int milisegundos);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vex::prueba
