// The earlier editions' programs beside the newest one in a program folder: the newest finds
// them, and each starts on the data folder with its edition's templates and register upgrade.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "editions/edicion.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/menu_principal.h"
#include "tests/support/entorno.h"

namespace vex {
namespace {

const QString kBuild = QStringLiteral(VEX_BUILD_DIR "/");

// The edition folder as the build made it, copied into the test's program folder.
void CopiarCarpetaEdicion(const QString& campana, const QString& programa) {
  const QDir origen(kBuild + campana);
  ASSERT_TRUE(origen.exists()) << campana.toStdString();
  ASSERT_TRUE(QDir().mkpath(programa + campana));
  for (const QString& f : origen.entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(origen.filePath(f), programa + campana + u'/' + f)) << f.toStdString();
}

// The column once the running program has put it there (the file is read while it works).
bool EsperarColumna(const QString& ruta, const QString& tabla, const QString& columna, QProcess& p) {
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < 60000 && p.state() == QProcess::Running) {
    if (QFileInfo::exists(ruta)) {
      try {
        jet::Workspace ws;
        jet::Database db = ws.OpenDatabase(ruta, false, true);
        const bool hay = ExisteCampo(db.TableDefs()[tabla], columna);
        db.Close();
        if (hay) return true;
      } catch (const std::exception&) {
        // Still being made or locked: look again.
      }
    }
    QTest::qWait(200);
  }
  return false;
}

class ProgramasAnteriores : public prueba::ConEntorno {};

TEST_F(ProgramasAnteriores, TheNewestListsKwo2022WhichStartsOnTheDataFolderAndUpgradesTheRegister) {
  const QString programa = entorno.Programa();
  ASSERT_TRUE(QFile::link(kBuild + "apps/kwo2023/Kwo2023", programa + "Kwo2023"));
  ASSERT_TRUE(QFile::link(kBuild + "apps/anteriores/Kwo2022", programa + "Kwo2022"));
  CopiarCarpetaEdicion("2022", programa);
  ASSERT_TRUE(GrabarIni(FicheroIniGeneral, "General", "PathAplicacion", programa));

  // Entry 112 of the newest program (campaign 2023) finds the fiscal-year 2021 program.
  const std::vector<ExeAnterior> exes = ExesAnteriores(programa, 2023);
  ASSERT_EQ(exes.size(), 1u);
  EXPECT_EQ(exes[0].titulo, "Vevoz u Zuvizozovi 2021");
  EXPECT_EQ(exes[0].ruta, programa + "Kwo2022");

  // The fiscal-year 2020 register in the data folder, one taxpayer in it: the program carries
  // it over as its own and its upgrade adds the column that edition lacks.
  ASSERT_TRUE(QDir().mkpath(entorno.Datos()));
  ASSERT_TRUE(QFile::copy(kBuild + "2021/_GEN21.MDB", entorno.Datos() + "GEN21.MDB"));
  {
    jet::Workspace ws;
    jet::Database db = ws.OpenDatabase(entorno.Datos() + "GEN21.MDB", false, false);
    ASSERT_FALSE(ExisteCampo(db.TableDefs()["Contribuyentes"], "HijosExcedenFamNum"));
    db.Execute("INSERT INTO Contribuyentes (Codigo) VALUES ('A1')");
    db.Close();
  }

  QProcess p;
  p.start(exes[0].ruta, {});
  ASSERT_TRUE(p.waitForStarted(10000));
  const bool actualizado = EsperarColumna(entorno.Datos() + "GEN22.MDB", "Contribuyentes", "HijosExcedenFamNum", p);
  const bool sigue = p.state() == QProcess::Running;
  p.kill();
  p.waitForFinished(10000);
  ASSERT_TRUE(actualizado) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(sigue) << "the main window stays up";
  EXPECT_TRUE(QFileInfo::exists(entorno.Datos() + "KWO22.MDB")) << "its detail database from its template";

  jet::Workspace ws;
  jet::Database db = ws.OpenDatabase(entorno.Datos() + "GEN22.MDB", false, true);
  jet::Recordset rs = db.OpenRecordset("SELECT HijosExcedenFamNum, Nombre FROM Contribuyentes", jet::dbOpenSnapshot);
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Field(0).AsInt(), 0);
  EXPECT_EQ(rs.Field(1).Texto(), " ") << "the upgrade fills the row's Nulls";
}

// Each earlier edition's templates are its own: the columns its upgrade adds are there, the ones
// the fiscal-year 2020 edition drops are not, and fiscal year 2019 has no Cotizaciones.
TEST(PlantillasAnteriores, EachEditionsTemplatesAreWhatItsUpgradeLeaves) {
  for (const Edicion* e : {&EdicionFy2021(), &EdicionFy2020(), &EdicionFy2019()}) {
    SCOPED_TRACE(e->ejercicio);
    const QString carpeta = kBuild + e->Campana() + u'/';
    jet::Workspace ws;
    jet::Database general = ws.OpenDatabase(carpeta + "_GEN" + e->Sufijo() + ".MDB", false, true);
    const jet::TableDef contribuyentes = general.TableDefs()["Contribuyentes"];
    for (const PasoReforma& p : e->reformaRegistro) {
      if (!p.eliminar.empty())
        for (const char* c : p.eliminar) EXPECT_FALSE(ExisteCampo(contribuyentes, c)) << c;
      for (const ColumnaReforma& c : p.anadir) EXPECT_TRUE(ExisteCampo(contribuyentes, c.nombre)) << c.nombre;
    }
    jet::Database detalle = ws.OpenDatabase(carpeta + "_" + e->IdAplicacion() + ".MDB", false, true);
    EXPECT_EQ(detalle.TableDefs().IndexOf("Cotizaciones") >= 0, e->cotizaciones);
    EXPECT_TRUE(QFileInfo::exists(carpeta + "_LEGAL" + e->Sufijo() + ".MDB"));
    EXPECT_TRUE(QFileInfo::exists(carpeta + "PROVINCIAS.TAB"));
  }
}

}  // namespace
}  // namespace vex
