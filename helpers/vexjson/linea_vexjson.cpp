#include "helpers/vexjson/linea_vexjson.h"

#include "helpers/comun/items.h"

namespace vex::vexjson {

LineaVexJson LeerLineaVexJson(const QString& linea) {
  LineaVexJson l;
  const struct {
    const char* clave;
    QString LineaVexJson::*campo;
  } campos[] = {{"/O=", &LineaVexJson::transporte},      {"/A=", &LineaVexJson::aplicacion},
                {"/R=", &LineaVexJson::verRespuesta},    {"/U=", &LineaVexJson::direccion},
                {"/D=", &LineaVexJson::peticion},        {"/F=", &LineaVexJson::fichero},
                {"/C=", &LineaVexJson::certificado},     {"/Q=", &LineaVexJson::ficheroPeticion},
                {"/S=", &LineaVexJson::ficheroClave},    {"/K=", &LineaVexJson::k}};
  for (const Item& item : LeerItems(linea, QChar(kSeparador))) {
    for (const auto& c : campos)
      if (item.clave == QLatin1String(c.clave)) l.*c.campo = item.valor;
  }
  return l;
}

}  // namespace vex::vexjson
