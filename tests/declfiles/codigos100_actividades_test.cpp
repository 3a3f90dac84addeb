/*
 * Checks how item codes turn activity, capital gain and work income records into the text of the
 * model 100 elements. A typical test fills a table, puts a record's counter in a box with Caja,
 * describes an item with a semicolon-separated string and evaluates it with Valor, Evaluar or
 * GeneradorImpresion100. Tables, boxes and items belong to the fixture and stay in place within a
 * test, so a later Caja or Item call changes what the next evaluation sees.
 */
#include <gtest/gtest.h>

#include "declfiles/actividades100.h"
#include "tests/declfiles/codigos100_prueba.h"

namespace vex::prueba {
namespace {

using Actividades = Codigos100;

// The lookup is exact in spacing and case: the name with two spaces before ASIENTOS gives 21, the
// same words with one space give an empty string.
TEST(ActividadesReglas, ModuleNumbersByTheirExactName) {
  EXPECT_EQ(NumeroModulo("NUMERO DE  ASIENTOS"), "21");
  EXPECT_EQ(NumeroModulo("NUMERO DE ASIENTOS"), "");
  EXPECT_EQ(NumeroModulo("PERSONAL ASALARIADO"), "1");
  EXPECT_EQ(NumeroModulo("BATEAS"), "61");
  EXPECT_EQ(NumeroModulo("CARGA VEHICULOS (TM)"), "23");
  EXPECT_EQ(NumeroModulo("mesas"), "");
}

TEST(ActividadesReglas, ActivityHeadings) {
  // Short headings are padded (12 to 012) and five-digit ones lose their last digit (65941 to
  // 6594). Length alone does not decide: 4531 becomes 453 while 6591 stays whole. A heading of 0
  // becomes dashes.
  for (const auto& [epigrafe, texto] : std::vector<std::pair<QString, QString>>{
           {"4531", "453"}, {"12", "012"}, {"0", "---"}, {"65941", "6594"}, {"69191", "6919"}, {"6591", "6591"}})
    EXPECT_EQ(EpigrafeActividad100(epigrafe), texto) << epigrafe.toStdString();
}

class Actividad : public Codigos100 {
 protected:
  Actividad() {
    // Slot 6 is the table number that the items below carry in column 2, counting from 0. Tabla
    // supplies Codigo and Contador itself, so the list holds just the other fields.
    Tabla(6, "Actividades Directas", "Epigrafe TEXT(6), NIF TEXT(9), NifAtribucion TEXT(9), FechaAlta DATETIME");
  }
  // Replaces the single row, keeping counter 2, so a test can change the heading without touching
  // box 260. NIF stays null on purpose of the Nif item, which then has to take NifAtribucion.
  void Epigrafe(const QString& h) {
    bd.Execute("DELETE FROM [Actividades Directas]");
    bd.Execute("INSERT INTO [Actividades Directas] (Codigo, Contador, Epigrafe, NifAtribucion, FechaAlta) "
               "VALUES ('C1', 2, ?, 'E1234567J', ?)",
               {h, QDate(2022, 3, 4)});
  }
};

TEST_F(Actividad, HeadingFieldsOfTheActivityRecord) {
  Caja(260, 2);
  Item("1;;6;E008;A;260;Epigrafe;;;;;Epi;;6;;;EPI;", 14);
  Epigrafe("0");
  EXPECT_EQ(Valor().v, "---");
  Epigrafe("4531");
  EXPECT_EQ(Valor().v, "453");
  Item("1;;6;E008;A;260;Epigrafe;;;;;Ep1;;10;;;QUI;", 14);
  Epigrafe("65941");
  EXPECT_EQ(Valor().v, "QUIOSCOS");
  Epigrafe("6591");
  // Heading 6591 is not a kiosk one here, so the whole attribute has to go from the tag, not just
  // its value.
  EXPECT_FALSE(Evaluar(R"(<A E4MASEPI="#QUIOSCO#">#QUI#</A>)").contains("E4MASEPI"));
  Item("1;;6;E008;A;260;Nif;;;;;Nif;;9;;;NIF;", 14);
  EXPECT_EQ(Valor().v, "E1234567J");
  Item("1;;6;E008;A;260;FechaAlta;;;;;;;10;;;ALTA;", 14);
  EXPECT_EQ(Valor().v, "04/03/2022");
  // A counter with no record leaves the line; no counter removes the element.
  Caja(260, 9);
  EXPECT_FALSE(Valor().salida);
  Caja(260, 0);
  EXPECT_TRUE(Valor().salida);
  EXPECT_EQ(Valor().v, "");
}

TEST_F(Actividad, HeadingOfABoxKeepsTheItemsKindAndWidth) {
  // Box 298 decides the leading zero: at 5 the heading 421 is written as it is, at 1 it becomes
  // 0421. With 298 still at 1, 12 stays 12, so the zero is not padding to the width of 4.
  PlantillaItem& it = Item("1;;0;E026;A;300;;;;;;;;4;;;EPI;", 14);
  Caja(300, 421);
  Caja(298, 5);
  EXPECT_EQ(Evaluar("<E>#EPI#</E>"), "<E>421</E>");
  Caja(298, 1);
  EXPECT_EQ(Evaluar("<E>#EPI#</E>"), "<E>0421</E>");
  Caja(300, 12);
  EXPECT_EQ(Evaluar("<E>#EPI#</E>"), "<E>12</E>");  // a number of the XML file has no fixed width
  // The reference still points to the item of the fixture. Evaluating must leave its kind and
  // width as declared, because the same item is evaluated again for other values.
  EXPECT_EQ(it.TipoValor, "A");
  EXPECT_EQ(it.Longitud, 4);
}

TEST_F(Actividad, TransitionalYearOfAnAcquisition) {
  Tabla(9, "Ganancias Patrimoniales", "FechaAdquisicion DATETIME");
  bd.Execute("INSERT INTO [Ganancias Patrimoniales] VALUES ('C1', 1, ?)", {QDate(1988, 6, 1)});
  // The test positions table 9 itself, and repeats the Seek after the UPDATE before reading the
  // new date. Acquiring four years later lowers the number by four, from F7 to F3; on page 25 the
  // same 1992 record gives G24.
  c.TablasCalculo[9].Seek("=", {QString("C1"), 1});
  Caja(5, 1), Caja(6, 1);
  Item("1;;9;E067;A;5;FechaAdquisicion;;;6;;;;3;;;ANO;", 24);
  EXPECT_EQ(Valor().v, "F7");
  bd.Execute("UPDATE [Ganancias Patrimoniales] SET FechaAdquisicion = ?", {QDate(1992, 6, 1)});
  c.TablasCalculo[9].Seek("=", {QString("C1"), 1});
  EXPECT_EQ(Valor().v, "F3");
  Item("1;;9;E067;A;5;FechaAdquisicion;;;6;;;;3;;;ANO;", 25);
  EXPECT_EQ(Valor().v, "G24");
}

TEST_F(Actividad, EstimationMethodAndRealEstateEntity) {
  Item("1;;0;E066;A;5;;;;;;;;3;;;M;", 17);
  Caja(5, 1);
  EXPECT_EQ(Valor().v, "EDN");
  Item("1;;0;E066;A;5;;;;;;;;3;;;M;", 14);
  Caja(5, 3);
  EXPECT_EQ(Valor().v, "EO");
  // Clase is part of the index, so two records can share code C1 and counter 1. Box 9 then chooses
  // between them: 1 finds the E record, 3 the D record.
  Tabla(3, "Capital Inmobiliario", "Clase TEXT(1), Entidad TEXT(30)", "Codigo, Clase, Contador");
  bd.Execute("INSERT INTO [Capital Inmobiliario] VALUES ('C1', 1, 'E', 'PISO CENTRO')");
  bd.Execute("INSERT INTO [Capital Inmobiliario] VALUES ('C1', 1, 'D', 'LOCAL')");
  Item("1;;0;E011;A;5;;;;9;;;;30;;;ENT;", 13);
  Caja(5, 1), Caja(9, 1);
  EXPECT_EQ(Valor().v, "PISO CENTRO");
  Caja(9, 3);
  EXPECT_EQ(Valor().v, "LOCAL");
}

TEST_F(Actividad, ModulesOfAnObjectiveEstimationActivityByTheirNames) {
  Tabla(7, "Actividades Estimacion Objetiva", "Epigrafe TEXT(6)");
  bd.Execute("INSERT INTO [Actividades Estimacion Objetiva] VALUES ('C1', 1, '7211')");
  bd.Execute("INSERT INTO [Actividades Estimacion Objetiva] VALUES ('C1', 2, '6731')");
  bd.Execute("CREATE TABLE LegalRenta (Clave1 TEXT(1), Clave2 TEXT(1), Clave3 TEXT(1), Epigrafe TEXT(6), "
             "Descrip1l TEXT(30), Descrip3l TEXT(30), Descrip4l TEXT(30))");
  bd.Execute("CREATE INDEX Principal ON LegalRenta (Clave1, Clave2, Clave3, Epigrafe) WITH PRIMARY");
  bd.Execute("INSERT INTO LegalRenta VALUES ('P', 'R', 'E', '7211', 'PERSONAL ASALARIADO', ' NUMERO DE  ASIENTOS ', "
             "'DISTANCIA RECORRIDA')");
  bd.Execute("INSERT INTO LegalRenta VALUES ('P', 'R', 'E', '6731', 'PERSONAL ASALARIADO', 'MESAS', 'LONGITUD BARRA')");
  Abrir(20, "LegalRenta");
  Caja(991, 1);
  // Column 9 picks the description: 1, 3 and 4 read Descrip1l, Descrip3l and Descrip4l of the
  // LegalRenta row for the activity's heading. The text found is then turned into a module number,
  // as PERSONAL ASALARIADO into 1.
  Item("1;;7;E010;N;991;;;;1;;;;2;;;M1;", 15, 0);
  Item("1;;7;E010;N;991;;;;3;;;;2;;;M3;", 15, 1);
  Item("1;;7;E010;N;991;;;;4;;;;2;;;M4;", 15, 2);
  EXPECT_EQ(Valor(0).v, "1");
  EXPECT_EQ(Valor(1).v, "21");  // trimmed before its number is looked up
  EXPECT_EQ(Evaluar("<M>#M4#</M>\r\n<Z>1</Z>\r\n", 2), "<Z>1</Z>\r\n");  // 7211 has no fourth module
  Caja(991, 2);
  // Evaluated for its effect, not its value: item 0 moves to activity 2, heading 6731, before item
  // 2 reads the fourth description, LONGITUD BARRA, which gives 5.
  Valor(0);
  EXPECT_EQ(Valor(2).v, "5");
  // An activity whose heading the legal table lacks clears its box and leaves the line.
  bd.Execute("UPDATE [Actividades Estimacion Objetiva] SET Epigrafe = '9999' WHERE Contador = 2");
  EXPECT_FALSE(Valor(0).salida);
  EXPECT_EQ(b.casillas[991], Currency());
}

TEST_F(Actividad, CapitalGainsRecordsByTheirKind) {
  Tabla(9, "Ganancias Patrimoniales", "Descripcion TEXT(30), FechaTransmision DATETIME");
  bd.Execute("INSERT INTO [Ganancias Patrimoniales] VALUES ('C1', 3, 'PISO', ?)", {QDate(2022, 7, 1)});
  // Box 5 is the record's counter, box 9 an amount given in cents: 150050 is 1500.50, written
  // below with a decimal comma. Box 1010 selects the group of rules; under 1, column 11 chooses
  // between record fields and box values.
  Caja(5, 3), Caja(9, Currency::DesdeCentimos(150050));
  Caja(1010, 1);
  Item("1;;9;E068;A;5;Descripcion;;;9;;3;;30;;;DES;", 28);
  EXPECT_EQ(Valor().v, "PISO");
  Item("1;;9;E068;A;5;FechaTransmision;;;9;;5;;10;;;FT;", 28);
  EXPECT_EQ(Valor().v, "01/07/2022");
  Item("1;;9;E068;N;5;;;;9;;4;;13;;;VAL;", 28);
  EXPECT_EQ(Valor().v, "1500,50");
  Item("1;;9;E068;N;5;;;;3;;6;;1;;;IGUAL;", 28);
  EXPECT_EQ(Valor().v, "1");
  // Kind 3 goes by the key.
  Caja(1010, 3);
  Item("1;;9;E068;A;5;;;;9;;;;1;;;TIPO3;", 28);
  EXPECT_EQ(Valor().v, "1");
  Item("1;;9;E068;N;5;;;;9;;;;13;;;IMPCOB1;", 28);
  EXPECT_EQ(Valor().v, "1500,50");
  // A key that kind 3 does not know gives an empty value instead of leaving the line.
  Item("1;;9;E068;A;5;;;;9;;;;1;;;OTRA;", 28);
  EXPECT_EQ(Valor().v, "");
  // A counter with no record ends the evaluation where the rule looks it up.
  Caja(5, 8);
  Item("1;;9;E068;A;5;;;;9;;;;1;;;TIPO3;", 28);
  EXPECT_FALSE(Valor().salida);
  // Same item and same missing record 8, but kind 9 does not look it up, so the value is empty.
  Caja(1010, 9);
  EXPECT_EQ(Valor().v, "");
}

class Trabajo : public Codigos100 {
 protected:
  Trabajo() {
    Tabla(14, "Rendimientos Trabajo",
          "EntidadPagadora TEXT(40), Ingresos CURRENCY, Perceptor TEXT(20), PlanesPensionEmpresarial CURRENCY");
    bd.Execute("INSERT INTO [Rendimientos Trabajo] VALUES ('C1', 4, 'ACME', 20000, 'D-Declarante', 300)");
    bd.Execute("INSERT INTO [Rendimientos Trabajo] VALUES ('C1', 7, 'BETA', 5000, 'C-Cónyuge', 0)");
    // The template has no RdtoTrabajo element: the generator has to add that wrapper around the
    // records and drop TotalesTrabajo.
    f.plantilla =
        "\t\t\t\t<RendimientoTrabajo>\r\n\t\t\t\t\t<P>#EntidadPagadora#</P>\r\n\t\t\t\t</RendimientoTrabajo>\r\n"
        "\t\t\t<TotalesTrabajo>\r\n\t\t\t\t<T>#0183#</T>\r\n\t\t\t</TotalesTrabajo>\r\n";
    Caja(2119, 4), Caja(2120, 7), Caja(183, 25000);
  }
};

TEST_F(Trabajo, TheFirstRecordOpensTheWrapperAndEachRecordAddsItsElement) {
  Item("2;;14;E061;A;1;EntidadPagadora;;;2119;;;;40;;;;", 9, 0);
  Item("3;;14;E061;A;1;EntidadPagadora;;;2120;;;;40;;;;", 9, 1);
  Item("10;;14;E061;N;183;;;;2119;;;;13;;;;", 9, 2);
  GeneradorImpresion100(f, b, 9, 0);
  EXPECT_EQ(Linea(1), "\t\t\t<RdtoTrabajo>");
  EXPECT_EQ(Linea(11), "\t\t\t</RdtoTrabajo>");
  // The totals' lines without their own wrapper.
  EXPECT_EQ(Linea(10), "\t\t\t\t<T>#0183#</T>\r\n");
  EXPECT_EQ(Linea(2), "\t\t\t\t<RendimientoTrabajo>\r\n\t\t\t\t\t<P>ACME</P>\r\n\t\t\t\t</RendimientoTrabajo>");
  Linea(1) += " ";  // the second record finds the wrapper in place
  GeneradorImpresion100(f, b, 9, 1);
  // The added space survives, which shows that the second record did not write the opening line
  // again.
  EXPECT_EQ(Linea(1), "\t\t\t<RdtoTrabajo> ");
  EXPECT_TRUE(Linea(3).contains("<P>BETA</P>"));
  GeneradorImpresion100(f, b, 9, 2);
  EXPECT_TRUE(Linea(10).contains("<T>25000</T>"));
  EXPECT_TRUE(f.lineas.Usada(9, b.bloque));
  EXPECT_FALSE(GeneracionAbortada);
}

TEST_F(Trabajo, CompanyPlansMarkTheDisabilityOfTheirPerceptor) {
  Item("2;;14;E061;A;1;EntidadPagadora;;;2119;;;;40;;;;", 9, 0);
  Valor(0);
  Item("2;;14;E061;N;4;;;;2119;;;;1;;;PLAN;", 9, 1);
  e.DiscapacidadDeclarante = 65;
  EXPECT_EQ(Valor(1).v, "2");
  e.DiscapacidadDeclarante = 33;
  EXPECT_EQ(Valor(1).v, "1");
  // No plan: empty; no record counter: the line is left.
  Item("3;;14;E061;A;1;EntidadPagadora;;;2120;;;;40;;;;", 9, 0);
  Valor(0);
  // Item 1 still names box 2119, whose record 4 has a plan of 300. The empty result shows that it
  // reads the record item 0 has just positioned, number 7, with a plan of 0.
  EXPECT_EQ(Valor(1).v, "");
  Item("2;;14;E061;N;4;;;;2121;;;;1;;;PLAN;", 9, 1);
  EXPECT_FALSE(Valor(1).salida);
}

}  // namespace
}  // namespace vex::prueba
