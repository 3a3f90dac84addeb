#pragma once
// Certificates made at test time: a throwaway authority and the personal certificates it
// issues, with fresh keys, packed as PKCS#12 files.
#include <QByteArray>
#include <QString>

namespace vex::prueba {

// How the PKCS#12 file protects its certificates (the key is always encrypted).
enum class CifradoCertificados { Ninguno, Aes, Legado };

struct CertificadoPrueba {
  QByteArray pkcs12;
  QByteArray pem;  // the personal certificate alone
  QByteArray der;
};

// A personal certificate for that common name, its key and its issuer in one PKCS#12 file.
// Without a key the file holds the two certificates only.
CertificadoPrueba CrearPkcs12(const QString& nombreComun, const QString& clave,
                              CifradoCertificados cifrado = CifradoCertificados::Aes, bool conClave = true);

}  // namespace vex::prueba
