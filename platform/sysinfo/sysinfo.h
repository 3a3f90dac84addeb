#pragma once
// The machine's folders as the program knows them. Every folder ends in "/".
//  - Windows folder: one configuration folder of the user's shared by every program of the
//    system (it holds "VEX.INI"); VEX_WINDOWS_DIR overrides it.
//  - System folder: holds markers such as "VEX2023.DLL"; VEX_SYSTEM_DIR overrides it.
//  - Temporary folder: a folder of the user's own (mode 0700) under the temporary path.
#include <QString>

namespace vex::sysinfo {

QString CarpetaWindows();
QString CarpetaSistema();
// Creates the folder when missing; an existing one must belong to the user and be private to
// them, else a fresh private folder is made beside it. Empty when none can be had.
QString CarpetaTemporal();

}  // namespace vex::sysinfo
