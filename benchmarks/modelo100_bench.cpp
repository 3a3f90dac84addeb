// The model-100 files of an office of 1,000 taxpayers (the calculation benchmark's office,
// calculated once, untimed): the print dialog's generation run over every code as the dialog
// runs it, calculating each code again just before its file (the writers read that code's last
// calculation), and the same code-by-code calculation without the files, whose difference is
// what the writers cost. Any message box the run would show makes the benchmark fail.
// VEX_BENCH_COPIAS names a folder that receives a copy of every file as it is written
// ("1.xml", "2.xml", ...), so that the files of two builds can be compared byte for byte.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <memory>

#include "benchmarks/carpetas_bench.h"
#include "benchmarks/mensajes_bench.h"
#include "benchmarks/oficina_bench.h"
#include "declfiles/generacion.h"
#include "declfiles/modelo100.h"
#include "editions/edicion.h"
#include "shell/globales.h"

using namespace vex;

namespace {

const int kContribuyentes = bench::Contribuyentes(1000);

using bench::SinMensajes;

struct Ficheros {
  Ficheros() : oficina(kContribuyentes, bench::Carpeta() + "oficina/") {
    // The templates where the run looks for them: the program folder's edition folder.
    RutaAplicacion = bench::Carpeta() + "programa/";
    const QString edicion = RutaAplicacion + EdicionActual().Campana() + u'/';
    QDir().mkpath(edicion);
    bool copiadas = true;
    for (const char* f : {"100_Mat", "Renta23.XML"})
      copiadas = QFile::copy(QStringLiteral(VEX_CARPETA_EDICION "/") + f, edicion + f) && copiadas;
    QDir().mkpath(carpeta);
    InstalarModelo100(servicios);
    InstalarServicioMensajes(std::make_unique<SinMensajes>());
    bool ok = false;
    // The register rows as the data entry leaves them: the church assignment the file compares.
    oficina.c.BDGeneral.Execute("UPDATE Contribuyentes SET Iglesia = 'Sí'");
    oficina.ws.BeginTrans();
    CalcularRentas(oficina.c, oficina.Codigos(kContribuyentes), ok, QString());
    oficina.ws.CommitTrans();
    calculada = copiadas && ok && oficina.SinErrores();
  }

  bench::Oficina oficina;
  ServiciosGeneracion servicios;
  const QString carpeta = bench::Carpeta() + "Declaraciones/";
  bool calculada = false;
};

Ficheros& LosFicheros() {
  static Ficheros f;
  return f;
}

// The print dialog's calculation of one code.
bool Recalcular(Ficheros& f, const QString& codigo) {
  bool ok = true;
  CalcularRentas(f.oficina.c, codigo, ok, QString());
  return ok;
}

void BM_FicherosModelo100(benchmark::State& state) {
  Ficheros& f = LosFicheros();
  if (!f.calculada) return state.SkipWithError("the templates are missing or the office's calculation failed");
  ServiciosGeneracion s = f.servicios;
  s.Recalcular = [&f](const QString& codigo) { return Recalcular(f, codigo); };
  const QString copias = qEnvironmentVariable("VEX_BENCH_COPIAS");
  int copiados = 0;
  if (!copias.isEmpty()) {
    QDir().mkpath(copias);
    s.GenerarXMLRenta = [&f, &copiados, copias, escribir = s.GenerarXMLRenta](DeclaracionDebida& d) {
      const std::optional<QString> stem = escribir(d);
      const QString copia = copias + u'/' + QString::number(++copiados) + QStringLiteral(".xml");
      QFile::remove(copia);
      if (stem) QFile::copy(f.carpeta + *stem + QStringLiteral(".xml"), copia);
      return stem;
    };
  }
  const QString codigos = f.oficina.Codigos(kContribuyentes);
  std::size_t escritos = 0;
  for (auto _ : state) {
    const ResultadoGeneracion r = GenerarFicherosDeclaraciones(f.oficina.c, s, codigos, 1, 2, f.carpeta, "15/06/2023");
    if (!r.fallidos.isEmpty() || SinMensajes::mostrados > 0 || !f.oficina.SinErrores()) {
      std::fprintf(stderr, "failed: %s\n", qPrintable(r.fallidos.join(u',')));
      return state.SkipWithError("a code's file could not be written or the run asked something");
    }
    escritos = r.ficheros.size();
  }
  // Every taxpayer's row is due: the joint ones and the single ones.
  if (int(escritos) != kContribuyentes) return state.SkipWithError("not every taxpayer's file was written");
  state.counters["ficheros"] = benchmark::Counter(double(escritos), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FicherosModelo100)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The same codes calculated one by one as the dialog does before each file, without the files.
void BM_CalculoCodigoACodigo(benchmark::State& state) {
  Ficheros& f = LosFicheros();
  if (!f.calculada) return state.SkipWithError("the templates are missing or the office's calculation failed");
  for (auto _ : state)
    for (const QString& codigo : f.oficina.codigos.mid(0, kContribuyentes))
      if (!Recalcular(f, codigo) || !f.oficina.SinErrores()) return state.SkipWithError("a code's calculation failed");
  state.counters["contribuyentes"] = benchmark::Counter(kContribuyentes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CalculoCodigoACodigo)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::Ejecutar<QApplication>(argc, argv); }
