#pragma once
// The fiscal-data file: one holder's data as the agency sent it, without its frame, in
// Windows-1252 with CR LF, read by the main program once the helper has ended.
#include <QByteArray>
#include <QString>

namespace vex::nubo {

// The file's content from the agency's answer: what follows the first header "0DDFF" + fiscal
// year + CR LF, up to the first CR LF + "999"; a text without any CR gets CR LF for every LF.
QByteArray ContenidoFicheroDF(QByteArray texto, const QString& ejercicio);

// Replaces the file by the text followed by CR LF. The text goes into a new file of the same
// folder, created exclusively, that takes the file's name only when complete, so nobody ever
// reads part of it; on a failure it is removed and vex::Error raised (76 folder missing, 75 no
// access, 61 disk full).
void StringToFichero(const QString& ruta, const QByteArray& texto);

// ContenidoFicheroDF written to the path with StringToFichero.
void CrearFicheroDF(const QString& ruta, const QByteArray& texto, const QString& ejercicio);

}  // namespace vex::nubo
