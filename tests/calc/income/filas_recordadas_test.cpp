// A calculator's reading of a row is kept only while the rows it was read from live, by row and
// by what else it depends on; a row of no taxpayer's table is read every time.
#include "calc/income/filas_recordadas.h"

#include <gtest/gtest.h>

#include "calc/income/mobiliario.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"

namespace vex::prueba {
namespace {

// A key of the run's readings for the test's one query.
ClaveConsulta ClaveQ() {
  const QString texto = QStringLiteral("q");
  return {texto, qHash(texto)};
}

class FilasRecordadasPrueba : public BaseIngresos {
 protected:
  void SetUp() override {
    BaseIngresos::SetUp();
    // Every column the calculator reads.
    QString columnas = "Codigo TEXT(9), Contador LONG, AñoNacimiento SHORT";
    for (const char* t : {"Titular", "ClaseActivoRenta", "NIF", "IdentificacionNoResidente", "Perceptor1", "Perceptor2",
                          "DerechosAutor", "ClaseActivoPatrimonio"})
      columnas += QString(", ") + t + " TEXT(20)";
    for (const char* t : {"PorcentajeParticipacion", "IngresosIntegros", "Retencion", "GastosAdministracion",
                          "OtrosGastos", "ImporteReduccion", "ReduccionSeguro", "RdtoEspecie", "RetencionEspecie",
                          "ImporteDT4Anterior", "ImporteDT4Actual", "RetencionNoPracticada", "PorcentajePatrimonio",
                          "Saldo3112", "SaldoMedio", "ValorNominal", "ValorMedio"})
      columnas += QString(", ") + t + " CURRENCY";
    c.BDRenta.Execute("CREATE TABLE [Capital Mobiliario] (" + columnas + ")");
    Ingresos(1, 100);
    Ingresos(2, 200);
  }
  void Ingresos(int contador, int importe) {
    c.BDRenta.Execute(QString("DELETE FROM [Capital Mobiliario] WHERE Contador = %1").arg(contador));
    c.BDRenta.Execute(QString("INSERT INTO [Capital Mobiliario] (Codigo, Contador, ClaseActivoRenta, IngresosIntegros, "
                              "Perceptor1) VALUES ('000001', %1, '1-Cuentas', %2, 'D')")
                          .arg(contador)
                          .arg(importe));
  }
  // The taxpayer's rows as a run reads them, in place of the ones read before.
  // The ones before go first, so that the new ones may well lie where they lay.
  const FilasLeidas& Leidas() {
    jet::Recordset rs = c.BDRenta.OpenRecordset("SELECT * FROM [Capital Mobiliario] ORDER BY Contador",
                                                jet::dbOpenSnapshot);
    tablas.consultas.clear();
    auto filas = std::make_shared<const FilasLeidas>(rs);
    tablas.consultas.insert(ClaveQ(), filas);
    return *filas;
  }
  // The amount of the row read by a reader that counts its readings.
  Currency Leer(const FilaDatos& fila, int clave, const TablasDelContribuyente* t) {
    return recordadas.Leer(t, fila, clave, [&] {
      ++lecturas;
      return ImporteCampo(fila, "IngresosIntegros"_campo);
    });
  }

  TablasDelContribuyente tablas;
  ingresos::FilasRecordadas<Currency, int> recordadas;
  int lecturas = 0;
};

TEST_F(FilasRecordadasPrueba, EachRowIsReadOnceForEachKeyWhileItsRowsLive) {
  const FilasLeidas& filas = Leidas();
  ASSERT_EQ(filas.Cuantas(), 2);
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    EXPECT_EQ(Leer(filas.Fila(0), 2022, &tablas), Currency(100));
    EXPECT_EQ(Leer(filas.Fila(1), 2022, &tablas), Currency(200));
    EXPECT_EQ(Leer(filas.Fila(1), 2021, &tablas), Currency(200));
  }
  EXPECT_EQ(lecturas, 3);
  EXPECT_EQ(recordadas.Guardadas(), 3u);

  // Outside the run's tables nothing is kept.
  const FilaMemoria suelta = FilaCon({}, {{"IngresosIntegros", 7}});
  EXPECT_EQ(Leer(suelta, 2022, &tablas), Currency(7));
  EXPECT_EQ(Leer(suelta, 2022, nullptr), Currency(7));
  EXPECT_EQ(lecturas, 5);
  EXPECT_EQ(Leer(filas.Fila(0), 2022, &tablas), Currency(100));
  EXPECT_EQ(lecturas, 5);
}

// The rows read again (the next taxpayer's, the next run's after another writer changed them) are
// new rows: their readings are their own.
TEST_F(FilasRecordadasPrueba, RowsReadAgainAreReadAgain) {
  EXPECT_EQ(Leer(Leidas().Fila(0), 2022, &tablas), Currency(100));
  Ingresos(1, 150);
  EXPECT_EQ(Leer(Leidas().Fila(0), 2022, &tablas), Currency(150));
  EXPECT_EQ(lecturas, 2);
  EXPECT_EQ(recordadas.Guardadas(), 1u);
}

// Even where the new rows lie at the old ones' addresses: here the new set takes the old one's
// rows over in place and the old one goes.
TEST_F(FilasRecordadasPrueba, ANewSetOfRowsIsReadAgainWhereverItLies) {
  jet::Recordset rs = c.BDRenta.OpenRecordset("SELECT * FROM [Capital Mobiliario] ORDER BY Contador", jet::dbOpenSnapshot);
  auto viejas = std::make_shared<FilasLeidas>(rs);
  tablas.consultas.insert(ClaveQ(), viejas);
  const FilaDatos* fila = &viejas->Fila(0);
  EXPECT_EQ(Leer(*fila, 2022, &tablas), Currency(100));
  EXPECT_EQ(Leer(*fila, 2022, &tablas), Currency(100));
  EXPECT_EQ(lecturas, 1);

  auto nuevas = std::make_shared<FilasLeidas>(std::move(*viejas));
  tablas.consultas.insert(ClaveQ(), nuevas);
  viejas.reset();
  ASSERT_EQ(&nuevas->Fila(0), fila);
  EXPECT_EQ(Leer(*fila, 2022, &tablas), Currency(100));
  EXPECT_EQ(lecturas, 2);
}

// The same through the calculator: a row read again after the database changed gives its new amount.
TEST_F(FilasRecordadasPrueba, TheCalculatorTakesTheRowsAsTheyAreNow) {
  const auto intereses = [&] {
    e.Casillas(casilla::CM_INTERESES, 1) = Currency();
    CalculoCapitalMobiliario(e, 1, 1, Leidas().Fila(0), 1, "D", &tablas);
    CalculoCapitalMobiliario(e, 1, 1, tablas.consultas.value(ClaveQ())->Fila(0), 1, "D", &tablas);
    return e.Casillas(casilla::CM_INTERESES, 1);
  };
  EXPECT_EQ(intereses(), Currency(200));  // the row twice
  Ingresos(1, 150);
  EXPECT_EQ(intereses(), Currency(300));
}

}  // namespace
}  // namespace vex::prueba
