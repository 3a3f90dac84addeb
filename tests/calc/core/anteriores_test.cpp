// The fiscal-year 2019 edition's offset of amount pairs and its record of other parents.
#include "calc/core/anteriores.h"

#include <gtest/gtest.h>

#include "calc/core/casillas.h"
#include "editions/casillas.h"
#include "editions/edicion.h"
#include "platform/base/error.h"
#include "tests/calc/core/base_calculo.h"

namespace vex {
namespace {

int NumeroDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.numero();
  }
  return 0;
}

TEST(CompensarImportes, TheSmallerMovesIntoTheBoxAndComesOffTheLarger) {
  struct {
    int a, b, restoA, restoB, caja;
  } casos[] = {{100, 40, 60, 0, 40}, {40, 100, 0, 60, 40}, {50, 50, 0, 0, 50}, {0, 30, 0, 30, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(std::to_string(k.a) + " / " + std::to_string(k.b));
    Casillas c(EdicionFy2019().numCasillas, Casillas::kColumnas);
    c(casilla::RES_RED_PREVISION, 2) = 5;  // the box adds to what it holds
    Currency a = k.a, b = k.b;
    CompensarImportes(c, 2, a, b, casilla::RES_RED_PREVISION);
    EXPECT_EQ(a, Currency(k.restoA));
    EXPECT_EQ(b, Currency(k.restoB));
    EXPECT_EQ(c(casilla::RES_RED_PREVISION, 2), Currency(5 + k.caja));
    EXPECT_EQ(c(casilla::RES_RED_PREVISION, 1), Currency());
  }
}

TEST(CompensarImportes, ABoxBeyondTheEditionsCountIsError9) {
  Casillas c(EdicionFy2019().numCasillas, Casillas::kColumnas);
  Currency a = 1, b = 2;
  EXPECT_EQ(NumeroDe([&] { CompensarImportes(c, 0, a, b, EdicionFy2019().numCasillas); }), err::IndiceFueraDeIntervalo);
}

class OtroProgenitor : public ::testing::Test {
 protected:
  static constexpr int kColumna = 3;
  // Descendant counters 11 to 20 in the ten places, in order.
  void SetUp() override {
    const int lugares[] = {141, 142, 143, 144, 145, 1385, 1386, 1387, 1388, 1389};
    for (int i = 0; i < 10; ++i) c(lugares[i], kColumna) = 11 + i;
  }
  Currency Caja(int b) const { return c(b, kColumna); }
  Casillas c{EdicionFy2019().numCasillas, Casillas::kColumnas};
  OtrosProgenitores otros;
};

TEST_F(OtroProgenitor, ParentsTakeSlotsByNameAndTheirBoxes) {
  AnotarOtroProgenitor(c, otros, kColumna, "  ", 11, "PEREZ ANA");       // place 141, no NIF
  AnotarOtroProgenitor(c, otros, kColumna, "12345678Z", 16, "LOPEZ LUIS");  // place 1385
  AnotarOtroProgenitor(c, otros, kColumna, "", 15, "PEREZ ANA");         // same parent, place 145
  AnotarOtroProgenitor(c, otros, kColumna, "X", 20, "GIL EVA");          // place 1389
  EXPECT_EQ(otros(1, kColumna), "PEREZ ANA");
  EXPECT_EQ(otros(2, kColumna), "LOPEZ LUIS");
  EXPECT_EQ(otros(3, kColumna), "GIL EVA");
  // Slot 1: no NIF, and the counter of the descendant seen last.
  EXPECT_EQ(Caja(casilla::E2019_SIN_NIF_PROGENITOR_1), Currency(1));
  EXPECT_EQ(Caja(casilla::E2019_CONTADOR_PROGENITOR_1), Currency(15));
  // Slot 2 had a NIF.
  EXPECT_EQ(Caja(casilla::E2019_SIN_NIF_PROGENITOR_2), Currency());
  EXPECT_EQ(Caja(casilla::E2019_CONTADOR_PROGENITOR_2), Currency(16));
  EXPECT_EQ(Caja(casilla::E2019_SIN_NIF_PROGENITOR_3), Currency());
  EXPECT_EQ(Caja(casilla::E2019_CONTADOR_PROGENITOR_3), Currency(20));
  // Each place's box names its parent's slot.
  EXPECT_EQ(Caja(casilla::E2019_HUECO_DESCENDIENTE_1), Currency(1));
  EXPECT_EQ(Caja(casilla::E2019_HUECO_DESCENDIENTE_5), Currency(1));
  EXPECT_EQ(Caja(casilla::E2019_HUECO_DESCENDIENTE_6), Currency(2));
  EXPECT_EQ(Caja(casilla::E2019_HUECO_DESCENDIENTE_10), Currency(3));
  EXPECT_EQ(Caja(casilla::E2019_HUECO_DESCENDIENTE_2), Currency()) << "place 142's descendant has no other parent";
  EXPECT_EQ(c(casilla::E2019_SIN_NIF_PROGENITOR_1, kColumna - 1), Currency()) << "other columns are untouched";
}

TEST_F(OtroProgenitor, SlotsBeyondTheFourthWriteNoBoxAndTheSeventhTakesTheRest) {
  const char* nombres[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
  for (int i = 0; i < 4; ++i) AnotarOtroProgenitor(c, otros, kColumna, "N", 11 + i, nombres[i]);
  const Casillas antes = c;
  for (int i = 4; i < 8; ++i) AnotarOtroProgenitor(c, otros, kColumna, "", 15 + i - 4, nombres[i]);
  EXPECT_EQ(otros(5, kColumna), "E");
  EXPECT_EQ(otros(6, kColumna), "F");
  EXPECT_EQ(otros(7, kColumna), "H") << "slot 7 takes every further parent, the last one's name";
  for (int b = 0; b < c.NumCasillas(); ++b) ASSERT_EQ(c(b, kColumna), antes(b, kColumna)) << "box " << b;
}

TEST_F(OtroProgenitor, ADescendantInNoPlaceGetsOnlyTheSlotsBoxes) {
  AnotarOtroProgenitor(c, otros, kColumna, "", 99, "PEREZ ANA");
  EXPECT_EQ(Caja(casilla::E2019_CONTADOR_PROGENITOR_1), Currency(99));
  for (int b :
       {casilla::E2019_HUECO_DESCENDIENTE_1, casilla::E2019_HUECO_DESCENDIENTE_2, casilla::E2019_HUECO_DESCENDIENTE_3,
        casilla::E2019_HUECO_DESCENDIENTE_4, casilla::E2019_HUECO_DESCENDIENTE_5, casilla::E2019_HUECO_DESCENDIENTE_6,
        casilla::E2019_HUECO_DESCENDIENTE_7, casilla::E2019_HUECO_DESCENDIENTE_8, casilla::E2019_HUECO_DESCENDIENTE_9,
        casilla::E2019_HUECO_DESCENDIENTE_10})
    EXPECT_EQ(Caja(b), Currency()) << b;
}

TEST_F(OtroProgenitor, AColumnOrSlotOutsideTheTableIsError9) {
  EXPECT_EQ(NumeroDe([&] { AnotarOtroProgenitor(c, otros, Casillas::kColumnas, "", 11, "A"); }),
            err::IndiceFueraDeIntervalo);
  EXPECT_EQ(NumeroDe([&] { otros(OtrosProgenitores::kHuecos, 0); }), err::IndiceFueraDeIntervalo);
}

// ---- Pension-plan totals ----

class Planes : public prueba::BaseCalculo {
 protected:
  void Edicion(const vex::Edicion& ed) {
    e = EstadoCalculo(ed);
    prueba::ColumnasFamilia(e);
    e.Perceptores(1, 0) = "D";
    e.Perceptores(2, 0) = "C";
  }
  // Entry n of origin-year list `lista` in column 0.
  void Entrada(int lista, int n, const char* miembro, const char* clase, int importe) {
    RegistroPendiente& r = e.PendientesEjercicio[std::size_t(lista)](n, 0);
    r.Miembro = miembro;
    r.Clase = clase;
    r.ImporteOrigen = r.ImportePendiente = importe;
    r.Marca = "*";
  }
  Currency K(int b, int columna = 0) { return e.Casillas(b, columna); }
};

TEST_F(Planes, TotalsByKindOnceInTheOlderEditionsAndAgainInFiscalYear2021) {
  struct {
    const vex::Edicion& (*edicion)();
    int segundaPla, plc;
  } casos[] = {{&EdicionFy2020, 0, 0}, {&EdicionFy2019, 0, 0}, {&EdicionFy2021, 100 + 40, 5}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.edicion().ejercicio);
    Edicion(k.edicion());
    Entrada(0, 1, "D", "PLA", 100);
    Entrada(0, 2, "C", "PLA", 999);
    Entrada(2, 1, "D", "PLB", 20);
    Entrada(3, 1, "D", "PLA", 40);
    Entrada(3, 2, "D", "DP1", 77);
    Entrada(4, 1, "D", "PLC", 5);
    Entrada(4, 3, "D", "PLA", 1000);  // after an entry without a kind: not in the list
    TotalesPlanes t;
    SumarPlanesPorTipo(e, 0, 1, t);
    EXPECT_EQ(t.pla, Currency(140));
    EXPECT_EQ(t.plb, Currency(20));
    EXPECT_EQ(t.plc, Currency(k.plc));
    EXPECT_EQ(e.PendientesEjercicio[3](2, 0).ImportePendiente, Currency(77)) << "another kind is left alone";
    EXPECT_EQ(e.PendientesEjercicio[0](2, 0).ImportePendiente, Currency(999)) << "another member is left alone";
    TotalesPlanes otra;
    SumarPlanesPorTipo(e, 0, 1, otra);
    EXPECT_EQ(otra.pla, Currency(k.segundaPla));
  }
}

TEST_F(Planes, TheRoomIsAppliedOldestYearFirstIntoTheAnnex) {
  Edicion(EdicionFy2020());
  TablasResultados();
  Entrada(0, 1, "D", "PLA", 100);
  Entrada(1, 1, "D", "PLA", 80);
  Entrada(4, 1, "D", "PLA", 30);
  e.Casillas(casilla::CM_GASTOS_OTROS_GENERAL, 0) = 7;   // g - 5
  e.Casillas(casilla::CM_RET_ARRENDAMIENTO_MUEBLES, 0) = 12;  // g + 1
  Currency holgura = 150;
  CalculoPlanesPLA(c, 0, 1, 600, holgura, "000001", "C");
  const std::pair<int, int> esperadas[] = {{casilla::ANEXO_PLA_MARCA, 0},
                                           {casilla::ANEXO_PLA_CODIGO, 7},
                                           {casilla::ANEXO_PLA_ANIO1_PENDIENTE, 100},
                                           {casilla::ANEXO_PLA_ANIO1_APLICADO, 100},
                                           {casilla::ANEXO_PLA_ANIO2_PENDIENTE, 80},
                                           {casilla::ANEXO_PLA_ANIO2_APLICADO, 50},
                                           {casilla::ANEXO_PLA_ANIO2_RESTO, 30},
                                           {casilla::ANEXO_PLA_ANIO3_PENDIENTE, 0},
                                           {casilla::ANEXO_PLA_ANIO5_PENDIENTE, 30},
                                           {casilla::ANEXO_PLA_ANIO5_APLICADO, 0},
                                           {casilla::ANEXO_PLA_ANIO5_RESTO, 30},
                                           {casilla::ANEXO_PLA_EXCESO, 12}};
  for (const auto& [b, v] : esperadas) EXPECT_EQ(K(b), Currency(v)) << "box " << b;
  EXPECT_EQ(holgura, Currency());
  EXPECT_EQ(e.PendientesEjercicio[0](1, 0).ImportePendiente, Currency(100)) << "the entries are not consumed";

  // A second call finds the years applied already.
  holgura = 500;
  CalculoPlanesPLA(c, 0, 1, 600, holgura, "000001", "C");
  EXPECT_EQ(holgura, Currency(500));
  EXPECT_EQ(K(casilla::ANEXO_PLA_ANIO1_APLICADO), Currency(100));
  EXPECT_EQ(Cuenta("SELECT * FROM OtrosResultados"), 0);
}

// With no room, the first person's entries stay pending in the column's annex; the second
// person's annex goes to an auxiliary sheet.
TEST_F(Planes, ASecondPersonsAnnexIsAnAuxiliarySheet) {
  struct {
    const vex::Edicion& (*edicion)();
    int clase;
  } casos[] = {{&EdicionFy2020, 175}, {&EdicionFy2019, 38}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.edicion().ejercicio);
    Edicion(k.edicion());
    TablasResultados();
    c.BDTemporal.Execute("DELETE FROM OtrosResultados");
    Entrada(0, 1, "D", "PLA", 60);
    Entrada(2, 1, "D", "PLA", 25);
    Entrada(1, 1, "C", "PLA", 40);
    e.Casillas(casilla::CM_GASTOS_OTROS_GENERAL, 0) = 7;
    e.Casillas(casilla::BL_AHORRO_INDIVIDUAL, 0) = 9;
    Currency holgura;
    CalculoPlanesPLA(c, 0, 1, 600, holgura, "000001", "C");
    CalculoPlanesPLA(c, 0, 2, 700, holgura, "000001", "C");
    const std::pair<int, int> columna[] = {{casilla::ANEXO_PLA_MARCA, 1},
                                           {casilla::ANEXO_PLA_CODIGO, 7},
                                           {casilla::ANEXO_PLA_ANIO1_PENDIENTE, 60},
                                           {casilla::ANEXO_PLA_ANIO1_APLICADO, 0},
                                           {casilla::ANEXO_PLA_ANIO2_PENDIENTE, 0},
                                           {casilla::ANEXO_PLA_ANIO3_PENDIENTE, 25},
                                           {casilla::ANEXO_PLA_ANIO3_APLICADO, 0},
                                           {casilla::ANEXO_PLA_ANIO3_RESTO, 25},
                                           {casilla::HOJA_CLASE, 0}};
    for (const auto& [b, v] : columna) EXPECT_EQ(K(b), Currency(v)) << "box " << b;
    for (int b = casilla::ANEXO_PLA_CODIGO; b <= casilla::ANEXO_PLS_MARCA; ++b)
      ASSERT_EQ(K(b, Casillas::kColumnaTrabajo), Currency()) << "work box " << b;
    jet::Recordset rs = c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados", jet::dbOpenSnapshot);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field("Campo1").AsInt(), k.clase);
    const std::pair<int, int> hoja[] = {{2183, 9}, {2186, 40}, {2188, 40}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(rs.Field(QString("Casilla%1").arg(i + 1)).AsInt(), hoja[i].first);
      EXPECT_EQ(rs.Field(QString("Cantidad%1").arg(i + 1)).AsCurrency(), Currency(hoja[i].second));
    }
    c.RsResultados.Close();
    c.RsOtrosResultados.Close();
    c.BDTemporal.Execute("DROP TABLE OtrosResultados");
    c.BDTemporal.Execute("DROP TABLE Resultados");
  }
}

TEST_F(Planes, TheFourGroupsMoveToSheetsWithTheirMarks) {
  Edicion(EdicionFy2020());
  TablasResultados();
  e.Casillas(casilla::ANTERIOR_PLANES_612, 1) = 2;
  for (int b = casilla::ANTERIOR_PLANES; b <= casilla::ANTERIOR_PLANES_618; ++b) e.Casillas(b, 1) = b;
  for (int b = casilla::PLANES_CONYUGE_2_CODIGO; b <= casilla::PLANES_CONYUGE_2_FIN; ++b) e.Casillas(b, 1) = b;
  e.Casillas(casilla::PLANES_DISCAPACITADO_2_CODIGO, 1) = -5;  // not positive: left out
  TrasladarGruposCasillas(c, 1, "I", "000001");
  EXPECT_EQ(K(casilla::ANTERIOR_MARCA_PLANES, 1), Currency(1));
  EXPECT_EQ(K(casilla::ANTERIOR_MARCA_1636, 1), Currency(1));
  EXPECT_EQ(K(casilla::ANTERIOR_MARCA_1214, 1), Currency());
  EXPECT_EQ(K(casilla::ANTERIOR_MARCA_1321, 1), Currency());
  EXPECT_EQ(K(casilla::HOJA_CAMPO1, 1), Currency(19));
  EXPECT_EQ(K(casilla::HOJA_CLASE, 1), Currency());
  jet::Recordset rs =
      c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados ORDER BY Campo1 DESC", jet::dbOpenSnapshot);
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(rs.Field("Campo1").AsInt(), 61);
  EXPECT_EQ(rs.Field("Casilla1").AsInt(), 603);
  EXPECT_EQ(rs.Field("Cantidad1").AsCurrency(), Currency(2));
  EXPECT_EQ(rs.Field("Casilla7").AsInt(), 609);
  EXPECT_EQ(rs.Field("Cantidad7").AsCurrency(), Currency(618));
  rs.MoveNext();
  EXPECT_EQ(rs.Field("Campo1").AsInt(), 19);
  EXPECT_EQ(rs.Field("Casilla1").AsInt(), 1630);
  EXPECT_EQ(rs.Field("Cantidad4").AsCurrency(), Currency(1639));
  for (int b = casilla::PLANES_PENSIONES_PROPIOS; b <= casilla::RED_PLANES_APLICADA; ++b)
    ASSERT_EQ(K(b, Casillas::kColumnaTrabajo), Currency()) << b;

  // A joint return's groups are not stored when the choice is individual.
  e.Casillas(casilla::PLANES_ANEXO_2, 0) = 1;
  TrasladarGruposCasillas(c, 0, "I", "000001");
  EXPECT_EQ(K(casilla::ANTERIOR_MARCA_1321, 0), Currency(1));
  EXPECT_EQ(Cuenta("SELECT * FROM OtrosResultados"), 2);
}

}  // namespace
}  // namespace vex
