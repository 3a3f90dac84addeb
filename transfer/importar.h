#pragma once
// The import of taxpayers from export files (transfer/fichero_codigo.h) of the origin folder
// into the open databases, each file replacing its code's rows.
#include <QString>

#include "transfer/intercambio.h"

namespace vex {

// Imports the file of each code of codigos (joined by "|"): code + ".KWO", else ".DAT", else
// ".TXT" in x.origen. A file is read whole and checked before anything is written (another
// edition's, a bad table count or number, a malformed line: refused with a message naming the
// file and the line); its rows then replace the code's in one transaction, so an error leaves
// the code as it was. False when the destination tables could not be opened or an error of
// the run was reported.
bool TraspasoAscMdb(Intercambio& x, const QString& codigos);

// Looks up the edition's tables in their databases into x.tablas; false after an error that
// the user did not retry.
bool TablasDestinoAbrir(Intercambio& x);
void TablasDestinoCerrar(Intercambio& x);

// Writes <code>_Informe.Txt in the user's temporary folder with the file's incident text and
// shows it in the text viewer; its path.
QString GrabarInformeIncidencias(const QString& codigo, const QString& fichero, const QString& incidencia);

}  // namespace vex
