#pragma once
// The folders of a test (tests/support/nucleo/carpetas.h) with the program pointed at them: its
// program and data folders, application id and general database name are the test's.
#include <QString>

#include "tests/support/nucleo/carpetas.h"

namespace vex::prueba {

class Entorno : public Carpetas {
 public:
  Entorno();
  ~Entorno();

 private:
  QString rutaAplicacion_, rutaDatos_;
};

// A test with its own folders.
class ConEntorno : public ::testing::Test {
 protected:
  Entorno entorno;
};

}  // namespace vex::prueba
