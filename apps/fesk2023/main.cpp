// The web-page helper: "Fesk2023 /O=B,/N=...,/F=...,/X=...,/I=...,/U=<agency page>" or
// "/O=D,/N=...,/R=<reference file>,/U=<status page>". The items may come as one argument or
// split at blanks; they are joined again with blanks. The process ends when the user closes the
// browser window it leaves open.
#include <QApplication>
#include <QStringList>

#include "platform/ui/traducciones_qt.h"
#include "platform/ui/aplicacion.h"
#include "helpers/fesk/fesk.h"

int main(int argc, char** argv) {
  // The browser engine shares its contexts with the windows' own.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  vex::Aplicacion app(argc, argv);
  vex::CargarTraduccionesQt();
  QStringList argumentos = QCoreApplication::arguments();
  argumentos.removeFirst();
  return vex::fesk::Ejecutar(argumentos.join(u' '));
}
