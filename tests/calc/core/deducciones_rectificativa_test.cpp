// The result of an amended declaration against the first one, and the account of the difference.
#include <gtest/gtest.h>

#include "calc/core/deducciones_cuota.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"

namespace vex::prueba {
namespace {

// Expected text when the first result was a payment and the new one is higher, as in 500 against
// 700. The line breaks at both ends belong to the warning, and the comparison is exact.
const QString kMayor =
    "\nNo se puede realizar la declaración rectificativa porque el importe de la declaración actual es mayor que la "
    "inicial.\n";
// Expected text when the first result was a refund and the new one gives back less, as in -400
// against -300.
const QString kMenor =
    "\nNo se puede realizar la declaración rectificativa porque el importe de la devolución actual es menor que la "
    "inicial.\n";

// Runs ResultadoRectificativa on planted figures. Cuentas stores the bank accounts and opens the
// recordsets, then Diferencia plants the two results, makes the call and hands back the
// difference. The tests read the warning and the account boxes from the shared state afterwards.
class Rectificativa : public BaseCalculo {
 protected:
  void SetUp() override {
    ColumnasFamilia(e);
    // The taxpayer's IBAN column holds only four characters, such as ES12, while the spouse's has
    // room for a whole IBAN. The account test depends on that difference.
    c.BDRenta.Execute(
        "CREATE TABLE Contribuyentes (Codigo TEXT(9), BancoEntidad2 TEXT(4), BancoOficina2 TEXT(4), BancoDC2 TEXT(2), "
        "BancoCuenta2 TEXT(10), BancoIBAN2 TEXT(4))");
    c.BDRenta.Execute(
        "CREATE TABLE MiembrosUF (Codigo TEXT(9), BancoEntidad TEXT(4), BancoOficina TEXT(4), BancoDC TEXT(2), "
        "BancoCuenta TEXT(10), BancoIBAN TEXT(34))");
  }
  // Each argument is pasted into the SQL as five values in the order bank, branch, check digits,
  // account and IBAN, so texts must bring their own quotes. Every test calls this once, before
  // Diferencia, because the recordsets are opened here.
  void Cuentas(const QString& contribuyente, const QString& conyuge) {
    c.BDRenta.Execute("INSERT INTO Contribuyentes VALUES ('000001', " + contribuyente + ")");
    c.BDRenta.Execute("INSERT INTO MiembrosUF VALUES ('000001', " + conyuge + ")");
    c.RsContribuyentes = c.BDRenta.OpenRecordset("SELECT * FROM Contribuyentes", jet::dbOpenDynaset);
    c.RsMiembrosUF = c.BDRenta.OpenRecordset("SELECT * FROM MiembrosUF", jet::dbOpenDynaset);
  }
  Currency& C(int casilla, int columna = 1) { return e.Casillas(casilla, columna); }
  // The first result comes signed: above zero it was a payment, below zero a refund.
  Currency Diferencia(Currency primera, Currency actual, int columna = 1, const QString& tributacion = "I") {
    // A marker text, so that a test can tell a warning left alone from one that was written.
    e.AvisoCalculo = "antes";
    // The sign decides the box and the other one is set to zero: 500 gives 500 and 0, -400 gives 0
    // and 400. Writing both keeps a repeated call free of the previous case.
    C(casilla::RES_ANTERIOR_INGRESO_2, columna) = primera > Currency() ? primera : Currency();
    C(casilla::RES_ANTERIOR_DEVOLUCION_2, columna) = primera < Currency() ? -primera : Currency();
    C(casilla::RES_RESULTADO, columna) = actual;
    ResultadoRectificativa(c, columna, tributacion);
    return C(casilla::RES_REGULARIZACION_2, columna);
  }
};

TEST_F(Rectificativa, TheDifferenceWithTheFirstDeclaration) {
  Cuentas("NULL, NULL, NULL, NULL, NULL", "NULL, NULL, NULL, NULL, NULL");
  struct Caso {
    int primera, actual, diferencia;
    QString aviso;
  };
  // The difference is the current result less the first: -600 against -400 gives -200, a larger
  // refund and no warning. A rise warns, and the sign of the first result picks the text, so a
  // refund of 400 that drops to 0 gets kMenor.
  const Caso casos[] = {
      {500, 300, -200, "antes"}, {500, 700, 200, kMayor}, {-400, -600, -200, "antes"}, {-400, -300, 100, kMenor},
      {-400, 0, 400, kMenor},
  };
  for (const Caso& k : casos) {
    EXPECT_EQ(Diferencia(k.primera, k.actual), Currency(k.diferencia)) << k.primera << " " << k.actual;
    EXPECT_EQ(e.AvisoCalculo, k.aviso) << k.primera << " " << k.actual;
  }
}

TEST_F(Rectificativa, UnderJointTaxationOnlyTheJointColumn) {
  Cuentas("NULL, NULL, NULL, NULL, NULL", "NULL, NULL, NULL, NULL, NULL");
  EXPECT_TRUE(Diferencia(500, 300, 1, "C").EsCero());
  EXPECT_TRUE(Diferencia(500, 300, 2, "C").EsCero());
  EXPECT_EQ(Diferencia(500, 300, 0, "C"), Currency(-200));
}

TEST_F(Rectificativa, TheTaxpayersSecondAccountOrTheSpouses) {
  Cuentas("'2100', '0418', '45', '0200051332', 'ES12'", "'0049', '1500', '05', '1234567890', 'ES9121000418450200051332'");
  Diferencia(500, 300);
  // The boxes hold amounts, so leading zeros disappear: '0418' is read back as 418 and
  // '0200051332' as 200051332.
  EXPECT_EQ(C(casilla::RECTIFICATIVA_BANCO_ENTIDAD), Currency(2100));
  EXPECT_EQ(C(casilla::RECTIFICATIVA_BANCO_OFICINA), Currency(418));
  EXPECT_EQ(C(casilla::RECTIFICATIVA_BANCO_DC), Currency(45));
  EXPECT_EQ(C(casilla::RECTIFICATIVA_BANCO_CUENTA), Currency(200051332));
  EXPECT_EQ(C(casilla::IBAN_DIGITOS_RECTIFICATIVA), Currency(12));
  // The spouse's column takes the spouse's account; a full IBAN gives no check digits.
  Diferencia(500, 300, 2);
  EXPECT_EQ(C(casilla::RECTIFICATIVA_BANCO_ENTIDAD, 2), Currency(49));
  EXPECT_EQ(C(casilla::RECTIFICATIVA_BANCO_CUENTA, 2), Currency(1234567890));
  EXPECT_TRUE(C(casilla::IBAN_DIGITOS_RECTIFICATIVA, 2).EsCero());
  // No difference, no account.
  Diferencia(500, 500, 3);
  // Column 3 has not been used before in this test, so a zero here cannot be hiding an account
  // from the calls above.
  EXPECT_TRUE(C(casilla::RECTIFICATIVA_BANCO_ENTIDAD, 3).EsCero());
}

TEST_F(Rectificativa, WithoutTheSecondAccountTheSpousesOnlyWhenThereIsASpouse) {
  // A blank bank code counts as no account, just as NULL would, and the spouse's bank 49 is taken
  // instead. The spouse's missing branch becomes zero.
  Cuentas("' ', NULL, NULL, NULL, NULL", "'0049', NULL, ' ', NULL, NULL");
  Diferencia(500, 300);
  EXPECT_EQ(C(casilla::RECTIFICATIVA_BANCO_ENTIDAD), Currency(49));
  EXPECT_TRUE(C(casilla::RECTIFICATIVA_BANCO_OFICINA).EsCero());
  // The same stored accounts now give nothing, because the spouse's one is used only while there
  // is a spouse.
  e.HayConyuge = false;
  Diferencia(500, 300, 3);
  EXPECT_TRUE(C(casilla::RECTIFICATIVA_BANCO_ENTIDAD, 3).EsCero());
}

}  // namespace
}  // namespace vex::prueba
