/*
 * Checks how an activity in direct estimation is worked out and spread over its column, its block
 * of boxes, the perceptor's slot and the records kept for each person. Most tests call the
 * calculation for one column; the one about sheets goes through the reader, which fills the joint
 * column as well and stores the sheet. Several results depend on figures left by a previous pass
 * or on the kind of pass, so the tests put those into the shared state before the call. A first
 * activity stays in the column's block and a later one passes through work column 7.
 */
#include <gtest/gtest.h>

#include "calc/income/actividades.h"
#include "calc/income/instalar.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace directas_prueba {

using namespace directa;

FilaMemoria FilaDirecta(Valores v) {
  QStringList columnas = {"Contador",         "Perceptor",        "NIF",           "PorcentajeParticipacion",
                          "Modalidad",        "RedGeneral",       "InicioActividad", "CriterioCobrosPagos",
                          "DerechosAutor",    "PagosFraccionados", "Retencion",    "RetencionesArrenda",
                          "NetoAtribucion",   "RetencionesAtribucion", "PagosFraccionadosAtri", "ImporteReduccion",
                          "Provisiones",      "IdentificacionNoResidente"};
  // The income and expense columns come from the kIngresos and kGastos lists of the calculation
  // itself, so a test can name any line in them without this list being edited.
  for (const char* c : kIngresos) columnas << c;
  for (const char* c : kGastos) columnas << c;
  return FilaCon(columnas, v);
}

// The box of the block that holds an entry of the working amounts.
int Caja(int entrada) { return 265 + entrada; }

class Directas : public BaseIngresos {
 protected:
  void SetUp() override {
    BaseIngresos::SetUp();
    // Must come before any use of Leer, which calls through c.pasos. Calcular calls the function
    // directly and does not go through these steps.
    InstalarIngresos(c.pasos);
  }
  // The row in one column at its whole share, and its sheet stored as the reader does.
  void Calcular(int columna, const FilaMemoria& fila, double proporcion = 1) {
    // Column 7 can be inspected after this call, since no sheet is stored; after Leer it is empty
    // again.
    CalculoActividadDirecta(e, fila, columna, proporcion);
  }
  void Leer(const FilaMemoria& fila) { c.pasos.LeerActividadesDirectas(c, fila, "000001", tributacion, marca); }
  const ActividadesDePerceptor& Perceptor(int columna, const char* codigo) {
    // Slots are searched from 1, so slot 0 is never a match. It serves below as something to
    // return by reference once the missing code has been reported as a failure.
    for (int s = 1; s < EstadoCalculo::kPerceptores; ++s)
      if (e.Perceptores(s, columna) == codigo) return e.ActividadesPerceptor(s, columna);
    ADD_FAILURE() << "no slot " << codigo << " in column " << columna;
    return e.ActividadesPerceptor(0, columna);
  }
};

// The rate is 5 % of income less expenses. 60000 − 10000 gives 2500, cut to 2000. With a previous
// total of 80000, above 40000, the 2000 are shared by weight: 2000 × 20000 / 80000 = 500 instead
// of 1000. At exactly 40000 the 5 % still stands, and a previous total of 600 is itself a ceiling.
// A previous total of 0 means a first pass and sets no ceiling.
TEST_F(Directas, HardToJustifyExpensesFollowThePreviousPassTotalAndTheColumnCap) {
  struct Caso {
    const char* nombre;
    int anterior;  // box 2805 of the column's person in the previous pass
    int ingresos, gastos;
    int dificil, casilla194;
  } casos[] = {
      {"first pass: 5 % capped at 2000", 0, 60000, 10000, 2000, 2000},
      {"first pass below the cap", 0, 20000, 10000, 500, 500},
      {"previous total above 40000: the cap shared out", 80000, 30000, 10000, 500, 500},
      {"previous total within reach: 5 %", 40000, 30000, 10000, 1000, 1000},
      {"never above the previous total", 600, 30000, 10000, 600, 600},
      {"no positive difference, nothing", 0, 5000, 5000, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    // The previous-pass figure is emptied and set for each case, so that no case inherits the one
    // before it.
    e.Casilla2805Persona.Vaciar();
    e.Casilla2805Persona(1) = k.anterior;
    Calcular(1, FilaDirecta({{"Perceptor", "D"}, {"Modalidad", "S-Simplificada"},
                             {"IngresosExplotacion", k.ingresos}, {"ConsumosExplotacion", k.gastos}}));
    EXPECT_EQ(C(Caja(kDificilJustificacion), 1), Currency(k.dificil));
    EXPECT_EQ(C(casilla::ACT_DIFICIL_JUSTIFICACION, 1), Currency(k.casilla194));
    // The box of positive differences is taken before the 5 % comes off: 50000 in the first case,
    // where the yield below is 48000.
    EXPECT_EQ(C(casilla::AE_DIFERENCIAS_POSITIVAS, 1), Currency(std::max(0, k.ingresos - k.gastos)));
    EXPECT_EQ(C(casilla::RES_AE_DIRECTA, 1), Currency(k.ingresos - k.gastos - k.dificil));
    EXPECT_EQ(C(casilla::ACT_GASTOS_DEDUCIBLES, 1), Currency(k.gastos + k.dificil));
  }
}

TEST_F(Directas, ASecondSimplifiedActivityFindsTheCapTakenAndGoesToASheet) {
  const auto fila = [](int contador) {
    return FilaDirecta({{"Contador", contador}, {"Perceptor", "D"}, {"Modalidad", "S"},
                        {"IngresosExplotacion", 60000}, {"ConsumosExplotacion", 10000}});
  };
  // With \"I\" the reader fills the declarant's own column 1 and the joint column 0.
  tributacion = "I";
  // Order matters: the row with counter 4 keeps the column's block and uses up the whole cap of
  // 2000, since 5 % of its 50000 is 2500. Counter 5 then finds nothing left, so its 50000 count in
  // full and the column adds up to 98000.
  Leer(fila(4));
  Leer(fila(5));
  // Column 1 is the declarant's own: first block in the column, the second on a kind-14 sheet.
  EXPECT_EQ(C(Caja(kDificilJustificacion), 1), Currency(2000));
  EXPECT_EQ(C(casilla::ACT_EPIGRAFE, 1), Currency(4));
  EXPECT_EQ(C(casilla::ACT_DIFICIL_JUSTIFICACION, 1), Currency(2000));
  EXPECT_EQ(C(casilla::HOJAS_ACTIVIDADES_DIRECTAS, 1), Currency(1));
  EXPECT_EQ(C(casilla::RES_AE_DIRECTA, 1), Currency(48000 + 50000));
  EXPECT_EQ(C(casilla::AE_DIFERENCIAS_POSITIVAS, 1), Currency(100000));
  // The joint column took both rows too: one sheet each, numbered 1 in its column (boxes 260
  // and 262 come before the counter among the pairs that are not 0).
  auto hojas = Hojas();
  int numero = 0;
  for (; !hojas.Eof(); hojas.MoveNext(), ++numero) {
    EXPECT_EQ(hojas.Field("Campo1").AsCurrency(), Currency(14));
    EXPECT_EQ(hojas.Field("Campo2").AsCurrency(), Currency(1));
    // The sheet keeps pairs of box and amount; the third pair holds the counter box, 263, and its
    // 5 shows that it was the second row that moved.
    EXPECT_EQ(hojas.Field("Casilla3").AsCurrency(), Currency(263));
    EXPECT_EQ(hojas.Field("Cantidad3").AsCurrency(), Currency(5));
  }
  EXPECT_EQ(numero, 2);
  // The work column is emptied once its sheet is stored, so the next activity starts from nothing.
  EXPECT_TRUE(NoCero(7).empty());
}

TEST_F(Directas, TheNormalFormBooksItsLinesIntoTheColumnAndItsBlock) {
  // At half share, income is (10000 + 500) / 2 = 5250. Expenses are 1000 of wages plus 500 of
  // other costs, 1500, and 150 of provisions, 1650 in all, with no 5 % for the normal form. That
  // leaves 3600, and the halved reduction of 350 brings it to 3250.
  Calcular(1, FilaDirecta({{"Contador", 9},
                           {"Perceptor", "D"},
                           {"Modalidad", "N-Normal"},
                           {"CriterioCobrosPagos", "Sí"},
                           {"InicioActividad", "Sí"},
                           {"IngresosExplotacion", 10000},
                           {"OtrosIngresos", 500},
                           {"Sueldos", 2000},
                           {"OtrosGastos", 1000},
                           {"Provisiones", 300},
                           {"ImporteReduccion", 700},
                           {"Retencion", 150},
                           {"RetencionesArrenda", 50},
                           {"PagosFraccionados", 400}}),
           0.5);
  // Withheld: half the 150 of the holder's own; the 50 he withheld from his landlord are not his.
  const std::map<int, Currency> esperadas = {
      {199, 1},     {14, 5250},   {275, 5250},   {259, 1650},  {2818, 350},  {96, 200},   {92, 75},    {1628, 3250},
      {1301, 3250}, {260, 1},     {262, 1},     {263, 9},     {264, 1},    {266, 5000}, {273, 250},
      {279, 1000},  {302, 500},   {313, 1500},  {314, 150},   {315, 1650}, {319, 3600}, {320, 350},
      {321, 3250},  {323, 75},    {777, 1}};
  // The whole column is compared, so a box filled by mistake fails as well as a wrong amount, and
  // a newly booked box has to be added to the map.
  EXPECT_EQ(NoCero(1), esperadas);
  const ActividadesDePerceptor& a = Perceptor(1, "D");
  EXPECT_EQ(a.RendimientoNetoActividad, Currency(3600));
  EXPECT_EQ(a.RendimientoActividadReducible, Currency(3600));
  EXPECT_EQ(a.RendimientoNetoPerceptor, Currency(3250));
  EXPECT_EQ(a.ReduccionIrregularPerceptor, Currency(350));
  EXPECT_EQ(a.RendimientoActividadDeduccion, Currency(3600));
  // The records are not indexed by column here: column 1 books the start of activity in record 3,
  // while a further test finds the joint column's in records 1 and 2 by holder.
  EXPECT_EQ(e.ImportesPersona(3).Importe(23), Currency(3250));
  EXPECT_EQ(e.ImportesPersona(3).Importe(13), Currency(3250));
}

TEST_F(Directas, ARowWithoutIncomeOrExpensesKeepsOnlyItsWithholdingsAndInstalments) {
  Calcular(1, FilaDirecta({{"Perceptor", "D"}, {"Modalidad", "S"}, {"Retencion", 300}, {"PagosFraccionados", 20},
                           {"ImporteReduccion", 100}}));
  // The reduction of 100 is dropped because there is no yield to take it from, and no perceptor
  // slot is taken.
  EXPECT_EQ(NoCero(1), (std::map<int, Currency>{{199, 1}, {92, 300}, {96, 20}}));
  EXPECT_TRUE(e.Perceptores(1, 1).isEmpty());
  // A participation handed to its entity still carries its withholdings there.
  Calcular(2, FilaDirecta({{"Perceptor", "C"}, {"NIF", "B1"}, {"PorcentajeParticipacion", 50},
                           {"RetencionesAtribucion", 80}, {"PagosFraccionadosAtri", 10}}));
  EXPECT_EQ(C(casilla::RES_PAGOS_FRACCIONADOS, 2), Currency(10));
  EXPECT_EQ(C(casilla::RES_RET_ATRIBUCION_3, 2), Currency(80));
  EXPECT_EQ(C(casilla::RES_RET_ACTIVIDADES, 2), Currency(0));
  EXPECT_EQ(C(casilla::RES_AE_DIRECTA, 2), Currency(0));
}

TEST_F(Directas, AParticipationOfTheFinalPassGoesToItsEntityWithItsShareOfTheReductions) {
  // Items 47 and 48 stand for the previous pass: a total of 4000 and reductions of 400. They must
  // be in place before the call, which works out the share from them.
  ImportesDePersona& p = e.ImportesPersona(1);
  p.Importe(47) = 4000;
  p.Importe(48) = 400;
  // The 99999 of income and 7777 of withholdings must appear nowhere: with a participation the
  // attributed columns replace them, in both kinds of pass.
  const FilaMemoria fila = FilaDirecta({{"Contador", 3},
                                        {"Perceptor", "D"},
                                        {"NIF", "B12345678"},
                                        {"PorcentajeParticipacion", 50},
                                        {"Modalidad", "N"},
                                        {"NetoAtribucion", 1000},
                                        {"IngresosExplotacion", 99999},
                                        {"RetencionesAtribucion", 100},
                                        {"Retencion", 7777},
                                        {"PagosFraccionadosAtri", 40}});
  Calcular(1, fila);
  EXPECT_EQ(C(casilla::RES_PAGOS_FRACCIONADOS, 1), Currency(40));
  EXPECT_EQ(C(casilla::RES_RET_ACTIVIDADES, 1), Currency(0));
  EXPECT_EQ(C(casilla::RES_AE_DIRECTA, 1), Currency(0));
  EXPECT_EQ(C(casilla::ACT_TITULAR, 1), Currency(0));
  EXPECT_EQ(C(casilla::ACT_RENDIMIENTOS_INTEGROS, 1), Currency(1000));
  EXPECT_EQ(C(casilla::ATRIB_CLASE, 1), Currency(6));
  EXPECT_EQ(C(casilla::ATRIB_ACT_0, 1), Currency(100));
  EXPECT_EQ(C(casilla::ATRIB_ACT_PARTE_REDUCCIONES, 1), Currency(100));  // 400 × 1000 / 4000
  EXPECT_EQ(C(casilla::ATRIB_ACT_NETO, 1), Currency(900));
  EXPECT_EQ(C(casilla::RES_AE_ATRIBUCION, 1), Currency(900));
  // The entity's yield still counts as the perceptor's activity, 1000, but is not offered for the
  // reduction.
  EXPECT_EQ(Perceptor(1, "D").RendimientoActividadReducible, Currency(0));
  EXPECT_EQ(Perceptor(1, "D").RendimientoNetoActividad, Currency(1000));

  // In the preliminary pass the same row is the holder's own activity.
  e.PasadaPreliminar = 1;
  // Column 2 is still clean, so the holder's own booking can be read apart from the entity's in
  // column 1.
  Calcular(2, fila);
  EXPECT_EQ(C(casilla::RES_AE_DIRECTA, 2), Currency(1000));
  EXPECT_EQ(C(casilla::RES_RET_ACTIVIDADES, 2), Currency(100));
  EXPECT_EQ(C(casilla::RES_PAGOS_FRACCIONADOS, 2), Currency(40));
  EXPECT_EQ(C(casilla::ACT_INGRESOS_LINEA_1, 2), Currency(1000));
  EXPECT_EQ(C(casilla::ATRIB_ACT_0, 2), Currency(0));
}

// The share is reductions × yield / total: 400 × 1000 / 4000 = 100. With a total of 800 this would
// give 500, so it stops at the 400 there are. When item 51 equals the reductions the proportion is
// not used: they fall whole on the yield, 1500 cut to 1000, where the proportion would give 375. A
// total of 0 gives 0 without dividing.
TEST_F(Directas, ReductionsOfThePreviousPassFallOnAParticipationByItsShareOfTheTotal) {
  struct Caso {
    const char* nombre;
    int total, reducciones, item51, neto, parte;
  } casos[] = {
      {"in proportion", 4000, 400, 0, 1000, 100},
      {"a yield above the total takes them all", 800, 400, 0, 1000, 400},
      {"never above the yield when they are the direct total", 4000, 1500, 1500, 1000, 1000},
      {"no total, no share", 0, 400, 0, 1000, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    e.ImportesPersona.Vaciar();
    e.ImportesPersona(0).Importe(47) = k.total;
    e.ImportesPersona(0).Importe(49) = k.reducciones;
    e.ImportesPersona(0).Importe(51) = k.item51;
    Calcular(0, FilaDirecta({{"Perceptor", "C"}, {"NIF", "B1"}, {"PorcentajeParticipacion", 25},
                             {"Modalidad", "N"}, {"NetoAtribucion", k.neto}}));
    EXPECT_EQ(C(casilla::ATRIB_ACT_PARTE_REDUCCIONES, 0), Currency(k.parte));
    EXPECT_EQ(C(casilla::ATRIB_ACT_NETO, 0), Currency(k.neto - k.parte));
  }
}

TEST_F(Directas, TrialPassesGatherGeneralReductionActivitiesAndDropTheirHardToJustifyExpenses) {
  const FilaMemoria fila = FilaDirecta({{"Perceptor", "D"}, {"Modalidad", "S"}, {"RedGeneral", "Sí"},
                                        {"IngresosExplotacion", 16000}, {"ConsumosExplotacion", 3000}});
  // Mode 1 keeps the 5 %: 16000 − 3000 = 13000, 5 % is 650, so expenses are 3650 and the net
  // 12350. Mode 2 leaves it out, and the two results can then be compared.
  e.ModoPrueba = 1;
  Calcular(1, fila);
  EXPECT_EQ(C(Caja(kDificilJustificacion), 1), Currency(650));
  // The first index is the trial mode, so the two trials gather their figures side by side; the 0
  // checked at the end shows that the final pass gathers none.
  EXPECT_EQ(e.IngresosPrueba(1, 1, 1), Currency(16000));
  EXPECT_EQ(e.GastosPrueba(1, 1, 1), Currency(3650));
  // The trial passes feed the perceptor's net yield too, so that the limits of other income read
  // it there as in the return.
  EXPECT_EQ(Perceptor(1, "D").RendimientoNetoPerceptor, Currency(12350));

  InicializarMatrices(e);
  ColumnasFamilia(e);
  e.ModoPrueba = 2;
  Calcular(1, fila);
  EXPECT_EQ(C(Caja(kDificilJustificacion), 1), Currency(0));
  EXPECT_EQ(C(casilla::ACT_DIFICIL_JUSTIFICACION, 1), Currency(650));  // the box keeps what the rate gave
  EXPECT_EQ(e.GastosPrueba(2, 1, 1), Currency(3000));
  EXPECT_EQ(C(casilla::RES_AE_DIRECTA, 1), Currency(13000));
  EXPECT_EQ(Perceptor(1, "D").RendimientoNetoPerceptor, Currency(13000));

  // The final pass drops them only for the perceptor the trials chose.
  for (const char* elegido : {"S", ""}) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    e.ModoPrueba = 0;
    // The slot is filled beforehand because the choice is stored by slot: D has to be found in
    // slot 1 for the \"S\" set there to apply.
    e.Perceptores(1, 1) = "D";
    e.ReduccionActividadPerceptor(1, 1) = elegido;
    Calcular(1, fila);
    EXPECT_EQ(C(casilla::RES_AE_DIRECTA, 1), Currency(QString(elegido) == "S" ? 13000 : 12350)) << elegido;
    EXPECT_EQ(Perceptor(1, "D").RendimientoNetoPerceptor, C(casilla::RES_AE_DIRECTA, 1));
    EXPECT_EQ(e.IngresosPrueba(0, 1, 1), Currency(0));
  }
}

TEST_F(Directas, StartOfActivityYieldGoesToTheHolderRecordWhateverItsSign) {
  // The spouse's activity in the joint column, with a loss.
  Calcular(0, FilaDirecta({{"Perceptor", "C"}, {"Modalidad", "N"}, {"InicioActividad", "Sí"},
                           {"IngresosExplotacion", 1000}, {"Sueldos", 1500}}));
  // A loss of 500 is booked as it is, in the spouse's record.
  EXPECT_EQ(e.ImportesPersona(2).Importe(13), Currency(-500));
  EXPECT_EQ(e.ImportesPersona(1).Importe(23), Currency(0));  // only positive yields
  Calcular(0, FilaDirecta({{"Perceptor", "D"}, {"Modalidad", "N"}, {"InicioActividad", "Sí"},
                           {"IngresosExplotacion", 1000}}));
  EXPECT_EQ(e.ImportesPersona(1).Importe(13), Currency(1000));
  EXPECT_EQ(e.ImportesPersona(1).Importe(23), Currency(1000));
  // The second own activity of the column went to the work column with the holder's code.
  EXPECT_EQ(C(casilla::ACT_TITULAR, 0), Currency(2));
  EXPECT_EQ(C(casilla::ACT_TITULAR, 7), Currency(1));
  EXPECT_EQ(C(casilla::HOJAS_ACTIVIDADES_DIRECTAS, 0), Currency(1));
  EXPECT_EQ(C(casilla::HOJA_CLASE, 0), Currency(14));
  EXPECT_EQ(C(casilla::HOJA_DESDE, 7), Currency(260));
  EXPECT_EQ(C(casilla::HOJA_HASTA, 7), Currency(778));
  // Both activities count in the column's total, −500 + 1000, wherever their blocks ended up.
  EXPECT_EQ(C(casilla::RES_AE_DIRECTA, 0), Currency(500));
}

TEST_F(Directas, AHolderWithoutCodeOrWithoutASlotIsReportedAndChangesNothing) {
  struct Caso {
    const char* nombre;
    const char* perceptor;
    int numero;
  } casos[] = {{"a holder of nobody in the joint column", " ", 5},
               {"the column's seven slots taken by others", "4", 9}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    if (k.numero == 9)
      for (int s = 1; s < EstadoCalculo::kPerceptores; ++s) e.Perceptores(s, 0) = QString::number(s + 4);
    GuionErrores guion;
    guion.Informe([&](const GuionErrores::Entrada& x) {
      EXPECT_EQ(x.rutina, "Procedimiento Act. Directas");
      EXPECT_EQ(x.numero, k.numero);
    });
    Calcular(0, FilaDirecta({{"Perceptor", k.perceptor}, {"Modalidad", "S"}, {"IngresosExplotacion", 1000},
                             {"Retencion", 10}}));
    // Needed after the call because the checks inside the handler run only if an error is
    // reported.
    EXPECT_FALSE(guion.Pendiente());
    // Box 199 is set even for a refused row. Neither the income of 1000 nor the withholding of 10
    // gets through, so the refusal has to come before any booking.
    EXPECT_EQ(NoCero(0), (std::map<int, Currency>{{199, 1}}));
  }
}

}  // namespace directas_prueba
}  // namespace vex::prueba
