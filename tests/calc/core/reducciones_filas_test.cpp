// The rows of "Reducciones Base": how each is shared among the columns and what it leaves in the
// boxes and the perceptors' contribution records, also through the pass's table loop.
#include <QFile>
#include <gtest/gtest.h>

#include "calc/core/declaracion.h"
#include "calc/core/fila.h"
#include "calc/core/nif_numero.h"
#include "calc/core/reducciones.h"
#include "editions/casillas.h"
#include "editions/edicion.h"
#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

using Valores = std::initializer_list<std::pair<const char*, QVariant>>;

// A row with every column the reader knows, null unless given.
FilaMemoria FilaRed(Valores valores) {
  FilaMemoria f;
  // Nulls go in first so that the reader finds each column it asks for. The given values then
  // replace them, which is why this loop must come before the next one.
  for (const char* c : {"Perceptor", "ImporteAnualidadHijos", "NifAnualidad", "NifOtroProgenitor",
                        "ImporteAnualidadConyuge", "IdentificacionNoResidente", "Contador", "AportacionesConyuge",
                        "AportacionesConyugePendiente", "AportacionPersonal", "AportacionPersonalEmpresa",
                        "AportacionDeportistas", "AportacionPromotor", "NifMinusvalido", "AportacionMinusvalido",
                        "AportacionPatrimonioProtegido"})
    f.Poner(c, QVariant());
  for (const auto& [c, v] : valores) f.Poner(QString::fromUtf8(c), v);
  return f;
}

// Feeds single rows to the reader without a database. Column 0 is the joint one, 1 the declarant's
// and 2 the spouse's. A row adds to the joint column and to its perceptor's own, so most tests
// check the same amounts in two columns and zero in the others.
class FilasReduccion : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
  }
  void Leer(const FilaMemoria& f) {
    // Starts at 0 for each row, so nothing passes from one row to the next through it; what adds
    // up between rows does so in e.
    int marca = 0;
    LeerReduccionesBase(c, f, "000001", "C", marca);
  }
  Currency& C(int b, int col) { return e.Casillas(b, col); }
  AportacionesDePerceptor& A(int k, int col) { return e.AportacionesPerceptor(k, col); }
};

TEST_F(FilasReduccion, ADeclarantsRowWithoutSpouseEntersTheJointAndHisColumnWhole) {
  // Changed after SetUp has laid out the columns. The other tests of this fixture keep the spouse.
  e.HayConyuge = false;
  Leer(FilaRed({{"Perceptor", "D-Declarante"}, {"Contador", 7}, {"AportacionPersonal", 1000}, {"AportacionesConyuge", 300},
             {"AportacionesConyugePendiente", 50}, {"AportacionPromotor", 20}, {"AportacionPersonalEmpresa", 40},
             {"AportacionDeportistas", 60}, {"AportacionPatrimonioProtegido", 0}}));
  // Both columns hold the full amounts: the joint one repeats the declarant's and is not a split
  // of them.
  for (int col : {0, 1}) {
    EXPECT_EQ(e.Perceptores(1, col), "D") << col;
    EXPECT_EQ(A(1, col).AportacionPersonal, Currency(1000)) << col;
    EXPECT_EQ(A(1, col).AportacionPromotor, Currency(20));
    EXPECT_EQ(A(1, col).AportacionPersonalEmpresa, Currency(40));
    EXPECT_EQ(A(1, col).AportacionDeportistas, Currency(60));
    EXPECT_TRUE(A(1, col).AportacionPatrimonioProtegido(1).EsCero());
    EXPECT_EQ(C(casilla::APORTACIONES_CONYUGE, col), Currency(300));
    EXPECT_EQ(C(casilla::APORTACIONES_CONYUGE_PENDIENTE, col), Currency(50));
  }
  for (int col : {2, 3}) {
    EXPECT_TRUE(e.Perceptores(1, col).isEmpty()) << col;
    EXPECT_TRUE(C(casilla::APORTACIONES_CONYUGE, col).EsCero());
  }
}

// Row n brings 100 × n and NIFs that contain n, so a slot shows which row filled it. Row 2 has a
// null NIF and row 3 an empty other parent's NIF; both count as missing.
TEST_F(FilasReduccion, AnnuitiesToChildrenFillFourSlotsAndLaterOnesAddToTheFourth) {
  for (int n = 1; n <= 5; ++n)
    Leer(FilaRed({{"Perceptor", "D"}, {"ImporteAnualidadHijos", 100 * n},
               {"NifAnualidad", n == 2 ? QVariant() : QVariant(QString("1234567%1Z").arg(n))},
               {"NifOtroProgenitor", n == 3 ? QString() : QString("8765432%1X").arg(n)}}));
  // The total takes in all five rows, 100 + 200 + 300 + 400 + 500, and agrees with the slots, 100
  // + 200 + 300 + 900.
  EXPECT_EQ(C(casilla::RES_ANUALIDADES_HIJOS, 0), Currency(1500));
  EXPECT_EQ(C(casilla::ANUALIDAD_1_IMPORTE, 0), Currency(100));
  EXPECT_EQ(C(casilla::ANUALIDAD_1_NIF, 0), NifANumero("12345671Z"));
  EXPECT_EQ(C(casilla::ANUALIDAD_1_NIF_OTRO_PROGENITOR, 0), NifANumero("87654321X"));
  EXPECT_TRUE(C(casilla::ANUALIDAD_1_SIN_NIF, 0).EsCero());
  EXPECT_TRUE(C(casilla::ANUALIDAD_1_SIN_NIF_OTRO_PROGENITOR, 0).EsCero());
  // The second has no NIF, the third no other parent's NIF.
  EXPECT_EQ(C(casilla::ANUALIDAD_2_IMPORTE, 0), Currency(200));
  EXPECT_TRUE(C(casilla::ANUALIDAD_2_NIF, 0).EsCero());
  // A missing NIF is marked with 1 and a missing other parent's NIF with 2, each in a box of its
  // own. The NIF box itself stays at zero.
  EXPECT_EQ(C(casilla::ANUALIDAD_2_SIN_NIF, 0), Currency(1));
  EXPECT_EQ(C(casilla::ANUALIDAD_2_NIF_OTRO_PROGENITOR, 0), NifANumero("87654322X"));
  EXPECT_EQ(C(casilla::ANUALIDAD_3_IMPORTE, 0), Currency(300));
  EXPECT_EQ(C(casilla::ANUALIDAD_3_NIF, 0), NifANumero("12345673Z"));
  EXPECT_TRUE(C(casilla::ANUALIDAD_3_NIF_OTRO_PROGENITOR, 0).EsCero());
  EXPECT_EQ(C(casilla::ANUALIDAD_3_SIN_NIF_OTRO_PROGENITOR, 0), Currency(2));
  // The fifth adds to the fourth, which keeps the fourth row's NIFs, and the pass says so once.
  EXPECT_EQ(C(casilla::ANUALIDAD_4_IMPORTE, 0), Currency(400 + 500));
  EXPECT_EQ(C(casilla::ANUALIDAD_4_NIF, 0), NifANumero("12345674Z"));
  EXPECT_EQ(C(casilla::ANUALIDAD_4_NIF_OTRO_PROGENITOR, 0), NifANumero("87654324X"));
  EXPECT_EQ(e.AvisoCalculo.count("cuatro anualidades"), 1);
  // The declarant's own column gets the same total and the spouse's gets none.
  EXPECT_EQ(C(casilla::RES_ANUALIDADES_HIJOS, 1), Currency(1500));
  EXPECT_TRUE(C(casilla::RES_ANUALIDADES_HIJOS, 2).EsCero());
}

// The first row fills record 1, and the second and third share record 2: 200 + 30 = 230. The total
// box has all three, 1,230.
TEST_F(FilasReduccion, CompensatoryPensionsKeepTwoRecordsWithTheirPayer) {
  Leer(FilaRed({{"Perceptor", "C"}, {"Contador", 11}, {"ImporteAnualidadConyuge", 1000},
             {"IdentificacionNoResidente", "X-123"}}));
  Leer(FilaRed({{"Perceptor", "C"}, {"Contador", 12}, {"ImporteAnualidadConyuge", 200}}));
  Leer(FilaRed({{"Perceptor", "C"}, {"Contador", 13}, {"ImporteAnualidadConyuge", 30},
             {"IdentificacionNoResidente", "  "}}));
  for (int col : {0, 2}) {
    EXPECT_EQ(C(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE, col), Currency(1230)) << col;
    EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_1, col), Currency(1000));
    EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_CONTADOR_1, col), Currency(11));
    // The payer counts as non-resident when the identification holds some text. The third row's
    // blanks leave the mark of record 2 at zero.
    EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_NO_RESIDENTE_1, col), Currency(1));
    EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_2, col), Currency(230));
    // Record 2 ends with the counter of the last row added to it, 13 and not 12. The annuities
    // differ here: their fourth slot keeps the NIFs of the row that opened it.
    EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_CONTADOR_2, col), Currency(13));
    EXPECT_TRUE(C(casilla::PENSION_COMPENSATORIA_NO_RESIDENTE_2, col).EsCero());
  }
  // The joint column names the spouse; her own column is always the declarant's.
  EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_PAGADOR_1, 0), Currency(2));
  EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_PAGADOR_2, 0), Currency(2));
  EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_PAGADOR_1, 2), Currency(1));
  EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_PAGADOR_2, 2), Currency(1));
  EXPECT_TRUE(C(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE, 1).EsCero());

  // A member's row names the member's digit; a row of nobody, the declarant.
  e.Casillas.PonerACero(1, 3300, 0);
  Leer(FilaRed({{"Perceptor", "3-Hijo"}, {"ImporteAnualidadConyuge", 10}}));
  EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_PAGADOR_1, 0), Currency(3));
  Leer(FilaRed({{"Perceptor", " "}, {"ImporteAnualidadConyuge", 10}}));
  EXPECT_EQ(C(casilla::PENSION_COMPENSATORIA_PAGADOR_2, 0), Currency(1));
  // Both rows of 10 reach the joint column in full, whoever they belong to.
  EXPECT_EQ(C(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE, 0), Currency(20));
  // With a spouse a row of nobody counts half in each spouse's column.
  EXPECT_EQ(C(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE, 1), Currency(5));
}

// Amounts of 0 and -5 do not use up an entry, so the second row's 700 and 900 still go into entry
// 1 and the third row's 50 and 60 into entry 2. The -5 is dropped, not netted, or entry 1 would
// show 895.
TEST_F(FilasReduccion, DisabledPersonsRowsTakeTheFirstEntryAndThenTheSecond) {
  Leer(FilaRed({{"Perceptor", "D"}, {"Contador", 21}, {"NifMinusvalido", "11111111H"}, {"AportacionMinusvalido", 0},
             {"AportacionPatrimonioProtegido", -5}, {"AportacionPersonal", 100}}));
  Leer(FilaRed({{"Perceptor", "D"}, {"Contador", 22}, {"NifMinusvalido", "22222222J"}, {"AportacionMinusvalido", 700},
             {"AportacionPatrimonioProtegido", 900}}));
  Leer(FilaRed({{"Perceptor", "D"}, {"Contador", 23}, {"NifMinusvalido", "33333333P"}, {"AportacionMinusvalido", 50},
             {"AportacionPatrimonioProtegido", 60}}));
  for (int col : {0, 1}) {
    const auto& a = A(1, col);
    // Counter and amounts are filled separately: entry 1 keeps 21 from the first row although its
    // amounts come from the row with 22.
    EXPECT_EQ(a.ContadorMinusvalido(1), 21) << col;
    EXPECT_EQ(a.ContadorMinusvalido(2), 23);
    EXPECT_EQ(a.AportacionMinusvalido(1), Currency(700));
    EXPECT_EQ(a.AportacionMinusvalido(2), Currency(50));
    EXPECT_EQ(a.AportacionPatrimonioProtegido(1), Currency(900));
    EXPECT_EQ(a.AportacionPatrimonioProtegido(2), Currency(60));
    // The contribution of the first row counts even though its disabled person's amounts do not.
    EXPECT_EQ(a.AportacionPersonal, Currency(100));
  }
}

// Half of 10.05 is 5.025, which rounds up to 5.03 in each spouse's column. The joint column keeps
// the exact 10.05, so it cannot be checked as the sum of the two.
TEST_F(FilasReduccion, ARowOfNobodyIsSharedUnlessItHasAPerceptorsOwnAmounts) {
  Leer(FilaRed({{"Perceptor", QVariant()}, {"ImporteAnualidadHijos", QVariant::fromValue(Currency::DesdeCentimos(1005))}}));
  EXPECT_EQ(C(casilla::RES_ANUALIDADES_HIJOS, 0), Currency::DesdeCentimos(1005));
  EXPECT_EQ(C(casilla::RES_ANUALIDADES_HIJOS, 1), Currency::DesdeCentimos(503));
  EXPECT_EQ(C(casilla::RES_ANUALIDADES_HIJOS, 2), Currency::DesdeCentimos(503));
  EXPECT_TRUE(C(casilla::RES_ANUALIDADES_HIJOS, 3).EsCero());
  // A shared row registers no perceptor in any column.
  for (int col = 0; col < 4; ++col) EXPECT_TRUE(e.Perceptores(1, col).isEmpty()) << col;

  // Its own contributions would have no perceptor to hold them: reported once, nothing added.
  GuionErrores guion;
  // Announces one error report, and has to come before the read that causes it. Pendiente turns
  // false once the report has been made.
  guion.Informe();
  Leer(FilaRed({{"Perceptor", " "}, {"AportacionPersonal", 500}, {"ImporteAnualidadHijos", 100}}));
  EXPECT_FALSE(guion.Pendiente());
  // Still the amount of the first row: the annuity of 100 is refused along with the contribution,
  // though it could have been shared on its own.
  EXPECT_EQ(C(casilla::RES_ANUALIDADES_HIJOS, 0), Currency::DesdeCentimos(1005));
  for (int col = 0; col < 4; ++col) EXPECT_TRUE(e.Perceptores(1, col).isEmpty()) << col;
}

// The annuity of 100 is valid, yet it is not added either, and no perceptor is registered. The
// row's values must therefore be converted before the first of them is stored.
TEST_F(FilasReduccion, AValueOfTheWrongTypeIsReportedAndTheRowAddsNothing) {
  GuionErrores guion;
  guion.Informe();
  Leer(FilaRed({{"Perceptor", "D"}, {"ImporteAnualidadHijos", 100}, {"AportacionPersonal", "mil"}}));
  EXPECT_FALSE(guion.Pendiente());
  for (int col = 0; col < 4; ++col) {
    EXPECT_TRUE(C(casilla::RES_ANUALIDADES_HIJOS, col).EsCero()) << col;
    EXPECT_TRUE(e.Perceptores(1, col).isEmpty());
  }
}

TEST_F(FilasReduccion, AnEighthPerceptorIsReportedBeforeTheColumnChanges) {
  // Fills the seven perceptor places of the joint column with names other than "D", so the
  // declarant finds neither his own place nor a free one.
  for (int k = 1; k <= 7; ++k) e.Perceptores(k, 0) = QString::number(k);
  GuionErrores guion;
  guion.Informe();
  Leer(FilaRed({{"Perceptor", "D"}, {"ImporteAnualidadHijos", 100}}));
  EXPECT_FALSE(guion.Pendiente());
  // The place is looked for before the amount is added; the other order would leave 100 in a
  // column without its perceptor.
  EXPECT_TRUE(C(casilla::RES_ANUALIDADES_HIJOS, 0).EsCero());
  // Each column is handled by itself, so the failure in the joint one does not stop the next.
  EXPECT_EQ(C(casilla::RES_ANUALIDADES_HIJOS, 1), Currency(100));  // the declarant's column has room
}

// FilaRed cannot serve here because it supplies every column. The row is put together by hand
// without NifOtroProgenitor and AportacionPersonalEmpresa, so the reader has to skip them by
// edition.
TEST(FilasReduccionEdicion, The2021EditionReadsNeitherTheNewColumnsNorKeepsSlots) {
  EstadoCalculo e(EdicionFy2021());
  Calculo c(e);
  ColumnasFamilia(e);
  FilaMemoria f;
  // The 2021 rows lack the columns the 2022 edition added.
  for (const auto& [k, v] : std::initializer_list<std::pair<const char*, QVariant>>{
           {"Perceptor", "D"}, {"ImporteAnualidadHijos", 100}, {"NifAnualidad", "12345678Z"},
           {"ImporteAnualidadConyuge", QVariant()}, {"IdentificacionNoResidente", QVariant()}, {"Contador", 1},
           {"AportacionesConyuge", QVariant()}, {"AportacionesConyugePendiente", 30}, {"AportacionPersonal", 10},
           {"AportacionDeportistas", QVariant()}, {"AportacionPromotor", 40}, {"NifMinusvalido", QVariant()},
           {"AportacionMinusvalido", QVariant()}, {"AportacionPatrimonioProtegido", QVariant()}})
    f.Poner(k, v);
  int marca = 0;
  LeerReduccionesBase(c, f, "000001", "C", marca);
  EXPECT_EQ(e.Casillas(casilla::RES_ANUALIDADES_HIJOS, 0), Currency(100));
  EXPECT_EQ(e.Casillas(casilla::APORTACIONES_CONYUGE_PENDIENTE, 0), Currency(30));
  EXPECT_EQ(e.AportacionesPerceptor(1, 0).AportacionPromotor, Currency(40));
  EXPECT_EQ(e.AportacionesPerceptor(1, 0).AportacionPersonal, Currency(10));
}

// Rows read by the pass's table loop from a detail database of the edition's schema.
class TablaReducciones : public BaseCalculo {
 protected:
  // Prepares a whole declaration pass instead of single calls to the reader. The reductions are
  // installed among the steps of c, and the step that reads the taxpayer is replaced by a short
  // one.
  void SetUp() override {
    TablasResultados();
    DetalleEdicion();
    InstalarReducciones(c.pasos);
    // Supplies what the rows need from the taxpayer: the type "C", the family columns and the
    // community. It takes HayConyuge as the pass has left it, so the columns follow the spouse's
    // presence.
    c.pasos.LeerContribuyente = [](Calculo& k, QString& trib, QString&, const QString&) {
      trib = "C";
      ColumnasFamilia(k.e, k.e.HayConyuge);
      k.e.ComunidadDeclarante = 9;
    };
    // The spouse's member row, under the key the test calculates. The test itself never sets
    // HayConyuge.
    c.BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Calcular, Parentesco) VALUES ('000001', 'Sí', 'Cónyuge')");
  }
  // The column names and the values go into the statement as they are, so the values must come
  // already quoted and in the order of the columns. Columns left out are not written by the
  // INSERT.
  void Reduccion(const char* codigo, const char* calcular, const QString& columnas, const QString& valores) {
    c.BDRenta.Execute(QString("INSERT INTO [Reducciones Base] (Codigo, Calcular, %1) VALUES ('%2', '%3', %4)")
                          .arg(columnas, codigo, calcular, valores));
  }
};

// Two of the four rows count. The 9,999 is marked "No" and the 7,777 belongs to another key;
// either would show in the annuity total, which must stay at 1,200.
TEST_F(TablaReducciones, RowsOfTheKeyThatTakePartReachEveryColumnOfTheirPerceptor) {
  Reduccion("000001", "Sí", "Perceptor, ImporteAnualidadHijos, NifAnualidad, AportacionPersonal",
            "'D-Declarante', 1200, '12345678Z', 2000");
  Reduccion("000001", "Sí", "Perceptor, ImporteAnualidadConyuge, AportacionMinusvalido, NifMinusvalido",
            "'C-Cónyuge', 600, 400, '11111111H'");
  Reduccion("000001", "No", "Perceptor, ImporteAnualidadHijos", "'D-Declarante', 9999");
  Reduccion("000002", "Sí", "Perceptor, ImporteAnualidadHijos", "'D-Declarante', 7777");
  // Set beforehand so that the ASSERT after the pass shows that nothing on the way turned it
  // false.
  e.CalculoCorrecto = true;
  QString codigo = "000001";
  CalcularDeclaracion(c, codigo, {});
  ASSERT_TRUE(e.CalculoCorrecto);

  EXPECT_EQ(e.Casillas(casilla::RES_ANUALIDADES_HIJOS, 0), Currency(1200));
  EXPECT_EQ(e.Casillas(casilla::ANUALIDAD_1_IMPORTE, 0), Currency(1200));
  EXPECT_EQ(e.Casillas(casilla::ANUALIDAD_1_NIF, 0), NifANumero("12345678Z"));
  EXPECT_EQ(e.Casillas(casilla::ANUALIDAD_1_SIN_NIF, 0), Currency());
  EXPECT_EQ(e.Casillas(casilla::ANUALIDAD_1_SIN_NIF_OTRO_PROGENITOR, 0), Currency(2));  // no other parent's NIF
  EXPECT_EQ(e.Casillas(casilla::RES_ANUALIDADES_HIJOS, 1), Currency(1200));
  EXPECT_TRUE(e.Casillas(casilla::RES_ANUALIDADES_HIJOS, 2).EsCero());
  EXPECT_EQ(e.Casillas(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE, 0), Currency(600));
  // The spouse's digit in the joint column, as with rows read one by one.
  EXPECT_EQ(e.Casillas(casilla::PENSION_COMPENSATORIA_PAGADOR_1, 0), Currency(2));
  EXPECT_EQ(e.Casillas(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE, 2), Currency(600));
  EXPECT_TRUE(e.Casillas(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE, 1).EsCero());
  // The joint column has both perceptors, each spouse's column its own.
  EXPECT_EQ(e.Perceptores(1, 0), "D");
  EXPECT_EQ(e.AportacionesPerceptor(1, 0).AportacionPersonal, Currency(2000));
  // A perceptor's place depends on the column: the spouse is second in the joint one, after the
  // declarant, and first in her own. Code must look the place up in each column and not carry the
  // index over.
  EXPECT_EQ(e.Perceptores(2, 0), "C");
  EXPECT_EQ(e.AportacionesPerceptor(2, 0).AportacionMinusvalido(1), Currency(400));
  // The row was inserted without a Contador, so the number comes from the table and the test asks
  // only that there is one.
  EXPECT_GT(e.AportacionesPerceptor(2, 0).ContadorMinusvalido(1), 0);
  EXPECT_EQ(e.Perceptores(1, 2), "C");
  EXPECT_EQ(e.AportacionesPerceptor(1, 2).AportacionMinusvalido(1), Currency(400));
  EXPECT_EQ(e.Perceptores(1, 1), "D");
  // The spouse's row leaves no second perceptor in the declarant's column.
  EXPECT_TRUE(e.Perceptores(2, 1).isEmpty());
}

}  // namespace
}  // namespace vex::prueba
