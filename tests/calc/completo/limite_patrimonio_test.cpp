// The joint limit of income tax and wealth tax as the whole calculation applies it, by the kind
// of obligation the taxpayer files the wealth tax under: the limit belongs to taxpayers by
// personal obligation, whether the register leaves the kind blank or names it.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/jet/dao.h"
#include "tests/calc/core/comun.h"
#include "tests/calc/completo/plantillas.h"

namespace vex::prueba {
namespace {

class LimitePatrimonio : public ConPlantillas {
 protected:
  // A single employee with 30,000 of pay and a deposit of 3,000,000: his income-tax quota and the
  // wealth quota together are far above 60 % of his income-tax base.
  void Contribuyente(const QString& tributaPatrimonio) {
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
        "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, TributaPatrimonio, NormativaEstatal) "
        "VALUES ('000001', '11111111H', ?, '07', 'I-Individual', 'S-Soltero', 0, 'No', 'No', ?, 'Sí')",
        {QDate(1970, 3, 1), tributaPatrimonio});
    BDRenta.Execute(
        "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
        "ClasesPasivas, Calcular) VALUES ('000001', 'D-Declarante', 30000, 1905, 4000, '1-No aplica', 'Sí')");
    BDRenta.Execute(
        "INSERT INTO [Capital Mobiliario] (Codigo, Entidad, ClaseActivoRenta, ClaseActivoPatrimonio, Perceptor1, "
        "Titular, Saldo3112, SaldoMedio, Calcular) VALUES ('000001', 'BANCO', '1-Intereses de cuentas y depósitos', "
        "'E -CC.CC.,de ahorro,a plazo,...', 'D-Declarante', 'P-Propietario', 3000000, 3000000, 'Sí')");
  }
  bool Calcular(EstadoCalculo& estado) {
    Calculo c = CalculoPrograma(estado, BDGeneral, BDRenta, BDLegal, BDTemporal);
    bool ok = false;
    CalcularRentas(c, "000001", ok, {});
    return ok;
  }
  // A box of the declarant's stored column.
  Currency Caja(int casilla) {
    jet::Recordset rs = BDTemporal.OpenRecordset(
        "SELECT Cantidad FROM Resultados WHERE ClaveRenta = '000001' AND Persona = 'A '", jet::dbOpenSnapshot);
    EXPECT_FALSE(rs.Eof());
    return rs.Eof() ? Currency() : ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla);
  }
};

TEST_F(LimitePatrimonio, TheLimitGoesWithThePersonalObligation) {
  const struct {
    const char* tributa;
    bool limite;
  } casos[] = {
      {"0", true},                                          // the field left blank: a resident
      {"2-Por obligación personal art. 5.Uno.a)", true},  // the resident's kind, named
      {"1-Por obligación real", false},                     // a non-resident: no limit
      {"4-Por obligación real regimen especial", false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.tributa);
    BDGeneral.Execute("DELETE FROM Contribuyentes");
    BDRenta.Execute("DELETE FROM [Rendimientos Trabajo]");
    BDRenta.Execute("DELETE FROM [Capital Mobiliario]");
    Contribuyente(QString::fromUtf8(k.tributa));
    EstadoCalculo estado;
    ASSERT_TRUE(Calcular(estado));
    const Currency cuota = Caja(casilla::PAT_CUOTA_INTEGRA);
    ASSERT_GT(cuota, Currency(10000)) << "a quota the limit bites on";
    EXPECT_EQ(Caja(casilla::MARCA_PATRIMONIO), Currency(1));
    if (k.limite) {
      // The section "LIMITE DE CUOTA INTEGRA" filled: the income-tax figures and 60 % of the base.
      EXPECT_EQ(Caja(casilla::MARCA_SIN_OBLIGACION_PERSONAL), Currency());
      EXPECT_GT(Caja(casilla::PAT_LIMITE_CUOTA_RENTA), Currency());
      EXPECT_GT(Caja(casilla::PAT_LIMITE_BASE_RENTA), Currency());
      EXPECT_EQ(Caja(casilla::PAT_LIMITE_MAXIMO), RedondearImporte(Caja(casilla::PAT_LIMITE_BASE_RENTA) * 0.6));
      EXPECT_GT(Caja(casilla::PAT_LIMITE_SUMA_CUOTAS), Caja(casilla::PAT_LIMITE_MAXIMO));
      // The quota falls by the excess, to at most 80 % less.
      const Currency exceso = Caja(casilla::PAT_LIMITE_SUMA_CUOTAS) - Caja(casilla::PAT_LIMITE_MAXIMO);
      EXPECT_EQ(Caja(casilla::PAT_LIMITE_REDUCCION), exceso);
      EXPECT_EQ(Caja(casilla::PAT_LIMITE_REDUCCION_MAXIMA), RedondearImporte(cuota * 0.8));
      EXPECT_EQ(Caja(casilla::PAT_CUOTA_TRAS_LIMITE), std::max(cuota - exceso, RedondearImporte(cuota * 0.2)));
      EXPECT_LT(Caja(casilla::PAT_CUOTA_TRAS_LIMITE), cuota);
    } else {
      EXPECT_EQ(Caja(casilla::MARCA_SIN_OBLIGACION_PERSONAL), Currency(1));
      for (int b : {casilla::PAT_LIMITE_CUOTA_RENTA, casilla::PAT_CUOTA_BIENES_PRODUCTIVOS,
                    casilla::PAT_LIMITE_SUMA_CUOTAS, casilla::PAT_LIMITE_MAXIMO, casilla::PAT_LIMITE_REDUCCION,
                    casilla::PAT_LIMITE_REDUCCION_MAXIMA, casilla::PAT_LIMITE_BASE_RENTA})
        EXPECT_EQ(Caja(b), Currency()) << b;
      EXPECT_EQ(Caja(casilla::PAT_CUOTA_TRAS_LIMITE), cuota);
    }
  }
}

}  // namespace
}  // namespace vex::prueba
