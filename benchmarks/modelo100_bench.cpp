// The model-100 files of an office of 1,000 taxpayers (the calculation benchmark's office,
// calculated once, untimed): the print dialog's generation run over every code as the dialog
// runs it, calculating each code again just before its file (the writers read that code's last
// calculation), and the same code-by-code calculation without the files, whose difference is
// what the writers cost; and the model-714 files of an office of the same size whose taxpayers
// keep "Forzar impresión patrimonio" (each one's wealth-tax file beside his model-100 file).
// Any message box the run would show makes the benchmark fail. VEX_BENCH_COPIAS names a folder
// that receives a copy of every file as it is written ("1.xml", "2.xml", ..., "714-1.714", ...),
// so that the files of two builds can be compared byte for byte.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <memory>

#include "benchmarks/carpetas_bench.h"
#include "benchmarks/mensajes_bench.h"
#include "benchmarks/oficina_bench.h"
#include "declfiles/generacion.h"
#include "declfiles/modelo100.h"
#include "declfiles/modelo714.h"
#include "editions/edicion.h"
#include "shell/globales.h"

using namespace vex;

namespace {

const int kContribuyentes = bench::Contribuyentes(1000);

using bench::SinMensajes;

struct Ficheros {
  // With patrimonio, every taxpayer keeps "Forzar impresión patrimonio" and the model-714 writer
  // is plugged in too.
  explicit Ficheros(bool patrimonio = false)
      : oficina(kContribuyentes, bench::Carpeta() + (patrimonio ? "oficina714/" : "oficina/")),
        carpeta(bench::Carpeta() + (patrimonio ? "Declaraciones714/" : "Declaraciones/")) {
    // The templates where the run looks for them: the program folder's edition folder.
    RutaAplicacion = bench::Carpeta() + "programa/";
    const QString edicion = RutaAplicacion + EdicionActual().Campana() + u'/';
    QDir().mkpath(edicion);
    bool copiadas = true;
    for (const char* f : {"100_Mat", "714_pdf", "Renta23.XML"})
      if (!QFile::exists(edicion + f))
        copiadas = QFile::copy(QStringLiteral(VEX_CARPETA_EDICION "/") + f, edicion + f) && copiadas;
    QDir().mkpath(carpeta);
    InstalarModelo100(servicios);
    if (patrimonio) InstalarModelo714(servicios);
    InstalarServicioMensajes(std::make_unique<SinMensajes>());
    bool ok = false;
    // The register rows as the data entry leaves them: the church assignment the file compares.
    oficina.c.BDGeneral.Execute("UPDATE Contribuyentes SET Iglesia = 'Sí'");
    if (patrimonio) oficina.c.BDGeneral.Execute("UPDATE Contribuyentes SET ForzarImprimirPatrimonio = 'Sí'");
    oficina.ws.BeginTrans();
    CalcularRentas(oficina.c, oficina.Codigos(kContribuyentes), ok, QString());
    oficina.ws.CommitTrans();
    calculada = copiadas && ok && oficina.SinErrores();
  }

  bench::Oficina oficina;
  ServiciosGeneracion servicios;
  const QString carpeta;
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

// The writer wrapped so that each file it writes is copied into the folder as "<prefijo><n><extension>".
using Escritor = std::function<std::optional<QString>(DeclaracionDebida&)>;
Escritor Copiando(const Ficheros& f, Escritor escribir, const QString& copias, const QString& prefijo,
                  const QString& extension, int& copiados) {
  return [&f, &copiados, copias, prefijo, extension, escribir = std::move(escribir)](DeclaracionDebida& d) {
    const std::optional<QString> stem = escribir(d);
    const QString copia = copias + u'/' + prefijo + QString::number(++copiados) + extension;
    QFile::remove(copia);
    if (stem) QFile::copy(f.carpeta + *stem + extension, copia);
    return stem;
  };
}

// The generation run over every code; false (the benchmark skipped) when a file failed.
bool Generar(benchmark::State& state, Ficheros& f, const ServiciosGeneracion& s, std::size_t& escritos) {
  const ResultadoGeneracion r =
      GenerarFicherosDeclaraciones(f.oficina.c, s, f.oficina.Codigos(kContribuyentes), 1, 2, f.carpeta, "15/06/2023");
  if (!r.fallidos.isEmpty() || SinMensajes::mostrados > 0 || !f.oficina.SinErrores()) {
    std::fprintf(stderr, "failed: %s\n", qPrintable(r.fallidos.join(u',')));
    state.SkipWithError("a code's file could not be written or the run asked something");
    return false;
  }
  escritos = r.ficheros.size();
  return true;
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
    s.GenerarXMLRenta = Copiando(f, s.GenerarXMLRenta, copias, QString(), QStringLiteral(".xml"), copiados);
  }
  std::size_t escritos = 0;
  for (auto _ : state)
    if (!Generar(state, f, s, escritos)) return;
  // Every taxpayer's row is due: the joint ones and the single ones.
  if (int(escritos) != kContribuyentes) return state.SkipWithError("not every taxpayer's file was written");
  state.counters["ficheros"] = benchmark::Counter(double(escritos), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FicherosModelo100)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The model-100 and model-714 files of an office whose taxpayers all keep "Forzar impresión
// patrimonio": a model-714 file for each person whose return shows wealth.
// "segundos_714" is the part of the run inside the model-714 writer.
void BM_FicherosModelo714(benchmark::State& state) {
  static Ficheros f(true);
  if (!f.calculada) return state.SkipWithError("the templates are missing or the office's calculation failed");
  ServiciosGeneracion s = f.servicios;
  s.Recalcular = [](const QString& codigo) { return Recalcular(f, codigo); };
  const QString copias = qEnvironmentVariable("VEX_BENCH_COPIAS");
  int copiados100 = 0, copiados714 = 0;
  if (!copias.isEmpty()) {
    QDir().mkpath(copias);
    s.GenerarXMLRenta = Copiando(f, s.GenerarXMLRenta, copias, QStringLiteral("714-"), QStringLiteral(".xml"), copiados100);
    s.GenerarFichero714 = Copiando(f, s.GenerarFichero714, copias, QStringLiteral("714-"), QStringLiteral(".714"), copiados714);
  }
  std::chrono::steady_clock::duration en714{};
  int ficheros714 = 0;
  s.GenerarFichero714 = [&en714, &ficheros714, escribir = s.GenerarFichero714](DeclaracionDebida& d) {
    const auto inicio = std::chrono::steady_clock::now();
    std::optional<QString> stem = escribir(d);
    en714 += std::chrono::steady_clock::now() - inicio;
    if (stem) ++ficheros714;
    return stem;
  };
  std::size_t escritos = 0;
  for (auto _ : state) {
    ficheros714 = 0;
    if (!Generar(state, f, s, escritos)) return;
  }
  // A failed file already stops the run; the due ones are those of the taxpayers with wealth.
  if (ficheros714 == 0) return state.SkipWithError("no model-714 file was written");
  state.counters["ficheros"] = benchmark::Counter(double(escritos), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ficheros_714"] = double(ficheros714);
  state.counters["segundos_714"] =
      std::chrono::duration<double>(en714).count() / double(state.iterations());
}
BENCHMARK(BM_FicherosModelo714)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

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
