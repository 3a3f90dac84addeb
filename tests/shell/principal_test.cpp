#include "shell/principal.h"

#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/support/entorno.h"

namespace vex {
namespace {

TEST(Principal, ShowsCaptionWithTheFiscalYear) {
  prueba::Entorno entorno;
  auto w = ArrancarPrograma();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "VEX Renta y Patrimonio 2022");
  auto* lb = w->findChild<QLabel*>("LbEjercicio");
  ASSERT_NE(lb, nullptr);
  EXPECT_EQ(lb->text(), "2022");
}

TEST(Principal, ProgramStartsAndStaysUpUntilClosed) {
  prueba::Entorno entorno;
  QProcess p;
  p.setProgram(QStringLiteral(VEX_BUILD_DIR "/apps/kwo2023/Kwo2023"));
  p.start();
  ASSERT_TRUE(p.waitForStarted(10000));
  // A program that failed to bring up its window would have ended by now.
  EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
  p.terminate();
  EXPECT_TRUE(p.waitForFinished(10000));
}

}  // namespace
}  // namespace vex
