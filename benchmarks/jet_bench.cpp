// The databases at the sizes the program meets: 10,000 detail rows inserted in one
// transaction, read back by taxpayer code through dynasets, and Seek on a register of
// 10,000 taxpayers.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "platform/jet/dao.h"

using namespace vex::jet;

namespace {

constexpr int kFilas = 10000;
constexpr int kCodigos = 1000;

QString Codigo(int i) { return QStringLiteral("%1").arg(i, 9, 10, QChar('0')); }

QString Carpeta() {
  static QTemporaryDir dir;
  return dir.path() + "/";
}

int siguiente = 0;

// A detail database with the shape of an income table.
Database Detalle(Workspace& ws) {
  Database db = ws.CreateDatabase(Carpeta() + QStringLiteral("KWO%1.MDB").arg(++siguiente), QString(dbLangGeneral) + ";pwd=clave");
  db.Execute("CREATE TABLE [Rendimientos Trabajo] (Codigo TEXT(9), Contador COUNTER, Perceptor TEXT(15), "
             "EntidadPagadora TEXT(50), Calcular TEXT(2), Dinerarias CURRENCY, Retenciones CURRENCY, Fecha DATETIME)");
  db.Execute("CREATE INDEX [Principal] ON [Rendimientos Trabajo] (Codigo, Contador) With Primary;");
  return db;
}

void Llenar(Workspace& ws, Database& db) {
  ws.BeginTrans();
  Recordset rs = db.OpenRecordset("Rendimientos Trabajo", dbOpenTable);
  for (int i = 0; i < kFilas; ++i) {
    rs.AddNew();
    rs.SetField("Codigo", Codigo(i % kCodigos));
    rs.SetField("Perceptor", "D-Declarante");
    rs.SetField("EntidadPagadora", "Entidad pagadora de prueba");
    rs.SetField("Calcular", "Sí");
    rs.SetField("Dinerarias", vex::Currency::DesdeCentimos(123456 + i));
    rs.SetField("Retenciones", vex::Currency::DesdeCentimos(2345));
    rs.SetField("Fecha", QDate(2022, 1 + i % 12, 1));
    rs.Update();
  }
  ws.CommitTrans();
}

void BM_InsertarDetalleEnUnaTransaccion(benchmark::State& state) {
  Workspace ws;
  for (auto _ : state) {
    state.PauseTiming();
    Database db = Detalle(ws);
    state.ResumeTiming();
    Llenar(ws, db);
    state.PauseTiming();
    db.Close();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFilas);
}
BENCHMARK(BM_InsertarDetalleEnUnaTransaccion)->Unit(benchmark::kMillisecond);

void BM_LeerPorCodigoConDynaset(benchmark::State& state) {
  Workspace ws;
  Database db = Detalle(ws);
  Llenar(ws, db);
  int i = 0;
  vex::Currency total;
  for (auto _ : state) {
    Recordset rs = db.OpenRecordset("Select * from [Rendimientos Trabajo] where Codigo=? and Calcular='Sí'", dbOpenDynaset,
                                    0, {Codigo(i++ % kCodigos)});
    if (!rs.Eof()) {
      rs.MoveLast();
      rs.MoveFirst();
    }
    for (; !rs.Eof(); rs.MoveNext()) total += rs["Dinerarias"].AsCurrency();
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * (kFilas / kCodigos));
}
BENCHMARK(BM_LeerPorCodigoConDynaset)->Unit(benchmark::kMicrosecond);

void BM_SeekEnElRegistro(benchmark::State& state) {
  Workspace ws;
  Database db = ws.CreateDatabase(Carpeta() + QStringLiteral("GEN%1.MDB").arg(++siguiente), QString(dbLangGeneral) + ";pwd=clave");
  db.Execute("CREATE TABLE Contribuyentes (Codigo TEXT(9), Nif TEXT(9), Apellido1 TEXT(50), Nombre TEXT(20), Apl2 BYTE)");
  db.Execute("CREATE INDEX [Principal] ON [Contribuyentes] (Codigo) With Primary;");
  ws.BeginTrans();
  for (int i = 0; i < kFilas; ++i)
    db.Execute("INSERT INTO Contribuyentes VALUES (?, ?, ?, ?, 1)", {Codigo(i), QStringLiteral("%1X").arg(i, 8, 10, QChar('0')),
                                                                      QStringLiteral("Apellido %1").arg(i), "Nombre"});
  ws.CommitTrans();
  Recordset rs = db.OpenRecordset("Contribuyentes", dbOpenTable);
  rs.SetIndex("Principal");
  std::uint32_t semilla = 12345;
  qsizetype letras = 0;
  for (auto _ : state) {
    semilla = semilla * 1103515245u + 12345u;
    rs.Seek("=", {Codigo(int(semilla % kFilas))});
    if (rs.NoMatch()) state.SkipWithError("not found");
    letras += rs["Apellido1"].AsString().size();
  }
  benchmark::DoNotOptimize(letras);
}
BENCHMARK(BM_SeekEnElRegistro)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The workspace keeps its scratch file in the temporary folder: one of this run's own.
  qputenv("TMPDIR", QFile::encodeName(Carpeta()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
