// Economic activities through the whole calculation: a taxpayer of the edition's own databases
// with one activity row and no other income, computed by CalcularRentas (with the trial passes
// when the row claims the general reduction) and its stored column read back.
#include <gtest/gtest.h>

#include <QDate>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/rentas.h"
#include "editions/casillas.h"
#include "tests/calc/completo/plantillas.h"
#include "tests/calc/core/comun.h"

namespace vex::prueba {
namespace {

class ActividadesCompletas : public ConPlantillas {
 protected:
  void SetUp() override {
    ConPlantillas::SetUp();
    // Writable, for the headings of the tests' own.
    BDLegal = jet::Database();
    BDLegal = ws.OpenDatabase(entorno.Raiz() + "_LEGAL23.MDB");
    // Single, 45, Madrid, individual taxation, no disability.
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
        "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, BancoEntidad2) "
        "VALUES ('000001', '11111111H', ?, '12', 'I-Individual', 'S-Soltero', 0, 'No', 'No', '2100')",
        {QDate(1977, 3, 1)});
  }

  void Directa(const char* redGeneral, Currency ingresos, Currency gastos) {
    BDRenta.Execute(
        "INSERT INTO [Actividades Directas] (Codigo, Perceptor, Modalidad, RedGeneral, InicioActividad, "
        "IngresosExplotacion, ConsumosExplotacion, Calcular) "
        "VALUES ('000001', 'D-Declarante', 'S-Simplificada', ?, 'No', ?, ?, 'Sí')",
        {QString::fromUtf8(redGeneral), ingresos, gastos});
  }

  void Modulos(const QString& epigrafe, Currency rendimiento1, Currency rendimiento2) {
    BDRenta.Execute(
        "INSERT INTO [Actividades Estimacion Objetiva] (Codigo, Perceptor, Epigrafe, NumeroUnidades1, NetoModulo1, "
        "NumeroUnidades2, NetoModulo2, InicioActividad, Calcular) "
        "VALUES ('000001', 'D-Declarante', ?, 1, ?, 1, ?, '0-No inicio', 'Sí')",
        {epigrafe, rendimiento1, rendimiento2});
  }

  void Calcular() {
    Calculo c = CalculoPrograma(e, BDGeneral, BDRenta, BDLegal, BDTemporal);
    bool ok = false;
    CalcularRentas(c, "000001", ok, {});
    ASSERT_TRUE(ok);
  }

  struct Esperada {
    int casilla;
    Currency importe;
  };
  // The boxes of the declarant's stored column.
  void Comprobar(std::initializer_list<Esperada> cajas) {
    auto rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = '000001' AND Persona = 'A '",
                                       jet::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    const QByteArray imagen = rs.Field("Cantidad").AsBytes();
    for (const Esperada& k : cajas) EXPECT_EQ(ImporteBloque(imagen, k.casilla), k.importe) << "box " << k.casilla;
  }

};

// 60000 - 10000 = 50000; 5 % is 2500, capped at 2000 in both passes (the final pass's previous
// total 50000 shares the cap out whole): [259] = 10000 + 2000, [1628] = 48000.
TEST_F(ActividadesCompletas, ASimplifiedActivityWithoutTheGeneralReduction) {
  Directa("No", 60000_eur, 10000_eur);
  Calcular();
  Comprobar({{casilla::ACT_RENDIMIENTOS_INTEGROS, 60000_eur},
             {casilla::ACT_GASTOS_DEDUCIBLES, 12000_eur},
             {casilla::ACT_DIFICIL_JUSTIFICACION, 2000_eur},
             {casilla::RES_AE_DIRECTA, 48000_eur},
             {casilla::MARCA_ANUALIDADES, 1_eur}});
}

// The first trial keeps the 650 of hard-to-justify expenses (net 12350, no reduction); the
// second drops them and takes the general reduction on 13000: 2000 + 3700 - (13000 - 11250) x
// 1.15625 = 3676.56, a lower result. The expenses (3000) are within 30 % of the income, so the
// final pass chooses it for the declarant.
TEST_F(ActividadesCompletas, TheTrialPassesChooseTheGeneralReduction) {
  Directa("Sí", 16000_eur, 3000_eur);
  Calcular();
  Comprobar({{casilla::ACT_RENDIMIENTOS_INTEGROS, 16000_eur},
             {casilla::ACT_GASTOS_DEDUCIBLES, 3000_eur},
             {casilla::RES_AE_DIRECTA, 13000_eur},
             {casilla::RES_AE_RED_DIRECTA, 3676.56_eur},
             {casilla::RES_AE_NETO_DIRECTA, 9323.44_eur}});
}

// A heading of excess 10000 (a row of the test's own): 16000 - 10000 = 6000 x 1.3 = 7800, so
// [541] = 17800; the general reduction of 15 % [542] = 2670; [22] = 15130.
TEST_F(ActividadesCompletas, AModuleActivityOverItsHeadingsExcess) {
  BDLegal.Execute("INSERT INTO LegalRenta (Moneda, Registro, Tipo, Epigrafe, Descripcion, Exceso) "
                  "VALUES ('P', 'R', 'E', '9001', 'EPIGRAFE DE PRUEBA', 10000)");
  Modulos("9001", 12000_eur, 4000_eur);
  Calcular();
  Comprobar({{casilla::EO_RDTO_MODULOS, 17800_eur},
             {casilla::EO_RED_GENERAL, 2670_eur},
             {casilla::RES_AE_NETO_OBJETIVA, 15130_eur},
             {casilla::EO_INDICE_EXCESO, 1.3_eur},
             {casilla::ACT_RENDIMIENTOS_INTEGROS, 15130_eur}});
  EXPECT_EQ(e.AvisoCalculo, "");
}

// The edition's own heading 659.4 (excess 25207.02): yields under it are not raised.
TEST_F(ActividadesCompletas, AModuleActivityOfTheEditionsHeadings) {
  Modulos("6594", 17176.30_eur, 4648.37_eur);
  Calcular();
  Comprobar({{casilla::EO_RDTO_MODULOS, 21824.67_eur},
             {casilla::EO_INDICE_EXCESO, 0_eur},
             {casilla::EO_RED_GENERAL, 3273.70_eur},
             {casilla::RES_AE_NETO_OBJETIVA, 18550.97_eur}});
}

}  // namespace
}  // namespace vex::prueba
