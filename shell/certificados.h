#pragma once
// The personal certificates offered to the user and the parts of a certificate's name.
#include <QString>
#include <vector>

#include "platform/certs/certificados.h"

namespace vex {

// The folder of the user's certificates: key "CarpetaCertificados" of section [General] of the
// settings file; the Windows folder's "Certificados/" when the key is missing. Ends in "/".
QString CarpetaCertificados();

// The names of the personal and representative certificates of the folder, each followed by
// CR LF; "" when there are none. Server, issuer and test certificates are left out. What is
// offered here is not trusted for it: the certificate is checked again where it is used.
QString ListaCertificados();

// The same certificates with the files that hold them, so that a choice keeps its file.
std::vector<certs::Certificado> CertificadosOfrecidos();

// A representative's name ("12345678Z NAME (R: B12345678)") gives the represented entity's
// NIF and the holder's name; a person's ("NAME - 12345678Z") the NIF and the name; any other
// name leaves both empty.
void TrocearCertificado(const QString& nombre, QString& nif, QString& titular);

}  // namespace vex
