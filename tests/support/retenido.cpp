#include "tests/support/retenido.h"

#include <gtest/gtest.h>

namespace vex::prueba {

FicheroRetenido::FicheroRetenido(const QString& ruta) {
  p_.start(QStringLiteral("flock"), {QStringLiteral("-x"), ruta, QStringLiteral("sh"), QStringLiteral("-c"),
                                     QStringLiteral("echo retenido; exec cat")});
  EXPECT_TRUE(p_.waitForStarted()) << "flock (util-linux) is needed";
  while (!p_.canReadLine() && p_.waitForReadyRead()) {
  }
  EXPECT_EQ(p_.readLine(), "retenido\n");
}

void FicheroRetenido::Soltar() {
  if (p_.state() == QProcess::NotRunning) return;
  p_.closeWriteChannel();
  p_.waitForFinished();
}

}  // namespace vex::prueba
