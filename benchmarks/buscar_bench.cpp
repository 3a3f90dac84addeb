// The value search over a generated office of 1,000 taxpayers (the calculation benchmark's: a few
// jobs and bank accounts each, every third married): both databases searched for a value that
// every taxpayer's register row holds and for one that no record holds; and the raw cost of the
// same reading, each table's rows read straight through SQLite as text, joined, put in capitals
// and searched, against which the window's search is judged. The databases are made once,
// untimed, from the edition's templates.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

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

// Made once, before the first run that needs it.
Oficina& LaOficina() {
  static Oficina oficina;
  return oficina;
}

void Buscar_(benchmark::State& state, const QString& valor, int esperadas) {
  LaOficina();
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

// The tables the window searches, by database file.
std::vector<std::pair<QString, QStringList>> TablasBuscadas() {
  std::vector<std::pair<QString, QStringList>> r;
  for (jet::Database* db : {&BDGeneral, &BDRenta}) {
    QStringList tablas;
    for (const jet::TableDef& t : db->TableDefs())
      if (t.Attributes() == 0 && Buscar::FicheroAceptado(t.Name())) tablas << t.Name();
    r.emplace_back(db->Name(), tablas);
  }
  return r;
}

// The same tables read through SQLite alone: every column's text, joined by "|", in capitals,
// searched for the value.
void BM_ConsultaEnBruto(benchmark::State& state) {
  LaOficina();
  const auto tablas = TablasBuscadas();
  const std::string valor = "NADIE TIENE ESTO";
  std::size_t filas = 0, halladas = 0;
  for (auto _ : state) {
    filas = halladas = 0;
    for (const auto& [fichero, nombres] : tablas) {
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(QFile::encodeName(fichero).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return state.SkipWithError("cannot open the database");
      for (const QString& t : nombres) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + t.toUtf8() + "\"";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) continue;
        const int columnas = sqlite3_column_count(st);
        std::string texto;
        while (sqlite3_step(st) == SQLITE_ROW) {
          texto.clear();
          for (int i = 0; i < columnas; ++i) {
            if (const auto* v = sqlite3_column_text(st, i)) texto.append(reinterpret_cast<const char*>(v));
            texto += '|';
          }
          std::transform(texto.begin(), texto.end(), texto.begin(), [](unsigned char c) { return char(std::toupper(c)); });
          ++filas;
          if (texto.find(valor) != std::string::npos) ++halladas;
        }
        sqlite3_finalize(st);
      }
      sqlite3_close(db);
    }
  }
  if (halladas) state.SkipWithError("the value no record holds was found");
  state.counters["filas"] = double(filas);
}
BENCHMARK(BM_ConsultaEnBruto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::Ejecutar<QApplication>(argc, argv); }
