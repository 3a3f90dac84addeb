#pragma once
// What every test run sets up before its tests: settings, system, temporary and home folders
// of the run's own under base, so that no test reaches the user's real ones.
#include <QTemporaryDir>

namespace vex::prueba {

void PrepararEjecucion(const QTemporaryDir& base);

}  // namespace vex::prueba
