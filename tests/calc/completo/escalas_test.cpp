// Every scale of 2022 through the whole calculation at each bracket's limit and a cent above it:
// the state and every regional scale of the general base, the savings scale and the wealth-tax
// scales. Each scale is written here as its source prints it, and the expected quota is worked
// out from those figures alone: the quota of the last bracket the base reaches plus the rest of
// the base at its rate. A bracket printed as a table row ("base liquidable hasta") holds a base
// from its limit on; one stated apart ("cuando la base liquidable sea superior a") only above it.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <string>
#include <vector>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

struct Tramo {
  Currency desde;       // the bracket's lower limit
  Currency cuota;       // the quota at it
  double tipo;          // per cent of the base above it
  bool aparte = false;  // stated apart: it holds only bases above its limit
};
using Tabla = std::vector<Tramo>;

Currency Redondeado(double v) { return Currency::DesdeCentimos(std::llround(v * 100)); }

// The quota of the base by the printed figures alone.
Currency CuotaDeTabla(const Tabla& t, Currency base) {
  const Tramo* tramo = &t.front();
  for (const Tramo& r : t)
    if (r.aparte ? base > r.desde : base >= r.desde) tramo = &r;
  return tramo->cuota + Redondeado((base - tramo->desde).ADouble() * tramo->tipo / 100);
}

// Every limit above 0 and the cent above it.
std::vector<Currency> Bases(const Tabla& t) {
  std::vector<Currency> v;
  for (const Tramo& r : t)
    if (r.desde > Currency()) {
      v.push_back(r.desde);
      v.push_back(r.desde + 0.01_eur);
    }
  return v;
}

// Ley 35/2006, art. 63.1.1.º (Manual práctico de Renta 2022, c15, gravamen estatal).
const Tabla kEstatal{{0, 0, 9.5},           {12450, 1182.75_eur, 12},  {20200, 2112.75_eur, 15},
                     {35200, 4362.75_eur, 18.5}, {60000, 8950.75_eur, 22.5}, {300000, 62950.75_eur, 24.5}};

// The regional scales (Manual práctico de Renta 2022, c15, gravamen autonómico, each community's
// page, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c15-calculo-impuesto-determinacion-cuotas-integras/gravamen-base-liquidable-general/gravamen-autonomico/).
struct EscalaAutonomica {
  const char* comunidad;
  const char* fuente;
  Tabla tramos;
};
const EscalaAutonomica kAutonomicas[] = {
    {"01", "Ley 5/2021 de Andalucía, art. 23",
     {{0, 0, 9.5}, {13000, 1235, 12}, {21100, 2207, 15}, {35200, 4322, 18.5}, {60000, 8910, 22.5}}},
    {"02", "Decreto Legislativo 1/2005 de Aragón, art. 110-1",
     {{0, 0, 9.5},
      {12450, 1182.75_eur, 12},
      {20200, 2112.75_eur, 15},
      {35200, 4362.75_eur, 18.5},
      {50000, 7100.75_eur, 20.5},
      {60000, 9150.75_eur, 23},
      {80000, 13750.75_eur, 24},
      {90000, 16150.75_eur, 25},
      {130000, 26150.75_eur, 25.5}}},
    {"03", "Decreto Legislativo 2/2014 del Principado de Asturias, art. 2",
     {{0, 0, 10},
      {12450, 1245, 12},
      {17707.2_eur, 1875.86_eur, 14},
      {33007.2_eur, 4017.86_eur, 18.5},
      {53407.2_eur, 7791.86_eur, 21.5},
      {70000, 11359.32_eur, 22.5},
      {90000, 15859.32_eur, 25},
      {175000, 37109.32_eur, 25.5}}},
    {"04", "Decreto Legislativo 1/2014 de las Illes Balears, art. 1",
     {{0, 0, 9.5},
      {10000, 950, 11.75},
      {18000, 1890, 14.75},
      {30000, 3660, 17.75},
      {48000, 6855, 19.25},
      {70000, 11090, 22},
      {90000, 15490, 23},
      {120000, 22390, 24},
      {175000, 35590, 25}}},
    {"05", "Decreto Legislativo 1/2009 de Canarias, disposición adicional cuarta.Diecisiete",
     {{0, 0, 9},
      {13010, 1170.9_eur, 11.5},
      {18468, 1798.57_eur, 14},
      {34327, 4018.83_eur, 18.5},
      {55276, 7894.39_eur, 23.5},
      {90000, 16054.53_eur, 25},
      {120000, 23554.53_eur, 26}}},
    {"06", "Decreto Legislativo 62/2008 de Cantabria, art. 1",
     {{0, 0, 9.5},
      {12450, 1182.75_eur, 12},
      {20200, 2112.75_eur, 15},
      {34000, 4182.75_eur, 18.5},
      {46000, 6402.75_eur, 19.5},
      {60000, 9132.75_eur, 24.5},
      {90000, 16482.75_eur, 25.5}}},
    {"07", "Ley 8/2013 de Castilla-La Mancha, art. 13 bis",
     {{0, 0, 9.5}, {12450, 1182.75_eur, 12}, {20200, 2112.75_eur, 15}, {35200, 4362.75_eur, 18.5},
      {60000, 8950.75_eur, 22.5}}},
    {"08", "Decreto Legislativo 1/2013 de Castilla y León, art. 1",
     {{0, 0, 9}, {12450, 1120.5_eur, 12}, {20200, 2050.5_eur, 14}, {35200, 4150.5_eur, 18.5},
      {53407.2_eur, 7518.83_eur, 21.5}}},
    {"09", "Ley 24/2010 de Cataluña, art. 2",
     {{0, 0, 10.5},
      {12450, 1307.25_eur, 12},
      {17707.2_eur, 1938.11_eur, 14},
      {21000, 2399.1_eur, 15},
      {33007.2_eur, 4200.18_eur, 18.8},
      {53407.2_eur, 8035.38_eur, 21.5},
      {90000, 15902.83_eur, 23.5},
      {120000, 22952.83_eur, 24.5},
      {175000, 36427.83_eur, 25.5}}},
    {"10", "Decreto Legislativo 1/2018 de Extremadura, art. 1",
     {{0, 0, 9.5},
      {12450, 1182.75_eur, 12.5},
      {20200, 2151.5_eur, 15.5},
      {24200, 2771.5_eur, 16.5},
      {35200, 4586.5_eur, 20.5},
      {60000, 9670.5_eur, 23.5},
      {80200, 14417.5_eur, 24},
      {99200, 18977.5_eur, 24.5},
      {120200, 24122.5_eur, 25}}},
    {"11", "Decreto Legislativo 1/2011 de Galicia, art. 4 (Ley 7/2022)",
     {{0, 0, 9}, {12985.35_eur, 1168.68_eur, 11.65}, {21068.6_eur, 2110.38_eur, 14.9}, {35200, 4215.96_eur, 18.4},
      {60000, 8779.16_eur, 22.5}}},
    {"12", "Decreto Legislativo 1/2010 de la Comunidad de Madrid, art. 1",
     {{0, 0, 8.5}, {12960.45_eur, 1101.64_eur, 10.7}, {18433.2_eur, 1687.22_eur, 12.8},
      {34360.5_eur, 3725.91_eur, 17.4}, {55596.9_eur, 7421.04_eur, 20.5}}},
    {"13",
     "Decreto Legislativo 1/2010 de la Región de Murcia, disposición adicional quinta.4 (Decreto-ley 4/2022): "
     "\"cuando la base liquidable sea superior a 60.000,00 euros la cuota íntegra será de 8.716,67 euros más\"",
     {{0, 0, 9.6}, {12960.45_eur, 1244.2_eur, 11.46}, {21028.2_eur, 2168.76_eur, 13.74}, {35394, 4142.62_eur, 18.22},
      {60000, 8716.67_eur, 22.7, true}}},
    {"16", "Ley 10/2017 de La Rioja, art. 31",
     {{0, 0, 9},
      {12450, 1120.5_eur, 11.6},
      {20200, 2019.5_eur, 14.6},
      {35200, 4209.5_eur, 18.8},
      {50000, 6991.9_eur, 19.5},
      {60000, 8941.9_eur, 25},
      {120000, 23941.9_eur, 27}}},
    {"17", "Ley 13/1997 de la Comunitat Valenciana, art. 2 (Decreto-ley 14/2022)",
     {{0, 0, 9},
      {12000, 1080, 12},
      {22000, 2280, 15},
      {32000, 3780, 17.5},
      {42000, 5530, 20},
      {52000, 7530, 24.17},
      {65000, 10672.1_eur, 24.5},
      {80000, 14347.1_eur, 25},
      {120000, 24347.1_eur, 25.5},
      {140000, 29447.1_eur, 27.5},
      {175000, 39072.1_eur, 29.5}}},
};

// Ley 13/1997 de la Comunitat Valenciana, art. 2, before Decreto-ley 14/2022: a tax period that
// ended before 28 October (Manual, c15, Comunitat Valenciana, "A. Contribuyentes fallecidos con
// anterioridad al 28 de octubre de 2022").
const Tabla kValenciaAnterior{{0, 0, 10},
                              {12450, 1245, 11},
                              {17000, 1745.5_eur, 13.9},
                              {30000, 3552.5_eur, 18},
                              {50000, 7152.5_eur, 23.5},
                              {65000, 10677.5_eur, 24.5},
                              {80000, 14352.5_eur, 25},
                              {120000, 24352.5_eur, 25.5},
                              {140000, 29452.5_eur, 27.5},
                              {175000, 39077.5_eur, 29.5}};

// The savings scale, the state's and the regional part alike (Ley 35/2006, arts. 66.1.a and 76).
const Tabla kAhorro{{0, 0, 9.5}, {6000, 570, 10.5}, {50000, 5190, 11.5}, {200000, 22440, 13}};

// The wealth-tax scales, rates in per cent.
struct EscalaPatrimonio {
  const char* comunidad;
  const char* fuente;
  Tabla tramos;
};
const EscalaPatrimonio kPatrimonios[] = {
    {"07", "Ley 19/1991, art. 30.1 (the state scale)",
     {{0, 0, 0.2},
      {167129.45_eur, 334.26_eur, 0.3},
      {334252.88_eur, 835.63_eur, 0.5},
      {668499.75_eur, 2506.86_eur, 0.9},
      {1336999.51_eur, 8523.36_eur, 1.3},
      {2673999.01_eur, 25904.35_eur, 1.7},
      {5347998.03_eur, 71362.33_eur, 2.1},
      {10695996.06_eur, 183670.29_eur, 3.5}}},
    {"01", "Ley 5/2021 de Andalucía, art. 30",
     {{0, 0, 0.2},
      {167150, 334.3_eur, 0.3},
      {334250, 835.6_eur, 0.5},
      {668500, 2506.85_eur, 0.9},
      {1337000, 8523.35_eur, 1.3},
      {2674000, 25904.35_eur, 1.7},
      {5348000, 71362.35_eur, 2.1},
      {10696000, 183670.35_eur, 2.5}}},
    {"03", "Decreto Legislativo 2/2014 del Principado de Asturias, art. 15 bis",
     {{0, 0, 0.22},
      {167129.45_eur, 367.68_eur, 0.33},
      {334252.88_eur, 919.19_eur, 0.56},
      {668499.75_eur, 2790.97_eur, 1.02},
      {1336999.51_eur, 9609.67_eur, 1.48},
      {2673999.01_eur, 29397.26_eur, 1.97},
      {5347998.03_eur, 82075.05_eur, 2.48},
      {10695996.06_eur, 214705.4_eur, 3}}},
    {"04", "Decreto Legislativo 1/2014 de las Illes Balears, art. 3 bis",
     {{0, 0, 0.28},
      {170472.04_eur, 477.32_eur, 0.41},
      {340937.04_eur, 1176.23_eur, 0.69},
      {681869.75_eur, 3528.67_eur, 1.24},
      {1336739.51_eur, 11649.06_eur, 1.79},
      {2727479, 36543.3_eur, 2.35},
      {5454958, 100639.06_eur, 2.9},
      {10909915.99_eur, 258832.84_eur, 3.45}}},
    {"06", "Decreto Legislativo 62/2008 de Cantabria, art. 9 bis",
     {{0, 0, 0.24},
      {167129.45_eur, 401.11_eur, 0.36},
      {334252.88_eur, 1002.75_eur, 0.61},
      {668499.75_eur, 3041.66_eur, 1.09},
      {1336999.51_eur, 10328.31_eur, 1.57},
      {2673999.01_eur, 31319.2_eur, 2.06},
      {5347998.03_eur, 86403.58_eur, 2.54},
      {10695996.06_eur, 222242.73_eur, 3.03}}},
    {"09", "Decreto-ley 7/2012 de Cataluña, art. 2",
     {{0, 0, 0.21},
      {167129.45_eur, 350.97_eur, 0.315},
      {334252.88_eur, 877.41_eur, 0.525},
      {668499.75_eur, 2632.21_eur, 0.945},
      {1336999.75_eur, 8949.54_eur, 1.365},
      {2673999.01_eur, 27199.58_eur, 1.785},
      {5347998.03_eur, 74930.46_eur, 2.205},
      {10695996.06_eur, 192853.82_eur, 2.75},
      {20000000, 448713.93_eur, 3.48}}},
    {"10", "Decreto Legislativo 1/2018 de Extremadura, art. 20",
     {{0, 0, 0.3},
      {167129.45_eur, 501.39_eur, 0.45},
      {334252.88_eur, 1253.44_eur, 0.75},
      {668499.75_eur, 3760.3_eur, 1.35},
      {1336999.01_eur, 12785.04_eur, 1.95},
      {2673999.01_eur, 38856.53_eur, 2.55},
      {5347998.03_eur, 107043.51_eur, 3.15},
      {10695996.06_eur, 275505.45_eur, 3.75}}},
    {"11", "Decreto Legislativo 1/2011 de Galicia, art. 13 bis",
     {{0, 0, 0.2},
      {167129.45_eur, 334.26_eur, 0.3},
      {334252.88_eur, 835.63_eur, 0.5},
      {668499.75_eur, 2506.86_eur, 0.9},
      {1336999.51_eur, 8523.36_eur, 1.3},
      {2673999.01_eur, 25904.35_eur, 1.7},
      {5347998.03_eur, 71362.33_eur, 2.1},
      {10695996.06_eur, 183670.29_eur, 2.5}}},
    {"13", "Decreto Legislativo 1/2010 de la Región de Murcia, art. 3",
     {{0, 0, 0.24},
      {167129.45_eur, 401.11_eur, 0.36},
      {334252.88_eur, 1002.75_eur, 0.6},
      {668499.75_eur, 3008.23_eur, 1.08},
      {1336999.51_eur, 10228.03_eur, 1.56},
      {2673999.01_eur, 31085.22_eur, 2.04},
      {5347998.03_eur, 85634.8_eur, 2.52},
      {10695996.06_eur, 220404.35_eur, 3}}},
    {"17", "Ley 13/1997 de la Comunitat Valenciana, art. 10 bis",
     {{0, 0, 0.25},
      {167129.45_eur, 417.82_eur, 0.37},
      {334252.88_eur, 1036.18_eur, 0.62},
      {668499.75_eur, 3108.51_eur, 1.12},
      {1336999.51_eur, 10595.71_eur, 1.62},
      {2673999.01_eur, 32255.1_eur, 2.12},
      {5347998.03_eur, 88943.88_eur, 2.62},
      {10695996.06_eur, 229061.43_eur, 3.5}}},
};

class Escalas : public Autonomico {
 protected:
  // A taxpayer of the community whose only income is savings interest of `importe`.
  void Ahorro(Currency importe) {
    Registro("07");
    BDRenta.Execute(
        "INSERT INTO [Capital Mobiliario] (Codigo, ClaseActivoRenta, Perceptor1, Perceptor2, Titular, "
        "IngresosIntegros, Retencion, Calcular) VALUES ('000001', '1-Intereses de cuentas y depósitos', "
        "'D-Declarante', '.', 'P-Propietario', ?, 0, 'Sí')",
        {importe});
  }
  // A resident of the community who files the wealth tax under its rules, with assets of `valor`.
  void Patrimonio(const QString& comunidad, Currency valor) {
    Registro(comunidad);
    BDRenta.Execute("DELETE FROM [Datos Patrimoniales]");
    BDGeneral.Execute(
        "UPDATE Contribuyentes SET TributaPatrimonio = '2-Por obligación personal art. 5.Uno.a)', "
        "NormativaEstatal = 'No' WHERE Codigo = '000001'");
    BDRenta.Execute(
        "INSERT INTO [Datos Patrimoniales] (Codigo, Calcular, Descripcion, Apartado, Perceptor1, Perceptor2, "
        "ValorPatrimonial) VALUES ('000001', 'Sí', 'Bienes', 'Q -Demás bienes de contenido económico', "
        "'D-Declarante', '.', ?)",
        {valor});
  }
};

// The state scale (box 52) and the general regional one (box 53) of Castilla-La Mancha, whose
// limits are the state's.
TEST_F(Escalas, TheStateScaleOfTheGeneralBase) {
  const Tabla& general = kAutonomicas[6].tramos;
  for (Currency base : Bases(kEstatal)) {
    SCOPED_TRACE(base.TextoC().toStdString());
    Registro("07");
    BaseGeneral(base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL), CuotaDeTabla(kEstatal, base));
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), CuotaDeTabla(general, base));
  }
}

TEST_F(Escalas, EveryRegionalScaleOfTheGeneralBase) {
  for (const EscalaAutonomica& escala : kAutonomicas)
    for (Currency base : Bases(escala.tramos)) {
      SCOPED_TRACE(std::string(escala.comunidad) + " " + escala.fuente + ": " + base.TextoC().toStdString());
      Registro(escala.comunidad);
      BaseGeneral(base);
      ASSERT_TRUE(Calcular());
      EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), CuotaDeTabla(escala.tramos, base));
    }
}

TEST_F(Escalas, ValenciasScaleOfAPeriodEndedBefore28October) {
  for (Currency base : Bases(kValenciaAnterior)) {
    SCOPED_TRACE(base.TextoC().toStdString());
    Registro("17");
    BDGeneral.Execute("UPDATE Contribuyentes SET PeriodoImpositivo = ? WHERE Codigo = '000001'",
                      {QDate(2022, 10, 27)});
    BaseGeneral(base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), CuotaDeTabla(kValenciaAnterior, base));
  }
}

// The state (box 1847) and the regional (box 1848) quota of the savings base (box 38).
TEST_F(Escalas, TheSavingsScale) {
  for (Currency base : Bases(kAhorro)) {
    SCOPED_TRACE(base.TextoC().toStdString());
    Ahorro(base);
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::BL_AHORRO), base);
    EXPECT_EQ(Caja(casilla::CUOTA_AHORRO_ESTATAL_BASE), CuotaDeTabla(kAhorro, base));
    EXPECT_EQ(Caja(casilla::CUOTA_AHORRO_AUTONOMICA_BASE), CuotaDeTabla(kAhorro, base));
  }
}

// The wealth-tax quota (box 223) of a base (box 222) on each limit: the assets are the limit plus
// the community's exempt minimum (box 221).
TEST_F(Escalas, EveryWealthTaxScale) {
  for (const EscalaPatrimonio& escala : kPatrimonios) {
    SCOPED_TRACE(std::string(escala.comunidad) + " " + escala.fuente);
    Patrimonio(escala.comunidad, 1000000000);
    ASSERT_TRUE(Calcular());
    const Currency minimo = Caja(casilla::PAT_MINIMO_EXENTO);
    ASSERT_GT(minimo, Currency());
    for (Currency base : Bases(escala.tramos)) {
      SCOPED_TRACE(base.TextoC().toStdString());
      Patrimonio(escala.comunidad, base + minimo);
      ASSERT_TRUE(Calcular());
      ASSERT_EQ(Caja(casilla::PAT_BASE_LIQUIDABLE), base);
      EXPECT_EQ(Caja(casilla::PAT_CUOTA_INTEGRA), CuotaDeTabla(escala.tramos, base));
    }
  }
}

}  // namespace
}  // namespace vex::prueba
