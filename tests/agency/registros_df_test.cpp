// The record frame: the load of the holders' files, the decodings, the map of types and the
// two passes of the interpretation.
#include "agency/registros_df.h"

#include "tests/agency/importacion_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

using prueba::LineaDF;

TEST(LineaDF, TheLoadTypesDescribesAndExcludesLines) {
  struct Caso {
    QString linea;
    bool nuevo;
    bool registro;
    const char* tipo;
    QString descripcion;
  } casos[] = {
      {LineaDF({{1, "2DD1"}, {18, "X"}}), false, true, "ZD1", "AMPLIACIÓN MATERNIDAD"},
      {"2dd2", false, true, "ZD2", "AMPLIACIÓN MATERNIDAD"},
      {"2DD3", false, false, "", ""},
      {LineaDF({{1, "2TVD"}, {18, "BANCO UNO"}}), false, true, "ZTV", "BANCO UNO"},
      {LineaDF({{1, "2DMG"}, {67, "GUARDE S.L."}}), false, true, "ZDM", "GASTOS DE GUARDERÍA - GUARDE S.L."},
      {LineaDF({{1, "2UR"}, {9, "REF CATASTRAL"}, {68, "MADRID"}}), false, true, "UR", "REF CATASTRAL - MADRID"},
      {"2FID", false, true, "FID", "VALOR TRANSMISIÓN QUE APLICA D.T.9ª"},
      {"2ERT", false, true, "ERT", "Regularización ERTEs"},
      {LineaDF({{1, "2DE00001"}, {30, "HIJO UNO"}}), false, true, "DE", "HIJO UNO"},
      {LineaDF({{1, "2AS00001"}, {29, "ABUELA"}}), false, true, "AS", "ABUELA"},
      {LineaDF({{1, "  3RTA"}, {20, "EMPRESA  "}}), false, true, "RTA", "EMPRESA"},
      {"1RTA", false, false, "", ""},
      {"4RTA", false, false, "", ""},
      {"2AG01", false, false, "", ""},
      {"2RTC", false, false, "", ""},
      {"2TI00001", false, false, "", ""},
      {"2DOM", false, false, "", ""},
      {"2DG", false, false, "", ""},
      {"2FA", false, false, "", ""},
      {"2DI", false, false, "", ""},
      {LineaDF({{1, "2TI00001"}, {29, "GARCIA PEREZ JUAN"}}), true, true, "TI", "GARCIA PEREZ JUAN"},
      {"2DOM", true, true, "DOM", ""},
      {"2FA", true, true, "FA", ""},
      {"", false, false, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linea.toStdString());
    LecturaDF l;
    EXPECT_EQ(LeerLineaDF(c.linea, kTitularConyuge, c.nuevo, l), c.registro);
    ASSERT_EQ(l.registros.size(), c.registro ? 1u : 0u);
    if (!c.registro) continue;
    EXPECT_EQ(l.registros[0].tipo, c.tipo);
    EXPECT_EQ(l.registros[0].descripcion, c.descripcion);
    EXPECT_EQ(l.registros[0].titular, kTitularConyuge);
    if (c.linea.mid(1, 2).toUpper() != "DD") {
      EXPECT_EQ(l.registros[0].linea, c.linea.trimmed());
    }
  }
  LecturaDF zd;
  LeerLineaDF("2dd2 X", kTitularDeclarante, false, zd);
  EXPECT_EQ(zd.registros.at(0).linea, "2ZD2 X");
  LecturaDF nuevo;
  LeerLineaDF(LineaDF({{1, "2TI00001"}, {29, "GARCIA PEREZ JUAN"}}), kTitularDeclarante, true, nuevo);
  EXPECT_EQ(nuevo.nombreTitular, "GARCIA PEREZ JUAN");
  LecturaDF otro;
  LeerLineaDF(LineaDF({{1, "2TI00002"}, {29, "LOPEZ"}}), kTitularDeclarante, true, otro);
  EXPECT_EQ(otro.nombreTitular, "");
}

TEST(LineaDF, CompletingLinesAreGatheredPerHolder) {
  LecturaDF l;
  const QString ar1 = LineaDF({{1, "2AR"}, {58, "NIF1"}}), ar2 = LineaDF({{1, "2AR"}, {58, "NIF2"}});
  const QString at = LineaDF({{1, "2AT"}, {59, "X"}});
  for (const QString& s : {QString("2CTP1"), QString("2CTP2"), ar1, LineaDF({{1, "2AR"}, {40, "SIN NIF"}}), ar2, at})
    LeerLineaDF(s, kTitularDeclarante, false, l);
  LeerLineaDF("2CTP3", kTitularConyuge, false, l);
  EXPECT_EQ(l.ctpDeclarante, "2CTP1");
  EXPECT_EQ(l.ctpConyuge, "2CTP3");
  EXPECT_EQ(l.arDeclarante, ar1 + "|" + ar2);
  EXPECT_EQ(l.atDeclarante, at);
  EXPECT_EQ(l.arConyuge, "");
}

using Carga = prueba::ConBases;

TEST_F(Carga, TheFilesLoadDeclarantFirstInWindows1252WithoutALimit) {
  const QString t = DirectorioTemporal();
  QByteArray conyuge;
  for (int i = 0; i < 1200; ++i) conyuge += "2RTA" + QByteArray::number(i) + "\r\n";
  prueba::Entorno::Escribir(t + "C9_C.KWO", conyuge);
  prueba::Entorno::Escribir(t + "C9_D.KWO", "2RTA             PE\xd1" "A\r\n1XX\n2DD1\r\n");
  const LecturaDF l = CargarRegistrosDF(t, "C9", false);
  ASSERT_EQ(l.registros.size(), 1202u);
  EXPECT_EQ(l.registros[0].descripcion, "PEÑA");
  EXPECT_EQ(l.registros[0].titular, kTitularDeclarante);
  EXPECT_EQ(l.registros[1].tipo, "ZD1");
  EXPECT_EQ(l.registros[1201].linea, "2RTA1199");
  EXPECT_EQ(l.registros[1201].titular, kTitularConyuge);
  QFile::remove(t + "C9_D.KWO");
  EXPECT_EQ(CargarRegistrosDF(t, "C9", false).registros.size(), 1200u);
  EXPECT_TRUE(CargarRegistrosDF(t, "OTRO", false).registros.empty());
}

TEST(TablasDF, TypesMapToTheirTablesExactly) {
  const std::pair<const char*, int> casos[] = {{"RTA", 9},  {"ERT", 9}, {"ZD1", 7},  {"PDK", 7}, {"CB", 6}, {"EAB", 5},
                                               {"ZTV", 4},  {"PP", 8},  {"DOM", 10}, {"ZDM", 11}, {"CC", 12}, {"COD", 14},
                                               {"CTP", -1}, {"AR", -1}, {"rta", 0},  {"XYZ", 0},  {"", 0}};
  for (const auto& [tipo, indice] : casos) EXPECT_EQ(NumeroFichero(tipo), indice) << tipo;
  EXPECT_STREQ(FicherosTraspaso()[9].tabla, "Rendimientos Trabajo");
  EXPECT_STREQ(FicherosTraspaso()[9].formulario, "Trabajo");
  EXPECT_STREQ(FicherosTraspaso()[14].tabla, "Cotizaciones");
  EXPECT_EQ(IndiceFicheroDF({"MiembrosUF", "Rendimientos Trabajo"}, "RENDIMIENTOS trabajo"), 1);
  EXPECT_EQ(IndiceFicheroDF({"MiembrosUF"}, "Cotizaciones"), -1);
}

TEST(TablasDF, DatesAndWidths) {
  EXPECT_EQ(RatornaFecha("20221231"), "31-12-2022");
  const auto diez = [](const QString& t) { return int(t.size()) * 10; };  // 10 pixels a character
  EXPECT_EQ(CortarString("ABCDEFGHIJKLMNOP", 1500, diez), "ABCDEFGHIJ");
  EXPECT_EQ(CortarString("ABC", 1500, diez), "ABC       ");
  EXPECT_EQ(CortarString("   ", 1500, diez), "   ");
}

class Interpretacion : public prueba::ConBases {
 protected:
  void SetUp() override {
    prueba::ConBases::SetUp();
    AbrirBorradores();
    estado.codigo = "T1";
  }
  // Interprets the lines (declarant's, then spouse's) and returns whether it went through.
  bool Interpretar(const QStringList& declarante, const QStringList& conyuge = {}) {
    for (const QString& l : declarante) LeerLineaDF(l, kTitularDeclarante, false, lectura);
    for (const QString& l : conyuge) LeerLineaDF(l, kTitularConyuge, false, lectura);
    interpretacion = std::make_unique<InterpretacionDF>(estado, lectura, detalle, general,
                                                        [](const QString& t) { return int(t.size()) * 10; });
    return interpretacion->Presentar();
  }
  struct Fila {
    QString perceptor, entidad, especie, movilidad;
    Currency ingresos, retencion, seguridadSocial, valoracion;
  };
  std::vector<Fila> Trabajo() {
    std::vector<Fila> filas;
    jet::Recordset rs = detalle.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] ORDER BY Contador", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
      EXPECT_EQ(rs["Codigo"].Texto(), "T1");
      filas.push_back({rs["Perceptor"].Texto(), rs["EntidadPagadora"].Texto(), rs["ConceptoEspecie"].Texto(),
                       rs["MovilidadGeografica"].Texto(), rs["Ingresos"].AsCurrency(), rs["Retencion"].AsCurrency(),
                       rs["SeguridadSocial"].AsCurrency(), rs["Valoracion"].AsCurrency()});
    }
    return filas;
  }
  static QString Linea(QChar titular, const QString& descripcion) {
    return "       " + QString(titular) + "\tRendimientos del trabajo      \t" + descripcion;
  }

  EstadoImportacion estado;
  LecturaDF lectura;
  std::unique_ptr<InterpretacionDF> interpretacion;
};

TEST_F(Interpretacion, AeatNumDecodesSignsAndTellsWhatIsNoNumber) {
  ASSERT_TRUE(Interpretar({}));
  struct Caso {
    const char *texto, *clase;
    Currency valor;
  } casos[] = {
      {"-0001234", "D", Currency::DesdeCentimos(-1234)}, {"N001234", "D", Currency::DesdeCentimos(-1234)},
      {"-0001234", "N", Currency(-1234)},                {"N001234", "X", Currency(-1234)},
      {"0000012345", "D", Currency::DesdeCentimos(12345)}, {"", "D", Currency()},
      {"   ", "N", Currency()},                           {"  0000100  ", "D", Currency(1)},
  };
  for (const Caso& c : casos) EXPECT_EQ(interpretacion->AeatNum(c.texto, c.clase), c.valor) << c.texto << " " << c.clase;
  prueba::Guion g;
  g.Mensaje("Registro  \n\nEl valor '12A' no es numérico.");
  EXPECT_EQ(interpretacion->AeatNum("12a", "D"), Currency());
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(g.Vistas().at(0).titulo, "Información");
}

TEST_F(Interpretacion, ABadAmountNamesItsRecordAndCountsAsZero) {
  prueba::Guion g;
  g.Mensaje("Registro  RTA0001\n\nEl valor '00000000012A' no es numérico.");
  QString l = prueba::LineaRta('2', "EMPRESA", "A", 100000, 0);
  l.replace(1, 7, "RTA0001");
  l.replace(72, 13, "00000000012A ");
  ASSERT_TRUE(Interpretar({l}));
  EXPECT_FALSE(g.Pendiente());
  const auto filas = Trabajo();
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].ingresos, Currency(1000));
  EXPECT_EQ(filas[0].retencion, Currency());
}

TEST_F(Interpretacion, DatesAreDayMonthYearAndBlankOnesStayUnset) {
  ASSERT_TRUE(Interpretar({}));
  const struct {
    const char* campo;
    std::optional<QString> fecha;
  } casos[] = {{"20221231", QString("31-12-2022")}, {"00000000", std::nullopt}, {"        ", std::nullopt}};
  for (const auto& c : casos) {
    RegistroDF r{kTitularDeclarante, "X", {}, LineaDF({{1, "2X"}, {20, c.campo}})};
    EXPECT_EQ(interpretacion->Fecha(r, 20, 8), c.fecha) << c.campo;
  }
  RegistroDF r{kTitularDeclarante, "X", {}, "2X 12"};
  EXPECT_EQ(interpretacion->Pequeno(r, 3, 4), 12);
  EXPECT_EQ(interpretacion->Pequeno(r, 30, 4), 0);
}

TEST_F(Interpretacion, ThreeRecordsAreTakenBeforeTwoAndOthersMakeNoLine) {
  ASSERT_TRUE(Interpretar({prueba::LineaRta('2', "SEGUNDA", "A", 100, 0), LineaDF({{1, "2AR"}, {58, "NIF"}}), "2CTP",
                           "2XYZ", prueba::LineaRta('3', "PRIMERA", "A", 100, 0)}));
  EXPECT_EQ(interpretacion->Lineas(), QStringList({Linea('D', "PRIMERA"), Linea('D', "SEGUNDA")}));
  EXPECT_EQ(interpretacion->Ficheros(), QStringList{"Rendimientos Trabajo"});
  const auto filas = Trabajo();
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].entidad, "PRIMERA");
}

TEST_F(Interpretacion, AnEmptyTypeEndsTheList) {
  lectura.registros.push_back({kTitularDeclarante, " ", {}, "2"});
  ASSERT_TRUE(Interpretar({prueba::LineaRta('2', "EMPRESA", "A", 100, 0)}));
  EXPECT_TRUE(interpretacion->Lineas().isEmpty());
  EXPECT_TRUE(interpretacion->Ficheros().isEmpty());
  EXPECT_TRUE(Trabajo().empty());
}

TEST_F(Interpretacion, AFailureLeavesTheInterpretationIncomplete) {
  detalle.Execute("DROP TABLE [Cotizaciones]");
  prueba::Guion g;
  g.Formulario("PresentarError", {});
  EXPECT_FALSE(Interpretar({prueba::LineaRta('2', "EMPRESA", "A", 100, 0)}));
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(interpretacion->Lineas().isEmpty());
}

TEST_F(Interpretacion, SevenRecordsMakeFiveRowsTheFifthTheRest) {
  QStringList declarante;
  for (int i = 1; i <= 7; ++i)
    declarante << prueba::LineaRta('2', QString("EMPRESA %1").arg(i), "A", i * 10000, i * 100, i, i == 1 ? "0" : "",
                                   {{99, i == 2 ? 500 : 0}, {164, i}});
  ASSERT_TRUE(Interpretar(declarante, {prueba::LineaRta('2', "OTRA", "A", 123, 0)}));
  const auto filas = Trabajo();
  ASSERT_EQ(filas.size(), 6u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(filas[size_t(i)].entidad, QString("EMPRESA %1").arg(i + 1));
    EXPECT_EQ(filas[size_t(i)].perceptor, kTitularDeclarante);
    EXPECT_EQ(filas[size_t(i)].ingresos, Currency::DesdeCentimos((i + 1) * 10000 + i + 1));
    EXPECT_EQ(filas[size_t(i)].retencion, Currency(i + 1));
  }
  EXPECT_EQ(filas[0].movilidad, "No");
  EXPECT_EQ(filas[2].movilidad, "Sí");
  // Only a row with a valuation keeps the payer as its kind.
  EXPECT_EQ(filas[1].especie, "EMPRESA 2");
  EXPECT_EQ(filas[1].valoracion, Currency(5));
  EXPECT_EQ(filas[0].especie, "");
  const Fila& resto = filas[4];
  EXPECT_EQ(resto.entidad, "RESTO DE REGISTROS (TRABAJO)");
  EXPECT_EQ(resto.ingresos, Currency::DesdeCentimos(50000 + 5 + 60000 + 6 + 70000 + 7));
  EXPECT_EQ(resto.retencion, Currency(5 + 6 + 7));
  EXPECT_EQ(resto.seguridadSocial, Currency::DesdeCentimos(5 + 6 + 7));
  EXPECT_EQ(resto.movilidad, "No");
  EXPECT_EQ(resto.especie, "");
  EXPECT_EQ(filas[5].entidad, "OTRA");
  EXPECT_EQ(filas[5].perceptor, kTitularConyuge);
  ASSERT_EQ(interpretacion->Lineas().size(), 6);
  EXPECT_EQ(interpretacion->Lineas()[4], Linea('D', "EMPRESA 5"));
  EXPECT_EQ(interpretacion->Lineas()[5], Linea('C', "OTRA"));
}

TEST_F(Interpretacion, AnRtdCountsOnlyWithKeyL27AndAmounts) {
  const auto rtd = [](const QString& pagador, const QString& clave, long long retencion, long long ss) {
    return LineaDF({{1, "2RTD"}, {18, pagador}, {58, clave}, {74, prueba::Importe13(retencion)}, {87, prueba::Importe13(ss)}});
  };
  QStringList l;
  for (int i = 1; i <= 4; ++i) l << prueba::LineaRta('2', QString("EMPRESA %1").arg(i), "A", 100, 0);
  l << rtd("CERO", "L27", 0, 0) << rtd("OTRA CLAVE", "L28", 500, 500) << rtd("QUINTA", "L27", 0, 250)
    << rtd("SEXTA", "L27", 300, 0);
  ASSERT_TRUE(Interpretar(l));
  const auto filas = Trabajo();
  ASSERT_EQ(filas.size(), 5u);
  // The sixth went into the fifth, which then stands for the rest.
  EXPECT_EQ(filas[4].entidad, "RESTO DE REGISTROS (TRABAJO)");
  EXPECT_EQ(filas[4].seguridadSocial, Currency::DesdeCentimos(250));
  EXPECT_EQ(filas[4].retencion, Currency(3));
  EXPECT_EQ(interpretacion->Lineas().size(), 5);
  EXPECT_EQ(interpretacion->Lineas()[4], Linea('D', "QUINTA"));
}

TEST_F(Interpretacion, AnErtLowersTheIncomeOfTheFirstKeyCRow) {
  const QString ert = LineaDF({{1, "2ERT"}, {58, prueba::Importe13(30000)}});
  ASSERT_TRUE(Interpretar({ert, prueba::LineaRta('2', "UNA", "A", 100000, 0), prueba::LineaRta('2', "DOS", "C", 100000, 0),
                           prueba::LineaRta('2', "TRES", "C", 100000, 0), ert}));
  const auto filas = Trabajo();
  ASSERT_EQ(filas.size(), 3u);
  EXPECT_EQ(filas[0].ingresos, Currency(1000));
  EXPECT_EQ(filas[1].ingresos, Currency(700));
  EXPECT_EQ(filas[2].ingresos, Currency(1000));
  EXPECT_EQ(interpretacion->Lineas().size(), 3);
}

}  // namespace
}  // namespace vex
