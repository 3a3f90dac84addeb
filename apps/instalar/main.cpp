// Usage: InstalarVex <program folder>
// Writes [General] "PathAplicacion" of the settings file, as the installer of an office does.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "shell/configuracion.h"
#include "shell/globales.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "uso: InstalarVex <carpeta del programa>\n");
    return 2;
  }
  const QString carpeta = vex::ConBarraFinal(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
  if (!vex::GrabarIni(vex::FicheroIniGeneral, "General", "PathAplicacion", carpeta)) {
    std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(vex::RutaIni(vex::FicheroIniGeneral)));
    return 1;
  }
  std::printf("%s\n", qPrintable(vex::RutaIni(vex::FicheroIniGeneral)));
  return 0;
}
