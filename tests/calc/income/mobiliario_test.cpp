/*
 * Checks how a row of capital income is turned into amounts in the numbered boxes of a column.
 * Some tests go through the reader, which picks the columns and shares from the owners, and others
 * call the calculator or the wealth valuation directly on column 1. Boxes add up from one row to
 * the next, so several expected values include earlier rows of the same test. A test that needs
 * empty boxes calls InicializarMatrices and then ColumnasFamilia before its next row.
 */
#include "calc/income/mobiliario.h"

#include <gtest/gtest.h>

#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"

namespace vex::prueba {
namespace {

class Mobiliario : public BaseIngresos {
 protected:
  // The reader also changes marca, which the tests read afterwards to see which scratch column was
  // used; 0 means none.
  void Leer(const FilaMemoria& f) { LeerCapitalMobiliario(c, f, "000001", tributacion, marca); }
  // Straight into the declarant's individual column at share 1.
  void Calcular(const FilaMemoria& f, double proporcion = 1) { CalculoCapitalMobiliario(e, 1, proporcion, f, 1, "D"); }
};

TEST_F(Mobiliario, RowOfBothSpousesIsSharedHalfAndHalf) {
  Leer(FilaMobiliario({{"ClaseActivoRenta", "1-Cuentas"}, {"Perceptor1", "D"}, {"Perceptor2", "C"},
                       {"IngresosIntegros", 1000}, {"Retencion", 190}}));
  // The joint column: half in column 0, half in the spouse's scratch column 4.
  EXPECT_EQ(C(casilla::CM_INTERESES, 0), Currency(500));
  EXPECT_EQ(C(casilla::CM_INTERESES, 4), Currency(500));
  // The block mark differs between the two halves: 2 in the joint column, 3 in the spouse's
  // scratch column.
  EXPECT_EQ(C(casilla::MARCA_BLOQUE_CM_AHORRO, 0), Currency(2));
  EXPECT_EQ(C(casilla::MARCA_BLOQUE_CM_AHORRO, 4), Currency(3));
  EXPECT_EQ(C(casilla::RES_CMA_NETO, 0), Currency(1000));  // the net yields and withholdings of both stay in column 0
  EXPECT_EQ(C(casilla::RET_CAPITAL, 0), Currency(190));
  EXPECT_EQ(marca, 4);
  // Each spouse's own return at share 0.5.
  for (int col : {1, 2}) {
    EXPECT_EQ(C(casilla::CM_INTERESES, col), Currency(500)) << col;
    // Half of the 190 withheld. The joint column above holds the whole 190, because both halves
    // are added there.
    EXPECT_EQ(C(casilla::CM_RETENCIONES, col), Currency(95)) << col;
    EXPECT_EQ(C(casilla::RES_CMA_NETO, col), Currency(500)) << col;
  }
  EXPECT_TRUE(NoCero(3).empty());
}

TEST_F(Mobiliario, RoutingOfTheJointReturn) {
  struct Caso {
    const char *p1, *p2, *tributacion;
    bool conyuge;
    int columna, marca;
  } casos[] = {
      {"C", ".", "C", true, 4, 4},  {".", "C", " ", true, 4, 4}, {"D", ".", "C", true, 0, 0},
      {"1", ".", "C", true, 5, 5},  {"3", ".", "C", true, 6, 6}, {"C", ".", "I", true, 0, 0},
      {".", ".", "C", false, 0, 0}, {"5", ".", "C", false, 0, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.p1) + k.p2 + k.tributacion);
    // The boxes are emptied before the family columns are set up again; without this the 100 of
    // one case would still be there in the next.
    InicializarMatrices(e);
    ColumnasFamilia(e, k.conyuge);
    // A case that uses no scratch column expects 0, so the value left by the previous case must
    // go.
    marca = 0;
    tributacion = k.tributacion;
    Leer(FilaMobiliario({{"ClaseActivoRenta", "F"}, {"Perceptor1", k.p1}, {"Perceptor2", k.p2},
                         {"IngresosIntegros", 100}}));
    // Exactly one of the four columns may hold the dividend, so a row counted twice fails as well.
    for (int col : {0, 4, 5, 6}) EXPECT_EQ(C(casilla::CM_DIVIDENDOS, col), Currency(col == k.columna ? 100 : 0)) << col;
    // Whichever column takes the gross amount, the net yield is gathered in column 0.
    EXPECT_EQ(C(casilla::RES_CMA_NETO, 0), Currency(100));
    EXPECT_EQ(marca, k.marca);
  }
}

// A spouse's row would normally go to scratch column 4, but one with an entity's NIF is kept in
// column 0 and leaves marca at 0. The 50 % participation is applied on the way: 1000 of income
// becomes 500 and 100 withheld becomes 50.
TEST_F(Mobiliario, AnEntityRowStaysInTheJointColumn) {
  Leer(FilaMobiliario({{"ClaseActivoRenta", "1"}, {"Perceptor1", "C"}, {"NIF", "b12345678"},
                       {"PorcentajeParticipacion", 50}, {"IngresosIntegros", 1000}, {"Retencion", 100}}));
  EXPECT_EQ(marca, 0);
  EXPECT_TRUE(NoCero(4).empty());
  EXPECT_EQ(C(casilla::CM_INTERESES, 0), Currency(0));  // the entity block takes the amounts
  EXPECT_EQ(C(casilla::ATRIB_CM_5, 0), Currency(500));
  EXPECT_EQ(C(casilla::RES_CMA_ATRIBUCION, 0), Currency(500));
  EXPECT_EQ(C(casilla::ATRIB_CM_0, 0), Currency(50));
  EXPECT_EQ(C(casilla::RES_RET_ATRIBUCION, 0), Currency(50));
  EXPECT_EQ(C(casilla::ATRIB_PORCENTAJE, 0), Currency(50));
  EXPECT_EQ(C(casilla::ATRIB_CLASE, 0), Currency(4));
  EXPECT_EQ(C(casilla::ATRIB_PERCEPTOR, 0), Currency(3));
  // The NIF is stored in capitals although the row has a small b.
  EXPECT_EQ(e.EntidadesAtribucion(1, 0).Nif, "B12345678");
  EXPECT_EQ(e.ActividadesPerceptor(1, 0).RendimientoNetoPerceptor, Currency(500));
}

TEST_F(Mobiliario, ParticipationAndEntityRules) {
  // 50 % without an entity: halved through the class boxes.
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "1"}, {"PorcentajeParticipacion", 50}, {"IngresosIntegros", 1000},
                           {"Retencion", 100}, {"GastosAdministracion", 10}}));
  EXPECT_EQ(C(casilla::CM_INTERESES, 1), Currency(500));
  EXPECT_EQ(C(casilla::CM_RETENCIONES, 1), Currency(50));
  EXPECT_EQ(C(casilla::CM_GASTOS_CUENTAS, 1), Currency(5));
  // The total of expenses grows with the class box, and the net yield is 500 - 5 = 495.
  EXPECT_EQ(C(casilla::CM_GASTOS, 1), Currency(5));
  EXPECT_EQ(C(casilla::RES_CMA_NETO, 1), Currency(495));
  EXPECT_EQ(C(casilla::CM_NETO, 1), Currency(495));
  // An entity row without income: the class and total boxes, not the class's withholding box.
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "4"}, {"NIF", "B1"}, {"PorcentajeParticipacion", 50},
                           {"Retencion", 80}, {"GastosAdministracion", 20}}));
  EXPECT_EQ(C(casilla::CM_RET_TRANSMISION_ACTIVOS, 1), Currency(0));
  EXPECT_EQ(C(casilla::CM_GASTOS_TRANSMISION_ACTIVOS, 1), Currency(0));
  // The column was not emptied after the first row, so its 50 is still here; the entity row adds
  // half of its 80. The expenses below work the same way: 5 plus half of 20.
  EXPECT_EQ(C(casilla::RET_CAPITAL, 1), Currency(50 + 40));
  EXPECT_EQ(C(casilla::CM_GASTOS, 1), Currency(15));
  // Without income the entity is not registered, even though the row has a NIF.
  EXPECT_TRUE(e.EntidadesAtribucion(1, 1).Persona.isEmpty());
}

TEST_F(Mobiliario, ClassesAndTheirBoxes) {
  Calcular(FilaMobiliario({{"Contador", 9}, {"ClaseActivoRenta", "7"}, {"IngresosIntegros", 300},
                           {"ClaseActivoPatrimonio", "E"}, {"Saldo3112", 5000}}));
  // The whole column is compared, so a row of class 7 fills just these two boxes: its income and
  // its Contador. The wealth class E with a balance of 5000 adds nothing here, while the same
  // class does fill boxes in WealthValues.
  EXPECT_EQ(NoCero(1), (std::map<int, Currency>{{189, 300}, {491, 9}}));
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "1"}, {"IngresosIntegros", 300}, {"RdtoEspecie", 100},
                           {"Retencion", 10}, {"RetencionEspecie", 5}}));
  // For class 1 the income in kind counts too, 300 + 100, and so does its withholding, 10 + 5.
  EXPECT_EQ(C(casilla::CM_INTERESES, 1), Currency(400));
  EXPECT_EQ(C(casilla::CM_RETENCIONES, 1), Currency(15));
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "3"}, {"IngresosIntegros", 300}, {"RdtoEspecie", 100}}));
  // Class 3 leaves the 100 in kind out, so the total below grows only from 400 to 700.
  EXPECT_EQ(C(casilla::CM_LETRAS_TESORO, 1), Currency(300));
  EXPECT_EQ(C(casilla::CM_INGRESOS, 1), Currency(700));
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "A"}, {"IngresosIntegros", 50}, {"Retencion", 5},
                           {"RetencionNoPracticada", 4}}));
  EXPECT_EQ(C(casilla::RES_RET_BONIFICADAS, 1), Currency(4));
  // The withholding made and the one not made are added: 5 + 4.
  EXPECT_EQ(C(casilla::CM_RET_BONIFICADOS_TOTAL, 1), Currency(9));
  // General group: expenses and reduction, the block code and the copyright flag.
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "5"}, {"IngresosIntegros", 1000}, {"GastosAdministracion", 100},
                           {"OtrosGastos", 50}, {"ImporteReduccion", 200}, {"DerechosAutor", "Sí"},
                           {"Retencion", 19}}));
  EXPECT_EQ(C(casilla::CM_OTROS_GENERAL, 1), Currency(1000));
  // The class box takes both kinds of expense, 100 + 50, while the group total below holds only
  // the 50 of OtrosGastos.
  EXPECT_EQ(C(casilla::CM_GASTOS_OTROS_GENERAL, 1), Currency(150));
  EXPECT_EQ(C(casilla::CM_RED_OTROS_GENERAL, 1), Currency(200));
  EXPECT_EQ(C(casilla::MARCA_CM_OTROS_GENERAL, 1), Currency(1));
  EXPECT_EQ(C(casilla::CM_GASTOS_GENERAL, 1), Currency(50));
  EXPECT_EQ(C(casilla::CM_REDUCCIONES_GENERAL, 1), Currency(200));
  EXPECT_EQ(C(casilla::MARCA_DERECHOS_AUTOR, 1), Currency(1));
  EXPECT_EQ(C(casilla::MARCA_BLOQUE_CM_GENERAL, 1), Currency(2));
  // This net yield takes off all the expenses, 1000 - 150, but not the reduction. The group boxes
  // below follow another path: 1000 - 50 = 950, and 950 - 200 = 750 once reduced.
  EXPECT_EQ(C(casilla::RES_CM_NETO, 1), Currency(850));
  EXPECT_EQ(C(casilla::RENTA_GENERAL_POSITIVA, 1), Currency(850));
  EXPECT_EQ(C(casilla::CM_GENERAL_INGRESOS, 1), Currency(1000));
  EXPECT_EQ(C(casilla::CM_GENERAL_NETO, 1), Currency(950));
  EXPECT_EQ(C(casilla::CM_GENERAL_NETO_REDUCIDO, 1), Currency(750));
  EXPECT_EQ(C(casilla::RES_CM_GASTOS_REDUCCIONES, 1), Currency(250));
  // Sum of the four rows read since the boxes were emptied. The reduction of 200 is kept apart in
  // its own field and not taken off here.
  EXPECT_EQ(e.ActividadesPerceptor(1, 1).RendimientoNetoPerceptor, Currency(400 + 300 + 50 + 850));
  EXPECT_EQ(e.ActividadesPerceptor(1, 1).ReduccionIrregularPerceptor, Currency(200));
}

// Both rows feed a single savings item. The net yield is -300 + 200 = -100 and the item holds 100,
// so a loss appears there as a positive amount. The box for positive yields counts only the 200.
TEST_F(Mobiliario, SavingsItemsCarryTheNetYieldWithTheOppositeSign) {
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "4"}, {"IngresosIntegros", -300}}));
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "F"}, {"IngresosIntegros", 200}}));
  EXPECT_EQ(C(casilla::CM_AHORRO_POSITIVO, 1), Currency(200));
  EXPECT_EQ(C(casilla::RES_CMA_NETO, 1), Currency(-100));
  EXPECT_EQ(e.PartidasColumna(1, 1).Importe, Currency(100));
  EXPECT_EQ(e.PartidasColumna(1, 1).Clase, "M");
  EXPECT_EQ(e.PartidasColumna(1, 1).Codigo, "D");
}

// The 500 of income leaves no trace in any box, but the wealth value is still worked out. For a
// birth year of 1952 the bare owner keeps 81 % of 10000, which is what remains after the 19 %
// given to the usufruct in WealthValues.
TEST_F(Mobiliario, BareOwnershipHasNoIncome) {
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "F"}, {"Titular", "N-Nuda"}, {"IngresosIntegros", 500},
                           {"ClaseActivoPatrimonio", "G1"}, {"ValorNominal", 10000}, {"AñoNacimiento", 1952}}));
  EXPECT_EQ(NoCero(1), (std::map<int, Currency>{{207, 8100}, {218, 8100}}));
}

// The reduction applies only to the part of the current amount that fits under 400000 together
// with the earlier ones. With 300000 before and 200000 now, 100000 fits, which is half, so 1000
// becomes 500. With 450000 before nothing fits and the reduction is 0. With 100000 and 100000
// everything fits and the 1000 stays whole.
TEST_F(Mobiliario, TransitionalReductionOfInsurance) {
  struct Caso {
    int anterior, actual, reduccion;
    Currency casilla109, actualRegistrado;
  } casos[] = {{300000, 200000, 1000, 500, 100000}, {450000, 10000, 1000, 0, 0}, {100000, 100000, 1000, 1000, 100000}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.anterior);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    Calcular(FilaMobiliario({{"ClaseActivoRenta", "8"}, {"Perceptor1", "D"}, {"IngresosIntegros", 5000},
                             {"ReduccionSeguro", k.reduccion}, {"ImporteDT4Anterior", k.anterior},
                             {"ImporteDT4Actual", k.actual}}));
    EXPECT_EQ(C(casilla::CM_REDUCCIONES_AHORRO, 1), k.casilla109);
    EXPECT_EQ(C(casilla::CM_CLAVE_BLOQUE, 1), Currency(2));
    // The earlier amount is recorded up to the limit, so 450000 appears as 400000.
    EXPECT_EQ(C(casilla::CM_SEGUROS_ANTERIOR, 1), Currency(std::min(k.anterior, 400000)));
    EXPECT_EQ(C(casilla::CM_SEGUROS_ACTUAL, 1), k.actualRegistrado);
    EXPECT_EQ(C(casilla::RES_CMA_NETO, 1), Currency(5000) - k.casilla109);
  }
  // A larger reduction than the income leaves a negative yield.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  // The row gives no amounts for the limit, and the reduction is then applied in full: 100 - 300 =
  // -200.
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "8"}, {"IngresosIntegros", 100}, {"ReduccionSeguro", 300}}));
  EXPECT_EQ(C(casilla::RES_CMA_NETO, 1), Currency(-200));
  EXPECT_EQ(C(casilla::CM_NETO_REDUCIDO, 1), Currency(-200));
}

TEST_F(Mobiliario, ContractsOfAnotherKeyShareTheSecondBlock) {
  // The three contracts have equal amounts and differ only in their owners, so any difference
  // between the blocks comes from the key.
  const auto seguro = [&](const char* p1, const char* p2) {
    Leer(FilaMobiliario({{"ClaseActivoRenta", "8"}, {"Perceptor1", p1}, {"Perceptor2", p2},
                         {"IngresosIntegros", 100}, {"ReduccionSeguro", 10}, {"ImporteDT4Anterior", 1000},
                         {"ImporteDT4Actual", 2000}}));
  };
  tributacion = "I";  // nothing goes to the scratch columns
  seguro("D", ".");
  seguro("D", "C");
  seguro("C", ".");
  EXPECT_EQ(C(casilla::CM_CLAVE_BLOQUE, 0), Currency(2));
  EXPECT_EQ(C(casilla::CM_SEGUROS_BLOQUE_2, 0), Currency(3));  // the third contract's key over the second's
  // The second and third contracts add up here, 1000 + 1000, and the box below holds 2000 + 2000.
  // The first contract stays in its own block.
  EXPECT_EQ(C(casilla::CM_SEGUROS_BLOQUE_2_ANTERIOR, 0), Currency(2000));
  EXPECT_EQ(C(casilla::CM_SEGUROS_BLOQUE_2_FIN, 0), Currency(4000));
  // Three different keys for two blocks make the joint column ask for one sheet. Column 1 asks for
  // none.
  EXPECT_EQ(C(casilla::HOJAS_CLASE_11, 0), Currency(1));
  EXPECT_EQ(C(casilla::CM_CLAVE_BLOQUE, 1), Currency(2));  // an individual column has one key
  EXPECT_EQ(C(casilla::HOJAS_CLASE_11, 1), Currency(0));
}

TEST_F(Mobiliario, WealthValues) {
  // The expected map lists every non-zero box: the one for the asset class and 218, which receives
  // the same amount. An empty map means that nothing was valued. The usufruct cases fit a
  // percentage of 89 minus the age, kept between 10 and 70: at 70 it is 19 %, at 15 the 74 is cut
  // to 70 %, and at 85 the 4 is raised to 10 %. Without a birth year there is no value at all.
  struct Caso {
    const char* nombre;
    Valores valores;
    std::map<int, Currency> casillas;
  } casos[] = {
      {"account", {{"ClaseActivoPatrimonio", "E"}, {"Saldo3112", 1000}, {"SaldoMedio", 1500}}, {{204, 1500}, {218, 1500}}},
      {"account, half",
       {{"ClaseActivoPatrimonio", "E"}, {"Saldo3112", 1000}, {"SaldoMedio", 1500}, {"PorcentajePatrimonio", 50}},
       {{204, 750}, {218, 750}}},
      {"usufruct at 70",
       {{"ClaseActivoPatrimonio", "G1"}, {"Titular", "U"}, {"AñoNacimiento", 1952}, {"ValorNominal", 10000}},
       {{213, 1900}, {218, 1900}}},
      {"usufruct at 15",
       {{"ClaseActivoPatrimonio", "G1"}, {"Titular", "U"}, {"AñoNacimiento", 2007}, {"ValorNominal", 10000}},
       {{213, 7000}, {218, 7000}}},
      {"usufruct at 85",
       {{"ClaseActivoPatrimonio", "G1"}, {"Titular", "U"}, {"AñoNacimiento", 1937}, {"ValorNominal", 10000}},
       {{213, 1000}, {218, 1000}}},
      {"usufruct without a year", {{"ClaseActivoPatrimonio", "G1"}, {"Titular", "U"}, {"ValorNominal", 10000}}, {}},
      {"bare ownership of notes",
       {{"ClaseActivoPatrimonio", "F2"}, {"Titular", "N"}, {"AñoNacimiento", 1952}, {"SaldoMedio", 10000}},
       {{204, 8100}, {218, 8100}}},
      {"bonds at nominal",
       {{"ClaseActivoPatrimonio", "F1"}, {"Titular", "P"}, {"ValorNominal", 5000}, {"Saldo3112", 4000}},
       {{205, 5000}, {218, 5000}}},
      {"bonds at the larger balance",
       {{"ClaseActivoPatrimonio", "F1"}, {"Titular", "P"}, {"ValorNominal", 5000}, {"SaldoMedio", 6000}},
       {{205, 6000}, {218, 6000}}},
      {"shares at the average value",
       {{"ClaseActivoPatrimonio", "G2"}, {"Titular", "P"}, {"ValorNominal", 5000}, {"ValorMedio", 3000}},
       {{208, 3000}, {218, 3000}}},
      {"unlisted holding at the largest",
       {{"ClaseActivoPatrimonio", "G4"}, {"Titular", "P"}, {"ValorNominal", 5000}, {"ValorMedio", 7000},
        {"Saldo3112", 6000}},
       {{250, 7000}, {218, 7000}}},
      {"class outside the list", {{"ClaseActivoPatrimonio", "X"}, {"Titular", "P"}, {"ValorNominal", 5000}}, {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    // Called directly, so no income box can mix with the result. Which amount is used depends on
    // the class: E takes the larger balance, F1 the largest of nominal and balances, G2 the
    // average value even below the nominal, and G4 the largest of the three given.
    ValorPatrimonialMobiliario(e, 1, 1, FilaMobiliario(k.valores));
    EXPECT_EQ(NoCero(1), k.casillas);
  }
  // The wealth share ignores the income participation.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  Calcular(FilaMobiliario({{"ClaseActivoRenta", "1"}, {"PorcentajeParticipacion", 50}, {"ClaseActivoPatrimonio", "E"},
                           {"Saldo3112", 1000}}),
           0.5);
  // Only the share of 0.5 passed to Calcular is applied to the 1000. If the 50 % participation
  // counted as well, the box would hold 250.
  EXPECT_EQ(C(casilla::PAT_DEPOSITOS, 1), Currency(500));
}

}  // namespace
}  // namespace vex::prueba
