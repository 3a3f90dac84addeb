#include "calc/core/rentas.h"

#include <gtest/gtest.h>

#include <map>

#include "calc/core/hojas.h"
#include "calc/core/resultados.h"
#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "platform/base/informe_errores.h"
#include "tests/calc/core/detalle.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

class Rentas : public BaseDetalle {
 protected:
  void SetUp() override {
    BaseDetalle::SetUp();
    c.RsMiembrosUF = jet::Recordset();
    c.RsResultados = jet::Recordset();
    c.RsOtrosResultados = jet::Recordset();
    // The taxpayer reading counts the passes of every code.
    c.pasos.LeerContribuyente = [this](Calculo& k, QString& trib, QString& codigo, const QString&) {
      trib = "I";
      k.e.ComunidadDeclarante = comunidad;
      k.e.TiposColumna(0) = "S";
      k.e.PersonaColumna(0) = "D";
      ++pasadas[codigo];
      if (alLeer) alLeer(k.e);
    };
  }
  bool Calcular(const QString& codigos) {
    bool ok = true;
    CalcularRentas(c, codigos, ok, {});
    return ok;
  }
  void Actividad(const QString& codigo) {
    Insertar("Actividades Directas", "Codigo, Calcular, Contador, PorcentajeParticipacion, RedGeneral",
             "'" + codigo + "', 'Sí', 1, 0, 'Sí'");
  }
  // The register's reader of the final pass leaves the stored sheets to be written over.
  void HojasEnSuSitio() {
    const auto leer = c.pasos.LeerContribuyente;
    c.pasos.LeerContribuyente = [leer](Calculo& k, QString& trib, QString& codigo, const QString& modo) {
      leer(k, trib, codigo, modo);
      if (!PasadaGuardaResultados(k)) return;
      k.tablasDelContribuyente->resultados = TablasDelContribuyente::ResultadosEnSuSitio{codigo, {}, {}};
      ASSERT_TRUE(LeerHojasEnSuSitio(k, codigo));
    };
  }
  std::map<QString, int> pasadas;
  std::function<void(EstadoCalculo&)> alLeer;
};

TEST_F(Rentas, EmptyListSucceedsAndStoresNothing) {
  EXPECT_TRUE(Calcular(""));
  EXPECT_TRUE(pasadas.empty());
  EXPECT_EQ(Cuenta("SELECT * FROM Resultados"), 0);
  EXPECT_FALSE(c.RsResultados.IsOpen());
  EXPECT_FALSE(c.RsLegalRenta.IsOpen());
}

TEST_F(Rentas, PassesOfEveryCode) {
  struct Caso {
    bool actividad, repetir;
    int pasadas;
  } casos[] = {{false, false, 3}, {false, true, 4}, {true, false, 5}, {true, true, 8}};
  for (const auto& k : casos) {
    c.BDRenta.Execute("DELETE * FROM [Actividades Directas]");
    pasadas.clear();
    if (k.actividad) Actividad("000001");
    alLeer = [&](EstadoCalculo& e) { e.RepetirPasada = k.repetir; };
    EXPECT_TRUE(Calcular("000001|000002|"));
    EXPECT_EQ(pasadas.size(), 2u);
    EXPECT_EQ(pasadas["000001"], k.pasadas) << k.actividad << k.repetir;
    EXPECT_EQ(pasadas["000002"], k.repetir ? 4 : 3);
  }
}

TEST_F(Rentas, ReductionForActivitiesDecidedByTheTrialPasses) {
  Actividad("000001");
  struct Caso {
    Currency ingresos, gastos, resultado1, resultado2;
    const char* reduccion;
  } casos[] = {
      {1000, 300, 500, 400, "S"},
      {1000, Currency::DesdeCentimos(30001), 500, 400, ""},  // expenses above 30 % of the income
      {1000, 300, 400, 400, ""},                             // the reduction must lower the result
      {0, 0, 500, 400, ""},
  };
  for (const auto& k : casos) {
    QString vista = "?";
    alLeer = [&](EstadoCalculo& e) {
      e.Perceptores(1, 0) = "D";
      e.IngresosPrueba(2, 1, 0) = k.ingresos;
      e.GastosPrueba(2, 1, 0) = k.gastos;
      e.ResultadoPrueba(1, 1, 0) = k.resultado1;
      e.ResultadoPrueba(2, 1, 0) = k.resultado2;
      if (e.PasadaFinal) vista = e.ReduccionActividadPerceptor(1, 0);
      if (e.ModoPrueba == 0) {
        EXPECT_EQ(e.ReduccionActividadPerceptor(1, 1), "");
      }
    };
    EXPECT_TRUE(Calcular("000001"));
    EXPECT_EQ(vista, k.reduccion) << k.gastos.TextoC().toStdString();
  }
}

TEST_F(Rentas, QuotaDependentDeductions) {
  QString visto;
  alLeer = [&](EstadoCalculo& e) { visto = e.DeduccionCuotaPendiente; };
  EXPECT_TRUE(Calcular("000001"));
  EXPECT_EQ(visto, "");
  Insertar("Deducciones Cuota", "Codigo, Calcular, ClaseDeduccion, CuotaLiquidaUnidadFamiliar, CuotaLiquidaConjunta",
           "'000001', 'Sí', 'X-Donativos', 0, 0");
  EXPECT_TRUE(Calcular("000001"));
  EXPECT_EQ(visto, "X");
  Insertar("Deducciones Cuota", "Codigo, Calcular, ClaseDeduccion, CuotaLiquidaUnidadFamiliar, CuotaLiquidaConjunta",
           "'000001', 'Sí', 'X-Otra', 0, 10");
  EXPECT_TRUE(Calcular("000001"));
  EXPECT_EQ(visto, "");
}

TEST_F(Rentas, StoredResultsAndWarningsAreThoseOfTheFinalPass) {
  int pasada = 0;
  alLeer = [&](EstadoCalculo& e) {
    c.BDTemporal.Execute("DELETE * FROM Resultados WHERE ClaveRenta = ?", {QString("000001")});
    e.AvisoCalculo += QString("aviso %1;").arg(++pasada);
  };
  c.pasos.AcumularImportes = [&](Calculo& k, const QString& codigo, const QString& trib, const QString&) {
    k.e.Casillas(casilla::RES_TRAB_NETO_REDUCIDO, 0) = pasada;
    QString individual;
    GrabarResultados(k, codigo, trib, individual, 0);
  };
  EXPECT_TRUE(Calcular("000001"));
  auto rs = Fila("Resultados", "000001", "A ");
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla::RES_TRAB_NETO_REDUCIDO), Currency(3));
  EXPECT_EQ(e.AvisoCalculo, "aviso 3;");
  EXPECT_EQ(e.Casillas.NumCasillas(), 2);
  EXPECT_EQ(e.Casillas.NumColumnas(), 2);
}

TEST_F(Rentas, OnlyTheFinalPassStoresItsRowsAndSheets) {
  int pasada = 0;
  std::vector<bool> guardan;
  alLeer = [&](EstadoCalculo&) { ++pasada; };
  c.pasos.AcumularImportes = [&](Calculo& k, const QString& codigo, const QString& trib, const QString&) {
    guardan.push_back(PasadaGuardaResultados(k));
    k.e.Casillas(casilla::RES_TRAB_NETO_REDUCIDO, 0) = pasada;
    QString individual;
    GrabarResultados(k, codigo, trib, individual, 0);
    ASSERT_TRUE(GrabarHojaAuxiliar(k, 0, codigo));
  };
  EXPECT_TRUE(Calcular("000001"));
  EXPECT_EQ(guardan, (std::vector<bool>{false, false, true}));
  auto rs = Fila("Resultados", "000001", "A ");
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla::RES_TRAB_NETO_REDUCIDO), Currency(3));
  // The sheet took the first number of the counter: no earlier pass stored one.
  auto hoja = Fila("OtrosResultados", "000001", "A ");
  ASSERT_EQ(hoja.RecordCount(), 1);
  EXPECT_EQ(hoja.Field("Contador").AsLong(), 1);
  // Outside a run every pass stores.
  EXPECT_TRUE(PasadaGuardaResultados(c));
}

// A run over several keys leaves each key with the sheets its final pass gave, in their order,
// whether they came out as stored, one more, one fewer or other ones; a key met twice in a run
// ends with those of its second calculation, however it is spelt.
TEST_F(Rentas, EveryKeysSheetsAreThoseOfItsLastFinalPass) {
  // Round by round, the sheets (by their Campo1) of each key's first, second ... final pass.
  using Hojas = std::map<QString, std::vector<std::vector<int>>>;
  Hojas hojas;
  std::map<QString, int> finales;
  HojasEnSuSitio();
  c.pasos.AcumularImportes = [&](Calculo& k, const QString& codigo, const QString&, const QString&) {
    if (!PasadaGuardaResultados(k)) return;
    for (int campo : hojas[codigo][std::size_t(finales[codigo]++)]) {
      k.e.Casillas(casilla::HOJA_CAMPO1, 0) = campo;
      ASSERT_TRUE(GrabarHojaAuxiliar(k, 0, codigo));
    }
  };
  const auto guardadas = [&](const QString& codigo) {
    std::vector<int> v;
    auto rs = c.BDTemporal.OpenRecordset("SELECT Campo1 FROM OtrosResultados WHERE ClaveRenta = ? ORDER BY Contador",
                                         jet::dbOpenSnapshot, 0, {codigo});
    for (; !rs.Eof(); rs.MoveNext()) v.push_back(int(rs.Field("Campo1").AsLong()));
    return v;
  };
  const struct {
    const char* codigos;
    Hojas hojas;
    std::map<QString, std::vector<int>> despues;
  } rondas[] = {
      {"000001|000002|000003",
       {{"000001", {{1, 2}}}, {"000002", {{3}}}, {"000003", {{4, 5}}}},
       {{"000001", {1, 2}}, {"000002", {3}}, {"000003", {4, 5}}}},
      {"000001|000002|000003",
       {{"000001", {{1, 2}}}, {"000002", {{3, 6}}}, {"000003", {{7}}}},
       {{"000001", {1, 2}}, {"000002", {3, 6}}, {"000003", {7}}}},
      {"000002|000003",
       {{"000002", {{}}}, {"000003", {{7, 8}}}},
       {{"000001", {1, 2}}, {"000002", {}}, {"000003", {7, 8}}}},
      {"000003|000001|000003",
       {{"000001", {{2, 1}}}, {"000003", {{9, 10}, {11}}}},
       {{"000001", {2, 1}}, {"000002", {}}, {"000003", {11}}}},
      // Two spellings of one key under the collation are one key met twice.
      {"0000A1|0000a1", {{"0000A1", {{12}}}, {"0000a1", {{13}}}}, {{"0000A1", {13}}}},
  };
  for (const auto& r : rondas) {
    SCOPED_TRACE(r.codigos);
    hojas = r.hojas;
    finales.clear();
    ASSERT_TRUE(Calcular(r.codigos));
    for (const auto& [codigo, esperadas] : r.despues) EXPECT_EQ(guardadas(codigo), esperadas) << qPrintable(codigo);
  }
}

// A later run over several keys reads their stored sheets ahead without most pair columns: a
// sheet of more pairs than that, or a row another writer gave a value in a column left out,
// is still compared whole. A row that came out the same stays where it is (its counter); one
// with a value the pass does not give is written again as the pass gives it.
TEST_F(Rentas, StoredSheetsAreComparedWholeWhateverColumnsTheyFill) {
  constexpr int kPares = HojasAdelantadas::kParesLeidos;
  const struct {
    const char* codigo;
    int pares;           // of the pass's sheet, boxes 1000 on, each 1
    const char* otro;    // a column another writer set after the first run ("" none)
    bool sigue;          // the second run leaves the row where it is
  } casos[] = {
      {"000001", kPares, "", true},
      {"000002", kPares + 4, "", true},
      {"000003", 3, "Casilla90", false},
      {"000004", 3, "Cantidad4", false},
      {"000005", kPares + 4, "Cantidad99", false},
      {"000006", 0, "", true},
  };
  HojasEnSuSitio();
  c.pasos.AcumularImportes = [&](Calculo& k, const QString& codigo, const QString&, const QString&) {
    if (!PasadaGuardaResultados(k)) return;
    for (const auto& caso : casos) {
      if (codigo != caso.codigo) continue;
      auto& cajas = k.e.Casillas;
      cajas(casilla::HOJA_CLASE, 0) = cajas(casilla::HOJA_CAMPO1, 0) = 13;
      cajas(casilla::HOJA_DESDE, Casillas::kColumnaTrabajo) = 1000;
      cajas(casilla::HOJA_HASTA, Casillas::kColumnaTrabajo) = 999 + caso.pares;
      for (int b = 1000; b < 1000 + caso.pares; ++b) cajas(b, Casillas::kColumnaTrabajo) = 1;
      ASSERT_TRUE(GrabarHojaAuxiliar(k, 0, codigo));
    }
  };
  const auto fila = [&](const QString& codigo) {
    return c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados WHERE ClaveRenta = ?", jet::dbOpenSnapshot, 0,
                                      {codigo});
  };
  const QString codigos = "000001|000002|000003|000004|000005|000006";
  ASSERT_TRUE(Calcular(codigos));
  std::map<QString, long> contadores;
  for (const auto& caso : casos) {
    contadores[caso.codigo] = fila(caso.codigo).Field("Contador").AsLong();
    if (*caso.otro)
      c.BDTemporal.Execute(QString("UPDATE OtrosResultados SET %1 = 7 WHERE ClaveRenta = ?").arg(caso.otro),
                           {QString(caso.codigo)});
  }
  ASSERT_TRUE(Calcular(codigos));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.codigo);
    auto rs = fila(caso.codigo);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field("Contador").AsLong() == contadores[caso.codigo], caso.sigue);
    for (int n = 1; n <= kParesHoja; ++n) {
      const jet::Valor b = rs.Field(QString("Casilla%1").arg(n)), v = rs.Field(QString("Cantidad%1").arg(n));
      if (n <= caso.pares) {
        EXPECT_EQ(b.AsLong(), 999 + n);
        EXPECT_EQ(v.AsCurrency(), Currency(1));
      } else {
        EXPECT_TRUE(b.EsNulo() && v.EsNulo()) << n;
      }
    }
  }
}

// A run over several keys learns their stored result rows with their sheets: each key ends with
// the rows of the persons its final pass wrote, and another writer's rows of other persons go,
// under any spelling of the key, as a deletion of the key's rows not written would leave it.
TEST_F(Rentas, EachKeyEndsWithTheResultRowsItsFinalPassWrote) {
  HojasEnSuSitio();
  c.pasos.AcumularImportes = [&](Calculo& k, const QString& codigo, const QString& trib, const QString&) {
    if (!PasadaGuardaResultados(k)) return;
    QString individual;
    GrabarResultados(k, codigo, trib, individual, 0);
  };
  const QString codigos = "000001|000002|000003|0000A4";
  ASSERT_TRUE(Calcular(codigos));
  c.BDTemporal.Execute("INSERT INTO Resultados (ClaveRenta, Persona) VALUES ('000002', 'H7')");
  c.BDTemporal.Execute("INSERT INTO Resultados (ClaveRenta, Persona) VALUES ('0000a4', 'H3')");
  c.BDTemporal.Execute("INSERT INTO Resultados (ClaveRenta, Persona) VALUES ('000005', 'H1')");
  ASSERT_TRUE(Calcular(codigos));
  const auto personas = [&](const QString& codigo) {
    QStringList v;
    auto rs = c.BDTemporal.OpenRecordset("SELECT Persona FROM Resultados WHERE ClaveRenta = ? ORDER BY Persona",
                                         jet::dbOpenSnapshot, 0, {codigo});
    for (; !rs.Eof(); rs.MoveNext()) v << rs.Field("Persona").Texto();
    return v;
  };
  for (const QString codigo : {"000001", "000002", "000003", "0000A4"}) EXPECT_EQ(personas(codigo), QStringList{"A "}) << qPrintable(codigo);
  EXPECT_EQ(personas("000005"), QStringList{"H1"});  // not the run's
}

TEST_F(Rentas, AnErrorInAPassClearsOkAndTheRunGoesOn) {
  comunidad = 99;
  GuionErrores guion;
  for (int i = 0; i < 6; ++i) guion.Informe();
  EXPECT_FALSE(Calcular("000001|000002"));
  EXPECT_EQ(pasadas["000002"], 3);
}

// A taxpayer's results are replaced whole: while his storage runs another reader still finds
// the old rows, and a run stopped after his new rows were written leaves the old ones.
TEST_F(Rentas, EachTaxpayersResultsAreReplacedWholeOrNotAtAll) {
  int valor = 1;
  std::vector<Currency> vistos;  // 000001's rows as another connection sees them mid-storage
  bool romper = false;
  c.pasos.AcumularImportes = [&](Calculo& k, const QString& codigo, const QString& trib, const QString&) {
    k.BDTemporal.Execute("DELETE * FROM Resultados WHERE ClaveRenta = ?", {codigo});
    k.e.Casillas(casilla::RES_TRAB_NETO_REDUCIDO, 0) = valor;
    QString individual;
    GrabarResultados(k, codigo, trib, individual, 0);
    if (codigo != "000001" || !romper) return;
    jet::Workspace otro;
    jet::Database temp = otro.OpenDatabase(entorno.Raiz() + "TEMP.MDB");
    auto rs = temp.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = '000001'", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
      vistos.push_back(ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla::RES_TRAB_NETO_REDUCIDO));
    // The next step of the run fails on a table that is gone, and the run stops.
    k.BDRenta.Execute("DROP TABLE [Deducciones Cuota]");
    romper = false;
  };
  const auto valores = [&](const QString& codigo) {
    std::vector<Currency> v;
    auto rs = c.BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = ?", jet::dbOpenSnapshot,
                                         0, {codigo});
    for (; !rs.Eof(); rs.MoveNext())
      v.push_back(ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla::RES_TRAB_NETO_REDUCIDO));
    return v;
  };
  ASSERT_TRUE(Calcular("000002|000001"));
  EXPECT_EQ(valores("000001"), std::vector<Currency>{Currency(1)});

  valor = 2;
  romper = true;
  Actividad("000001");  // its trial passes store before the quota deductions are read
  GuionErrores guion;
  // The run's own reading of the deductions, which stops it; the later passes take the rows the
  // first one read.
  guion.Informe();
  EXPECT_FALSE(Calcular("000002|000001"));
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(vistos, std::vector<Currency>{Currency(1)});
  EXPECT_EQ(valores("000002"), std::vector<Currency>{Currency(2)});
  EXPECT_EQ(valores("000001"), std::vector<Currency>{Currency(1)});
  // The whole taxpayer went back, his other writes too.
  EXPECT_EQ(c.BDRenta.OpenRecordset("SELECT * FROM [Deducciones Cuota]", jet::dbOpenSnapshot).RecordCount(), 0);
}

// ok must not stay True in these cases: callers would then show results
// that were never computed.
TEST_F(Rentas, TablesThatDoNotOpenOrACancelledDriverErrorClearOk) {
  {
    c.BDLegal.Execute("DROP TABLE LegalRenta");
    GuionErrores guion;
    guion.Informe();
    EXPECT_FALSE(Calcular("000001"));
    EXPECT_TRUE(pasadas.empty());
  }
  c.BDLegal.Execute("CREATE TABLE LegalRenta (Clave TEXT(10))");
  c.BDLegal.Execute("CREATE INDEX Principal ON LegalRenta (Clave) WITH PRIMARY");
  c.pasos.CargarCoeficientes = [](Calculo&) { throw Error(5, "Llamada a procedimiento no válida"); };
  GuionErrores guion;
  guion.Informe();
  EXPECT_FALSE(Calcular("000001"));
  EXPECT_TRUE(pasadas.empty());
  EXPECT_FALSE(c.RsResultados.IsOpen());
  EXPECT_FALSE(c.RsMiembrosUF.IsOpen());
}

// A run handed a record reports into it and shows nothing: the guide expects no box, so any box
// fails the test. The report outlives the run; the process's report is current again after it.
TEST_F(Rentas, ARunWithARecordReportsItsErrorsThereWithoutABox) {
  c.pasos.CargarCoeficientes = [](Calculo&) { throw Error(3260, "bloqueada"); };
  RegistroErrores registro;
  c.errores = &registro;
  GuionErrores guion;
  EXPECT_FALSE(Calcular("000001"));
  EXPECT_TRUE(pasadas.empty());
  ASSERT_EQ(registro.Entradas().size(), 1u);
  const auto& r = registro.Entradas()[0];
  EXPECT_EQ(r.modulo, "");
  EXPECT_EQ(r.rutina, "Procedimiento Inicial Cálculo de Rentas");
  EXPECT_EQ(r.numero, 3260);
  EXPECT_EQ(r.descripcion, "bloqueada");
  EXPECT_EQ(r.fichero, std::nullopt);
  EXPECT_TRUE(guion.Vistas().empty());

  // The record ends the run at once; errors of each pass go there too.
  c.pasos.CargarCoeficientes = nullptr;
  comunidad = 99;
  EXPECT_FALSE(Calcular("000001|000002"));
  EXPECT_EQ(pasadas["000002"], 3);
  EXPECT_GT(registro.Entradas().size(), 1u);
  EXPECT_TRUE(guion.Vistas().empty());

  guion.Bloqueo("Fichero", te::Cancelado);
  EXPECT_EQ(TratarError({}, "R()", Error(3260, {})), te::Cancelado);
}

}  // namespace
}  // namespace vex::prueba
