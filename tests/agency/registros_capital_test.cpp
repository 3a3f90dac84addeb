// The movable-capital and gains records: their rows, list lines and the values they drop.
#include "agency/registros_df.h"

#include "tests/agency/interpretacion_prueba.h"

namespace vex {
namespace {

using prueba::Importe13;
using prueba::LineaDF;
using Capital = prueba::ConInterpretacion;

// An amount of that width: cents in digits.
QString Cifra(long long centimos, int ancho) { return QString::number(centimos).rightJustified(ancho, u'0'); }

QString Rendimiento(const char* tipo, const QString& entidad, const QString& clave, long long ingresos,
                    long long retencion = 0, long long tercero = 0) {
  return LineaDF({{1, QString("2") + tipo}, {18, entidad}, {107, clave}, {111, Cifra(ingresos, 15)},
                  {126, Importe13(retencion)}, {139, Importe13(tercero)}});
}

TEST_F(Capital, SavingsIncomeIsClassedByItsKey) {
  struct Caso {
    const char* tipo;
    const char* clave;
    const char* clase;
  } casos[] = {
      {"REA", "B04", "A-Intereses de activos financieros bonificados"},
      {"REA", "C03", "C-Rdtos. prestación asistencia técnica (B. General)"},
      {"REA", "A03", "F-Dividendos y demás rdtos. por la partipación en fondos propios"},
      {"REG", "B02", "4-Transmisión o amortización de otros activos financieros"},
      {"REA", "B05", "1-Intereses de cuentas y depósitos"},
      {"REG", "C07", "B-Rdtos. de arrendamiento de bienes muebles (B. General)"},
      {"REA", "D04", "5-Otros rendimientos del capital mobiliario (B. General)"},
      {"REA", "C13", "6-Otros rendimientos del capital mobiliario (B. Ahorro)"},
      {"REA", "Z99", "6-Otros rendimientos del capital mobiliario (B. Ahorro)"},
      {"REG", "Z99", "5-Otros rendimientos del capital mobiliario (B. General)"},
  };
  QStringList lineas;
  for (const Caso& c : casos) lineas << Rendimiento(c.tipo, c.clave, c.clave, 100000, 15000, 500);
  ASSERT_TRUE(Interpretar(lineas));
  const auto filas = Filas("Capital Mobiliario");
  ASSERT_EQ(filas.size(), std::size(casos));
  for (size_t i = 0; i < filas.size(); ++i) {
    SCOPED_TRACE(casos[i].clave);
    EXPECT_EQ(filas[i].Texto("ClaseActivoRenta"), casos[i].clase);
    EXPECT_EQ(filas[i].Texto("Entidad"), casos[i].clave);
    EXPECT_EQ(filas[i].Texto("Perceptor1"), kTitularDeclarante);
    EXPECT_EQ(filas[i].Texto("Titular"), "P-Propietario");
    EXPECT_EQ(filas[i].Importe("IngresosIntegros"), Currency(1000));
    EXPECT_EQ(filas[i].Importe("Retencion"), Currency(150));
    const bool rea = QString(casos[i].tipo) == "REA";
    EXPECT_EQ(filas[i].Importe("GastosAdministracion"), rea ? Currency(5) : Currency());
    EXPECT_EQ(filas[i].Importe("ImporteReduccion"), rea ? Currency() : Currency(5));
    // Only bonified assets carry the withholding the bonus spared: 24% of 1000.00 less 150.00.
    EXPECT_EQ(filas[i].Importe("RetencionNoPracticada"), i == 0 ? Currency(90) : Currency());
  }
  EXPECT_EQ(interpretacion->Lineas()[0], Linea('D', "Rdtos. del mobiliario (ahorro)", "B04"));
  EXPECT_EQ(interpretacion->Ficheros(), QStringList{"Capital Mobiliario"});
}

TEST_F(Capital, DeductibleExpensesRenameTheEntity) {
  ASSERT_TRUE(Interpretar({Rendimiento("REA", "SOCIEDAD DE INVERSIONES GENERALES", "GAS", 5000),
                           LineaDF({{1, "2REG"}, {18, "CORTA"}, {107, "GAS"}})}));
  const auto filas = Filas("Capital Mobiliario");
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].Texto("Entidad"), "SOCIEDAD DE INVERSIONGASTOS DEDUCIBLES");
  EXPECT_EQ(filas[0].Texto("ClaseActivoRenta"), "F-Dividendos y demás rdtos. por la partipación en fondos propios");
  EXPECT_EQ(filas[1].Texto("Entidad"), "CORTA                GASTOS DEDUCIBLES");
  EXPECT_EQ(interpretacion->Lineas(),
            QStringList({Linea('D', "Rdtos. del mobiliario (ahorro)", "SOCIEDAD DE INVERSIONGASTOS DEDUCIBLES"),
                         Linea('D', "Rdtos. del mobiliario (ahorro)", "CORTA                GASTOS DEDUCIBLES")}));
}

TEST_F(Capital, EachTypeFillsItsColumnsAndAnIncomelessTransferIsDropped) {
  const QString cb = LineaDF({{1, "2CB"}, {18, "BANCO"}, {58, "ES12345678"}, {72, Importe13(1000)}, {85, Importe13(190)},
                              {98, Importe13(300)}, {111, Importe13(57)}});
  const QString lt = LineaDF({{1, "2LT"}, {18, "TESORO"}, {107, Cifra(2500, 15)}});
  const QString sg = LineaDF({{1, "2SG"}, {18, "SEGUROS"}, {59, Importe13(4000)}, {72, Importe13(760)}, {85, Importe13(100)}});
  const QString ri = LineaDF({{1, "2RI"}, {18, "IMPLICITOS"}, {108, Importe13(800)}, {121, Importe13(152)}});
  const QString tv0 = LineaDF({{1, "2TV"}, {18, "SIN RENTA"}, {135, Cifra(0, 12)}});
  const QString tv = LineaDF({{1, "2TV"}, {18, "VALORES"}, {135, Cifra(12345, 12)}});
  ASSERT_TRUE(Interpretar({cb, lt, tv0, "2TV"}, {sg, ri, tv}));
  const auto filas = Filas("Capital Mobiliario");
  ASSERT_EQ(filas.size(), 5u);
  struct Esperado {
    const char* entidad;
    const char* clase;
    QString titular;
    Currency ingresos, retencion;
  } esperados[] = {
      {"BANCO", "1-Intereses de cuentas y depósitos", kTitularDeclarante, Currency(10), Currency::DesdeCentimos(190)},
      {"TESORO", "3-Transmisión o amortización de Letras del Tesoro", kTitularDeclarante, Currency(25), Currency()},
      {"SEGUROS", "8-Seguros de vida o invalidez", kTitularConyuge, Currency(40), Currency::DesdeCentimos(760)},
      {"IMPLICITOS", "4-Transmisión o amortización de otros activos financieros", kTitularConyuge, Currency(8),
       Currency::DesdeCentimos(152)},
      {"VALORES", "4-Transmisión o amortización de otros activos financieros", kTitularConyuge,
       Currency::DesdeCentimos(12345), Currency()},
  };
  for (size_t i = 0; i < filas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(filas[i].Texto("Entidad"), esperados[i].entidad);
    EXPECT_EQ(filas[i].Texto("ClaseActivoRenta"), esperados[i].clase);
    EXPECT_EQ(filas[i].Texto("Perceptor1"), esperados[i].titular);
    EXPECT_EQ(filas[i].Texto("Perceptor2"), ".");
    EXPECT_EQ(filas[i].Importe("IngresosIntegros"), esperados[i].ingresos);
    EXPECT_EQ(filas[i].Importe("Retencion"), esperados[i].retencion);
  }
  EXPECT_EQ(filas[0].Texto("NumeroCuenta"), "ES12345678");
  EXPECT_EQ(filas[0].Importe("RdtoEspecie"), Currency(3));
  EXPECT_EQ(filas[0].Importe("RetencionEspecie"), Currency::DesdeCentimos(57));
  EXPECT_EQ(filas[2].Importe("ReduccionSeguro"), Currency(1));
  EXPECT_EQ(interpretacion->Lineas(),
            QStringList({Linea('D', "Rdtos. cuentas bancarias", "BANCO"), Linea('D', "Letras del Tesoro", "TESORO"),
                         Linea('C', "Rdtos. de operaciones de seguros", "SEGUROS"),
                         Linea('C', "Rdtos. implícitos de capital mobiliario", "IMPLICITOS"),
                         Linea('C', "Rdtos. del mobiliario (ahorro)", "VALORES")}));
}

// A fund record: gain, loss, withholding (0 for none), transfer and acquisition values.
QString Fondo(const char* tipo, const QString& nombre, long long ganancia, long long perdida, long long retencion,
              long long transmision, long long adquisicion) {
  const bool fie = QString(tipo) == "FIE";
  std::vector<std::pair<int, QString>> t = {{1, QString("2") + tipo}, {9, "A12345678"}, {18, nombre},
                                            {fie ? 124 : 141, Cifra(ganancia, 15)}, {fie ? 139 : 156, Cifra(perdida, 15)},
                                            {fie ? 168 : 171, Importe13(transmision)}, {fie ? 181 : 184, Importe13(adquisicion)}};
  if (fie) t.push_back({154, Importe13(retencion)});
  return LineaDF(t);
}

TEST_F(Capital, FundsGiveARowForTheGainAndOneForTheLoss) {
  ASSERT_TRUE(Interpretar({Fondo("FIE", "AMBOS", 10000, 2000, 1900, 50000, 42000), Fondo("FIE", "NADA", 0, 0, 500, 1, 1),
                           Fondo("FIE", "PERDIDA", 0, 3000, 700, 20000, 23000), Fondo("FIC", "SIN ADQ", 0, 4000, 0, 10000, 0),
                           Fondo("FIC", "CON ADQ", 500, 4000, 0, 10000, 9000)}));
  const auto filas = Filas("Ganancias Patrimoniales");
  struct Esperado {
    const char* descripcion;
    Currency retencion, transmision, adquisicion;
  } esperados[] = {
      {"AMBOS", Currency(19), Currency(500), Currency(420)},   {"AMBOS", Currency(), Currency(500), Currency(420)},
      {"PERDIDA", Currency(7), Currency(200), Currency(230)},  {"SIN ADQ", Currency(), Currency(100), Currency(140)},
      {"CON ADQ", Currency(), Currency(100), Currency(90)},    {"CON ADQ", Currency(), Currency(100), Currency(90)},
  };
  ASSERT_EQ(filas.size(), std::size(esperados));
  for (size_t i = 0; i < filas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(filas[i].Texto("Descripcion"), esperados[i].descripcion);
    EXPECT_EQ(filas[i].Importe("RetencionFondos"), esperados[i].retencion);
    EXPECT_EQ(filas[i].Importe("ValorTransmision"), esperados[i].transmision);
    EXPECT_EQ(filas[i].Importe("ValorAdquisicion"), esperados[i].adquisicion);
    EXPECT_EQ(filas[i].Texto("Clase"), "3-Fondos/Sociedades de inversión");
    EXPECT_EQ(filas[i].Texto("NIF"), "A12345678");
    EXPECT_EQ(filas[i].Texto("Perceptor2"), ".");
  }
  ASSERT_EQ(interpretacion->Lineas().size(), 6);
  EXPECT_EQ(interpretacion->Lineas()[1], Linea('D', "Fondos de inversión con retención", "AMBOS"));
  EXPECT_EQ(interpretacion->Lineas()[3], Linea('D', "Fondos de inversión sin retención", "SIN ADQ"));
}

TEST_F(Capital, RightsPrizesAndAid) {
  const QString dsSin = LineaDF({{1, "2DS"}, {9, "B1"}, {18, "DERECHOS SIN MARCA"}, {107, "00000000"}, {115, "        "},
                                 {154, Importe13(100)}, {167, Importe13(5000)}, {180, Importe13(1000)},
                                 {193, Importe13(2000)}, {206, Importe13(3000)}});
  const QString dsA = LineaDF({{1, "2DS"}, {18, "DERECHOS A"}, {107, "20220110"}, {115, "20220315"}, {123, "A"},
                               {167, Importe13(5000)}, {193, Importe13(2000)}, {206, Importe13(3000)}});
  const QString ztv = LineaDF({{1, "2TVD"}, {18, "DERECHOS"}, {107, "20221231"}, {120, Cifra(777, 15)}});
  const QString rtb = LineaDF({{1, "2RTB"}, {18, "LOTERIA"}, {60, Importe13(100000)}, {73, Importe13(100)},
                               {86, Importe13(200)}, {112, Importe13(300)}, {125, Importe13(400)}});
  const QString ay = LineaDF({{1, "2AY"}, {18, "AYUNTAMIENTO"}, {58, Cifra(25000, 10)}});
  ASSERT_TRUE(Interpretar({dsSin, dsA, ztv, rtb, ay}));
  const auto filas = Filas("Ganancias Patrimoniales");
  ASSERT_EQ(filas.size(), 5u);
  EXPECT_EQ(filas[0].Texto("NoReduccion"), "No");
  EXPECT_TRUE(filas[0].Valor("FechaAdquisicion").EsNulo());
  EXPECT_TRUE(filas[0].Valor("FechaTransmision").EsNulo());
  EXPECT_EQ(filas[0].Importe("ValorTransmision"), Currency(40));
  EXPECT_EQ(filas[0].Importe("ValorAdquisicion"), Currency());
  EXPECT_EQ(filas[0].Importe("Patrimonio2005"), Currency());
  EXPECT_EQ(filas[0].Importe("RetencionFondos"), Currency(1));
  EXPECT_EQ(filas[0].Texto("Clase"), "K-Transmisión derechos de suscripción");
  EXPECT_EQ(filas[1].Texto("NoReduccion"), "Sí");
  EXPECT_EQ(filas[1].Fecha("FechaAdquisicion"), QDate(2022, 1, 10));
  EXPECT_EQ(filas[1].Fecha("FechaTransmision"), QDate(2022, 3, 15));
  EXPECT_EQ(filas[1].Importe("ValorAdquisicion"), Currency(20));
  EXPECT_EQ(filas[1].Importe("Patrimonio2005"), Currency(30));
  EXPECT_EQ(filas[2].Fecha("FechaTransmision"), QDate(2022, 12, 31));
  EXPECT_EQ(filas[2].Importe("ValorTransmision"), Currency::DesdeCentimos(777));
  EXPECT_EQ(filas[3].Texto("Clase"), "E-Otros elementos patrimoniales");
  EXPECT_EQ(filas[3].Importe("PremioMetalico"), Currency(1000));
  EXPECT_EQ(filas[3].Importe("IngresoCuenta"), Currency(4));
  EXPECT_EQ(filas[3].Importe("Valoracion"), Currency(2));
  EXPECT_EQ(filas[3].Importe("IngresoRepercutido"), Currency(4));
  EXPECT_EQ(filas[4].Importe("AyudasPublicas"), Currency(250));
  const std::pair<const char*, const char*> fijos[] = {
      {"ActualizaValor", "Sí"}, {"MetodoIntegracion", "."}, {"AtribucionRentas", "No"}, {"AplicaPerdidas", "Sí"},
      {"NoReduccion", "Sí"},    {"SituacionClave", "."},    {"ImputacionTemporal", "No"}, {"Exencion50", "No"},
      {"Calcular", "Sí"},       {"TipoPremio", "1-Obtenidos sin fines publicitarios"},    {"TipoOperacion", "O-Onerosa"}};
  for (const auto& [columna, valor] : fijos) EXPECT_EQ(filas[4].Texto(columna), QString::fromUtf8(valor)) << columna;
  EXPECT_EQ(interpretacion->Lineas(),
            QStringList({Linea('D', "Venta de derechos de suscripción (con retención)", "DERECHOS SIN MARCA"),
                         Linea('D', "Venta de derechos de suscripción (con retención)", "DERECHOS A"),
                         Linea('D', "Venta de derechos de suscripción (sin retención)", "DERECHOS"),
                         Linea('D', "Premios (ganancias/pérdidas patimoniales)", "LOTERIA"),
                         Linea('D', "Ayuda a personas físicas", "AYUNTAMIENTO")}));
}

}  // namespace
}  // namespace vex
