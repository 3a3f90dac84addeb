// One row of Ganancias Patrimoniales in a column: aids, savings gains, prizes and transmissions
// with their detail lines, sheets and reinvestment blocks.
#include <gtest/gtest.h>

#include "calc/core/reparto.h"
#include "calc/income/ganancias.h"
#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

FilaMemoria FilaGanancias(Valores v) {
  return FilaCon(
      {"Contador", "PorcentajeParticipacion", "AtribucionRentas", "Clase", "Perceptor1", "Perceptor2", "NIF",
       "FechaAdquisicion", "FechaTransmision", "ValorAdquisicion", "ValorTransmision", "ComprometidoReinvertir",
       "ValorReinversion", "AmortizacionPendiente", "ReinversionVitaliciasAnterior", "ReinversionVitaliciasActual",
       "RetencionVitalicias", "ReinversionNuevaCreacion", "ComprometidoNuevaCreacion", "ImporteCobrado",
       "PendienteCobro", "IncrementoExento", "AñosCobro", "AñoCobrar1", "AñoCobrar2", "AñoCobrar3", "AñoCobrar4",
       "ImporteCobrar1", "ImporteCobrar2", "ImporteCobrar3", "ImporteCobrar4", "RestoImporteCobrar", "BaseEspecial",
       "Patrimonio2005", "RetencionFondos", "AplicaPerdidas", "NoReduccion", "Exencion50", "TipoOperacion",
       "ImputacionTemporal", "SituacionClave", "NumeroOperaciones", "Subvenciones", "SubvencionesProteccionOficial",
       "AyudasPatriHistorico", "AyudasAgricultores", "AyudasPublicas", "AyudasPublicasAlquiler", "Forestales",
       "OtrasGanancias", "OtrasPerdidas", "BonoCulturalJoven", "Ayuda200", "AñoAyudaPublica", "ImporteTotalAyuda",
       "ImportePendienteAyuda", "OtrasGananciasAhorro", "PremioMetalico", "Valoracion", "IngresoCuenta",
       "IngresoRepercutido", "PerdidaJuego", "TipoPremio", "PremiosExentos", "IdentificacionNoResidente"},
      v);
}

// The shares sale of the worked example: bought 10-03-1990 for 10,000 (30,000 in the 2005 wealth
// tax), sold 15-06-2022 for 50,000.
FilaMemoria Acciones(int contador = 1) {
  return FilaGanancias({{"Contador", contador}, {"Clase", "1-Acciones con cotización Ley 24/98"},
                        {"Perceptor1", "D-Declarante"}, {"FechaAdquisicion", QDate(1990, 3, 10)},
                        {"FechaTransmision", QDate(2022, 6, 15)}, {"ValorAdquisicion", 10000},
                        {"ValorTransmision", 50000}, {"Patrimonio2005", 30000}, {"NoReduccion", "Sí"}});
}

class Ganancias : public BaseIngresos {
 protected:
  // The row in the declarant's own column 1 with his remaining limits.
  void Calcular(const FilaMemoria& f, double proporcion = 1, const QString& perceptor = "D") {
    CalculoGananciaPatrimonial(c, f, 1, proporcion, limite, vitalicias, 1, perceptor, tributacion, "000001");
  }
  void Leer(const FilaMemoria& f) { LectorGananciasPatrimoniales(CalculoGananciaPatrimonial)(c, f, "000001", tributacion, marca); }
  Currency Neto(int slot, int columna = 1) { return e.ActividadesPerceptor(slot, columna).RendimientoNetoPerceptor; }

  Currency limite = 400000, vitalicias = 240000;
};

TEST_F(Ganancias, SharesBoughtBefore1995AreReducedUnderTheCumulativeLimit) {
  Calcular(Acciones());
  EXPECT_EQ(C(casilla::GP_ACCIONES_L1, 1), Currency(2));       // the declarant
  EXPECT_EQ(C(casilla::GP_ACCIONES_L5, 1), Currency(50000));   // value counted against the limit
  EXPECT_EQ(C(casilla::GP_ACCIONES_L9, 1), Currency(20000));   // part before 2006 (B)
  EXPECT_EQ(C(casilla::GPA_REDUCCION, 1), Currency(20000));   // its reduction
  EXPECT_EQ(C(casilla::GPA_GANANCIA, 1), Currency(20000));   // the amount
  EXPECT_EQ(C(casilla::GP_ACCIONES_L26, 1), Currency(30000));   // the 2005 value
  EXPECT_EQ(C(casilla::GP_ACCIONES_GANANCIAS, 1), Currency(20000));
  EXPECT_EQ(C(casilla::GP_ELEMENTOS_MAS_UN_ANO, 1), Currency(20000));
  EXPECT_EQ(C(casilla::MARCA_ANUALIDADES, 1), Currency(1));
  EXPECT_EQ(limite, Currency(350000));
  EXPECT_EQ(e.Perceptores(1, 1), "D");
  EXPECT_EQ(Neto(1), Currency(20000));
  EXPECT_EQ(e.PartidasColumna(1, 1).Importe, Currency(-20000));
  EXPECT_EQ(e.PartidasColumna(1, 1).Clase, "I");
}

TEST_F(Ganancias, TheLimitRunsOutAndTheNextRowHasNoReduction) {
  limite = 25000;
  Calcular(Acciones());
  EXPECT_EQ(C(casilla::GP_ACCIONES_L5, 1), Currency(25000));
  EXPECT_EQ(C(casilla::GP_ACCIONES_L9, 1), Currency(10000));
  EXPECT_EQ(C(casilla::GPA_REDUCCION, 1), Currency(10000));
  EXPECT_EQ(C(casilla::GPA_GANANCIA, 1), Currency(30000));
  EXPECT_EQ(C(casilla::GP_ACCIONES_L27, 1), Currency(1));  // the limit ran out on this row
  EXPECT_EQ(C(casilla::GP_GUARDA_LIMITE, 1), Currency(1));
  EXPECT_EQ(limite, Currency(-1));
  Calcular(Acciones(2));
  // The second line went to the work column as a sheet of kind 25.
  EXPECT_EQ(C(casilla::HOJAS_CLASE_25, 1), Currency(1));
  EXPECT_EQ(C(casilla::HOJA_CLASE, 1), Currency(25));
  EXPECT_EQ(C(casilla::GPA_REDUCCION, 7), Currency(0));
  EXPECT_EQ(C(casilla::GPA_GANANCIA, 7), Currency(40000));
  EXPECT_EQ(C(casilla::GP_ACCIONES_L27, 7), Currency(0));  // flagged once per column
  EXPECT_EQ(C(casilla::GP_ACCIONES_GANANCIAS, 1), Currency(70000));
}

TEST_F(Ganancias, ReductionNeedsMoreThanTwoYearsTo1996AndIsNotForActivityElements) {
  struct Caso {
    const char* clase;
    QDate adquisicion;
    const char* noReduccion;
    Currency reduccion;
  };
  const Caso casos[] = {
      {"1", QDate(1990, 3, 10), "Sí", 20000},  {"1", QDate(1994, 1, 10), "Sí", 0},  // n' = 3: 25 % of B
      {"1", QDate(1995, 1, 10), "Sí", 0},      {"1", QDate(1990, 3, 10), "No", 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.adquisicion.toString().toStdString());
    InicializarMatrices(e);
    ColumnasFamilia(e);
    limite = 400000;
    Calcular(FilaGanancias({{"Clase", k.clase}, {"Perceptor1", "D"}, {"FechaAdquisicion", k.adquisicion},
                            {"FechaTransmision", QDate(2022, 6, 15)}, {"ValorAdquisicion", 10000},
                            {"ValorTransmision", 50000}, {"Patrimonio2005", 30000}, {"NoReduccion", k.noReduccion}}));
    if (k.adquisicion.year() == 1994) {
      EXPECT_EQ(C(casilla::GPA_REDUCCION, 1), Currency(5000));  // 25 % × (3 - 2) of 20,000
    } else {
      EXPECT_EQ(C(casilla::GPA_REDUCCION, 1), k.reduccion);
    }
    EXPECT_EQ(C(casilla::GPA_GANANCIA, 1) + C(casilla::GPA_REDUCCION, 1), Currency(40000));
  }
}

TEST_F(Ganancias, ATaxiLicenceIsReducedByTheYearsHeldTo2014) {
  Calcular(FilaGanancias({{"Clase", "6-Licencia autotaxis"}, {"Perceptor1", "D"},
                          {"FechaAdquisicion", QDate(2005, 1, 1)}, {"FechaTransmision", QDate(2022, 7, 1)},
                          {"ValorAdquisicion", 10000}, {"ValorTransmision", 60000}}));
  EXPECT_EQ(C(casilla::GP_OTROS_AFECTA, 1), Centimos(2857590));
  EXPECT_EQ(C(casilla::GP_OTROS_REDUCCION_AFECTA, 1), Centimos(1743130));
  EXPECT_EQ(C(casilla::GP_OTROS_NETA_AFECTA, 1), Centimos(3256870));
  EXPECT_EQ(C(casilla::GPO_GANANCIA_AFECTOS, 1), Centimos(3256870));
  EXPECT_EQ(C(casilla::GP_OTROS_TOTAL_AFECTA, 1), Centimos(3256870));
  EXPECT_EQ(C(casilla::GPO_GRUPO, 1), Currency(5));  // group 7
  EXPECT_EQ(C(casilla::GP_ELEMENTOS_MAS_UN_ANO, 1), Centimos(3256870));
  // Sold on the day it was bought: one day held, and no error.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaGanancias({{"Clase", "6"}, {"Perceptor1", "D"}, {"FechaAdquisicion", QDate(2022, 7, 1)},
                          {"FechaTransmision", QDate(2022, 7, 1)}, {"ValorAdquisicion", 10000},
                          {"ValorTransmision", 12000}}));
  EXPECT_EQ(C(casilla::GP_OTROS_NETA_AFECTA, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GP_OTROS_AFECTA, 1), Currency(0));
}

TEST_F(Ganancias, MainDwellingReinvestmentExemptsItsShareOfTheGain) {
  Calcular(FilaGanancias({{"Contador", 7}, {"Clase", "2-Bienes inmuebles"}, {"Perceptor1", "D"},
                          {"FechaAdquisicion", QDate(2015, 1, 1)}, {"FechaTransmision", QDate(2022, 3, 1)},
                          {"ValorAdquisicion", 70000}, {"ValorTransmision", 100000}, {"AmortizacionPendiente", 20000},
                          {"ValorReinversion", 60000}}));
  EXPECT_EQ(C(casilla::GP_INM_VIVIENDA, 1), Currency(22500));
  EXPECT_EQ(C(casilla::GP_REINVERSION_EXENTA, 1), Currency(22500));
  EXPECT_EQ(C(casilla::GP_REINVERSION_NETA, 1), Currency(80000));
  EXPECT_EQ(C(casilla::GP_REINVERSION_VR, 1), Currency(60000));
  EXPECT_EQ(C(casilla::GP_PERSONA_COLUMNA, 1), Currency(2));
  EXPECT_EQ(C(casilla::GP_INM_MENOS_AMORTIZACION, 1), Currency(80000));
  EXPECT_EQ(C(casilla::GP_INM_TRAS_EXENCIONES, 1), Currency(7500));
  EXPECT_EQ(C(casilla::GPI_GANANCIA, 1), Currency(7500));
  EXPECT_EQ(C(casilla::GP_INM_TOTAL_PRIVADA, 1), Currency(7500));
  EXPECT_EQ(C(casilla::GP_INM_CONTADOR, 1), Currency(7));
  EXPECT_EQ(C(casilla::GP_ELEMENTO_PRIVADO, 1), Currency(1));
  EXPECT_EQ(C(casilla::GP_LINEA_28, 1), Currency(20000));
  EXPECT_EQ(C(casilla::GP_LINEA_30, 1), Currency(60000));
}

TEST_F(Ganancias, AnInstalmentSaleImputesTheCollectedShareAndSchedulesTheRest) {
  Calcular(FilaGanancias({{"Contador", 3}, {"Clase", "2"}, {"Perceptor1", "D"},
                          {"FechaAdquisicion", QDate(2015, 1, 1)}, {"FechaTransmision", QDate(2022, 3, 1)},
                          {"ValorAdquisicion", 70000}, {"ValorTransmision", 100000}, {"ImporteCobrado", 20000},
                          {"PendienteCobro", 80000}, {"AñosCobro", 3}, {"AñoCobrar1", 2023}, {"ImporteCobrar1", 40000},
                          {"RestoImporteCobrar", 40000}}));
  EXPECT_EQ(C(casilla::GP_INM_PRIVADA, 1), Currency(30000));
  EXPECT_EQ(C(casilla::GPI_GANANCIA, 1), Currency(6000));
  EXPECT_EQ(C(casilla::GP_INM_LINEA_27, 1), Currency(20000));
  const std::pair<int, Currency> plan[] = {{casilla::GP_PLAZOS_INMUEBLE, 2},
                                           {casilla::GP_PLAZOS_INMUEBLE_ANOS, 3},
                                           {casilla::GP_PLAZOS_INMUEBLE_ULTIMO_ANO, 2025},
                                           {casilla::GP_PLAZOS_INMUEBLE_CONTADOR, 3},
                                           {casilla::GP_PLAZOS_INMUEBLE_ANO_1, 2023},
                                           {casilla::GP_PLAZOS_INMUEBLE_IMPORTE_1, 40000},
                                           {casilla::GP_PLAZOS_INMUEBLE_GANANCIA_1, 12000},
                                           {casilla::GP_PLAZOS_INMUEBLE_RESTO, 40000},
                                           {casilla::GP_PLAZOS_INMUEBLE_RESTO_GANANCIA, 12000}};
  for (const auto& [b, v] : plan) EXPECT_EQ(C(b, 1), v) << b;
  EXPECT_EQ(C(casilla::GP_ELEMENTOS_MAS_UN_ANO, 1), Currency(6000));
  EXPECT_EQ(Neto(1), Currency(6000));
}

TEST_F(Ganancias, RealEstateBefore1995IsReducedOnThePartGeneratedBefore2006) {
  // Land bought 01-07-1985 and sold 01-07-2022: 11.11 % × (12 - 2) is more than the whole, so
  // the part to 20-01-2006 (7508 of 13514 days) is wholly reduced.
  Calcular(FilaGanancias({{"Clase", "2"}, {"Perceptor1", "D"}, {"FechaAdquisicion", QDate(1985, 7, 1)},
                          {"FechaTransmision", QDate(2022, 7, 1)}, {"ValorAdquisicion", 10000},
                          {"ValorTransmision", 110000}}));
  EXPECT_EQ(C(casilla::GP_INM_REDUCIDA, 1), Centimos(5555720));
  EXPECT_EQ(C(casilla::GP_INM_REDUCCION, 1), Centimos(5555720));
  EXPECT_EQ(C(casilla::GP_INM_ANOS, 1), Currency(10));
  EXPECT_EQ(C(casilla::GPI_GANANCIA, 1), Centimos(4444280));
  EXPECT_EQ(limite, Currency(290000));
}

TEST_F(Ganancias, ADwellingBoughtInMidTo2012LosesHalfItsGain) {
  for (const char* exencion : {"No", "Sí"}) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    Calcular(FilaGanancias({{"Clase", "2"}, {"Perceptor1", "D"}, {"FechaAdquisicion", QDate(2012, 6, 20)},
                            {"FechaTransmision", QDate(2022, 3, 1)}, {"ValorAdquisicion", 60000},
                            {"ValorTransmision", 100000}, {"Exencion50", exencion}}));
    const bool exenta = QString(exencion) == "No";
    EXPECT_EQ(C(casilla::GP_INM_EXENTA_2012, 1), Currency(exenta ? 20000 : 0)) << exencion;
    EXPECT_EQ(C(casilla::GPI_GANANCIA, 1), Currency(exenta ? 20000 : 40000)) << exencion;
    EXPECT_EQ(C(casilla::GP_INM_GANANCIA_BRUTA, 1), Currency(40000)) << exencion;
  }
}

TEST_F(Ganancias, CappedLinesKeepNumberingTheirSheetsWithTheCap) {
  struct Caso {
    const char* clase;
    int primera, contador, tope;
  };
  const Caso casos[] = {{"1", casilla::GP_ACCIONES_L1, casilla::HOJAS_CLASE_25, 199},
                        {"K", casilla::GP_DERECHOS_L1, casilla::HOJAS_CLASE_26, 60},
                        {"V", casilla::GP_CRIPTO_LINEA, casilla::HOJAS_CLASE_27, 199}};
  for (const Caso& k : casos) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    C(k.primera, 1) = 1;
    C(k.contador, 1) = k.tope;
    Calcular(FilaGanancias({{"Clase", k.clase}, {"Perceptor1", "D"}, {"FechaAdquisicion", QDate(2021, 1, 1)},
                            {"FechaTransmision", QDate(2022, 1, 1)}, {"ValorAdquisicion", 100},
                            {"ValorTransmision", 300}}));
    EXPECT_EQ(C(k.contador, 1), Currency(k.tope)) << k.clase;
    EXPECT_EQ(C(k.primera, 7), Currency(2)) << k.clase;
  }
}

TEST_F(Ganancias, AGiftsLossWritesItsLineButNoLoss) {
  Calcular(FilaGanancias({{"Clase", "2"}, {"Perceptor1", "D"}, {"TipoOperacion", "L-Lucrativa"},
                          {"FechaAdquisicion", QDate(2015, 1, 1)}, {"FechaTransmision", QDate(2022, 3, 1)},
                          {"ValorAdquisicion", 50000}, {"ValorTransmision", 40000}}));
  EXPECT_EQ(C(casilla::GPI_VALOR_TRANS, 1), Currency(40000));
  EXPECT_EQ(C(casilla::GPI_VALOR_ADQ, 1), Currency(50000));
  EXPECT_EQ(C(casilla::GP_ELEMENTO_PRIVADO, 1), Currency(2));
  EXPECT_EQ(C(casilla::GP_MARCA_LUCRATIVA, 1), Currency(2));
  for (int b : {casilla::GP_INM_PERDIDA, casilla::GPI_PERDIDA, casilla::GP_INM_TOTAL_PERDIDAS})
    EXPECT_EQ(C(b, 1), Currency(0)) << b;
  EXPECT_TRUE(e.PartidasColumna(1, 1).Codigo.isEmpty());
  EXPECT_EQ(Neto(1), Currency(0));
  // The same loss of a sale is computed.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaGanancias({{"Clase", "2"}, {"Perceptor1", "D"}, {"TipoOperacion", "O-Onerosa"},
                          {"FechaAdquisicion", QDate(2015, 1, 1)}, {"FechaTransmision", QDate(2022, 3, 1)},
                          {"ValorAdquisicion", 50000}, {"ValorTransmision", 40000}}));
  for (int b : {casilla::GP_INM_PERDIDA, casilla::GPI_PERDIDA, casilla::GP_INM_TOTAL_PERDIDAS})
    EXPECT_EQ(C(b, 1), Currency(10000)) << b;
  EXPECT_EQ(e.PartidasColumna(1, 1).Importe, Currency(10000));
  EXPECT_EQ(C(casilla::GP_ELEMENTOS_MAS_UN_ANO, 1), Currency(-10000));
  EXPECT_EQ(Neto(1), Currency(-10000));
}

TEST_F(Ganancias, VirtualCurrencyLines) {
  Calcular(FilaGanancias({{"Contador", 9}, {"Clase", "V-Monedas virtuales"}, {"Perceptor1", "D"},
                          {"FechaAdquisicion", QDate(2021, 1, 1)}, {"FechaTransmision", QDate(2022, 1, 1)},
                          {"ValorAdquisicion", 1000}, {"ValorTransmision", 3000}}));
  const std::pair<int, Currency> ganancia[] = {
      {casilla::GP_CRIPTO_LINEA, 2},  {casilla::GP_CRIPTO_CONTADOR, 9},    {casilla::GPC_VALOR_TRANS, 3000},
      {casilla::GPC_VALOR_ADQ, 1000}, {casilla::GP_CRIPTO_LINEA_9, 2000},  {casilla::GP_CRIPTO_LINEA_11, 2000},
      {casilla::GPC_GANANCIA, 2000},  {casilla::GP_CRIPTO_GANANCIAS, 2000}};
  for (const auto& [b, v] : ganancia) EXPECT_EQ(C(b, 1), v) << b;
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaGanancias({{"Clase", "V"}, {"Perceptor1", "D"}, {"FechaAdquisicion", QDate(2021, 1, 1)},
                          {"FechaTransmision", QDate(2022, 1, 1)}, {"ValorAdquisicion", 3000},
                          {"ValorTransmision", 1000}}));
  EXPECT_EQ(C(casilla::GP_CRIPTO_LINEA_7, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GPC_PERDIDA, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GP_CRIPTO_PERDIDAS, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GPC_GANANCIA, 1), Currency(0));
  EXPECT_EQ(e.PartidasColumna(1, 1).Importe, Currency(2000));
  EXPECT_EQ(Neto(1), Currency(-2000));
}

TEST_F(Ganancias, ATransmissionThroughAnEntityGoesToItsBlock) {
  Calcular(FilaGanancias({{"Clase", "E"}, {"Perceptor1", "D"}, {"AtribucionRentas", "Sí"},
                          {"PorcentajeParticipacion", 50}, {"NIF", "B12345678"}, {"FechaAdquisicion", QDate(2020, 1, 1)},
                          {"FechaTransmision", QDate(2022, 1, 1)}, {"ValorAdquisicion", 1000},
                          {"ValorTransmision", 5000}}));
  EXPECT_EQ(C(casilla::GPO_CONTADOR, 1), Currency(0));
  EXPECT_EQ(C(casilla::GPO_GANANCIA, 1), Currency(0));
  EXPECT_EQ(C(casilla::ATRIB_GP_12, 1), Currency(2000));
  EXPECT_EQ(e.EntidadesAtribucion(1, 1).Nif, "B12345678");
  EXPECT_EQ(e.PartidasColumna(1, 1).Importe, Currency(-2000));
  EXPECT_EQ(Neto(1), Currency(2000));
}

TEST_F(Ganancias, ACouplesSaleInTheJointReturnIsComputedHalfForEachOwner) {
  for (int p : {1, 2}) e.LimitesAcumulados(p, 4) = e.LimitesAcumulados(p, 5) = 400000;
  Leer(FilaGanancias({{"Clase", "1"}, {"Perceptor1", "D-Declarante"}, {"Perceptor2", "C-Cónyuge"},
                      {"FechaAdquisicion", QDate(1990, 3, 10)}, {"FechaTransmision", QDate(2022, 6, 15)},
                      {"ValorAdquisicion", 10000}, {"ValorTransmision", 50000}, {"Patrimonio2005", 30000}}));
  EXPECT_EQ(C(casilla::GP_ACCIONES_GANANCIAS, 0), Currency(20000));
  EXPECT_EQ(C(casilla::HOJAS_CLASE_25, 0), Currency(1));  // the spouse's half is the joint column's sheet
  EXPECT_EQ(C(casilla::GP_ACCIONES_L1, 0), Currency(2));
  EXPECT_EQ(C(casilla::GP_ACCIONES_GANANCIAS, 1), Currency(10000));
  EXPECT_EQ(C(casilla::GP_ACCIONES_GANANCIAS, 2), Currency(10000));
  EXPECT_EQ(C(casilla::GP_ACCIONES_L1, 2), Currency(2));  // a person's own column codes the line as the declarant's
  // The joint column's limits of both spouses and each one's own limit lost their half.
  for (int p : {1, 2}) {
    EXPECT_EQ(e.LimitesAcumulados(p, 4), Currency(375000)) << p;
    EXPECT_EQ(e.LimitesAcumulados(p, 5), Currency(375000)) << p;
  }
  EXPECT_TRUE(NoCero(Casillas::kColumnaTrabajo).empty());
  auto hojas = Hojas();
  ASSERT_FALSE(hojas.Eof());
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 25);
  EXPECT_EQ(hojas.Field("Persona").Texto(), "  ");
}

TEST_F(Ganancias, AidsOfTheYearAndTheirLines) {
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Subvenciones", 1000}, {"AñoAyudaPublica", 2022},
                          {"ImporteTotalAyuda", 1000}}));
  EXPECT_EQ(C(casilla::GP_SUBVENCIONES, 1), Currency(1000));
  EXPECT_EQ(C(casilla::GP_AYUDA_2_TOTAL, 1), Currency(1000));
  EXPECT_EQ(C(casilla::GP_AYUDA_2_MARCA, 1), Currency(0));
  EXPECT_EQ(C(casilla::GP_AYUDA_LINEA_PERSONA, 1), Currency(0));  // wholly imputed: no line
  EXPECT_EQ(C(casilla::GP_OTRAS_GENERAL, 1), Currency(1000));
  EXPECT_EQ(e.CodigosImporte(1, 1).Importe, Currency(-1000));

  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Subvenciones", 1000}, {"AñoAyudaPublica", 2022},
                          {"ImporteTotalAyuda", 3000}, {"ImportePendienteAyuda", 2000}}));
  EXPECT_EQ(C(casilla::GP_AYUDA_2_MARCA, 1), Currency(1));
  EXPECT_EQ(C(casilla::GP_AYUDA_2_TOTAL, 1), Currency(3000));
  const std::pair<int, Currency> linea[] = {
      {casilla::GP_AYUDA_LINEA_PERSONA, 2},    {casilla::GP_AYUDA_LINEA_NUMERO, 2},
      {casilla::GP_AYUDA_LINEA_ANO, 2022},     {casilla::GP_AYUDA_LINEA_TOTAL, 3000},
      {casilla::GP_AYUDA_LINEA_IMPORTE, 1000}, {casilla::GP_AYUDA_LINEA_PENDIENTE, 2000}};
  for (const auto& [b, v] : linea) EXPECT_EQ(C(b, 1), v) << b;

  // An earlier aid keeps its year and always has a line.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Subvenciones", 500}, {"AñoAyudaPublica", 2019},
                          {"ImporteTotalAyuda", 500}}));
  EXPECT_EQ(C(casilla::GP_AYUDA_2_ANO, 1), Currency(2019));
  EXPECT_EQ(C(casilla::GP_AYUDA_2_TOTAL_ANTERIOR, 1), Currency(500));
  EXPECT_EQ(C(casilla::GP_AYUDA_LINEA_IMPORTE, 1), Currency(500));
}

TEST_F(Ganancias, ASecondAidLineIsASheetAndTheRowsOtherGainsStayInTheColumn) {
  const auto ayuda = [&](int otras) {
    Leer(FilaGanancias({{"Perceptor1", "D-Declarante"}, {"Subvenciones", 1000}, {"AñoAyudaPublica", 2019},
                        {"ImporteTotalAyuda", 1000}, {"OtrasGanancias", otras}}));
  };
  ayuda(100);
  ayuda(250);
  EXPECT_EQ(C(casilla::HOJA_AYUDAS_CONTADOR, 1), Currency(1));
  EXPECT_EQ(C(casilla::GP_OTRAS_GANANCIAS, 1), Currency(350));
  EXPECT_EQ(C(casilla::GP_SUBVENCIONES, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GP_AYUDA_LINEA_IMPORTE, 1), Currency(1000));
  EXPECT_EQ(C(casilla::HOJA_CLASE, 1), Currency(0));
  EXPECT_TRUE(NoCero(Casillas::kColumnaTrabajo).empty());
  auto hojas = Hojas();
  int vistas = 0;
  for (; !hojas.Eof(); hojas.MoveNext()) {
    EXPECT_EQ(hojas.Field("Campo1").AsInt(), 188);
    EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
    EXPECT_EQ(hojas.Field("Casilla1").AsInt(), 2877);
    ++vistas;
  }
  EXPECT_EQ(vistas, 2);  // the joint column and the declarant's
}

TEST_F(Ganancias, OtherLossesAloneEnterTheListsAsALoss) {
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"OtrasPerdidas", 500}}));
  EXPECT_EQ(C(casilla::GP_OTRAS_PERDIDAS, 1), Currency(500));
  EXPECT_EQ(C(casilla::GP_OTRAS_PERDIDAS_GENERAL, 1), Currency(500));
  EXPECT_EQ(C(casilla::GP_OTRAS_GENERAL, 1), Currency(0));
  EXPECT_EQ(e.ListaPartidas(1, 1).Importe, Currency(500));
  EXPECT_EQ(e.ListaPartidas(1, 1).Codigo, "D");
  EXPECT_EQ(e.CodigosImporte(1, 1).Importe, Currency(500));
  EXPECT_EQ(Neto(1), Currency(-500));
}

TEST_F(Ganancias, PrizesByKind) {
  struct Caso {
    Valores valores;
    std::vector<std::pair<int, Currency>> casillas;
  };
  const Caso casos[] = {
      // In kind, with the payment on account passed on to the winner.
      {{{"Perceptor1", "D"},
        {"TipoPremio", "1"},
        {"Valoracion", 1000},
        {"IngresoCuenta", 190},
        {"IngresoRepercutido", 190}},
       {{casilla::GP_PREMIOS_ESPECIE_2, 1000},
        {casilla::GP_PREMIOS_GENERAL_PREMIO, 1000},
        {casilla::GP_PREMIOS_GENERAL, 1000},
        {casilla::RES_RET_GANANCIAS, 190},
        {casilla::GP_PREMIOS_INGRESO_CUENTA, 190},
        {casilla::GP_PREMIOS_PERSONA_2, 2}}},
      // Gambling losses above the prizes lower the result below them.
      {{{"Perceptor1", "D"}, {"TipoPremio", "1"}, {"Valoracion", 300}, {"PerdidaJuego", 800}},
       {{casilla::GP_PREMIOS_ESPECIE_2, 300},
        {casilla::GP_PREMIOS_GENERAL_PREMIO, 300},
        {casilla::GP_PREMIOS_GENERAL_PERDIDA_JUEGO, 800},
        {casilla::GP_PREMIOS_GENERAL, -500},
        {casilla::GP_PERDIDAS_JUEGO, 800}}},
      // Cash and kind in one row: only the cash prize.
      {{{"Perceptor1", "D"}, {"TipoPremio", "2"}, {"PremioMetalico", 600}, {"Valoracion", 400}, {"IngresoCuenta", 114}},
       {{casilla::GP_PREMIOS_OTROS_METALICO, 600},
        {casilla::GP_PREMIOS_OTROS_GENERAL, 600},
        {casilla::GP_PREMIOS_OTROS_INGRESO_CUENTA_K, 114},
        {casilla::RES_RET_GANANCIAS, 114},
        {casilla::GP_PREMIOS_PERSONA, 2},
        {casilla::GP_PREMIOS_OTROS_VALORACION, 0}}},
      // A prize that was exempt reaches only its box.
      {{{"Perceptor1", "D"}, {"PremiosExentos", 40000}},
       {{casilla::GP_PREMIOS_EXENTOS, 40000},
        {casilla::GP_PREMIOS_OTROS_GENERAL, 0},
        {casilla::GP_PREMIOS_GENERAL_PREMIO, 0}}},
  };
  for (const Caso& k : casos) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    Calcular(FilaGanancias(k.valores));
    for (const auto& [b, v] : k.casillas) EXPECT_EQ(C(b, 1), v) << b;
  }
}

TEST_F(Ganancias, TheRowsKindDecidesWhichPathRuns) {
  // An aid with a transmission computes the aid only.
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "1"}, {"Subvenciones", 100}, {"AñoAyudaPublica", 2022},
                          {"ImporteTotalAyuda", 100}, {"ValorTransmision", 5000}, {"ValorAdquisicion", 1000},
                          {"FechaAdquisicion", QDate(2020, 1, 1)}, {"FechaTransmision", QDate(2022, 1, 1)}}));
  EXPECT_EQ(C(casilla::GP_SUBVENCIONES, 1), Currency(100));
  EXPECT_EQ(C(casilla::GP_ACCIONES_L1, 1), Currency(0));
  EXPECT_EQ(C(casilla::GP_ACCIONES_GANANCIAS, 1), Currency(0));
  // A savings gain with a transmission: the savings gain only.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "1"}, {"OtrasGananciasAhorro", 700}, {"RetencionFondos", 133},
                          {"ValorTransmision", 5000}, {"ValorAdquisicion", 1000}}));
  const std::pair<int, Currency> ahorro[] = {
      {casilla::GP_OTRAS_GANANCIAS_PERSONA, 2}, {casilla::GP_OTRAS_GANANCIAS_IMPORTE, 700},
      {casilla::GP_FONDOS_TRANSMISION, 700},    {casilla::GP_ELEMENTOS_MAS_UN_ANO, 700},
      {casilla::RES_RET_GANANCIAS, 133},        {casilla::GP_ACCIONES_GANANCIAS, 0}};
  for (const auto& [b, v] : ahorro) EXPECT_EQ(C(b, 1), v) << b;
  EXPECT_EQ(e.PartidasColumna(1, 1).Importe, Currency(-700));
  // Class "A" writes only its boxes, whatever it holds; a third row overwrites the second's.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  for (int ops : {3, 4, 5})
    Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "A-Régimen especial de fusiones"},
                            {"NumeroOperaciones", ops}, {"ValorTransmision", 9000}, {"PremiosExentos", 10}}));
  EXPECT_EQ(NoCero(1), (std::map<int, Currency>{{565, 2}, {566, 3}, {567, 2}, {568, 5}}));
}

TEST_F(Ganancias, AParticipationScalesTheRowAndTheMarkerStays) {
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"PorcentajeParticipacion", 50}, {"Clase", "E"},
                          {"FechaAdquisicion", QDate(2020, 1, 1)}, {"FechaTransmision", QDate(2022, 1, 1)},
                          {"ValorAdquisicion", 1000}, {"ValorTransmision", 5000}}));
  EXPECT_EQ(C(casilla::GPO_VALOR_TRANS, 1), Currency(2500));
  EXPECT_EQ(C(casilla::GPO_GANANCIA, 1), Currency(2000));
  // The marker of BaseEspecial is no amount: it makes the transmission's amounts 0.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "E"}, {"BaseEspecial", 999999999},
                          {"FechaAdquisicion", QDate(2020, 1, 1)}, {"FechaTransmision", QDate(2022, 1, 1)},
                          {"ValorAdquisicion", 1000}, {"ValorTransmision", 5000}}), 0.5);
  EXPECT_EQ(C(casilla::GPO_GANANCIA, 1), Currency(0));
  EXPECT_EQ(C(casilla::GP_OTROS_TOTAL_PRIVADA, 1), Currency(0));
  EXPECT_EQ(C(casilla::GPO_VALOR_TRANS, 1), Currency(2500));
}

TEST_F(Ganancias, ADeferralAddsItsBaseAndHandsTheGainToTheOwners) {
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "F-Diferimiento por reinversión (Bienes afectos)"},
                          {"FechaAdquisicion", QDate(2018, 1, 1)}, {"FechaTransmision", QDate(2022, 1, 1)},
                          {"ValorAdquisicion", 5000}, {"ValorTransmision", 15000}, {"BaseEspecial", 4000}}));
  EXPECT_EQ(C(casilla::GP_DIFERIMIENTO_PERSONA, 1), Currency(2));
  EXPECT_EQ(C(casilla::GP_DIFERIMIENTO_IMPORTE, 1), Currency(4000));
  EXPECT_EQ(C(casilla::GP_GENERAL_TRANSMISION, 1), Currency(4000));
  EXPECT_EQ(C(casilla::MARCA_ANUALIDADES, 1), Currency(1));
  EXPECT_EQ(Neto(1), Currency(10000));
  // A loss writes nothing.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "F"}, {"ValorAdquisicion", 5000}, {"ValorTransmision", 1000}}));
  EXPECT_TRUE(NoCero(1).empty());
}

TEST_F(Ganancias, ChangeOfResidenceSheetsRaiseTheirOwnCounter) {
  const auto residencia = [&](const char* clase, int vt) {
    Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", clase}, {"FechaAdquisicion", QDate(2020, 1, 1)},
                            {"FechaTransmision", QDate(2022, 1, 1)}, {"ValorAdquisicion", 1000},
                            {"ValorTransmision", vt}}));
  };
  residencia("H", 500);  // a loss writes no line
  EXPECT_EQ(C(casilla::GP_RESIDENCIA_L1, 1), Currency(0));
  EXPECT_EQ(C(casilla::GP_RESIDENCIA_GANANCIAS, 1), Currency(0));
  residencia("H", 3000);
  residencia("I", 5000);
  EXPECT_EQ(C(casilla::GP_RESIDENCIA_GANANCIAS, 1), Currency(6000));
  EXPECT_EQ(C(casilla::GP_RESIDENCIA_L10, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GP_RESIDENCIA_L10, 7), Currency(4000));
  EXPECT_EQ(C(casilla::GP_MARCA_CAMBIO_RESIDENCIA, 1), Currency(1));
  EXPECT_EQ(C(casilla::HOJAS_CLASE_31, 1), Currency(1));
  EXPECT_EQ(C(casilla::HOJAS_CLASE_33, 1), Currency(0));
  EXPECT_EQ(C(casilla::HOJA_CLASE, 1), Currency(31));
}

TEST_F(Ganancias, ASecondOwnersLifeAnnuityReinvestmentHasItsOwnBlock) {
  const auto renta = [&](const QString& perceptor, int ra) {
    Calcular(FilaGanancias({{"Perceptor1", perceptor}, {"Clase", "E"}, {"FechaAdquisicion", QDate(2020, 1, 1)},
                            {"FechaTransmision", QDate(2022, 1, 1)}, {"ValorAdquisicion", 1000},
                            {"ValorTransmision", 11000}, {"ReinversionVitaliciasActual", ra}}),
             1, perceptor);
  };
  renta("D", 5500);
  renta("C", 2200);
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_PERSONA, 1), Currency(2));
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_IMPORTES, 1), Currency(11000));
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_REINVERSION_ACTUAL, 1), Currency(5500));
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_EXENTA, 1),
            Currency(5000));  // half the value reinvested: half the gain exempt
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_PERSONA_2, 1), Currency(3));
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_IMPORTES_2, 1), Currency(11000));
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_REINVERSION_ACTUAL_2, 1), Currency(2200));
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_EXENTA_2, 1), Currency(2000));
}

TEST_F(Ganancias, ALifeAnnuityReinvestmentUsesWhatIsLeftOfItsLimit) {
  vitalicias = 240000;
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "E"}, {"FechaAdquisicion", QDate(2020, 1, 1)},
                          {"FechaTransmision", QDate(2022, 1, 1)}, {"ValorAdquisicion", 100000},
                          {"ValorTransmision", 400000}, {"ReinversionVitaliciasAnterior", 300000}}));
  EXPECT_EQ(vitalicias, Currency(0));
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_REINVERSION_ANTERIOR, 1), Currency(240000));
  EXPECT_EQ(C(casilla::GP_RENTAS_VITALICIAS_EXENTA, 1), Currency(180000));  // 240,000 × 300,000 / 400,000
}

TEST_F(Ganancias, EarlierYearTransmissionsFillTheSummaryLines) {
  // A 2014 sale of a flat bought on the last day of 1994 updates its value with 1.4050.
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "2"}, {"FechaAdquisicion", QDate(1994, 12, 31)},
                          {"FechaTransmision", QDate(2014, 6, 1)}, {"ValorAdquisicion", 100000},
                          {"ValorTransmision", 200000}}));
  EXPECT_EQ(C(casilla::GP_EJ_ANTERIOR_GANANCIA_1, 1), Currency(59500));
  EXPECT_EQ(C(casilla::GP_EJ_ANTERIOR_GANANCIAS, 1), Currency(59500));
  EXPECT_EQ(C(casilla::GP_INM_CONTADOR, 1), Currency(0));
  for (int k = 0; k < 3; ++k)
    Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "E"}, {"FechaAdquisicion", QDate(2015, 1, 1)},
                            {"FechaTransmision", QDate(2019, 6, 1)}, {"ValorAdquisicion", 1000},
                            {"ValorTransmision", 1100 + k * 100}}));
  EXPECT_EQ(C(casilla::GP_EJ_ANTERIOR_GANANCIA_2, 1), Currency(100));
  EXPECT_EQ(C(casilla::GP_EJ_ANTERIOR_GANANCIA_3, 1), Currency(200));
  EXPECT_EQ(C(casilla::GP_EJ_ANTERIOR_GANANCIA_RESTO, 1), Currency(300));
  EXPECT_EQ(C(casilla::GP_EJ_ANTERIOR_GANANCIAS, 1), Currency(60100));
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "E"}, {"FechaAdquisicion", QDate(2015, 1, 1)},
                          {"FechaTransmision", QDate(2019, 6, 1)}, {"ValorAdquisicion", 1000},
                          {"ValorTransmision", 600}}));
  EXPECT_EQ(C(casilla::GP_EJ_ANTERIOR_PERDIDA_1, 1), Currency(400));
  EXPECT_EQ(C(casilla::GP_EJ_ANTERIOR_PERDIDAS, 1), Currency(400));
  EXPECT_EQ(Neto(1), Currency(60100 - 400));
}

TEST_F(Ganancias, ATransferYearWithoutItsCoefficientGivesTheRowUp) {
  GuionErrores guion;
  QString rutina;
  guion.Informe([&](const GuionErrores::Entrada& d) { rutina = d.rutina; });
  Calcular(FilaGanancias({{"Perceptor1", "D"}, {"Clase", "2"}, {"FechaAdquisicion", QDate(2000, 5, 1)},
                          {"FechaTransmision", QDate(2011, 6, 1)}, {"ValorAdquisicion", 100000},
                          {"ValorTransmision", 200000}}));
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(rutina, "Procedimiento de Ganancias/Pérdidas Patrimoniales");
  EXPECT_TRUE(NoCero(1).empty());
}

TEST_F(Ganancias, FundsLinesAndTheirSheets) {
  const auto fondo = [&](int vt) {
    Leer(FilaGanancias({{"Perceptor1", "D-Declarante"}, {"Clase", "3-Fondos/Sociedades de inversión"},
                        {"FechaAdquisicion", QDate(2018, 1, 1)}, {"FechaTransmision", QDate(2022, 1, 1)},
                        {"ValorAdquisicion", 1000}, {"ValorTransmision", vt}, {"RetencionFondos", 19}}));
  };
  fondo(3000);
  fondo(400);
  EXPECT_EQ(C(casilla::GP_FONDOS_PERSONA, 1), Currency(2));
  EXPECT_EQ(C(casilla::GP_FONDOS_L8, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GPF_GANANCIA, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GP_TRANSMISION_AHORRO_17, 1), Currency(2000));
  EXPECT_EQ(C(casilla::GP_PERDIDA_TRANSMISION_AHORRO_7, 1), Currency(600));
  EXPECT_EQ(C(casilla::GP_FONDOS_L6, 1), Currency(0));
  EXPECT_EQ(C(casilla::RES_RET_GANANCIAS, 1), Currency(38));
  EXPECT_EQ(C(casilla::HOJAS_CLASE_24, 1), Currency(1));
  EXPECT_EQ(C(casilla::MARCA_ANUALIDADES, 1), Currency(0));
  auto hojas = Hojas();
  ASSERT_FALSE(hojas.Eof());
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 24);
}

}  // namespace
}  // namespace vex::prueba
