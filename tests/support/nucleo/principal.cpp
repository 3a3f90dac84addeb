// Test runner of the code without windows: a console application with folders of the run's
// own, where any error that a test did not script fails it.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include "platform/base/informe_errores.h"
#include "tests/support/nucleo/ejecucion.h"

namespace {
class SinGuion : public vex::InformeErrores {
 public:
  int Tratar(const QString&, const QString& rutina, const vex::Error& error, const std::optional<QString>&) override {
    ADD_FAILURE() << "error outside a script: " << rutina.toStdString() << ": " << error.numero() << " "
                  << error.descripcion().toStdString();
    return registro_.Tratar({}, rutina, error, std::nullopt);
  }

 private:
  vex::RegistroErrores registro_;
};
}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir base;
  vex::prueba::PrepararEjecucion(base);
  QCoreApplication app(argc, argv);
  SinGuion sinGuion;
  vex::InstalarInformeErrores(&sinGuion);
  ::testing::InitGoogleMock(&argc, argv);
  const int r = RUN_ALL_TESTS();
  vex::InstalarInformeErrores(nullptr);
  return r;
}
