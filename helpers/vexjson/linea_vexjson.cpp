#include "helpers/vexjson/linea_vexjson.h"

#include <QStringList>

#include "platform/base/textos.h"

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
  for (const QString& pieza : linea.split(QChar(kSeparador))) {
    const QString item = Recortar(pieza);
    const QString clave = item.left(3).toUpper();
    for (const auto& c : campos)
      if (clave == QLatin1String(c.clave)) l.*c.campo = item.mid(3);
  }
  return l;
}

}  // namespace vex::vexjson
