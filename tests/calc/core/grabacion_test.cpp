// The settlement of the result boxes before each column is stored.
#include <gtest/gtest.h>

#include "calc/core/resultados.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"

namespace vex::prueba {
namespace {

class Liquidacion : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    c.BDRenta.Execute(
        "CREATE TABLE MiembrosUF (Codigo TEXT(9), Parentesco TEXT(20), BancoEntidad TEXT(4), BancoOficina TEXT(4),"
        " BancoDC TEXT(2), BancoCuenta TEXT(10), BancoIBAN TEXT(4))");
    c.BDRenta.Execute("CREATE INDEX CodigoPar ON MiembrosUF (Codigo, Parentesco)");
    c.BDRenta.Execute("INSERT INTO MiembrosUF VALUES ('000001', 'Cónyuge', '2100', '0418', '45', '0200051332', 'ES91')");
    c.RsMiembrosUF = c.BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    c.RsMiembrosUF.SetIndex("CodigoPar");
  }
  // Individual taxation: column 0 the declarant's, column 1 the spouse's.
  void Individuales(Currency declarante, Currency conyuge) {
    e.TiposColumna(0) = e.TiposColumna(1) = "S";
    e.PersonaColumna(0) = "D";
    e.PersonaColumna(1) = "C";
    e.HayConyuge = true;
    e.CompensaConyuges = true;
    D(casilla::RES_RESULTADO) = D(casilla::RESINGDEV) = declarante;
    S(casilla::RES_RESULTADO) = S(casilla::RESINGDEV) = conyuge;
  }
  void Grabar(const QString& tributacion) {
    e.CalculoCorrecto = true;
    GrabarResultados(c, "000001", tributacion, individual, 0);
    EXPECT_TRUE(e.CalculoCorrecto);
  }
  Currency& D(int b) { return e.Casillas(b, 0); }
  Currency& S(int b) { return e.Casillas(b, 1); }
  QString individual;
};

TEST_F(Liquidacion, DeclarantPaysSpouseIsRefunded) {
  Individuales(1000, -300);
  Grabar("I");
  EXPECT_EQ(D(casilla::COMPENSACION_PAGO), Currency(300));
  EXPECT_EQ(D(casilla::COMPENSACION_PAGO_DEVOLUCION), Currency(700));
  EXPECT_EQ(D(casilla::RESINGDEV), Currency(700));
  EXPECT_EQ(D(casilla::MARCA_COMPENSACION_CONYUGES), Currency(1));
  EXPECT_EQ(S(casilla::MARCA_COMPENSACION_CONYUGES), Currency(1));
  EXPECT_EQ(S(casilla::RESINGDEV), Currency(0));
  EXPECT_EQ(S(casilla::RESULTADO_COMPENSADO), Currency(0));
  EXPECT_EQ(S(casilla::COMPENSACION_DEVOLUCION_PAGO), Currency(300));
  // The spouse's account, piece by piece.
  EXPECT_EQ(S(casilla::BANCO_ENTIDAD), Currency(2100));
  EXPECT_EQ(S(casilla::BANCO_OFICINA), Currency(418));
  EXPECT_EQ(S(casilla::BANCO_DC), Currency(45));
  EXPECT_EQ(S(casilla::BANCO_CUENTA), Currency(200051332));
  EXPECT_EQ(S(casilla::IBAN_DIGITOS), Currency(91));
  // What is stored is the settled column.
  auto rs = Fila("Resultados", "000001", "A ");
  EXPECT_EQ(ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla::RESINGDEV), Currency(700));
  EXPECT_EQ(ImporteBloque(rs.Field("Cantidad2").AsBytes(), casilla::RESULTADO_COMPENSADO), Currency(0));
}

TEST_F(Liquidacion, RefundLargerThanThePayment) {
  Individuales(1000, -1500);
  Grabar("I");
  EXPECT_EQ(D(casilla::RESINGDEV), Currency(0));
  EXPECT_EQ(D(casilla::COMPENSACION_PAGO), Currency(1000));
  EXPECT_EQ(S(casilla::COMPENSACION_DEVOLUCION), Currency(-500));
  EXPECT_EQ(S(casilla::RESINGDEV), Currency(-500));
  EXPECT_EQ(S(casilla::RESULTADO_COMPENSADO), Currency(500));
  EXPECT_EQ(S(casilla::BANCO_ENTIDAD), Currency(0));  // the spouse is still refunded: no account taken
}

TEST_F(Liquidacion, DeclarantRefundedSpousePays) {
  Individuales(-200, 500);
  Grabar("I");
  EXPECT_EQ(D(casilla::COMPENSACION_DEVOLUCION_PAGO), Currency(200));
  EXPECT_EQ(D(casilla::RESINGDEV), Currency(0));
  EXPECT_EQ(S(casilla::COMPENSACION_PAGO), Currency(200));
  EXPECT_EQ(S(casilla::COMPENSACION_PAGO_DEVOLUCION), Currency(300));
  EXPECT_EQ(S(casilla::RESINGDEV), Currency(300));
}

TEST_F(Liquidacion, NoCompensationWithoutItsConditions) {
  struct Caso {
    const char* tributacion;
    bool compensa;
    int casilla169;
  } casos[] = {{"C", true, 0}, {"I", false, 0}, {"I", true, 5}};
  for (const auto& k : casos) {
    e.Casillas.Recrear(e.NumCasillasEdicion, 8);
    c.BDTemporal.Execute("DELETE * FROM Resultados");
    Individuales(1000, -300);
    e.CompensaConyuges = k.compensa;
    D(casilla::MARCA_COMPLEMENTARIA) = k.casilla169;
    Grabar(k.tributacion);
    EXPECT_EQ(D(casilla::MARCA_COMPENSACION_CONYUGES), Currency(0)) << k.tributacion << k.compensa << k.casilla169;
    EXPECT_EQ(S(casilla::MARCA_COMPENSACION_CONYUGES), Currency(0));
  }
}

TEST_F(Liquidacion, JointTaxationEmptiesTheIndividualResults) {
  int llamadas = 0;
  c.pasos.CalculoCuotaPatrimonio = [&](Calculo&, int columna, int, int, QString& ind, const QString& trib, int comunidad) {
    ++llamadas;
    EXPECT_EQ(ind, "S");
    EXPECT_EQ(trib, "C");
    EXPECT_EQ(comunidad, columna == 1 ? 9 : 12);  // box 655 when above 0, else 409
  };
  ColumnasFamilia(e);
  e.TiposColumna(3) = "";
  for (int i = 0; i < 3; ++i) e.Casillas(casilla::RESINGDEV, i) = e.Casillas(casilla::RES_RESULTADO, i) = 50;
  e.Casillas(casilla::COMUNIDAD_PATRIMONIO, 1) = 9;
  e.Casillas(casilla::COMUNIDAD_PATRIMONIO, 2) = 9;
  e.Casillas(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA, 2) = 12;
  Grabar("C");
  EXPECT_EQ(llamadas, 2);
  EXPECT_EQ(individual, "S");
  EXPECT_EQ(e.Casillas(casilla::RESINGDEV, 0), Currency(50));
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(e.Casillas(casilla::RESINGDEV, i), Currency(0));
    EXPECT_EQ(e.Casillas(casilla::RES_RESULTADO, i), Currency(0));
    EXPECT_EQ(e.Casillas(casilla::MARCA_DECLARACION_INDIVIDUAL, i), Currency(2));
    EXPECT_EQ(e.Casillas(casilla::MARCA_FRACCIONA, i), Currency(7));  // nothing to pay
  }
}

TEST_F(Liquidacion, InstalmentsAndPaymentKinds) {
  e.TiposColumna(0) = "S";
  e.PersonaColumna(0) = "D";
  e.DatosPago.FraccionaDeclarante = 2;
  e.DatosPago.DomiciliaDeclarante = 3;
  e.DatosPago.Domicilia2Declarante = 1;
  D(casilla::RESINGDEV) = Currency::DesdeCentimos(10001);
  Grabar("I");
  EXPECT_EQ(D(casilla::PRIMER_PLAZO), Currency::DesdeCentimos(6001));
  EXPECT_EQ(D(casilla::SEGUNDO_PLAZO), Currency(40));
  EXPECT_EQ(D(casilla::SEGUNDO_PLAZO_COPIA), Currency(40));
  EXPECT_EQ(D(casilla::MARCA_FRACCIONA), Currency(2));
  EXPECT_EQ(D(casilla::MARCA_FRACCIONA_CONYUGE), Currency(1));
  EXPECT_EQ(D(casilla::MARCA_DOMICILIA), Currency(3));
  EXPECT_EQ(D(casilla::MARCA_DOMICILIA_CONYUGE), Currency(1));

  // A second payment kind 2 leaves the second instalment at 0.
  e.Casillas.Recrear(e.NumCasillasEdicion, 8);
  c.BDTemporal.Execute("DELETE * FROM Resultados");
  e.DatosPago.Domicilia2Declarante = 2;
  D(casilla::RESINGDEV) = 100;
  Grabar("I");
  EXPECT_EQ(D(casilla::SEGUNDO_PLAZO), Currency(0));
  EXPECT_EQ(D(casilla::SEGUNDO_PLAZO_COPIA), Currency(0));
}

TEST_F(Liquidacion, MemberUsesItsOwnCodesAndRefundsAreCarried) {
  e.TiposColumna(0) = e.TiposColumna(1) = "S";
  e.PersonaColumna(0) = "D";
  e.PersonaColumna(1) = "2";
  e.MiembrosDeclaracion(1).Codigo = "2";
  e.MiembrosDeclaracion(1).Fracciona = 3;
  e.MiembrosDeclaracion(1).Domicilia = 1;
  e.MiembrosDeclaracion(1).Domicilia2 = 2;
  e.DatosPago.ModalidadDeclarante = 4;
  D(casilla::RESINGDEV) = -80;
  D(casilla::PAT_CUOTA_COMPLEMENTARIA_RESTO) = 1;
  e.DatosPago.DomiciliaDeclarante = 1;
  S(casilla::RESINGDEV) = 10;
  Grabar("I");
  EXPECT_EQ(D(casilla::RESULTADO_COMPENSADO), Currency(80));
  EXPECT_EQ(D(casilla::MARCA_FRACCIONA), Currency(4));
  EXPECT_EQ(D(casilla::TIPO_PAGO), Currency(0));  // kind 1 becomes 0
  EXPECT_EQ(S(casilla::PRIMER_PLAZO), Currency(6));
  EXPECT_EQ(S(casilla::MARCA_FRACCIONA), Currency(3));
  EXPECT_EQ(S(casilla::MARCA_FRACCIONA_CONYUGE), Currency(1));
  EXPECT_EQ(S(casilla::MARCA_DOMICILIA), Currency(1));
  EXPECT_EQ(S(casilla::SEGUNDO_PLAZO), Currency(0));
}

TEST_F(Liquidacion, LimitsGoIntoTheirColumns) {
  ColumnasFamilia(e);
  e.TiposColumna(3) = "";
  e.LimitesAcumulados(1, 4) = 1000;
  e.LimitesAcumulados(2, 4) = -5;
  e.LimitesAcumulados(1, 1) = 100;
  e.LimitesAcumulados(2, 1) = 200;
  e.LimitesAcumulados(1, 5) = 300;
  e.LimitesAcumulados(1, 2) = 400;
  e.LimitesAcumulados(2, 5) = 500;
  e.LimitesAcumulados(2, 2) = 40000;
  Grabar("I");
  EXPECT_EQ(e.Casillas(casilla::REMANENTE_ABATIMIENTO_DECLARANTE, 0), Currency(1000));
  EXPECT_EQ(e.Casillas(casilla::REMANENTE_ABATIMIENTO_CONYUGE, 0), Currency(0));
  EXPECT_EQ(e.Casillas(casilla::REMANENTE_RENTAS_VITALICIAS_DECLARANTE, 0), Currency(100));
  EXPECT_EQ(e.Casillas(casilla::REMANENTE_RENTAS_VITALICIAS_CONYUGE, 0), Currency(200));
  EXPECT_EQ(e.Casillas(casilla::REMANENTE_ABATIMIENTO_DECLARANTE, 1), Currency(300));
  EXPECT_EQ(e.Casillas(casilla::REMANENTE_RENTAS_VITALICIAS_DECLARANTE, 1), Currency(400));
  EXPECT_EQ(e.Casillas(casilla::REMANENTE_ABATIMIENTO_CONYUGE, 2), Currency(500));
  // The spouse's column stores the room left, like the declarant's, not the room used.
  EXPECT_EQ(e.Casillas(casilla::REMANENTE_RENTAS_VITALICIAS_CONYUGE, 2), Currency(40000));
}

}  // namespace
}  // namespace vex::prueba
