#include "declfiles/generacion.h"

#include <gtest/gtest.h>

#include "declfiles/imprimir.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "tests/declfiles/generacion_prueba.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

// Boxes of a row due for model 100 (individual) and for model 714, with assets.
const std::map<int, int> kRenta = {{199, 2}, {135, 1}};
const std::map<int, int> kCasillasRentaYPatrimonio = {{199, 2}, {135, 1}, {136, 1}, {218, 1}};

class Generacion : public BaseGeneracion {};

TEST_F(Generacion, TwoCodesWriteEveryDueFileWithoutAsking) {
  Contribuyente("C1", "S1");
  Contribuyente("C2", "S2");
  Fila("C1", "A ", kRenta);
  Fila("C2", "A ", kRenta);
  const ResultadoGeneracion r = Generar("C1|C2");
  EXPECT_EQ(r.resultado, "|C1|C2_@_|S10|S20");
  EXPECT_EQ(HayPatrimonios(r.resultado), "C1,S10|C2,S20|");
  EXPECT_TRUE(r.fallidos.isEmpty());
  EXPECT_EQ(r.modelo, "100");
  EXPECT_EQ(FormatoImporteFicheros, "0.00;-0.00;#;#");
  EXPECT_EQ(notas, (QStringList{"calcular C1", ".xml C1 A  X= 100_Mat", "calcular C2", ".xml C2 A  X= 100_Mat"}));
  // The tables are closed after the run.
  EXPECT_FALSE(c.TablasCalculo[18].IsOpen());
  EXPECT_FALSE(c.TablasCalculo[0].IsOpen());
}

// The writers mark the taxpayer form the run was started from, and only that one.
TEST_F(Generacion, EveryWriterIsHandedTheFormTheRunWasStartedFrom) {
  Contribuyente("C1", "S1");
  Contribuyente("C2", "S2");
  Fila("C1", "A ", kRenta);
  Fila("C2", "A ", kCasillasRentaYPatrimonio);
  Generar("C1|C2");
  EXPECT_EQ(entradas, (std::vector<EntradaAbierta*>{nullptr, nullptr, nullptr})) << "from the main menu";
  QWidget formulario;
  PuertoMnt puerto;
  EntradaAbierta abierta(puerto, formulario);
  desde = &abierta;
  entradas.clear();
  Generar("C1|C2");
  EXPECT_EQ(entradas, (std::vector<EntradaAbierta*>{&abierta, &abierta, &abierta}));
}

TEST_F(Generacion, RowsOfACodeForBothModelsInOrder) {
  Contribuyente("C1", "N1");
  Contribuyente("C2", "N2");
  Fila("C1", "  ", {{199, 1}, {135, 1}, {136, 1}});  // a joint return has no wealth-tax file
  Fila("C1", "A ", {{199, 3}, {135, 1}, {136, 1}, {219, 1}});  // box 199 = 3: no income-tax file
  Fila("C1", "B ", kCasillasRentaYPatrimonio);
  Fila("C2", "A ", {{199, 0}, {135, 1}});
  Fila("C2", "B ", {{199, 1}, {135, 0}});
  Fila("C2", "H1", kCasillasRentaYPatrimonio);
  const ResultadoGeneracion r = Generar("C1|C2");
  EXPECT_EQ(notas, (QStringList{"calcular C1", ".xml C1    X= 100_Mat", ".xml C1 B  X= 100_Mat",
                                ".714 C1 A  X= 714_pdf", ".714 C1 B  X= 714_pdf", "calcular C2",
                                ".xml C2 H1 X= 100_Mat", ".714 C2 H1 X= 714_pdf"}));
  EXPECT_EQ(r.modelo, "714");
  EXPECT_EQ(PlantillaImpresion.Paginas(), 12);
  // Every writer's file is listed, so two files of one code share its stem.
  EXPECT_EQ(r.resultado, "|C1|C1|C1|C1|C2|C2_@_|N10|N10|N11|N11|N20|N21");

  // The listing mode asks about model 100 only.
  Guion guion;
  guion.Mensaje("¿Desea listar la renta individual del hijo 1", rb::No);
  EXPECT_EQ(Generar("C2", 0).resultado, "");
}

TEST_F(Generacion, EachCodeIsCalculatedJustBeforeItsFiles) {
  // The X mark of the first code must not decide about the second, nor the other way round.
  for (const char* codigo : {"C1", "C2"}) {
    Contribuyente(codigo, QString(codigo) + "N");
    Fila(codigo, "  ", {{199, 1}, {135, 1}});
  }
  marcaX["C1"] = 1;
  const ResultadoGeneracion r = Generar("C1|C2");
  EXPECT_EQ(notas, (QStringList{"calcular C1", "calcular C2", ".xml C2    X= 100_Mat"}));
  EXPECT_EQ(r.resultado, "|C2_@_|C2N0");
  marcaX = {{"C2", 1}};
  notas.clear();
  EXPECT_EQ(Generar("C1|C2").resultado, "|C1_@_|C1N0");
}

TEST_F(Generacion, AFailingCodeIsReportedAndTheNextIsStillWritten) {
  struct Caso {
    const char* que;
    std::function<void()> preparar;
    QString codigos;
  } casos[] = {
      {"calculation fails", [this] { fallaCalculo["C1"] = 1; }, "C1|C2"},
      {"not in the register", [this] { c.BDGeneral.Execute("DELETE FROM Contribuyentes WHERE Codigo = 'C1'"); },
       "C1|C2"},
      {"no community", [this] { c.BDGeneral.Execute("UPDATE Contribuyentes SET ComunidadAutonoma = ' ' WHERE Codigo = 'C1'"); },
       "C1|C2"},
      {"writer fails", [this] {
         fallaEscritor = [](DeclaracionDebida& d) {
           if (d.c.TablasCalculo[18].Field("ClaveRenta").Texto() == "C1") throw Error(57, "E/S");
         };
       }, "C1|C2"},
      {"writer wrote no file", [this] { sinFichero["C1"] = 1; }, "C1|C2"},
      {"stem leaves the folder", [this] { stemFijo["C1"] = "../fuera0"; }, "C1|C2"},
      {"stem with a folder", [this] { stemFijo["C1"] = "sub/S0"; }, "C1|C2"},
      // Without stored results, whether the code sorts after every stored code or before one.
      {"no results, last", [this] { c.BDTemporal.Execute("DELETE FROM Resultados WHERE ClaveRenta = 'C1'"); },
       "C1|C2"},
      {"no results, first", [] {}, "A0|C2"},
  };
  for (const auto& k : casos) {
    c.BDGeneral.Execute("DELETE FROM Contribuyentes");
    c.BDTemporal.Execute("DELETE FROM Resultados");
    Contribuyente("C1", "S1");
    Contribuyente("C2", "S2");
    Fila("C2", "A ", kRenta);
    Fila("C1", "A ", kRenta);
    fallaCalculo.clear();
    sinFichero.clear();
    stemFijo.clear();
    fallaEscritor = nullptr;
    k.preparar();
    const ResultadoGeneracion r = Generar(k.codigos);
    EXPECT_EQ(r.fallidos, QStringList{k.codigos.section('|', 0, 0)}) << k.que;
    EXPECT_EQ(r.resultado, "|C2_@_|S20") << k.que;
    EXPECT_TRUE(QFile::exists(carpeta + "S20.xml")) << k.que;
  }
  EXPECT_FALSE(QFile::exists(entorno.Raiz() + "fuera0.xml"));
}

TEST_F(Generacion, OneCodeAsksRowByRow) {
  Contribuyente("C1", "S1");
  Fila("C1", "  ", {{199, 1}, {135, 1}, {136, 1}});
  Fila("C1", "A ", kCasillasRentaYPatrimonio);
  Fila("C1", "H2", kRenta);
  {
    Guion guion;
    guion.Mensaje("¿Desea generar el fichero de renta conjunta?.", rb::No)
        .Mensaje("¿Desea generar el fichero de renta individual del declarante?.", rb::Si)
        .Mensaje("¿Desea generar el fichero de renta individual del hijo 2", rb::No)
        .Mensaje("¿Desea generar el fichero de patrimonio del declarante?.", rb::Si);
    EXPECT_EQ(Generar(" C1 |").resultado, "|C1|C1_@_|S10|S11");
    for (const CajaVista& v : guion.Vistas()) {
      EXPECT_EQ(v.estilo, mb::SiNo + mb::Pregunta);
      EXPECT_EQ(v.titulo, "Información");
    }
  }
  Guion guion;
  guion.Mensaje("¿Desea listar la renta conjunta?.", rb::No)
      .Mensaje("¿Desea listar la renta individual del declarante?.", rb::No)
      .Mensaje("¿Desea listar la renta individual del hijo 2", rb::No);
  EXPECT_EQ(Generar("C1", 3).resultado, "");
}

// Box 136 is forced for every new taxpayer: over several codes a person whose boxes show no
// asset, exempt or not, and no debt has no wealth-tax file; any one of them makes it due.
TEST_F(Generacion, OverSeveralCodesAPersonWithoutWealthHasNoWealthTaxFile) {
  Contribuyente("C1", "S1");
  Contribuyente("C2", "S2");
  for (const int casilla : {218, 243, 247, 248, 110, 1616, 219}) {
    c.BDTemporal.Execute("DELETE FROM Resultados");
    notas.clear();
    Fila("C1", "A ", {{136, 1}, {casilla, 1}});
    Fila("C2", "A ", {{136, 1}, {235, 1}});
    Fila("C2", "B ", {{136, 1}});
    const ResultadoGeneracion r = Generar("C1|C2");
    EXPECT_EQ(r.resultado, "|C1_@_|S11") << casilla;
    EXPECT_TRUE(r.fallidos.isEmpty()) << casilla;
    EXPECT_EQ(notas.filter(".714"), QStringList{".714 C1 A  X= 714_pdf"}) << casilla;
  }
}

// One code is asked about, with or without wealth: the user may force the file.
TEST_F(Generacion, OneCodeWithoutWealthIsAskedAndWrittenOnlyAfterYes) {
  Contribuyente("C2", "S2");
  Fila("C2", "A ", {{136, 1}});
  for (const int respuesta : {rb::No, rb::Si}) {
    Guion guion;
    guion.Mensaje("¿Desea generar el fichero de patrimonio del declarante?.", respuesta);
    const ResultadoGeneracion r = Generar("C2");
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_EQ(r.resultado, respuesta == rb::Si ? "|C2_@_|S21" : "");
  }
}

TEST_F(Generacion, AMissingTemplateWritesNothingForItsRows) {
  Contribuyente("C1", "S1");
  Contribuyente("C2", "S2");
  Fila("C1", "A ", kCasillasRentaYPatrimonio);
  Fila("C2", "A ", kCasillasRentaYPatrimonio);
  QFile::remove(entorno.Edicion() + "714_pdf");
  Guion guion;
  for (int i = 0; i < 2; ++i)
    guion.Mensaje("Faltan ficheros necesarios para efectuar el listado.\n\nReinstale la última versión de la aplicación.");
  const ResultadoGeneracion r = Generar("C1|C2");
  EXPECT_EQ(r.resultado, "|C1|C2_@_|S10|S20");
  EXPECT_EQ(r.fallidos, (QStringList{"C1", "C2"}));
}

TEST_F(Generacion, MoreThanTwoHundredFilesAreAllListed) {
  QString codigos;
  for (int i = 1; i <= 201; ++i) {
    const QString codigo = QString("K%1").arg(i, 3, 10, QChar('0'));
    Contribuyente(codigo, "N" + codigo);
    Fila(codigo, "A ", kRenta);
    codigos += codigo + "|";
  }
  const ResultadoGeneracion r = Generar(codigos);
  EXPECT_EQ(r.ficheros.size(), 201u);
  EXPECT_TRUE(r.resultado.endsWith("|NK2010"));
}

TEST_F(Generacion, TablesThatDoNotOpenLeaveEveryCodeWithoutFiles) {
  Contribuyente("C1", "S1");
  Fila("C1", "A ", kRenta);
  s.AbrirTablas = [](Calculo&) { return false; };
  const ResultadoGeneracion r = Generar("C1|C2|");
  EXPECT_EQ(r.resultado, "");
  EXPECT_EQ(r.fallidos, (QStringList{"C1", "C2"}));
  EXPECT_TRUE(notas.isEmpty());
}

// Each code's calculation stores what it works out in a transaction of its own; over a run of
// codes those are confirmed in groups (one flush of the disk each), the last when the run ends,
// and a code whose calculation fails undoes only its own work.
TEST_F(Generacion, TheRunsCalculationsAreConfirmedTogetherAndAllStoredAtItsEnd) {
  c.BDTemporal.Execute("CREATE TABLE Calculados (Codigo TEXT(9))");
  for (const char* codigo : {"C1", "C2", "C3"}) {
    Contribuyente(codigo, QString(codigo) + "N");
    Fila(codigo, "A ", kRenta);
  }
  // Another connection sees only what has been confirmed.
  jet::Workspace otro;
  jet::Database fuera = otro.OpenDatabase(entorno.Raiz() + "TEMP.MDB", false, true);
  const auto confirmados = [&] {
    jet::Recordset rs = fuera.OpenRecordset("SELECT Codigo FROM Calculados ORDER BY Codigo", jet::dbOpenSnapshot);
    QStringList v;
    for (; !rs.Eof(); rs.MoveNext()) v << rs.Field("Codigo").Texto();
    return v;
  };
  std::vector<QStringList> vistos;
  s.Recalcular = [&](const QString& codigo) {
    vistos.push_back(confirmados());
    jet::Transaccion t(c.BDTemporal);
    c.BDTemporal.Execute("INSERT INTO Calculados (Codigo) VALUES (?)", {codigo});
    if (codigo == "C2") return false;
    t.Confirmar();
    return true;
  };
  const ResultadoGeneracion r = Generar("C1|C2|C3");
  EXPECT_EQ(r.fallidos, QStringList{"C2"});
  EXPECT_EQ(r.resultado, "|C1|C3_@_|C1N0|C3N0");
  EXPECT_EQ(vistos, std::vector<QStringList>(3));
  EXPECT_EQ(confirmados(), (QStringList{"C1", "C3"}));
}

TEST(RutaDeclaracion, AStemStaysInsideTheFolder) {
  EXPECT_EQ(RutaDeclaracion("/d/", "12345678Z0", ".xml"), "/d/12345678Z0.xml");
  for (const char* stem : {"", "  ", "../x0", "a/b0", "a\\b0", "..0"})
    EXPECT_EQ(RutaDeclaracion("/d/", stem, ".xml"), std::nullopt) << stem;
}

TEST(HayPatrimonios, PairsOfCodeAndStem) {
  EXPECT_EQ(HayPatrimonios("|C1|C2_@_|S1|S2"), "C1,S1|C2,S2|");
  EXPECT_EQ(HayPatrimonios("|C1|C2_@_| |S2 "), "C2,S2|");
  EXPECT_EQ(HayPatrimonios(""), "");
  EXPECT_EQ(HayPatrimonios("|C1"), "");
}

}  // namespace
}  // namespace vex::prueba
