// The fiscal-data helper: "Nubo2023 /E=...,/N=...,/R=<reference file>,/D=<result file>,...".
// The items may come as one argument or split at blanks; they are joined again with blanks.
#include <QApplication>
#include <QStringList>

#include "helpers/nubo/nubo.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList argumentos = QCoreApplication::arguments();
  argumentos.removeFirst();
  vex::nubo::Nubo ventana;
  ventana.Activar(argumentos.join(u' '));
  return 0;
}
