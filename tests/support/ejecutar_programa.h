#pragma once
// Runs one of the system's programs as its caller would, while this process keeps its event
// loop turning (it serves the stand-in servers). A program that does not end within the time
// (a message box nobody answers) is stopped and fails the test.
#include <QString>
#include <QStringList>

namespace vex::prueba {

void EjecutarPrograma(const QString& programa, const QStringList& argumentos, int segundos = 60);

}  // namespace vex::prueba
