#include "calc/core/tablas_calculo.h"

#include <gtest/gtest.h>

#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

class TablasCalculo : public BaseCalculo {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CrearResultados(c.BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(c.BDTemporal));
    c.BDGeneral = ws.CreateDatabase(entorno.Raiz() + "GENERAL.MDB");
    Tabla(c.BDGeneral, "Contribuyentes");
    Tabla(c.BDLegal, "LegalRenta");
    for (const char* t : {"Capital Inmobiliario", "Capital Mobiliario", "Transparencia Fiscal", "Actividades Directas",
                          "Actividades Estimacion Objetiva", "Actividades Agrarias", "Ganancias Patrimoniales",
                          "Deducciones Cuota", "Datos Patrimoniales", "Reducciones Base", "Rendimientos Trabajo"})
      Tabla(c.BDRenta, t);
    Tabla(c.BDRenta, "MiembrosUF");
    c.BDRenta.Execute("CREATE INDEX CodigoPar ON MiembrosUF (Codigo, Contador)");
  }
  static void Tabla(jet::Database& db, const QString& nombre) {
    db.Execute("CREATE TABLE [" + nombre + "] (Codigo TEXT(9), Contador LONG)");
    db.Execute("CREATE INDEX Principal ON [" + nombre + "] (Codigo, Contador) WITH PRIMARY");
  }
};

TEST_F(TablasCalculo, OpensEveryEntryButTheFreeOnes) {
  Tabla(c.BDRenta, "Importes Pendientes");
  ASSERT_TRUE(AbrirTablasCalculo(c));
  for (int i = 0; i < 22; ++i) {
    const bool libre = i == 15 || i == 16 || i == 17 || i == 19;
    EXPECT_EQ(c.TablasCalculo[i].IsOpen(), !libre) << i;
  }
  EXPECT_EQ(c.TablasCalculo[1].Index(), "CodigoPar");
  EXPECT_EQ(c.TablasCalculo[2].Index(), "Principal");
  EXPECT_TRUE(c.TablasCalculo[0].Updatable());
  EXPECT_FALSE(c.TablasCalculo[13].Updatable());
  EXPECT_TRUE(c.TablasCalculo[21].Updatable());
  // A second call starts from a fresh array.
  c.TablasCalculo[19] = c.BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
  ASSERT_TRUE(AbrirTablasCalculo(c));
  EXPECT_FALSE(c.TablasCalculo[19].IsOpen());
}

TEST_F(TablasCalculo, AMissingTableStopsAtItsEntry) {
  GuionErrores guion;
  guion.Informe();
  EXPECT_FALSE(AbrirTablasCalculo(c));  // "Importes Pendientes" is missing
  EXPECT_TRUE(c.TablasCalculo[12].IsOpen());
  EXPECT_FALSE(c.TablasCalculo[13].IsOpen());
  EXPECT_FALSE(c.TablasCalculo[18].IsOpen());
}

}  // namespace
}  // namespace vex::prueba
