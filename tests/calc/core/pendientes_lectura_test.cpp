/*
 * Checks how rows of `Importes Pendientes` are turned into entries of the year lists, boxes of the
 * columns and auxiliary sheets. One fixture hands the reader rows built in memory, where a test
 * names just the columns it cares about; the other puts rows in a detail table and runs the
 * declaration's whole table loop. A last test reads the table of the edition's own database. A
 * declarant's row goes to columns 0 and 1 and a spouse's to 0 and 2, and amounts of successive
 * rows add up. That is why tests with several cases reset the arrays and set the family columns
 * again between them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <map>

#include "calc/core/declaracion.h"
#include "calc/core/nif_numero.h"
#include "calc/core/pendientes.h"
#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "tests/calc/core/detalle.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

// The columns of `Importes Pendientes` the reader takes, with their types in the detail database.
const std::pair<const char*, const char*> kColumnas[] = {
    {"Perceptor1", "TEXT(20)"}, {"Ejercicio", "SHORT"}, {"PlanPension", "CURRENCY"},
    {"PlanPensionPromotor", "CURRENCY"}, {"PerdidasInferior", "CURRENCY"}, {"PerdidasSuperior", "CURRENCY"},
    {"BasesNegativa", "CURRENCY"}, {"PlanPensionParientes", "CURRENCY"}, {"PlanPensionMinusvalidos", "CURRENCY"},
    {"PlanPensionPatrimonioProtegido", "CURRENCY"}, {"PlanPensionDeportistas", "CURRENCY"},
    {"MobiliarioResto", "CURRENCY"}, {"PlanPensionDependencia", "CURRENCY"}, {"ValorDT9Aplicado", "CURRENCY"},
    {"ValorVitaliciasAplicado", "CURRENCY"}, {"ClausulaSueloGeneral", "TEXT(2)"},
    {"ClausulaSueloAutonomica", "TEXT(2)"}, {"DeduccionesIndebidasEstatal", "CURRENCY"},
    {"InteresesDemoraEstatal", "CURRENCY"}, {"DeduccionesIndebidasAut", "CURRENCY"},
    {"InteresesDemoraAut", "CURRENCY"}, {"FechaCalculoDemora", "TEXT(10)"}, {"IngresoDevDemora", "TEXT(10)"},
    {"FechaIngDevDemora", "TEXT(10)"}, {"ComplementariaPatrimonio", "CURRENCY"},
    {"IComplementariaPatrimonio", "TEXT(2)"}, {"ComplementariaIngreso", "CURRENCY"},
    {"ComplementariaDevolucion", "CURRENCY"}, {"JustificanteSustitutiva", "TEXT(13)"},
    {"ImporteSustitutiva", "CURRENCY"}, {"ComplementariaC107", "TEXT(2)"}, {"ComplementariaC108", "TEXT(2)"},
    {"ComplementariaC109", "TEXT(2)"}, {"ComplementariaC111", "TEXT(2)"}, {"ComplementariaC112", "TEXT(2)"},
    {"ComplementariaC113", "TEXT(2)"}, {"ComplementariaC114", "TEXT(2)"}, {"ComplementariaC115", "TEXT(2)"},
    {"ComplementariaC116", "TEXT(2)"}, {"ComplementariaC117", "TEXT(2)"}, {"ComplementariaC118", "TEXT(2)"},
    {"ComplementariaC119", "TEXT(2)"}, {"ComplementariaC120", "TEXT(2)"}, {"ComplementariaC121", "TEXT(2)"},
    {"ComplementariaC122", "TEXT(2)"}, {"DedAscendientesSeparados", "CURRENCY"},
    {"AbonoAscendientesSeparados", "CURRENCY"}, {"ObligadoDeclarar", "TEXT(2)"},
    {"RegularizacionDescendiente", "CURRENCY"}, {"RegularizacionAscendiente", "CURRENCY"},
    {"NifMinusvalidos", "TEXT(9)"}, {"HijosMaternidad2020", "SHORT"}, {"Maternidad2020", "CURRENCY"},
    {"Guarderias2020", "CURRENCY"}, {"HijosMaternidad2021", "SHORT"}, {"Maternidad2021", "CURRENCY"},
    {"Guarderias2021", "CURRENCY"},
};

using ValoresHoja = std::vector<std::pair<QString, QVariant>>;

// One stored sheet: the column's person code, class and number from Campo1 and Campo2, and the
// amounts keyed by box number.
struct HojaDeLectura {
  QString persona;
  int clase = 0, numero = 0;
  std::map<int, Currency> casillas;
};

// A free function because both fixtures need it. Sheets come in the order of storage, and the
// first null box number ends each one.
std::vector<HojaDeLectura> LeerHojas(jet::Database& temporal) {
  std::vector<HojaDeLectura> hojas;
  auto rs = temporal.OpenRecordset("SELECT * FROM OtrosResultados ORDER BY Contador", jet::dbOpenSnapshot);
  for (; !rs.Eof(); rs.MoveNext()) {
    HojaDeLectura h{rs.Field("Persona").Texto(), rs.Field("Campo1").AsInt(), rs.Field("Campo2").AsInt(), {}};
    for (int n = 1; n <= 100 && !rs.Field(QString("Casilla%1").arg(n)).EsNulo(); ++n)
      h.casillas[rs.Field(QString("Casilla%1").arg(n)).AsInt()] = rs.Field(QString("Cantidad%1").arg(n)).AsCurrency();
    hojas.push_back(h);
  }
  return hojas;
}

// Entries of a year's list in one column: "member:kind:at origin/pending".
QStringList Lista(const EstadoCalculo& e, int ejercicio, int columna) {
  QStringList l;
  const auto& m = e.PendientesEjercicio[std::size_t(ListaPendientes(e, ejercicio))];
  // Position 0 is not used, and the first entry without the "*" mark ends the list. Entries
  // therefore have to be filed without gaps, and the result shows their order too.
  for (int k = 1; k < m.Entradas() && m(k, columna).Marca == "*"; ++k) {
    const RegistroPendiente& r = m(k, columna);
    l << r.Miembro + ":" + r.Clase + ":" + r.ImporteOrigen.TextoC() + "/" + r.ImportePendiente.TextoC();
  }
  return l;
}

// Calls the reader directly with one row at a time, with no table loop in between.
class LecturaPendientes : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
    e.TiposColumna(3) = "";  // joint, declarant's and spouse's columns
  }
  // A row with every column null but the given ones.
  static FilaMemoria Fila(const ValoresHoja& valores) {
    // All known columns are put in as null first, because a column that is absent is a failure
    // that ends the row, while a null one is simply an amount not given. The values of the test
    // then replace the nulls.
    FilaMemoria f;
    for (const auto& [campo, tipo] : kColumnas) f.Poner(campo, QVariant());
    // The substitute declaration test expects this 7 back in box 1837.
    f.Poner("Contador", 7);
    for (const auto& [campo, valor] : valores) f.Poner(campo, valor);
    return f;
  }
  // The default "C" files jointly, which decides which column stores its sheets. The reader's mark
  // argument is not examined, so it is dropped here.
  void Leer(const ValoresHoja& valores, const QString& tributacion = "C") {
    int marca = 0;
    LeerImportesPendientes(c, Fila(valores), "000001", tributacion, marca);
  }
  Currency& C(int b, int col) { return e.Casillas(b, col); }
};

// The first entry joins two columns of the row, 100 of PlanPension and 50 of PlanPensionPromotor.
// The other nine amounts each get an entry of their own kind, in the reader's order and not in the
// order the test gives them.
TEST_F(LecturaPendientes, EveryKindOfAYearOfOriginKeepsItsOwnEntry) {
  Leer({{"Perceptor1", "D-Declarante"}, {"Ejercicio", 2019}, {"PlanPension", 100}, {"PlanPensionPromotor", 50},
        {"PerdidasInferior", 2}, {"PerdidasSuperior", 3}, {"BasesNegativa", 4}, {"PlanPensionParientes", 5},
        {"PlanPensionMinusvalidos", 6}, {"PlanPensionPatrimonioProtegido", 7}, {"PlanPensionDeportistas", 8},
        {"MobiliarioResto", 9}, {"PlanPensionDependencia", 10}});
  // Ten pairs of one member: the eighth, ninth and tenth do not fall together on one entry.
  const QStringList diez = {"D:PLA:150/150", "D:DP1:2/2", "D:DP2:3/3", "D:BLR:4/4", "D:PLB:5/5",
                            "D:PLM:6/6",     "D:PLP:7/7", "D:PLD:8/8", "D:MOR:9/9", "D:PLS:10/10"};
  EXPECT_EQ(Lista(e, 2019, 0), diez);
  EXPECT_EQ(Lista(e, 2019, 1), diez);
  EXPECT_TRUE(Lista(e, 2019, 2).isEmpty());  // the declarant's row is not the spouse's
  EXPECT_EQ(C(casilla::RES_GP_PENDIENTE_GANANCIAS, 0), Currency(2));
  EXPECT_EQ(C(casilla::RES_GP_PENDIENTE_GANANCIAS, 2), Currency(0));

  // Further rows of the same year: members and kinds beyond the seventh pair still apart, the
  // same member and kind added up.
  Leer({{"Perceptor1", "C-Cónyuge"}, {"Ejercicio", 2019}, {"PerdidasSuperior", 30}});
  // The declarant's second row finds her existing entries: 3 and 300 make 303, and 9 and 1 make
  // 10. The spouse's loss of the same kind is a different member, so it is appended as an eleventh
  // entry in the joint column, while it is the first in her own.
  Leer({{"Perceptor1", "D-Declarante"}, {"Ejercicio", 2019}, {"PerdidasSuperior", 300}, {"MobiliarioResto", 1}});
  QStringList conjunta = diez;
  conjunta[2] = "D:DP2:303/303";
  conjunta[8] = "D:MOR:10/10";
  conjunta << "C:DP2:30/30";
  EXPECT_EQ(Lista(e, 2019, 0), conjunta);
  EXPECT_EQ(Lista(e, 2019, 2), QStringList({"C:DP2:30/30"}));
  EXPECT_TRUE(Lista(e, 2018, 0).isEmpty());
}

// The years 2016 and 2022 lie just outside 2017 to 2021. Their losses and bases are dropped, yet
// the undue deduction of the same row is still split in halves, 500 of 1,000, and the row still
// sets the mark. The last row shows that 2017 is inside.
TEST_F(LecturaPendientes, OnlyTheFiveYearsOfOriginFileAmounts) {
  for (int ejercicio : {2016, 2022}) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    Leer({{"Perceptor1", "D"}, {"Ejercicio", ejercicio}, {"BasesNegativa", 500}, {"PerdidasInferior", 70},
          {"DeduccionesIndebidasEstatal", 1000}});
    for (int y = 2017; y <= 2021; ++y) EXPECT_TRUE(Lista(e, y, 0).isEmpty()) << ejercicio;
    EXPECT_EQ(C(casilla::RES_GP_PENDIENTE_GANANCIAS, 0), Currency(0));
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_3, 1), Currency(500)) << ejercicio;  // the rest of the row is still read
    EXPECT_EQ(C(casilla::MARCA_PENDIENTES, 1), Currency(1));
  }
  Leer({{"Perceptor1", "C"}, {"Ejercicio", 2017}, {"BasesNegativa", 500}});
  EXPECT_EQ(Lista(e, 2017, 2), QStringList({"C:BLR:500/500"}));
}

// The mark says who used the value as seen from each column: the spouse's row gives 3 in the joint
// column and 2 in her own, and nothing in the declarant's. The next row, of a child, changes the
// joint mark to 1 and brings the amount from 500 to 600.
TEST_F(LecturaPendientes, TransferValueNamesWhoUsedIt) {
  Leer({{"Perceptor1", "C-Cónyuge"}, {"Ejercicio", 2019}, {"ValorDT9Aplicado", 500}});
  EXPECT_EQ(C(casilla::MARCA_DT9, 0), Currency(3));
  EXPECT_EQ(C(casilla::MARCA_GP_SIN_SALDOS, 0), Currency(500));
  EXPECT_EQ(C(casilla::MARCA_DT9, 2), Currency(2));  // in the spouse's own column she is the declarant
  EXPECT_EQ(C(casilla::MARCA_DT9, 1), Currency(0));
  Leer({{"Perceptor1", "1-Hijo"}, {"Ejercicio", 2020}, {"ValorDT9Aplicado", 100}});
  EXPECT_EQ(C(casilla::MARCA_DT9, 0), Currency(1));
  EXPECT_EQ(C(casilla::MARCA_GP_SIN_SALDOS, 0), Currency(600));
  // The oldest year does not count.
  Leer({{"Perceptor1", "D"}, {"Ejercicio", 2017}, {"ValorDT9Aplicado", 100}});
  EXPECT_EQ(C(casilla::MARCA_GP_SIN_SALDOS, 1), Currency(0));
}

// The year decides the split of the state amount: 67 to 33 in 2005, half and half in 2012 and 85
// to 15 in 1999. For 1990 and 2023 the amount and its interest stay whole in separate boxes, and
// the regional 40 is not filed.
TEST_F(LecturaPendientes, UndueDeductionsAreSplitByTheirYear) {
  struct Caso {
    int ejercicio, indebidas, intereses;
    int c86, c1224, c87, c1225, c1222, c1223, c1226;
  } casos[] = {
      {2005, 1000, 100, 670, 330, 67, 33, 0, 0, 40},
      {2012, 1000, 100, 500, 500, 50, 50, 0, 0, 40},
      {1999, 1000, 100, 850, 150, 85, 15, 0, 0, 40},
      {1990, 1000, 100, 0, 0, 0, 0, 1000, 100, 0},
      {2023, 1000, 100, 0, 0, 0, 0, 1000, 100, 0},
      {2012, 0, 100, 0, 0, 0, 0, 0, 0, 40},  // no state share: its interest is not split either
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.ejercicio);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    // Starting from 5 shows that the amount is added and does not replace what is there: the 2005
    // case must end at 675.
    C(casilla::RES_PERDIDA_DED_3, 1) = 5;
    Leer({{"Perceptor1", "D"}, {"Ejercicio", k.ejercicio}, {"DeduccionesIndebidasEstatal", k.indebidas},
          {"InteresesDemoraEstatal", k.intereses}, {"DeduccionesIndebidasAut", 40}, {"InteresesDemoraAut", 4}});
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_3, 1), Currency(5 + k.c86));
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_AUT_1, 1), Currency(k.c1224));
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_4, 1), Currency(k.c87));
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_AUT_2, 1), Currency(k.c1225));
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_1, 1), Currency(k.c1222));
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_2, 1), Currency(k.c1223));
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_AUT_3, 1), Currency(k.c1226));
    // The regional interest in the row is 4, a tenth of the regional 40, so it is expected
    // wherever the 40 is.
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_AUT_4, 1), Currency(k.c1226 / 10));
    EXPECT_EQ(C(casilla::FECHA_CALCULO_DEMORA, 1), Currency(0));
  }
}

// Dates become numbers of the form year, month, day, so 30/06/2023 is 20230630, and both slashes
// and hyphens are accepted. The text "1" in IngresoDevDemora is stored as 2; the edition's table
// test shows "0" stored as 1. That keeps both answers apart from an empty box.
TEST_F(LecturaPendientes, LateInterestDatesOfTheHalfAndHalfYears) {
  Leer({{"Perceptor1", "D"}, {"Ejercicio", 2012}, {"DeduccionesIndebidasEstatal", 1000}, {"InteresesDemoraEstatal", 100},
        {"FechaCalculoDemora", "30/06/2023"}, {"IngresoDevDemora", "1"}, {"FechaIngDevDemora", "15-07-2023"},
        {"ClausulaSueloGeneral", "Sí"}, {"ClausulaSueloAutonomica", "Sí"}});
  EXPECT_EQ(C(casilla::FECHA_CALCULO_DEMORA, 1), Currency(20230630));
  EXPECT_EQ(C(casilla::EJERCICIO_DEMORA, 1), Currency(2012));
  EXPECT_EQ(C(casilla::DEMORA_INGRESO_DEVOLUCION, 1), Currency(2));
  EXPECT_EQ(C(casilla::FECHA_INGRESO_DEMORA, 1), Currency(20230715));
  EXPECT_EQ(C(casilla::DEMORA_MITAD_ESTATAL, 1), Currency(500));
  EXPECT_EQ(C(casilla::DEMORA_MITAD_AUTONOMICA, 1), Currency(500));
  EXPECT_EQ(C(casilla::MARCA_CLAUSULA_SUELO_ESTATAL, 1), Currency(1));
  EXPECT_EQ(C(casilla::MARCA_CLAUSULA_SUELO_AUTONOMICA, 1), Currency(0));  // no regional undue deductions
  // Without interest the dates are not looked at.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  // The text is no date, but with no interest in the row it is not read, and the deduction is
  // still halved.
  Leer({{"Perceptor1", "D"}, {"Ejercicio", 2012}, {"DeduccionesIndebidasEstatal", 1000},
        {"FechaCalculoDemora", "no es fecha"}});
  EXPECT_EQ(C(casilla::FECHA_CALCULO_DEMORA, 1), Currency(0));
  EXPECT_EQ(C(casilla::RES_PERDIDA_DED_3, 1), Currency(500));
}

TEST_F(LecturaPendientes, ComplementaryAndSubstituteDeclarations) {
  // The row has no year, and none of its columns needs one. The receipt number comes with blanks
  // around it, and the amount of -250 goes without its sign to box 2016 while box 2015 stays at
  // zero.
  Leer({{"Perceptor1", "D"}, {"ComplementariaPatrimonio", 70}, {"IComplementariaPatrimonio", "Sí"},
        {"ComplementariaIngreso", 80}, {"ComplementariaDevolucion", 90}, {"ComplementariaC107", "Sí"},
        {"ComplementariaC108", "Sí"}, {"JustificanteSustitutiva", " 1001234567890 "}, {"ImporteSustitutiva", -250},
        {"ObligadoDeclarar", "No"}});
  // Box 432 stays at zero although ComplementariaC108 is "Sí", because ComplementariaC107 is "Sí"
  // as well. In the cases below ComplementariaC122 has the same effect, while C115 and C121 leave
  // it marked.
  for (auto [b, v] : std::vector<std::pair<int, int>>{{163, 1}, {170, 70}, {441, 1}, {168, 80}, {1204, 90}, {149, 1},
                                                       {169, 1}, {3131, 90}, {432, 0}, {562, 1}, {1837, 7}, {2015, 0},
                                                       {2016, 250}, {1158, 1}})
    EXPECT_EQ(C(b, 1), Currency(v)) << b;

  struct Caso {
    ValoresHoja motivos;
    std::vector<int> marcadas;
  } casos[] = {
      {{{"ComplementariaC122", "Sí"}, {"ComplementariaC108", "Sí"}}, {2315, 169}},
      {{{"ComplementariaC108", "Sí"}, {"ComplementariaC115", "Sí"}, {"ComplementariaC121", "Sí"}}, {432, 1850, 2314, 169}},
      {{{"ComplementariaC109", "No"}}, {}},
  };
  // Each case walks through the full set of reason boxes, so a box marked by mistake fails as
  // surely as one that is missing. Box 169 goes with the first two cases; a reason answered "No"
  // marks nothing at all.
  for (const auto& k : casos) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    ValoresHoja v = k.motivos;
    v.push_back({"Perceptor1", "D"});
    Leer(v);
    for (int b : {casilla::MARCA_COMPLEMENTARIA_ESPECIAL, casilla::MARCA_COMPLEMENTARIA, casilla::COMPLEMENTARIA_C108,
                  casilla::COMPLEMENTARIA_C109, casilla::COMPLEMENTARIA_C111, casilla::COMPLEMENTARIA_C112,
                  casilla::COMPLEMENTARIA_C113, casilla::COMPLEMENTARIA_C114, casilla::COMPLEMENTARIA_C115,
                  casilla::COMPLEMENTARIA_C116, casilla::COMPLEMENTARIA_C117, casilla::COMPLEMENTARIA_C118,
                  casilla::COMPLEMENTARIA_C119, casilla::COMPLEMENTARIA_C120, casilla::COMPLEMENTARIA_C121,
                  casilla::COMPLEMENTARIA_C122})
      EXPECT_EQ(C(b, 1), Currency(std::count(k.marcadas.begin(), k.marcadas.end(), b) ? 1 : 0)) << b;
  }
}

// Each 100 counts as one month, so 300 gives 3. A full 1,200 gives 12 months and clears the two
// boxes that describe part of a year.
TEST_F(LecturaPendientes, SeparatedAscendantsGiveTheMonths) {
  Leer({{"Perceptor1", "D"}, {"DedAscendientesSeparados", 300}});
  EXPECT_EQ(C(casilla::RES_DED_ASC_SEPARADO, 1), Currency(300));
  EXPECT_EQ(C(casilla::MARCA_ASCENDIENTES_SEPARADOS, 1), Currency(1));
  EXPECT_EQ(C(casilla::MESES_ASCENDIENTES_SEPARADOS_1, 1), Currency(1));
  EXPECT_EQ(C(casilla::MESES_ASCENDIENTES_SEPARADOS_2, 1), Currency(3));
  EXPECT_EQ(C(casilla::MESES_FAMILIA, 1), Currency(3));
  EXPECT_EQ(C(casilla::MESES_FAMILIA_CONYUGE, 1), Currency(3));
  Leer({{"Perceptor1", "D"}, {"DedAscendientesSeparados", 1200}});
  EXPECT_EQ(C(casilla::MESES_ASCENDIENTES_SEPARADOS_1, 1), Currency(0));
  EXPECT_EQ(C(casilla::MESES_ASCENDIENTES_SEPARADOS_2, 1), Currency(0));
  EXPECT_EQ(C(casilla::MESES_FAMILIA, 1), Currency(12));
  Leer({{"Perceptor1", "D"}, {"DedAscendientesSeparados", 200}});
  EXPECT_EQ(C(casilla::MESES_FAMILIA, 1), Currency(12));  // only ever raised
  // Without a spouse box 2007 is left alone; an amount that is no whole number of months is 12.
  InicializarMatrices(e);
  ColumnasFamilia(e, false);
  // 150.50 is passed as a Currency because it has cents. It is not a multiple of 100, so it counts
  // as 12 months and not as one and a half.
  Leer({{"Perceptor1", "D"}, {"DedAscendientesSeparados", QVariant::fromValue(Currency::DesdeCentimos(15050))}});
  EXPECT_EQ(C(casilla::MESES_ASCENDIENTES_SEPARADOS_1, 1), Currency(0));
  EXPECT_EQ(C(casilla::MESES_ASCENDIENTES_SEPARADOS_2, 1), Currency(0));
  EXPECT_EQ(C(casilla::MESES_FAMILIA, 1), Currency(12));
  EXPECT_EQ(C(casilla::MESES_FAMILIA_CONYUGE, 1), Currency(0));
  InicializarMatrices(e);
  ColumnasFamilia(e);
  // A payment in advance alone sets the mark and its own box, but gives no months.
  Leer({{"Perceptor1", "D"}, {"AbonoAscendientesSeparados", 10}});
  EXPECT_EQ(C(casilla::RES_DED_ASC_SEPARADO_ANTICIPO, 1), Currency(10));
  EXPECT_EQ(C(casilla::MARCA_ASCENDIENTES_SEPARADOS, 1), Currency(1));
  EXPECT_EQ(C(casilla::MESES_ASCENDIENTES_SEPARADOS_1, 1), Currency(0));
}

// The first row takes the boxes of the column itself. The second finds them taken, so its 200 and
// its NIF go to a sheet of class 23, though the total boxes still show both amounts. Maternity for
// 2020 is filed with its two children; the 100 for 2021 is dropped because the row gives no
// children.
TEST_F(LecturaPendientes, ASecondRegularisationGoesToAnAuxiliarySheet) {
  Leer({{"Perceptor1", "D"}, {"RegularizacionDescendiente", 100}, {"NifMinusvalidos", "12345678Z"},
        {"HijosMaternidad2020", 2}, {"Maternidad2020", 100}, {"HijosMaternidad2021", 0}, {"Maternidad2021", 100}});
  Leer({{"Perceptor1", "D"}, {"RegularizacionAscendiente", 200}, {"NifMinusvalidos", "X1234567L"}});
  for (int col : {0, 1}) {
    EXPECT_EQ(C(casilla::PENDIENTE_REG_DESCENDIENTE, col), Currency(100));
    EXPECT_EQ(C(casilla::PENDIENTE_NIF_DESCENDIENTE, col), NifANumero("12345678Z"));
    EXPECT_EQ(C(casilla::PENDIENTE_REG_ASCENDIENTE, col), Currency(0));
    EXPECT_EQ(C(casilla::RES_DED_DESC_DISCAPACIDAD_2, col), Currency(100));
    EXPECT_EQ(C(casilla::RES_DED_ASC_DISCAPACIDAD_2, col), Currency(200));
    EXPECT_EQ(C(casilla::HOJAS_PENDIENTES, col), Currency(1));
    // The sheet's heading boxes are cleared once it is stored, so later sheets do not inherit its
    // class.
    EXPECT_EQ(C(casilla::HOJA_CLASE, col), Currency(0));
    EXPECT_EQ(C(casilla::MATERNIDAD_2020_HIJOS, col), Currency(2));
    EXPECT_EQ(C(casilla::RES_DED_MATERNIDAD_3, col), Currency(100));
    EXPECT_EQ(C(casilla::RES_DED_MATERNIDAD_5, col), Currency(0));
  }
  EXPECT_EQ(C(casilla::PENDIENTE_REG_ASCENDIENTE, 7), Currency(0));
  // Filing jointly, only the joint column's sheet is stored.
  const auto hojas = LeerHojas(c.BDTemporal);
  ASSERT_EQ(hojas.size(), 1u);
  EXPECT_EQ(hojas[0].persona, "  ");
  EXPECT_EQ(hojas[0].clase, 23);
  EXPECT_EQ(hojas[0].casillas, (std::map<int, Currency>{{1648, 200}, {1649, NifANumero("X1234567L")}}));
  // Filing individually, the declarant's column stores its own.
  Leer({{"Perceptor1", "D"}, {"RegularizacionDescendiente", 10}}, "I");
  const auto todas = LeerHojas(c.BDTemporal);
  ASSERT_EQ(todas.size(), 2u);
  EXPECT_EQ(todas[1].persona, "A ");
  EXPECT_EQ(todas[1].casillas, (std::map<int, Currency>{{1646, 10}}));
}

// A column of the wrong type is reported, once for the row, and the row's other figures are
// still filed.
TEST_F(LecturaPendientes, AColumnOfTheWrongTypeIsReportedOnce) {
  GuionErrores guion;
  QStringList visto;
  guion.Informe([&](const GuionErrores::Entrada& f) {
    // Labels 2, 3 and 4 carry the procedure, the error number and the description, which names the
    // table and the column.
    for (int i : {2, 3, 4}) visto << Etiqueta(f, i);
  });
  Leer({{"Perceptor1", "D"}, {"Ejercicio", 2019}, {"PerdidasSuperior", "mil"}, {"BasesNegativa", 300},
        {"ComplementariaIngreso", 50}});
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(visto, QStringList({"Procedimiento Calculo C_Pendientes", "13",
                                "Fichero: Importes Pendientes\nNo coinciden los tipos: PerdidasSuperior"}));
  for (int col : {0, 1}) {
    EXPECT_EQ(Lista(e, 2019, col), QStringList({"D:BLR:300/300"}));
    EXPECT_EQ(C(casilla::RES_ANTERIOR_INGRESO, col), Currency(50));
  }
}

// The three parts share the arrays, so the box of the complementary payment grows by 50 each time:
// 50, 100 and 150. That shows the rest of the row is read in all three.
TEST_F(LecturaPendientes, AYearLeftEmptyIsReportedWhereAmountsNeedIt) {
  {
    GuionErrores guion;
    QString numero;
    guion.Informe([&](const GuionErrores::Entrada& f) { numero = Etiqueta(f, 3); });
    Leer({{"Perceptor1", "D"}, {"BasesNegativa", 300}, {"DeduccionesIndebidasEstatal", 20},
          {"ComplementariaIngreso", 50}});
    // With the year null, the base and the undue deduction that depend on it are both dropped
    // after the report.
    EXPECT_EQ(numero, "94");
    for (int y = 2017; y <= 2021; ++y) EXPECT_TRUE(Lista(e, y, 1).isEmpty());
    EXPECT_EQ(C(casilla::RES_PERDIDA_DED_1, 1), Currency(0));
    EXPECT_EQ(C(casilla::RES_ANTERIOR_INGRESO, 1), Currency(50));
  }
  {
    GuionErrores guion;  // a row of a complementary declaration needs no year
    Leer({{"Perceptor1", "D"}, {"ComplementariaIngreso", 50}});
    EXPECT_EQ(C(casilla::RES_ANTERIOR_INGRESO, 1), Currency(100));
  }
  {
    GuionErrores guion;
    guion.Informe();
    // A blank text is not the same as a null year: the report is expected here even though no
    // amount of the row needs the year.
    Leer({{"Perceptor1", "D"}, {"Ejercicio", " "}, {"ComplementariaIngreso", 50}});
    EXPECT_EQ(C(casilla::RES_ANTERIOR_INGRESO, 1), Currency(150));
  }
}

// Unlike a value of the wrong type, a missing column stops the reader before anything is filed.
// The valid base of 300 reaches no list, and the mark of the joint column stays at zero.
TEST_F(LecturaPendientes, AnyOtherFailureEndsTheRow) {
  GuionErrores guion;
  QString numero;
  guion.Informe([&](const GuionErrores::Entrada& f) { numero = Etiqueta(f, 3); });
  FilaMemoria f = Fila({{"Perceptor1", "D"}, {"Ejercicio", 2019}, {"BasesNegativa", 300}});
  FilaMemoria sinColumna;
  // Builds the row again without PlanPension; setting that column to null would not do, since null
  // is an accepted value.
  for (const auto& [campo, tipo] : kColumnas)
    if (QString(campo) != "PlanPension") sinColumna.Poner(campo, f.Valor(campo));
  int marca = 0;
  LeerImportesPendientes(c, sinColumna, "000001", "C", marca);
  EXPECT_EQ(numero, "3265");
  EXPECT_TRUE(Lista(e, 2019, 0).isEmpty());
  EXPECT_EQ(C(casilla::MARCA_PENDIENTES, 0), Currency(0));
}

// The rows as the declaration's table loop hands them over.
class PendientesDeclaracion : public BaseDetalle {
 protected:
  void SetUp() override {
    BaseDetalle::SetUp();
    c.BDRenta.Execute("DROP TABLE [Importes Pendientes]");
    QString columnas = "Codigo TEXT(9), Calcular TEXT(2), Contador LONG";
    for (const auto& [campo, tipo] : kColumnas) columnas += QString(", [%1] %2").arg(campo, tipo);
    Crear("Importes Pendientes", columnas);
    InstalarPendientes(c.pasos);
    Miembro(1, "Cónyuge");
  }
  // Adds the three columns the table loop works with to those of the test. `valores` is ready SQL
  // text in the same order as `columnas`, with its own quotes.
  void Fila(const QString& codigo, const QString& calcular, int contador, const QString& columnas,
            const QString& valores) {
    Insertar("Importes Pendientes", "Codigo, Calcular, Contador, " + columnas,
             QString("'%1', '%2', %3, ").arg(codigo, calcular).arg(contador) + valores);
  }
};

// Rows 3 and 4 must stay out, one for its "No" and the other for its code; their 999 would show in
// the lists. Rows 1 and 2 test the columns: the spouse's entries are absent from column 1, and the
// declarant's 670 and 330 from column 2.
TEST_F(PendientesDeclaracion, TheTableLoopFilesTheCodesRows) {
  Fila("000001", "Sí", 1, "Perceptor1, Ejercicio, BasesNegativa, PerdidasSuperior", "'C-Cónyuge', 2019, 700, 200");
  Fila("000001", "Sí", 2, "Perceptor1, Ejercicio, DeduccionesIndebidasEstatal", "'D-Declarante', 2005, 1000");
  Fila("000001", "No", 3, "Perceptor1, Ejercicio, BasesNegativa", "'D-Declarante', 2019, 999");
  Fila("000002", "Sí", 4, "Perceptor1, Ejercicio, BasesNegativa", "'D-Declarante', 2019, 999");
  Fila("000001", "Sí", 5, "Perceptor1, RegularizacionDescendiente", "'D-Declarante', 100");
  Fila("000001", "Sí", 6, "Perceptor1, RegularizacionAscendiente, NifMinusvalidos", "'D-Declarante', 50, '12345678Z'");
  e.CalculoCorrecto = true;
  QString codigo = "000001";
  CalcularDeclaracion(c, codigo, {});
  EXPECT_TRUE(e.CalculoCorrecto);
  EXPECT_TRUE(leidos.contains("Acumular"));
  // The loss comes before the base although the row names the base first: the order is the
  // reader's.
  EXPECT_EQ(Lista(e, 2019, 0), QStringList({"C:DP2:200/200", "C:BLR:700/700"}));
  EXPECT_TRUE(Lista(e, 2019, 1).isEmpty());
  EXPECT_EQ(Lista(e, 2019, 2), QStringList({"C:DP2:200/200", "C:BLR:700/700"}));
  for (int col : {0, 1}) {
    EXPECT_EQ(e.Casillas(casilla::RES_PERDIDA_DED_3, col), Currency(670));
    EXPECT_EQ(e.Casillas(casilla::RES_PERDIDA_DED_AUT_1, col), Currency(330));
    EXPECT_EQ(e.Casillas(casilla::PENDIENTE_REG_DESCENDIENTE, col), Currency(100));
  }
  EXPECT_EQ(e.Casillas(casilla::RES_PERDIDA_DED_3, 2), Currency(0));
  EXPECT_EQ(e.Casillas(casilla::MARCA_PENDIENTES, 2), Currency(1));
  // Row 5 took the boxes of the column, so row 6 is the one that needs a sheet. Both columns read
  // it, but filing jointly stores one.
  const auto hojas = LeerHojas(c.BDTemporal);
  ASSERT_EQ(hojas.size(), 1u);
  EXPECT_EQ(hojas[0].clase, 23);
  EXPECT_EQ(hojas[0].casillas, (std::map<int, Currency>{{1648, 50}, {1649, NifANumero("12345678Z")}}));
}

// 31 February has the form of a date but does not exist. The report names the column, the date box
// stays at zero, and the amounts around it are still filed: the base of 700 and half of the
// interest, 50.
TEST_F(PendientesDeclaracion, AWrongDateIsReportedThroughTheLoop) {
  Fila("000001", "Sí", 1,
       "Perceptor1, Ejercicio, BasesNegativa, DeduccionesIndebidasEstatal, InteresesDemoraEstatal, FechaCalculoDemora",
       "'D', 2019, 700, 1000, 100, '31/02/2023'");
  GuionErrores guion;
  QString descripcion;
  guion.Informe([&](const GuionErrores::Entrada& f) { descripcion = Etiqueta(f, 4); });
  e.CalculoCorrecto = true;
  QString codigo = "000001";
  CalcularDeclaracion(c, codigo, {});
  EXPECT_TRUE(descripcion.endsWith("FechaCalculoDemora")) << descripcion.toStdString();
  EXPECT_TRUE(e.CalculoCorrecto);  // reported, and the pass goes on
  EXPECT_EQ(Lista(e, 2019, 0), QStringList({"D:BLR:700/700"}));
  EXPECT_EQ(e.Casillas(casilla::RES_PERDIDA_DED_4, 1), Currency(50));
  EXPECT_EQ(e.Casillas(casilla::FECHA_CALCULO_DEMORA, 1), Currency(0));
}

// The edition's own detail database: every column the reader takes is there.
TEST_F(LecturaPendientes, TheEditionsTableHoldsEveryColumnTheReaderTakes) {
  const QString ruta = entorno.Raiz() + "KWO23.MDB";
  ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/_KWO23.MDB"), ruta));
  jet::Database renta = ws.OpenDatabase(ruta);
  renta.Execute(
      "INSERT INTO [Importes Pendientes] (Codigo, Calcular, Perceptor1, Ejercicio, BasesNegativa, "
      "DeduccionesIndebidasEstatal, InteresesDemoraEstatal, FechaCalculoDemora, IngresoDevDemora, FechaIngDevDemora) "
      "VALUES ('000001', 'Sí', 'D', 2019, 700, 1000, 100, '30/06/2023', '0', '15/07/2023')");
  jet::Recordset rs = renta.OpenRecordset("SELECT * FROM [Importes Pendientes]", jet::dbOpenDynaset);
  GuionErrores guion;  // no report
  int marca = 0;
  // The row comes from an open recordset here, not from memory, so the types are those of the real
  // table.
  LeerImportesPendientes(c, FilaRecordset(rs), "000001", "C", marca);
  EXPECT_EQ(Lista(e, 2019, 1), QStringList({"D:BLR:700/700"}));
  EXPECT_EQ(C(casilla::FECHA_CALCULO_DEMORA, 1), Currency(20230630));
  EXPECT_EQ(C(casilla::DEMORA_INGRESO_DEVOLUCION, 1), Currency(1));
  EXPECT_EQ(C(casilla::FECHA_INGRESO_DEMORA, 1), Currency(20230715));
  // The recordset belongs to the database, so it is closed first.
  rs.Close();
  renta.Close();
}

}  // namespace
}  // namespace vex::prueba
