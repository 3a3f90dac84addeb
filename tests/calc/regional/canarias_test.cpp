#include "calc/regional/canarias.h"

#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

FilaMemoria FilaCanarias(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"GastosEnfermedadCanarias", "ObrasReformaViviendaCanarias", "Donaciones50000Canarias",
                  "Donaciones3000Canarias", "GastosEducacionInfantilCanarias", "SegurosCreditoCanarias",
                  "AlquilerDacionPagoCanarias", "NumeroDiasAcogimientoCanarias", "DonacionesSinLucroCanarias",
                  "PrimeraVezSinLucroCanarias", "DonacionEcologicaCanarias", "DonacionPatrimonioCanarias",
                  "GastosInmueblesCanarias", "EstudiosFueraCanarias", "TrasladoIslasCanarias",
                  "PorcentajeDonacionCanarias", "NumeroDonatariosCanarias", "DonacionMetalicoCanarias", "HijosCanarias",
                  "NumeroOrdenCanarias", "ContribuyenteCanarias", "MinusvalidoCanarias", "AlquilerCanarias",
                  "RefCatastralCanarias", "DesempleadosCanarias", "AplicaMonoParentalCanarias"},
                 contador, p1, p2);
}

class Canarias : public Regional {
 protected:
  Canarias() { e.ComunidadDeclarante = 5; }
  void Donativo(int contador, Currency importe, bool primera) {
    FilaMemoria f = FilaCanarias(contador);
    f.Poner("DonacionesSinLucroCanarias", importe.ADouble()).Poner("PrimeraVezSinLucroCanarias", primera ? "Sí" : "No");
    Repartir(f);
  }
  FilaDeduccion& Fila(int fila, int columna = 1) { return e.FilasDeduccion(fila, columna); }
};

// ---- Loading ----

TEST_F(Canarias, DonationRowsTakeTheirCodesRows) {
  Donativo(1, 100, true);
  Donativo(2, 200, true);
  Donativo(3, 300, false);
  EXPECT_EQ(Fila(86).Codigo, "Z");
  EXPECT_EQ(Fila(86).Tipo, 0.15_eur);
  EXPECT_EQ(Fila(87).Base, 200);
  EXPECT_EQ(Fila(81).Codigo, "Y");
  EXPECT_EQ(Fila(81).Tipo, 0.175_eur);
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS, 1), 600);
  EXPECT_EQ(C(casilla::DONATIVOS_SIN_LUCRO_PRIMERA_CANARIAS, 1), 300);
  EXPECT_EQ(C(casilla::DONATIVOS_SIN_LUCRO_RECURRENTES_CANARIAS, 1), 300);

  // Five more "Y" rows fill 82 to 85 and run into 88; a "Z" row then takes 89.
  Nueva();
  for (int i = 0; i < 6; ++i) Donativo(10 + i, 10, false);
  EXPECT_EQ(Fila(86).Codigo, "Y");
  Donativo(20, 20, true);
  EXPECT_EQ(Fila(87).Codigo, "Z");
}

TEST_F(Canarias, ADonationFindingTheRowsFullAddsToItsCodesLastRow) {
  for (int i = 0; i < 9; ++i) Donativo(i + 1, 100, i >= 5);
  Donativo(10, 50, false);  // a tenth row
  Donativo(11, 70, true);
  EXPECT_EQ(Fila(85).Base, 150);
  EXPECT_EQ(Fila(89).Base, 170);
  EXPECT_EQ(Fila(89).Codigo, "Z");
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS, 1), 1020);
  C(casilla::BASES_SOMETIDAS, 1) = 100000;
  DonativosCanarias(e, 1);
  // 150 at 20 %, the rest of the Z rows at 15 % and of the Y rows at 17.5 %.
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS, 1),
            Currency(30) + RedondearImporte(20 * 0.15) + RedondearImporte(300 * 0.15) + RedondearImporte(550 * 0.175));
  for (int f = 80; f <= 90; ++f) EXPECT_TRUE(Fila(f).Codigo.isEmpty()) << f;
}

TEST_F(Canarias, BirthsByOrderAddOverTheRows) {
  struct Caso {
    int hijos, orden;
    double parte;
    Currency total, primeros, tercero, cuarto;
  } casos[] = {
      {2, 2, 1, 720, 1, 1, 0},
      {1, 6, 1, 840, 0, 0, 0},
      {3, 0, 0.5, 360, 1.5_eur, 0, 0},
      {2, 4, 1, 1560, 0, 0, 1},
  };
  for (const Caso& k : casos) {
    Nueva();
    FilaMemoria f = FilaCanarias();
    f.Poner("HijosCanarias", k.hijos).Poner("NumeroOrdenCanarias", k.orden);
    Cargar(f, 1, k.parte);
    SCOPED_TRACE(k.orden);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CANARIAS, 1), k.total);
    EXPECT_EQ(C(casilla::NACIMIENTOS_PRIMERO_SEGUNDO_CANARIAS, 1), k.primeros);
    EXPECT_EQ(C(casilla::NACIMIENTOS_TERCERO_CANARIAS, 1), k.tercero);
    EXPECT_EQ(C(casilla::NACIMIENTOS_CUARTO_CANARIAS, 1), k.cuarto);
    EXPECT_EQ(C(casilla::PARTE_NACIMIENTO_CANARIAS, 1), Currency::DesdeDouble(k.parte));
  }
  // A later row adds its children's amounts to the last case's 1560: the amount is per child
  // (Decreto Legislativo 1/2009 de Canarias, disposición adicional cuarta.Tres).
  FilaMemoria f = FilaCanarias();
  f.Poner("HijosCanarias", 1).Poner("NumeroOrdenCanarias", 1);
  Cargar(f, 1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_CANARIAS, 1), 1800);
}

TEST_F(Canarias, FosterCareCashDonationsUnemploymentAndInsurance) {
  FilaMemoria f = FilaCanarias(4, "D", "C");
  f.Poner("NumeroDiasAcogimientoCanarias", 200).Poner("PorcentajeDonacionCanarias", 1).Poner("NumeroDonatariosCanarias", 1);
  f.Poner("DonacionMetalicoCanarias", 60000).Poner("DesempleadosCanarias", "C-Cónyuge").Poner("TrasladoIslasCanarias", "Sí");
  f.Poner("SegurosCreditoCanarias", 100).Poner("RefCatastralCanarias", "");
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_CANARIAS, 0), 164.38_eur);
  EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_CANARIAS, 1), 82.19_eur);
  EXPECT_EQ(C(casilla::PARTE_ACOGIMIENTO_CANARIAS, 1), 0.5_eur);
  EXPECT_EQ(C(casilla::DED_DONACION_VIVIENDA_CANARIAS, 0),
            240);  // 600 lowered to the cap, which the share does not scale
  EXPECT_EQ(C(casilla::DED_DONACION_VIVIENDA_CANARIAS, 1), 240);
  EXPECT_EQ(C(casilla::BASE_DONACION_VIVIENDA_CANARIAS, 1), 30000);
  EXPECT_EQ(C(casilla::DED_DESEMPLEADOS_CANARIAS, 0), 120);
  EXPECT_EQ(C(casilla::DED_DESEMPLEADOS_CANARIAS, 1), 0);
  EXPECT_EQ(C(casilla::DED_DESEMPLEADOS_CANARIAS, 2), 120);
  EXPECT_EQ(C(casilla::DED_TRASLADO_ISLA_CANARIAS, 2), 1);
  EXPECT_EQ(C(casilla::SEGURO_IMPAGO_GRUPO_1, 0), 4);
  EXPECT_EQ(C(casilla::SEGURO_IMPAGO_GRUPO_1_C, 0), 1);
  EXPECT_EQ(C(casilla::SEGURO_IMPAGO_GRUPO_1_D, 0), 100);

  Nueva();
  f.Poner("NumeroDiasAcogimientoCanarias", 400).Poner("PorcentajeDonacionCanarias", 3).Poner("NumeroDonatariosCanarias", 2);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_CANARIAS, 0), 300);
  EXPECT_EQ(C(casilla::DED_DONACION_VIVIENDA_CANARIAS, 0), 1440);
  EXPECT_EQ(C(casilla::TRAMO_DONACION_VIVIENDA_CANARIAS, 0), 2);
  // A fourth insured rental reuses the third group.
  for (int contador : {5, 6, 7}) {
    FilaMemoria g = FilaCanarias(contador);
    g.Poner("SegurosCreditoCanarias", 10).Poner("RefCatastralCanarias", "REF");
    Repartir(g);
  }
  EXPECT_EQ(C(casilla::SEGURO_IMPAGO_GRUPO_2, 1), 5);
  EXPECT_EQ(C(casilla::SEGURO_IMPAGO_GRUPO_3, 1), 7);
  EXPECT_EQ(C(casilla::SEGURO_IMPAGO_GRUPO_3_IMPORTE, 1), 20);
  EXPECT_EQ(C(casilla::SEGURO_IMPAGO_GRUPO_3_SIN_REFERENCIA, 1), 0);
}

TEST_F(Canarias, RentsKeepTheirCadastralMarks) {
  FilaMemoria f = FilaCanarias(3);
  f.Poner("AlquilerCanarias", 2000).Poner("RefCatastralCanarias", "12345");
  Repartir(f);
  FilaMemoria g = FilaCanarias(8);
  g.Poner("AlquilerCanarias", 1000);
  Repartir(g);
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANARIAS, 1), 3000);
  EXPECT_EQ(C(casilla::CONTADOR_ALQUILER_CANARIAS_1, 1), 3);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_CANARIAS_2, 1), 1);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_CANARIAS_2_B, 1), 1);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), 3);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 1), 8);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 3000);
}

// ---- Computing ----

TEST_F(Canarias, DeductionsTakeTheQuotaInTheirOrder) {
  FilaMemoria f = FilaCanarias(1, "D", "C");
  f.Poner("DonacionEcologicaCanarias", 10000).Poner("EstudiosFueraCanarias", 1);
  f.Poner("HijosCanarias", 1).Poner("NumeroOrdenCanarias", 5);
  Repartir(f);
  C(casilla::CUOTA_INTEGRA_AUT, 0) = 1000;
  C(casilla::BI_GENERAL, 0) = 20000;
  C(casilla::BI_GENERAL_REDUCCIONES, 0) = 40000;  // no price-rise amount
  Finales(0);
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_CANARIAS, 0), 100);
  EXPECT_EQ(C(casilla::DED_ESTUDIOS_CANARIAS, 0), 400);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_CANARIAS, 0), 500);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_CANARIAS, 0), 1000);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 0), 1000);
}

// The higher amount for studies away from the island goes with a general plus savings base
// liquidable "inferior a 36.300 euros" for 2022 (Decreto Legislativo 1/2009 de Canarias,
// disposición adicional cuarta.Uno); the limit itself takes the general amount.
TEST_F(Canarias, StudiesAwayTheHigherAmountBelowItsBase) {
  struct Caso {
    Currency general, ahorro, importe;
  } const casos[] = {
      {36299.99_eur, 0, 1920},
      {36000, 299.99_eur, 1920},
      {36300, 0, 1800},
      {36000, 300, 1800},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.general.ADouble() + caso.ahorro.ADouble());
    Nueva();
    FilaMemoria f = FilaCanarias(1, "D", "C");
    f.Poner("EstudiosFueraCanarias", 1);
    Repartir(f);
    C(casilla::CUOTA_INTEGRA_AUT, 0) = 10000;
    C(casilla::BL_GENERAL, 0) = caso.general;
    C(casilla::BL_AHORRO, 0) = caso.ahorro;
    C(casilla::BI_GENERAL, 0) = caso.general;
    C(casilla::BI_AHORRO, 0) = caso.ahorro;
    C(casilla::BI_GENERAL_REDUCCIONES, 0) = 40000;
    Finales(0);
    EXPECT_EQ(C(casilla::DED_ESTUDIOS_CANARIAS, 0), caso.importe);
  }
}

TEST_F(Canarias, BirthsOfTheYearByOrder) {
  for (int col : {0, 1}) {
    C(casilla::CUOTA_INTEGRA_AUT, col) = 10000;
    C(casilla::HIJOS_NACIDOS, col) = 3;
    C(casilla::ORDEN_ULTIMO_HIJO, col) = 6;
    Finales(col);
  }
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_CANARIAS, 0), 2400);
  EXPECT_EQ(C(casilla::NACIMIENTOS_CUARTO_CANARIAS, 0), 1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_CANARIAS, 1), 1200);
  EXPECT_EQ(C(casilla::NACIMIENTOS_CUARTO_CANARIAS, 1), 0.5_eur);
  // The bases may not exceed 42900 ("no sea superior", Decreto Legislativo 1/2009 de Canarias,
  // disposición adicional cuarta): at the limit the first child's half of 240, a cent above nothing.
  for (const auto& [base, nacimiento] : {std::pair{Currency(42900), Currency(120)}, std::pair{42900.01_eur, Currency()}}) {
    Nueva();
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 10000;
    C(casilla::HIJOS_NACIDOS, 1) = 1;
    C(casilla::BI_GENERAL, 1) = base;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_CANARIAS, 1), nacimiento) << base.ADouble();
  }
}

TEST_F(Canarias, NonProfitDonationsTheFirstAmountAtTheHigherRate) {
  Donativo(1, 300, false);
  Donativo(2, 100, true);
  C(casilla::BASES_SOMETIDAS, 1) = 10000;
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 5000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS, 1), 73.75_eur);

  // The excess over a tenth of the base comes off the last rows; less than 1 stays.
  Nueva();
  Donativo(1, 600, false);
  Donativo(2, 400.5_eur, false);
  C(casilla::BASES_SOMETIDAS, 1) = 10000;
  DonativosCanarias(e, 1);
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS, 1),
            RedondearImporte(150 * 0.2) + RedondearImporte(450 * 0.175) + RedondearImporte(400.5 * 0.175));
  Nueva();
  Donativo(1, 600, false);
  Donativo(2, 400, false);
  C(casilla::BASES_SOMETIDAS, 1) = 8000;
  DonativosCanarias(e, 1);
  EXPECT_EQ(C(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS, 1),
            RedondearImporte(150 * 0.2) + RedondearImporte(450 * 0.175) + RedondearImporte(200 * 0.175));
}

TEST_F(Canarias, RentEnergyAndPriceRise) {
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 10000;
  C(casilla::BI_GENERAL, 1) = 25000;
  C(casilla::DED_ALQUILER_CANARIAS, 1) = 2000;
  C(casilla::ALQUILER_TOTAL, 1) = 2000;
  C(casilla::CONTADOR_ARRENDADOR_1, 1) = 1;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANARIAS, 1), 0);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), 0);
  Nueva();
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 10000;
  C(casilla::BI_GENERAL, 1) = 15000;
  C(casilla::DED_ALQUILER_CANARIAS, 1) = 4000;
  C(casilla::ALQUILER_TOTAL, 1) = 4000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_ALQUILER_CANARIAS, 1), 720);
  EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 1), 4000);

  struct Caso {
    int columna;
    Currency m, esperado;
  } precios[] = {{1, 19999, 225}, {1, 22000, 175}, {1, 25000, 125}, {1, 30000, 0}, {0, 32000, 175}, {0, 39999, 125}};
  for (const Caso& k : precios) {
    Nueva();
    C(casilla::BI_GENERAL_REDUCCIONES, k.columna) = k.m;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_ALZA_PRECIOS_CANARIAS, k.columna), k.esperado)
        << k.columna << " " << k.m.TextoC().toStdString();
  }

  for (int col : {0, 1}) {
    Nueva();
    C(casilla::CUOTA_INTEGRA_AUT, col) = 100000;
    C(casilla::DED_REHABILITACION_VIVIENDA_CANARIAS, col) = 20000;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_REHABILITACION_VIVIENDA_CANARIAS, col), col == 0 ? 1680 : 840) << col;
  }
}

TEST_F(Canarias, LargeFamilyByTheSpousesRecords) {
  e.GradoFamiliaNumerosa = 1;
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 5000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_CANARIAS, 1), 540);  // the spouse's record has no amount: the whole one
  EXPECT_EQ(C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS, 1), 1);
  Nueva();
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 5000;
  e.ImportesPersona(2).Importe(29) = 270;
  e.DiscapacidadConyuge = 66;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_CANARIAS, 1), 600);
  EXPECT_EQ(C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS, 1), 2);
  e.GradoFamiliaNumerosa = 0;
  e.DiscapacidadConyuge = 0;
}

// The raised large-family amounts from a disability "igual o superior al 65 por 100" of a spouse:
// 65 % itself raises them (Manual práctico de Renta 2022, Canarias, por familia numerosa,
// https://sede.agenciatributaria.gob.es/Sede/ca_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-canarias/familia-numerosa.html).
TEST_F(Canarias, LargeFamilyRaisedFromSixtyFivePercent) {
  const struct {
    int grado, declarante, conyuge;
    Currency importe;
  } casos[] = {
      {1, 64, 0, 540}, {1, 65, 0, 1200}, {1, 0, 65, 1200}, {2, 64, 0, 720}, {2, 65, 0, 1320},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.declarante * 100 + k.conyuge);
    Nueva();
    e.GradoFamiliaNumerosa = k.grado;
    e.DiscapacidadDeclarante = k.declarante;
    e.DiscapacidadConyuge = k.conyuge;
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 5000;
    Finales(1);
    EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_CANARIAS, 1), k.importe);
  }
  e.GradoFamiliaNumerosa = 0;
  e.DiscapacidadDeclarante = 0;
  e.DiscapacidadConyuge = 0;
}

}  // namespace
}  // namespace vex::prueba
