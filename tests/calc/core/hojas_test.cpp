#include "calc/core/hojas.h"

#include <gtest/gtest.h>

#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

class Hojas : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
  }
  Currency& T(int b) { return e.Casillas(b, Casillas::kColumnaTrabajo); }
  void Clase(int columna, int clase, int desde = 0, int hasta = 0) {
    e.Casillas(casilla::HOJA_CLASE, columna) = e.Casillas(casilla::HOJA_CAMPO1, columna) = clase;
    T(casilla::HOJA_DESDE) = desde;
    T(casilla::HOJA_HASTA) = hasta;
  }
  jet::Recordset Hoja() { return c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados", jet::dbOpenSnapshot); }
};

TEST_F(Hojas, RangeFromTheWorkColumnStoresBothEndsInAscendingOrder) {
  Clase(0, 143, 1992, 2327);
  e.Casillas(casilla::HOJAS_CLASE_143, 0) = 2;  // the kind's counter in the sheet's column
  T(1991) = 1;
  T(2327) = Currency::DesdeCentimos(-250);
  T(1992) = 7;
  T(2000) = 0;
  T(2328) = 9;
  ASSERT_TRUE(GrabarHojaAuxiliar(c, 0, "000001"));
  auto rs = Hoja();
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Field("ClaveRenta").Texto(), "000001");
  EXPECT_EQ(rs.Field("Persona").Texto(), "  ");
  EXPECT_EQ(rs.Field("Campo1").AsInt(), 143);
  EXPECT_EQ(rs.Field("Campo2").AsInt(), 2);
  EXPECT_EQ(rs.Field("Casilla1").AsInt(), 1992);
  EXPECT_EQ(rs.Field("Cantidad1").AsCurrency(), Currency(7));
  EXPECT_EQ(rs.Field("Casilla2").AsInt(), 2327);
  EXPECT_EQ(rs.Field("Cantidad2").AsCurrency(), Currency::DesdeCentimos(-250));
  EXPECT_TRUE(rs.Field("Casilla3").EsNulo());
  // Neither the work column nor the kind is cleared: that is the caller's.
  EXPECT_EQ(T(1992), Currency(7));
  EXPECT_EQ(e.Casillas(casilla::HOJA_CLASE, 0), Currency(143));
}

TEST_F(Hojas, KindsChooseRangeCounterAndPerson) {
  struct Caso {
    int columna, clase, contador;
    int dentro, fuera;  // a box stored and one outside the kind's range
    const char* persona;
    int campo2;
  } casos[] = {
      {0, 12, 197, 1627, 1628, "  ", 3},  // fixed range 108..1627 whatever boxes 1 and 2 say
      {1, 9, 79, 2121, 2122, "A ", 3},
      {2, 10, 196, 589, 590, "B ", 3},
      {1, 11, 1642, 1916, 1919, "A ", 3},
      {3, 1, 0, 60, 61, "H2", 0},         // a kind without counter: boxes 1 and 2, number 0
  };
  for (const auto& k : casos) {
    c.BDTemporal.Execute("DELETE * FROM OtrosResultados");
    e.Casillas.Recrear(e.NumCasillasEdicion, 8);
    // Kind 9's range starts at box 1, so boxes 1 and 2 of the work column are its own amounts.
    if (k.clase == 9) Clase(k.columna, k.clase);
    else Clase(k.columna, k.clase, 50, 60);
    if (k.contador) e.Casillas(k.contador, k.columna) = 3;
    T(k.dentro) = 4;
    T(k.fuera) = 5;
    ASSERT_TRUE(GrabarHojaAuxiliar(c, k.columna, "000001"));
    auto rs = Hoja();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field("Persona").Texto(), k.persona) << k.clase;
    EXPECT_EQ(rs.Field("Campo1").AsInt(), k.clase);
    EXPECT_EQ(rs.Field("Campo2").AsInt(), k.campo2) << k.clase;
    EXPECT_EQ(rs.Field("Casilla1").AsInt(), k.dentro) << k.clase;
    EXPECT_TRUE(rs.Field("Casilla2").EsNulo()) << k.clase;
  }
}

TEST_F(Hojas, EmptyRangeStoresTheKeyOnly) {
  Clase(0, 33, 100, 200);
  ASSERT_TRUE(GrabarHojaAuxiliar(c, 0, "000001"));
  auto rs = Hoja();
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Field("Campo1").AsInt(), 33);
  EXPECT_TRUE(rs.Field("Casilla1").EsNulo());
}

TEST_F(Hojas, AHundredBoxesFitAndOneMoreFails) {
  Clase(0, 13, 1000, 1100);
  for (int b = 1000; b < 1100; ++b) T(b) = 1;
  ASSERT_TRUE(GrabarHojaAuxiliar(c, 0, "000001"));
  EXPECT_EQ(Hoja().Field("Casilla100").AsInt(), 1099);
  T(1100) = 1;
  GuionErrores guion;
  guion.Informe();
  EXPECT_FALSE(GrabarHojaAuxiliar(c, 0, "000001"));
  EXPECT_EQ(Hoja().RecordCount(), 1);  // the failed row is not saved
}

TEST_F(Hojas, ARangePastTheArrayFailsAndStoresNothing) {
  const int ultima = e.NumCasillasEdicion - 1;
  Clase(0, 13, ultima - 5, ultima + 5);
  T(ultima - 2) = 1;
  GuionErrores guion;
  guion.Informe([](const GuionErrores::Entrada& d) { EXPECT_EQ(d.numero, err::IndiceFueraDeIntervalo); });
  EXPECT_FALSE(GrabarHojaAuxiliar(c, 0, "000001"));
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(Hoja().RecordCount(), 0);
}

TEST_F(Hojas, ANumberAboveAByteFails) {
  Clase(0, 14, 10, 10);
  e.Casillas(casilla::HOJAS_ACTIVIDADES_DIRECTAS, 0) = 256;
  GuionErrores guion;
  guion.Informe();
  EXPECT_FALSE(GrabarHojaAuxiliar(c, 0, "000001"));
  EXPECT_EQ(Hoja().RecordCount(), 0);
}

}  // namespace
}  // namespace vex::prueba
