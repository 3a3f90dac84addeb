// Test runner: a GUI application on the offscreen platform, and settings, system and temporary
// folders of the run's own, so that no test reaches the user's real ones.
#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include "platform/ui/aplicacion.h"
#include "platform/ui/mensajes.h"
#include "shell/errores.h"
#include "tests/support/guion.h"
#include "tests/support/nucleo/ejecucion.h"

namespace {
// Any box that a test did not script fails it instead of waiting for a click.
class SinGuion : public vex::ServicioMensajes {
 public:
  int Mensaje(const QString& t, int, const QString&) override {
    ADD_FAILURE() << "message box outside a script: \"" << t.toStdString() << "\"";
    return vex::rb::Cancelar;
  }
  QString Entrada(const QString& t, const QString&, const QString&) override {
    ADD_FAILURE() << "input box outside a script: \"" << t.toStdString() << "\"";
    return {};
  }
  void Pitido() override {}
  int Modal(QDialog&) override {
    ADD_FAILURE() << "modal form outside a script";
    return 0;
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir base;
  vex::prueba::PrepararEjecucion(base);
  // Errors that escape a test's slots reach the error report as in the programs.
  vex::Aplicacion app(argc, argv, vex::PresentarErrorNoAtrapado, vex::Aplicacion::Senales::SinAtender);
  vex::InstalarServicioMensajes(std::make_unique<SinGuion>());
  // Errors are answered as the program answers them, through the scripted boxes.
  vex::InstalarErroresPrograma();
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
