/*
 * Checks the post-processing codes that turn an item's value into its final text. Most tests hand
 * a value straight to that step through a helper; others run the whole evaluation to see what
 * happens to the line and to the layout item, which the step may change.
 */
#include <gtest/gtest.h>

#include "declfiles/postproceso100.h"
#include "tests/declfiles/codigos100_prueba.h"

namespace vex::prueba {
namespace {

class PostProceso : public Codigos100 {
 protected:
  // The value v after the item's post-processing code; "<fin>" when the evaluation ends there.
  QString Aplicar(const QString& codigo, QString v, int casilla = 5, int casillaAux = 0) {
    PlantillaItem& it = Item("1;;0;;A;5;;;;;;;;2;;;K;");
    // Set after Item so one column text serves each code; the boxes given here replace its column
    // 5 and column 9.
    it.PostProceso = codigo, it.Casilla = std::int16_t(casilla), it.CasillaAux = std::int16_t(casillaAux);
    EvaluacionItem100 ev{c, pagina, 0, it, f.registros, b.casillas, b.casillasOtro, f.conyugeComputa,
                         f.plantilla, b.bloque, f.lineas, b.clavePersona, b.nifDeclarante, b.nifConyuge,
                         b.codigoTitular, PersonaFila(), f.cotizaciones, f.mesesCotizacion, f.mesesMaternidad,
                         {}, {}, false, {}, 0};
    Item100 item(ev);
    // The call rewrites v in place and runs before v is read, so the result is the processed text.
    return AplicarPostProceso100(item, v) ? v : QString("<fin>");
  }
};

TEST(PostProcesoReglas, CivilStatusAndDaysToTheEndOfTheYear) {
  for (const auto& [estado, codigo] : std::vector<std::pair<QString, QString>>{
           {"", "1"}, {"S", "1"}, {"P", "1"}, {"C", "2"}, {"V", "3"}, {"D", "4"}, {"Casado", "2"}})
    EXPECT_EQ(CodigoEstadoCivil100(estado, false), codigo) << estado.toStdString();
  EXPECT_EQ(CodigoEstadoCivil100("C", true), "1");
  // Both ends count: 31/12 gives 1, and 15/06, day 166 of 365, gives 365 - 166 + 1 = 200.
  EXPECT_EQ(DiasHastaFinEjercicio100("31/12/2022", 2022), "1");
  EXPECT_EQ(DiasHastaFinEjercicio100("01/01/2022", 2022), "365");
  EXPECT_EQ(DiasHastaFinEjercicio100("15/06/2022", 2022), "200");
}

TEST_F(PostProceso, DaysWithoutADateTakeBox2368WhenTheSecondBoxIsSet) {
  EXPECT_EQ(Aplicar("B022", "31/12/2022"), "1");
  // Box 9 acts as a switch: without it as second box, an empty date stays empty although box 2368
  // holds 120.
  Caja(9, 1), Caja(2368, 120);
  EXPECT_EQ(Aplicar("B022", "", 5, 9), "120");
  EXPECT_EQ(Aplicar("B022", "", 5, 0), "");
}

TEST_F(PostProceso, MarksFromBoxes) {
  Caja(5, 5);
  EXPECT_EQ(Aplicar("B013", ""), "X ");  // individual: any positive box
  // In the joint file the number picks the positions: 2 marks the second, 3 marks both, and 5
  // marks none.
  Persona("  ");
  EXPECT_EQ(Aplicar("B013", ""), " ");
  Caja(5, 2);
  EXPECT_EQ(Aplicar("B013", ""), " X");
  Caja(5, 3);
  EXPECT_EQ(Aplicar("B013", ""), "XX");
  EXPECT_EQ(Aplicar("B002", ""), "2");
  Caja(5, 7);
  EXPECT_EQ(Aplicar("B030", "x"), "5");
  Caja(5, 10);
  EXPECT_EQ(Aplicar("B030", "x"), "2");
  Caja(5, 0);
  EXPECT_EQ(Aplicar("B030", "x"), "x");
  EXPECT_EQ(Aplicar("B025", ""), "SI");
  Caja(5, Currency::DesdeCentimos(1250));
  EXPECT_EQ(Aplicar("B014", ""), "12,5");
}

TEST_F(PostProceso, AZeroValueOfB011LeavesThePlaceholder) {
  EXPECT_EQ(Aplicar("B011", "0"), "<fin>");
  EXPECT_EQ(Aplicar("B011", " "), "<fin>");
  EXPECT_EQ(Aplicar("B011", "7"), "7");
  // The same rule through the whole evaluation: a zero box leaves #K# in the line.
  Item("1;;0;E022;N;5;;;;;;;;1;B011;;K;");
  EXPECT_EQ(Evaluar("<K>#K#</K>"), "<K>#K#</K>");
  Caja(5, 1);
  EXPECT_EQ(Evaluar("<K>#K#</K>"), "<K>1</K>");
}

TEST_F(PostProceso, MemberFilesAreSingleAndTheirCommunityKindLeavesTheLine) {
  Persona("H1");
  EXPECT_EQ(Aplicar("B001", "C"), "1");
  Tabla(2, "MiembrosUF", "Regimen TEXT(20)");
  bd.Execute("INSERT INTO MiembrosUF VALUES ('C1', 1, 'Gananciales')");
  c.TablasCalculo[2].Seek("=", {QString("C1"), 1});
  // The member's row does hold a Regimen, so the untouched line comes from the file being a
  // member's.
  PlantillaItem& it = Item("1;;2;;A;5;Regimen;;;;;;;1;B017;;K;");
  it.PostProceso = "B017";
  EXPECT_EQ(Evaluar("<K>#K#</K>"), "<K>#K#</K>");
}

TEST_F(PostProceso, KindAndEmptinessChangesStayInTheItem) {
  Caja(5, 7);
  PlantillaItem& it = Item("1;;0;E022;N;5;;;;;;;;2;B029;;K;");
  Evaluar("<K>#K#</K>");
  // B029 changes the shared layout item itself, so the kind stays "A" after the evaluation.
  EXPECT_EQ(it.TipoValor, "A");
  PlantillaItem& otro = Item("1;;0;E022;N;5;;;;9;;;;1;B024;;K;");
  Caja(9, 1);
  Caja(5, 0);
  // B024 sets the "X" rule: the zero is kept once, and the rule is spent.
  EXPECT_EQ(Evaluar("<K>#K#</K>"), "<K>0</K>");
  EXPECT_EQ(otro.ReglaVacio, "");
  // With box 9 at zero B024 sets no rule, and the zero takes its element and line break away.
  Caja(9, 0);
  EXPECT_EQ(Evaluar("<K>#K#</K>\r\n<Y>1</Y>\r\n"), "<Y>1</Y>\r\n");
}

}  // namespace
}  // namespace vex::prueba
