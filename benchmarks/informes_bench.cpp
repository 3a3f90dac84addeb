// The taxpayer listing of a register of 5,000 generated taxpayers printed to a PDF file: the
// listing's statement read into the report's rows, the layout of its pages, and the whole
// listing from the statement to the finished file. The register is made once, untimed, from
// the edition's template; VEX_BENCH_CONTRIBUYENTES sets another size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "benchmarks/carpetas_bench.h"
#include "platform/jet/dao.h"
#include "platform/print/impresora.h"
#include "platform/print/informe.h"
#include "results/informes.h"
#include "results/limites_cod.h"
#include "results/listados.h"
#include "shell/bases_datos.h"

using namespace vex;

namespace {

int Contribuyentes() { return bench::Contribuyentes(5000); }

QString Carpeta() { return bench::Carpeta(); }

// Every taxpayer of the application, ordered by first surname.
const QString kRespuesta = LimiteRelleno({}) + u',' + LimiteRelleno(QStringLiteral("ZZZZZZZZZ")) + QStringLiteral(",Apellido1");

struct Registro {
  Registro() {
    QFile::copy(QStringLiteral(VEX_CARPETA_EDICION "/_GEN23.MDB"), Carpeta() + "GEN23.MDB");
    BDGeneral = ws.OpenDatabase(Carpeta() + "GEN23.MDB");
    ws.BeginTrans();
    for (int i = 1; i <= Contribuyentes(); ++i)
      BDGeneral.Execute(
          "INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apellido2, Nombre, Domicilio, Numero, CodigoPostal, "
          "Poblacion, Telefono, Movil, Apl2) VALUES (?, ?, ?, 'LOPEZ', 'ANA MARIA', 'CALLE MAYOR', ?, '42001', "
          "'SORIA', '975000000', '600000000', 1)",
          {QStringLiteral("%1").arg(i, 6, 10, QChar('0')), QStringLiteral("%1H").arg(i * 7919 % 100000000, 8, 10, QChar('0')),
           QStringLiteral("APELLIDO%1").arg(i * 31 % 997), QString::number(i % 200)});
    ws.CommitTrans();
    ImpresoraPrograma().setOutputFormat(QPrinter::PdfFormat);
    ImpresoraPrograma().setOutputFileName(Carpeta() + "listado.pdf");
  }
  jet::Workspace ws;
};

Registro& ElRegistro() {
  static Registro r;
  return r;
}

void BM_DatosListado(benchmark::State& state) {
  ElRegistro();
  int filas = 0;
  for (auto _ : state) filas = DatosContribuyentes(kRespuesta).Filas();
  if (filas != Contribuyentes()) state.SkipWithError("not every taxpayer was read");
  state.counters["filas"] = filas;
}
BENCHMARK(BM_DatosListado)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaquetacionListado(benchmark::State& state) {
  ElRegistro();
  const TablaInforme datos = DatosContribuyentes(kRespuesta);
  const Informe informe = InformeContribuyentes();
  int paginas = 0;
  for (auto _ : state) paginas = Maquetacion(informe, datos, ImprimibleTwips(ImpresoraPrograma())).Paginas();
  state.counters["paginas"] = paginas;
}
BENCHMARK(BM_MaquetacionListado)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListadoAPdf(benchmark::State& state) {
  ElRegistro();
  for (auto _ : state) {
    const TablaInforme datos = DatosContribuyentes(kRespuesta);
    Informe informe = InformeContribuyentes();
    ImprimirInforme(informe, datos, false);
  }
  state.counters["bytes"] = double(QFile(Carpeta() + "listado.pdf").size());
}
BENCHMARK(BM_ListadoAPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench::Ejecutar<QApplication>(argc, argv, [] {
    deKwo().CerrarTodos();
    BDGeneral = jet::Database();
  });
}
