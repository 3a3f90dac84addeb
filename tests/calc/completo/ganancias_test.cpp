// A taxpayer whose only income is a sale of listed shares bought before 1995, computed whole by
// the program's run over copies of the edition's templates: the stored column and the shares'
// detail sheet.
#include <gtest/gtest.h>

#include <QDate>
#include <map>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/rentas.h"
#include "editions/casillas.h"
#include "tests/calc/completo/plantillas.h"

namespace vex::prueba {
namespace {

class GananciasCompleto : public ConPlantillas {
 protected:
  void SetUp() override {
    ConPlantillas::SetUp();
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
        "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas) "
        "VALUES ('000001', '11111111H', ?, '12', 'I-Individual', 'S-Soltero', 0, 'No', 'No')",
        {QDate(1960, 6, 1)});
  }
  // Shares bought on 10-03-1990 for 10,000, worth 30,000 in the 2005 wealth tax, sold on
  // 15-06-2022 for 50,000.
  void VentaAcciones() {
    BDRenta.Execute(
        "INSERT INTO [Ganancias Patrimoniales] (Codigo, Calcular, Clase, Perceptor1, Perceptor2, FechaAdquisicion, "
        "FechaTransmision, ValorAdquisicion, ValorTransmision, Patrimonio2005, NoReduccion, AtribucionRentas) "
        "VALUES ('000001', 'Sí', '1-Acciones con cotización Ley 24/98', 'D-Declarante', '.', ?, ?, 10000, 50000, "
        "30000, 'Sí', 'No')",
        {QDate(1990, 3, 10), QDate(2022, 6, 15)});
  }
  void Calcular() {
    Calculo c = CalculoPrograma(e, BDGeneral, BDRenta, BDLegal, BDTemporal);
    bool ok = false;
    CalcularRentas(c, "000001", ok, {});
    ASSERT_TRUE(ok);
  }
  Currency Caja(int casilla) {
    auto rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = '000001' AND Persona = 'A '",
                                       jet::dbOpenSnapshot);
    if (rs.Eof()) {
      ADD_FAILURE() << "no stored column";
      return {};
    }
    return ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla);
  }
};

// n = 33 years, 7 to 1996: 25 % × 5 → the whole part before 2006 is reduced. B = 30000 - 10000,
// C = 50000 - 30000: the gain of 40000 leaves 20000, all of it savings income.
TEST_F(GananciasCompleto, ASaleOfSharesBoughtBefore1995) {
  VentaAcciones();
  Calcular();
  EXPECT_EQ(Caja(casilla::GP_ACCIONES_GANANCIAS), Currency(20000));
  EXPECT_EQ(Caja(casilla::GP_ELEMENTOS_MAS_UN_ANO), Currency(20000));
  EXPECT_EQ(Caja(casilla::SALDO_GP_AHORRO), Currency(20000));
  EXPECT_EQ(Caja(casilla::BI_AHORRO), Currency(20000));
  EXPECT_EQ(Caja(casilla::GPA_REDUCCION), Currency(20000));
  auto hojas = BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados WHERE Campo1 = 25", jet::dbOpenSnapshot);
  EXPECT_TRUE(hojas.Eof());
}

// The second sale of the same figures is the shares' sheet of kind 25; the limit of 400000 still
// covers both.
TEST_F(GananciasCompleto, ASecondSaleIsTheSharesSheetAndTheTotalsDouble) {
  VentaAcciones();
  VentaAcciones();
  Calcular();
  EXPECT_EQ(Caja(casilla::GP_ACCIONES_GANANCIAS), Currency(40000));
  EXPECT_EQ(Caja(casilla::GP_ELEMENTOS_MAS_UN_ANO), Currency(40000));
  EXPECT_EQ(Caja(casilla::SALDO_GP_AHORRO), Currency(40000));
  EXPECT_EQ(Caja(casilla::BI_AHORRO), Currency(40000));
  EXPECT_EQ(Caja(casilla::HOJAS_CLASE_25), Currency(1));
  auto hojas = BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados WHERE Campo1 = 25", jet::dbOpenSnapshot);
  ASSERT_FALSE(hojas.Eof());
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  std::map<int, Currency> linea;
  for (int n = 1; n <= 100; ++n) {
    const QString casilla = QString("Casilla%1").arg(n);
    if (hojas.Field(casilla).EsNulo()) break;
    linea[hojas.Field(casilla).AsInt()] = hojas.Field(QString("Cantidad%1").arg(n)).AsCurrency();
  }
  EXPECT_EQ(linea[1880], Currency(2));
  EXPECT_EQ(linea[1882], Currency(50000));
  EXPECT_EQ(linea[1888], Currency(20000));
  EXPECT_EQ(linea[1890], Currency(20000));
  hojas.MoveNext();
  EXPECT_TRUE(hojas.Eof());
}

}  // namespace
}  // namespace vex::prueba
