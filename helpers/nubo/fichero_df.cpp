#include "helpers/nubo/fichero_df.h"

#include <QFileInfo>
#include <QSaveFile>

#include "platform/base/ansi.h"
#include "platform/base/error.h"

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

void StringToFichero(const QString& ruta, const QByteArray& texto) {
  auto fallo = [](int numero) { return Error(numero, DescripcionError(numero)); };
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly))
    throw fallo(QFileInfo(QFileInfo(ruta).absolutePath()).isDir() ? err::ErrorAccesoRuta : err::RutaNoEncontrada);
  const QByteArray datos = texto + "\r\n";
  if (f.write(datos) != datos.size() || !f.commit())
    throw fallo(f.error() == QFileDevice::ResourceError ? err::DiscoLleno : err::ErrorAccesoRuta);
}

void CrearFicheroDF(const QString& ruta, const QByteArray& texto, const QString& ejercicio) {
  StringToFichero(ruta, ContenidoFicheroDF(texto, ejercicio));
}

}  // namespace vex::nubo
