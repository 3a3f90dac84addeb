// The taxpayer and the family members the agency knows of: a new code's register row, the
// spouse, the descendants and ascendants, the large-family title, and the registered spouse
// copied when the agency sends none.
#include <QListWidget>
#include <QPushButton>
#include <map>
#include <tuple>

#include "agency/datos_fiscales.h"
#include "agency/traspaso.h"
#include "tests/agency/familia_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

using prueba::Importe8;
using prueba::LineaDF;
using prueba::LineaDe;
using prueba::LineaTi;
using Titulares = prueba::Familia;

TEST_F(Titulares, ANewCodeGetsOneRegisterRowWithOneLine) {
  estado.codigoNuevo = true;
  estado.refDeclarante = "REFD";
  const QString dom = LineaDF({{1, "2DOM"}, {10, "20"}, {12, "AV"}, {22, "DEL MAR"}, {100, "12"}, {114, "ESC"},
                               {117, "  3"}, {120, "IZQ"}, {163, "VALENCIA"}, {193, "46001"}});
  ASSERT_TRUE(Interpretar({LineaTi("00001", "11111111H", "GARCIA PEREZ JUAN", "3"), dom, LineaDF({{1, "2DG"}, {9, "2"}}),
                           LineaDF({{1, "2FA"}, {58, "E"}, {59, "FN-123"}}), LineaDF({{1, "2DI"}, {58, "045"}})}));
  jet::Recordset rs = Contribuyente();
  ASSERT_FALSE(rs.Eof());
  const std::pair<const char*, QString> columnas[] = {
      {"Apl2", "1"},           {"EstadoCivil", "C-Casado"},   {"CategoriaFamiliaNumerosa", "E-Especial"},
      {"NumeroFamiliaNumerosa", "FN-123"}, {"NIF", "11111111H"}, {"Apellido1", "GARCIA"},
      {"Apellido2", "PEREZ"},  {"Nombre", "JUAN"},           {"Discapacidad", "45"},
      {"FechaNacimiento", "15/01/1980"}, {"Sexo", "M-Mujer"}, {"ComunidadAutonoma", "13"},
      {"Iglesia", "1-Colabora con Iglesia"}, {"BancoIBAN2", "ES21"}, {"BancoEntidad2", "1234"},
      {"BancoOficina2", "5678"}, {"BancoDC2", "12"},          {"BancoCuenta2", "3456789012"},
      {"TipoVia", "AV"},       {"Domicilio", "DEL MAR"},      {"Numero", "12"},
      {"Escalera", "SC"},      {"Piso", "3"},                {"Puerta", "ZQ"},
      {"Municipio", "VALENCIA"}, {"CodigoPostal", "46001"},  {"BorradorDeclarante", "REFD"},
      {"FraccionaPago", "0-No fracciona"}, {"Nacionalidad", "0-No consta"}};
  for (const auto& [columna, valor] : columnas) EXPECT_EQ(rs[columna].Texto(), valor) << columna;
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(Clases(), QStringList{"Datos del titular: Contribuyente: GARCIA PEREZ JUAN"});
  EXPECT_EQ(interpretacion->Ficheros(), QStringList{"Contribuyentes"});
  EXPECT_EQ(interpretacion->nifDeclaranteDF, "11111111H");
  EXPECT_TRUE(estado.declaranteCasado);
}

TEST_F(Titulares, TheCivilStatusSetsTheMarriedFlagAndTheElectronicAddressItsColumns) {
  estado.codigoNuevo = true;
  const std::pair<const char*, const char*> casos[] = {
      {"1", "S-Soltero"}, {"2", "C-Casado"}, {"3", "V-Viudo"}, {"4", "D-Divorciado"}, {" ", "S-Soltero"}};
  for (const auto& [clave, estadoCivil] : casos) {
    SCOPED_TRACE(clave);
    general.Execute("DELETE FROM Contribuyentes");
    lectura = {};
    estado.declaranteCasado = true;
    ASSERT_TRUE(Interpretar({LineaDF({{1, "2DG"}, {9, clave}}),
                             LineaDF({{1, "2DOM"}, {10, "10"}, {22, "NO LEIDO"}, {132, "a@b.es"}, {302, "FR"}})}));
    jet::Recordset rs = Contribuyente();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["EstadoCivil"].Texto(), estadoCivil);
    EXPECT_EQ(rs["Email"].Texto(), "a@b.es");
    EXPECT_EQ(rs["PaisResidencia"].Texto(), "FR");
    EXPECT_EQ(rs["Domicilio"].Texto(), "");
    EXPECT_EQ(estado.declaranteCasado, QString(clave) == "2");
    EXPECT_EQ(interpretacion->Lineas().size(), 1);
  }
}

// For a code that exists the load drops the declarant's identity lines: nothing reaches the register.
TEST_F(Titulares, AnExistingCodesIdentityNeverReachesTheList) {
  ASSERT_TRUE(Interpretar({LineaTi("00001", "11111111H", "GARCIA PEREZ JUAN"), LineaDF({{1, "2DOM"}, {10, "20"}}),
                           LineaDF({{1, "2DG"}, {9, "2"}}), LineaDF({{1, "2FA"}, {58, "E"}})}));
  EXPECT_TRUE(Contribuyente().Eof());
  EXPECT_TRUE(interpretacion->Lineas().isEmpty());
  EXPECT_FALSE(estado.declaranteCasado);
}

TEST_F(Titulares, TheSpouseIsProposedWhileAliveInTheYear) {
  // A new code: the load keeps the "DI" lines.
  estado.codigoNuevo = true;
  estado.validezConyuge = "31-12-2030";
  const struct {
    const char* fallecimiento;
    bool propuesto;
  } casos[] = {{"", true}, {"00000000", true}, {"20230105", true}, {"20220510", false}, {"20211231", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fallecimiento);
    detalle.Execute("DELETE FROM MiembrosUF");
    lectura = {};
    ASSERT_TRUE(Interpretar({}, {LineaTi("00002", "22222222J", "LOPEZ RUIZ EVA", "2", c.fallecimiento),
                                 LineaDF({{1, "2DI"}, {58, "050"}})}));
    jet::Recordset rs = Miembros("Cónyuge");
    ASSERT_EQ(!rs.Eof(), c.propuesto);
    EXPECT_EQ(interpretacion->contadorConyugeDF != 0, c.propuesto);
    if (!c.propuesto) {
      EXPECT_TRUE(interpretacion->Lineas().isEmpty());
      continue;
    }
    // The "DI" after the key: the degree from the record, the help from the key.
    EXPECT_EQ(rs["Discapacidad"].Texto(), "50");
    EXPECT_EQ(rs["AyudaTercerasPersonas"].Texto(), "Sí");
    EXPECT_EQ(rs["NIF"].Texto(), "22222222J");
    EXPECT_EQ(rs["Apellido1"].Texto(), "LOPEZ");
    EXPECT_EQ(rs["Nombre"].Texto(), "EVA");
    EXPECT_EQ(rs["BancoEntidad"].Texto(), "1234");
    EXPECT_EQ(rs["FechaValidezNIF"].Texto(), "31/12/2030");
    EXPECT_EQ(rs["Contador"].AsLong(), interpretacion->contadorConyugeDF);
    EXPECT_EQ(interpretacion->nifConyugeDF, "22222222J");
    EXPECT_EQ(Clases(), QStringList{"Datos del titular: Cónyuge: LOPEZ RUIZ EVA"});
  }
}

TEST_F(Titulares, TheDisabilityKeyGivesTheDegreeOrOnlyTheHelpWhenOneIsKnown) {
  const struct {
    const char* clave;
    const char* previo;  // a degree the row had before the key, or none
    const char* grado;
    const char* ayuda;
  } casos[] = {{"1", "", "33", "No"},    {"2", "", "33", "Sí"},    {"3", "", "65", "No"}, {"9", "", "0", "No"},
               {"1", "045", "45", "No"}, {"2", "045", "45", "Sí"}, {"3", "045", "45", "No"}};
  estado.codigoNuevo = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.clave) + "/" + c.previo);
    general.Execute("DELETE FROM Contribuyentes");
    lectura = {};
    // Records "3" go before "2": the degree is there when the key comes.
    QStringList declarante{LineaTi("00001", "11111111H", "GARCIA JUAN", c.clave)};
    if (*c.previo) declarante << LineaDF({{1, "3DI"}, {58, c.previo}});
    ASSERT_TRUE(Interpretar(declarante));
    jet::Recordset rs = Contribuyente();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Discapacidad"].Texto(), c.grado);
    EXPECT_EQ(rs["AyudaTercerasPersonas"].Texto(), c.ayuda);
  }
}

TEST_F(Titulares, DescendantsAreNormalisedCutAndMarkTheImport) {
  // The whole 60 characters of the field: 21 + 1 + 21 + 1 + 16.
  const QString largo = "ABCDEFGHIJKLMNOPQRSTU";
  ASSERT_TRUE(Interpretar({LineaDe("33333333P", largo + " " + largo + " " + largo.left(16), "20210304", "00000000",
                                   {{90, "3"}, {116, "E"}, {117, "2"}, {155, "M"}, {156, "11"}, {169, "44444444A"},
                                    {178, "PADRE OTRO"}, {239, "H"}}),
                           LineaDe("", "PEÑA MUÑOZ ÁLVARO", "20190101", "", {{116, "B"}}),
                           LineaDe("55555555K", "MUERTO HIJO", "20180101", "20220101")}));
  jet::Recordset rs = Miembros("Hijo/a");
  ASSERT_FALSE(rs.Eof());
  const std::pair<const char*, QString> primero[] = {
      {"NIF", "33333333P"}, {"Apellido1", largo.left(20)}, {"Apellido2", largo.left(20)}, {"Nombre", largo.left(15)},
      {"Discapacidad", "65"}, {"FechaNacimiento", "04/03/2021"}, {"Perceptor", kTitularConyuge},
      {"OtrasFiliaciones", "2-Hijo incapacitado mayor de edad"}, {"Sexo", "M-Mujer"},
      {"Iglesia", "3-Colabora con ambas"}, {"NifOtroPadre", "44444444A"}, {"ApeNomOtroPadre", "PADRE OTRO"},
      {"SexoOtroProgenitor", "H-Hombre"}};
  for (const auto& [columna, valor] : primero) EXPECT_EQ(rs[columna].Texto(), valor) << columna;
  rs.MoveNext();
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Apellido1"].Texto(), "PEÑA");
  EXPECT_EQ(rs["Apellido2"].Texto(), "MUÑOZ");
  EXPECT_EQ(rs["Nombre"].Texto(), "ALVARO");
  EXPECT_EQ(rs["Perceptor"].Texto(), kTitularDeclarante);
  EXPECT_EQ(rs["OtrasFiliaciones"].Texto(), ".");
  EXPECT_EQ(rs["Iglesia"].Texto(), "0-No colabora");
  EXPECT_EQ(rs["SexoOtroProgenitor"].Texto(), " ");
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(interpretacion->Lineas().size(), 2);
  EXPECT_TRUE(Clases().value(1).startsWith("Descendiente: PEÑA"));
  EXPECT_TRUE(estado.descendientesImportados);
}

TEST_F(Titulares, AscendantsTakeTheirHolderAndCohabitation) {
  ASSERT_TRUE(Interpretar({LineaDF({{1, "2AS00001"}, {20, "66666666Q"}, {29, "ABUELA UNA ROSA"}, {89, "1"},
                                    {91, "19400101"}, {99, "C"}, {100, "2"}}),
                           LineaDF({{1, "2AS00002"}, {29, "ABUELO MUERTO"}, {101, "20220601"}})}));
  jet::Recordset rs = Miembros("Padre");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["NIF"].Texto(), "66666666Q");
  EXPECT_EQ(rs["Apellido2"].Texto(), "UNA");
  EXPECT_EQ(rs["Perceptor"].Texto(), kTitularConyuge);
  EXPECT_EQ(rs["Convivencia"].Texto(), "2");
  EXPECT_EQ(rs["Discapacidad"].Texto(), "33");
  EXPECT_EQ(rs["FechaNacimiento"].Texto(), "01/01/1940");
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(Clases(), QStringList{"Ascendiente: ABUELA UNA ROSA"});
  EXPECT_FALSE(estado.descendientesImportados);
}

// One period of a large-family title: start, end, category, advance (cents), ascendants.
std::vector<std::pair<int, QString>> Periodo(int k, const QString& inicio, const QString& fin, const QString& categoria,
                                             long long anticipo, int ascendientes) {
  const int b = 31 * k;
  return {{77 + b, inicio}, {85 + b, fin}, {93 + b, categoria}, {94 + b, Importe8(anticipo)},
          {102 + b, QString::number(ascendientes).rightJustified(3, u'0')}};
}

TEST_F(Titulares, TheTitlesPeriodsGiveTheYearsDatesAndSumTheAdvances) {
  struct Caso {
    const char* nombre;
    std::vector<std::vector<std::pair<int, QString>>> periodos;
    QString inicio, caducidad, categoria, ascendientes;
    Currency anticipado;
  } casos[] = {
      {"earlier starts, later end",
       {Periodo(0, "20210101", "20231231", "G", 5000, 0), Periodo(1, "20210601", "20230601", "E", 2500, 2)},
       "", "", "G-General", "2", Currency(125)},
      {"a start and an end in the year",
       {Periodo(0, "20220301", "20221130", "E", 0, 0), Periodo(11, "", "", "", 100, 0)},
       "01/03/2022", "30/11/2022", "E-Especial", "0", Currency(51)},
  };
  estado.codigoNuevo = true;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    general.Execute("DELETE FROM Contribuyentes");
    detalle.Execute("DELETE FROM Cotizaciones");
    lectura = {};
    std::vector<std::pair<int, QString>> t = {{1, "2FN"}, {10, "77777777B"}, {37, "TITULO 9"}, {449, Importe8(5000)}};
    for (const auto& p : c.periodos) t.insert(t.end(), p.begin(), p.end());
    ASSERT_TRUE(Interpretar({LineaDF(t)}));
    jet::Recordset rs = Contribuyente();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["FechaInicioFamiliaNumerosa"].Texto(), c.inicio);
    EXPECT_EQ(rs["FechaCaducidadFamiliaNumerosa"].Texto(), c.caducidad);
    EXPECT_EQ(rs["CategoriaFamiliaNumerosa"].Texto(), c.categoria);
    EXPECT_EQ(rs["NumeroAscendientes"].Texto(), c.ascendientes);
    EXPECT_EQ(rs["ImporteAnticipado"].AsCurrency(), c.anticipado);
    EXPECT_EQ(rs["Nif1Cedente"].Texto(), "77777777B");
    EXPECT_EQ(rs["NumeroFamiliaNumerosa"].Texto(), "TITULO 9");
    // The contributions step follows: the code's row and its line.
    EXPECT_FALSE(Consulta("SELECT * FROM Cotizaciones WHERE Codigo = 'T1'").Eof());
    EXPECT_EQ(Clases().size(), 2);
    EXPECT_TRUE(Clases().value(1).startsWith("Cotizaciones: "));
  }
}

TEST_F(Titulares, AnExistingCodesTitleRunsOnlyTheContributions) {
  const QString ctp = LineaDF({{1, "2CTP"}, {9, "000010000"}, {19, "000000000"}, {29, "000020000"}});
  ASSERT_TRUE(Interpretar({ctp, LineaDF({{1, "2FN"}, {37, "TITULO"}, {449, Importe8(5000)}})}));
  EXPECT_TRUE(Contribuyente().Eof());
  jet::Recordset rs = Consulta("SELECT * FROM Cotizaciones");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["MesesCompletosDec"].Texto(), "No");
  EXPECT_EQ(rs["ImporteDec01"].AsCurrency(), Currency(100));
  EXPECT_EQ(rs["EjerActDec01"].Texto(), "1");
  EXPECT_EQ(rs["EjerActDec02"].Texto(), "0");
  EXPECT_EQ(rs["ImporteDec03"].AsCurrency(), Currency(200));
  EXPECT_EQ(rs["EjerActCompletosDec"].Texto(), "No");
  EXPECT_EQ(interpretacion->Lineas().size(), 1);
}

TEST_F(Titulares, TheRegisteredSpouseIsCopiedWhenTheAgencySendsNone) {
  estado.hayConyuge = true;
  estado.refConyuge = "REFC";
  // Without a registered spouse nothing is copied.
  ASSERT_TRUE(Interpretar({}));
  EXPECT_TRUE(Miembros("Cónyuge").Eof());
  EXPECT_TRUE(interpretacion->Ficheros().isEmpty());
  EXPECT_TRUE(estado.conyugeNoCasado);

  BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1, Nombre, AEAT, Calcular) "
                  "VALUES ('T1', 'Cónyuge', '87654321X', 'LOPEZ', 'EVA', 0, 'No')");
  BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1) VALUES ('OTRO', 'Cónyuge', '1', 'AJENO')");
  lectura = {};
  ASSERT_TRUE(Interpretar({}));
  jet::Recordset rs = Miembros("Cónyuge");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Codigo"].Texto(), "T1");
  EXPECT_EQ(rs["NIF"].Texto(), "87654321X");
  EXPECT_EQ(rs["AEAT"].Texto(), "1");
  EXPECT_EQ(rs["Calcular"].Texto(), "Sí");
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_TRUE(interpretacion->Lineas().isEmpty());
  EXPECT_EQ(interpretacion->Ficheros(), QStringList{"MiembrosUF"});
  EXPECT_TRUE(estado.conyugeNoCasado);
  EXPECT_TRUE(MensajeFinTraspaso(estado, true).endsWith("casado. Revise esta información.\n"));

  // A spouse the agency sends among the first records is not doubled by a copy.
  detalle.Execute("DELETE FROM MiembrosUF");
  lectura = {};
  ASSERT_TRUE(Interpretar({}, {"3" + LineaTi("00002", "87654321X", "LOPEZ EVA").mid(1)}));
  rs = Miembros("Cónyuge");
  ASSERT_FALSE(rs.Eof());
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_FALSE(estado.conyugeNoCasado);
}

// The window for a new code, as "Importación datos fiscales (nuevos declarantes)" opens it; the
// transfer makes the code a taxpayer.
TEST_F(Titulares, ANewCodeBecomesATaxpayerThroughTheWindow) {
  Datos(NuboSimulado(), {LineaTi("00001", "11111111H", "NUEVO PEREZ ANA"), LineaDF({{1, "2DOM"}, {10, "20"}, {22, "MAYOR"}}),
                         LineaDF({{1, "2DG"}, {9, "2"}}), LineaDF({{1, "2FA"}, {58, "E"}}),
                         LineaDe("33333333P", "NUEVO HIJO", "20200101")});
  auto v = std::make_unique<DatosFiscales>(TitularesNuevos{"N1", "11111111H", "REF1", "", ""});
  v->Form_Activate();
  ASSERT_FALSE(v->Cerrada());
  const QStringList lineas = v->LineasDF();
  ASSERT_EQ(lineas.size(), 2);
  EXPECT_EQ(lineas[0].section(u'\t', 1, 1).trimmed(), "Datos del titular: Contribuyente");
  EXPECT_EQ(lineas[0].section(u'\t', 2), "NUEVO PEREZ ANA");
  prueba::Guion g;
  g.Mensaje("Final del proceso de traspasar registros de la AEAT.\n");
  v->CmOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  jet::Recordset rs = BDGeneral.OpenRecordset("SELECT * FROM Contribuyentes WHERE Codigo = 'N1'", jet::dbOpenSnapshot);
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["AEAT"].Texto(), "1");
  EXPECT_EQ(rs["Apl2"].Texto(), "1");
  EXPECT_EQ(rs["EstadoCivil"].Texto(), "C-Casado");
  EXPECT_EQ(rs["CategoriaFamiliaNumerosa"].Texto(), "E-Especial");
  EXPECT_EQ(rs["Domicilio"].Texto(), "MAYOR");
  EXPECT_EQ(rs["BorradorDeclarante"].Texto(), "REF1");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "UltimoCodigoKWO"), "N1");
  jet::Recordset hijo = BDRenta.OpenRecordset("SELECT * FROM MiembrosUF WHERE Codigo = 'N1'", jet::dbOpenSnapshot);
  ASSERT_FALSE(hijo.Eof());
  EXPECT_EQ(hijo["Apellido1"].Texto(), "NUEVO");
  EXPECT_EQ(hijo["AEAT"].Texto(), "1");
}

// Importing again with descendants: one row per child, the hand-entered child of the same NIF
// replaced, a hand-entered ascendant the agency does not list kept.
TEST_F(Titulares, ASecondImportWithDescendantsReplacesTheChildren) {
  BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, NIF, Apellido1, Nombre, AEAT) VALUES ('T1', '11111111H', 'GARCIA', "
                    "'JUAN', 0)");
  for (const auto& [parentesco, nif, apellido] : {std::tuple{"Hijo/a", "33333333P", "A MANO"},
                                                   std::tuple{"Padre", "66666666Q", "ABUELO"}})
    BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1, AEAT) VALUES ('T1', ?, ?, ?, 0)",
                    {parentesco, nif, apellido});
  Datos(NuboSimulado(), {LineaDe("33333333P", "GARCIA LOPEZ ANA", "20200101"), LineaDe("", "GARCIA LOPEZ LUIS", "20210101")});
  const std::map<int, QString> ficha{{0, "T1"}, {1, "GARCIA"}, {19, "11111111H"}, {67, "AB12CD"}};
  const auto miembros = [] {
    QStringList r;
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM MiembrosUF WHERE Codigo = 'T1' ORDER BY Parentesco, Nombre",
                                              jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) r << rs["Parentesco"].Texto() + " " + rs["Apellido1"].Texto() + " " + rs["Nombre"].Texto();
    return r;
  };
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    auto v = std::make_unique<DatosFiscales>(CampoFicha([&ficha](int c) { return ficha.count(c) ? ficha.at(c) : QString(); }));
    v->Form_Activate();
    ASSERT_FALSE(v->Cerrada());
    EXPECT_TRUE(v->Estado().descendientesImportados);
    prueba::Guion g;
    g.Mensaje("Final del proceso de traspasar registros de la AEAT.\n");
    v->CmOp_Click(0);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(miembros(), QStringList({"Hijo/a GARCIA ANA", "Hijo/a GARCIA LUIS", "Padre ABUELO "}));
  }
}

}  // namespace
}  // namespace vex
