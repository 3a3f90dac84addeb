/*
 * Runs the calculation of one return against tables filled by the tests and checks what it reads,
 * in which order, and what it leaves behind. The usual path is to insert rows, call the fixture's
 * Calcular, and compare the log in leidos, the flags and limits in e, and the stored sheets. Some
 * tests replace a reading step in c.pasos with a lambda that writes boxes directly, so the folding
 * of the working columns into the joint column and the sheets is checked apart from the reading.
 * Two tests make no run and check a row held in memory and the naming of the regional tables.
 */
#include "calc/core/declaracion.h"

#include <gtest/gtest.h>

#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "tests/calc/core/detalle.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

class Declaracion : public BaseDetalle {
 protected:
  // An empty modo is the interactive run, which reports its errors; "E" is the batch run, which
  // stays silent.
  void Calcular(const QString& modo = {}) {
    // The flag is raised before each run because a failed run leaves it false, and some tests run
    // twice.
    e.CalculoCorrecto = true;
    // The run rewrites the code: it comes back trimmed, or empty when the key is stopped. The
    // blanks around it let the tests see the trimming, and a second run needs it set again.
    codigo = " 000001 ";
    CalcularDeclaracion(c, codigo, modo);
  }
  QString codigo;
};

TEST_F(Declaracion, WalksTheTablesInOrderWithTheCodesRowsOnly) {
  Miembro(1, "Cónyuge");
  Miembro(2, "Hijo");
  Miembro(3, "Hijo", {}, {}, "No");
  // Both mas and valores start with their own comma, since they are appended to the fixed lists of
  // columns and values, and they must name as many columns as they give values.
  const auto fila = [&](const QString& tabla, int contador, const QString& mas = {}, const QString& valores = {}) {
    Insertar(tabla, "Codigo, Calcular, Contador" + mas, QString("'000001', 'Sí', %1").arg(contador) + valores);
  };
  fila("Rendimientos Trabajo", 1, ", Perceptor, Ingresos", ", 'C', 100");
  fila("Rendimientos Trabajo", 2, ", Perceptor, Ingresos", ", 'D', 100");
  fila("Rendimientos Trabajo", 3, ", Perceptor, Ingresos", ", 'D', 900");
  // Neither this row nor the next may be read: this one belongs to another code, the next has
  // Calcular set to 'No'. Their counters 9 and 8 would show up in the log.
  Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor", "'000002', 'Sí', 9, 'D'");
  Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor", "'000001', 'No', 8, 'D'");
  fila("Capital Mobiliario", 1, ", ClaseActivoRenta", ", 'B-Seguros'");
  fila("Capital Mobiliario", 2, ", ClaseActivoRenta", ", '1-Cuentas'");
  fila("Capital Mobiliario", 3, ", ClaseActivoRenta", ", 'Z-Otra'");
  fila("Ganancias Patrimoniales", 1, ", ValorReinversion", ", 0");
  fila("Ganancias Patrimoniales", 2, ", ValorReinversion", ", 50");
  fila("Autonomicas09", 1);
  fila("Autonomicas99", 1);
  fila("Deducciones Cuota", 1);
  Calcular();
  EXPECT_TRUE(e.CalculoCorrecto);
  EXPECT_EQ(codigo, "000001");
  // Counters tell the order apart from that of insertion. In the work table both 'D' rows precede
  // the 'C' row, and 900 precedes 100, hence 3, 2, 1. In movable capital class '1' precedes class
  // 'B' and class 'Z' is skipped; in gains the row with a reinvestment of 50 precedes the one with
  // 0. Member 3, marked 'No', is missing too.
  EXPECT_EQ(leidos, QStringList({"Contribuyente", "Conyuge", "Miembros:2", "Trabajo:3", "Trabajo:2", "Trabajo:1",
                                 "Mobiliario:2", "Mobiliario:1", "Ganancias:2", "Ganancias:1", "Autonomicas:1",
                                 "Cuota:1", "Acumular"}));
  EXPECT_TRUE(e.HayConyuge);
  EXPECT_TRUE(e.ConyugeRegistrado);
}

// Within a run a taxpayer's tables are read once for all his passes: a later pass takes the rows
// the first one read, and another taxpayer never gets them.
TEST_F(Declaracion, ARunReadsATaxpayersTablesOnceForAllHisPasses) {
  for (int contador : {1, 2})
    Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor, Ingresos",
             QString("'000001', 'Sí', %1, 'D', %2").arg(contador).arg(contador * 100));
  TablasDelContribuyente tablas;
  // The context holds a bare pointer to this local object; while it is set, the passes share the
  // rows kept there.
  c.tablasDelContribuyente = &tablas;
  Calcular();
  const QStringList primera = leidos;
  ASSERT_TRUE(primera.contains("Trabajo:1") && primera.contains("Trabajo:2"));
  // With the rows gone from the database, the second pass can log them again only from memory.
  c.BDRenta.Execute("DELETE FROM [Rendimientos Trabajo]");
  leidos.clear();
  Calcular();
  EXPECT_EQ(leidos, primera);
  // Without the shared tables the run goes back to the database, where the rows no longer exist.
  c.tablasDelContribuyente = nullptr;
  leidos.clear();
  Calcular();
  EXPECT_FALSE(leidos.contains("Trabajo:1"));
}

// A row read into memory answers as the record set's current row: the values of every kind, any
// spelling of a column's name, error 3265 for a column it lacks.
TEST_F(Declaracion, ARowReadIntoMemoryAnswersAsTheRecordSet) {
  Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor, Ingresos", "'000001', 'Sí', 7, 'D', 12.3456");
  // Perceptor and Ingresos are left out here so that null values are compared as well.
  Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador", "'000001', 'Sí', 8");
  jet::Recordset rs = c.BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] ORDER BY Contador", jet::dbOpenDynaset);
  std::vector<std::vector<QVariant>> esperadas;
  const QStringList campos = {"Codigo", "Calcular", "Contador", "Perceptor", "Ingresos"};
  for (; !rs.Eof(); rs.MoveNext()) {
    FilaRecordset f(rs);
    esperadas.emplace_back();
    for (const QString& n : campos) esperadas.back().push_back(f.Valor(n));
  }
  // The loop above left the record set past its last row.
  rs.MoveFirst();
  const FilasLeidas leidas(rs);
  ASSERT_EQ(leidas.Cuantas(), 2);
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < campos.size(); ++k) {
      EXPECT_EQ(leidas.Fila(i).Valor(campos[k]), esperadas[i][k]) << i << " " << campos[k].toStdString();
      EXPECT_EQ(leidas.Fila(i).Valor(campos[k].toUpper()), esperadas[i][k]);
    }
  // 12.3456 keeps its four decimals as 123456 ten-thousandths, with no rounding to cents.
  EXPECT_EQ(ImporteCampo(leidas.Fila(0), "Ingresos"), Currency::DesdeDiezmilesimas(123456));
  EXPECT_TRUE(leidas.Fila(1).Valor("Perceptor").isNull());
  try {
    leidas.Fila(0).Valor("NoExiste");
    ADD_FAILURE() << "a missing column must raise";
  } catch (const Error& error) {
    EXPECT_EQ(error.numero(), 3265);
  }
}

// The code is padded to two digits, so 9 gives "Autonomicas09". The codes tried on either side of
// the range, 0 and 21, give an empty name, as do 99 and -1.
TEST_F(Declaracion, RegionalTableForEveryCommunityCode) {
  EXPECT_EQ(TablaAutonomica(9), "Autonomicas09");
  EXPECT_EQ(TablaAutonomica(17), "Autonomicas17");
  EXPECT_EQ(TablaAutonomica(14), "Autonomicas14");
  EXPECT_EQ(TablaAutonomica(20), "Autonomicas20");
  for (int k : {0, 21, 99, -1}) EXPECT_EQ(TablaAutonomica(k), "") << k;
}

TEST_F(Declaracion, CommunityOutsideTheListStopsThePassAsATableThatFailsToOpen) {
  // The table exists and holds a row that would qualify, so the stop comes from the community code
  // and not from missing data.
  Insertar("Autonomicas99", "Codigo, Calcular, Contador", "'000001', 'Sí', 1");
  comunidad = 99;
  GuionErrores guion;
  // One report is scripted for the error that the interactive run raises; the pass then ends
  // before the accumulation.
  guion.Informe();
  Calcular();
  EXPECT_FALSE(e.CalculoCorrecto);
  EXPECT_FALSE(leidos.contains("Autonomicas:1"));
  EXPECT_FALSE(leidos.contains("Acumular"));
}

// A spouse can be registered without counting as present: one who died in the year is read as the
// spouse, yet the other members still get the second pass that a living spouse prevents.
TEST_F(Declaracion, SpouseDetection) {
  struct Caso {
    const char* nombre;
    const char* columnas;  // spouse row: extra columns and values, or none
    const char* valores;
    const char* calcular;
    bool hay, registrado, conyugeLeido, segundaPasada, computado;
  } casos[] = {
      {"no spouse", nullptr, nullptr, "Sí", false, false, false, true, true},
      {"not computed", "", "", "No", false, false, false, true, true},
      {"died in the year", ", FechaFallecimiento, Nif", ", '03/05/2022', ' 11111111H '", "Sí", false, true, true, true, true},
      {"alive", ", Nif, Discapacidad, ConyugeNoContribuyente", ", '22222222J', 33, 'Sí'", "Sí", true, true, true, false, true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    c.BDRenta.Execute("DELETE * FROM MiembrosUF");
    leidos.clear();
    // Reset so that the 33 checked after the loop has to come from the last case.
    e.DiscapacidadConyuge = 0;
    // A null columnas means no spouse row at all; an empty one means a row without extra columns.
    if (k.columnas) Miembro(1, "Cónyuge", k.columnas, k.valores, k.calcular);
    Miembro(2, "Hijo");
    Calcular();
    EXPECT_EQ(e.HayConyuge, k.hay);
    EXPECT_EQ(e.ConyugeRegistrado, k.registrado);
    EXPECT_EQ(leidos.contains("Conyuge"), k.conyugeLeido);
    EXPECT_EQ(leidos.contains("HijosSinConyuge"), !k.registrado);
    EXPECT_EQ(leidos.contains("OtroMiembro:2"), k.segundaPasada);
    EXPECT_EQ(leidos.contains("Acumular"), k.computado);
  }
  // These values are those of the last case, the living spouse, so that case must stay last.
  EXPECT_EQ(e.NifConyuge, "22222222J");
  EXPECT_EQ(e.DiscapacidadConyuge, 33);
  EXPECT_EQ(e.ConyugeNoContribuye, "0");
}

// A date with day and month zero empties the code before anything is read, not even the taxpayer's
// own step.
TEST_F(Declaracion, SpouseBornOnAZeroDateStopsTheKey) {
  Insertar("MiembrosUF", "Codigo, Calcular, Contador, Parentesco, FechaNacimiento", "'000001', 'Sí', 1, 'Cónyuge', '00/00/1970'");
  Calcular();
  EXPECT_EQ(codigo, "");
  EXPECT_TRUE(leidos.isEmpty());
}

// The limits start at 240000 for annuities, in positions 1 and 2, and at 400000 for DT9, in
// positions 4 and 5; the first index is 1 for the declarant and 2 for the spouse.
TEST_F(Declaracion, PendingAmountsLowerTheCumulativeLimits) {
  const auto pendiente = [&](const char* perceptor, int ejercicio, int dt9, int vitalicias) {
    Insertar("Importes Pendientes", "Codigo, Calcular, Perceptor1, Ejercicio, ValorDT9Aplicado, ValorVitaliciasAplicado",
             QString("'000001', 'Sí', '%1', %2, %3, %4").arg(perceptor).arg(ejercicio).arg(dt9).arg(vitalicias));
  };
  pendiente("D-Declarante", 2016, 0, 150000);
  pendiente("D-Declarante", 2016, 0, 120000);
  pendiente("D-Declarante", 2014, 50000, 0);
  pendiente("C-Cónyuge", 2015, 100000, 0);
  pendiente("1-Hijo", 2020, 100000, 100000);
  // The step is cleared so that the calculation reads the pending rows itself; the limits below
  // depend on it.
  c.pasos.LeerImportesPendientes = nullptr;
  Calcular();
  // 150000 + 120000 = 270000 exceeds 240000, and the limit stops at zero instead of turning
  // negative.
  EXPECT_EQ(e.LimitesAcumulados(1, 1), Currency(0));
  EXPECT_EQ(e.LimitesAcumulados(1, 2), Currency(0));
  // The 50000 of 2014 does not lower this limit, whereas the spouse's 100000 of 2015 lowers the
  // next one to 300000. The child's row touches neither person.
  EXPECT_EQ(e.LimitesAcumulados(1, 4), Currency(400000));
  EXPECT_EQ(e.LimitesAcumulados(2, 4), Currency(300000));
  EXPECT_EQ(e.LimitesAcumulados(2, 5), Currency(300000));
  EXPECT_EQ(e.LimitesAcumulados(2, 1), Currency(240000));
}

TEST_F(Declaracion, BatchRunStopsSilentlyOnATypeMismatch) {
  c.BDRenta.Execute("DROP TABLE [Importes Pendientes]");
  // Ejercicio is text in this version of the table, which provokes the type mismatch when the
  // pending amounts are read.
  Crear("Importes Pendientes", "Codigo TEXT(9), Calcular TEXT(2), Perceptor1 TEXT(20), Ejercicio TEXT(4), "
                               "ValorDT9Aplicado CURRENCY, ValorVitaliciasAplicado CURRENCY");
  Calcular("E");
  EXPECT_FALSE(e.CalculoCorrecto);
  EXPECT_TRUE(leidos.isEmpty());
  // Interactive, the same error is reported.
  GuionErrores guion;
  guion.Informe();
  Calcular();
  EXPECT_FALSE(e.CalculoCorrecto);
}

TEST_F(Declaracion, WorkIncomeFold) {
  Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador", "'000001', 'Sí', 1");
  c.pasos.LeerRendimientosTrabajo = [](Calculo& k, const FilaDatos&, const QString&, const QString&, int& marca) {
    auto& cas = k.e.Casillas;
    // Two working columns each hold a marked block, so the fold has one to move into the joint
    // column and one left over for a sheet.
    cas(casilla::TRAB_BLOQUE, 4) = 1, cas(casilla::TRAB_NETO_PREVIO, 4) = 10, cas(casilla::TRAB_DINERARIAS, 4) = 500;
    cas(casilla::TRAB_BLOQUE, 5) = 1, cas(casilla::TRAB_NETO_PREVIO, 5) = 20, cas(casilla::TRAB_DINERARIAS, 5) = 300,
                              cas(casilla::TRAB_ESPECIE, 5) = 7;
    marca = 4;
  };
  Calcular();
  const auto& cas = e.Casillas;
  EXPECT_EQ(cas(casilla::TRAB_DINERARIAS, 0), Currency(500));  // column 4's block moved into the joint column
  // The totals take both blocks, 10 + 20 = 30 and 500 + 300 = 800, although just one of them stays
  // visible in the joint column.
  EXPECT_EQ(cas(casilla::TRAB_RDTO_NETO, 0), Currency(30));
  EXPECT_EQ(cas(casilla::TRAB_TOTAL_DINERARIAS, 0), Currency(800));
  EXPECT_EQ(cas(casilla::HOJAS_TRABAJO, 0), Currency(1));
  EXPECT_EQ(cas(casilla::TRAB_DINERARIAS, 4), Currency(0));
  EXPECT_EQ(cas(casilla::TRAB_DINERARIAS, 5), Currency(0));
  // The boxes used to build the sheet must end at zero too, or they would leak into the results.
  EXPECT_EQ(cas(casilla::HOJA_DESDE, 7), Currency(0));
  EXPECT_EQ(cas(casilla::HOJA_CLASE, 0), Currency(0));
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 1);  // column 5's block, the first sheet of kind 9
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 9);
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  EXPECT_EQ(hojas.Field("Casilla1").AsInt(), 1);
  EXPECT_EQ(hojas.Field("Cantidad1").AsCurrency(), Currency(300));
  EXPECT_EQ(hojas.Field("Casilla2").AsInt(), 2);
}

TEST_F(Declaracion, MovableCapitalAnnexesCarryTheWholeRange) {
  Insertar("Capital Mobiliario", "Codigo, Calcular, Contador, ClaseActivoRenta", "'000001', 'Sí', 1, '1'");
  c.pasos.LeerCapitalMobiliario = [](Calculo& k, const FilaDatos&, const QString&, const QString&, int& marca) {
    auto& cas = k.e.Casillas;
    cas(casilla::MARCA_BLOQUE_CM_AHORRO, 4) = 1, cas(casilla::CM_INGRESOS, 4) = 5,
                                         cas(casilla::CM_GASTOS_DIVIDENDOS, 4) =
                                             7;  // 580: one of the spouse's class boxes
    // The sheet counter of class 11 is already 1 here, so the block in column 1 must go out as
    // sheet number 1 of that kind.
    cas(casilla::HOJAS_CLASE_11, 1) = 1, cas(casilla::CM_SEGUROS_BLOQUE_2_ANTERIOR, 1) = 3;
    marca = 4;
  };
  Calcular();
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 2);
  // The sheet from column 4 carries a blank person of two characters; the one from column 1
  // carries "A ".
  EXPECT_EQ(hojas.Field("Persona").Texto(), "  ");
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 10);
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  EXPECT_EQ(hojas.Field("Casilla1").AsInt(), 10);
  EXPECT_EQ(hojas.Field("Casilla3").AsInt(), 580);
  hojas.MoveNext();
  EXPECT_EQ(hojas.Field("Persona").Texto(), "A ");
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 11);
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  EXPECT_EQ(hojas.Field("Casilla1").AsInt(), 1917);
  EXPECT_EQ(e.Casillas(casilla::CM_GASTOS_DIVIDENDOS, 4), Currency(0));
  EXPECT_EQ(e.Casillas(casilla::CM_GASTOS_DIVIDENDOS, 7), Currency(0));
  EXPECT_EQ(e.Casillas(casilla::CM_SEGUROS_BLOQUE_2_ANTERIOR, 1), Currency(0));
  EXPECT_EQ(e.Casillas(casilla::HOJA_CAMPO1, 1), Currency(0));
}

TEST_F(Declaracion, SecondMovableCapitalClassFold) {
  Insertar("Capital Mobiliario", "Codigo, Calcular, Contador, ClaseActivoRenta", "'000001', 'Sí', 1, 'B'");
  c.pasos.LeerCapitalMobiliario = [](Calculo& k, const FilaDatos&, const QString&, const QString&, int& marca) {
    auto& cas = k.e.Casillas;
    cas(casilla::MARCA_BLOQUE_CM_GENERAL, 4) = 1, cas(casilla::CM_REDUCCIONES_GENERAL, 4) = 40,
                                          cas(casilla::CM_GENERAL_INGRESOS, 4) = 4;
    cas(casilla::MARCA_BLOQUE_CM_GENERAL, 5) = 1, cas(casilla::CM_REDUCCIONES_GENERAL, 5) = 60,
                                          cas(casilla::CM_GENERAL_INGRESOS, 5) = 6,
                                          cas(casilla::MARCA_BLOQUE_CM_AHORRO, 5) = 9;
    marca = 4;
  };
  Calcular();
  const auto& cas = e.Casillas;
  // 40 + 60 = 100 and 4 + 6 = 10, summed over both columns before column 5's block leaves for its
  // sheet.
  EXPECT_EQ(cas(casilla::RES_CM_GASTOS_REDUCCIONES, 0), Currency(100));
  EXPECT_EQ(cas(casilla::RES_CM_INGRESOS, 0), Currency(10));
  EXPECT_EQ(cas(casilla::CM_REDUCCIONES_GENERAL, 0), Currency(40));  // column 4's block taken into the joint column
  EXPECT_EQ(cas(casilla::MARCA_BLOQUE_CM_GENERAL, 4), Currency(0));
  EXPECT_EQ(cas(casilla::HOJAS_CLASE_12, 0), Currency(1));
  // The stray marker of the other class in column 5 is cleared along with the block.
  EXPECT_EQ(cas(casilla::MARCA_BLOQUE_CM_AHORRO, 5), Currency(0));
  auto hojas = Hojas();
  ASSERT_EQ(hojas.RecordCount(), 1);
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 12);
  EXPECT_EQ(hojas.Field("Casilla1").AsInt(), 108);
  // Column 5's 60 is the first amount of the sheet, under box 108.
  EXPECT_EQ(hojas.Field("Cantidad1").AsCurrency(), Currency(60));
}

}  // namespace
}  // namespace vex::prueba
