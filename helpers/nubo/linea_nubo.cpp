#include "helpers/nubo/linea_nubo.h"

#include "helpers/comun/items.h"
#include "platform/base/textos.h"

namespace vex::nubo {

bool LineaNubo::Visible() const { return !Recortar(visible).isEmpty(); }

LineaNubo LeerLineaNubo(const QString& linea) {
  LineaNubo l;
  for (const auto& [clave, valor] : LeerItems(linea, u',')) {
    if (clave == u"/E=") l.ejercicio = valor;
    else if (clave == u"/N=") l.nif = valor.toUpper();
    else if (clave == u"/A=") l.apellido = valor.toUpper();
    else if (clave == u"/R=") l.ficheroReferencia = valor;
    else if (clave == u"/D=") l.fichero = valor;
    else if (clave == u"/V=") l.visible = valor;
    else if (clave == u"/P=") l.pdp = valor;
    else if (clave == u"/Z=") l.modo = valor;
    else if (clave == u"/K=") l.forzar = valor;
    else if (clave == u"/C=") l.titular = valor.toUpper();
  }
  return l;
}

QString ModoAcceso(const LineaNubo& linea, const QString& codigoForzado) {
  const QString codigo = Recortar(codigoForzado).toUpper();
  if (!linea.forzar.isEmpty() && !codigo.isEmpty() && linea.forzar.toUpper() == codigo) return QStringLiteral("3");
  return linea.modo.isEmpty() ? QStringLiteral("0") : linea.modo;
}

}  // namespace vex::nubo
