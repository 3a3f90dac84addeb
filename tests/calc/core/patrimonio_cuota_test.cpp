// The wealth-tax quota of a column.
#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/patrimonio.h"
#include "calc/core/tarifas.h"
#include "editions/casillas.h"
#include "tests/calc/core/comun.h"

namespace vex::prueba {
namespace {

// A family with a joint column, the declarant's, the spouse's and a member's; every individual
// column has the state exempt minimum and an income-tax base so large that the limit does not
// bite unless a test lowers it.
struct Familia {
  Familia() {
    ColumnasFamilia(e);
    for (int k = 0; k <= 3; ++k) {
      if (k > 0) C(casilla::PAT_MINIMO_EXENTO, k) = 700000;
      C(casilla::DA_BASES, k) = 1000000;
    }
  }
  Currency& C(int b, int col = 1) { return e.Casillas(b, col); }
  // Net wealth: assets less debts.
  void Patrimonio(Currency bienes, Currency deudas = {}, int col = 1) {
    C(casilla::PAT_BIENES_NO_EXENTOS, col) = bienes;
    C(casilla::PAT_DEUDAS, col) = deudas;
  }
  void Calcular(int col = 1, const QString& tributacion = "I", const QString& marca = "N", int comunidad = 7,
                int imprimirDeclarante = 0, int imprimirConyuge = 0) {
    QString m = marca;
    CalculoCuotaPatrimonio(c, col, imprimirDeclarante, imprimirConyuge, m, tributacion, comunidad);
    EXPECT_EQ(m, marca);
  }

  EstadoCalculo e;
  Calculo c{e};
};

TEST(CuotaPatrimonio, ObligationBaseAndQuota) {
  struct Caso {
    Currency bienes, deudas;
    int noResidente, obligada;
    Currency base, cuota;
  } casos[] = {
      {1900000, 1250000, 0, 2, 0, 0},             // net 650,000 under the minimum: not due
      {2000000, 1350000, 0, 2, 0, 0},             // the same net with 2,000,000 of assets: not "superior a"
      {2000000.01_eur, 1350000.01_eur, 0, 1, 0, 0},  // a cent more of assets: due, quota 0
      {700000, 0, 0, 1, 0, 0},                    // net exactly the minimum: due
      {600000, 900000, 0, 2, -300000, 0},         // negative net wealth shows as the base
      {2100000, 2500000, 0, 1, -400000, 0},       // due by its assets, nothing to tax
      {1700000, 0, 0, 1, 1000000, 5490.36_eur},   // 2506.86 + 331500.25 x 0.9 %
      {100000, 0, 1, 1, 0, 0},                    // taxed otherwise than as a resident: always due
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.bienes.TextoC().toStdString());
    Familia f;
    f.Patrimonio(k.bienes, k.deudas);
    f.C(casilla::MARCA_SIN_OBLIGACION_PERSONAL) = k.noResidente;
    f.Calcular();
    EXPECT_EQ(f.C(casilla::PAT_BASE_IMPONIBLE), k.bienes - k.deudas);
    EXPECT_EQ(f.C(casilla::MARCA_PATRIMONIO), Currency(k.obligada));
    EXPECT_EQ(f.C(casilla::PAT_BASE_LIQUIDABLE), k.base);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_INTEGRA), k.cuota);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE), k.cuota);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), k.cuota);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_A_INGRESAR), k.cuota);
  }
}

TEST(CuotaPatrimonio, BracketBoxesAndTheCommunitysScale) {
  Familia f;
  // A scale left by another column's load does not count: the column's community does.
  CargarTarifas(f.e, 9, Currency(9));
  f.Patrimonio(1700000);
  f.Calcular(1, "I", "N", 7);
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_INTEGRA), 5490.36_eur);
  EXPECT_EQ(f.C(casilla::PAT_TRAMO_LIMITE), 668499.75_eur);
  EXPECT_EQ(f.C(casilla::PAT_TRAMO_CUOTA), 2506.86_eur);
  EXPECT_EQ(f.C(casilla::PAT_TRAMO_TIPO), 0.9_eur);

  Familia g;
  g.Patrimonio(1700000);
  g.Calcular(1, "I", "N", 9);
  EXPECT_EQ(g.C(casilla::PAT_TRAMO_LIMITE), 668499.75_eur);
  EXPECT_EQ(g.C(casilla::PAT_TRAMO_RESTO_BASE), 331500.25_eur);
  EXPECT_EQ(g.C(casilla::PAT_TRAMO_CUOTA), 2632.21_eur);
  EXPECT_EQ(g.C(casilla::PAT_TRAMO_CUOTA_RESTO), 3132.68_eur);  // 331500.25 x 0.945 %
  EXPECT_EQ(g.C(casilla::PAT_TRAMO_TIPO), 0.945_eur);
  EXPECT_EQ(g.C(casilla::PAT_CUOTA_INTEGRA), 5764.89_eur);

  // Below Catalunya's eighth bracket its ninth rate taxes the whole base.
  Familia h;
  h.Patrimonio(800000);
  h.Calcular(1, "I", "N", 9);
  EXPECT_EQ(h.C(casilla::PAT_TRAMO_LIMITE), Currency(0));
  EXPECT_EQ(h.C(casilla::PAT_TRAMO_TIPO), 0.21_eur);
  EXPECT_EQ(h.C(casilla::PAT_CUOTA_INTEGRA), Currency(210));
}

TEST(CuotaPatrimonio, ExemptWealthForTheRateGivesTheAverageRateCutToFourDecimals) {
  Familia f;
  f.Patrimonio(1200000);  // base 500,000
  f.C(casilla::PAT_BASE_CONJUNTA) = 1000000;
  f.Calcular();
  // 10642.37 / 1,500,000 = 0.00709..., cut to 0.0070 (rounded it would be 0.0071).
  EXPECT_EQ(f.C(casilla::PAT_TRAMO_LIMITE), 1336999.51_eur);
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_INTEGRA), Currency(3500));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE), Currency(3500));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), Currency(3500));

  // Debts above the assets: the base is 0 and so is the quota, whatever the exempt wealth.
  Familia g;
  g.Patrimonio(2100000, 2500000);
  g.C(casilla::PAT_BASE_CONJUNTA) = 1000000;
  g.Calcular();
  EXPECT_EQ(g.C(casilla::PAT_BASE_LIQUIDABLE), Currency(-400000));
  EXPECT_EQ(g.C(casilla::PAT_CUOTA_INTEGRA), Currency(0));
  EXPECT_EQ(g.C(casilla::PAT_CUOTA_RESULTANTE), Currency(0));
}

TEST(CuotaPatrimonio, IncomeAssetsPart) {
  Familia f;
  f.Patrimonio(1700000);
  f.C(casilla::PAT_VIVIENDA_EXCESO_2) = 300000;  // exempt part of the main home
  f.C(casilla::PAT_ARTE) = 100000;
  f.C(casilla::PAT_OTROS_BIENES) = 250000;
  f.Calcular();
  EXPECT_EQ(f.C(casilla::PAT_BASE_BIENES_PRODUCTIVOS), Currency(1050000));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS), 3391.10_eur);  // 5490.36 x 1,050,000 / 1,700,000
  // Nothing can yield income: the part is 0, not negative.
  Familia g;
  g.Patrimonio(1700000);
  g.C(casilla::PAT_ARTE) = 2000000;
  g.Calcular();
  EXPECT_EQ(g.C(casilla::PAT_BASE_BIENES_PRODUCTIVOS), Currency(0));
  EXPECT_EQ(g.C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS), Currency(0));
}

TEST(CuotaPatrimonio, IndividualLimitLowersTheQuotaToAtLeastItsFifth) {
  struct Caso {
    const char* tributacion;
    Currency cuotaRenta, exceso, cuota;
  } casos[] = {
      {"I", 6000, 0, 5490.36_eur},               // 11490.36 below 12,000: no limit
      {"I", 8000, 1490.36_eur, Currency(4000)},  // the excess off the quota
      {" ", 8000, 1490.36_eur, Currency(4000)},  // no choice made: each column by itself too
      {"I", 11000, 4490.36_eur, 1098.07_eur},    // the excess is above 80 %: 20 % stays
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.cuotaRenta.TextoC().toStdString());
    Familia f;
    f.Patrimonio(1700000);
    f.C(casilla::DA_BASES) = 20000;
    f.C(casilla::CUOTA_INTEGRA_TOTAL) = k.cuotaRenta;
    f.Calcular(1, k.tributacion);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_CUOTA_RENTA), k.cuotaRenta);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS), 5490.36_eur);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_SUMA_CUOTAS), k.cuotaRenta + 5490.36_eur);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_MAXIMO), Currency(12000));
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_BASE_RENTA), Currency(20000));
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_REDUCCION), k.exceso);
    if (!k.exceso.EsCero()) EXPECT_EQ(f.C(casilla::PAT_LIMITE_REDUCCION_MAXIMA), 4392.29_eur);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE), k.cuota);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), k.cuota);
  }
}

TEST(CuotaPatrimonio, SavingsGainsLeftOutOfTheLimit) {
  struct Caso {
    Currency ganancias, aplicado;
    Currency excluida, cuotaExcluida, base60, cuota;
  } casos[] = {
      {5000, 0, 4500, 900, 15600, 4500},      // 9,000 x 5,000 / 10,000
      {20000, 0, 9000, 1800, 12900, 2700},    // gains above the savings part: all of it
      {5000, 10000, 0, 0, 18300, 5490.36_eur},  // the applied amounts cover it: nothing left out
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.ganancias.TextoC().toStdString());
    Familia f;
    f.Patrimonio(1700000);
    f.C(casilla::SALDO_GP_AHORRO) = 10000;
    f.C(casilla::GP_ELEMENTOS_MAS_UN_ANO) = k.ganancias;
    f.C(casilla::RES_AHORRO_PENDIENTE_1) = k.aplicado;
    f.C(casilla::RES_AHORRO_COMPENSADO) = 1000;
    f.C(casilla::BI_AHORRO) = 10000;
    f.C(casilla::CUOTA_AHORRO_TOTAL) = 2000;
    f.C(casilla::DA_BASES) = 30000;
    f.C(casilla::PAT_LIMITE_RENTAS_EXENTAS) = 500;
    f.C(casilla::CUOTA_INTEGRA_TOTAL) = 12000;
    f.Calcular();
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_GP_AHORRO), k.excluida);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_CUOTA_GP), k.cuotaExcluida);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_MAXIMO), k.base60);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_SUMA_CUOTAS), 17490.36_eur - k.cuotaExcluida);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE), k.cuota);
  }
}

TEST(CuotaPatrimonio, NonResidentHasNoLimitAndNoDeductionForTaxesAbroad) {
  Familia f;
  f.Patrimonio(1000000);
  f.C(casilla::MARCA_SIN_OBLIGACION_PERSONAL) = 1;
  f.C(casilla::DA_BASES) = 0;
  f.C(casilla::CUOTA_INTEGRA_TOTAL) = 1000;  // the limit would take nearly everything
  f.C(casilla::PAT_IMPUESTO_EXTRANJERO) = 100;
  f.C(casilla::PAT_BIENES_EXTRANJERO) = 50000;
  f.Calcular();
  EXPECT_EQ(f.C(casilla::MARCA_PATRIMONIO), Currency(1));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_INTEGRA), 732.87_eur);
  for (int b : {casilla::PAT_LIMITE_CUOTA_RENTA, casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, casilla::PAT_LIMITE_SUMA_CUOTAS,
                casilla::PAT_LIMITE_MAXIMO, casilla::PAT_LIMITE_REDUCCION, casilla::PAT_LIMITE_REDUCCION_MAXIMA,
                casilla::PAT_LIMITE_BASE_RENTA, casilla::PAT_IMPUESTO_EXTRANJERO, casilla::PAT_BIENES_EXTRANJERO,
                casilla::PAT_TIPO_MEDIO, casilla::PAT_DED_EXTRANJERO})
    EXPECT_EQ(f.C(b), Currency(0)) << b;
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE), 732.87_eur);
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), 732.87_eur);
}

TEST(CuotaPatrimonio, TaxesPaidAbroad) {
  struct Caso {
    Currency impuesto, bienes, deduccion, impuestoDespues, bienesDespues, tipo;
  } casos[] = {
      {1000, 200000, 800, 1000, 200000, 0.4_eur},  // 200,000 at the average rate of 0.4 %
      {100, 200000, 100, 100, 200000, 0.4_eur},    // at most the tax paid
      {1000, 0, 0, 0, 0, 0},                       // one without the other: both cleared
      {0, 200000, 0, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.impuesto.TextoC().toStdString() + " " + k.bienes.TextoC().toStdString());
    Familia f;
    // Base 200,000 at the average rate of 705,000: 2835.36 / 705,000 cut to 0.0040, a quota of 800.
    f.Patrimonio(900000);
    f.C(casilla::PAT_BASE_CONJUNTA) = 505000;
    f.C(casilla::PAT_IMPUESTO_EXTRANJERO) = k.impuesto;
    f.C(casilla::PAT_BIENES_EXTRANJERO) = k.bienes;
    f.Calcular();
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE), Currency(800));
    EXPECT_EQ(f.C(casilla::PAT_DED_EXTRANJERO), k.deduccion);
    EXPECT_EQ(f.C(casilla::PAT_IMPUESTO_EXTRANJERO), k.impuestoDespues);
    EXPECT_EQ(f.C(casilla::PAT_BIENES_EXTRANJERO), k.bienesDespues);
    EXPECT_EQ(f.C(casilla::PAT_TIPO_MEDIO), k.tipo);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_BONIFICADA), Currency(800) - k.deduccion);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), Currency(800) - k.deduccion);
  }
}

TEST(CuotaPatrimonio, CeutaAndMelillaBonus) {
  Familia f;
  f.Patrimonio(1700000);
  f.C(casilla::PAT_BIENES_CEUTA) = 850000;
  f.Calcular();
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_CEUTA), 2745.18_eur);
  EXPECT_EQ(f.C(casilla::PAT_BONIFICACION_CEUTA), 2058.89_eur);
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_BONIFICADA), 3431.47_eur);
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), 3431.47_eur);
}

TEST(CuotaPatrimonio, RegionalBonuses) {
  struct Caso {
    int comunidad;
    Currency forestales, discapacidad, galicia;
    Currency bonificacion, deducciones, aPagar;
  } casos[] = {
      {7, 0, 0, 0, 0, 0, 5490.36_eur},
      {12, 0, 0, 0, 5490.36_eur, 0, 0},             // the whole quota
      {1, 0, 0, 0, 5490.35_eur, 0, 0},              // its own scale, the whole quota
      {11, 0, 0, 0, 1372.59_eur, 0, 4117.77_eur},   // a quarter
      // 99 % of the disability assets' part, 95 % of the forestry assets' part of Catalunya's quota.
      {9, 340000, 170000, 0, 1666.06_eur, 0, 4098.83_eur},
      // Galicia: 75 % of the forestry part, and the other deductions' part.
      {11, 340000, 0, 170000, 1372.59_eur, 1372.59_eur, 2745.18_eur},
      {11, 1700000, 0, 0, 1372.59_eur, Currency(4000), 117.77_eur},  // at most 4,000
      {7, 340000, 170000, 170000, 0, 0, 5490.36_eur},  // no bonus on assets elsewhere
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.comunidad);
    Familia f;
    f.Patrimonio(1700000);
    f.C(casilla::PAT_BONIFICACION_BIENES) = k.forestales;
    f.C(casilla::PAT_BIENES_PROTEGIDOS) = k.discapacidad;
    f.C(casilla::PAT_BIENES_BONIFICADOS_2) = k.galicia;
    f.Calcular(1, "I", "N", k.comunidad);
    EXPECT_EQ(f.C(casilla::PAT_BONIFICACION_AUTONOMICA), k.bonificacion);
    EXPECT_EQ(f.C(casilla::PAT_BONIFICACION_AUTONOMICA_2), k.deducciones);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), k.aPagar);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_A_INGRESAR), k.aPagar);
  }
  // The bonus assets are replaced by their part of the quota.
  Familia f;
  f.Patrimonio(1700000);
  f.C(casilla::PAT_BONIFICACION_BIENES) = 340000;
  f.C(casilla::PAT_BIENES_PROTEGIDOS) = 170000;
  f.Calcular(1, "I", "N", 9);
  EXPECT_EQ(f.C(casilla::PAT_BIENES_PROTEGIDOS), 576.49_eur);
  EXPECT_EQ(f.C(casilla::PAT_BONIFICACION_BIENES), 1152.98_eur);
}

TEST(CuotaPatrimonio, ComplementaryReturn) {
  struct Caso {
    Currency pagado;
    int complementaria;
    Currency cuota, resto;
  } casos[] = {
      {6000, 0, 5490.36_eur, 0},             // more paid before than due now
      {3000, 0, 5490.36_eur, 2490.36_eur},
      {0, 1, 5490.36_eur, 5490.36_eur},      // marked complementary, nothing paid
  };
  for (const Caso& k : casos) {
    Familia f;
    f.Patrimonio(1700000);
    f.C(casilla::PATRIMONIO_COMPLEMENTARIA) = k.pagado;
    f.C(casilla::MARCA_PATRIMONIO_COMPLEMENTARIA) = k.complementaria;
    f.Calcular();
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), 5490.36_eur);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_COMPLEMENTARIA), k.cuota);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_COMPLEMENTARIA_RESTO), k.resto);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_A_INGRESAR), k.resto);
  }
  Familia f;
  f.Patrimonio(1700000);
  f.Calcular();
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_COMPLEMENTARIA), Currency(0));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_A_INGRESAR), 5490.36_eur);
}

TEST(CuotaPatrimonio, ForcedReturnOfThePersonsOwnColumnOnly) {
  Familia f;
  f.Patrimonio(100000, 0, 1);
  f.Patrimonio(100000, 0, 2);
  f.Calcular(1, "I", "N", 7, 1, 0);
  f.Calcular(2, "I", "N", 7, 1, 0);
  EXPECT_EQ(f.C(casilla::MARCA_PATRIMONIO, 1), Currency(1));
  EXPECT_EQ(f.C(casilla::MARCA_PATRIMONIO, 2), Currency(2));
  f.C(casilla::MARCA_PATRIMONIO, 2) = 0;
  f.Calcular(2, "I", "N", 7, 0, 1);
  EXPECT_EQ(f.C(casilla::MARCA_PATRIMONIO, 2), Currency(1));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_INTEGRA, 2), Currency(0));
}

TEST(CuotaPatrimonio, StateRulesTakeTheStateMinimum) {
  Familia f;
  f.Patrimonio(1700000);
  f.C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) = 99;
  f.C(casilla::PAT_MINIMO_EXENTO) = 500000;  // a community's own minimum
  f.Calcular(1, "I", "N", 99);
  EXPECT_EQ(f.C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA), Currency(0));
  EXPECT_EQ(f.C(casilla::PAT_MINIMO_EXENTO), Currency(700000));
  EXPECT_EQ(f.C(casilla::PAT_BASE_LIQUIDABLE), Currency(1000000));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE), 5490.36_eur);
}

// Declarant and spouse whose income-yielding parts of their quotas are 3,000 and 1,000 (the rest
// of their wealth is jewels and art).
struct Conjunta : Familia {
  Conjunta() {
    Patrimonio(1700000, 0, 1);  // full quota 5490.36
    C(casilla::PAT_ARTE, 1) = 771099.16_eur;
    Patrimonio(1300000, 0, 2);  // full quota 2164.37
    C(casilla::PAT_OTROS_BIENES, 2) = 699363.33_eur;
    C(casilla::DA_BASES, 0) = 20000;  // 60 % of it: 12,000
  }
  void Liquidar() {
    for (int col : {1, 2}) Calcular(col, "C", "N");
  }
  void Grabar() {
    for (int col : {1, 2}) Calcular(col, "C", "S");
  }
};

TEST(CuotaPatrimonio, JointIncomeTaxStopsTheLiquidationsCallBeforeTheLimit) {
  Conjunta f;
  f.C(casilla::CUOTA_INTEGRA_TOTAL, 0) = 10000;
  f.Liquidar();
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, 1), Currency(3000));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, 2), Currency(1000));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE, 1), 5490.36_eur);
  for (int b : {casilla::PAT_LIMITE_CUOTA_RENTA, casilla::PAT_LIMITE_SUMA_CUOTAS, casilla::PAT_LIMITE_MAXIMO,
                casilla::PAT_LIMITE_REDUCCION, casilla::PAT_CUOTA_RESULTANTE})
    EXPECT_EQ(f.C(b, 1), Currency(0)) << b;
}

TEST(CuotaPatrimonio, JointLimitSharedByTheIncomeYieldingParts) {
  struct Caso {
    Currency cuotaRenta;
    Currency excesoD, cuotaD, excesoC, cuotaC;
  } casos[] = {
      // 14,000 - 12,000 = 2,000, below 80 % of 7654.73: 3/4 and 1/4 of it.
      {10000, 1500, 3990.36_eur, 500, 1664.37_eur},
      // 12,000 of excess: each keeps 20 % of its quota.
      {20000, 9000, 1098.07_eur, 3000, 432.87_eur},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.cuotaRenta.TextoC().toStdString());
    Conjunta f;
    f.C(casilla::CUOTA_INTEGRA_TOTAL, 0) = k.cuotaRenta;
    f.Liquidar();
    f.Grabar();
    for (int col : {1, 2}) {
      EXPECT_EQ(f.C(casilla::PAT_LIMITE_CUOTA_RENTA, col), k.cuotaRenta);
      EXPECT_EQ(f.C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, col), Currency(4000));
      EXPECT_EQ(f.C(casilla::PAT_LIMITE_SUMA_CUOTAS, col), k.cuotaRenta + Currency(4000));
      EXPECT_EQ(f.C(casilla::PAT_LIMITE_MAXIMO, col), Currency(12000));
      EXPECT_EQ(f.C(casilla::PAT_LIMITE_BASE_RENTA, col), Currency(20000));
    }
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_REDUCCION, 1), k.excesoD);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE, 1), k.cuotaD);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_REDUCCION_MAXIMA, 1), 4392.29_eur);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE, 1), k.cuotaD);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_REDUCCION, 2), k.excesoC);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE, 2), k.cuotaC);
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_REDUCCION_MAXIMA, 2), 1731.50_eur);
    EXPECT_EQ(f.C(casilla::PAT_CUOTA_RESULTANTE, 2), k.cuotaC);
  }
}

TEST(CuotaPatrimonio, JointLimitWithTheDeclarantNotDue) {
  Conjunta f;
  f.Patrimonio(600000, 0, 1);
  f.C(casilla::PAT_ARTE, 1) = 0;
  f.C(casilla::CUOTA_INTEGRA_TOTAL, 0) = 11500;  // 11,500 + 1,000 - 12,000: 500 of excess
  f.Liquidar();
  f.Grabar();
  EXPECT_EQ(f.C(casilla::MARCA_PATRIMONIO, 1), Currency(2));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, 1), Currency(0));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, 2),
            Currency(1000));  // the spouse's own part is the whole joint one
  EXPECT_EQ(f.C(casilla::PAT_LIMITE_REDUCCION, 2), Currency(500));
  EXPECT_EQ(f.C(casilla::PAT_CUOTA_TRAS_LIMITE, 2), 1664.37_eur);
}

TEST(CuotaPatrimonio, JointLimitSavingsPartFromTheJointColumn) {
  Conjunta f;
  f.C(casilla::CUOTA_INTEGRA_TOTAL, 0) = 10000;
  f.C(casilla::SALDO_GP_AHORRO, 0) = 10000;
  f.C(casilla::GP_ELEMENTOS_MAS_UN_ANO, 0) = 5000;
  f.C(casilla::BI_AHORRO, 0) = 10000;
  f.C(casilla::CUOTA_AHORRO_TOTAL, 0) = 2000;
  f.C(casilla::PAT_LIMITE_RENTAS_EXENTAS, 0) = 500;
  f.C(casilla::BI_AHORRO, 1) = 1;  // the declarant's column has a savings base; the spouse's has none
  f.Liquidar();
  f.Grabar();
  for (int col : {1, 2}) {
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_GP_AHORRO, col), Currency(5000));
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_RENTAS_EXENTAS, col), Currency(500));
    EXPECT_EQ(f.C(casilla::PAT_LIMITE_MAXIMO, col), Currency(9300));  // (20,000 + 500 - 5,000) x 60 %
  }
  EXPECT_EQ(f.C(casilla::PAT_LIMITE_CUOTA_GP, 1), Currency(1000));
  EXPECT_EQ(f.C(casilla::PAT_LIMITE_SUMA_CUOTAS, 1), Currency(13000));
  EXPECT_EQ(f.C(casilla::PAT_LIMITE_CUOTA_GP, 2), Currency(0));
  EXPECT_EQ(f.C(casilla::PAT_LIMITE_SUMA_CUOTAS, 2), Currency(14000));
}

}  // namespace
}  // namespace vex::prueba
