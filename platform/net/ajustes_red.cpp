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
  const auto aeat = [&](const char* clave, const char* porDefecto) {
    return Valor(ficheroIni, kSeccionAeat, clave, porDefecto);
  };
  AjustesRed a;
  a.hostReferencia = aeat(kClaveHost, kHostAeatPorDefecto);
  a.hostDatosFiscales = aeat(kClaveHostDatosFiscales, kHostAeatPorDefecto);
  a.hostValidacion = aeat(kClaveHostValidacion, kHostAeatPorDefecto);
  a.hostPresentacion = aeat(kClaveHostPresentacion, kHostAeatPorDefecto);
  a.hostNumReferencia = aeat(kClaveHostReferencias, kHostAeatPorDefecto);
  a.hostPruebas = aeat(kClaveHostPruebas, kHostPruebasAeat);
  a.hostEstaticas = aeat(kClaveHostEstaticas, kHostSedeAeat);
  a.hostEstado = aeat(kClaveHostEstado, kHostAeatPorDefecto);
  a.paginaInicio = aeat(kClavePaginaInicio, kHostSedeAeat);
  a.direccionConexion = aeat(kClaveDireccionConexion, kHostAeatPorDefecto);
  a.ficheroCA = Valor(ficheroIni, kSeccionRed, kClaveCAConfianza);
  return a;
}

}  // namespace vex::net
