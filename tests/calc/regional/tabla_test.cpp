// Rows of Madrid, Cantabria, Castilla-La Mancha, Castilla y León, Cataluña, Galicia, Murcia, La Rioja and Illes Balears loaded by a whole pass over a detail database made from the edition's template,
// with the regional steps plugged in as the program plugs them.
#include <QFile>
#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/declaracion.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/resultados.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/instalar.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/jet/dao.h"
#include "tests/calc/core/comun.h"
#include "tests/support/nucleo/carpetas.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

using namespace literales;

// Built from adjacent literals, so VEX_BUILD_DIR must be a string literal macro. SetUp copies this
// file and opens only the copy, so rows a test inserts do not reach the template.
const QString kPlantilla = QStringLiteral(VEX_BUILD_DIR "/2023/_KWO23.MDB");

// Base fixture of every community here: it prepares the databases, replaces two steps of the pass
// and offers Fila and Calcular. A derived class only changes fields in its constructor, which
// gtest runs before SetUp. A test inserts its rows with Fila, calls Calcular once and then reads
// the boxes from e, where column 0 is the joint one, 1 the declarant's and 2 the spouse's.
class TablaMadrid : public ConCarpetas {
 protected:
  void SetUp() override {
    const QString renta = entorno.Raiz() + "KWO23.MDB";
    ASSERT_TRUE(QFile::copy(kPlantilla, renta));
    // QFile::copy carries the permissions of the source along, so a read-only template would give
    // a copy that rejects the INSERTs below.
    QFile(renta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    c.BDRenta = ws.OpenDatabase(renta);
    c.BDTemporal = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    c.BDLegal = ws.CreateDatabase(entorno.Raiz() + "LEGAL.MDB");
    ASSERT_TRUE(CrearResultados(c.BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(c.BDTemporal));
    // The spouse goes in before the recordset on this table is opened. The code 000001 is the one
    // that Fila writes and Calcular asks for.
    c.BDRenta.Execute(
        "INSERT INTO MiembrosUF (Codigo, Calcular, Parentesco, FechaNacimiento, Nif) "
        "VALUES ('000001', 'Sí', 'Cónyuge', '01/01/1990', '22222222J')");
    c.RsMiembrosUF = c.BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    // In DAO a table-type recordset needs a current index before Seek can be used on it.
    c.RsMiembrosUF.SetIndex("CodigoPar");

    // The installer runs before the two assignments below, so these stand whatever it put in the
    // same steps.
    InstalarDeduccionesAutonomicas(c.pasos);
    // Stands in for the reading of the taxpayer: a married declarant of 30 with fixed answers.
    // Community and spouse's age are read from the fixture when the pass runs, not here, so a test
    // may still change them before Calcular. Capturing this is sound because c is a member of the
    // same fixture.
    c.pasos.LeerContribuyente = [this](Calculo& k, QString& trib, QString&, const QString&) {
      trib = "C";
      k.e.ComunidadDeclarante = comunidad;
      k.e.EdadDeclarante = 30;
      k.e.EdadConyuge = edadConyuge;
      k.e.EstadoCivilDeclarante = "C";
      // Called once the ages and the civil status are in the state it receives. Column 3 is
      // emptied after it, so whatever the call left there is gone; the bases below are given to
      // columns 0 to 2 only.
      ColumnasFamilia(k.e);
      k.e.TiposColumna(3).clear();
    };
    // The liquidation's part: the bases of every column, the calculator and the totals.
    c.pasos.AcumularImportes = [this](Calculo& k, const QString&, const QString& trib, const QString& modo) {
      for (int col = 0; col <= 2; ++col) {
        // The joint base is a figure of its own, not the sum of the others (20000 + 10000 =
        // 30000). Expected amounts depend on these three numbers: several deductions below appear
        // in one column and are 0 in another because of the base.
        const Currency base = col == 0 ? 36000 : col == 1 ? 20000 : 10000;
        for (int b :
             {casilla::DA_BASES, casilla::BI_GENERAL, casilla::BI_GENERAL_REDUCCIONES, casilla::BASES_SOMETIDAS})
          k.e.Casillas(b, col) = base;
        // The order matters: the early calculator, then the final one, then the sum, which must
        // find the deductions of both already in their boxes.
        k.pasos.CalculoDeduccionesAutonomicasPrevias(k, col, k.e.ComunidadDeclarante);
        k.pasos.CalculoDeduccionesAutonomicas(k, col, k.e.ComunidadDeclarante, modo, trib);
        SumarDeduccionesAutonomicas(k.e, col, k.e.ComunidadDeclarante);
      }
      // Tells Calcular that the pass got this far. Without it, a pass that stopped early would
      // show up only as a list of wrong amounts.
      acumulado = true;
    };
  }

  // Adds one row of the declaration 000001, marked to be calculated. Both lists are pasted into
  // the SQL as they are, so valores needs its own quotes, must follow the order of columnas, and
  // neither list may be empty.
  void Fila(int contador, const QString& columnas, const QString& valores) {
    // Each arg fills the lowest marker still left, so the calls follow the numbers %1 to %4 and
    // not the order in the text: the community comes last although it completes the table name. It
    // is padded to two digits, so 4 gives Autonomicas04 and 12 gives Autonomicas12.
    c.BDRenta.Execute(QString("INSERT INTO Autonomicas%4 (Codigo, Contador, Calcular, %1) VALUES ('000001', %2, 'Sí', %3)")
                          .arg(columnas)
                          .arg(contador)
                          .arg(valores)
                          .arg(comunidad, 2, 10, QLatin1Char('0')));
  }

  // The declaration's whole pass, without an error box.
  void Calcular() {
    GuionErrores guion;
    // Set to true first, so that the check after the pass shows that nothing in it turned the flag
    // off.
    e.CalculoCorrecto = true;
    QString codigo = "000001";
    CalcularDeclaracion(c, codigo, "");
    // A fatal assertion leaves only this method, which is why the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(acumulado);
    EXPECT_TRUE(e.CalculoCorrecto);
  }

  int comunidad = 12;
  int edadConyuge = 32;
  // Declaration order counts: e must exist before c is built on it, and c is destroyed before ws,
  // the workspace its databases were opened from.
  jet::Workspace ws;
  EstadoCalculo e;
  Calculo c{e};
  bool acumulado = false;
};

TEST_F(TablaMadrid, RowsOfTheTableReachTheirColumnsAndTheirDeductions) {
  // A '.' as second owner leaves the row to the first one alone: these 12000 reach the joint
  // column and column 1, not column 2. Row 2 does the same for the spouse, and row 3 names both
  // owners.
  Fila(1, "Perceptor1, Perceptor2, AlquilerViviendaMadrid, NifPaisResidencia", "'D', '.', 12000, NULL");
  Fila(2, "Perceptor1, Perceptor2, AlquilerViviendaMadrid, NifPaisResidencia", "'C', '.', 3000, 'PT555'");
  Fila(3, "Perceptor1, Perceptor2, DonativosClubsMadrid, HijosMadrid, PartoMultipleMadrid",
       "'D', 'C', 1000, 2, 'Sí'");
  // This row and the next must not load: one is marked 'No' and the other belongs to another
  // declaration. Fila fixes both fields, hence the direct INSERTs. If either row got in, the
  // donations would be 6000 instead of 1000 and the amounts below would change.
  c.BDRenta.Execute(
      "INSERT INTO Autonomicas12 (Codigo, Contador, Calcular, Perceptor1, DonativosClubsMadrid) "
      "VALUES ('000001', 4, 'No', 'D', 5000)");
  c.BDRenta.Execute(
      "INSERT INTO Autonomicas12 (Codigo, Contador, Calcular, Perceptor1, DonativosClubsMadrid) "
      "VALUES ('000002', 5, 'Sí', 'D', 5000)");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  // The joint column has both rents: 30 % of the capped rent, the landlords in their slots and
  // the rent of both individual columns.
  EXPECT_EQ(C(casilla::DED_ALQUILER_MADRID, 0), 1000);
  // 12000 + 3000. Without a cap, 30 % of it would be 4500 and not the 1000 expected above.
  EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 0), 15000);
  // The slots keep the Contador of the row, here 1 and 2 in the joint column.
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 0), 1);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 0), 2);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 15000);
  EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_EXTRANJERO, 0), 1);
  // Each individual column has its owner's rent, the spouse's below the cap.
  EXPECT_EQ(C(casilla::DED_ALQUILER_MADRID, 1), 1000);
  EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 1), 12000);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 1), 0);
  // 30 % of 3000, with no cap reached.
  EXPECT_EQ(C(casilla::DED_ALQUILER_MADRID, 2), 900);
  // Slots are filled anew in each column: row 2 takes the second slot of the joint column but the
  // first one here, and the mark for its foreign identifier is checked in a different box
  // accordingly.
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 2), 2);
  EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_1_EXTRANJERO, 2), 1);
  // The shared row, halved in the individual columns: a multiple birth and donations.
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 0), 2400);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 1), 1200);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_MADRID, 2), 1200);
  // 15 % of the 1000 donated; each individual column takes a base of 500 and so 75.
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 0), 150);
  EXPECT_EQ(C(casilla::DED_DONATIVOS_CLUBES_MADRID, 1), 75);
  EXPECT_EQ(C(casilla::BASE_DONATIVOS_CLUBES_MADRID, 2), 500);
  // The totals and box 188.
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MADRID, 0), 3550);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 0), 3550);
  // Declarant: 1000 of rent + 1200 of birth + 75 of donations. The joint total is 1000 + 2400 +
  // 150 = 3550 and the spouse's 900 + 1200 + 75 = 2175.
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MADRID, 1), 2275);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 2275);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 2), 2175);
}

// The same pass for a couple of Cantabria, whose early calculator runs before the final one.
class TablaCantabria : public TablaMadrid {
 protected:
  TablaCantabria() { comunidad = 6; }
};

TEST_F(TablaCantabria, RowsReachTheEarlyAndTheFinalDeductions) {
  Fila(1, "Perceptor1, Perceptor2, AlquilerCantabria", "'D', '.', 5000");
  Fila(2, "Perceptor1, Perceptor2, ObrasMejoraCantabria, NIF", "'D', 'C', 20000, '12345678Z'");
  Fila(3, "Perceptor1, Perceptor2, GastosEnfermedadCantabria", "'D', '.', 9000");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  struct {
    int columna;
    // The total leaves out arrastre, the part of the works above the limit: column 1 gives 300 +
    // 1000 + 500 + 100 = 1900. Works and excess together are 15 % of the cost, 1500 + 1500 for the
    // whole 20000 and 1000 + 500 for a half. The inflation amounts are expected although none of
    // the three rows names such a field.
    Currency alquiler, obras, arrastre, enfermedad, inflacion, total;
  } casos[] = {{0, 0, 1500, 1500, 700, 200, 2400}, {1, 300, 1000, 500, 500, 100, 1900}, {2, 0, 1000, 500, 0, 100, 1100}};
  for (const auto& k : casos) {
    // Adds the column to the message of any check that fails in this turn of the loop.
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_ALQUILER_CANTABRIA, k.columna), k.alquiler);
    EXPECT_EQ(C(casilla::DED_OBRAS_MEJORA_CANTABRIA, k.columna), k.obras);
    EXPECT_EQ(C(casilla::DED_OBRAS_EXCESO_CANTABRIA, k.columna), k.arrastre);
    // The identifier is compared as a number: its eight digits followed by 90, the character code
    // of Z. Both spouses own the row, so it is in every column.
    EXPECT_EQ(C(casilla::NIF_ARRENDADOR_CANTABRIA, k.columna), 1234567890);
    EXPECT_EQ(C(casilla::DED_ENFERMEDAD_CANTABRIA, k.columna), k.enfermedad);
    EXPECT_EQ(C(casilla::DED_INFLACION_CANTABRIA, k.columna), k.inflacion);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_CANTABRIA, k.columna), k.total);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.total);
  }
  // The rent of the individual column: a tenth of its base is below it, 10 % of the capped rent.
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 5000);
  EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, 1), 300);
  // A tenth of the joint base of 36000.
  EXPECT_EQ(C(casilla::LIMITE_DONATIVOS, 0), 3600);
}

class TablaMancha : public TablaMadrid {
 protected:
  TablaMancha() { comunidad = 7; }
};

// Births of both spouses, the declarant's rent of a transfer in payment whose row goes on to its
// inflation field, and a fostered elder of both, kept only where the base is within the limit.
TEST_F(TablaMancha, RowsReachTheirDeductionsInEachColumn) {
  Fila(1, "Perceptor1, Perceptor2, HijosMancha", "'D', 'C', 2");
  Fila(2, "Perceptor1, Perceptor2, AlquilerRestoMancha, TipoAlquilerMancha, InflacionMancha", "'D', '.', 4000, 1, 100");
  Fila(3, "Perceptor1, Perceptor2, AcogimientoMayoresMancha", "'D', 'C', 1");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  struct {
    int columna;
    // dacion is the rent loaded, not a deduction, so it stays out of the total: column 1 gives 250
    // + 100 = 350. The fostering is kept only for the spouse, whose base is 10000.
    Currency nacimiento, dacion, inflacion, acogimiento, total;
  } casos[] = {{0, 500, 4000, 0, 0, 500}, {1, 250, 4000, 100, 0, 350}, {2, 250, 0, 0, 300, 550}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_MANCHA, k.columna), k.nacimiento);
    EXPECT_EQ(C(casilla::ALQUILER_DACION_PAGO_MANCHA, k.columna), k.dacion);
    // The amount of the row loads wherever the rent does, so the joint column holds 100 even
    // though its inflation deduction is 0.
    EXPECT_EQ(C(casilla::INFLACION_MANCHA, k.columna), k.dacion.EsCero() ? Currency() : Currency(100));
    EXPECT_EQ(C(casilla::DED_INFLACION_MANCHA, k.columna), k.inflacion);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MAYORES_MANCHA, k.columna), k.acogimiento);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MANCHA, k.columna), k.total);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.total);
  }
}

class TablaCatalunya : public TablaMadrid {
 protected:
  TablaCatalunya() { comunidad = 9; }
};

// Twins of both spouses, the declarant's renovation and a business angel's investments of both.
TEST_F(TablaCatalunya, RowsReachTheirDeductionsInEachColumn) {
  Fila(1, "Perceptor1, Perceptor2, HijosCatalunya", "'D', 'C', 2");
  Fila(2, "Perceptor1, Perceptor2, RehabilitacionCatalunya", "'D', '.', 10000");
  Fila(3, "Perceptor1, Perceptor2, AngelInversorCatalunya, AngelInversorUniversidadCatalunya", "'D', 'C', 50000, 20000");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  struct {
    int columna;
    // patrimonio is checked apart and is not part of the total: 600 + 135.60 + 16000 = 16735.60.
    // Halving the investments does not halve the deduction, as each spouse gets 11000 against
    // 16000 in the joint column.
    Currency nacimiento, rehabilitacion, angel, total, patrimonio;
  } casos[] = {{0, 600, 135.60_eur, 16000, 16735.60_eur, 0},
               {1, 300, 135.60_eur, 11000, 11435.60_eur, 500000},
               {2, 300, 0, 11000, 11300, 500000}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CATALUNYA, k.columna), k.nacimiento);
    EXPECT_EQ(C(casilla::DED_REHABILITACION_CATALUNYA, k.columna), k.rehabilitacion);
    EXPECT_EQ(C(casilla::DED_ANGEL_INVERSOR_CATALUNYA, k.columna), k.angel);
    EXPECT_EQ(C(casilla::ACCIONES_DETALLE, k.columna), k.angel);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_CATALUNYA, k.columna), k.total);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.total);
    EXPECT_EQ(C(casilla::PAT_MINIMO_EXENTO, k.columna), k.patrimonio);
  }
  // The number of children is not shared out: the twins count as 2 in the box for both parents of
  // the joint column and as 2 in the one-parent box of column 1. Only the amount goes from 600 to
  // 300.
  EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_AMBOS_CATALUNYA, 0), 2);
  EXPECT_EQ(C(casilla::HIJOS_NACIMIENTO_UNO_CATALUNYA, 1), 2);
  // Both investments of the row, 50000 + 20000.
  EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, 0), 70000);
}

class TablaGalicia : public TablaMadrid {
 protected:
  TablaGalicia() { comunidad = 11; }
};

// A loaded second child of both spouses by the family base of each column, a fostered minor of
// both for the whole year and the declarant's investment on the alternative market.
TEST_F(TablaGalicia, RowsReachTheirDeductionsInEachColumn) {
  Fila(1, "Perceptor1, Perceptor2, HijosGalicia, NumeroOrdenGalicia", "'D', 'C', 1, 2");
  // Zero days here means the whole year, not a fostering without days: the deduction is still 300,
  // or 150 for each spouse.
  Fila(2, "Perceptor1, Perceptor2, HijosAcogimientoGalicia, DiasAcogimientoGalicia", "'D', 'C', 1, 0");
  Fila(3, "Perceptor1, Perceptor2, AccionesCotizanGalicia", "'D', '.', 40000");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  struct {
    int columna;
    // The birth amount is not split like the fostering: the lower individual bases give 600 each,
    // against 300 in the joint column. Column 1 adds up to 600 + 150 + 1000 = 1750.
    Currency nacimiento, acogimiento, mercado, total;
  } casos[] = {{0, 300, 300, 1000, 1600}, {1, 600, 150, 1000, 1750}, {2, 600, 150, 0, 750}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, k.columna), k.nacimiento);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_GALICIA, k.columna), k.acogimiento);
    EXPECT_EQ(C(casilla::DED_MAB_GALICIA, k.columna), k.mercado);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_GALICIA, k.columna), k.total);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.total);
  }
  // The box takes the whole investment, while the deduction from it is 1000.
  EXPECT_EQ(C(casilla::ENTIDADES_B_TOTAL, 0), 40000);
}

// Castilla y León: a shared large family, donations and a vehicle of both spouses. The quota
// of the fixture is 0, so the family deduction stays pending whole.
class TablaCastillaLeon : public TablaMadrid {
 protected:
  TablaCastillaLeon() { comunidad = 8; }
};

TEST_F(TablaCastillaLeon, RowsReachTheirDeductionsInEachColumn) {
  Fila(1, "Perceptor1, Perceptor2, FamiliaLeon", "'D', 'C', 4");
  Fila(2, "Perceptor1, Perceptor2, DonacionesLeon", "'D', 'C', 1000");
  Fila(3, "Perceptor1, Perceptor2, MovilidadSostenibleLeon", "'D', 'C', 30000");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  struct {
    int columna;
    // numerosa is not in the total because it is all pending: column 2 gives 75 + 2000 = 2075. The
    // shared donation of 1000 leaves a deduction only there, 15 % of a half, in the column with
    // the lowest base.
    Currency numerosa, donaciones, vehiculo, total;
  } casos[] = {{0, 1320, 0, 4000, 4000}, {1, 660, 0, 2000, 2000}, {2, 660, 75, 2000, 2075}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_LEON, k.columna), k.numerosa);
    // Same amount as the box above, since a quota of 0 absorbs none of the deduction.
    EXPECT_EQ(C(casilla::DED_PENDIENTE_2022_LEON, k.columna), k.numerosa);
    EXPECT_EQ(C(casilla::DED_DONACIONES_PATRIMONIO_LEON, k.columna), k.donaciones);
    EXPECT_EQ(C(casilla::DED_MOVILIDAD_LEON, k.columna), k.vehiculo);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_LEON, k.columna), k.total);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.total);
  }
}

// The early calculator of Murcia, whose final one only clears.
class TablaMurcia : public TablaMadrid {
 protected:
  TablaMurcia() { comunidad = 13; }
};

TEST_F(TablaMurcia, TheEarlyDeductionsStayAfterTheFinalCalculator) {
  // Both rows feed the early calculator, so the amounts expected below also prove that the final
  // one, run after it in the same column, does not wipe them before the sum.
  Fila(1, "Perceptor1, Perceptor2, DonativosBiosanitariosMurcia", "'D', '.', 1000");
  Fila(2, "Perceptor1, Perceptor2, Vivienda1Murcia, EjercicioMurcia", "'D', 'C', 10000, 2015");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  struct {
    int columna;
    // The dwelling gives nothing in the joint column and 250 to each spouse, 5 % of a half of the
    // 10000.
    Currency investigacion, vivienda, total;
  } casos[] = {{0, 500, 0, 500}, {1, 500, 250, 750}, {2, 0, 250, 250}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_BIOSANITARIA_MURCIA, k.columna), k.investigacion);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_MURCIA, k.columna), k.vivienda);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_MURCIA, k.columna), k.total);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.total);
  }
  // The base is loaded in the joint column even though its deduction there is 0.
  EXPECT_EQ(C(casilla::BASE_VIVIENDA_JOVENES_MURCIA, 0), 10000);
}

class TablaRioja : public TablaMadrid {
 protected:
  TablaRioja() {
    comunidad = 16;
    // Replaces the 32 of the base fixture before the pass copies it into the state; the declarant
    // stays at 30.
    edadConyuge = 40;
  }
};

// A row whose second owner is blank loads whole: the young declarant's dwelling, within what the
// disabled person's rehabilitation leaves of the base, and the fostering after it.
TEST_F(TablaRioja, ARowWithABlankOwnerLoadsWhole) {
  // The second owner is NULL here, not the '.' of the other tests. Two deductions come from this
  // one row, so the fostering shows that loading went on past the blank owner.
  Fila(1, "Perceptor1, Perceptor2, Vivienda1Rioja, DiasAcogimientoRioja", "'D', NULL, 10000, 200");
  Fila(2, "Perceptor1, Perceptor2, RehabilitacionDiscapacitadosRioja", "'D', 'C', 2000");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  struct {
    int columna;
    // The rehabilitation takes 2000 from the dwelling's base in the joint column and 1000 in the
    // declarant's. That difference of 1000, at 5 %, is the 50 between 352 and 402. All three
    // deductions count in the total: 352 + 300 + 300 = 952.
    Currency vivienda, acogimiento, discapacidad, total;
  } casos[] = {{0, 352, 300, 300, 952}, {1, 402, 150, 150, 702}, {2, 0, 0, 150, 150}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_JOVENES_RIOJA_IMPORTE, k.columna), k.vivienda);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_ADOPCION_RIOJA, k.columna), k.acogimiento);
    EXPECT_EQ(C(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, k.columna), k.discapacidad);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_RIOJA, k.columna), k.total);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.total);
  }
  // The box keeps the amount of the row, before the limit that leads to the 352.
  EXPECT_EQ(C(casilla::VIVIENDA_JOVENES_BASE_RIOJA, 0), 10000);
}

class TablaBaleares : public TablaMadrid {
 protected:
  TablaBaleares() { comunidad = 4; }
};

// Two interest rows of the declarant add their amounts for his rise.
TEST_F(TablaBaleares, InterestRowsOfOnePersonAddAndWorksTakeHalf) {
  Fila(1, "Perceptor1, Perceptor2, InteresesEjerActualBaleares, InteresesEjerAnteriorBaleares", "'D', '.', 1000, 900");
  Fila(2, "Perceptor1, Perceptor2, InteresesEjerActualBaleares, InteresesEjerAnteriorBaleares", "'D', '.', 300, 250");
  Fila(3, "Perceptor1, Perceptor2, MejoraViviendaBaleares", "'D', 'C', 25000");

  ASSERT_NO_FATAL_FAILURE(Calcular());
  const auto C = [&](int b, int col) { return e.Casillas(b, col); };
  // The second row must add to the first and not replace it: 1000 + 300 = 1300 for this year and
  // 900 + 250 = 1150 for the previous one. The rise of 150 is the deduction expected below.
  EXPECT_EQ(e.ImportesPersona(1).Importe(7), 1300);
  EXPECT_EQ(e.ImportesPersona(1).Importe(6), 1150);
  struct {
    int columna;
    // obras is the base of the works, halved between the spouses, and is not added to the total:
    // column 1 gives 150 + 5000 = 5150.
    Currency hipoteca, obras, total;
  } casos[] = {{0, 150, 25000, 5150}, {1, 150, 12500, 5150}, {2, 0, 12500, 5000}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.columna);
    EXPECT_EQ(C(casilla::DED_HIPOTECA_VARIABLE_BALEARES, k.columna), k.hipoteca);
    EXPECT_EQ(C(casilla::BASE_SOSTENIBILIDAD_VIVIENDA_BALEARES, k.columna), k.obras);
    // The same 5000 in all three columns, although the base goes from 25000 to 12500: here only
    // the base is halved.
    EXPECT_EQ(C(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, k.columna), 5000);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_BALEARES, k.columna), k.total);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, k.columna), k.total);
  }
}

}  // namespace
}  // namespace vex::prueba
