#include "platform/net/ajustes_red.h"

#include "platform/profile/perfil.h"

namespace vex::net {

namespace {
QString Valor(const QString& ini, const char* seccion, const char* clave, const char* porDefecto = "") {
  const QString v = perfil::Leer(ini, QString::fromLatin1(seccion), QString::fromLatin1(clave)).value_or(QString());
  return v.trimmed().isEmpty() ? QString::fromLatin1(porDefecto) : v.trimmed();
}
}  // namespace

AjustesRed LeerAjustesRed(const QString& ficheroIni) {
  AjustesRed a;
  a.hostReferencia = Valor(ficheroIni, kSeccionAeat, kClaveHost, kHostAeatPorDefecto);
  a.hostDatosFiscales = Valor(ficheroIni, kSeccionAeat, kClaveHostDatosFiscales, kHostAeatPorDefecto);
  a.ficheroCA = Valor(ficheroIni, kSeccionRed, kClaveCAConfianza);
  return a;
}

}  // namespace vex::net
