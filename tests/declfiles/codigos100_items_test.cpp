/*
 * Checks the rules behind the model-100 item codes, then single items evaluated against small
 * tables. Plain tests call free functions on values; fixture tests lay out an item from its
 * semicolon columns, fill boxes or rows, and read back the substituted line or the bare value. An
 * item has to be laid out before it is evaluated, and boxes, the Resultados person and table
 * positions stay as last set, so later checks in a test build on earlier ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "declfiles/codigos_item100.h"
#include "platform/base/texto_es.h"
#include "tests/declfiles/codigos100_prueba.h"

namespace vex::prueba {
namespace {

using Especiales = Codigos100;

TEST(Codigos100Reglas, AmountTextIsTheFormatsRightmostThirteen) {
  // Every rounding edge of cents, both signs, amounts that round to zero, and lengths past 13.
  std::vector<std::int64_t> casos = {1, 49, 50, 51, 99, 100, 149, 150, 9949, 9950, 9999, 10000, 123456789,
                                     9999999950LL, 99999999999949LL, 999999999999950LL,
                                     std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min() + 1};
  // Step 37 shares no factor with 100, so the run meets every remainder that rounding to cents can
  // face.
  for (std::int64_t d = -300000; d <= 300000; d += 37) casos.push_back(d);
  for (const std::int64_t d : casos)
    for (const std::int64_t v : {d, -d}) {
      // v counts ten-thousandths, so 50 is half a cent. The list stops at min() + 1 because -min()
      // does not fit in int64.
      const Currency x = Currency::DesdeDiezmilesimas(v);
      // The blanks go in front before the cut, so a short text is padded and a long one loses its
      // left end: "-1234,56" has 8 characters and gets 5 blanks.
      EXPECT_EQ(TextoImporte100(x), (QString(13, u' ') + FormatoNumero(x, u"0.00;-0.00;#;#")).right(13)) << v;
    }
  EXPECT_EQ(TextoImporte100(Currency::DesdeCentimos(-123456)), "     -1234,56");
  EXPECT_EQ(TextoImporte100(Currency()), QString(13, u' '));
}

// The evaluators' code comparison says what the text comparison with the Latin-1 code says.
TEST(Codigos100Reglas, ACodeIsThatCodeAndNoOther) {
  const char* const codigos[] = {"E061", "E06", "E0611", "", "e061", "P\xe9", "E", "E062"};
  // U+01E9 ends in the same byte as Latin-1 E9, so a comparison that dropped the high byte would
  // take them for equal. The null and the empty QString must both match "".
  for (const QString& codigo : {QStringLiteral("E061"), QStringLiteral("E06"), QString(), QStringLiteral(""),
                                QStringLiteral("e061"), QString::fromLatin1("P\xe9"), QStringLiteral("P\u01e9"),
                                QStringLiteral("E0610")})
    for (const char* c : codigos)
      EXPECT_EQ(EsCodigo100(codigo, c), codigo == QLatin1String(c)) << qPrintable(codigo) << " / " << c;
  EXPECT_TRUE(EsCodigo100(QStringLiteral("E061"), "E061"));
  EXPECT_FALSE(EsCodigo100(QStringLiteral("E061"), "E06"));
  EXPECT_FALSE(EsCodigo100(QStringLiteral("E06"), "E061"));
}

TEST(Codigos100Reglas, AccountCodeZeroFillsEveryPartFromItsLastDigits) {
  // The widths are 2, 4, 4, 2 and 10 digits: 418 becomes 0418 and 12345 becomes 0000012345.
  EXPECT_EQ(CodigoCuenta100(76, 2100, 418, 45, 12345), "ES7621000418450000012345");
  // Parts that are too long lose leading digits: 12345 gives 2345, 123 gives 23, and the
  // eleven-digit account drops its first 9.
  EXPECT_EQ(CodigoCuenta100(5, 12345, 7, 123, Currency::DesdeUnidades(99123456789LL)), "ES052345000723" "9123456789");
  EXPECT_EQ(FechaDeCasilla100(20220315), "15/03/2022");
  EXPECT_EQ(FechaDeCasilla100(0), "");
}

TEST_F(Especiales, AccountElementHoldsTheFullCodeAndGoesWithoutAnAccount) {
  // Column 5 names just the first box; the other parts come from the four boxes after it, 1793 to
  // 1796.
  Item("1;;0;E058;A;1792;;;;;;;;34;;;IBAN;");
  Caja(1792, 76), Caja(1793, 2100), Caja(1794, 418), Caja(1795, 45), Caja(1796, 12345);
  EXPECT_EQ(Evaluar("\t<IBAN>#IBAN#</IBAN>\r\n"), "\t<IBAN>ES7621000418450000012345</IBAN>\r\n");
  // Boxes 1794 to 1796 keep their values, yet the element goes, together with its line break.
  Caja(1792, 0), Caja(1793, 0);
  EXPECT_EQ(Evaluar("\t<IBAN>#IBAN#</IBAN>\r\n<X>1</X>\r\n"), "<X>1</X>\r\n");
}

TEST_F(Especiales, HolderOfAnIncomeRecordAndItsCodeThroughB012) {
  Tabla(4, "Capital Mobiliario", "Perceptor TEXT(20)");
  bd.Execute("INSERT INTO [Capital Mobiliario] VALUES ('C1', 3, ?)", {QString::fromUtf8("C-Cónyuge")});
  Item("1;;4;E005;A;7;Perceptor;;;;;;;20;;;TIT;");
  Item("2;;4;E005;N;7;Perceptor;;;;;;;1;B012;;HCOD;", 9, 1);
  Caja(7, 3);
  // An individual file is always the declarant's.
  EXPECT_EQ(Evaluar("<T>#TIT#</T>"), "<T>DECLARANTE</T>");
  EXPECT_EQ(Evaluar("<H>#HCOD#</H>", 1), "<H>2</H>");
  // Two blanks are the joint file, where the record's "C-" decides the holder and B012 numbers it
  // 3 instead of 2.
  Persona("  ");
  EXPECT_EQ(Evaluar("<T>#TIT#</T>"), "<T>CONYUGE</T>");
  EXPECT_EQ(Evaluar("<H>#HCOD#</H>", 1), "<H>3</H>");
  // A counter with no record leaves the placeholder.
  Caja(7, 8);
  EXPECT_EQ(Evaluar("<T>#TIT#</T>"), "<T>#TIT#</T>");
}

TEST_F(Especiales, HolderCodeOfB012FallsBackToTheBlockTitular) {
  // With source 0 there is no detail record to name a holder, so B012 writes the block's
  // codigoTitular; a zero box stays 0.
  Item("1;;0;E022;N;7;;;;;;;;1;B012;;HCOD;1");
  Caja(7, 1);
  b.codigoTitular = "4";
  EXPECT_EQ(Evaluar("<H>#HCOD#</H>"), "<H>4</H>");
  Caja(7, 0);
  EXPECT_EQ(Evaluar("<H>#HCOD#</H>"), "<H>0</H>");
}

TEST_F(Especiales, SecondKeyLookupThatFindsNothingClearsTheBoxAndRemovesTheElement) {
  // No row is inserted, so the seek for counter 4 fails.
  Tabla(3, "Capital Inmobiliario", "Clase TEXT(1), Perceptor TEXT(20)", "Codigo, Clase, Contador");
  Item("1;;3;E006;A;9;Perceptor;;;;;E;;20;;;TIT;");
  Caja(9, 4);
  EXPECT_EQ(Evaluar("<T>#TIT#</T>\r\n<Y>2</Y>\r\n"), "<Y>2</Y>\r\n");
  // The zero is written back to the block, so whatever reads box 9 afterwards no longer sees
  // counter 4.
  EXPECT_EQ(b.casillas[9], Currency());
}

TEST_F(Especiales, HolderFromABox) {
  Item("1;;0;E009;A;5;;;;;;;;10;;;H;");
  for (const auto& [caja, texto] : std::vector<std::pair<int, QString>>{
           {2, "DECLARANTE"}, {3, "CONYUGE"}, {4, "HIJO"}, {5, "HIJO"}, {10, "COMUN"}, {7, ""}}) {
    Caja(5, caja);
    EXPECT_EQ(Valor().v, texto) << caja;
  }
}

TEST_F(Especiales, DisabilityOfThePersonRecordByClass) {
  f.registros.resize(1);
  f.registros[0].existe = true;
  Item("1;;0;E029;N;;Discapacidad;;;;;;;1;;;DIS;");
  // As text "5" sorts after "45", yet its class is 0: the degree has to count as a number.
  for (const auto& [grado, clase] :
       std::vector<std::pair<QString, QString>>{{"45", "1"}, {"70", "3"}, {"99", "4"}, {"30", "0"}, {"5", "0"}}) {
    f.registros[0].campos["Discapacidad"] = grado;
    EXPECT_EQ(Valor().v, clase) << grado.toStdString();
  }
  f.registros[0].campos["Discapacidad"] = "45";
  f.registros[0].campos["AyudaTercerasPersonas"] = QString::fromUtf8("Sí");
  EXPECT_EQ(Valor().v, "2");
}

TEST_F(Especiales, AddressOfANonResidentRecordIsCutAt65) {
  Tabla(5, "Transparencia Fiscal", "Domicilio TEXT(60), Municipio TEXT(60), Provincia TEXT(30)");
  bd.Execute("INSERT INTO [Transparencia Fiscal] VALUES ('C1', 1, 'CALLE MAYOR 1', ?, 'MADRID')",
             {QString(50, 'M')});
  // Length 80 would hold the whole text, so the cut is the code's own: street, blank and town make
  // 13 + 1 + 50 = 64, and the province runs past 65.
  Item("1;;5;E012;A;3;Domicilio;;;;;;;80;;;DOM;", 13);
  Caja(3, 1);
  const QString v = Valor().v;
  EXPECT_EQ(v.size(), 65);
  EXPECT_TRUE(v.startsWith("CALLE MAYOR 1 MMMM"));
}

// The items of a file seek their sections' rows one after another, the same row again and again
// or another one: each item reads its own row whatever was sought before, a missing row included.
TEST_F(Especiales, TheFilesSeeksReadEachItemsOwnRow) {
  Tabla(5, "Transparencia Fiscal", "Domicilio TEXT(60)");
  bd.Execute("INSERT INTO [Transparencia Fiscal] VALUES ('C1', 1, 'UNO')");
  bd.Execute("INSERT INTO [Transparencia Fiscal] VALUES ('C1', 2, 'DOS')");
  f.busquedas.emplace();
  f.claveRenta = "C1";
  Item("1;;5;E014;A;3;Domicilio;;;;;;;80;;;DOM;");
  // The order covers a repeated hit, a change of row, a miss, a repeated miss and a return to a
  // hit. A row kept after a miss would show "DOS" for box 3.
  for (const auto& [fila, texto] : std::vector<std::pair<int, QString>>{
           {1, "UNO"}, {1, "UNO"}, {2, "DOS"}, {3, "#DOM#"}, {3, "#DOM#"}, {2, "DOS"}, {1, "UNO"}}) {
    Caja(3, fila);
    EXPECT_EQ(Evaluar("<DOM>#DOM#</DOM>"), "<DOM>" + texto + "</DOM>") << fila;
  }
}

TEST_F(Especiales, TaxationMarkAndTheJointNoWithoutSpouse) {
  Item("1;;0;E019;A;2;;;;;;;;1;;;X;");
  EXPECT_EQ(Valor().v, "");
  Persona("  ");
  EXPECT_EQ(Valor().v, "X");
  Item("1;;0;E070;A;5;;;;2;;;;2;;;N;");
  Caja(5, 1);
  e.HayConyuge = false;
  EXPECT_EQ(Valor().v, "");
  e.HayConyuge = true;
  EXPECT_EQ(Valor().v, "NO");
}

TEST_F(Especiales, ResultSignLetter) {
  Item("1;;0;E018;A;90;;;;;;;;1;;;TIPODEC;");
  // Box 171 goes before box 90 (5 beats -3). A 3 in box 254 turns a payment's "I" into "U", and a
  // 3 in box 253 turns a refund's "D" into "R".
  const struct { int b171, b90, b253, b254; const char* letra; } casos[] = {
      {5, -3, 0, 0, "I"}, {0, 7, 0, 0, "I"}, {0, 7, 0, 3, "U"}, {0, 0, 0, 0, "N"}, {0, -7, 0, 0, "D"}, {0, -7, 3, 0, "R"}};
  for (const auto& k : casos) {
    Caja(171, k.b171), Caja(90, k.b90), Caja(253, k.b253), Caja(254, k.b254);
    EXPECT_EQ(Valor().v, k.letra) << k.b171 << " " << k.b90;
  }
}

TEST_F(Especiales, OptionMarks) {
  Item("1;;0;E016;A;5;;;;2;;X;;1;;;OP;");
  Caja(5, 2);
  EXPECT_EQ(Valor().v, "1");
  Caja(5, 1);
  EXPECT_EQ(Valor().v, "2");
  Caja(5, 4);  // above 3 always takes column 11
  EXPECT_EQ(Valor().v, "1");
  // The length picks the wording too: box 5 at 1 gives "2" in one character and "NO" in two.
  Item("1;;0;E016;A;5;;;;2;;X;;2;;;OP;");
  Caja(5, 1);
  EXPECT_EQ(Valor().v, "NO");
  // With box 5 at zero, a 1 in box 2, named by column 9, still gives "NO".
  Caja(5, 0), Caja(2, 1);
  EXPECT_EQ(Valor().v, "NO");
  Item("1;;0;E016;A;5;;;;2;;X;;3;;;OP;");
  EXPECT_EQ(Valor().v, "");
}

TEST_F(Especiales, CivilStatusLetterOfTheFilesPerson) {
  Tabla(0, "Contribuyentes", "EstadoCivil TEXT(20)", "Codigo");
  bd.Execute("INSERT INTO Contribuyentes (Codigo, EstadoCivil) VALUES ('C1', 'Soltero')");
  c.TablasCalculo[0].Seek("=", {QString("C1")});
  Tabla(1, "MiembrosUF", "PeriodoImpositivo TEXT(20)");
  // The period ends on 30/06, before the year does; this is what makes the spouse's file below
  // read "C" although the taxpayer is "Soltero".
  bd.Execute("INSERT INTO MiembrosUF (Codigo, Contador, PeriodoImpositivo) VALUES ('C1', 1, '01/01-30/06')");
  c.TablasCalculo[1].Seek("=", {QString("C1"), 1});
  Item("1;;0;E023;A;;EstadoCivil;;;;;;;1;;;EC;");
  EXPECT_EQ(Valor().v, "S");
  // The spouse's file with a shortened period is a married person's.
  Persona("B ");
  EXPECT_EQ(Valor().v, "C");
  // A member's file takes the member's own, and without a member record the line is left.
  Persona("H1");
  EXPECT_FALSE(Valor().salida);
  f.registros.resize(1);
  f.registros[0].existe = true;
  f.registros[0].campos["EstadoCivil"] = "V";
  EXPECT_EQ(Valor().v, "V");
}

TEST_F(Especiales, UnknownAndPlaceholderCodesLeaveTheLine) {
  for (const char* codigo : {"bbbb", "0000", "E999"}) {
    PlantillaItem& it = Item("1;;0;;N;5;;;;;;;;13;;;K;");
    // Item returns a reference into the shared layout, so the code set here is the one evaluated.
    it.CodigoEspecial = codigo;
    EXPECT_EQ(Evaluar("<K>#K#</K>"), "<K>#K#</K>") << codigo;
  }
}

}  // namespace
}  // namespace vex::prueba
