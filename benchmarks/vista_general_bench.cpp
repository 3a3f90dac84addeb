// The general view of an office of 1,000 taxpayers of this application (and 100 of another one
// only), each with rows in several sections (1–3 jobs, 1–2 interest rows, a spouse every third,
// a property every fifth, a regional deduction every fourth in its community's table): the
// view's query opened by each of its sort columns, and its rows read into the grid's model. The
// databases are made once, untimed, from the edition's templates.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "benchmarks/carpetas_bench.h"
#include "entry/register/modelo_filas.h"
#include "entry/register/vista_general.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"

using namespace vex;

namespace {

constexpr int kContribuyentes = 1000;
constexpr int kDeOtraAplicacion = 100;

QString Carpeta() { return bench::Carpeta(); }

struct Oficina {
  Oficina() {
    for (const char* f : {"_GEN23.MDB", "_KWO23.MDB"})
      QFile::copy(QStringLiteral(VEX_CARPETA_EDICION "/") + f, Carpeta() + QString::fromLatin1(f + 1));
    general = ws.OpenDatabase(Carpeta() + "GEN23.MDB");
    renta = ws.OpenDatabase(Carpeta() + "KWO23.MDB");
    AtacharFichero("Contribuyentes", {}, Carpeta() + "GEN23.MDB", renta);
    ws.BeginTrans();
    for (int i = 1; i <= kContribuyentes + kDeOtraAplicacion; ++i) {
      const QString codigo = QStringLiteral("%1").arg(i, 6, 10, QChar('0'));
      const QString comunidad = QStringLiteral("%1").arg(1 + i % 17, 2, 10, QChar('0'));
      general.Execute("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apellido2, Nombre, ComunidadAutonoma, Apl2) "
                      "VALUES (?, ?, ?, 'LOPEZ', 'ANA', ?, ?)",
                      {codigo, QStringLiteral("%1H").arg(i * 7919 % 100000000, 8, 10, QChar('0')),
                       QStringLiteral("APELLIDO%1").arg(i * 31 % 997), comunidad, i <= kContribuyentes ? 1 : 0});
      for (int j = 0; j <= i % 3; ++j)
        renta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos) VALUES (?, 'D-Declarante', 1000)",
                      {codigo});
      for (int j = 0; j <= i % 2; ++j)
        renta.Execute("INSERT INTO [Capital Mobiliario] (Codigo, Perceptor1, IngresosIntegros) VALUES (?, 'D-Declarante', 10)",
                      {codigo});
      if (i % 3 == 0) renta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco) VALUES (?, 'Cónyuge')", {codigo});
      if (i % 5 == 0) renta.Execute("INSERT INTO [Capital Inmobiliario] (Codigo, TipoInmueble) VALUES (?, 'VA')", {codigo});
      if (i % 4 == 0) renta.Execute("INSERT INTO [Autonomicas" + comunidad + "] (Codigo, Descripcion) VALUES (?, 'x')", {codigo});
    }
    ws.CommitTrans();
  }
  jet::Workspace ws;
  jet::Database general, renta;
};

Oficina& LaOficina() {
  static Oficina oficina;
  return oficina;
}

// The query by sort column 0 (code), 1 (NIF) or 2 (first surname): a snapshot holds every row
// once opened.
void BM_ConsultaVistaGeneral(benchmark::State& state) {
  Oficina& o = LaOficina();
  const QString sql = ConsultaVistaGeneral(int(state.range(0)));
  long filas = 0;
  for (auto _ : state) filas = o.renta.OpenRecordset(sql, jet::dbOpenSnapshot).RecordCount();
  if (filas != kContribuyentes) state.SkipWithError("not every taxpayer of the application was listed");
  state.counters["filas"] = double(filas);
}
BENCHMARK(BM_ConsultaVistaGeneral)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The opened rows read into the grid's model, as display texts.
void BM_ModeloVistaGeneral(benchmark::State& state) {
  Oficina& o = LaOficina();
  jet::Recordset rs = o.renta.OpenRecordset(ConsultaVistaGeneral(0), jet::dbOpenSnapshot);
  QList<ColumnaModelo> columnas{
      {"Codigo", "Código", Qt::AlignLeft, {}}, {"Nif", "N.I.F.", Qt::AlignLeft, {}}, {"Nombre", "Apellidos y Nombre", Qt::AlignLeft, {}}};
  for (int s = 0; s < 14; ++s) columnas.append({QStringLiteral("C%1").arg(s), QString::number(s), Qt::AlignHCenter, {}});
  ModeloFilas modelo;
  for (auto _ : state) modelo.Cargar(rs, columnas);
  state.counters["filas"] = double(modelo.rowCount());
}
BENCHMARK(BM_ModeloVistaGeneral)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::Ejecutar<QApplication>(argc, argv); }
