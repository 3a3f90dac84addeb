#include "helpers/nubo/fichero_df.h"

#include "platform/base/ansi.h"

namespace vex::nubo {

QByteArray ContenidoFicheroDF(QByteArray texto, const QString& ejercicio) {
  const QByteArray cabecera = "0DDFF" + AAnsi(ejercicio) + "\r\n";
  const qsizetype c = texto.indexOf(cabecera);
  if (c >= 0) texto.remove(0, c + cabecera.size());
  const qsizetype f = texto.indexOf("\r\n999");
  if (f >= 0) texto.truncate(f);
  if (!texto.contains('\r')) texto.replace("\n", "\r\n");
  return texto;
}

void CrearFicheroDF(const QString& ruta, const QByteArray& texto, const QString& ejercicio) {
  StringToFichero(ruta, ContenidoFicheroDF(texto, ejercicio));
}

}  // namespace vex::nubo
