// The fiscal-data helper: "Nubo2023 /E=...,/N=...,/R=<reference file>,/D=<result file>,...".
// The items may come as one argument or split at blanks; they are joined again with blanks.
// Started by itself with kInterruptorAparte it is the browser of access modes 3 and 9.
#include <QApplication>
#include <QStringList>

#include "platform/ui/traducciones_qt.h"
#include "platform/ui/aplicacion.h"
#include "helpers/nubo/navegador_aparte.h"
#include "helpers/nubo/nubo.h"

int main(int argc, char** argv) {
  // The browser engine shares its contexts with the windows' own.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  vex::Aplicacion app(argc, argv);
  vex::CargarTraduccionesQt();
  QStringList argumentos = QCoreApplication::arguments();
  argumentos.removeFirst();
  if (!argumentos.isEmpty() && argumentos.first() == QLatin1String(vex::nubo::kInterruptorAparte))
    return vex::nubo::ProcesoAparte(argumentos);
  vex::nubo::Nubo ventana;
  ventana.Activar(argumentos.join(u' '));
  return 0;
}
