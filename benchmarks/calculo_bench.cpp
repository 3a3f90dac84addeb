// An office's whole calculation: 1,000 taxpayers of the edition's own databases (a few jobs and
// bank accounts each, every third married and filing jointly) computed by one batch run with
// every module plugged in and every result stored. The databases are made once, untimed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#include "benchmarks/carpetas_bench.h"
#include "benchmarks/oficina_bench.h"
#include "benchmarks/volcado_bench.h"
#include "calc/core/rentas.h"
#include "platform/jet/dao.h"

using namespace vex;

namespace {

// VEX_BENCH_CONTRIBUYENTES gives a smaller office for a quick run.
const int kContribuyentes = bench::Contribuyentes(1000);
QString Carpeta() { return bench::Carpeta(); }

using bench::Oficina;

Oficina* hecha = nullptr;

Oficina& LaOficina() {
  static Oficina oficina(kContribuyentes, Carpeta());  // made once, before the first timed run
  hecha = &oficina;
  return oficina;
}

// The resident memory of the process, in kB.
double MemoriaResidente() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& linea : f.readAll().split('\n'))
    if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toDouble();
  return 0;
}

bool Ejecutar(benchmark::State& state, Oficina& oficina, const QString& codigos, bool enUnaTransaccion) {
  bool ok = false;
  if (enUnaTransaccion) oficina.ws.BeginTrans();
  CalcularRentas(oficina.c, codigos, ok, QStringLiteral("E"));
  if (enUnaTransaccion) oficina.ws.CommitTrans();
  if (oficina.SinErrores() && ok) return true;
  state.SkipWithError("the run failed or reported an error");
  return false;
}

// The run as the program makes it (its taxpayers committed in groups); with enUnaTransaccion the
// whole run is one transaction of the workspace, which shows what those commits cost. Each timed
// run calculates again over the results the run before stored, as an office's later runs do
// (a first, untimed run stores them); with sinResultados they are deleted, untimed, before each
// run, as for an office's first calculation.
void Calcular(benchmark::State& state, bool enUnaTransaccion, bool sinResultados = false) {
  Oficina& oficina = LaOficina();
  const QString codigos = oficina.Codigos(kContribuyentes);
  if (!sinResultados && !Ejecutar(state, oficina, codigos, false)) return;
  for (auto _ : state) {
    if (sinResultados) {
      state.PauseTiming();
      oficina.c.BDTemporal.Execute(QStringLiteral("DELETE * FROM [Resultados]"));
      state.ResumeTiming();
    }
    if (!Ejecutar(state, oficina, codigos, enUnaTransaccion)) return;
  }
  state.counters["contribuyentes"] =
      benchmark::Counter(kContribuyentes, benchmark::Counter::kIsIterationInvariantRate);
  // One row per column stored: the married taxpayers' three, the others' one.
  state.counters["filas"] =
      double(oficina.c.BDTemporal.OpenRecordset("SELECT ClaveRenta FROM Resultados", jet::dbOpenSnapshot).RecordCount());
}

void BM_CalculoDeUnaOficina(benchmark::State& state) { Calcular(state, false); }
BENCHMARK(BM_CalculoDeUnaOficina)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// A later run that stores nothing: what the calculation itself costs, without the deletion and
// storage of results and sheets.
void BM_CalculoSinGuardar(benchmark::State& state) {
  Oficina& oficina = LaOficina();
  const QString codigos = oficina.Codigos(kContribuyentes);
  if (!Ejecutar(state, oficina, codigos, false)) return;
  oficina.c.sinGuardar = true;
  for (auto _ : state)
    if (!Ejecutar(state, oficina, codigos, false)) break;
  oficina.c.sinGuardar = false;
  state.counters["contribuyentes"] =
      benchmark::Counter(kContribuyentes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CalculoSinGuardar)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_CalculoDeUnaOficinaEnUnaTransaccion(benchmark::State& state) { Calcular(state, true); }
BENCHMARK(BM_CalculoDeUnaOficinaEnUnaTransaccion)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_PrimerCalculoDeUnaOficina(benchmark::State& state) { Calcular(state, false, true); }
BENCHMARK(BM_PrimerCalculoDeUnaOficina)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// The run as the program makes it over the first 250, 1,000 and 4,000 taxpayers of an office of
// 4,000 (VEX_BENCH_CONTRIBUYENTES caps the office for a quick run): the time per taxpayer and
// the memory should not grow with the office. "memoria_kB" is the resident memory after the
// run, "crecimiento_kB" what the timed run added to it per taxpayer (an untimed run of the same
// taxpayers before it stores their results and prepares the statements).
void BM_CalculoPorTamano(benchmark::State& state) {
  static Oficina oficina(std::min(4000, bench::Contribuyentes(4000)), Carpeta() + "tamano/");
  const int n = std::min(int(state.range(0)), int(oficina.codigos.size()));
  const QString codigos = oficina.Codigos(n);
  // Untimed, so that the timed run calculates again over stored results as the others do.
  if (!Ejecutar(state, oficina, codigos, false)) return;
  const double antes = MemoriaResidente();
  for (auto _ : state)
    if (!Ejecutar(state, oficina, codigos, false)) return;
  const double despues = MemoriaResidente();
  state.counters["contribuyentes"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
  // Seconds of the run per taxpayer.
  state.counters["por_contribuyente"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["memoria_kB"] = despues;
  state.counters["crecimiento_kB"] = (despues - antes) / n;
}
BENCHMARK(BM_CalculoPorTamano)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// VEX_BENCH_VOLCADO names a file that receives the office's stored results as the last run left
// them (bench::VolcarResultados), so that two builds' results can be compared.
void Volcar() {
  const QString fichero = qEnvironmentVariable("VEX_BENCH_VOLCADO");
  if (fichero.isEmpty() || !hecha) return;
  // A later run over the results the benchmarks left, as an office's later runs store them.
  bool ok = false;
  CalcularRentas(hecha->c, hecha->Codigos(kContribuyentes), ok, QStringLiteral("E"));
  if (!ok || !hecha->SinErrores()) std::fprintf(stderr, "the run before the results' copy failed\n");
  if (!bench::VolcarResultados(hecha->c.BDTemporal, fichero)) std::fprintf(stderr, "cannot write %s\n", qPrintable(fichero));
}

}  // namespace

int main(int argc, char** argv) { return bench::Ejecutar<QCoreApplication>(argc, argv, Volcar); }
