// The pending-amounts listing of main-menu entry 13: the item table by fiscal year, the owners
// and their names, the box image and the sheets, and the report printed to PDF with the scratch
// table read while it was open.
#include <gtest/gtest.h>

#include <QLabel>

#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "results/listado_pendientes.h"
#include "tests/results/listados_base.h"

namespace vex::prueba {
namespace {

// ---- The items ----

TEST(PartidasPendientes, FiftyOneItemsWhoseYearsEndWithTheFiscalYear) {
  // The two limits are set here so that the checks on items 45 and 46 do not depend on the
  // defaults, which have their own test below.
  LeyGanancias ley;
  ley.limiteTransmisiones = 400000;
  ley.limiteVitalicias = 240000;
  // The box each category's own year leaves pending, the last of its years.
  const QSet<int> propias = {2129, 2143, 2156, 2169, 2198, 2230, 2248, 2263, 2280, 2281, 2060, 2061, 2062, 2063, 1788};
  // Two fiscal years are tried to show that the labels move with the year while the boxes and
  // their order stay the same.
  for (int ejercicio : {2022, 2025}) {
    const std::vector<PartidaPendiente> p = PartidasPendientes(ejercicio, ley);
    ASSERT_EQ(p.size(), 51u);
    int propiasVistas = 0;
    // Items of one category stand together, oldest year first. The last four characters of a label
    // are its year, and the text before them must match that of the next item until the category's
    // own year is reached.
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int ano = p[i].etiqueta.right(4).toInt();
      if (propias.contains(p[i].casilla)) {
        EXPECT_EQ(ano, ejercicio) << p[i].etiqueta.toStdString();
        ++propiasVistas;
      } else {
        // An earlier year's rest: the next item is the same category's following year.
        ASSERT_LT(i + 1, p.size());
        EXPECT_EQ(p[i + 1].etiqueta.right(4).toInt(), ano + 1) << p[i].etiqueta.toStdString();
        EXPECT_EQ(p[i + 1].etiqueta.chopped(4), p[i].etiqueta.chopped(4));
      }
    }
    EXPECT_EQ(propiasVistas, propias.size());
    // The last value is the distance from the fiscal year: item 16 with -4 reads 2018 for 2022 and
    // 2021 for 2025.
    const std::tuple<std::size_t, int, const char*, int> casos[] = {
        {0, 2136, "Importe capital inmobiliario pendiente %1", -3},
        {7, 2143, "Perdidas patrimoniales base general pendiente %1", 0},
        {16, 2188, "Plan pensión reg. general pendiente del %1", -4},
        {31, 2256, "Plan pensión patrimonio protegidos %1", -3},
        {43, 2281, "Base liquidable general negativa del %1", 0},
        {44, 2060, "Remanente coef. abatimiento declarante del %1", 0},
        {47, 2063, "Remanente rentas vitalicias conyuge del %1", 0},
        {48, 1874, "Ded. autonómicas familiares pendientes del %1", -2},
    };
    for (const auto& [i, casilla, texto, desfase] : casos) {
      EXPECT_EQ(p[i].casilla, casilla) << i;
      EXPECT_EQ(p[i].etiqueta, QString::fromUtf8(texto).arg(ejercicio + desfase)) << i;
    }
    // Box 2144 holds the owner code for the amount in box 2143. The items checked next have a
    // fixed kind of owner instead.
    EXPECT_EQ(p[7].casillaTitular, 2144);
    EXPECT_EQ(p[44].titular, TitularPendiente::Fila);
    EXPECT_EQ(p[45].titular, TitularPendiente::Conyuge);
    EXPECT_EQ(p[50].titular, TitularPendiente::Conjunta);
    EXPECT_EQ(p[45].limite, Currency(400000));
    EXPECT_EQ(p[46].limite, Currency(240000));
    // A zero limit marks an item that has none.
    EXPECT_TRUE(p[0].limite.EsCero());
  }
}

// The listing tests below run on these defaults: an amount equal to its limit is untouched and
// gives no line, so other figures here would change their expected rows.
TEST(PartidasPendientes, TheUntouchedLimitsAreTheEditionsFigures) {
  const EstadoCalculo e;
  EXPECT_EQ(e.Ley().ganancias.limiteTransmisiones, Currency(400000));
  EXPECT_EQ(e.Ley().ganancias.limiteVitalicias, Currency(240000));
}

// Codes 2 to 5 name a person and 10 the joint declaration. The other codes tried, 0, 1 and 7, fall
// back to the first child.
TEST(PartidasPendientes, TheOwnerCodeChoosesTheDeclaration) {
  const std::pair<int, const char*> casos[] = {{2, "A "}, {3, "B "}, {4, "H1"}, {5, "H2"}, {10, "  "},
                                               {0, "H1"}, {1, "H1"}, {7, "H1"}};
  for (const auto& [codigo, persona] : casos) EXPECT_EQ(PersonaTitular(codigo), persona) << codigo;
}

// ---- The listing ----

class Pendientes : public BaseListados {
 protected:
  // Entry 13 printed; the PDF's detail lines of the codes.
  QStringList Listar(const QStringList& codigos, const QStringList& mensajes = {}) {
    DocumentoPdf d;
    {
      Guion g;
      // Messages are scripted ahead of the print step because the listing shows them before it
      // opens the report.
      for (const QString& m : mensajes) g.Mensaje(m);
      Imprimir(g, "pendientes.pdf", d);
      LanzarListado(OpMenu::ImportesPendientes, calculo);
      EXPECT_FALSE(g.Pendiente());
    }
    texto = d.Compacto();
    EXPECT_EQ(FilasResultadosDeclaraciones(), 0);
    // Two views of one run are available to a test: filas holds the scratch rows and the returned
    // lines come from the PDF text.
    return LineasCon(d.texto, codigos);
  }
  QString texto;
};

TEST_F(Pendientes, AJointDeclarationNamesEachAmountsOwner) {
  Contribuyente("000010", "GARCIA", "LOPEZ", "JUAN", "11111111A", 1, "Conjunta");
  Familiar("000010", "Cónyuge", "22222222B", "SANZ", "VIDAL", "ROSA");
  // Rows follow the item table, not the order given here: 2129 is listed before 2143. Owner code 3
  // in 2144 leads to the spouse and 2 in 2131 to the declarant. Boxes 2060 and 2062 equal their
  // limits and give no line, while 2061 and 2063 are below theirs and do. The negative 2149 gives
  // none either.
  Resultado("000010", "  ",
            {{2143, Currency::DesdeCentimos(123456)}, {2144, 3},  // the spouse's general-base loss
             {2129, 500}, {2131, 2},                               // the declarant's real-estate expenses
             {2175, 75}, {2170, 4},                                // the first child's
             {2230, 60}, {2215, 9},                                // an unknown owner code: the first child
             {1787, 40},                                           // the family as a whole, under the holder
             {2060, 400000}, {2061, 300000},                       // declarant untouched, spouse's rest
             {2062, 240000}, {2063, 100},
             {2149, -5}, {2144, 3}});
  Resultado("000010", "A ", {{2143, 999}, {2144, 2}});  // an individual column of a joint taxation
  const QStringList lineas = Listar({"000010"});
  EXPECT_EQ(filas, QStringList({
                       "000010| |GARCIA LOPEZ JUAN|Importe capital inmobiliario pendiente 2022| | | | |500|0",
                       "000010| |SANZ VIDAL ROSA|Perdidas patrimoniales base general pendiente 2022| | | | |1234,56|0",
                       "000010| |HIJO 1|Rdtos. negativos capital mobiliario pendiente 2019| | | | |75|0",
                       "000010| |HIJO 1|Plan pensión discapacitados del 2022| | | | |60|0",
                       "000010| |SANZ VIDAL ROSA|Remanente coef. abatimiento conyuge del 2022| | | | |300000|0",
                       "000010| |SANZ VIDAL ROSA|Remanente rentas vitalicias conyuge del 2022| | | | |100|0",
                       "000010| |GARCIA LOPEZ JUAN|Ded. autonómicas familiares pendientes del 2021| | | | |40|0",
                   }));
  // The scratch row keeps the plain amount 1234,56; the thousands point is added in the report.
  EXPECT_EQ(lineas.at(1), "000010 SANZ VIDAL ROSA Perdidas patrimoniales base general pendiente 2022 1.234,56");
  // The code has two stored columns but is calculated once.
  EXPECT_EQ(calculados, QStringList({"000010"}));
  EXPECT_EQ(caption, "Importes Pendientes de Compensar");
  for (const char* t : {"Ejercicio 2022", "Código", "Apellidos y Nombre", "Descripción", "Importe", "Página 1 de 1",
                        "Asesores Prueba SL"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

TEST_F(Pendientes, AnIndividualDeclarationNamesItsOwnPersonWhateverTheOwnerBox) {
  Contribuyente("000020", "ALONSO", "BLANCO", "PEDRO", "33333333C", 1, "Individual");
  Familiar("000020", "Cónyuge", "44444444D", " CANO ", "DIAZ", "LUISA ");
  Resultado("000020", "  ", {{2143, 700}, {2144, 2}});  // no joint column in an individual taxation
  // Box 2060 is 1000 below its limit of 400000, so it is listed. Owner code 3 in 2157 would mean
  // the spouse, and 2061 is a spouse's item, but in column "A " both lines carry the declarant's
  // name.
  Resultado("000020", "A ", {{2060, 399000}, {2061, 5}, {2156, 10}, {2157, 3}});
  // Here the owner code 2 points at the declarant, yet the line names the spouse, whose column
  // this is. Box 2062 stands at its limit and is left out.
  Resultado("000020", "B ", {{2143, 20}, {2144, 2}, {2062, 240000}});
  Resultado("000020", "H1", {{2281, 30}, {2282, 2}});
  const QStringList lineas = Listar({"000020"});
  EXPECT_EQ(lineas, QStringList({
                        "000020 ALONSO BLANCO PEDRO Perdidas patrimoniales base ahorro pendiente 2022 10,00",
                        "000020 ALONSO BLANCO PEDRO Remanente coef. abatimiento declarante del 2022 399.000,00",
                        "000020 ALONSO BLANCO PEDRO Remanente coef. abatimiento conyuge del 2022 5,00",
                        "000020 CANO DIAZ LUISA Perdidas patrimoniales base general pendiente 2022 20,00",
                        "000020 HIJO 1 Base liquidable general negativa del 2022 30,00",
                    }))
      << texto.toStdString();
}

TEST_F(Pendientes, TheBoxImageComesBeforeItsSheetsAndAnAmountInBothIsListedTwice) {
  Contribuyente("000030", "CANO", "DIAZ", "LUIS", "55555555E", 1, "Individual");
  Resultado("000030", "A ", {{2169, 80}});
  // Pairs end at the first box number below 1.
  Hoja("000030", "A ", {{2169, 80}, {2198, 15}, {0, 0}, {2280, 99}});
  Hoja("000030", "B ", {{2198, 33}});  // another person's sheet
  // The 80 of box 2169 is in the box image and again in the sheet, and the two are not merged. Box
  // 2280 comes after the closing pair, so its 99 is not read.
  EXPECT_EQ(Listar({"000030"}),
            QStringList({"000030 CANO DIAZ LUIS Rdtos. negativos capital mobiliario pendiente 2022 80,00",
                         "000030 CANO DIAZ LUIS Rdtos. negativos capital mobiliario pendiente 2022 80,00",
                         "000030 CANO DIAZ LUIS Plan pensión reg. general pendiente del 2022 15,00"}));
}

TEST_F(Pendientes, NamesAreCutToFiftyAndAMissingSpouseIsBlank) {
  // Sixty characters of first surname fill the whole width of fifty, so nothing of the second
  // surname or the name is left in the cell.
  const QString largo = QString("ABCDEFGHIJ").repeated(6);
  Contribuyente("000040", largo, "X", "Y", "66666666F", 1, "Conjunta");
  Resultado("000040", "  ", {{2129, 10}, {2131, 2}, {2143, 20}, {2144, 3}});
  Listar({"000040"});
  ASSERT_EQ(filas.size(), 2);
  EXPECT_EQ(filas[0].section('|', 2, 2), largo.left(50));
  // Owner code 3 asks for the spouse, but no such member was added; the amount is still listed,
  // with a single blank as its name.
  EXPECT_EQ(filas[1].section('|', 2, 2), " ");
}

TEST_F(Pendientes, TaxpayersWithoutTaxationOrWhoseCalculationFailedGiveNoLine) {
  // With "." as taxation neither the joint nor the individual column is listed, although the code
  // is still calculated.
  Contribuyente("000050", "SIN", "TRIBUTACION", "ANA", "7A", 1, ".");
  Resultado("000050", "  ", {{2129, 10}, {2131, 2}});
  Resultado("000050", "A ", {{2129, 10}, {2131, 2}});
  Contribuyente("000060", "FALLA", "CALCULO", "EVA", "8B", 1, "Individual");
  Resultado("000060", "A ", {{2129, 10}});
  Contribuyente("000070", "OTRA", "APLICACION", "LUZ", "9C", 0, "Individual");
  Resultado("000070", "A ", {{2129, 10}});
  Resultado("000080", "A ", {{2129, 10}});  // not in the register
  Contribuyente("000090", "BUENA", "FILA", "IVAN", "1D", 1, "Individual");
  Resultado("000090", "A ", {{2129, 12}});
  // Code 000060 has a stored amount of 10, but its failed calculation keeps it out of the report
  // and puts it in the message.
  fallan = {"000060"};
  const QStringList lineas =
      Listar({"000050", "000060", "000070", "000080", "000090"},
             {"No se han podido calcular las declaraciones de los códigos:\n000060"});
  // Codes 000070 and 000080 are not calculated. The first is in the register and its stored row is
  // listed; the second is not and gives no line.
  EXPECT_EQ(calculados, QStringList({"000050", "000060", "000090"}));
  // 000070 is another application's taxpayer whose stored rows are still there.
  EXPECT_EQ(lineas, QStringList({"000070 OTRA APLICACION LUZ Importe capital inmobiliario pendiente 2022 10,00",
                                 "000090 BUENA FILA IVAN Importe capital inmobiliario pendiente 2022 12,00"}));
}

TEST_F(Pendientes, AFailedStepGivenUpEndsWithoutAReportAndLeavesTheTableEmpty) {
  Contribuyente("000010", "GARCIA", "LOPEZ", "JUAN", "11111111A", 1, "Individual");
  Resultado("000010", "A ", {{2129, 10}});  // its line is written before the sheets are read
  // Dropping the table makes the reading of the sheets fail after the first line has been written.
  BDTemporal.Execute("DROP TABLE OtrosResultados");
  QStringList informe;
  Guion g;
  // The error form is the one moment when the half-done state can be seen, so its labels and the
  // row count are taken while it is open. The count of 1 then shows that the later 0 comes from a
  // clean-up and not from an empty run.
  g.Formulario("PresentarError", [&](QDialog& f) {
    for (int i = 1; i < 3; ++i) informe << f.findChild<QLabel*>(QString("LbMsg_%1").arg(i))->text();
    filasResDecla = FilasResultadosDeclaraciones();
  });
  LanzarListado(OpMenu::ImportesPendientes, calculo);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(informe, QStringList({"Rutinas Impreso", "ErrorListadoCantidadesPendientes()"}));
  EXPECT_EQ(filasResDecla, 1);
  EXPECT_EQ(FilasResultadosDeclaraciones(), 0);
}

TEST_F(Pendientes, WithoutStoredResultsOnlyTheMessageIsShown) {
  // The first pass has an empty register, the second a taxpayer with no stored results; both end
  // in the same message.
  for (bool conContribuyente : {false, true}) {
    if (conContribuyente) Contribuyente("000010", "GARCIA", "LOPEZ", "JUAN", "11111111A");
    Guion g;
    g.Mensaje("No existen importes pendientes de compensar.");
    LanzarListado(OpMenu::ImportesPendientes, calculo);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(g.Vistas().at(0).titulo, "Información");
    EXPECT_EQ(g.Vistas().at(0).estilo, mb::Informacion);
  }
  // The single entry comes from the second pass, since the first had nobody to calculate.
  EXPECT_EQ(calculados, QStringList({"000010"}));
}

}  // namespace
}  // namespace vex::prueba
