// An office's whole calculation: 1,000 taxpayers of the edition's own databases (a few jobs and
// bank accounts each, every third married and filing jointly) computed by one batch run with
// every module plugged in and every result stored. The databases are made once, untimed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

#include "benchmarks/carpetas_bench.h"
#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "tests/support/oficina_generada.h"

using namespace vex;

namespace {

// VEX_BENCH_CONTRIBUYENTES gives a smaller office for a quick run.
const int kContribuyentes = bench::Contribuyentes(1000);
QString Carpeta() { return bench::Carpeta(); }

struct Oficina {
  Oficina() {
    prueba::CopiarPlantillasOficina(QStringLiteral(VEX_CARPETA_EDICION "/"), Carpeta());
    c.BDGeneral = ws.OpenDatabase(Carpeta() + "GEN23.MDB");
    c.BDRenta = ws.OpenDatabase(Carpeta() + "KWO23.MDB");
    c.BDLegal = ws.OpenDatabase(Carpeta() + "LEGAL23.MDB", false, true);
    c.BDTemporal = ws.CreateDatabase(Carpeta() + "TEMP.MDB");
    CrearResultados(c.BDTemporal);
    CrearOtrosResultados(c.BDTemporal);
    InstalarCalculo(c.pasos);
    c.errores = &errores;
    codigos = prueba::LlenarOficina(ws, c.BDGeneral, c.BDRenta, kContribuyentes);
  }

  jet::Workspace ws;
  EstadoCalculo e;
  Calculo c{e};
  QString codigos;
  // Whatever the run reports makes the benchmark fail.
  RegistroErrores errores;
};

Oficina& LaOficina() {
  static Oficina oficina;  // made once, before the first timed run
  return oficina;
}

// The run as the program makes it (one commit per taxpayer); with enUnaTransaccion the whole run
// is one transaction of the workspace, which shows what those commits cost.
void Calcular(benchmark::State& state, bool enUnaTransaccion) {
  Oficina& oficina = LaOficina();
  for (auto _ : state) {
    bool ok = false;
    if (enUnaTransaccion) oficina.ws.BeginTrans();
    CalcularRentas(oficina.c, oficina.codigos, ok, QStringLiteral("E"));
    if (enUnaTransaccion) oficina.ws.CommitTrans();
    if (!ok || !oficina.errores.Entradas().empty()) {
      for (const auto& r : oficina.errores.Entradas())
        std::fprintf(stderr, "%s: %d %s\n", qPrintable(r.rutina), r.numero, qPrintable(r.descripcion));
      state.SkipWithError("the run failed or reported an error");
      return;
    }
  }
  state.counters["contribuyentes"] =
      benchmark::Counter(kContribuyentes, benchmark::Counter::kIsIterationInvariantRate);
  // One row per column stored: the married taxpayers' three, the others' one.
  state.counters["filas"] =
      double(oficina.c.BDTemporal.OpenRecordset("SELECT ClaveRenta FROM Resultados", jet::dbOpenSnapshot).RecordCount());
}

void BM_CalculoDeUnaOficina(benchmark::State& state) { Calcular(state, false); }
BENCHMARK(BM_CalculoDeUnaOficina)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_CalculoDeUnaOficinaEnUnaTransaccion(benchmark::State& state) { Calcular(state, true); }
BENCHMARK(BM_CalculoDeUnaOficinaEnUnaTransaccion)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::Ejecutar<QCoreApplication>(argc, argv); }
