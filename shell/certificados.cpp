#include "shell/certificados.h"

#include "platform/certs/certificados.h"
#include "shell/configuracion.h"
#include "shell/globales.h"

namespace vex {

namespace {

// Leaves out the server, issuer and test certificates that share the user's store.
bool Ofrecible(const QString& nombre) {
  for (const char* fin : {".com", ".org", ".cat", ".eu", ".es"})
    if (nombre.endsWith(QLatin1StringView(fin), Qt::CaseInsensitive)) return false;
  for (const char* parte : {"fnmt", "global"})
    if (nombre.contains(QLatin1StringView(parte), Qt::CaseInsensitive)) return false;
  return !nombre.toUpper().contains(QStringLiteral("DO_NOT_TRUST"));
}

}  // namespace

QString CarpetaCertificados() {
  const QString carpeta = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("CarpetaCertificados"));
  return ConBarraFinal(carpeta.isEmpty() ? DirectorioWindows() + QStringLiteral("Certificados") : carpeta);
}

std::vector<certs::Certificado> CertificadosOfrecidos() {
  std::vector<certs::Certificado> ofrecidos;
  for (certs::Certificado& c : certs::Listar(CarpetaCertificados()))
    if (Ofrecible(c.nombre)) ofrecidos.push_back(std::move(c));
  return ofrecidos;
}

QString ListaCertificados() {
  QString lista;
  for (const certs::Certificado& c : CertificadosOfrecidos()) lista += c.nombre + QStringLiteral("\r\n");
  return lista;
}

void TrocearCertificado(const QString& nombre, QString& nif, QString& titular) {
  nif.clear();
  titular.clear();
  if (const qsizetype p = nombre.indexOf(QStringLiteral("(R:")); p >= 0) {
    // The holder's own NIF and a blank come first.
    titular = p > 10 ? nombre.mid(10, p - 10).trimmed() : QString();
    nif = nombre.mid(p + 3).remove(u')').trimmed();
  } else if (const qsizetype g = nombre.indexOf(QStringLiteral(" - ")); g >= 0) {
    titular = nombre.left(g).trimmed();
    nif = nombre.mid(g + 3).trimmed();
  }
}

}  // namespace vex
