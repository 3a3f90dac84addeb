#include <gtest/gtest.h>

#include "declfiles/codigos714.h"
#include "declfiles/plantillas.h"
#include "platform/base/informe_errores.h"
#include "tests/declfiles/generacion_prueba.h"

namespace vex::prueba {
namespace {

// One item evaluated into a page record of 200 blanks; the field read back.
class Codigos714 : public BaseGeneracion {
 protected:
  Codigos714() {
    RegistroPersona r;
    r.existe = true;
    r.campos = {{"Nif", "12345678Z"}, {"Nombre", "Ana"}, {"Apellido1", "Pérez"}, {"Apellido2", ""},
                {"EstadoCivil", "Viudo"}, {"Vacio", "0"}};
    RegistroPersona o;
    o.existe = true;
    o.campos = {{"Nombre", "Luis"}, {"Apellido2", "Gil"}};
    registros = {r, o};
  }

  // "c0;c1;...": the item's columns as the layout writes them.
  void Item(const QString& columnas) {
    const QStringList c = columnas.split(';');
    const auto n = [&](int i) { return std::int16_t(c.value(i).toInt()); };
    item = {};
    item.Linea = 1, item.Fuente = n(2), item.CodigoEspecial = c.value(3), item.TipoValor = c.value(4);
    item.Casilla = n(5), item.Campo = c.value(6), item.Ancho = n(7), item.CasillaAux = n(9);
    item.TextoSiIgual = c.value(10), item.ValorComparado = c.value(11), item.Posicion = n(12);
    item.Longitud = n(13), item.PostProceso = c.value(14);
  }
  QString Evaluar(int pagina = 2, int numero = 5) {
    registro = QString(200, ' ');
    conDatos = false;
    Evaluacion714 e{c, pagina, numero, item, registros, casillas, "15/03/2023", registro, conDatos, 1, conyuge, 2022,
                    persona, "C1", codigos};
    e.nacionalidadDeCasilla137 = nacionalidad137;
    GeneradorImpresion714(e);
    return registro.mid(item.Posicion - 1, item.Longitud);
  }

  // The file's codes, to which a test may add its own.
  TablaCodigos714 codigos = CodigosModelo714();
  PlantillaItem item;
  RegistrosPersona registros;
  std::vector<Currency> casillas = std::vector<Currency>(3300);
  QString registro, persona = "A ";
  bool conDatos = false;
  int conyuge = 0;
  bool nacionalidad137 = true;
};

TEST_F(Codigos714, OrdinaryKindsAndTheWriteStep) {
  struct Caso {
    const char* columnas;
    Currency caja;
    const char* campo;
    bool conDatos;
  } casos[] = {
      // A box of no value writes zeros; one with a value sets the page's data mark.
      {";;0;;N;12;;;;;;;10;5", 0, "00000", false},
      {";;0;;N;12;;;;;;;10;13", Currency::DesdeCentimos(123456), "0000000123456", true},
      // An amount of length 5 is three integer digits and two decimals.
      {";;0;;D;12;;;;;;;10;5", Currency::DesdeCentimos(1250), "01250", true},
      {";;0;;D;12;;;;;;;10;4", Currency::DesdeCentimos(1250), "1250", true},
      // A percentage of 0 writes nothing.
      {";;0;;P;12;;;;;;;10;5", 0, "     ", false},
      {";;0;;A;;Nif;;;;;;10;9", 0, "12345678Z", true},
      // A person field "0" is no value.
      {";;0;;A;;Vacio;;;;;;10;3", 0, "   ", false},
      {";;0;;A;;Apellido1;;;;;;10;8", 0, "PEREZ   ", true},
      {";;19;;N;;;;;;;;10;3", 0, "000", false},
      {";;19;;A;;;;;;;;10;3", 0, "   ", false},
      // C+- turns a text item into a numeric one.
      {";;0;C+-;A;12;;;;;;;10;3", 7, "007", true},
  };
  for (const Caso& k : casos) {
    Item(k.columnas);
    casillas[12] = k.caja;
    EXPECT_EQ(Evaluar(), k.campo) << k.columnas;
    EXPECT_EQ(conDatos, k.conDatos) << k.columnas;
  }
  // Items 0 and 1 never mark the page, but on page 9.
  Item(";;0;;D;12;;;;;;;10;5");
  casillas[12] = 3;
  Evaluar(2, 1);
  EXPECT_FALSE(conDatos);
  Evaluar(9, 1);
  EXPECT_TRUE(conDatos);
}

TEST_F(Codigos714, TheSpousesValueStandsInForABlankOwnOne) {
  Item(";;0;;A;;Apellido2;;;;;;10;5");
  EXPECT_EQ(Evaluar(), "     ");
  Item(";;0;;A;;Nombre;;;;;;10;5");
  registros[0].campos["Nombre"] = "";
  EXPECT_EQ(Evaluar(), "     ");
  conyuge = 1;
  EXPECT_EQ(Evaluar(), "LUIS ");
}

TEST_F(Codigos714, SpecialCodes) {
  struct Caso {
    const char* columnas;
    int caja;
    const char* campo;
  } casos[] = {
      {";;0;E013;A;2;;;;;;;10;10", 0, "MARZO     "},
      {";;0;E013;N;1;;;;;;;10;2", 0, "15"},
      {";;0;E013;N;4;;;;;;;10;2", 0, "23"},
      {";;0;E013;N;5;;;;;;;10;1", 0, "3"},
      {";;0;E055;N;12;;;;;;;10;1", 216400, "1"},
      {";;0;E055;N;12;;;;;;;10;1", 216401, "0"},
      {";;0;E025;A;;;;;;;;10;6", 0, "20220A"},
      {";;0;E054;N;12;;;;;;;10;8", 20230615, "15062023"},
      {";;0;Fech;N;12;;;;;;;10;8", 0, "00000000"},
      {";;0;E000;A;3;;;;;;;10;3", 0, "   "},
      {";;0;E000;N;3;;;;;;;10;3", 0, "000"},
      {";;0;E022;N;12;;;;;;;10;1", 5, "1"},
      {";;0;E009;A;12;;;;;;;10;10", 3, "CONYUGE   "},
      {";;0;bbbb;N;12;;;;;;;10;3", 5, "   "},
      {";;0;0000;N;12;;;;;;;10;3", 5, "   "},
      {";;0;ZZZZ;N;12;;;;;;;10;3", 5, "   "},
      // B001: the first letter of the civil status.
      {";;0;E007;A;;EstadoCivil;;;;;;10;1;B001", 0, "3"},
      // A blank text item ends before its post-processing.
      {";;0;;A;;Vacio;;;;;;10;1;B001", 0, " "},
      {";;0;;N;12;;;;;;;10;3;B011", 0, "   "},
      {";;0;;N;12;;;;;;;10;1;B002", 0, "1"},
      {";;0;E007;A;;Ninguno;;;;;;10;6;B007", 0, "150320"},
  };
  for (const Caso& k : casos) {
    Item(k.columnas);
    casillas[12] = k.caja;
    EXPECT_EQ(Evaluar(), k.campo) << k.columnas;
  }
  // A child's civil status is always "1".
  persona = "H1";
  Item(";;0;E007;A;;EstadoCivil;;;;;;10;1;B001");
  EXPECT_EQ(Evaluar(), "1");
}

// Detail records keyed by (Codigo, Contador) in slots 2 and 3, and the result row of C1.
class Codigos714Registros : public Codigos714 {
 protected:
  Codigos714Registros() {
    Fila("C1", "A ", {});
    c.TablasCalculo[18] = c.BDTemporal.OpenRecordset("Resultados", jet::dbOpenTable);
    c.TablasCalculo[18].SetIndex("Principal");
    c.TablasCalculo[18].Seek("=", {QString("C1"), QString("A ")});
    Tabla(3, "Detalle",
          "Titular TEXT(1), Nif TEXT(9), NifAtribucion TEXT(9), IdentificacionNoResidente TEXT(20), "
          "NifPaisResidencia TEXT(20), Epigrafe TEXT(6), FechaAdquisicion TEXT(10), Clase TEXT(1), Pais TEXT(2)");
    c.BDRenta.Execute("INSERT INTO Detalle VALUES ('C1', 1, 'C', '11111111H', NULL, NULL, NULL, '4531', '3/5/2021', 'X', 'es')");
    c.BDRenta.Execute("INSERT INTO Detalle VALUES ('C1', 2, '1', NULL, 'B2222222', 'NR-9', 'PT-7', '12', NULL, NULL, NULL)");
    c.BDRenta.Execute("INSERT INTO Detalle VALUES ('C1', 3, NULL, NULL, NULL, NULL, NULL, '0', NULL, NULL, NULL)");
    c.BDRenta.Execute("INSERT INTO Detalle VALUES ('C1', 4, NULL, NULL, NULL, NULL, NULL, '65941', NULL, NULL, NULL)");
    Tabla(2, "Miembros",
          "Nombre TEXT(20), Apellido1 TEXT(20), Apellido2 TEXT(20), Perceptor TEXT(10), Convivencia LONG, "
          "OtrasFiliaciones TEXT(10), Discapacidad TEXT(2), AyudaTercerasPersonas TEXT(2), FechaNacimiento TEXT(10)");
    c.BDRenta.Execute("INSERT INTO Miembros VALUES ('C1', 4, 'Ana', 'Pérez', 'Ruiz', 'D', 2, NULL, '45', 'Sí', '5/1/2010')");
    registros[0].campos.insert("Iglesia", "1");
    registros[0].campos.insert("Telefono", "93-5551234");
    registros[0].campos.insert("ComunidadAutonoma", "09");
  }

  void Tabla(int k, const QString& nombre, const QString& columnas) {
    c.BDRenta.Execute("CREATE TABLE [" + nombre + "] (Codigo TEXT(9), Contador LONG, " + columnas + ")");
    c.BDRenta.Execute("CREATE INDEX Principal ON [" + nombre + "] (Codigo, Contador) WITH PRIMARY");
    c.TablasCalculo[std::size_t(k)] = c.BDRenta.OpenRecordset(nombre, jet::dbOpenTable);
    c.TablasCalculo[std::size_t(k)].SetIndex("Principal");
  }

  struct Caso {
    const char* columnas;
    std::vector<std::pair<int, Currency>> cajas;  // box 12 first, as most items name it
    const char* campo;
    int pagina = 2;
    const char* persona = "A ";
  };
  // Each case from the same boxes: those it names, the rest 0.
  void Probar(const std::vector<Caso>& casos) {
    for (const Caso& k : casos) {
      Item(k.columnas);
      std::fill(casillas.begin(), casillas.end(), Currency());
      for (const auto& [n, v] : k.cajas) casillas[std::size_t(n)] = v;
      persona = k.persona;
      EXPECT_EQ(Evaluar(k.pagina), k.campo) << k.columnas << " " << k.persona << " " << k.pagina;
    }
  }
};

TEST_F(Codigos714Registros, CodesThatReadAlikeInTheIncomeTaxFile) {
  Probar({
      // The owner of a record: an individual return's is always the declarant.
      {";;3;E006;A;12;Titular;;;;;;10;10", {{12, 1}}, "DECLARANTE"},
      {";;3;E006;A;12;Titular;;;;;;10;10", {{12, 1}}, "CONYUGE   ", 2, "  "},
      // B012 writes the owner's number: a member's digit plus 3.
      {";;3;E006;N;12;Titular;;;;;;10;1;B012", {{12, 2}}, "4", 2, "  "},
      {";;3;E006;A;12;Titular;;;;;;10;10", {{12, 9}}, "          "},
      {";;0;E021;A;;Iglesia;;;;X;1;10;1", {}, "X"},
      {";;0;E021;N;;Telefono;;;;;;10;9", {}, "935551234"},
      {";;0;E023;N;;ComunidadAutonoma;;;;1;09;10;1", {}, "1"},
      {";;0;E023;N;;ComunidadAutonoma;;;;1;10;10;1", {}, "0"},
      // The bank account only when the payment is a direct debit.
      {";;0;E024;A;;Nif;;;;;;10;9", {{1210, 2}}, "         "},
      {";;0;E024;A;;Nif;;;;;;10;9", {{1210, 3}}, "12345678Z"},
      {";;0;E032;A;;Nif;;;;;;10;9", {{90, 5}}, "12345678Z"},
      {";;0;E032;A;;Nif;;;;;;10;9", {{90, -5}, {253, 3}}, "         "},
      {";;0;E032;A;;Nif;;;;;;10;9", {}, "         "},
      // The NIF of a record of the table box 13 names: the attributed one of slot 3.
      {";;0;E057;A;12;;;;13;;;10;9", {{12, 1}, {13, 3}}, "11111111H"},
      {";;0;E057;A;12;;;;13;;;10;9", {{12, 2}, {13, 3}}, "B2222222 "},
      {";;0;E057;A;12;;;;13;;;10;9", {{12, 2}, {13, 2}}, "         "},
      // A record not found, or one without NIF, writes nothing, not even a numeric zero.
      {";;0;E057;N;12;;;;13;;;10;3", {{12, 9}, {13, 3}}, "   "},
      {";;0;E057;N;12;;;;13;;;10;3", {{12, 3}, {13, 3}}, "   "},
      {";;0;E057;N;12;;;;13;;;10;3", {{13, 3}}, "   "},
  });
  // A record not found takes the box's counter away.
  Item(";;3;E006;A;12;Titular;;;;;;10;10");
  casillas[12] = 9;
  Evaluar();
  EXPECT_EQ(casillas[12], Currency());
  // The residence fields only in the declarant's and the spouse's returns.
  c.TablasCalculo[3].Seek("=", {QString("C1"), 1});
  Item(";;3;E031;N;3;Pais;;;;;;10;1");
  EXPECT_EQ(Evaluar(), "1");
  persona = "H1";
  EXPECT_EQ(Evaluar(), "0");
}

TEST_F(Codigos714Registros, DetailRecordCodes) {
  Probar({
      {";;3;E008;A;12;Nif;;;;;Nif;10;9", {{12, 1}}, "11111111H"},
      {";;3;E008;A;12;Nif;;;;;Nif;10;9", {{12, 2}}, "B2222222 "},
      {";;3;E008;A;12;Epigrafe;;;;;Epi;10;5", {{12, 1}}, "453  "},
      {";;3;E008;A;12;Epigrafe;;;;;Epi;10;5", {{12, 2}}, "012  "},
      {";;3;E008;A;12;Epigrafe;;;;;Epi;10;5", {{12, 3}}, "---  "},
      {";;3;E008;A;12;Epigrafe;;;;;Epi;10;5", {{12, 4}}, "6594 "},
      {";;3;E008;A;12;Epigrafe;;;;;EpD;10;5", {{12, 2}}, "012  "},
      // A text field keeps letters and figures only.
      {";;3;E008;A;12;FechaAdquisicion;;;;;;10;10", {{12, 1}}, "03052021  "},
      // A heading "0" writes nothing; a box not above 0 writes the blank value.
      {";;3;E008;N;12;Epigrafe;;;;;;10;3", {{12, 3}}, "   "},
      {";;3;E008;N;12;Epigrafe;;;;;;10;3", {}, "000"},
      {";;3;E008;N;12;Epigrafe;;;;;;10;3", {{12, 9}}, "   "},
      {";;3;E008;A;12;Clase;;;;S;X;10;1", {{12, 1}}, "S"},
      {";;3;E008;A;12;Clase;;;;S;X;10;1", {{12, 2}}, " "},
      // E014: the NIF, the non-resident's identification on page 25, the foreign one on 34.
      {";;3;E014;A;12;Nif;;;;;;10;9", {{12, 1}}, "11111111H"},
      {";;3;E014;A;12;Nif;;;;;;10;9", {{12, 2}}, "NR-9     ", 25},
      {";;3;E014;A;12;Nif;;;;;;10;9", {{12, 2}}, "PT-7     ", 34},
      {";;3;E014;N;12;Nif;;;;;;10;3", {{12, 2}}, "   "},
      {";;3;E014;N;12;Nif;;;2;;;10;1", {{12, 1}}, "1"},
      {";;3;E014;N;12;Nif;;;2;;;10;1", {{12, 3}}, "0"},
      {";;3;E014;N;12;Nif;;;2;;;10;1", {}, "0"},
      {";;3;E014;N;12;Nif;;;;;;10;1", {}, " "},
      {";;3;E014;N;12;Nif;;;2;;;10;1", {{12, 9}}, " "},
      // E026: a heading kept in a box.
      {";;0;E026;A;12;;;;;;;10;4", {{12, 421}, {10, 5}}, "421 "},
      {";;0;E026;A;12;;;;;;;10;4", {{12, 421}}, "0421"},
      {";;0;E026;A;12;;;;;;;10;4", {{12, 4531}}, "453 "},
      {";;0;E026;A;12;;;;;;;10;4", {{12, 12}}, "012 "},
      {";;0;E026;A;12;;;;;;;10;5", {{12, 9411}}, "941.1", 8},
      {";;0;E026;A;12;;;;;;;10;5", {{12, 9411}}, "9411 "},
      {";;0;E026;N;12;;;;;;;10;3", {}, "   "},
  });
  // A two-figure heading is written as three digits for that write only.
  for (const char* columnas : {";;3;E008;A;12;Epigrafe;;;;;EpD;10;5", ";;0;E026;A;12;;;;;;;10;5"}) {
    Item(columnas);
    casillas.assign(casillas.size(), Currency());
    casillas[12] = columnas[2] == '3' ? 2 : 12;
    EXPECT_EQ(Evaluar(), "012  ") << columnas;
    EXPECT_EQ(item.TipoValor, "A") << columnas;
    EXPECT_EQ(item.Longitud, 5) << columnas;
  }
}

TEST_F(Codigos714Registros, TheDeclarationsResult) {
  registros[1].campos.insert("Nif", "87654321X");
  registros[0].campos["Apellido2"] = "";
  Probar({
      // 1: what is to be paid.
      {";;0;E015;N;1;;;;;;;10;13", {{171, 100}}, "0000000010000"},
      {";;0;E015;N;1;;;;;;;10;13", {{90, 50}}, "0000000005000"},
      {";;0;E015;N;1;;;;;;;10;13", {{171, 100}, {253, 2}, {251, 30}}, "0000000003000"},
      {";;0;E015;N;1;;;;;;;10;13", {{171, -5}}, "0000000000000"},
      {";;0;E015;N;1;;;;;;;10;13", {{171, 0}, {90, 40}, {169, 1}}, "0000000000000"},
      // 2: what is to be refunded.
      {";;0;E015;N;2;;;;;;;10;13", {{171, -40}}, "0000000004000"},
      {";;0;E015;N;2;;;;;;;10;13", {{99, 7}}, "0000000000700"},
      {";;0;E015;N;2;;;;;;;10;13", {{171, 10}}, "0000000000000"},
      // 3 and 4: the person's field beside a payment or a refund.
      {";;0;E015;A;3;Nif;;;;;;10;9", {{171, 10}}, "12345678Z"},
      {";;0;E015;A;3;Nif;;;;;;10;9", {{171, 10}, {254, 2}}, "         "},
      {";;0;E015;A;3;Nif;;;;;;10;9", {{171, -1}}, "         "},
      {";;0;E015;A;4;Nif;;;;;;10;9", {{171, -10}}, "12345678Z"},
      {";;0;E015;A;4;Nif;;;;;;10;9", {{171, 10}}, "         "},
      {";;0;E015;A;4;Nif;;;;;;10;9", {}, "         "},
      // 6: the quota without the earlier result.
      {";;0;E015;N;6;;;;;;;10;13", {{251, 9}, {90, 20}}, "0000000002000"},
      {";;0;E015;N;6;;;;;;;10;13", {{90, -1}}, "0000000000000"},
      // 7: only with a result; 8: only in the joint return.
      {";;0;E015;A;7;Nif;;;;;;10;9", {{90, -3}}, "12345678Z"},
      {";;0;E015;A;7;Nif;;;;;;10;9", {}, "         "},
      {";;0;E015;A;7;Nif;;;;;;10;9", {{90, -3}, {253, 3}, {98, -1}}, "         "},
      {";;0;E015;A;8;Nif;;;;;;10;9", {}, "12345678Z", 2, "  "},
      {";;0;E015;A;8;Nif;;;;;;10;9", {}, "         "},
      {";;0;E015;A;5;Nif;;;;;;10;9", {{171, 10}}, "         "},
  });
  // The spouse's value stands in for a blank own one; on 7 only with a negative result.
  conyuge = 1;
  Probar({
      {";;0;E015;A;3;Apellido2;;;;;;10;5", {{171, 10}}, "GIL  "},
      {";;0;E015;A;7;Apellido2;;;;;;10;5", {{90, -3}}, "GIL  "},
      {";;0;E015;A;7;Apellido2;;;;;;10;5", {{90, 3}}, "     "},
  });
}

TEST_F(Codigos714Registros, FamilyMemberFields) {
  // The member's row first, then the fields that read it.
  Probar({
      {";;2;E020;A;12;Nombre;;;;;1;10;5", {{12, 4}}, "ANA  "},
      {";;2;E020;A;12;Perceptor;;;;;3;10;1", {{12, 4}}, "D"},
      {";;2;E020;A;12;Perceptor;;;;;3;10;1", {{12, 4}}, "E", 2, "B "},
      {";;2;E020;N;12;Perceptor;;;;;11;10;1", {{12, 4}}, "2"},
      {";;2;E020;N;12;Perceptor;;;;;11;10;1", {{12, 4}}, "1", 2, "B "},
      {";;2;E020;A;12;FechaNacimiento;;;;;4;10;10", {{12, 4}}, "05012010  "},
      {";;2;E020;N;12;Discapacidad;;;;;5;10;1", {{12, 4}}, "2"},
      {";;2;E020;N;12;Convivencia;;;;;7;10;2", {{12, 4}}, "02"},
      {";;2;E020;A;12;Perceptor;;;;;8;10;1", {{12, 4}}, "D"},
      {";;2;E020;A;12;Perceptor;;;;;8;10;1", {{12, 4}}, "C", 2, "B "},
      {";;2;E020;A;12;;;;;;9;10;16", {{12, 4}}, "PEREZ RUIZ ANA  "},
      {";;2;E020;N;12;;;;;;10;10;1", {{12, 4}}, "1"},
      {";;2;E020;A;12;ApeNombre;;;;;;10;16", {{12, 4}}, "PEREZ RUIZ ANA  "},
      // No member: zero for a number, nothing for a text.
      {";;2;E020;N;12;Nombre;;;;;6;10;1", {}, "0"},
      {";;2;E020;A;12;Nombre;;;;;6;10;1", {}, " "},
      {";;2;E020;N;12;Nombre;;;;;1;10;3", {{12, 9}}, "   "},
  });
  // A member not found takes the counter away.
  Item(";;2;E020;A;12;Nombre;;;;;1;10;5");
  casillas[12] = 9;
  Evaluar();
  EXPECT_EQ(casillas[12], Currency());
}

TEST_F(Codigos714, IdentificationData) {
  RegistroPersona& r = registros[0];
  r.campos.insert("Sexo", "M");
  r.campos.insert("Solicitud", "2");
  r.campos.insert("Nacionalidad1", "");
  r.campos.insert("Telefono", "93-5551234");
  r.campos.insert("AyudaTercerasPersonas", "Sí");
  struct Caso {
    const char* columnas;
    const char* discapacidad;
    int caja137;
    const char* campo;
  } casos[] = {
      {";;0;E029;N;;Sexo;;;;X;M;10;1", "", 0, "1"},
      {";;0;E029;N;;Sexo;;;;X;H;10;1", "", 0, "0"},
      {";;0;E029;N;;Solicitud;;;;X;2;10;1", "", 0, "1"},
      {";;0;E029;N;;Nacionalidad1;;;;;;10;1", "", 1, "1"},
      {";;0;E029;N;;Nacionalidad1;;;;;;10;1", "", 0, "0"},
      {";;0;E029;N;;Telefono;;;;;;10;9", "", 0, "935551234"},
      // The disability class in one figure, the degree in two.
      {";;0;E029;N;;Discapacidad;;;;;;10;1", "70", 0, "3"},
      {";;0;E029;N;;Discapacidad;;;;;;10;1", "45", 0, "2"},
      {";;0;E029;N;;Discapacidad;;;;;;10;1", "30", 0, "0"},
      {";;0;E029;N;;Discapacidad;;;;;;10;2", "70", 0, "70"},
      // A blank own value takes the next person's; no such person is zero.
      {";;0;E029;A;;Apellido2;;;;;;10;3", "", 0, "GIL"},
      {";;0;E029;A;;Apellido2;;;1;;;10;3", "", 0, "   "},
      {";;2;E029;N;;Sexo;;;;;;10;1", "", 0, "0"},
  };
  for (const Caso& k : casos) {
    Item(k.columnas);
    r.campos["Discapacidad"] = k.discapacidad;
    casillas[137] = k.caja137;
    EXPECT_EQ(Evaluar(), k.campo) << k.columnas << " " << k.discapacidad;
  }
  // The editions before 2022 do not read box 137.
  nacionalidad137 = false;
  Item(";;0;E029;N;;Nacionalidad1;;;;;;10;1");
  casillas[137] = 1;
  EXPECT_EQ(Evaluar(), "0");
}

TEST_F(Codigos714, AnErrorNotRetriedStopsTheFile) {
  int llamadas = 0;
  codigos.especiales["EXXX"] = [&](Evaluacion714& e) {
    if (++llamadas == 1) throw Error(5, "fallo");
    e.valor = "9";
    return Paso714::Escribir;
  };
  struct Informe : InformeErrores {
    int respuesta = te::Reintentar;
    QStringList rutinas;
    int Tratar(const QString&, const QString& rutina, const Error&, const std::optional<QString>&) override {
      rutinas << rutina;
      return respuesta;
    }
  } informe;
  InformeEnCurso en(&informe);
  GeneracionAbortada = false;
  Item(";;0;EXXX;N;;;;;;;;10;1");
  EXPECT_EQ(Evaluar(3, 7), "9");
  EXPECT_FALSE(GeneracionAbortada);
  EXPECT_EQ(informe.rutinas, QStringList{"Rutina Generador de impresión pagina: 3,7"});
  llamadas = 0;
  informe.respuesta = te::Otro;
  EXPECT_EQ(Evaluar(3, 7), " ");
  EXPECT_TRUE(GeneracionAbortada);
  GeneracionAbortada = false;
}

}  // namespace
}  // namespace vex::prueba
