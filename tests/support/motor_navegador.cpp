#include "tests/support/motor_navegador.h"

#include <QByteArray>

namespace vex::prueba {

void PrepararMotorNavegador() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
}

}  // namespace vex::prueba
