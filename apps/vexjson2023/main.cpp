// The JSON filing helper: one argument, the items "/O=...¬/U=...¬/F=...¬/Q=<request file>¬..."
// (helpers/vexjson/linea_vexjson.h). Split at blanks by a shell, the parts are joined again.
#include <QApplication>
#include <QStringList>

#include "platform/ui/traducciones_qt.h"
#include "platform/ui/aplicacion.h"
#include "helpers/vexjson/vexjson.h"

int main(int argc, char** argv) {
  vex::Aplicacion app(argc, argv);
  vex::CargarTraduccionesQt();
  QStringList argumentos = QCoreApplication::arguments();
  argumentos.removeFirst();
  vex::vexjson::VexJson ventana;
  ventana.Activar(argumentos.join(u' '));
  return 0;
}
