#pragma once
// A generated office ready for the calculation: the edition's own databases in a folder, filled
// with n taxpayers (tests/support/oficina_generada.h), a temporary database with its result
// tables and a calculation with every module plugged in. Shared by the benchmarks that run or
// read the calculation.
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "tests/support/oficina_generada.h"

namespace vex::bench {

struct Oficina {
  // An office of n taxpayers in the folder (ending in "/"), the grown one; with
  // VEX_BENCH_SOLO_TRABAJO set, only their jobs, interest and spouses, as the first measures had
  // it; with VEX_BENCH_RICA, the rich office (prueba::ClaseOficina::Rica).
  Oficina(int n, const QString& carpeta) {
    QDir().mkpath(carpeta);
    prueba::CopiarPlantillasOficina(QStringLiteral(VEX_CARPETA_EDICION "/"), carpeta);
    c.BDGeneral = ws.OpenDatabase(carpeta + "GEN23.MDB");
    c.BDRenta = ws.OpenDatabase(carpeta + "KWO23.MDB");
    c.BDLegal = ws.OpenDatabase(carpeta + "LEGAL23.MDB", false, true);
    c.BDTemporal = ws.CreateDatabase(carpeta + "TEMP.MDB");
    CrearResultados(c.BDTemporal);
    CrearOtrosResultados(c.BDTemporal);
    InstalarCalculo(c.pasos);
    c.errores = &errores;
    codigos = prueba::LlenarOficina(ws, c.BDGeneral, c.BDRenta, n, Clase()).split(QLatin1Char('|'), Qt::SkipEmptyParts);
  }

  static prueba::ClaseOficina Clase() {
    if (qEnvironmentVariableIsSet("VEX_BENCH_SOLO_TRABAJO")) return prueba::ClaseOficina::SoloTrabajo;
    if (qEnvironmentVariableIsSet("VEX_BENCH_RICA")) return prueba::ClaseOficina::Rica;
    return prueba::ClaseOficina::Crecida;
  }

  // The first n codes, as the run takes them.
  QString Codigos(int n) const { return codigos.mid(0, n).join(QLatin1Char('|')); }

  // Prints what the run reported; true when it reported nothing.
  bool SinErrores() const {
    for (const auto& r : errores.Entradas())
      std::fprintf(stderr, "%s: %d %s\n", qPrintable(r.rutina), r.numero, qPrintable(r.descripcion));
    return errores.Entradas().empty();
  }

  jet::Workspace ws;
  EstadoCalculo e;
  Calculo c{e};
  QStringList codigos;
  // Whatever the run reports makes the benchmark fail.
  RegistroErrores errores;
};

}  // namespace vex::bench
