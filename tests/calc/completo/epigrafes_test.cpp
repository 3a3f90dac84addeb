// The module headings the edition's legal database brings, through the whole calculation: a
// row of units per module whose yields are the units times the heading's own yields per unit
// (as data entry fills them), and the heading's own excess threshold.
#include <gtest/gtest.h>

#include <QDate>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/rentas.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "tests/calc/completo/plantillas.h"
#include "tests/calc/core/comun.h"

namespace vex::prueba {
namespace {

class EpigrafesEdicion : public ConPlantillas {
 protected:
  void SetUp() override {
    ConPlantillas::SetUp();
    // Single, 45, Madrid, individual taxation, no disability.
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
        "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, BancoEntidad2) "
        "VALUES ('000001', '11111111H', ?, '12', 'I-Individual', 'S-Soltero', 0, 'No', 'No', '2100')",
        {QDate(1977, 3, 1)});
  }

  // The one activity of the return, of the heading with these units; each module's yield is its
  // units times the heading's yield per unit.
  // Extras, when given: the employment incentive of the staff dialog, the special, seasonal and
  // small-size indices and the start of the activity.
  void Actividad(const QString& epigrafe, const std::vector<double>& unidades, Currency incentivosEmpleo = {},
                 double especial = 0, const QString& inicio = QStringLiteral("0-No inicio"), double temporada = 0,
                 double pequena = 0) {
    BDRenta.Execute("DELETE FROM [Actividades Estimacion Objetiva]");
    jet::Recordset legal = BDLegal.OpenRecordset("LegalRenta", jet::dbOpenTable);
    legal.SetIndex("Principal");
    legal.Seek("=", {QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("E"), epigrafe});
    ASSERT_FALSE(legal.NoMatch()) << epigrafe.toStdString();
    QString columnas =
        "Codigo, Perceptor, Epigrafe, InicioActividad, Calcular, IncentivosEmpleo, Especial, Temporada, "
        "PequeñaDimension";
    QString valores = "'000001', 'D-Declarante', ?, ?, 'Sí', ?, ?, ?, ?";
    jet::Parametros p{epigrafe, inicio, incentivosEmpleo, Currency::DesdeDouble(especial),
                      Currency::DesdeDouble(temporada), Currency::DesdeDouble(pequena)};
    for (size_t j = 0; j < unidades.size(); ++j) {
      const jet::Valor precio = legal.Field(QStringLiteral("Precio%1").arg(j + 1));
      ASSERT_FALSE(precio.EsNulo()) << "module " << j + 1;
      columnas += QStringLiteral(", NumeroUnidades%1, NetoModulo%1").arg(j + 1);
      valores += ", ?, ?";
      // The form's yield of a module: units times the yield per unit, to the cent.
      p.push_back(Currency::DesdeDouble(unidades[j]));
      p.push_back(RedondearImporte(precio.AsCurrency() * unidades[j]));
    }
    BDRenta.Execute("INSERT INTO [Actividades Estimacion Objetiva] (" + columnas + ") VALUES (" + valores + ")", p);
  }

  // A run of its own, so that nothing of the previous case's state is carried.
  void Calcular(EstadoCalculo& estado) {
    BDTemporal.Execute("DELETE FROM Resultados");
    Calculo c = CalculoPrograma(estado, BDGeneral, BDRenta, BDLegal, BDTemporal);
    bool ok = false;
    CalcularRentas(c, "000001", ok, {});
    ASSERT_TRUE(ok);
  }

  // The run of the one activity, and the boxes it must leave.
  void Comprobar(std::initializer_list<std::pair<int, Currency>> cajas) {
    EstadoCalculo estado;
    Calcular(estado);
    for (const auto& [casilla, importe] : cajas) EXPECT_EQ(Caja(casilla), importe) << "box " << casilla;
    EXPECT_EQ(estado.AvisoCalculo, "");
  }

  Currency Caja(int casilla) {
    auto rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = '000001' AND Persona = 'A '",
                                       jet::dbOpenSnapshot);
    if (rs.Eof()) return Currency::DesdeUnidades(-1);
    return ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla);
  }
};

// [541] the yield after the excess rule (above the heading's amount, the excess x 1.3), [539]
// the excess index when it applied, [548] the activity's net yield after the general reduction
// of 15 %.
TEST_F(EpigrafesEdicion, UnitsTimesTheHeadingsYieldsAndItsExcess) {
  const struct {
    const char* nombre;
    const char* epigrafe;
    std::vector<double> unidades;
    Currency c541, c539, c548;
  } casos[] = {
      // 2 x 4056.30 + 15538.66 + 10 x 321.23 + 4 x 233.04 + 6 x 371.62 + 2903.66 = 32929.10;
      // (32929.10 - 30586.03) x 1.3 = 3045.991.
      {"cafe of the special category, over its amount", "6731", {2, 1, 10, 4, 6, 0, 1}, 33632.02_eur, 1.3_eur,
       28587.22_eur},
      // 1346.27 + 7656.89 + 90 x 45.08 = 13060.36: taxis have no excess amount.
      {"taxi, never raised", "7212", {1, 1, 90}, 13060.36_eur, 0_eur, 11101.31_eur},
      // All seven modules: 44959.41, (44959.41 - 42925.01) x 1.3 = 2644.72.
      {"bread shop, seven modules", "6442", {3, 2, 1, 60, 30, 10, 8}, 45569.73_eur, 1.3_eur, 38734.27_eur},
      // 3 x 6223.02 + 2 x 20438.98 + 50 x 371.62 = 78128.02; (78128.02 - 61512.19) x 1.3 = 21600.579.
      {"hotel of one or two stars", "681", {3, 2, 50}, 83112.77_eur, 1.3_eur, 70645.85_eur},
      // 16773.19 + 100 x 45.98 = 21371.19, under 37224.77.
      {"dry cleaner under its amount", "9711", {0, 1, 100}, 21371.19_eur, 0_eur, 18165.51_eur},
      // 9422.71 + 18858.03 + 50 x 39.05 + 12 x 132.27 = 31820.48; (31820.48 - 31367.06) x 1.3 = 589.446.
      {"machinery shop just over its amount", "6545", {1, 1, 50, 12}, 31956.51_eur, 1.3_eur, 27163.03_eur},
      // 2 x 6657.63 + 13485.32 + 80 x 45.35 + 6 x 541.68 (the oven) = 33678.66, just under 33760.53.
      {"pastry maker just under its amount", "4192", {2, 1, 80, 6}, 33678.66_eur, 0_eur, 28626.86_eur},
      // 4648.37 + 17176.30 + 100 x 57.94 + 40 x 30.86 + 6 x 535.38 = 32065.35, the fifth module the
      // vehicle; (32065.35 - 25207.02) x 1.3 = 8915.829.
      {"bookshop, five modules", "6594", {1, 1, 100, 40, 6}, 34122.85_eur, 1.3_eur, 29004.42_eur},
      // 4125.59 + 17044.03 + 10 x 541.68 = 26586.42; (26586.42 - 24192.95) x 1.3 = 3111.511.
      {"photocopier, contracted power", "9733", {1, 1, 10}, 27304.46_eur, 1.3_eur, 23208.79_eur},
      // The second heading of the figures 651.3 and 651.5 share: 11998.85 + 60 x 47.87 + 91 x 75.58 =
      // 21748.83; (21748.83 - 19626.46) x 1.3 = 2759.081.
      {"special garments, the shared figures", "6515", {0, 1, 60, 91}, 22385.54_eur, 1.3_eur, 19027.71_eur},
      // Independent and non-independent premises: 2 x 3382.36 + 11337.49 + 40 x 25.19 + 60 x 27.08 +
      // 10 x 58.57 = 21320.31; (21320.31 - 20136.65) x 1.3 = 1538.758.
      {"eggs and poultry, both kinds of premises", "6425", {2, 1, 40, 60, 10}, 21675.41_eur, 1.3_eur, 18424.10_eur},
      // Greengrocer, the load of its transport per kilogram: 2387.18 + 10581.66 + 40 x 57.94 + 2000 x
      // 1.01 = 17306.44; (17306.44 - 16867.67) x 1.3 = 570.401.
      {"greengrocer, the transport's load in kg", "641", {1, 1, 40, 0, 2000}, 17438.07_eur, 1.3_eur, 14822.36_eur},
      // Food sold off permanent premises, a vehicle of 12 fiscal horsepower: 1398.29 + 13989.21 + 12 x
      // 113.37 = 16747.94; (16747.94 - 14379.72) x 1.3 = 3078.686.
      {"street food seller, the vehicle's horsepower", "6631", {1, 1, 12}, 17458.41_eur, 1.3_eur, 14839.65_eur},
      // Courier alone with 3 t of load: 10090.99 + 3 x 126.21 = 10469.62, under 33640.86.
      {"courier, the vehicles' tonnes", "8495", {0, 1, 3}, 10469.62_eur, 0_eur, 8899.18_eur},
      // Fishmonger with independent premises: 3823.25 + 13296.36 + 30 x 36.53 + 80 x 28.98 (per 100
      // kWh) = 20533.91, under 24551.97.
      {"fishmonger under its amount", "6431", {1, 1, 30, 0, 80}, 20533.91_eur, 0_eur, 17453.82_eur},
      // Household textiles on premises not independent: 2 x 3010.74 + 13812.85 + 100 x 38.42 + 20 x
      // 107.07 = 25817.73; (25817.73 - 23638.67) x 1.3 = 2832.778.
      {"household textiles over its amount", "6511", {2, 1, 100, 0, 20}, 26471.45_eur, 1.3_eur, 22500.73_eur},
      // Mussel rafts, heading 0, the rafts the third module: 2 x 5500 + 7500 + 5 x 6700 = 52000; (52000 -
      // 40000) x 1.3 = 15600.
      {"mussel rafts over their amount", "0", {2, 1, 5}, 55600.00_eur, 1.3_eur, 47260.00_eur},
      // Office furniture and machines: 4157.08 + 16521.25 + 60 x 56.69 (per 100 kWh) + 80 x 17.01 (m2) =
      // 25440.53, under 30718.31; 15 % = 3816.08 (3816.0795).
      {"office furniture under its amount", "6592", {1, 1, 60, 80}, 25440.53_eur, 0_eur, 21624.45_eur},
      // Seeds, flowers and plants, a vehicle of 12 fiscal horsepower: 4988.50 + 16124.43 + 12 x 258.24 =
      // 24211.81; (24211.81 - 23978.80) x 1.3 = 302.91 (302.913); 15 % = 3642.26 (3642.2565).
      {"florist just over its amount", "6597", {1, 1, 12}, 24281.71_eur, 1.3_eur, 20639.45_eur},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Actividad(QString::fromLatin1(k.epigrafe), k.unidades);
    Comprobar(
        {{casilla::EO_RDTO_MODULOS, k.c541}, {casilla::EO_INDICE_EXCESO, k.c539}, {casilla::EO_RDTO_NETO, k.c548}});
  }
}

// One heading of each family the edition carries, its figures worked out by hand from the
// Orden's modules (the Anexo II yields of the heading's row) and its instructions: the yields,
// the minoration of the employment incentive (2.2), the special index (2.3 a), the excess index
// 1.3 above the heading's amount (2.3 b.3) and the general reduction of 15 % for 2022.
TEST_F(EpigrafesEdicion, OneHeadingOfEachFamilyToTheCent) {
  const struct {
    const char* nombre;
    const char* epigrafe;
    std::vector<double> unidades;
    Currency incentivos;
    double especial;
    Currency c532, c535, c536, c541, c539, c542, c548;
  } casos[] = {
      // Other cafés and bars (673.2): 3 salaried (2 the year before), 1 non-salaried, 10 kW,
      // 6 tables, a 5.50 m bar, a machine of each type: 3 x 1643.93 + 11413.08 + 10 x 94.48 +
      // 6 x 119.67 + 5.50 x 163.76 + 806.23 + 2947.75 = 22662.35. Employment incentive: the one
      // more person x 0.40 and the other 2 by bands (0.10 up to 1, 0.15 to 3) = 0.65 x 1643.93 =
      // 1068.55, so 21593.80; over 19084.78: 2509.02 x 1.3 = 3261.73 (3261.726) + 19084.78 =
      // 22346.51; 15 % = 3351.98 (3351.9765); net 18994.53.
      {"other cafes and bars, with staff growth, over its amount", "6732", {3, 1, 10, 6, 5.5, 1, 1}, 1068.55_eur, 0,
       22662.35_eur, 21593.80_eur, 0_eur, 22346.51_eur, 1.3_eur, 3351.98_eur, 18994.53_eur},
      // Retail of household goods (653.9): 4950.71 + 20061.07 + 120 x 81.88 (per 100 kWh) + 80 x
      // 39.68 = 38011.78; over 32765.35: 5246.43 x 1.3 = 6820.36 (6820.359) -> 39585.71; 15 % =
      // 5937.86 (5937.8565); net 33647.85.
      {"retail of household goods", "6539", {1, 1, 120, 80}, {}, 0, 38011.78_eur, 38011.78_eur, 0_eur, 39585.71_eur,
       1.3_eur, 5937.86_eur, 33647.85_eur},
      // Road haulage (722) by its holder alone with one vehicle of 20 t: 10090.99 + 20 x 126.21 =
      // 12615.19; the single-vehicle index 0.80 = 10092.15 (10092.152), under 33640.86; 15 % =
      // 1513.82 (1513.8225); net 8578.33.
      {"road haulage with one vehicle", "722", {0, 1, 20}, {}, 0.80, 12615.19_eur, 12615.19_eur, 0.80_eur,
       10092.15_eur, 0_eur, 1513.82_eur, 8578.33_eur},
      // Beauty salon (972.2, the hairdressing group): 2 x 1788.80 + 14896.21 + 40 x 88.18 + 50 x
      // 55.43 = 24772.51, under 26945.44; 15 % = 3715.88 (3715.8765); net 21056.63.
      {"beauty salon under its amount", "9722", {2, 1, 40, 50}, {}, 0, 24772.51_eur, 24772.51_eur, 0_eur,
       24772.51_eur, 0_eur, 3715.88_eur, 21056.63_eur},
      // Offal shop (642.6): 2 x 2254.90 + 11098.14 + 30 x 27.71 (independent premises) + 20 x 69.28
      // (premises not independent) + 100 x 35.90 (per 100 kWh, the fifth module) = 21414.84; over
      // 16237.81: 5177.03 x 1.3 = 6730.14 (6730.139) -> 22967.95; 15 % = 3445.19 (3445.1925); net
      // 19522.76.
      {"offal shop, the electricity last, over its amount", "6426", {2, 1, 30, 20, 100}, {}, 0, 21414.84_eur,
       21414.84_eur, 0_eur, 22967.95_eur, 1.3_eur, 3445.19_eur, 19522.76_eur},
      // Bread, pastry and dairy shop (644.1), the seven modules of the bakery shops: 6248.22 (baking
      // staff) + 1058.17 (other staff) + 14530.89 + 40 x 49.13 + 20 x 34.01 + 10 x 125.97 + 5 x
      // 629.86 (the oven) = 28891.68, under 43605.26; 15 % = 4333.75 (4333.752); net 24557.93.
      {"bread and dairy shop under its amount", "6441", {1, 1, 1, 40, 20, 10, 5}, {}, 0, 28891.68_eur,
       28891.68_eur, 0_eur, 28891.68_eur, 0_eur, 4333.75_eur, 24557.93_eur},
      // Pastry shop (644.3), no premises of the sixth kind: 2 x 6367.89 + 1014.08 + 12912.15 + 60 x
      // 43.46 + 30 x 34.01 + 10 x 522.78 = 35517.71; over 33760.53: 1757.18 x 1.3 = 2284.33
      // (2284.334) -> 36044.86; 15 % = 5406.73 (5406.729); net 30638.13.
      {"pastry shop over its amount", "6443", {2, 1, 1, 60, 30, 0, 10}, {}, 0, 35517.71_eur, 35517.71_eur, 0_eur,
       36044.86_eur, 1.3_eur, 5406.73_eur, 30638.13_eur},
      // One-fork restaurant (671.5), its six modules: 4 x 3602.80 + 16174.82 + 20 x 125.97 (kW) + 13 x
      // 220.45 (tables) + 1077.06 (type "A" machine) + 3810.65 (type "B") = 40858.98; over 38081.38:
      // 2777.60 x 1.3 = 3610.88 -> 41692.26; 15 % = 6253.84 (6253.839); net 35438.42.
      {"one-fork restaurant, six modules, over its amount", "6715", {4, 1, 20, 13, 1, 1}, {}, 0, 40858.98_eur,
       40858.98_eur, 0_eur, 41692.26_eur, 1.3_eur, 6253.84_eur, 35438.42_eur},
      // Hairdresser (972.1): 3161.90 + 9649.47 + 30 x 94.48 (m2) + 60 x 81.88 (per 100 kWh) = 20558.57;
      // over 18051.81: 2506.76 x 1.3 = 3258.79 (3258.788) -> 21310.60; 15 % = 3196.59; net 18114.01.
      {"hairdresser over its amount", "9721", {1, 1, 30, 60}, {}, 0, 20558.57_eur, 20558.57_eur, 0_eur,
       21310.60_eur, 1.3_eur, 3196.59_eur, 18114.01_eur},
      // Boarding house (683): 4478.31 + 14587.57 + 30 x 132.27 (places) = 23033.98; over 16256.70:
      // 6777.28 x 1.3 = 8810.46 (8810.464) -> 25067.16; 15 % = 3760.07 (3760.074); net 21307.09.
      {"boarding house over its amount", "683", {1, 1, 30}, {}, 0, 23033.98_eur, 23033.98_eur, 0_eur, 25067.16_eur,
       1.3_eur, 3760.07_eur, 21307.09_eur},
      // Urban passenger transport (721.1) by its holder alone with one vehicle of 50 seats: 16016.97 +
      // 50 x 121.40 = 22086.97; the single-vehicle index 0.80 = 17669.58 (17669.576), under 35196.62;
      // 15 % = 2650.44 (2650.437); net 15019.14.
      {"urban transport with one vehicle", "7211", {0, 1, 50}, {}, 0.80, 22086.97_eur, 22086.97_eur, 0.80_eur,
       17669.58_eur, 0_eur, 2650.44_eur, 15019.14_eur},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Actividad(QString::fromLatin1(k.epigrafe), k.unidades, k.incentivos, k.especial);
    Comprobar({{casilla::EO_RDTO_PREVIO, k.c532},
               {casilla::EO_INCENTIVOS_EMPLEO, k.incentivos},
               {casilla::EO_RDTO_REDUCIDO, k.c535},
               {casilla::EO_INDICE_ESPECIAL, k.c536},
               {casilla::EO_RDTO_MODULOS, k.c541},
               {casilla::EO_INDICE_EXCESO, k.c539},
               {casilla::EO_RED_GENERAL, k.c542},
               {casilla::EO_RDTO_NETO, k.c548}});
  }
}

// The special indices of the kiosks (2.3 a.1: 1.00 in Madrid and Barcelona, 0.95 in towns of more than
// 100,000 inhabitants, 0.80 elsewhere) and of the mussel rafts (2.3 a.5: 0.75 one raft and no boat,
// 0.90 two rafts and no boat), as the 2022 manual lists them, entered on the row; the small-size index
// (2.3 b.1: 0.80 without staff in a town of more than 5,000 inhabitants, 0.90 with up to two salaried)
// goes with a special index only in the kiosks, and after it the excess index no longer applies.
// [536] the special index, [537] the small-size index.
TEST_F(EpigrafesEdicion, TheSpecialIndicesOfKiosksAndMusselRafts) {
  const struct {
    const char* nombre;
    const char* epigrafe;
    std::vector<double> unidades;
    double especial, pequena;
    Currency c532, c536, c537, c539, c541, c542, c548;
  } casos[] = {
      // 17220.39 + 20 x 403.11 (per 100 kWh) + 7 x 844.02 (m2) = 31190.73; x 0.95 = 29631.19 (29631.1935),
      // over 28860.22, but x 0.80 = 23704.95 (23704.952) and no excess index; 15 % = 3555.74 (3555.7425).
      {"kiosk in a large town, small-sized", "65941", {0, 1, 20, 7}, 0.95, 0.80, 31190.73_eur, 0.95_eur, 0.80_eur,
       0_eur, 23704.95_eur, 3555.74_eur, 20149.21_eur},
      // 3476.83 + 17220.39 + 18 x 403.11 + 5 x 844.02 = 32173.30, x 1.00; (32173.30 - 28860.22) x 1.3 =
      // 4307.00 (4307.004) -> 33167.22; 15 % = 4975.08 (4975.083).
      {"kiosk in Madrid over its amount", "65941", {1, 1, 18, 5}, 1.00, 0, 32173.30_eur, 1.00_eur, 0_eur, 1.3_eur,
       33167.22_eur, 4975.08_eur, 28192.14_eur},
      // 5500 + 7500 + 6700 = 19700 x 0.75 = 14775; the small-size index given is dropped; 15 % = 2216.25.
      {"one raft and no boat, the small-size index dropped", "0", {1, 1, 1}, 0.75, 0.90, 19700.00_eur, 0.75_eur,
       0_eur, 0_eur, 14775.00_eur, 2216.25_eur, 12558.75_eur},
      // 5500 + 7500 + 2 x 6700 = 26400 x 0.90 = 23760; 15 % = 3564.
      {"two rafts and no boat", "0", {1, 1, 2}, 0.90, 0, 26400.00_eur, 0.90_eur, 0_eur, 0_eur, 23760.00_eur,
       3564.00_eur, 20196.00_eur},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Actividad(QString::fromLatin1(k.epigrafe), k.unidades, {}, k.especial, QStringLiteral("0-No inicio"), 0,
              k.pequena);
    Comprobar({{casilla::EO_RDTO_PREVIO, k.c532},
               {casilla::EO_INDICE_ESPECIAL, k.c536},
               {casilla::EO_INDICE_PEQUENA_EMPRESA, k.c537},
               {casilla::EO_INDICE_EXCESO, k.c539},
               {casilla::EO_RDTO_MODULOS, k.c541},
               {casilla::EO_RED_GENERAL, k.c542},
               {casilla::EO_RDTO_NETO, k.c548}});
  }
}

// The seasonal index (2.3 b.2) and the index of a new activity (2.3 b.4) of the Orden's general
// indices, around the excess index: [538] the seasonal index, [540] the start index, [541] the
// yield after them all.
TEST_F(EpigrafesEdicion, TheSeasonAndTheStartOfANewActivity) {
  const struct {
    const char* nombre;
    const char* epigrafe;
    std::vector<double> unidades;
    const char* inicio;
    double temporada;
    Currency c532, c538, c539, c540, c541, c542, c548;
  } casos[] = {
      // Greengrocer in its first year: 17306.44 (as above) -> 17438.07 after the excess; x 0.80 =
      // 13950.46 (13950.456); 15 % = 2092.57 (2092.569); net 11857.89.
      {"greengrocer, first year", "641", {1, 1, 40, 0, 2000}, "1-Primer año", 0, 17306.44_eur, 0_eur, 1.3_eur,
       0.80_eur, 13950.46_eur, 2092.57_eur, 11857.89_eur},
      // The same in its second year: 17438.07 x 0.90 = 15694.26 (15694.263); 15 % = 2354.14
      // (2354.139); net 13340.12.
      {"greengrocer, second year", "641", {1, 1, 40, 0, 2000}, "2-Segundo año", 0, 17306.44_eur, 0_eur, 1.3_eur,
       0.90_eur, 15694.26_eur, 2354.14_eur, 13340.12_eur},
      // Food sold off permanent premises for up to 120 days: 16747.94 x 1.35 = 22609.72 (22609.719);
      // (22609.72 - 14379.72) x 1.3 = 10699.00 -> 25078.72; 15 % = 3761.81 (3761.808); net 21316.91.
      {"street food seller, a season of 120 days", "6631", {1, 1, 12}, "0-No inicio", 1.35, 16747.94_eur, 1.35_eur,
       1.3_eur, 0_eur, 25078.72_eur, 3761.81_eur, 21316.91_eur},
      // A courier's season of 60 days, under the excess amount after it: 10469.62 x 1.50 = 15704.43;
      // 15 % = 2355.66 (2355.6645); net 13348.77.
      {"courier, a season of 60 days", "8495", {0, 1, 3}, "0-No inicio", 1.50, 10469.62_eur, 1.50_eur, 0_eur,
       0_eur, 15704.43_eur, 2355.66_eur, 13348.77_eur},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Actividad(QString::fromLatin1(k.epigrafe), k.unidades, {}, 0, QString::fromUtf8(k.inicio), k.temporada);
    Comprobar({{casilla::EO_RDTO_PREVIO, k.c532},
               {casilla::EO_INDICE_TEMPORADA, k.c538},
               {casilla::EO_INDICE_EXCESO, k.c539},
               {casilla::EO_INDICE_INICIO, k.c540},
               {casilla::EO_RDTO_MODULOS, k.c541},
               {casilla::EO_RED_GENERAL, k.c542},
               {casilla::EO_RDTO_NETO, k.c548}});
  }
}

}  // namespace
}  // namespace vex::prueba
