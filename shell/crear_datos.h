#pragma once
// A data folder prepared from the edition's templates.
#include <QString>

namespace vex {

// The edition folder: program folder + campaign year + "/".
QString CarpetaEdicion();

// Prepares the data folder (ending in "/"): creates it, copies into it the general and the
// detail database when missing, and records it as [General] "PathDatos". A missing general
// database comes from the previous edition's "GEN22.MDB" of the folder unless the system
// folder holds the marker "VEX2023.DLL" or there is none; else from the empty template.
// Copies of the templates take the office's database password.
bool CrearPathDatos(const QString& carpeta);

}  // namespace vex
