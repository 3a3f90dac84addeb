/*
 * Writes whole model 100 files and checks their text, from the section wrappers down to single
 * elements. A test adds the taxpayer and the detail rows, stores the box values with FilaColumnas,
 * calls Escribir100 or Generar100 and reads the result back with Fichero under the NIF followed by
 * 0. Box values are given, not calculated from the rows, so the counters and totals in them have
 * to agree with the rows inserted. The fixture creates the detail tables and extends the hook that
 * opens them for a calculation.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "tests/declfiles/modelo100_prueba.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

// The model-100 file with every item code, as the program writes it.
class Fichero100Codigos : public BaseModelo100 {
 protected:
  Fichero100Codigos() {
    c.BDRenta.Execute(
        "CREATE TABLE [Rendimientos Trabajo] (Codigo TEXT(9), Contador LONG, EntidadPagadora TEXT(40), "
        "Ingresos CURRENCY, Retencion CURRENCY, SeguridadSocial CURRENCY, Perceptor TEXT(20))");
    // The index has to exist under this name because the tables are opened below with
    // SetIndex("Principal"); code and counter together identify a record.
    c.BDRenta.Execute("CREATE INDEX Principal ON [Rendimientos Trabajo] (Codigo, Contador) WITH PRIMARY");
    c.BDRenta.Execute("CREATE TABLE [Actividades Directas] (Codigo TEXT(9), Contador LONG, Epigrafe TEXT(6))");
    c.BDRenta.Execute("CREATE INDEX Principal ON [Actividades Directas] (Codigo, Contador) WITH PRIMARY");
    c.BDRenta.Execute(
        "CREATE TABLE [Actividades Agrarias] (Codigo TEXT(9), Contador LONG, DescripcionActividad TEXT(50))");
    c.BDRenta.Execute("CREATE INDEX Principal ON [Actividades Agrarias] (Codigo, Contador) WITH PRIMARY");
    // MiembrosUF already exists from the base fixture, so the columns that the family items read
    // are added to it instead of creating the table.
    for (const char* columna : {"FechaNacimiento DATETIME", "Perceptor TEXT(20)", "Convivencia TEXT(2)",
                                "Discapacidad TEXT(2)", "AyudaTercerasPersonas TEXT(2)", "OtrasFiliaciones TEXT(20)"})
      c.BDRenta.Execute(QString("ALTER TABLE MiembrosUF ADD COLUMN ") + columna);
    // The earlier hook is copied before it is replaced. The new one calls that copy first, so the
    // base tables are still opened, and a false from it is passed on without opening the rest.
    const auto abrir = s.AbrirTablas;
    s.AbrirTablas = [this, abrir](Calculo& k) {
      if (!abrir(k)) return false;
      // The slot is the number by which items name the table: the activities tests use 14 for work
      // income and 6 for direct estimation in column 2 of their items.
      k.TablasCalculo[14] = k.BDRenta.OpenRecordset("Rendimientos Trabajo", jet::dbOpenTable);
      k.TablasCalculo[14].SetIndex("Principal");
      k.TablasCalculo[6] = k.BDRenta.OpenRecordset("Actividades Directas", jet::dbOpenTable);
      k.TablasCalculo[6].SetIndex("Principal");
      k.TablasCalculo[8] = k.BDRenta.OpenRecordset("Actividades Agrarias", jet::dbOpenTable);
      k.TablasCalculo[8].SetIndex("Principal");
      // The members as the program's tables hold them: by relationship, and by counter.
      k.TablasCalculo[1] = k.BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
      k.TablasCalculo[1].SetIndex("CodigoPar");
      // A second recordset over the same table, because each one has a single current index and a
      // single position; a search by counter here does not move the one in slot 1.
      k.TablasCalculo[2] = k.BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
      k.TablasCalculo[2].SetIndex("Principal");
      return true;
    };
  }
  // The counter passed here must also go into box 141 of the taxpayer's row, which is how the file
  // finds the child. Birth date, perceptor and convivencia are fixed; name, NIF and disability
  // grade tell the children apart.
  void Hijo(const QString& codigo, int contador, const QString& nombre, const QString& nif, const QString& grado) {
    c.BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Contador, Parentesco, Nif, Apellido1, Apellido2, Nombre, "
                      "Calcular, FechaNacimiento, Perceptor, Convivencia, Discapacidad) "
                      "VALUES (?, ?, 'Hijo', ?, 'GIL', 'SANZ', ?, ?, ?, 'D-Declarante', '1', ?)",
                      {codigo, contador, nif, nombre, QString::fromUtf8("Sí"), QDate(2015, 4, 9), grado});
  }
  // Social security is fixed at 0, so contributions reach the file through the boxes a test sets
  // and not through the payer's row.
  void Pagador(int contador, const QString& entidad, int ingresos, int retencion) {
    c.BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] VALUES ('C1', ?, ?, ?, ?, 0, 'D-Declarante')",
                      {contador, entidad, Currency(ingresos), Currency(retencion)});
  }
};

TEST_F(Fichero100Codigos, TwoEmployersGiveTwoRecordsAndOneTotal) {
  Contribuyente("C1", "12345678Z", "12");
  Pagador(4, "ACME", 20000, 3000);
  Pagador(7, "BETA", 5000, 500);
  // Boxes 2119 and 2120 hold the counters of the two payers. The totals follow from them by hand:
  // 20000 + 5000 = 25000 income, less 1500 of expenses is 23500, less 2000 of other expenses is
  // 21500.
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {2119, 4}, {2120, 7}, {1620, 25000}, {101, 1500},
                                          {2084, 1500}, {183, 23500}, {3, 23500}, {164, 2000}, {123, 21500},
                                          {5, 21500}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  EXPECT_EQ(texto.count("<RdtoTrabajo>"), 1) << texto.toStdString();
  EXPECT_EQ(texto.count("</RdtoTrabajo>"), 1);
  EXPECT_EQ(texto.count("<RendimientoTrabajo>"), 2);
  EXPECT_EQ(texto.count("</RendimientoTrabajo>"), 2);
  const qsizetype apertura = texto.indexOf("<RdtoTrabajo>"), acme = texto.indexOf("<TRAB_PAGADOR>ACME</TRAB_PAGADOR>"),
                  beta = texto.indexOf("<TRAB_PAGADOR>BETA</TRAB_PAGADOR>"),
                  totales = texto.indexOf("<TRAB_INGRESOS>25000</TRAB_INGRESOS>"),
                  cierre = texto.indexOf("</RdtoTrabajo>");
  // One chain checks both order and presence: indexOf gives -1 for a text it does not find, so a
  // missing employer, total or closing tag breaks it.
  EXPECT_TRUE(apertura < acme && acme < beta && beta < totales && totales < cierre) << texto.toStdString();
  EXPECT_TRUE(texto.contains("<TRAB_DINERARIAS>20000</TRAB_DINERARIAS>"));
  EXPECT_TRUE(texto.contains("<TRAB_RETENCIONES>500</TRAB_RETENCIONES>"));
  EXPECT_TRUE(texto.contains("<TRAB_NETO>21500</TRAB_NETO>"));
  // The totals' own wrapper is not written: the records' wrapper holds them.
  EXPECT_FALSE(texto.contains("TotalesTrabajo"));
  // A mark between # signs left in the text would mean that no item replaced it and that its line
  // was not removed either.
  EXPECT_FALSE(texto.contains(QRegularExpression("#\\w+#"))) << texto.toStdString();
}

// The work totals are the figures of the form's boxes: the expenses are every deductible
// expense (contributions, union dues, professional fees, legal defence), the net income comes
// after the other expenses, and the reduction is its own figure.
TEST_F(Fichero100Codigos, TheWorkTotalsAreTheFormsFigures) {
  Contribuyente("C1", "12345678Z", "12");
  Pagador(4, "ACME", 32000, 5000);
  // The figures chain together: 1940 + 60 = 2000 of expenses, 32000 - 2000 = 30000, 30000 - 2000 =
  // 28000, and 28000 - 250 = 27750. TRAB_NETO must be 28000, the amount before the reduction.
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {2119, 4}, {1620, 32000}, {101, 1940}, {104, 60},
                                          {2084, 2000}, {2082, 32000}, {183, 30000}, {3, 30000}, {164, 2000},
                                          {123, 28000}, {103, 250}, {5, 27750}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  const std::pair<const char*, const char*> totales[] = {
      {"TRAB_TOTAL_DINERARIAS", "32000"}, {"TRAB_INGRESOS", "32000"},     {"TRAB_GASTOS", "2000"},
      {"TRAB_NETO_PREVIO", "30000"},      {"TRAB_OTROS_GASTOS", "2000"},  {"TRAB_NETO", "28000"},
      {"TRAB_REDUCCION", "250"}};
  for (const auto& [elemento, valor] : totales)
    EXPECT_TRUE(texto.contains(QString("<%1>%2</%1>").arg(elemento, valor))) << elemento << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("TRAB_MOVILIDAD")) << "a box of 0 leaves its element out";
  EXPECT_FALSE(texto.contains(QRegularExpression("#\\w+#"))) << texto.toStdString();
}

// The integral quota of the form is two boxes, the state's and the region's; the differential
// quota comes before the family deductions, the result after them.
TEST_F(Fichero100Codigos, TheQuotasAreTheStatesTheRegionsAndTheDifferentialOne) {
  Contribuyente("C1", "12345678Z", "12");
  // Box 49 is the sum 2500 + 2300 = 4800, and it is filled so that the last check can show it is
  // not written. The result is 800 - 1200 = -400, which keeps its sign in the file.
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {43, 2500}, {48, 2300}, {49, 4800}, {11, 800},
                                          {496, 1200}, {98, -400}, {90, -400}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  for (const char* esperado : {"<CUOTA_INTEGRA>2500</CUOTA_INTEGRA>", "<CUOTA_INTEGRA_AUT>2300</CUOTA_INTEGRA_AUT>",
                               "<CUOTA_DIFERENCIAL>800</CUOTA_DIFERENCIAL>",
                               "<RES_CUOTA_DIFERENCIAL>800</RES_CUOTA_DIFERENCIAL>",
                               "<RES_DED_MATERNIDAD>1200</RES_DED_MATERNIDAD>", "<RES_RESULTADO>-400</RES_RESULTADO>"})
    EXPECT_TRUE(texto.contains(esperado)) << esperado << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains(">4800<")) << "no element adds the two quotas";
}

TEST_F(Fichero100Codigos, WithoutWorkIncomeThereIsNoWorkSection) {
  Contribuyente("C1", "12345678Z", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  // This one word covers the wrapper, the record and the totals elements, since the names of all
  // three contain it; the next check covers the fields inside them.
  EXPECT_FALSE(texto.contains("Trabajo"));
  EXPECT_FALSE(texto.contains("TRAB_"));
}

TEST_F(Fichero100Codigos, ADirectEstimationActivityWithItsHeading) {
  Contribuyente("C1", "12345678Z", "12");
  c.BDRenta.Execute("INSERT INTO [Actividades Directas] VALUES ('C1', 4, '4531')");
  // Box 263 holds 4, the counter of the inserted activity, through which heading 4531 is read and
  // written as 453. The amounts agree with each other: 30000 - 10000 = 20000.
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {260, 1}, {262, 1}, {263, 4}, {275, 30000}, {313, 10000},
                                          {319, 20000}, {321, 20000}, {323, 1500}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  // The text is compared as one piece, tabs and line breaks included, so an extra line between
  // these elements, or a wrong nesting depth, fails the test as a wrong value would.
  EXPECT_TRUE(texto.contains("\t\t\t<RegEstimaDirecta>\r\n\t\t\t\t<ActividadEstDirecta>\r\n"
                             "\t\t\t\t\t<ED_EPIGRAFE>453</ED_EPIGRAFE>\r\n\t\t\t\t\t<ED_MODALIDAD>N</ED_MODALIDAD>\r\n"
                             "\t\t\t\t\t<ED_INGRESOS>30000</ED_INGRESOS>\r\n"))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("<ED_RETENCIONES>1500</ED_RETENCIONES>\r\n\t\t\t\t</ActividadEstDirecta>\r\n"
                             "\t\t\t</RegEstimaDirecta>"));
  EXPECT_FALSE(texto.contains(QRegularExpression("#\\w+#"))) << texto.toStdString();
}

TEST_F(Fichero100Codigos, AnAgriculturalActivityWithItsDescription) {
  Contribuyente("C1", "12345678Z", "12");
  c.BDRenta.Execute("INSERT INTO [Actividades Agrarias] VALUES ('C1', 3, 'OLIVAR')");
  // Box 990 holds the activity's counter, 3, which leads to the description OLIVAR. Product 1 has
  // 10000 of income and a yield of 900; taking off 225 leaves the 675 of the net yield.
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {990, 3}, {905, 1}, {989, 1}, {451, 10000}, {906, 10000},
                                          {907, 900}, {932, 900}, {936, 900}, {945, 225}, {904, 675}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  EXPECT_EQ(texto.count("<ActividadAgr>"), 1) << texto.toStdString();
  EXPECT_TRUE(texto.contains("\t\t\t<RegEstimaObjAgricola>\r\n\t\t\t\t<ActividadAgr>\r\n"
                             "\t\t\t\t\t<AG_DESCRIPCION>OLIVAR</AG_DESCRIPCION>\r\n"
                             "\t\t\t\t\t<AG_CLAVE>1</AG_CLAVE>\r\n\t\t\t\t\t<AG_INGRESOS>10000</AG_INGRESOS>\r\n"
                             "\t\t\t\t\t<AG_P1_INGRESOS>10000</AG_P1_INGRESOS>\r\n\t\t\t\t\t<AG_P1_RDTO>900</AG_P1_RDTO>\r\n"))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("<AG_RDTO_NETO>675</AG_RDTO_NETO>\r\n\t\t\t\t</ActividadAgr>\r\n"
                             "\t\t\t</RegEstimaObjAgricola>"));
  EXPECT_FALSE(texto.contains("AG_AMORTIZACIONES")) << "a box of 0 leaves its element out";
  EXPECT_FALSE(texto.contains(QRegularExpression("#\\w+#"))) << texto.toStdString();
}

TEST_F(Fichero100Codigos, WithoutAgriculturalActivitiesThereIsNoAgriculturalSection) {
  Contribuyente("C1", "12345678Z", "12");
  // Box 906 has an amount but box 990 has no counter. An amount alone must not bring the section,
  // its wrapper or its fields into the file.
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {906, 500}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  EXPECT_FALSE(texto.contains("Agricola"));
  EXPECT_FALSE(texto.contains("AG_"));
}

TEST_F(Fichero100Codigos, EachFileOfARunDescribesItsOwnTaxpayersChildren) {
  Contribuyente("C1", "11111111H", "12");
  Contribuyente("C2", "22222222J", "12");
  Hijo("C1", 3, "ANA", "33333333P", "45");
  Hijo("C2", 5, "LUIS", "44444444A", "65");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {141, 3}}}});
  // Box 141 points to a different child for each taxpayer, 3 and 5. Box 1157 is set just for C2,
  // which turns the PH18 attribute from NO into SI.
  FilaColumnas("C2", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {141, 5}, {1157, 1}}}});
  Guion guion;  // a run of several codes asks nothing
  // The codes are separated by a bar and both files come from one run, so boxes, lines or records
  // kept from C1 would show up in the file of C2.
  const ResultadoGeneracion r = Generar100("C1|C2");
  EXPECT_TRUE(r.fallidos.isEmpty());
  ASSERT_EQ(r.ficheros.size(), 2u);
  const QString uno = Fichero("11111111H0"), dos = Fichero("22222222J0");
  EXPECT_TRUE(uno.contains("<NIF_D>11111111H</NIF_D>"));
  EXPECT_TRUE(uno.contains("\t\t<Hijos PH18=\"NO\">\r\n\t\t\t<Hijo>\r\n\t\t\t\t<H_APENOM>GIL SANZ ANA</H_APENOM>\r\n"
                           "\t\t\t\t<H_NIF>33333333P</H_NIF>\r\n\t\t\t\t<H_FECHANAC>09/04/2015</H_FECHANAC>\r\n"
                           "\t\t\t\t<H_VINCULO>B</H_VINCULO>\r\n\t\t\t\t<H_DISCAPACIDAD>1</H_DISCAPACIDAD>\r\n"
                           "\t\t\t</Hijo>\r\n\t\t</Hijos>\r\n"))
      << uno.toStdString();
  EXPECT_FALSE(uno.contains("LUIS"));
  EXPECT_TRUE(dos.contains("<NIF_D>22222222J</NIF_D>"));
  EXPECT_TRUE(dos.contains("<Hijos PH18=\"SI\">"));
  EXPECT_TRUE(dos.contains("<H_NIF>44444444A</H_NIF>"));
  EXPECT_TRUE(dos.contains("<H_DISCAPACIDAD>3</H_DISCAPACIDAD>"));
  EXPECT_FALSE(dos.contains("11111111H"));
  // Both children have the surnames GIL SANZ, so the check needs the full name to tell a leftover
  // of the first file from the second child's own data.
  EXPECT_FALSE(dos.contains("GIL SANZ ANA")) << dos.toStdString();
  for (const QString& t : {uno, dos}) EXPECT_FALSE(t.contains(QRegularExpression("#\\w+#"))) << t.toStdString();
}

}  // namespace
}  // namespace vex::prueba
