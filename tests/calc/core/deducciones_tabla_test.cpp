// The quota-deduction rows as the table loop of a pass hands them over, from a detail database
// of the edition's own schema.
#include <QFile>
#include <gtest/gtest.h>

#include "calc/core/declaracion.h"
#include "calc/core/deducciones_cuota.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"

namespace vex::prueba {
namespace {

// Runs a whole declaration over rows stored in the database. SetUp creates the tables, installs
// the quota-deduction steps and replaces the step that reads the taxpayer; Fila then adds
// deduction rows, and CalcularDeclaracion takes them through the installed steps. The outcome is
// read from the boxes and row tables of the shared state, by column.
class TablaCuota : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    DetalleEdicion();
    InstalarDeduccionesCuota(c.pasos);
    // Assigned after the installer, so this is the reader in place when the calculation runs. It
    // fixes joint taxation, the family columns and the community without needing a full taxpayer
    // record.
    c.pasos.LeerContribuyente = [](Calculo& k, QString& trib, QString&, const QString&) {
      trib = "C";
      ColumnasFamilia(k.e, k.e.HayConyuge);
      k.e.ComunidadDeclarante = 13;
    };
    // The spouse is marked for calculation; the home row of the test below belongs to this person.
    c.BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Calcular, Parentesco) VALUES ('000001', 'Sí', 'Cónyuge')");
  }
  // The column names go into the SQL as text, while the values are bound as parameters, so
  // accents, dates and amounts need no quoting. There must be as many names in columnas as values.
  void Fila(const QString& columnas, const jet::Parametros& valores, const QString& codigo = "000001",
            const QString& calcular = "Sí") {
    QString marcas;
    // One placeholder for each value, after the two fixed ones: three values make five in all.
    for (std::size_t k = 0; k < valores.size(); ++k) marcas += ", ?";
    // Code and flag come first, in the order of the INSERT's first two columns.
    jet::Parametros todos = {codigo, calcular};
    todos.insert(todos.end(), valores.begin(), valores.end());
    c.BDRenta.Execute("INSERT INTO [Deducciones Cuota] (Codigo, Calcular, " + columnas + ") VALUES (?, ?" + marcas + ")",
                      todos);
  }
  Currency& C(int casilla, int columna) { return e.Casillas(casilla, columna); }
};

TEST_F(TablaCuota, RowsOfTheCodeReachTheirColumns) {
  Fila("ClaseDeduccion, Perceptor1, ImporteGasto, DonacionesEjerAnterior",
       {"R-Donaciones act. prioritarias de mecenazco", "D-Declarante", Currency(400), "No"});
  Fila("ClaseDeduccion, Perceptor1, ImporteObras, SituacionClaveObras",
       {"O-Obras de mejora (reducción demanda de calefacción/refrigeración)", "D-Declarante", Currency(8000),
        "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra"});
  Fila("ClaseDeduccion, Perceptor1, ImporteGasto", {"Y-Alquiler vivienda habitual", "D-Declarante", Currency(20000)});
  Fila("ClaseDeduccion, Perceptor1, Capital, Intereses, FechaCompra",
       {"E-Vivienda habitual", "C-Cónyuge", Currency(3000), Currency(1000), QDate(2006, 1, 20)});
  Fila("ClaseDeduccion, Perceptor1, TipoInversion, ImporteInversion",
       {"M-Inversión empresarial", "D-Declarante", "IT-Innovación Tecnológica", Currency(1000)});
  // This row and the next must be ignored, one for its "No" flag and the other for its different
  // code. Both are of the same class, so a single box shows whether either got through.
  Fila("ClaseDeduccion, Perceptor1, ImporteGasto", {"A-Bienes Int. Cultural", "D-Declarante", Currency(999)}, "000001",
       "No");
  Fila("ClaseDeduccion, Perceptor1, ImporteGasto", {"A-Bienes Int. Cultural", "D-Declarante", Currency(777)}, "000002");

  // Set before the run so that the assertion after it shows whether the calculation withdrew it.
  e.CalculoCorrecto = true;
  QString codigo = "000001";
  CalcularDeclaracion(c, codigo, {});
  ASSERT_TRUE(e.CalculoCorrecto);

  // The declarant's rows count in the joint column 0 and in the declarant's column 1.
  for (int col : {0, 1}) {
    const FilaDeduccion& f = e.FilasDeduccion(10, col);
    EXPECT_EQ(f.Codigo, "B") << col;
    EXPECT_EQ(f.Tipo, 0.40_eur) << col;
    EXPECT_EQ(f.Base, Currency(400)) << col;
    EXPECT_EQ(C(casilla::OBRAS_DEMANDA_DEDUCCION, col), Currency(1000)) << col;
    EXPECT_EQ(C(casilla::BASE_ALQUILER_TRANSITORIO, col), Currency(20000)) << col;
    EXPECT_GT(C(casilla::CONTADOR_ALQUILER_TRANSITORIO, col), Currency()) << col;
  }
  // Capital 3000 and interest 1000 add up to 4000. The row is the spouse's, so it reaches columns
  // 0 and 2 but not 1.
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_E, 0), Currency(4000));
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_E, 2), Currency(4000));
  EXPECT_TRUE(C(casilla::BASE_VIVIENDA_E, 1).EsCero());
  EXPECT_EQ(e.MarcaDeduccionConyuge, 1);
  EXPECT_EQ(e.FilasInversion(5, 1).Casilla, 872);
  EXPECT_EQ(C(casilla::LIMITE_INCENTIVOS_EMPRESARIALES, 1), Currency(250));
  for (int col = 0; col <= 3; ++col) EXPECT_TRUE(C(casilla::BASE_PATRIMONIO_HISTORICO, col).EsCero()) << col;
  // The donation was the declarant's, so the spouse's column has no such row.
  EXPECT_TRUE(e.FilasDeduccion(10, 2).Codigo.isEmpty());
}

}  // namespace
}  // namespace vex::prueba
