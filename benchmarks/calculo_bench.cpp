// An office's whole calculation: 1,000 taxpayers of the edition's own databases (a few jobs and
// bank accounts each, every third married and filing jointly) computed by one batch run with
// every module plugged in and every result stored. The databases are made once, untimed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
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

using namespace vex;

namespace {

// VEX_BENCH_CONTRIBUYENTES gives a smaller office for a quick run.
const int kContribuyentes = [] {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("VEX_BENCH_CONTRIBUYENTES", &ok);
  return ok && n > 0 ? n : 1000;
}();
// Communities with a scale of their own and the general one.
constexpr const char* kComunidades[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09",
                                        "10", "11", "12", "13", "16", "17"};

QString Carpeta() {
  static QTemporaryDir dir;
  return dir.path() + "/";
}

Currency Euros(int centimos) { return Currency::DesdeCentimos(centimos); }

struct Oficina {
  Oficina() {
    for (const char* f : {"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"})
      QFile::copy(QStringLiteral(VEX_CARPETA_EDICION "/") + f, Carpeta() + QString::fromLatin1(f + 1));
    c.BDGeneral = ws.OpenDatabase(Carpeta() + "GEN23.MDB");
    c.BDRenta = ws.OpenDatabase(Carpeta() + "KWO23.MDB");
    c.BDLegal = ws.OpenDatabase(Carpeta() + "LEGAL23.MDB", false, true);
    c.BDTemporal = ws.CreateDatabase(Carpeta() + "TEMP.MDB");
    CrearResultados(c.BDTemporal);
    CrearOtrosResultados(c.BDTemporal);
    InstalarCalculo(c.pasos);
    c.errores = &errores;
    Llenar();
  }

  void Llenar() {
    QStringList lista;
    ws.BeginTrans();
    for (int i = 1; i <= kContribuyentes; ++i) {
      const QString codigo = QStringLiteral("%1").arg(i, 6, 10, QChar('0'));
      lista << codigo;
      const bool casado = i % 3 == 0;
      c.BDGeneral.Execute(
          "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, "
          "EstadoCivil, Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, BancoEntidad2) "
          "VALUES (?, '11111111H', ?, ?, ?, ?, 0, 'No', 'No', '2100')",
          {codigo, QDate(1940 + i % 60, 1 + i % 12, 1 + i % 28),
           QString::fromLatin1(kComunidades[i % std::size(kComunidades)]),
           QString(casado ? "C-Conjunta" : "I-Individual"), QString(casado ? "C-Casado" : "S-Soltero")});
      if (casado)
        c.BDRenta.Execute(
            "INSERT INTO MiembrosUF (Codigo, Nif, Parentesco, FechaNacimiento, Discapacidad, Calcular, "
            "MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales) "
            "VALUES (?, '22222222J', 'Cónyuge', ?, 0, 'Sí', 'No', 'No', 0)",
            {codigo, QDate(1945 + i % 55, 1 + i % 12, 1)});
      const auto trabajo = [&](const char* perceptor, int ingresos) {
        c.BDRenta.Execute(
            "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
            "ClasesPasivas, Calcular) VALUES (?, ?, ?, ?, ?, '1-No aplica', 'Sí')",
            {codigo, QString(perceptor), Euros(ingresos), Euros(ingresos / 100 * 635 / 100),
             Euros(ingresos / 100 * 15)});
      };
      const auto intereses = [&](const char* perceptor, int ingresos) {
        c.BDRenta.Execute(
            "INSERT INTO [Capital Mobiliario] (Codigo, ClaseActivoRenta, Perceptor1, Perceptor2, Titular, "
            "IngresosIntegros, Retencion, Calcular) VALUES (?, '1-Intereses de cuentas y depósitos', ?, '.', "
            "'P-Propietario', ?, ?, 'Sí')",
            {codigo, QString(perceptor), Euros(ingresos), Euros(ingresos / 100 * 19)});
      };
      for (int j = 0; j <= i % 3; ++j) trabajo("D-Declarante", 900000 + 137 * i + 500000 * j);
      for (int j = 0; j <= i % 2; ++j) intereses("D-Declarante", 2500 + 91 * i + 10000 * j);
      if (casado) {
        trabajo("C-Cónyuge", 1200000 + 53 * i);
        intereses("C-Cónyuge", 40000 + 17 * i);
      }
    }
    ws.CommitTrans();
    codigos = lista.join(QLatin1Char('|'));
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

// The run as the program makes it; with enUnaTransaccion the whole run is one transaction of
// the workspace, which shows what the commit of every single write costs.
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

int main(int argc, char** argv) {
  bench::PrepararCarpetas(Carpeta());
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
