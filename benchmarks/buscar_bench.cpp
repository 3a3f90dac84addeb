// The value search over a generated office of 1,000 taxpayers (the calculation benchmark's: a few
// jobs and bank accounts each, every third married): both databases searched for a value that
// every taxpayer's register row holds and for one that no record holds. The databases are made
// once, untimed, from the edition's templates.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include "benchmarks/carpetas_bench.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/buscar.h"
#include "tests/support/oficina_generada.h"

using namespace vex;

namespace {

const int kContribuyentes = bench::Contribuyentes(1000);

QString Carpeta() { return bench::Carpeta(); }

struct Oficina {
  Oficina() {
    prueba::CopiarPlantillasOficina(QStringLiteral(VEX_CARPETA_EDICION "/"), Carpeta());
    BDGeneral = ws.OpenDatabase(Carpeta() + "GEN23.MDB");
    BDRenta = ws.OpenDatabase(Carpeta() + "KWO23.MDB");
    prueba::LlenarOficina(ws, BDGeneral, BDRenta, kContribuyentes);
  }
  // The program's globals let go of the workspace before it goes.
  ~Oficina() {
    for (jet::Database* db : {&BDGeneral, &BDRenta}) {
      db->Close();
      *db = jet::Database();
    }
  }
  jet::Workspace ws;
};

void Buscar_(benchmark::State& state, const QString& valor, int esperadas) {
  static Oficina oficina;
  Buscar ventana;
  auto* lista = ventana.findChild<QListWidget*>(QStringLiteral("LsRes"));
  for (auto _ : state) {
    lista->clear();
    ventana.BuscarValor(BDGeneral, valor);
    ventana.BuscarValor(BDRenta, valor);
  }
  if (lista->count() < esperadas) state.SkipWithError("fewer hits than the office holds");
  state.counters["lineas"] = double(lista->count());
}

void BM_BuscarUnValorDeCadaContribuyente(benchmark::State& state) {
  Buscar_(state, QStringLiteral("11111111H"), kContribuyentes);
}
BENCHMARK(BM_BuscarUnValorDeCadaContribuyente)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuscarUnValorQueNoEsta(benchmark::State& state) { Buscar_(state, QStringLiteral("NADIE TIENE ESTO"), 0); }
BENCHMARK(BM_BuscarUnValorQueNoEsta)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::Ejecutar<QApplication>(argc, argv); }
