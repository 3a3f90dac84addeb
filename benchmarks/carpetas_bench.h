#pragma once
// The folders of a benchmark run: the workspace's scratch files, the settings (Windows) folder
// and the system folder, all under one folder of the run's own, and the offscreen platform
// unless another is asked for. Called before the application object is made.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace vex::bench {

// The run's own folder, ending in "/"; it goes at exit.
inline QString Carpeta() {
  static QTemporaryDir dir;
  return dir.path() + "/";
}

// The office's size: VEX_BENCH_CONTRIBUYENTES when it names one, else the benchmark's own.
inline int Contribuyentes(int porDefecto) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("VEX_BENCH_CONTRIBUYENTES", &ok);
  return ok && n > 0 ? n : porDefecto;
}

inline void PrepararCarpetas(const QString& carpeta) {
  for (const char* d : {"windows", "sistema"}) QDir().mkpath(carpeta + d);
  qputenv("TMPDIR", QFile::encodeName(carpeta));
  qputenv("VEX_WINDOWS_DIR", QFile::encodeName(carpeta + "windows/"));
  qputenv("VEX_SYSTEM_DIR", QFile::encodeName(carpeta + "sistema/"));
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A benchmark program's main: its folders, the application object of the kind it needs (a
// console one where the code measured must not reach the widgets), the runs, then what it
// must let go of before the application goes.
template <class Aplicacion>
int Ejecutar(int argc, char** argv, void (*alTerminar)() = nullptr) {
  PrepararCarpetas(Carpeta());
  Aplicacion app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (alTerminar) alTerminar();
  return 0;
}

}  // namespace vex::bench
