#pragma once
// The user's certificate store: a folder of PKCS#12 files (".p12", ".pfx"). A certificate is
// known by its subject's common name. Listing needs no password: it reads the certificate that
// the file keeps in clear or, where the file encrypts it (the usual case), the public
// certificate of a companion file of the same name (".crt", ".pem" or ".cer", PEM or DER). The
// private key is reached only by opening the file with its password, which the caller asks for
// at that moment and which is never kept.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace vex::certs {

struct Certificado {
  QString nombre;   // the subject's common name, cut at a NUL
  QString fichero;  // the PKCS#12 file that holds it
  QByteArray der;   // the certificate
};

// The personal certificates of the folder, in file-name order; the same certificate found in
// two files is listed once.
std::vector<Certificado> Listar(const QString& carpeta);

// A certificate with its private key, for one use.
struct Identidad {
  QString nombre;
  QByteArray certificado;   // PEM
  QByteArray clave;         // PEM (PKCS#8) in clear: keep it in memory only
  QList<QByteArray> cadena; // PEM of the other certificates of the file
};

// Opens the file with its password. Nothing (and the reason in motivo) when the password is
// wrong, the file holds no certificate with its key, or a companion file shows a different
// certificate from the one the file holds, so that what was offered is what is used.
std::optional<Identidad> Abrir(const QString& fichero, const QString& clave, QString* motivo = nullptr);

}  // namespace vex::certs
