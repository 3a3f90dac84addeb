#pragma once
// A calculation over databases of the test's own folders: an empty temporary database with the
// result tables and a detail database where each test creates the tables it fills.
#include <gtest/gtest.h>

#include <QFile>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/resultados.h"
#include "platform/jet/dao.h"
#include "tests/calc/core/comun.h"
#include "tests/support/nucleo/carpetas.h"

namespace vex::prueba {

class BaseCalculo : public ConCarpetas {
 protected:
  BaseCalculo() {
    c.BDTemporal = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    c.BDRenta = ws.CreateDatabase(entorno.Raiz() + "RENTA.MDB");
    c.BDLegal = ws.CreateDatabase(entorno.Raiz() + "LEGAL.MDB");
  }

  // The result tables, and the record sets of the run over them.
  void TablasResultados() {
    ASSERT_TRUE(CrearResultados(c.BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(c.BDTemporal));
    c.RsResultados = c.BDTemporal.OpenRecordset("Resultados", jet::dbOpenTable);
    c.RsResultados.SetIndex("Principal");
    c.RsOtrosResultados = c.BDTemporal.OpenRecordset("OtrosResultados", jet::dbOpenTable);
    c.RsOtrosResultados.SetIndex("Principal");
  }

  // The detail database as a copy of the edition's empty template, with the run's member table.
  void DetalleEdicion() {
    const QString ruta = entorno.Raiz() + "KWO23.MDB";
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/_KWO23.MDB"), ruta));
    c.BDRenta = ws.OpenDatabase(ruta);
    c.RsMiembrosUF = c.BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    c.RsMiembrosUF.SetIndex("CodigoPar");
  }

  // The stored row of the key and person, or a closed record set.
  jet::Recordset Fila(const QString& tabla, const QString& codigo, const QString& persona) {
    return c.BDTemporal.OpenRecordset("SELECT * FROM [" + tabla + "] WHERE ClaveRenta = ? AND Persona = ?",
                                      jet::dbOpenSnapshot, 0, {codigo, persona});
  }

  long Cuenta(const QString& sql, const jet::Parametros& p = {}) {
    return c.BDTemporal.OpenRecordset(sql, jet::dbOpenSnapshot, 0, p).RecordCount();
  }

  jet::Workspace ws;  // after the folders, so that it goes first
  EstadoCalculo e;
  Calculo c{e};
};

}  // namespace vex::prueba
