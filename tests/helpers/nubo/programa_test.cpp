// The helper program itself, started and waited for as the main program does, while this
// process serves the stand-in agency.
#include <QDir>
#include <QFileInfo>

#include "helpers/comun/secreto.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/globales.h"
#include "shell/procesos.h"
#include "tests/support/agencia_simulada.h"
#include "tests/support/ejecutar_programa.h"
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

  void Ejecutar(const QString& linea) { prueba::EjecutarPrograma(QStringLiteral(VEX_PROGRAMA_NUBO), {linea}); }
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

// Started by the main program's routine through a stand-in that writes down every argument it
// is given and then runs the helper: the helper reads the reference from its file and writes
// the fiscal-data file, and no argument ever held the reference.
class DesdeElPrograma : public ProgramaNubo {
 protected:
  QString argumentos = entorno.Raiz() + "argumentos.txt";
  QString envoltorio = entorno.Script(
      "Nubo2023.Exe", "printf '%s\\n' \"$@\" >> '" + argumentos.toUtf8() + "'\nexec '" VEX_PROGRAMA_NUBO "' \"$@\"\n");
  // Keeps this process's event loop turning (it serves the stand-in agency) until done holds.
  static bool Esperar(const std::function<bool()>& hecho) {
    for (int i = 0; i < 1200 && !hecho(); ++i) EsperarSegundos(0.05);
    return hecho();
  }
  QStringList Secretos() const { return QDir(DirectorioTemporal()).entryList({"VexSecreto-*"}, QDir::Files | QDir::Hidden); }
};

TEST_F(DesdeElPrograma, TheHelperFindsTheReferenceInItsFileAndWritesTheFiscalData) {
  std::unique_ptr<Proceso> p =
      IniciarNubo(envoltorio, {"2022", "12345678Z", "GARCIA", "abc123", fichero, "", "S", "0", {}, "D"});
  ASSERT_TRUE(p);
  ASSERT_TRUE(Esperar([&] { return p->Terminado(); })) << "the helper did not end";
  EXPECT_EQ(prueba::Entorno::Leer(fichero), "2AA 1\r\n3BB 2\r\n");
  ASSERT_EQ(agencia.Comprobaciones().size(), 1u);
  EXPECT_TRUE(agencia.Comprobaciones()[0].cuerpo.startsWith("nif=12345678Z&refRenta=8C9333343C6C4222"));
  EXPECT_TRUE(Secretos().isEmpty()) << "the helper deletes the reference's file";
  const QByteArray recibidos = prueba::Entorno::Leer(argumentos);
  EXPECT_TRUE(recibidos.startsWith("/E=2022,/N=12345678Z,/A=GARCIA,/R=" + QFile::encodeName(DirectorioTemporal())));
  EXPECT_FALSE(recibidos.toUpper().contains("ABC123")) << recibidos.toStdString();
}

TEST_F(DesdeElPrograma, TheViewModeRoutineHandsTheReferenceOverInAFile) {
  RutaAplicacion = QFileInfo(envoltorio).absolutePath() + "/";
  VerDatosFiscalesIE("12345678Z", "GARCIA", "abc123", "D");
  ASSERT_TRUE(Esperar([&] { return QFileInfo::exists(argumentos) && Secretos().isEmpty(); }))
      << "the helper never read its reference";
  const QByteArray recibidos = prueba::Entorno::Leer(argumentos);
  EXPECT_TRUE(recibidos.contains(",/R=" + QFile::encodeName(DirectorioTemporal()) + "VexSecreto-"));
  EXPECT_FALSE(recibidos.toUpper().contains("ABC123")) << recibidos.toStdString();
}

}  // namespace
}  // namespace vex
