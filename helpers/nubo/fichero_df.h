#pragma once
// The fiscal-data file: one holder's data as the agency sent it, without its frame, in
// Windows-1252 with CR LF, read by the main program once the helper has ended.
#include <QByteArray>
#include <QString>

#include "helpers/comun/fichero_texto.h"

namespace vex::nubo {

// The file's content from the agency's answer: what follows the first header "0DDFF" + fiscal
// year + CR LF, up to the first CR LF + "999"; a text without any CR gets CR LF for every LF.
QByteArray ContenidoFicheroDF(QByteArray texto, const QString& ejercicio);

// The file is written with StringToFichero (helpers/comun/fichero_texto.h).
using vex::StringToFichero;

// ContenidoFicheroDF written to the path with StringToFichero.
void CrearFicheroDF(const QString& ruta, const QByteArray& texto, const QString& ejercicio);

}  // namespace vex::nubo
