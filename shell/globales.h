#pragma once
// Program-wide state fixed at start-up and read everywhere.
#include <QString>

namespace vex {

// The settings file, named without a folder: it lives in the Windows folder.
inline QString FicheroIniGeneral = QStringLiteral("VEX.INI");
// "KWO" + the campaign suffix, and the general database's name.
inline QString IdAplicacion;
inline QString NombreBDGeneral;
// The program folder and the data folder, each ending in "/".
inline QString RutaAplicacion;
inline QString RutaDatos;
// The edition's help-text file.
inline QString FicheroIniAplicacion;

// The main window's designed caption; the window shows it followed by the fiscal year.
inline constexpr const char* kTituloPrograma = "VEX Renta y Patrimonio";

}  // namespace vex
