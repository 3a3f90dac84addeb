/*
 * Exercises the steps that use up amounts pending from earlier years and those that write what
 * stays pending into the annex boxes. The tests file entries straight into the year lists, set the
 * balances in the box array, call a step through `c.pasos`, and then look at the lists, the boxes
 * and the auxiliary sheets in the temporary database. Column 0 is the joint one, 1 the declarant's
 * and 2 the spouse's. One person's line fits in the column itself; further persons go to rows of
 * OtrosResultados. Tests that loop over cases reset the arrays and set the family columns again
 * before each case.
 */
#include <gtest/gtest.h>

#include <map>

#include "calc/core/pendientes.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

// The column in which a further person's line is put together; the tests expect to find it empty
// again once the sheet is stored.
constexpr int kColumnaTrabajo = Casillas::kColumnaTrabajo;

// One auxiliary sheet as stored: the column's person code, the class from Campo1, the number from
// Campo2, and the amounts keyed by box number.
struct HojaLeida {
  QString persona;
  int clase = 0, numero = 0;
  std::map<int, Currency> casillas;
};

// Entries filed in the lists as the reader files them, applied by the steps the program installs.
class CalculoPendientes : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
    InstalarPendientes(c.pasos);
  }
  Currency& C(int b, int col) { return e.Casillas(b, col); }
  // Files an entry in the first position not marked "*", counting from 1, and returns a reference
  // into the list itself. Left out, `pendiente` is -1 and stands for the whole origin, so an entry
  // of which nothing has been used yet needs one amount only.
  RegistroPendiente& Entrada(int ejercicio, int col, const QString& miembro, const QString& clase, Currency origen,
                             Currency pendiente = Currency(-1)) {
    auto& m = e.PendientesEjercicio[std::size_t(ListaPendientes(e, ejercicio))];
    int k = 1;
    while (m(k, col).Marca == "*") ++k;
    RegistroPendiente& r = m(k, col);
    r = {miembro, clase, origen, pendiente == Currency(-1) ? origen : pendiente, {}, {}, "*"};
    return r;
  }
  // `k` is the order of filing within the year and column, starting at 1, whatever the member or
  // kind.
  Currency Pendiente(int ejercicio, int col, int k) {
    return e.PendientesEjercicio[std::size_t(ListaPendientes(e, ejercicio))](k, col).ImportePendiente;
  }
  void Aplicar(int col, Currency disponible, int casilla, const QString& clase, int ejercicio) {
    c.pasos.AplicarImportesPendientes(c, col, disponible, casilla, clase, ejercicio);
  }
  // Reads the sheets in the order they were stored. The table keeps its rows when the arrays are
  // reset, so a test with several cases must count on or delete them.
  std::vector<HojaLeida> Hojas() {
    std::vector<HojaLeida> hojas;
    auto rs = c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados ORDER BY Contador", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
      HojaLeida h{rs.Field("Persona").Texto(), rs.Field("Campo1").AsInt(), rs.Field("Campo2").AsInt(), {}};
      // Box and amount sit in paired numbered columns; the first null box number ends the sheet,
      // and 100 pairs is the most it can have.
      for (int n = 1; n <= 100 && !rs.Field(QString("Casilla%1").arg(n)).EsNulo(); ++n)
        h.casillas[rs.Field(QString("Casilla%1").arg(n)).AsInt()] = rs.Field(QString("Cantidad%1").arg(n)).AsCurrency();
      hojas.push_back(h);
    }
    return hojas;
  }
  // The non-zero boxes of a column in a range.
  std::map<int, Currency> Rango(int desde, int hasta, int col) {
    // Zero boxes are left out, so comparing the whole map also proves that no other box of the
    // range was written.
    std::map<int, Currency> m;
    for (int b = desde; b <= hasta; ++b)
      if (!C(b, col).EsCero()) m[b] = C(b, col);
    return m;
  }
  static Currency Cent(std::int64_t c) { return Currency::DesdeCentimos(c); }
};

// ---- Application of pending amounts ----

TEST_F(CalculoPendientes, AShortfallIsSharedByWhatEachEntryHasPending) {
  Entrada(2019, 1, "D", "DP2", 300);
  Entrada(2019, 1, "C", "DP2", 900);
  Entrada(2019, 1, "D", "MOR", 50);
  Entrada(2019, 2, "C", "DP2", 900);
  C(casilla::RES_AHORRO_PENDIENTE_9, 1) = 10;
  Aplicar(1, 600, 1819, "DP2", 2019);
  EXPECT_EQ(Pendiente(2019, 1, 1), Currency(150));
  EXPECT_EQ(Pendiente(2019, 1, 2), Currency(450));
  EXPECT_EQ(Pendiente(2019, 1, 3), Currency(50));  // another kind
  EXPECT_EQ(Pendiente(2019, 2, 1), Currency(900));  // another column
  EXPECT_EQ(C(casilla::RES_AHORRO_PENDIENTE_9, 1), Currency(610));
  EXPECT_EQ(e.PendientesEjercicio[2](1, 1).ImporteOrigen, Currency(300));

  // Three equal entries against 100: a cent stays unused.
  for (int k = 0; k < 3; ++k) Entrada(2020, 1, "D", "MOR", 100);
  // Each entry's third of 100 is cut to 33.33, which leaves 66.67 pending. The box gets the sum of
  // the shares, 99.99, so box and entries still agree.
  Aplicar(1, 100, 351, "MOR", 2020);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Pendiente(2020, 1, k), Cent(6667));
  EXPECT_EQ(C(casilla::RES_AHORRO_PENDIENTE_14, 1), Cent(9999));
}

TEST_F(CalculoPendientes, WhatSufficesIsAppliedWholeOldestYearFirst) {
  Entrada(2019, 1, "D", "DP2", 400);
  // Only 400 is pending, so the box receives 400 and not the 1,000 on offer.
  Aplicar(1, 1000, 1819, "DP2", 2019);
  EXPECT_EQ(Pendiente(2019, 1, 1), Currency(0));
  EXPECT_EQ(C(casilla::RES_AHORRO_PENDIENTE_9, 1), Currency(400));

  Entrada(2017, 1, "D", "DP1", 700);  // the oldest list is never applied
  Entrada(2018, 1, "D", "DP1", 500);
  Entrada(2020, 1, "D", "DP1", 800);
  // With 2023 as the year the lists are run through from the oldest one that counts: 2018 gives
  // its 500, and 2020 gives the other 500 of its 800 and keeps 300.
  Aplicar(1, 1000, 797, "DP1", 2023);
  EXPECT_EQ(Pendiente(2017, 1, 1), Currency(700));
  EXPECT_EQ(Pendiente(2018, 1, 1), Currency(0));
  EXPECT_EQ(Pendiente(2020, 1, 1), Currency(300));
  EXPECT_EQ(C(casilla::RES_GP_PENDIENTE_GANANCIAS, 1), Currency(1000));

  // None of these may move anything: a negative amount, the oldest list, and two years that have
  // no list. The DP1 entries of 2017 and 2020 still have amounts pending, so a wrong application
  // would show.
  for (auto [disponible, ejercicio] : std::vector<std::pair<int, int>>{{-50, 2020}, {500, 2017}, {500, 2016}, {500, 2022}})
    Aplicar(1, disponible, 798, "DP1", ejercicio);
  EXPECT_EQ(C(casilla::GP_PREMIOS_PERSONA_2, 1), Currency(0));
  EXPECT_EQ(Pendiente(2020, 1, 1), Currency(300));
  EXPECT_EQ(Pendiente(2017, 1, 1), Currency(700));
}

// The script answers the error report and records labels 2 and 3, the procedure and the error
// number. The call must return normally after the report.
TEST_F(CalculoPendientes, AFailureIsReportedAndTheApplicationGoesOn) {
  GuionErrores guion;
  QStringList visto;
  guion.Informe([&](const GuionErrores::Entrada& f) {
    for (int i : {2, 3}) visto << Etiqueta(f, i);
  });
  Aplicar(Casillas::kColumnas, 100, 1819, "DP2", 2019);  // a column the arrays do not have
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(visto, QStringList({"Procedimiento importes pendientes.", "9"}));
}

// A quarter of 4,000 is 1,000. Earlier losses take their part first: in the first case 600 goes to
// them and 400 is left for this year's items. With 1,500 pending they take it all and keep 500.
// With none pending, the first item falls from 1,500 to 500 and the second keeps its 300.
TEST_F(CalculoPendientes, ALossWithinAQuarterOfTheGeneralIncome) {
  struct Caso {
    int pendiente;                // DP1 of 2019
    std::vector<int> partidas;    // this year's items in use
    int c25, c258, restante;      // boxes and what the entry keeps
    std::vector<int> partidasDespues;
  } casos[] = {
      {600, {300, 500}, 600, 400, 0, {0, 0}},  // the items are used up though the quarter caps box 258
      {600, {100}, 600, 100, 0, {0}},
      {1500, {200}, 1000, 0, 500, {0}},
      {0, {1500, 300}, 0, 1000, 0, {500, 300}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.pendiente);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    C(casilla::RES_SALDO_RENDIMIENTOS, 1) = 4000;
    // No entry is filed for a zero, so the later check of what it keeps is skipped as well.
    if (k.pendiente) Entrada(2019, 1, "D", "DP1", k.pendiente);
    for (std::size_t j = 0; j < k.partidas.size(); ++j) e.ListaPartidas(int(j) + 1, 1) = {"A", k.partidas[j], {}, "*"};
    c.pasos.CompensarPerdidasPendientes(c, 1);
    EXPECT_EQ(C(casilla::RES_GP_PENDIENTE_RENDIMIENTOS, 1), Currency(k.c25));
    EXPECT_EQ(C(casilla::RES_GP_COMPENSADO, 1), Currency(k.c258));
    if (k.pendiente) {
      EXPECT_EQ(Pendiente(2019, 1, 1), Currency(k.restante));
    }
    for (std::size_t j = 0; j < k.partidas.size(); ++j)
      EXPECT_EQ(e.ListaPartidas(int(j) + 1, 1).Importe, Currency(k.partidasDespues[j])) << j;
  }
}

// ---- Compensation of the bases ----

TEST_F(CalculoPendientes, NegativeBasesOfEarlierYearsOldestFirst) {
  Entrada(2018, 1, "D", "BLR", 4000);
  Entrada(2019, 1, "D", "BLR", 8000);
  C(casilla::BL_GENERAL, 1) = 10000;
  c.pasos.CompensarBases(c, 1, "C", "000001");
  EXPECT_EQ(Rango(2281, 2293, 1), (std::map<int, Currency>{
                                      {2282, 2}, {2283, 4000}, {2284, 4000}, {2285, 8000}, {2286, 6000}, {2287, 2000}}));
  EXPECT_EQ(C(casilla::RES_BLG_PENDIENTE, 1), Currency(10000));
  EXPECT_EQ(Pendiente(2019, 1, 1), Currency(2000));
  EXPECT_TRUE(Hojas().empty());
  EXPECT_EQ(C(casilla::MARCA_COMPENSACION_BASES_HOJA, 1), Currency(0));
}

// The members have 3,000 and 1,000 pending against a base of 2,000, so they use 1,500 and 500. The
// declarant's line stays in column 0; the spouse's, marked 3 in box 2282, becomes a sheet of class
// 186.
TEST_F(CalculoPendientes, TheSpouseLineOfTheJointColumnIsAnAuxiliarySheet) {
  Entrada(2019, 0, "D", "BLR", 3000);
  Entrada(2019, 0, "C", "BLR", 1000);
  C(casilla::BL_GENERAL, 0) = 2000;
  c.pasos.CompensarBases(c, 0, "C", "000001");
  EXPECT_EQ(Rango(2281, 2293, 0), (std::map<int, Currency>{{2282, 2}, {2285, 3000}, {2286, 1500}, {2287, 1500}}));
  EXPECT_EQ(C(casilla::RES_BLG_PENDIENTE, 0), Currency(2000));
  const auto hojas = Hojas();
  ASSERT_EQ(hojas.size(), 1u);
  EXPECT_EQ(hojas[0].persona, "  ");
  EXPECT_EQ(hojas[0].clase, 186);
  EXPECT_EQ(hojas[0].numero, 1);
  EXPECT_EQ(hojas[0].casillas, (std::map<int, Currency>{{2282, 3}, {2285, 1000}, {2286, 500}, {2287, 500}}));
  EXPECT_EQ(C(casilla::MARCA_COMPENSACION_BASES_HOJA, 0), Currency(1));
  // The work column and the sheet heading boxes have to be empty again, or the next sheet would
  // start with this one's figures.
  EXPECT_TRUE(Rango(2281, 2293, kColumnaTrabajo).empty());
  EXPECT_EQ(C(casilla::HOJA_CLASE, 0), Currency(0));
  EXPECT_EQ(C(casilla::HOJA_CAMPO1, 0), Currency(0));
}

// This year's 500 goes to box 2281 and nothing is applied. The 700 of 2020 appears both as origin
// and as rest, while the 300 of 2018 appears as origin only.
TEST_F(CalculoPendientes, ANegativeBaseCompensatesNothingAndIsCarried) {
  Entrada(2018, 1, "D", "BLR", 300);
  Entrada(2020, 1, "D", "BLR", 700);
  C(casilla::BL_GENERAL, 1) = -500;
  C(casilla::BI_GENERAL_NEGATIVA, 1) = 500;
  c.pasos.CompensarBases(c, 1, "I", "000001");
  EXPECT_EQ(Rango(2281, 2293, 1),
            (std::map<int, Currency>{{2281, 500}, {2282, 2}, {2283, 300}, {2288, 700}, {2290, 700}}));
  EXPECT_EQ(C(casilla::RES_BLG_PENDIENTE, 1), Currency(0));
}

// With both balances known, 3,000 is shared in the ratio 2,000 to 4,000, giving 1,000 and 2,000.
// With one known, that spouse carries it all. With none known, or when the choice is individual,
// the declarant does.
TEST_F(CalculoPendientes, ThisYearsNegativeBaseOfTheJointColumn) {
  struct Caso {
    const char* nombre;
    int n1, n2;  // the spouses' own negative bases; 999999 when not known
    const char* tributacion;
    int declarante, conyuge;  // what each carries
  } casos[] = {
      {"both known", 2000, 4000, "C", 1000, 2000},
      {"only the spouse's", 999999, 500, "C", 0, 3000},
      {"only the declarant's", 800, 999999, " ", 3000, 0},
      {"neither", 999999, 999999, "C", 3000, 0},
      {"individual choice", 2000, 4000, "I", 3000, 0},
  };
  // Resetting the arrays does not empty the sheet table, so each case compares with the count left
  // by the one before.
  int hojasAntes = 0;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    e.ImportesIndividuales(1).Casilla125 = k.n1;
    e.ImportesIndividuales(2).Casilla125 = k.n2;
    C(casilla::BL_GENERAL, 0) = -3000;
    C(casilla::BI_GENERAL_NEGATIVA, 0) = 3000;
    c.pasos.CompensarBases(c, 0, k.tributacion, "000001");
    const auto hojas = Hojas();
    // When the spouse alone carries the base, her line takes the column itself with mark 3, and no
    // sheet is stored.
    std::map<int, Currency> propia = {{2281, k.declarante ? k.declarante : k.conyuge}, {2282, k.declarante ? 2 : 3}};
    EXPECT_EQ(Rango(2281, 2293, 0), propia);
    const bool segunda = k.declarante && k.conyuge;
    ASSERT_EQ(int(hojas.size()), hojasAntes + (segunda && std::string(k.tributacion) != "I" ? 1 : 0));
    if (segunda) {
      EXPECT_EQ(hojas.back().casillas, (std::map<int, Currency>{{2281, k.conyuge}, {2282, 3}}));
    }
    hojasAntes = int(hojas.size());
  }
}

// An entry for "C" and one with no member are merged into one line of 500, marked 2 although the
// column is the spouse's. The 100 is shared 60 to 40, so the entries keep 240 and 160.
TEST_F(CalculoPendientes, AnIndividualColumnHasOnePersonOnly) {
  Entrada(2019, 2, "C", "BLR", 300);
  Entrada(2019, 2, "", "BLR", 200);
  C(casilla::BL_GENERAL, 2) = 100;
  c.pasos.CompensarBases(c, 2, "C", "000001");
  EXPECT_EQ(Rango(2281, 2293, 2), (std::map<int, Currency>{{2282, 2}, {2285, 500}, {2286, 100}, {2287, 400}}));
  EXPECT_EQ(Pendiente(2019, 2, 1), Currency(240));
  EXPECT_EQ(Pendiente(2019, 2, 2), Currency(160));
  EXPECT_TRUE(Hojas().empty());
}

// ---- What stays pending for later years ----

TEST_F(CalculoPendientes, AnIndividualColumnsAnnexLines) {
  Entrada(2018, 1, "D", "DP1", 1000, 600);
  Entrada(2017, 1, "D", "DP1", 999);  // expired
  Entrada(2021, 1, "D", "MOR", 80, 30);
  C(casilla::CM_NEGATIVO_PENDIENTE, 1) = 120;
  c.pasos.AtribuirPendientes(c, 1, "C", "000001");
  EXPECT_EQ(Rango(2143, 2155, 1), (std::map<int, Currency>{{2144, 2}, {2145, 1000}, {2146, 400}}));
  EXPECT_EQ(Rango(2169, 2181, 1), (std::map<int, Currency>{{2169, 120}, {2170, 2}, {2179, 80}, {2180, 50}, {2181, 30}}));
  EXPECT_TRUE(Rango(2156, 2168, 1).empty());
  EXPECT_TRUE(Hojas().empty());
}

// The declarant has used 300 of 500, so all three boxes of 2019 are filled. The spouse has used
// nothing, so her sheet has origin and rest but no applied amount.
TEST_F(CalculoPendientes, TheSpousesSavingsLossesInTheJointColumn) {
  Entrada(2019, 0, "D", "DP2", 500, 200);
  Entrada(2019, 0, "C", "DP2", 300);
  c.pasos.AtribuirPendientes(c, 0, "C", "000001");
  EXPECT_EQ(Rango(2156, 2168, 0), (std::map<int, Currency>{{2157, 2}, {2160, 500}, {2161, 300}, {2162, 200}}));
  const auto hojas = Hojas();
  ASSERT_EQ(hojas.size(), 1u);
  EXPECT_EQ(hojas[0].clase, 171);
  EXPECT_EQ(hojas[0].numero, 1);
  EXPECT_EQ(hojas[0].casillas, (std::map<int, Currency>{{2157, 3}, {2160, 300}, {2162, 300}}));
  EXPECT_EQ(C(casilla::HOJAS_CLASE_171, 0), Currency(1));
  EXPECT_TRUE(Rango(2156, 2168, kColumnaTrabajo).empty());
  EXPECT_EQ(C(casilla::HOJA_CLASE, 0), Currency(0));
}

// Code amounts of 200 and 100 share the 900 as 600 and 300. In the third case only the declarant
// has a code amount, yet the spouse's own balance decides. Own balances of 100 and 200 give 300
// and 600.
TEST_F(CalculoPendientes, ThisYearsGeneralLossOfTheJointColumn) {
  struct Caso {
    const char* nombre;
    int codigo1, codigo2;   // CodigosImporte amounts of "D" and "C"
    int propia1, propia2;   // amount 38 of the declarant and the spouse
    bool repartidas;
    int declarante, conyuge;
  } casos[] = {
      {"by the items' codes", 200, 100, 0, 0, false, 600, 300},
      {"only the declarant's own", 0, 0, 50, 0, false, 900, 0},
      {"only the spouse's own", 200, 0, 0, 70, false, 0, 900},
      // Neither rule names who carries it: shared by the spouses' own balances, or in halves.
      {"both own", 0, 0, 100, 200, false, 300, 600},
      {"none", 0, 0, 0, 0, false, 450, 450},
      {"spread savings", 0, 0, 50, 0, true, 900, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    // The sheets are deleted for each case here, so the checks below can ask for exactly one or
    // none.
    c.BDTemporal.Execute("DELETE * FROM OtrosResultados");
    C(casilla::GP_NEGATIVO_GENERAL_PENDIENTE, 0) = 900;
    e.CodigosImporte(1, 0) = {"D", k.codigo1, {}};
    e.CodigosImporte(2, 0) = {"C", k.codigo2, {}};
    e.ImportesPersona(1).Importe(38) = k.propia1;
    e.ImportesPersona(2).Importe(38) = k.propia2;
    e.PartidasAhorroRepartidas = k.repartidas;
    c.pasos.AtribuirPendientes(c, 0, " ", "000001");
    const int primero = k.declarante ? 2 : 3;
    EXPECT_EQ(Rango(2143, 2155, 0),
              (std::map<int, Currency>{{2143, k.declarante ? k.declarante : k.conyuge}, {2144, primero}}));
    const auto hojas = Hojas();
    if (k.declarante && k.conyuge) {
      ASSERT_EQ(hojas.size(), 1u);
      EXPECT_EQ(hojas[0].clase, 169);
      EXPECT_EQ(hojas[0].casillas, (std::map<int, Currency>{{2143, k.conyuge}, {2144, 3}}));
    } else {
      EXPECT_TRUE(hojas.empty());
    }
  }
  // Outside the joint column the declarant carries it.
  C(casilla::GP_NEGATIVO_GENERAL_PENDIENTE, 1) = 900;
  c.pasos.AtribuirPendientes(c, 1, "C", "000001");
  EXPECT_EQ(Rango(2143, 2155, 1), (std::map<int, Currency>{{2143, 900}, {2144, 2}}));
}

// In the first part 500 less 200 matches the 300 to be carried, and the 999 plays no part because
// it is of kind "M". In the second, 750 of 1,000 is left after the offset, so each item keeps
// three quarters: 600 becomes 450 and 400 becomes 300.
TEST_F(CalculoPendientes, ThisYearsSavingsLossesFollowTheItems) {
  const auto partida = [&](int k, const char* quien, int importe, const char* clase) {
    e.PartidasColumna(k, 0) = {quien, importe, clase, "*"};
  };
  // Without the ratio the declarant's gain carries, lowered by the spouse's loss.
  C(casilla::GP_NEGATIVO_AHORRO_PENDIENTE, 0) = 300;
  partida(1, "D", 500, "I");
  partida(2, "C", -200, "I");
  partida(3, "D", 999, "M");
  c.pasos.AtribuirPendientes(c, 0, "C", "000001");
  EXPECT_EQ(Rango(2156, 2168, 0), (std::map<int, Currency>{{2156, 300}, {2157, 2}}));
  EXPECT_TRUE(Hojas().empty());

  // With both spouses' own balances and an offset, each item keeps what the offset left of it.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  C(casilla::GP_NEGATIVO_AHORRO_PENDIENTE, 0) = 750;
  C(casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL, 0) = 1000;
  C(casilla::RES_AHORRO_COMPENSADO_2, 0) = 250;
  e.ImportesPersona(1).Importe(36) = 1;
  e.ImportesPersona(2).Importe(36) = 1;
  partida(1, "D", 600, "I");
  partida(2, "C", 400, "I");
  c.pasos.AtribuirPendientes(c, 0, "C", "000001");
  EXPECT_EQ(Rango(2156, 2168, 0), (std::map<int, Currency>{{2156, 450}, {2157, 2}}));
  const auto hojas = Hojas();
  ASSERT_EQ(hojas.size(), 1u);
  EXPECT_EQ(hojas[0].casillas, (std::map<int, Currency>{{2156, 300}, {2157, 3}}));

  // Negative movable-capital income of the joint column by the items of kind "M".
  InicializarMatrices(e);
  ColumnasFamilia(e);
  C(casilla::CM_NEGATIVO_PENDIENTE, 0) = 100;
  partida(1, "C", 100, "M");
  c.pasos.AtribuirPendientes(c, 0, "C", "000001");
  EXPECT_EQ(Rango(2169, 2181, 0), (std::map<int, Currency>{{2169, 100}, {2170, 3}}));
}

// The main column takes mark 2, the spouse's sheet 3 and the third person's 4. Each sheet holds
// only its own amount, 200 and 300, which shows that the work line starts empty for each person.
TEST_F(CalculoPendientes, AThirdPersonDoesNotShareTheWorkLine) {
  Entrada(2019, 0, "D", "DP1", 100);
  Entrada(2019, 0, "C", "DP1", 200);
  Entrada(2019, 0, "1", "DP1", 300);
  c.pasos.AtribuirPendientes(c, 0, "C", "000001");
  EXPECT_EQ(Rango(2143, 2155, 0), (std::map<int, Currency>{{2144, 2}, {2147, 100}, {2149, 100}}));
  const auto hojas = Hojas();
  ASSERT_EQ(hojas.size(), 2u);
  EXPECT_EQ(hojas[0].casillas, (std::map<int, Currency>{{2144, 3}, {2147, 200}, {2149, 200}}));
  EXPECT_EQ(hojas[1].casillas, (std::map<int, Currency>{{2144, 4}, {2147, 300}, {2149, 300}}));
  EXPECT_EQ(hojas[0].numero, 1);
  EXPECT_EQ(hojas[1].numero, 2);
}

// Even the person mark is left out when there is nothing to carry, so an empty annex line produces
// neither boxes nor a sheet.
TEST_F(CalculoPendientes, NothingPendingWritesNothing) {
  for (int col : {0, 1}) c.pasos.AtribuirPendientes(c, col, "C", "000001");
  for (int col : {0, 1, kColumnaTrabajo}) EXPECT_TRUE(Rango(2143, 2181, col).empty()) << col;
  EXPECT_TRUE(Hojas().empty());
}

}  // namespace
}  // namespace vex::prueba
