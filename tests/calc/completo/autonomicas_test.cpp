// Taxpayers of Andalucía, Aragón, Asturias, Illes Balears, Canarias, Cantabria, Castilla-La Mancha, Castilla y
// León, Cataluña, Galicia, Murcia and La Rioja computed whole by the program's run over copies of the edition's
// templates: a row of the community's table reaches its deduction, the community's total and box 188 of the
// stored column.
#include <gtest/gtest.h>

#include <QDate>
#include <string>
#include <utility>
#include <vector>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using Autonomicas = Autonomico;

// A large family of four descendants in Castilla y León (1320) above the regional quota: the
// family deduction takes the whole quota and the rest stays pending.
TEST_F(Autonomicas, CastillaLeonsLargeFamilyWithinTheQuota) {
  Contribuyente("08", 18000);
  Fila(8, "FamiliaLeon", 4);
  ASSERT_TRUE(Calcular());
  const Currency cuota = Caja(casilla::CUOTA_INTEGRA_AUT);
  ASSERT_GT(cuota, Currency());
  ASSERT_LT(cuota, Currency(1320));
  EXPECT_EQ(Caja(casilla::DED_FAMILIA_NUMEROSA_LEON), 1320);
  EXPECT_EQ(Caja(casilla::DED_FAMILIA_APLICADA_LEON), cuota);
  EXPECT_EQ(Caja(casilla::DED_PENDIENTE_2022_LEON), Currency(1320) - cuota);
  EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_LEON), cuota);
  EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), cuota);
}

struct Caso {
  const char* comunidad;
  Currency ingresos;  // of the declarant's one job
  const char* campo;
  Currency valor;
  std::vector<std::pair<int, Currency>> cajas;  // of the declarant's stored column
};

class UnaFila : public Autonomicas, public ::testing::WithParamInterface<Caso> {};

// A row of the declarant's in the community's table reaches its deduction, the community's
// total and box 188.
TEST_P(UnaFila, ReachesItsDeductionTheTotalAndBox188) {
  const Caso& k = GetParam();
  Contribuyente(k.comunidad, k.ingresos);
  Fila(QString(k.comunidad).toInt(), k.campo, k.valor);
  ASSERT_TRUE(Calcular());
  for (const auto& [casilla, importe] : k.cajas) EXPECT_EQ(Caja(casilla), importe) << "box " << casilla;
}

INSTANTIATE_TEST_SUITE_P(
    Comunidades, UnaFila,
    ::testing::Values(
        // Ecological donations of 2000: 10 % is 200, capped at 150.
        Caso{"01",
             30000,
             "DonacionEcologicaAndalucia",
             2000,
             {{casilla::DONACIONES_ECOLOGICAS_ANDALUCIA, 2000},
              {casilla::DED_DONACIONES_ECOLOGICAS_ANDALUCIA, 150},
              {casilla::DED_AUTONOMICAS_ANDALUCIA, 150},
              {casilla::RES_DED_AUTONOMICAS, 150}}},
        // A child adopted abroad: 600; the individual column holds Aragón's exempt minimum of the
        // wealth tax.
        Caso{"02",
             30000,
             "AdopcionInternacionalAragon",
             1,
             {{casilla::DED_ADOPCION_INTERNACIONAL_ARAGON, 600},
              {casilla::DED_AUTONOMICAS_ARAGON, 600},
              {casilla::RES_DED_AUTONOMICAS, 600},
              {casilla::PAT_MINIMO_EXENTO, 400000}}},
        // An urban rent of 3000, above a tenth of bases (about 16000) within the limit: 10 %.
        Caso{"03",
             22000,
             "AlquilerViviendaAsturias",
             3000,
             {{casilla::DED_ALQUILER_ASTURIAS, 300},
              {casilla::ALQUILER_TOTAL, 3000},
              {casilla::DED_AUTONOMICAS_ASTURIAS, 300},
              {casilla::RES_DED_AUTONOMICAS, 300}}},
        // Sustainability works of 25000 with a base below 30000: half of the 10000 taken.
        Caso{"04",
             30000,
             "MejoraViviendaBaleares",
             25000,
             {{casilla::BASE_SOSTENIBILIDAD_VIVIENDA_BALEARES, 25000},
              {casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, 5000},
              {casilla::DED_AUTONOMICAS_BALEARES, 5000},
              {casilla::RES_DED_AUTONOMICAS, 5000}}},
        // A first child born in the year, within the income limit and the quota, with bases above
        // those of the price-rise amount: 240.
        Caso{"05",
             40000,
             "HijosCanarias",
             1,
             {{casilla::DED_NACIMIENTO_CANARIAS, 240},
              {casilla::NACIMIENTOS_PRIMERO_SEGUNDO_CANARIAS, 1},
              {casilla::DED_ALZA_PRECIOS_CANARIAS, 0},
              {casilla::DED_AUTONOMICAS_CANARIAS, 240},
              {casilla::RES_DED_AUTONOMICAS, 240}}},
        // Donations of 1000 within a tenth of the bases: 15 %; the base within the family limit
        // also gives the inflation amount of 100.
        Caso{"06",
             22000,
             "DonacionesCantabria",
             1000,
             {{casilla::DED_DONATIVOS_CANTABRIA, 150},
              {casilla::DONACIONES_CANTABRIA, 1000},
              {casilla::DED_INFLACION_CANTABRIA, 100},
              {casilla::DED_AUTONOMICAS_CANTABRIA, 250},
              {casilla::RES_DED_AUTONOMICAS, 250}}},
        // Four minors fostered without pay, within the income limit: 500, 600 and 600 more each.
        Caso{"07",
             12000,
             "AcogimientoMenoresMancha",
             4,
             {{casilla::DED_ACOGIMIENTO_MENORES_MANCHA, 2300},
              {casilla::DED_AUTONOMICAS_MANCHA, 2300},
              {casilla::RES_DED_AUTONOMICAS, 2300}}},
        // Heritage donations of 1000 within a tenth of the base and a family base within the limit: 15 %.
        Caso{"08",
             18000,
             "DonacionesLeon",
             1000,
             {{casilla::DONACIONES_LEON, 1000},
              {casilla::DED_DONACIONES_PATRIMONIO_LEON, 150},
              {casilla::DED_AUTONOMICAS_LEON, 150},
              {casilla::RES_DED_AUTONOMICAS, 150}}},
        // Donations to biomedical research: half of them.
        // Renovation of the dwelling of 10000 within the base cap of 9040: 1.5 %; the individual
        // column holds Cataluña's exempt minimum of the wealth tax.
        Caso{"09",
             30000,
             "RehabilitacionCatalunya",
             10000,
             {{casilla::BASE_REHABILITACION_CATALUNYA, 10000},
              {casilla::DED_REHABILITACION_CATALUNYA, 135.60_eur},
              {casilla::DED_AUTONOMICAS_CATALUNYA, 135.60_eur},
              {casilla::RES_DED_AUTONOMICAS, 135.60_eur},
              {casilla::PAT_MINIMO_EXENTO, 500000}}},
        // Shares on the alternative market of 40000: 15 % is 6000, capped at 4000, of which a fourth.
        Caso{"11",
             30000,
             "AccionesCotizanGalicia",
             40000,
             {{casilla::DED_MAB_GALICIA, 1000},
              {casilla::ACCIONES_MAB_DETALLE, 1000},
              {casilla::DED_AUTONOMICAS_GALICIA, 1000},
              {casilla::RES_DED_AUTONOMICAS, 1000}}},
        Caso{"13",
             30000,
             "DonativosBiosanitariosMurcia",
             1000,
             {{casilla::BASE_BIOSANITARIA_MURCIA, 1000},
              {casilla::DED_BIOSANITARIA_MURCIA, 500},
              {casilla::DED_AUTONOMICAS_MURCIA, 500},
              {casilla::RES_DED_AUTONOMICAS, 500}}},
        // Rehabilitating the dwelling of a disabled person: 15 %, whatever the income.
        Caso{"16",
             30000,
             "RehabilitacionDiscapacitadosRioja",
             1000,
             {{casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, 150},
              {casilla::DED_AUTONOMICAS_RIOJA, 150},
              {casilla::RES_DED_AUTONOMICAS, 150}}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string("Comunidad") + i.param.comunidad; });

// A large family's rent passes the income test in the first pass whatever the income; the
// repeated pass keeps it only within the limit, and without it the rent boxes go too.
TEST_F(Autonomicas, ALargeFamilysRentIsDecidedByTheRepeatedPass) {
  struct Caso {
    Currency ingresos, deduccion, renta;
  } casos[] = {{12000, 450, 4000}, {30000, 0, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ingresos.TextoC().toStdString());
    Contribuyente("07", k.ingresos);
    BDRenta.Execute("INSERT INTO Autonomicas07 (Codigo, Calcular, Perceptor1, Perceptor2, AlquilerRestoMancha, "
                    "TipoAlquilerMancha, NIF) VALUES ('000001', 'Sí', 'D-Declarante', '.', 4000, 2, '12345678Z')");
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::ALQUILER_NUMEROSA_MANCHA), 4000);  // the group stays for the declaration
    EXPECT_EQ(Caja(casilla::MARCA_ALQUILER_NUMEROSA_MANCHA), 1);
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_NUMEROSA_MANCHA), k.deduccion);
    EXPECT_EQ(Caja(casilla::ALQUILER_TOTAL), k.renta);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_MANCHA), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
