#pragma once
// A data folder prepared from the edition's templates.
#include <QString>

#include "shell/ficheros.h"

namespace vex {

// The edition folder: program folder + campaign year + "/".
QString CarpetaEdicion();

// Prepares the data folder (ending in "/"): creates it, copies into it the general and the
// detail database when missing, and records it as [General] "PathDatos". A missing general
// database comes from the previous edition's "GEN22.MDB" of the folder unless the system
// folder holds the marker "VEX2023.DLL" or there is none; else from the empty template.
// Copies of the templates take the office's database password. espacioLibre reads the folder's
// free bytes before each copy.
bool CrearPathDatos(const QString& carpeta, const LectorEspacioLibre& espacioLibre = EspacioLibreEnDisco);

// Copies a database whole: beside its destination, then renamed into place, so that a failed
// copy leaves no part of it; with ponerClave it takes the office's database password. A missing
// source and a failed copy are errors (a full disk, as espacioLibre tells it, before the copy);
// an existing destination is not replaced.
void CopiarPlantillaBD(const QString& origen, const QString& destino, bool ponerClave,
                       const LectorEspacioLibre& espacioLibre = EspacioLibreEnDisco);

}  // namespace vex
