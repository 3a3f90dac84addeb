// Taxpayers of the edition's own databases computed whole: the register, the detail and the
// legal database copied from the templates, every module of the calculation plugged in, and
// the stored result rows read back.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <map>
#include <string>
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
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

// The stored images of a code, by person.
using Imagenes = std::map<QString, QByteArray>;

class CalculoCompleto : public ConPlantillas {
 protected:
  // A taxpayer of the register, without disability, full tax period.
  void Contribuyente(const QString& codigo, int nacimiento, const QString& comunidad, const QString& tributacion,
                     const QString& estadoCivil) {
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
        "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, BancoEntidad2) "
        "VALUES (?, '11111111H', ?, ?, ?, ?, 0, 'No', 'No', '2100')",
        {codigo, QDate(nacimiento, 3, 1), comunidad, tributacion, estadoCivil});
  }
  void Conyuge(const QString& codigo, int nacimiento) {
    BDRenta.Execute(
        "INSERT INTO MiembrosUF (Codigo, Nif, Parentesco, FechaNacimiento, Discapacidad, Calcular, "
        "MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales) "
        "VALUES (?, '22222222J', 'Cónyuge', ?, 0, 'Sí', 'No', 'No', 0)",
        {codigo, QDate(nacimiento, 5, 1)});
  }
  void Hijo(const QString& codigo, int nacimiento) {
    BDRenta.Execute(
        "INSERT INTO MiembrosUF (Codigo, Nif, Parentesco, FechaNacimiento, Discapacidad, Convivencia, Perceptor, "
        "ImprimeRenta, Calcular, MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales) "
        "VALUES (?, '33333333P', 'Hijo/a', ?, 0, 0, 'D-Declarante', '.', 'Sí', 'No', 'No', 0)",
        {codigo, QDate(nacimiento, 9, 1)});
  }
  void Trabajo(const QString& codigo, const QString& perceptor, Currency ingresos, Currency ss, Currency retencion) {
    BDRenta.Execute(
        "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
        "ClasesPasivas, Calcular) VALUES (?, ?, ?, ?, ?, '1-No aplica', 'Sí')",
        {codigo, perceptor, ingresos, ss, retencion});
  }
  void Intereses(const QString& codigo, const QString& perceptor, Currency ingresos, Currency retencion) {
    BDRenta.Execute(
        "INSERT INTO [Capital Mobiliario] (Codigo, ClaseActivoRenta, Perceptor1, Perceptor2, Titular, "
        "IngresosIntegros, Retencion, Calcular) VALUES (?, '1-Intereses de cuentas y depósitos', ?, '.', "
        "'P-Propietario', ?, ?, 'Sí')",
        {codigo, perceptor, ingresos, retencion});
  }

  // The codes computed by a run of the whole calculation over the program's databases.
  bool Calcular(EstadoCalculo& estado, const QString& codigos) {
    Calculo c = CalculoPrograma(estado, BDGeneral, BDRenta, BDLegal, BDTemporal);
    bool ok = false;
    CalcularRentas(c, codigos, ok, {});
    return ok;
  }
  bool Calcular(const QString& codigos) { return Calcular(e, codigos); }

  Imagenes Leer(const QString& codigo) {
    Imagenes m;
    auto rs = BDTemporal.OpenRecordset("SELECT Persona, Cantidad FROM Resultados WHERE ClaveRenta = ?",
                                       jet::dbOpenSnapshot, 0, {codigo});
    for (; !rs.Eof(); rs.MoveNext()) m[rs.Field("Persona").Texto()] = rs.Field("Cantidad").AsBytes();
    return m;
  }
  // A box of the stored row of the person.
  Currency Caja(const QString& codigo, const QString& persona, int casilla) {
    const Imagenes m = Leer(codigo);
    const auto it = m.find(persona);
    if (it == m.end()) {
      ADD_FAILURE() << "no row '" << persona.toStdString() << "' of " << codigo.toStdString();
      return {};
    }
    return ImporteBloque(it->second, casilla);
  }
  struct Esperada {
    int casilla;
    Currency importe;
  };
  void Comprobar(const QString& codigo, const QString& persona, std::initializer_list<Esperada> cajas) {
    const Imagenes m = Leer(codigo);
    const auto it = m.find(persona);
    ASSERT_NE(it, m.end()) << "no row '" << persona.toStdString() << "' of " << codigo.toStdString();
    for (const Esperada& k : cajas)
      EXPECT_EQ(ImporteBloque(it->second, k.casilla), k.importe) << "box " << k.casilla << " of '"
                                                                  << persona.toStdString() << "'";
  }

};

// Every step that a module of the calculation provides is plugged in.
TEST(InstalarCalculo, SetsTheStepsOfEveryModule) {
  PasosCalculo p;
  InstalarCalculo(p);
  const std::pair<const char*, bool> pasos[] = {
      {"LeerContribuyente", bool(p.LeerContribuyente)},
      {"LeerConyuge", bool(p.LeerConyuge)},
      {"HijosSinConyuge", bool(p.HijosSinConyuge)},
      {"LeerOtrosMiembros", bool(p.LeerOtrosMiembros)},
      {"LeerOtroMiembro", bool(p.LeerOtroMiembro)},
      {"LeerRendimientosTrabajo", bool(p.LeerRendimientosTrabajo)},
      {"LeerCapitalMobiliario", bool(p.LeerCapitalMobiliario)},
      {"LeerCapitalInmobiliario", bool(p.LeerCapitalInmobiliario)},
      {"LeerTransparenciaFiscal", bool(p.LeerTransparenciaFiscal)},
      {"LeerActividadesDirectas", bool(p.LeerActividadesDirectas)},
      {"LeerActividadesModulos", bool(p.LeerActividadesModulos)},
      {"LeerActividadesAgrarias", bool(p.LeerActividadesAgrarias)},
      {"LeerGananciasPatrimoniales", bool(p.LeerGananciasPatrimoniales)},
      {"CargarCoeficientes", bool(p.CargarCoeficientes)},
      {"LeerReduccionesBase", bool(p.LeerReduccionesBase)},
      {"LeerImportesPendientes", bool(p.LeerImportesPendientes)},
      {"LeerDatosPatrimoniales", bool(p.LeerDatosPatrimoniales)},
      {"RepartirDeduccionesAutonomicas", bool(p.RepartirDeduccionesAutonomicas)},
      {"LeerDeduccionesCuota", bool(p.LeerDeduccionesCuota)},
      {"AcumularImportes", bool(p.AcumularImportes)},
      {"GananciasLiquidacion", bool(p.GananciasLiquidacion)},
      {"BasesLiquidacion", bool(p.BasesLiquidacion)},
      {"CuotasLiquidacion", bool(p.CuotasLiquidacion)},
      {"DeduccionesLiquidacion", bool(p.DeduccionesLiquidacion)},
      {"ResultadoLiquidacion", bool(p.ResultadoLiquidacion)},
      {"CierreColumna", bool(p.CierreColumna)},
      {"ReduccionActividadesEconomicas", bool(p.ReduccionActividadesEconomicas)},
      {"ReduccionInicioActividad", bool(p.ReduccionInicioActividad)},
      {"AplicarImportesPendientes", bool(p.AplicarImportesPendientes)},
      {"CompensarPerdidasPendientes", bool(p.CompensarPerdidasPendientes)},
      {"CalcularReduccionPensiones", bool(p.CalcularReduccionPensiones)},
      {"CompensarBases", bool(p.CompensarBases)},
      {"DeduccionEficienciaEnergetica", bool(p.DeduccionEficienciaEnergetica)},
      {"AtribuirPendientes", bool(p.AtribuirPendientes)},
      {"DeduccionVivienda", bool(p.DeduccionVivienda)},
      {"DeduccionDobleImposicion", bool(p.DeduccionDobleImposicion)},
      {"AplicarInvEmpresariales", bool(p.AplicarInvEmpresariales)},
      {"ResultadoRectificativa", bool(p.ResultadoRectificativa)},
      {"CalculoDeduccionesAutonomicasPrevias", bool(p.CalculoDeduccionesAutonomicasPrevias)},
      {"CalculoDeduccionesAndalucia", bool(p.CalculoDeduccionesAndalucia)},
      {"CalculoDeduccionesAutonomicas", bool(p.CalculoDeduccionesAutonomicas)},
      {"CalculoDeduccionesAragonAsturiasCanarias", bool(p.CalculoDeduccionesAragonAsturiasCanarias)},
      {"DeduccionesFamiliaContribuyente", bool(p.DeduccionesFamiliaContribuyente)},
      {"CalculoCuotaPatrimonio", bool(p.CalculoCuotaPatrimonio)},
  };
  for (const auto& [nombre, puesto] : pasos) EXPECT_TRUE(puesto) << nombre;
}

// The boxes where two sets of images differ, as readable lines.
std::vector<std::string> Diferencias(const Imagenes& a, const Imagenes& b) {
  std::vector<std::string> d;
  for (const auto& [persona, imagen] : a) {
    const auto it = b.find(persona);
    if (it == b.end()) {
      d.push_back("row '" + persona.toStdString() + "' missing");
      continue;
    }
    for (int k = 0; k <= 3300; ++k)
      if (ImporteBloque(imagen, k) != ImporteBloque(it->second, k))
        d.push_back("'" + persona.toStdString() + "' box " + std::to_string(k) + ": " +
                    ImporteBloque(imagen, k).TextoC().toStdString() + " / " +
                    ImporteBloque(it->second, k).TextoC().toStdString());
  }
  for (const auto& [persona, imagen] : b)
    if (!a.count(persona)) d.push_back("row '" + persona.toStdString() + "' added");
  return d;
}

// Single, 42, Madrid, individual taxation; one job and one bank account.
//
// Work: [3] = 30000 - 1905 = 28095; other expenses [164] = 2000; no reduction ([3] >= 16825),
// [103] = 0; [5] = [123] = 26095 = [65] = [27] = [125] = [32]. Interest: [13] = [700] = 1000 =
// [186] = [246] = [38]; [190] = 27095.
// Minimum: state [61] = [20] = 5550; Madrid [1722] = [1727] = 5777.55; nothing to the savings.
// State general: 2112.75 + (26095 - 20200) x 15 % = 2997.00, less the minimum's 5550 x 9.5 % =
// 527.25: [705] = 2469.75. Madrid general: 1687.22 + (26095 - 18433.20) x 12.8 % = 1687.22 +
// 980.71 = 2667.93, less 5777.55 x 8.5 % = 491.09: [706] = 2176.84.
// Savings: 1000 x 9.5 % = 95 in each half: [37] = [36] = 95.
// [43] = [44] = 2564.75; [48] = [46] = 2271.84; [49] = [84] = [88] = 4836.59.
// Withholdings [97] = 4000 + 190 = 4190; [11] = [98] = [90] = 646.59 to pay.
TEST_F(CalculoCompleto, SingleTaxpayerWithAJobAndInterest) {
  Contribuyente("000001", 1980, "12", "I-Individual", "S-Soltero");
  Trabajo("000001", "D-Declarante", 30000, 1905, 4000);
  Intereses("000001", "D-Declarante", 1000, 190);
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(Leer("000001").size(), 1u);
  Comprobar("000001", "A ",
            {{casilla::TRAB_RDTO_NETO, 28095_eur},
             {casilla::TRAB_OTROS_GASTOS, 2000_eur},
             {casilla::TRAB_REDUCCION, 0_eur},
             {casilla::RES_TRAB_NETO_REDUCIDO, 26095_eur},
             {casilla::RES_CMA_NETO, 1000_eur},
             {casilla::BI_GENERAL_REDUCCIONES, 26095_eur},
             {casilla::BI_AHORRO_COPIA, 1000_eur},
             {casilla::DA_BASES, 27095_eur},
             {casilla::RES_BL_GENERAL, 26095_eur},
             {casilla::BL_AHORRO, 1000_eur},
             {casilla::RES_MIN_CONTRIBUYENTE, 5550_eur},
             {casilla::RES_MIN_CONTRIBUYENTE_AUT, 5777.55_eur},
             {casilla::MINIMO_EN_BASE_GENERAL, 5550_eur},
             {casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL, 5777.55_eur},
             {casilla::RES_CUOTA_GENERAL, 2469.75_eur},
             {casilla::RES_CUOTA_GENERAL_AUT, 2176.84_eur},
             {casilla::RES_CUOTA_AHORRO, 95_eur},
             {casilla::RES_CUOTA_AHORRO_AUT, 95_eur},
             {casilla::CUOTA_INTEGRA, 2564.75_eur},
             {casilla::CUOTA_INTEGRA_AUT, 2271.84_eur},
             {casilla::CUOTA_INTEGRA_TOTAL, 4836.59_eur},
             {casilla::CUOTA_LIQUIDA_ESTATAL, 2564.75_eur},
             {casilla::CUOTA_LIQUIDA_AUTONOMICA, 2271.84_eur},
             {casilla::RES_CUOTA_RESULTANTE, 4836.59_eur},
             {casilla::RET_TRABAJO, 4000_eur},
             {casilla::RET_CAPITAL, 190_eur},
             {casilla::RES_PAGOS_CUENTA, 4190_eur},
             {casilla::CUOTA_DIFERENCIAL, 646.59_eur},
             {casilla::RES_RESULTADO, 646.59_eur},
             {casilla::RESINGDEV, 646.59_eur}});
  EXPECT_EQ(e.AvisoCalculo, "");
}

// Married, Catalunya, joint taxation: the declarant (47) earns 30000 with 1905 of social
// security and 4000 withheld, the spouse (45) 14000 with 889 and 500.
//
// Declarant's column ("A "): [3] = 28095, [164] = 2000, [103] = 0, [32] = 26095; minimum 5550
// state and regional. State 2997.00 - 527.25 = 2469.75; Catalunya 2399.10 + (26095 - 21000) x
// 15 % = 3163.35, less 5550 x 10.5 % = 582.75: 2580.60. [49] = 5050.35, [11] = 5050.35 - 4000 =
// 1050.35.
// Spouse's column ("B "): [3] = 13111, [164] = 2000, [103] = 5565 ([3] < 13115.01), [5] = 11111 -
// 5565 = 5546 = [32]. The minimum 5550 is above the base: [20] = [1727] = 5546 and both quotas
// are 0; [11] = -500.
// Under the joint choice the individual results [98] and [90] are 0.
// Joint column ("  "): [3] = 28095 + 13111 = 41206, one other-expenses amount [164] = 2000, no
// reduction, [27] = 39206; the joint reduction [62] = [681] = 3400 leaves [125] = [32] = 35806.
// The personal minimum is counted once: [61] = [1722] = 5550. State 4362.75 + (35806 - 35200) x
// 18.5 % = 4474.86, less 527.25: 3947.61; Catalunya 4200.18 + (35806 - 33007.20) x 18.8 % =
// 4726.35, less 582.75: 4143.60. [49] = 8091.21, [97] = 4500, [11] = [98] = 3591.21.
TEST_F(CalculoCompleto, MarriedCoupleFilingJointly) {
  Contribuyente("000001", 1975, "09", "C-Conjunta", "C-Casado");
  Conyuge("000001", 1977);
  Trabajo("000001", "D-Declarante", 30000, 1905, 4000);
  Trabajo("000001", "C-Cónyuge", 14000, 889, 500);
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(Leer("000001").size(), 3u);
  Comprobar("000001", "  ",
            {{casilla::TRAB_RDTO_NETO, 41206_eur},
             {casilla::TRAB_OTROS_GASTOS, 2000_eur},
             {casilla::TRAB_REDUCCION, 0_eur},
             {casilla::BI_GENERAL_REDUCCIONES, 39206_eur},
             {casilla::RED_TRIBUTACION_CONJUNTA, 3400_eur},
             {casilla::RES_RED_CONJUNTA, 3400_eur},
             {casilla::BL_GENERAL, 35806_eur},
             {casilla::RES_BL_GENERAL, 35806_eur},
             {casilla::RES_MIN_CONTRIBUYENTE, 5550_eur},
             {casilla::RES_MIN_CONTRIBUYENTE_AUT, 5550_eur},
             {casilla::RES_CUOTA_GENERAL, 3947.61_eur},
             {casilla::RES_CUOTA_GENERAL_AUT, 4143.60_eur},
             {casilla::CUOTA_INTEGRA_TOTAL, 8091.21_eur},
             {casilla::RET_TRABAJO, 4500_eur},
             {casilla::RES_PAGOS_CUENTA, 4500_eur},
             {casilla::CUOTA_DIFERENCIAL, 3591.21_eur},
             {casilla::RES_RESULTADO, 3591.21_eur},
             {casilla::RESINGDEV, 3591.21_eur}});
  Comprobar("000001", "A ",
            {{casilla::TRAB_RDTO_NETO, 28095_eur},
             {casilla::TRAB_REDUCCION, 0_eur},
             {casilla::RED_TRIBUTACION_CONJUNTA, 0_eur},
             {casilla::RES_BL_GENERAL, 26095_eur},
             {casilla::RES_MIN_CONTRIBUYENTE, 5550_eur},
             {casilla::RES_CUOTA_GENERAL, 2469.75_eur},
             {casilla::RES_CUOTA_GENERAL_AUT, 2580.60_eur},
             {casilla::CUOTA_INTEGRA_TOTAL, 5050.35_eur},
             {casilla::RES_PAGOS_CUENTA, 4000_eur},
             {casilla::CUOTA_DIFERENCIAL, 1050.35_eur},
             {casilla::RES_RESULTADO, 0_eur},
             {casilla::RESINGDEV, 0_eur}});
  Comprobar("000001", "B ",
            {{casilla::TRAB_RDTO_NETO, 13111_eur},
             {casilla::TRAB_OTROS_GASTOS, 2000_eur},
             {casilla::TRAB_REDUCCION, 5565_eur},
             {casilla::RES_TRAB_NETO_REDUCIDO, 5546_eur},
             {casilla::RES_BL_GENERAL, 5546_eur},
             {casilla::MINIMO_EN_BASE_GENERAL, 5546_eur},
             {casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL, 5546_eur},
             {casilla::RES_CUOTA_GENERAL, 0_eur},
             {casilla::RES_CUOTA_GENERAL_AUT, 0_eur},
             {casilla::CUOTA_INTEGRA_TOTAL, 0_eur},
             {casilla::RES_PAGOS_CUENTA, 500_eur},
             {casilla::CUOTA_DIFERENCIAL, -500_eur},
             {casilla::RES_RESULTADO, 0_eur},
             {casilla::RESINGDEV, 0_eur}});
}

// The single taxpayer of the first case with a son of 10 and the joint taxation of a single
// parent. Joint column: the reduction [62] = [681] = 2150 leaves [125] = [32] = 26095 - 2150 =
// 23945. The son adds the first descendant's minimum: state [60] = 2400, Madrid [1723] =
// 2498.40, so [64] = [20] = 7950 and [1726] = [1727] = 8275.95.
// State 2112.75 + (23945 - 20200) x 15 % = 2674.50, less 7950 x 9.5 % = 755.25: [705] = 1919.25.
// Madrid 1687.22 + (23945 - 18433.20) x 12.8 % = 1687.22 + 705.51 = 2392.73, less 8275.95 x
// 8.5 % = 703.46: [706] = 1689.27. Savings 95 + 95 as before.
// [49] = 1919.25 + 1689.27 + 190 = 3798.52; [11] = [98] = 3798.52 - 4190 = -391.48, refunded:
// [99] = 391.48.
// Her own column ("A ") has the son's minimum too, without the reduction: [32] = 26095, state
// 2997.00 - 755.25 = 2241.75, Madrid 2667.93 - 703.46 = 1964.47, [49] = 4396.22, [11] = 4396.22 -
// 4190 = 206.22; under the joint choice [98] = 0, and the wealth-tax exempt minimum [221] =
// 700000.
TEST_F(CalculoCompleto, SingleParentFilingJointly) {
  Contribuyente("000001", 1980, "12", "C-Conjunta", "S-Soltero");
  Hijo("000001", 2012);
  Trabajo("000001", "D-Declarante", 30000, 1905, 4000);
  Intereses("000001", "D-Declarante", 1000, 190);
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(Leer("000001").size(), 2u);
  Comprobar("000001", "  ",
            {{casilla::RED_TRIBUTACION_CONJUNTA, 2150_eur},
             {casilla::RES_RED_CONJUNTA, 2150_eur},
             {casilla::BL_GENERAL, 23945_eur},
             {casilla::RES_BL_GENERAL, 23945_eur},
             {casilla::BL_AHORRO, 1000_eur},
             {casilla::RES_MIN_DESCENDIENTES, 2400_eur},
             {casilla::RES_MIN_DESCENDIENTES_AUT, 2498.40_eur},
             {casilla::RES_MIN_TOTAL, 7950_eur},
             {casilla::MINIMO_EN_BASE_GENERAL, 7950_eur},
             {casilla::RES_MIN_TOTAL_AUT, 8275.95_eur},
             {casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL, 8275.95_eur},
             {casilla::RES_CUOTA_GENERAL, 1919.25_eur},
             {casilla::RES_CUOTA_GENERAL_AUT, 1689.27_eur},
             {casilla::CUOTA_INTEGRA_TOTAL, 3798.52_eur},
             {casilla::RES_PAGOS_CUENTA, 4190_eur},
             {casilla::CUOTA_DIFERENCIAL, -391.48_eur},
             {casilla::RES_RESULTADO, -391.48_eur},
             {casilla::RESINGDEV, -391.48_eur},
             {casilla::RESULTADO_COMPENSADO, 391.48_eur}});
  Comprobar("000001", "A ",
            {{casilla::RED_TRIBUTACION_CONJUNTA, 0_eur},
             {casilla::RES_BL_GENERAL, 26095_eur},
             {casilla::RES_MIN_DESCENDIENTES, 2400_eur},
             {casilla::RES_MIN_DESCENDIENTES_AUT, 2498.40_eur},
             {casilla::RES_CUOTA_GENERAL, 2241.75_eur},
             {casilla::RES_CUOTA_GENERAL_AUT, 1964.47_eur},
             {casilla::CUOTA_INTEGRA_TOTAL, 4396.22_eur},
             {casilla::CUOTA_DIFERENCIAL, 206.22_eur},
             {casilla::RES_RESULTADO, 0_eur},
             {casilla::PAT_MINIMO_EXENTO, 700000_eur}});
}

// The son of the single parent above, 33 % disabled, named on the family form. The family
// deduction for a disabled descendant counts its months from the disability's start date: from
// 2015, before the year, the whole year, 12 x 100 = 1200 into the descendant total [393] of the
// joint column (share 1) and of her own (the son is hers alone). Without the date nothing is
// deducted and the calculation warns, naming him.
TEST_F(CalculoCompleto, ADisabledSonWithoutTheStartDateIsToldNotDeducted) {
  Contribuyente("000001", 1980, "12", "C-Conjunta", "S-Soltero");
  Trabajo("000001", "D-Declarante", 30000, 1905, 4000);
  BDRenta.Execute(
      "INSERT INTO MiembrosUF (Codigo, Contador, Nif, Nombre, Apellido1, Parentesco, FechaNacimiento, Discapacidad, "
      "Convivencia, Perceptor, ImprimeRenta, Calcular, MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales) "
      "VALUES ('000001', 1, '33333333P', 'PABLO', 'RUIZ', 'Hijo/a', ?, 33, 0, 'D-Declarante', '.', 'Sí', 'No', 'No', "
      "0)",
      {QDate(2012, 9, 1)});
  const QString aviso = "ATENCIÓN - No se aplica la deducción por descendiente con discapacidad de PABLO RUIZ: falta "
                        "la \"Fecha inicio\" en los datos adicionales de la discapacidad.";
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(Caja("000001", "  ", casilla::RES_DED_DESC_DISCAPACIDAD), 0_eur);
  EXPECT_EQ(Caja("000001", "A ", casilla::RES_DED_DESC_DISCAPACIDAD), 0_eur);
  EXPECT_EQ(e.AvisoCalculo, aviso);

  BDRenta.Execute("UPDATE MiembrosUF SET FechaInicioDiscapacidad = ? WHERE Codigo = '000001'", {QDate(2015, 3, 1)});
  EstadoCalculo conFecha;
  ASSERT_TRUE(Calcular(conFecha, "000001"));
  EXPECT_EQ(Caja("000001", "  ", casilla::RES_DED_DESC_DISCAPACIDAD), 1200_eur);
  EXPECT_EQ(Caja("000001", "A ", casilla::RES_DED_DESC_DISCAPACIDAD), 1200_eur);
  EXPECT_EQ(conFecha.AvisoCalculo, "");
}

// A code computed after another gets the images it gets alone in a fresh run, and a later run
// of it leaves the other's rows as they were.
TEST_F(CalculoCompleto, ASecondCodeUsesNothingOfTheFirst) {
  Contribuyente("000001", 1975, "12", "C-Conjunta", "C-Casado");
  Conyuge("000001", 1950);
  Trabajo("000001", "D-Declarante", 30000, 1905, 4000);
  Trabajo("000001", "C-Cónyuge", 9000, 570, 0);
  Intereses("000001", "C-Cónyuge", 2500, 475);
  Contribuyente("000002", 1990, "09", "I-Individual", "S-Soltero");
  Trabajo("000002", "D-Declarante", 18000, 1143, 1500);

  EstadoCalculo solo;
  ASSERT_TRUE(Calcular(solo, "000002"));
  const Imagenes segundoSolo = Leer("000002");
  ASSERT_EQ(segundoSolo.size(), 1u);

  ASSERT_TRUE(Calcular("000001|000002"));
  const Imagenes primero = Leer("000001");
  ASSERT_EQ(primero.size(), 3u);
  EXPECT_EQ(Diferencias(segundoSolo, Leer("000002")), std::vector<std::string>());

  ASSERT_TRUE(Calcular("000002"));
  EXPECT_EQ(Diferencias(primero, Leer("000001")), std::vector<std::string>());
  EXPECT_EQ(Diferencias(segundoSolo, Leer("000002")), std::vector<std::string>());
  // The first code's figures did reach its rows: the spouse's interest, the joint reduction.
  EXPECT_EQ(Caja("000001", "  ", casilla::RES_CMA_NETO), 2500_eur);
  EXPECT_EQ(Caja("000001", "  ", casilla::RED_TRIBUTACION_CONJUNTA), 3400_eur);
  EXPECT_EQ(Caja("000002", "A ", casilla::RES_CMA_NETO), 0_eur);
}

}  // namespace
}  // namespace vex::prueba
