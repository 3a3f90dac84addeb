#include "tests/support/ejecutar_programa.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace vex::prueba {

void EjecutarPrograma(const QString& programa, const QStringList& argumentos, int segundos) {
  QProcess p;
  QEventLoop espera;
  QObject::connect(&p, &QProcess::finished, &espera, &QEventLoop::quit);
  QObject::connect(&p, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, &espera, [&] {
    ADD_FAILURE() << programa.toStdString() << " did not end";
    p.kill();
  });
  p.start(programa, argumentos);
  guarda.start(segundos * 1000);
  espera.exec();
  if (p.state() != QProcess::NotRunning) p.waitForFinished();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
}

}  // namespace vex::prueba
