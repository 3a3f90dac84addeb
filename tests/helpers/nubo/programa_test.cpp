// The helper program itself, started and waited for as the main program does, while this
// process serves the stand-in agency.
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "helpers/comun/secreto.h"
#include "tests/support/agencia_simulada.h"
#include "tests/support/entorno.h"

namespace vex {
namespace {

class ProgramaNubo : public prueba::ConEntorno {
 protected:
  prueba::AgenciaSimulada agencia;
  QString carpeta = entorno.Temporal();
  QString fichero = carpeta + "C1_D.KWO";

  void SetUp() override {
    agencia.ApuntarAjustes(entorno.Ini());
    agencia.Contribuyente("12345678Z", "abc123");
    agencia.DatosFiscales("12345678Z", "S", prueba::AgenciaSimulada::RespuestaDatos({"2AA 1", "3BB 2"}));
  }

  // Runs the program and keeps this process's event loop turning until it ends. A program that
  // does not end (a message box nobody answers) is stopped and fails the test.
  void Ejecutar(const QString& linea) {
    QProcess p;
    QEventLoop espera;
    QObject::connect(&p, &QProcess::finished, &espera, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, &espera, [&] {
      ADD_FAILURE() << "the helper did not end";
      p.kill();
    });
    p.start(QStringLiteral(VEX_PROGRAMA_NUBO), {linea});
    guarda.start(60000);
    espera.exec();
    if (p.state() != QProcess::NotRunning) p.waitForFinished();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
  }
};

TEST_F(ProgramaNubo, DownloadsIntoTheFileNamedOnItsCommandLine) {
  const QString referencia = CrearFicheroSecreto(carpeta, "abc123");
  prueba::Entorno::Escribir(fichero, "viejo");
  Ejecutar("/E=2022,/N=12345678Z,/A=,/R=" + referencia + ",/D=" + fichero + ",/V=,/P=S,/Z=0,/K=,/C=D");
  ASSERT_EQ(agencia.Comprobaciones().size(), 1u);
  EXPECT_TRUE(agencia.Comprobaciones()[0].cuerpo.startsWith("nif=12345678Z&refRenta=8C9333343C6C4222"));
  ASSERT_EQ(agencia.Descargas().size(), 1u);
  EXPECT_EQ(agencia.Descargas()[0].consulta, "nif=12345678Z&pdp=S");
  EXPECT_EQ(prueba::Entorno::Leer(fichero), "2AA 1\r\n3BB 2\r\n");
  EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{"C1_D.KWO"});
}

TEST_F(ProgramaNubo, AModeItHasNotEndsAtOnceWithoutAFile) {
  const QString referencia = CrearFicheroSecreto(carpeta, "abc123");
  prueba::Entorno::Escribir(fichero, "viejo");
  Ejecutar("/E=2022,/N=12345678Z,/R=" + referencia + ",/D=" + fichero + ",/P=S,/Z=5,/C=D");
  EXPECT_EQ(agencia.Servidor().Conexiones(), 0);
  EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace vex
