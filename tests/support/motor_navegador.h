#pragma once
// The browser engine of the tests: headless, without its sandbox (which needs privileges a test
// run lacks) and without the GPU. The settings go into the test's environment before the engine
// starts; the programs never set them.
#include <gtest/gtest.h>

#include "tests/support/entorno.h"

namespace vex::prueba {

void PrepararMotorNavegador();

// A test with its own folders whose browser engine runs headless.
class ConMotorNavegador : public ConEntorno {
 protected:
  ConMotorNavegador() { PrepararMotorNavegador(); }
};

}  // namespace vex::prueba
