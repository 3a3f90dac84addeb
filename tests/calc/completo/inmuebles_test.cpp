// A taxpayer whose only income is his properties, computed whole by the program's run over copies
// of the edition's templates: the stored column and the properties' annex sheets.
#include <gtest/gtest.h>

#include <QFile>
#include <map>
#include <vector>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "editions/casillas.h"
#include "platform/jet/dao.h"
#include "tests/calc/core/comun.h"
#include "tests/calc/completo/plantillas.h"

namespace vex::prueba {
namespace {

class Inmuebles : public ConPlantillas {
 protected:
  void Inmueble(const QString& tipo, Currency ingreso, Currency catastral, int dias) {
    BDRenta.Execute(
        "INSERT INTO [Capital Inmobiliario] (Codigo, Calcular, CalculaRenta, CalculaPatrimonio, TipoInmueble, "
        "Titular, Perceptor1, Perceptor2, IngresoIntegro, ValorCatastral, CatastroRevisado, DiasUsoInmueble, "
        "InmuebleAccesorio, Reduccion) VALUES ('000001', 'Sí', 'Sí', 'Sí', ?, 'P-Propietario', 'D-Declarante', '.', "
        "?, ?, 'Sí', ?, 'No', 'No')",
        {tipo, ingreso, catastral, dias});
  }
};

// Single, Madrid, no other income. The let flat: [2414] = 10000, 60 % reduction [15] = 6000,
// [8] = 4000. The flat at his disposal for 73 days: 100000 x 73/365 = 20000 at 1.1 %, [6] = 220.
// [65] = 4000 + 220. Wealth: the flat at his disposal 100000; the homes 250000 and 100000 are
// [242] = 350000, exempt [243] = 300000, the 50000 above in [218] with the flat: 150000.
TEST_F(Inmuebles, ATaxpayerWithALetFlatAFlatAtHisDisposalAndTwoHomes) {
  BDGeneral.Execute(
      "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
      "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas) "
      "VALUES ('000001', '11111111H', ?, '12', 'I-Individual', 'S-Soltero', 0, 'No', 'No')",
      {QDate(1970, 6, 1)});
  Inmueble("VA-Vivienda arrendada (60% reducción)", 10000, 0, 0);
  Inmueble("OV-Otros inmuebles", 0, 100000, 73);
  Inmueble("VH-Vivienda habitual", 0, 250000, 0);
  Inmueble("VH-Vivienda habitual", 0, 100000, 0);

  Calculo c = CalculoPrograma(e, BDGeneral, BDRenta, BDLegal, BDTemporal);
  bool ok = false;
  CalcularRentas(c, "000001", ok, {});
  ASSERT_TRUE(ok);

  auto rs = BDTemporal.OpenRecordset("SELECT Persona, Cantidad FROM Resultados WHERE ClaveRenta = '000001'",
                                     jet::dbOpenSnapshot);
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Field("Persona").Texto(), "A ");
  const QByteArray imagen = rs.Field("Cantidad").AsBytes();
  const std::pair<int, Currency> cajas[] = {{casilla::RES_INM_NETO_REDUCIDO, 4000_eur},
                                            {casilla::RES_INM_RED_VIVIENDA, 6000_eur},
                                            {casilla::RES_INM_RENTAS_IMPUTADAS, 220_eur},
                                            {casilla::RES_SALDO_RENDIMIENTOS, 4220_eur},
                                            {casilla::PAT_VIVIENDA_EXENTA, 300000_eur},
                                            {casilla::PAT_BIENES_NO_EXENTOS, 150000_eur},
                                            {casilla::INM_FILA, 1_eur},
                                            {casilla::INM_RDTO_NETO, 10000_eur},
                                            {casilla::INM_ARRENDADO, 1_eur}};
  for (const auto& [casilla, importe] : cajas)
    EXPECT_EQ(ImporteBloque(imagen, casilla), importe) << "box " << casilla;

  // Every further property is a sheet of kind 13 numbered in reading order.
  auto hojas = BDTemporal.OpenRecordset(
      "SELECT * FROM OtrosResultados WHERE ClaveRenta = '000001' AND Campo1 = 13 ORDER BY Campo2", jet::dbOpenSnapshot);
  std::vector<int> numeros;
  std::vector<std::map<int, Currency>> filas;
  for (; !hojas.Eof(); hojas.MoveNext()) {
    numeros.push_back(hojas.Field("Campo2").AsInt());
    std::map<int, Currency> m;
    for (int n = 1; n <= 100 && !hojas.Field(QString("Casilla%1").arg(n)).EsNulo(); ++n)
      m[hojas.Field(QString("Casilla%1").arg(n)).AsInt()] = hojas.Field(QString("Cantidad%1").arg(n)).AsCurrency();
    filas.push_back(m);
  }
  ASSERT_EQ(numeros, (std::vector<int>{1, 2, 3}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(filas[std::size_t(k)].at(2330), Currency(k + 2)) << k;
  EXPECT_EQ(filas[0].at(2352), 73_eur);
  EXPECT_EQ(filas[0].at(2356), 220_eur);
  EXPECT_EQ(filas[1].at(2337), 1_eur);
  EXPECT_EQ(filas[2].at(2337), 1_eur);
}

// A debt is deducted from the wealth as Ley 19/1991, art. 25.3 says: "cuando la exención sea
// parcial, será deducible, en su caso, la parte proporcional de las deudas" (Manual de Patrimonio:
// the main home above 300,000). A debt that names the main home by its cadastral reference
// counts by the home's share above the exempt 300,000; any other debt counts whole.
TEST_F(Inmuebles, ADebtForTheMainHomeCountsByItsShareThatIsNotExempt) {
  BDGeneral.Execute(
      "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
      "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas) "
      "VALUES ('000001', '11111111H', ?, '12', 'I-Individual', 'S-Soltero', 0, 'No', 'No')",
      {QDate(1970, 6, 1)});
  struct Caso {
    const char* nombre;
    Currency vivienda;
    const char* referencia;  // of the debt
    Currency deducible;
  } const casos[] = {
      {"a home of 400,000: a quarter of it is not exempt", 400000, "1234567VK4713S0001AB", 25000},
      {"a home of 600,000: half of it", 600000, "1234567VK4713S0001AB", 50000},
      {"a home of 300,000: wholly exempt", 300000, "1234567VK4713S0001AB", 0},
      {"a debt that names no property", 400000, "", 100000},
      {"a debt of another property", 400000, "9999999VK4713S0001ZZ", 100000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    BDRenta.Execute("DELETE FROM [Capital Inmobiliario]");
    BDRenta.Execute("DELETE FROM [Datos Patrimoniales]");
    BDTemporal.Execute("DELETE FROM Resultados");
    BDRenta.Execute(
        "INSERT INTO [Capital Inmobiliario] (Codigo, Calcular, CalculaRenta, CalculaPatrimonio, TipoInmueble, "
        "Titular, Perceptor1, Perceptor2, ValorCatastral, CatastroRevisado, InmuebleAccesorio, Reduccion, "
        "ReferenciaCatastral) VALUES ('000001', 'Sí', 'Sí', 'Sí', 'VH-Vivienda habitual', 'P-Propietario', "
        "'D-Declarante', '.', ?, 'Sí', 'No', 'No', '1234567VK4713S0001AB')",
        {k.vivienda});
    BDRenta.Execute(
        "INSERT INTO [Datos Patrimoniales] (Codigo, Calcular, Descripcion, Apartado, Perceptor1, Perceptor2, "
        "ValorPatrimonial, ReferenciaCatastral) VALUES ('000001', 'Sí', 'Préstamo hipotecario', 'DE-Deudas', "
        "'D-Declarante', '.', 100000, ?)",
        {*k.referencia ? jet::Valor(QString::fromLatin1(k.referencia)) : jet::Valor()});

    Calculo c = CalculoPrograma(e, BDGeneral, BDRenta, BDLegal, BDTemporal);
    bool ok = false;
    CalcularRentas(c, "000001", ok, {});
    ASSERT_TRUE(ok);
    auto rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = '000001'",
                                       jet::dbOpenSnapshot);
    ASSERT_EQ(rs.RecordCount(), 1);
    const QByteArray imagen = rs.Field("Cantidad").AsBytes();
    EXPECT_EQ(ImporteBloque(imagen, casilla::PAT_VIVIENDA_HABITUAL), k.vivienda);
    EXPECT_EQ(ImporteBloque(imagen, casilla::PAT_DEUDAS), k.deducible);
  }
}

}  // namespace
}  // namespace vex::prueba
