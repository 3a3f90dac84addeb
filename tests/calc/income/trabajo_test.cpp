/*
 * Checks how a work-income row turns into boxes, totals and a record per recipient. Leer sends a
 * row through the reader, which spreads it over the joint column 0 and the recipient's own column;
 * the locking test calls the calculation for one column directly. When a spouse or member joins
 * the joint return, the detail goes to a scratch column, which the reader reports in marca.
 * Results pile up in the shared state from row to row, so the order of the rows matters, and
 * table-driven cases clear the matrices before each row.
 */
#include "calc/income/trabajo.h"

#include <gtest/gtest.h>

#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

class Trabajo : public BaseIngresos {
 protected:
  // Amounts, recipients and marca carry over to the next call within a test. After a row marca is
  // 0 if no scratch column was used, 4 for the spouse and 5 for the first member.
  void Leer(const FilaMemoria& f) { LeerRendimientosTrabajo(c, f, "000001", tributacion, marca); }
  // Slots count from 1 in the order in which recipients appear in that column, so the same person
  // can have slot 2 in the joint column and slot 1 in his own.
  const TrabajoDePerceptor& T(int slot, int columna) { return e.TrabajoPerceptor(slot, columna); }
};

// A job is not split between columns: both get the full 30000 and a net of 28095, after 1905 of
// social security. The 2000 of other expenses stay in the recipient's record and are not taken off
// the net here.
TEST_F(Trabajo, AJobCountsWholeInEveryColumnWithAShare) {
  Leer(FilaTrabajo({{"Contador", 7}, {"Perceptor", "D-Declarante"}, {"Ingresos", 30000}, {"SeguridadSocial", 1905},
                    {"Retencion", 4000}, {"ClasesPasivas", "0"}}));
  for (int col : {0, 1}) {
    SCOPED_TRACE(col);
    EXPECT_EQ(C(casilla::TRAB_DINERARIAS, col), Currency(30000));
    EXPECT_EQ(C(casilla::TRAB_SEGURIDAD_SOCIAL, col), Currency(1905));
    EXPECT_EQ(C(casilla::TRAB_INGRESOS, col), Currency(30000));
    EXPECT_EQ(C(casilla::TRAB_NETO_PREVIO, col), Currency(28095));
    EXPECT_EQ(C(casilla::TRAB_RDTO_NETO, col), Currency(28095));
    EXPECT_EQ(C(casilla::TRAB_RED_IRREGULAR, col), Currency(0));
    EXPECT_EQ(C(casilla::TRAB_BLOQUE, col), Currency(1));
    EXPECT_EQ(C(casilla::RET_TRABAJO, col), Currency(4000));
    EXPECT_EQ(C(casilla::TRAB_FILA_1, col), Currency(7));
    EXPECT_EQ(C(casilla::TRAB_TOTAL_DINERARIAS, col), Currency(30000));
    EXPECT_EQ(C(casilla::TRAB_GASTOS, col), Currency(1905));
    EXPECT_EQ(e.Perceptores(1, col), "D");
    EXPECT_EQ(T(1, col).OtrosGastosTrabajo, Currency(2000));
    EXPECT_EQ(T(1, col).RendimientoIntegroTrabajo, Currency(30000));
    EXPECT_EQ(T(1, col).TrabajoNeto, Currency(28095));
    EXPECT_EQ(T(1, col).RendimientoPrevioTrabajo, Currency(28095));
  }
  EXPECT_TRUE(NoCero(2).empty());  // the spouse's column has no share
  EXPECT_EQ(marca, 0);
}

// Without income the row registers no recipient, so it gets no other expenses and its union fee of
// 50 is dropped. The withholding must still survive, and it goes straight to column 0 without a
// scratch column.
TEST_F(Trabajo, WithholdingsWithoutIncomeReachBox89Only) {
  Leer(FilaTrabajo({{"Contador", 3}, {"Perceptor", "C"}, {"Retencion", 120}, {"CuotaSindical", 50}}));
  for (int col : {0, 2}) {
    const auto m = NoCero(col);
    ASSERT_EQ(m.size(), 1u) << col;
    EXPECT_EQ(m.at(89), Currency(120));
    EXPECT_TRUE(e.Perceptores(1, col).isEmpty());
    EXPECT_TRUE(T(1, col).OtrosGastosTrabajo.EsCero());
  }
  for (int col : {1, 4, 5, 7}) EXPECT_TRUE(NoCero(col).empty()) << col;
  EXPECT_EQ(marca, 0);
  // Without withholdings such a row changes nothing at all.
  Leer(FilaTrabajo({{"Perceptor", "D"}, {"CuotaSindical", 50}}));
  EXPECT_TRUE(NoCero(1).empty());
}

// A blank recipient is reported once per column and the row is then skipped whole, so not even its
// withholding of 100 is kept. The reports do not raise RespuestaError, so the calculation can go
// on.
TEST_F(Trabajo, ARowOfNobodyIsReportedInEachColumnItReaches) {
  GuionErrores guion;
  // The joint column and, with a spouse, both spouses' columns.
  guion.Informe().Informe().Informe();
  Leer(FilaTrabajo({{"Perceptor", " "}, {"Ingresos", 1000}, {"Retencion", 100}}));
  for (int col = 0; col < 8; ++col) EXPECT_TRUE(NoCero(col).empty()) << col;
  // False here means that the three scripted reports were all requested.
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(e.RespuestaError, 0);
}

TEST_F(Trabajo, SpouseAndMembersInTheJointReturnUseTheirScratchColumns) {
  // The member sits in position 3, the number of his own column, and is found by his code: the row
  // below names him as "2-Hijo".
  e.MiembrosDeclaracion(3).Codigo = "2";
  e.MiembrosDeclaracion(3).Discapacidad = 40;
  Leer(FilaTrabajo({{"Perceptor", "C"}, {"Ingresos", 1000}, {"Retencion", 10}}));
  EXPECT_EQ(marca, 4);
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 4), Currency(1000));
  EXPECT_EQ(C(casilla::TRAB_BLOQUE, 4), Currency(2));
  // The raw amounts of the spouse wait in column 4 and would be mixed with the declarant's if they
  // were written here.
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 0), Currency(0));
  EXPECT_EQ(C(casilla::TRAB_RDTO_NETO, 0), Currency(1000));  // the own column keeps the copies and the withholdings
  EXPECT_EQ(C(casilla::RET_TRABAJO, 0), Currency(10));
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 2), Currency(1000));  // the spouse's own return
  EXPECT_EQ(C(casilla::TRAB_BLOQUE, 2), Currency(1));
  EXPECT_EQ(e.Perceptores(1, 0), "C");

  // Member 2 files his own return in column 3.
  Leer(FilaTrabajo({{"Perceptor", "2-Hijo"}, {"Ingresos", 40000}, {"ClasesPasivas", "0"}}));
  EXPECT_EQ(marca, 5);
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 5), Currency(40000));
  EXPECT_EQ(C(casilla::TRAB_BLOQUE, 5), Currency(4));
  EXPECT_EQ(C(casilla::TRAB_BLOQUE, 3), Currency(1));
  EXPECT_EQ(C(casilla::TRAB_NIVEL_DISCAPACIDAD, 3), Currency(1));  // the member's degree
  // The spouse's row took slot 1 of the joint column, so the member is the second recipient there.
  EXPECT_EQ(e.DiscapacidadPerceptor(2, 0), 40);
  // 2000 of general expenses plus 3500 for the degree of 40, which the income of 40000 covers.
  EXPECT_EQ(T(1, 3).OtrosGastosTrabajo, Currency(5500));
}

TEST_F(Trabajo, CapsOfDefenceAndAssociationFees) {
  // Two rows of 250 of legal defence: the second keeps 50.
  for (int k = 0; k < 2; ++k)
    Leer(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", 10000}, {"DefensaJuridica", 250}}));
  // The rows add up to 500: 250 and then 50 fill the cap of 300, and the remaining 200 appear in
  // the regional box checked next.
  EXPECT_EQ(C(casilla::TRAB_DEFENSA_JURIDICA, 1), Currency(300));
  EXPECT_EQ(C(casilla::DED_DEFENSA_JURIDICA_ANDALUCIA, 1), Currency(200));
  EXPECT_EQ(T(1, 1).TrabajoNeto, Currency(20000 - 250 - 50));
  // The joint return caps the fees of both spouses together.
  Leer(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", 1000}, {"ColegiosProfesionales", 400}}));
  Leer(FilaTrabajo({{"Perceptor", "C"}, {"Ingresos", 1000}, {"ColegiosProfesionales", 300}}));
  // The declarant's 400 leave room for 100 of the spouse's 300, which makes 500 in the joint
  // return. The two parts lie in different columns, so the cap has to look at column 0 and column
  // 4 together.
  EXPECT_EQ(C(casilla::TRAB_COLEGIOS_PROFESIONALES, 0), Currency(400));
  EXPECT_EQ(C(casilla::TRAB_COLEGIOS_PROFESIONALES, 4), Currency(100));
  EXPECT_EQ(C(casilla::TRAB_COLEGIOS_PROFESIONALES, 2), Currency(300));  // the spouse's own return is not affected
  EXPECT_EQ(C(casilla::TRAB_COLEGIOS_PROFESIONALES, 1), Currency(400));
}

TEST_F(Trabajo, IrregularIncomeReduction) {
  // The reduction is held between zero and the income: 1500 on an income of 1000 becomes 1000, and
  // a negative income gets none.
  struct Caso {
    int ingresos, reduccion, casilla515;
  } casos[] = {{1000, 300, 300}, {1000, 1500, 1000}, {-1000, 300, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.reduccion);
    // Amounts accumulate, so each case clears the matrices and then sets up the family columns
    // again.
    InicializarMatrices(e);
    ColumnasFamilia(e);
    Leer(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", k.ingresos}, {"Reduccion", k.reduccion}}));
    EXPECT_EQ(C(casilla::TRAB_RED_IRREGULAR, 1), Currency(k.casilla515));
    EXPECT_EQ(C(casilla::TRAB_INGRESOS, 1), Currency(k.ingresos - k.casilla515));
  }
}

TEST_F(Trabajo, DisabilityIncreaseOfTheOtherExpenses) {
  // The increase is 7750 for a degree of 65, or for 40 with a move for the job, and 3500 for a
  // plain 40. It needs "0" in ClasesPasivas; with "1" the expenses stay at 2000 whatever the
  // degree.
  struct Caso {
    const char* nombre;
    int grado;
    const char* clasesPasivas;
    const char* desplaza;
    int otrosGastos, nivel;
  } casos[] = {
      {"65", 65, "0", "No", 9750, 2},
      {"40 moved for the job", 40, "0", "Sí", 9750, 2},
      {"40", 40, "0", "No", 5500, 1},
      {"40, increase not applied", 40, "1", "No", 2000, 0},
      {"65, increase left at the default", 65, "1-No aplica", "No", 2000, 0},
      {"32", 32, "0", "No", 2000, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    // Has to be set before the row is read, since the reader copies it into the recipient's
    // record, even when no increase results.
    e.DiscapacidadDeclarante = k.grado;
    Leer(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", 30000}, {"ClasesPasivas", k.clasesPasivas},
                      {"DesplazaTrabajo", k.desplaza}}));
    EXPECT_EQ(T(1, 1).OtrosGastosTrabajo, Currency(k.otrosGastos));
    EXPECT_EQ(C(casilla::TRAB_NIVEL_DISCAPACIDAD, 1), Currency(k.nivel));
    EXPECT_EQ(C(casilla::TRAB_DISCAPACIDAD, 1), Currency(k.otrosGastos - 2000));
    EXPECT_EQ(e.DiscapacidadPerceptor(1, 1), k.grado);
  }
}

// The increase cannot exceed the yield. For a degree of 40 it would be 3500, but 2000 of income
// allow 2000, which with the general 2000 makes 4000. The second row lifts the yield to 3000 and
// the box follows it.
TEST_F(Trabajo, TheIncreaseFollowsTheYieldMetSoFar) {
  e.DiscapacidadDeclarante = 40;
  Leer(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", 2000}, {"ClasesPasivas", "0"}}));
  EXPECT_EQ(C(casilla::TRAB_DISCAPACIDAD, 1), Currency(2000));
  EXPECT_EQ(T(1, 1).OtrosGastosTrabajo, Currency(4000));
  Leer(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", 1000}, {"ClasesPasivas", "0"}}));
  EXPECT_EQ(C(casilla::TRAB_DISCAPACIDAD, 1), Currency(3000));
  EXPECT_EQ(C(casilla::TRAB_RENDIMIENTO_ACUMULADO, 1), Currency(3000));
  EXPECT_EQ(T(1, 1).OtrosGastosTrabajo, Currency(4000));  // set by the first row
}

TEST_F(Trabajo, MobilityOnTheFirstRowDoublesTheOtherExpenses) {
  Leer(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", 100}, {"MovilidadGeografica", "Sí"}}));
  EXPECT_EQ(T(1, 1).OtrosGastosTrabajo, Currency(4000));
  // Here the mark arrives on the second row of the spouse: the flag is stored, but her expenses
  // were fixed at 2000 by the first row.
  Leer(FilaTrabajo({{"Perceptor", "C"}, {"Ingresos", 100}}));
  Leer(FilaTrabajo({{"Perceptor", "C"}, {"Ingresos", 100}, {"MovilidadGeografica", "Sí"}}));
  EXPECT_EQ(T(1, 2).OtrosGastosTrabajo, Currency(2000));
  EXPECT_TRUE(T(1, 2).MovilidadGeografica);
}

TEST_F(Trabajo, RowsBeyondTheFifthWarnAndKeepTheirCounters) {
  for (int k = 1; k <= 7; ++k) Leer(FilaTrabajo({{"Contador", 10 + k}, {"Perceptor", "D"}, {"Ingresos", 100}}));
  // The formula gives 11 for the first box and 15 for the fifth, the counters of the first five
  // rows in order.
  for (int b = casilla::TRAB_FILA_1; b <= casilla::TRAB_FILA_5; ++b) EXPECT_EQ(C(b, 1), Currency(b - 2119 + 11));
  EXPECT_EQ(C(casilla::CONTADOR_TRABAJO_EXCESO_1, 1), Currency(16));
  EXPECT_EQ(C(casilla::CONTADOR_TRABAJO_EXCESO_2, 1), Currency(17));
  // The limit affects the list of counters, not the money: all seven rows of 100 are added.
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 1), Currency(700));
  EXPECT_EQ(e.AvisoCalculo,
            "La AEAT no permite tener más de 5 rendimientos de trabajo diferentes por contribuyente. Debera agruparlos.");
}

TEST_F(Trabajo, PaymentsInKindAndCompanyContributions) {
  Leer(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", 1000}, {"Valoracion", 500}, {"IngresoCuenta", 95},
                    {"IngresoRepercutido", 20}, {"PlanesPensionEmpresarial", 300}, {"DecisionTrabajador", 40},
                    {"ContribucionesSeguros", 30}, {"PatrimonioProtegido", 10}, {"RentasExentas", 70},
                    {"DerechosAutor", "Sí"}, {"Retencion", 5}}));
  // Payment in kind is 500 of value plus 95 paid on account less 20 passed on to the worker, that
  // is 575.
  EXPECT_EQ(C(casilla::TRAB_ESPECIE, 1), Currency(575));
  EXPECT_EQ(C(casilla::TRAB_INGRESOS, 1), Currency(1000 + 575 + 300 + 30 + 10 + 40));
  // The 95 paid on account count as withholding together with the 5 withheld in cash.
  EXPECT_EQ(C(casilla::RET_TRABAJO, 1), Currency(100));
  EXPECT_EQ(C(casilla::TRAB_CONTRIB_PROMOTOR, 1), Currency(340));
  EXPECT_EQ(C(casilla::TRAB_MARCA_DERECHOS_AUTOR, 1), Currency(1));
  EXPECT_EQ(T(1, 1).RentasExentas, Currency(70));
  EXPECT_EQ(T(1, 1).DecisionTrabajador, Currency(40));
  // Cash plus payment in kind; the company contributions, which do enter the income box above, are
  // left out of this figure.
  EXPECT_EQ(T(1, 1).RendimientoIntegroTrabajo, Currency(1575));
}

// A row whose record is locked the first time it is read.
class FilaBloqueada : public FilaDatos {
 public:
  explicit FilaBloqueada(FilaMemoria f) : f_(std::move(f)) {}
  // The count drops before the throw, so the next attempt on the same row succeeds.
  QVariant Valor(const QString& campo) const override {
    if (bloqueos_ > 0) {
      --bloqueos_;
      throw Error(3260, "bloqueado");
    }
    return f_.Valor(campo);
  }
  // Mutable because Valor is const, and public so that a test can arm the lock again for a second
  // pass.
  mutable int bloqueos_ = 1;

 private:
  FilaMemoria f_;
};

TEST_F(Trabajo, ALockedRowIsReadAgainOrLeftForTheColumn) {
  FilaBloqueada fila(FilaTrabajo({{"Perceptor", "D"}, {"Ingresos", 1000}, {"Retencion", 10}}));
  {
    // Each script lives in its own block and is gone before the next one is created.
    GuionErrores guion;
    guion.Bloqueo("Fichero", te::Reintentar);
    CalculoRendimientosTrabajo(e, 1, fila, marca);
    EXPECT_FALSE(guion.Pendiente());
  }
  // The retry starts the row again, and it must count once: 1000, not 2000.
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 1), Currency(1000));
  EXPECT_EQ(C(casilla::RET_TRABAJO, 1), Currency(10));
  fila.bloqueos_ = 1;
  {
    GuionErrores guion;
    guion.Bloqueo("Fichero", te::Cancelado);
    CalculoRendimientosTrabajo(e, 1, fila, marca);
    EXPECT_FALSE(guion.Pendiente());
  }
  // After a cancel the column keeps what the first pass left, and RespuestaError tells the caller
  // that the row was given up.
  EXPECT_EQ(C(casilla::TRAB_DINERARIAS, 1), Currency(1000));
  EXPECT_EQ(e.RespuestaError, 1);
}

}  // namespace
}  // namespace vex::prueba
