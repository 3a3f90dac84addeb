// The main window's start over an office of 1,000 taxpayers (the calculation benchmark's
// generated office in the data folder), as the program starts: the window shown and activated,
// the folders read from the settings, the temporary database with the result tables, the
// weekly backup when due and the opening of the databases. The closing is not timed. Only the
// start-up's own hooks are installed: the others plug menu entries, which start-up only enables.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <memory>

#include "benchmarks/carpetas_bench.h"
#include "benchmarks/mensajes_bench.h"
#include "calc/core/instalar.h"
#include "editions/edicion.h"
#include "platform/jet/dao.h"
#include "shell/arranque.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/support/oficina_generada.h"

using namespace vex;

namespace {

const int kContribuyentes = bench::Contribuyentes(1000);

struct Instalacion {
  Instalacion() {
    const QString programa = bench::Carpeta() + "programa/";
    const QString edicion = programa + EdicionActual().Campana() + u'/';
    datos = programa + "Datos/";
    QDir().mkpath(edicion);
    QDir().mkpath(datos);
    for (const char* f : {"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"})
      lista = QFile::copy(QStringLiteral(VEX_CARPETA_EDICION "/") + f, edicion + f) && lista;
    {
      jet::Workspace ws;
      lista = prueba::CopiarPlantillasOficina(QStringLiteral(VEX_CARPETA_EDICION "/"), datos) && lista;
      QFile::remove(datos + "LEGAL23.MDB");
      jet::Database general = ws.OpenDatabase(datos + "GEN23.MDB");
      jet::Database renta = ws.OpenDatabase(datos + "KWO23.MDB");
      lista = prueba::LlenarOficina(ws, general, renta, kContribuyentes).count(u'|') + 1 == kContribuyentes && lista;
      general.Close();
      renta.Close();
    }
    lista = GrabarIni(FicheroIniGeneral, "General", "PathAplicacion", programa) && lista;
    lista = GrabarIni(FicheroIniGeneral, "General", "PathDatos", datos) && lista;
    // Start-up and closing as the program's menu fills them.
    acciones.ArranqueDatos = [](Principal& w) {
      return ArranqueDatos(w, VentanasArranquePrograma(), CrearTablasCalculo);
    };
    acciones.CerrarBDs = [] { CerrarBDs(); };
    acciones.CerrarBDTemporal = [] { CerrarBDTemporal(); };
    InstalarServicioMensajes(std::make_unique<bench::SinMensajes>());
  }
  AccionesPrincipal acciones;
  QString datos;
  bool lista = true;
};

Instalacion& LaInstalacion() {
  static Instalacion i;
  return i;
}

// The start-up; false when it did not end with the window shown over the open databases.
bool Arrancar(std::unique_ptr<Principal>& w) {
  w = ArrancarPrograma(LaInstalacion().acciones);
  return w->isVisible() && BDGeneral.IsOpen() && BDRenta.IsOpen() && BDLegal.IsOpen() && BDTemporal.IsOpen() &&
         bench::SinMensajes::mostrados == 0;
}

void Arranque(benchmark::State& state, bool conCopia) {
  Instalacion& inst = LaInstalacion();
  if (!inst.lista) return state.SkipWithError("the office could not be made");
  for (auto _ : state) {
    state.PauseTiming();
    if (conCopia) QDir(inst.datos + "Seguridad").removeRecursively();
    state.ResumeTiming();
    std::unique_ptr<Principal> w;
    const bool ok = Arrancar(w);
    state.PauseTiming();
    w->CerrarSinPreguntar();
    w.reset();
    QApplication::processEvents();
    state.ResumeTiming();
    if (!ok) return state.SkipWithError("the start-up failed or asked something");
  }
}

// A start within the week of the last backup: the common one.
void BM_ArranqueVentanaPrincipal(benchmark::State& state) {
  // The week's backup is made once, untimed, by a first start.
  static const bool copiada = [] {
    if (!LaInstalacion().lista) return false;
    std::unique_ptr<Principal> w;
    const bool ok = Arrancar(w);
    w->CerrarSinPreguntar();
    return ok;
  }();
  if (!copiada) return state.SkipWithError("the first start-up failed");
  Arranque(state, false);
}
BENCHMARK(BM_ArranqueVentanaPrincipal)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first start of the week, which copies the databases into the backup folder.
void BM_ArranqueConCopiaSemanal(benchmark::State& state) { Arranque(state, true); }
BENCHMARK(BM_ArranqueConCopiaSemanal)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's databases let go before the application and the default workspace go.
void AlTerminar() {
  BDGeneral = jet::Database();
  BDRenta = jet::Database();
  BDLegal = jet::Database();
  BDTemporal = jet::Database();
}

}  // namespace

int main(int argc, char** argv) { return bench::Ejecutar<QApplication>(argc, argv, AlTerminar); }
