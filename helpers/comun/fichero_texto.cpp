#include "helpers/comun/fichero_texto.h"

#include <QFileInfo>
#include <QSaveFile>

#include "platform/base/error.h"

namespace vex {

void StringToFichero(const QString& ruta, const QByteArray& texto) {
  auto fallo = [](int numero) { return Error(numero, DescripcionError(numero)); };
  QSaveFile f(ruta);
  if (!f.open(QIODevice::WriteOnly))
    throw fallo(QFileInfo(QFileInfo(ruta).absolutePath()).isDir() ? err::ErrorAccesoRuta : err::RutaNoEncontrada);
  const QByteArray datos = texto + "\r\n";
  if (f.write(datos) != datos.size() || !f.commit())
    throw fallo(f.error() == QFileDevice::ResourceError ? err::DiscoLleno : err::ErrorAccesoRuta);
}

}  // namespace vex
