// The limits of the 2022 law whose reading changes the result, each a cent below, at the limit and
// a cent above, through the whole calculation: the expected figure is the law's, read from its
// wording ("no supere" lets the limit pass, "superior a" does not reach it).
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

class Limites : public Autonomico {
 protected:
  // A member of the family living with the declarant, with a disability since 2010.
  void Miembro(const char* parentesco, QDate nacimiento, int discapacidad, Currency rentas) {
    BDRenta.Execute(
        "INSERT INTO MiembrosUF (Codigo, Nif, Parentesco, FechaNacimiento, Discapacidad, Convivencia, Perceptor, "
        "ImprimeRenta, Calcular, MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales, FechaInicioDiscapacidad) "
        "VALUES ('000001', '33333333P', ?, ?, ?, 0, 'D-Declarante', '.', 'Sí', 'No', 'No', ?, ?)",
        {QString::fromUtf8(parentesco), nacimiento, discapacidad, rentas, QDate(2010, 1, 1)});
  }
  // The three amounts of a limit.
  static std::array<Currency, 3> EnElLimite(Currency limite) { return {limite - 0.01_eur, limite, limite + 0.01_eur}; }
  // The tables of income and wealth that Registro leaves.
  void SinOtrasRentas() {
    for (const char* t : {"[Actividades Estimacion Objetiva]", "[Actividades Directas]", "[Capital Inmobiliario]",
                          "[Ganancias Patrimoniales]", "[Datos Patrimoniales]"})
      BDRenta.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
  }
  // The declarant's simplified direct activity claiming the general reduction, without expenses.
  void Directa(Currency ingresos) {
    BDRenta.Execute(
        "INSERT INTO [Actividades Directas] (Codigo, Perceptor, Modalidad, RedGeneral, InicioActividad, "
        "IngresosExplotacion, ConsumosExplotacion, Calcular) "
        "VALUES ('000001', 'D-Declarante', 'S-Simplificada', 'Sí', 'No', ?, 0, 'Sí')",
        {ingresos});
  }
  // The declarant's interest of a deposit, savings income.
  void Intereses(Currency ingresos) {
    BDRenta.Execute(
        "INSERT INTO [Capital Mobiliario] (Codigo, ClaseActivoRenta, Perceptor1, Perceptor2, Titular, "
        "IngresosIntegros, Retencion, Calcular) VALUES ('000001', '1-Intereses de cuentas y depósitos', "
        "'D-Declarante', '.', 'P-Propietario', ?, 0, 'Sí')",
        {ingresos});
  }
  // The declarant's wealth-tax return by personal obligation, with one row of each section.
  void Patrimonio(std::initializer_list<std::pair<const char*, Currency>> partidas) {
    BDGeneral.Execute(
        "UPDATE Contribuyentes SET TributaPatrimonio = '2-Por obligación personal art. 5.Uno.a)', "
        "NormativaEstatal = 'No' WHERE Codigo = '000001'");
    for (const auto& [apartado, valor] : partidas)
      BDRenta.Execute(
          "INSERT INTO [Datos Patrimoniales] (Codigo, Calcular, Descripcion, Apartado, Perceptor1, Perceptor2, "
          "ValorPatrimonial) VALUES ('000001', 'Sí', 'Partida', ?, 'D-Declarante', '.', ?)",
          {QString::fromUtf8(apartado), valor});
  }
  // The declarant's main home, of the given cadastral value.
  void Vivienda(Currency valor) {
    BDRenta.Execute(
        "INSERT INTO [Capital Inmobiliario] (Codigo, Calcular, CalculaRenta, CalculaPatrimonio, TipoInmueble, "
        "Titular, Perceptor1, Perceptor2, ValorCatastral, CatastroRevisado, InmuebleAccesorio, Reduccion) "
        "VALUES ('000001', 'Sí', 'Sí', 'Sí', 'VH-Vivienda habitual', 'P-Propietario', 'D-Declarante', '.', ?, "
        "'Sí', 'No', 'No')",
        {valor});
  }
};

// A descendant or an ascendant "que no tengan rentas anuales, excluidas las exentas, superiores a
// 8.000 euros" (Ley 35/2006, arts. 58.1 and 59.1; Manual práctico de Renta 2022, c14, mínimo por
// descendientes, requisitos) gives his minimum, the disability minimum of the members "que generen
// derecho a la aplicación del mínimo" (art. 60.2) and the family deduction for a disabled
// descendant "con derecho a la aplicación del mínimo" (art. 81 bis.1.a). A 40 % child: 2,400
// (box 60), 3,000 (box 21), 1,200 (box 393); a 50 % father of 72: 1,150 (box 63), 3,000.
TEST_F(Limites, TheIncomeOfADescendantOrAnAscendant) {
  struct Caso {
    const char* parentesco;
    QDate nacimiento;
    int minimo;  // the box of his own minimum
    Currency propio;
  } const casos[] = {{"Hijo/a", QDate(2005, 3, 1), casilla::RES_MIN_DESCENDIENTES, 2400},
                     {"Padre", QDate(1950, 3, 1), casilla::RES_MIN_ASCENDIENTES, 1150}};
  for (const Caso& k : casos)
    for (Currency rentas : EnElLimite(8000)) {
      SCOPED_TRACE(std::string(k.parentesco) + " " + rentas.TextoC().toStdString());
      const bool derecho = rentas <= Currency(8000);
      Registro("07");
      Trabajo(30000, 1905);
      Miembro(k.parentesco, k.nacimiento, k.parentesco[0] == 'H' ? 40 : 50, rentas);
      ASSERT_TRUE(Calcular());
      EXPECT_EQ(Caja(k.minimo), derecho ? k.propio : Currency());
      EXPECT_EQ(Caja(casilla::RES_MIN_DISCAPACIDAD), derecho ? Currency(3000) : Currency());
      if (k.minimo == 60) EXPECT_EQ(Caja(casilla::RES_DED_DESC_DISCAPACIDAD), derecho ? Currency(1200) : Currency());
    }
}

// The wealth-tax return is due, whatever the quota, when "el valor de sus bienes o derechos ...
// resulte superior a 2.000.000 de euros" (Ley 19/1991, art. 37.b): a net wealth of 650,000, below
// the exempt 700,000, with assets a cent below, at and a cent above 2,000,000. Only a return that
// is due computes its quota's figures: box 236, the net wealth less the exempt parts (650,000).
TEST_F(Limites, TheAssetsThatMakeTheWealthTaxReturnDue) {
  for (Currency bienes : EnElLimite(2000000)) {
    SCOPED_TRACE(bienes.TextoC().toStdString());
    Registro("07");
    BDRenta.Execute("DELETE FROM [Datos Patrimoniales]");
    BDGeneral.Execute(
        "UPDATE Contribuyentes SET TributaPatrimonio = '2-Por obligación personal art. 5.Uno.a)', "
        "NormativaEstatal = 'No' WHERE Codigo = '000001'");
    for (const auto& [apartado, valor] : {std::pair{"Q -Demás bienes de contenido económico", bienes},
                                          std::pair{"DE-Deudas", bienes - 650000}})
      BDRenta.Execute(
          "INSERT INTO [Datos Patrimoniales] (Codigo, Calcular, Descripcion, Apartado, Perceptor1, Perceptor2, "
          "ValorPatrimonial) VALUES ('000001', 'Sí', 'Partida', ?, 'D-Declarante', '.', ?)",
          {QString::fromUtf8(apartado), valor});
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::PAT_BASE_IMPONIBLE), Currency(650000));
    EXPECT_EQ(Caja(casilla::PAT_BASE_BIENES_PRODUCTIVOS), bienes > Currency(2000000) ? Currency(650000) : Currency());
    EXPECT_EQ(Caja(casilla::PAT_BASE_LIQUIDABLE), Currency());
  }
}

// The work-income reduction is for taxpayers who "no tengan rentas, excluidas las exentas,
// distintas de las del trabajo superiores a 6.500 euros" (Ley 35/2006, art. 20, last paragraph);
// that income "inclúe a suma alxebraica dos rendementos netos (do capital mobiliario e
// inmobiliario, e de actividades económicas), de imputacións de rendas e das ganancias e perdas
// patrimoniais" ... "polo seu importe neto, isto é, unha vez deducidos os gastos, pero sen
// aplicación das reducións correspondentes" (Manual práctico de Renta 2020, Galician copy, c03,
// fase 3.ª; the act is the same in 2022). A worker with net work income of 13,000 (box 3) gets the full
// 5,565 (box 103) and keeps 13,000 - 2,000 - 5,565 = 5,435 (box 5); without it 11,000. His other
// income is one row of one kind, each counted once at its net amount:
// - modules of heading 659.4 (no excess index), less the 15 % general reduction: 2,588.24 -
//   388.24 = 2,200 (box 22); 7,647.06 - 1,147.06 = 6,500 and 7,647.07 - 1,147.06 = 6,500.01 at the
//   limit;
// - a simplified direct activity claiming the general reduction (the trial passes run), 2,315.79
//   less 5 % of hard-to-justify expenses, 115.79: 2,200 (box 1628); his gross work income is
//   above 4,000, so it takes no activity reduction;
// - interest of a deposit, 3,300 and 6,500.01 (box 13);
// - a let home: net 5,000 (box 2414), 2,000 after the 60 % reduction (box 8), counts 5,000; net
//   7,000, 2,800 after it, counts 7,000 and takes the reduction away;
// - listed shares bought in 2015 for 10,000 and sold in 2022 for 13,300: a gain of 3,300 (box 1919).
TEST_F(Limites, TheOtherIncomeOfTheWorkIncomeReductionCountsEachIncomeOnceAtItsNetAmount) {
  enum class Clase { Modulos, Directa, Intereses, Alquiler, Acciones };
  struct Caso {
    const char* nombre;
    Clase clase;
    Currency importe;  // what the row holds
    int casilla;       // the income's own box
    Currency neto;     // and what it holds
    bool reduccion;
  } const casos[] = {
      {"modules of 2,200", Clase::Modulos, 2588.24_eur, casilla::RES_AE_NETO_OBJETIVA, 2200, true},
      {"modules of 6,500", Clase::Modulos, 7647.06_eur, casilla::RES_AE_NETO_OBJETIVA, 6500, true},
      {"modules of 6,500.01", Clase::Modulos, 7647.07_eur, casilla::RES_AE_NETO_OBJETIVA, 6500.01_eur, false},
      {"a direct activity of 2,200", Clase::Directa, 2315.79_eur, casilla::RES_AE_DIRECTA, 2200, true},
      {"interest of 3,300", Clase::Intereses, 3300, casilla::RES_CMA_NETO, 3300, true},
      {"interest of 6,500.01", Clase::Intereses, 6500.01_eur, casilla::RES_CMA_NETO, 6500.01_eur, false},
      {"a let home of net 5,000", Clase::Alquiler, 5000, casilla::INM_RDTO_NETO, 5000, true},
      {"a let home of net 7,000", Clase::Alquiler, 7000, casilla::INM_RDTO_NETO, 7000, false},
      {"a gain of 3,300", Clase::Acciones, 3300, casilla::GP_ACCIONES_GANANCIAS, 3300, true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("07");
    SinOtrasRentas();
    Trabajo(13000, 0);
    switch (k.clase) {
      case Clase::Modulos:
        BDRenta.Execute(
            "INSERT INTO [Actividades Estimacion Objetiva] (Codigo, Perceptor, Epigrafe, NumeroUnidades1, "
            "NetoModulo1, InicioActividad, Calcular) VALUES ('000001', 'D-Declarante', '6594', 1, ?, "
            "'0-No inicio', 'Sí')",
            {k.importe});
        break;
      case Clase::Directa:
        Directa(k.importe);
        break;
      case Clase::Intereses:
        Intereses(k.importe);
        break;
      case Clase::Alquiler:
        BDRenta.Execute(
            "INSERT INTO [Capital Inmobiliario] (Codigo, Calcular, CalculaRenta, CalculaPatrimonio, TipoInmueble, "
            "Titular, Perceptor1, Perceptor2, IngresoIntegro, ValorCatastral, CatastroRevisado, DiasUsoInmueble, "
            "InmuebleAccesorio, Reduccion) VALUES ('000001', 'Sí', 'Sí', 'No', "
            "'VA-Vivienda arrendada (60% reducción)', 'P-Propietario', 'D-Declarante', '.', ?, 0, 'Sí', 0, 'No', "
            "'No')",
            {k.importe});
        break;
      case Clase::Acciones:
        BDRenta.Execute(
            "INSERT INTO [Ganancias Patrimoniales] (Codigo, Calcular, Clase, Perceptor1, Perceptor2, "
            "FechaAdquisicion, FechaTransmision, ValorAdquisicion, ValorTransmision, NoReduccion, AtribucionRentas) "
            "VALUES ('000001', 'Sí', '1-Acciones con cotización Ley 24/98', 'D-Declarante', '.', ?, ?, 10000, ?, "
            "'Sí', 'No')",
            {QDate(2015, 3, 10), QDate(2022, 6, 15), k.importe + 10000});
        break;
    }
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::TRAB_RDTO_NETO), Currency(13000));
    ASSERT_EQ(Caja(k.casilla), k.neto);
    EXPECT_EQ(Caja(casilla::TRAB_REDUCCION), k.reduccion ? Currency(5565) : Currency());
    EXPECT_EQ(Caja(casilla::RES_TRAB_NETO_REDUCIDO), k.reduccion ? Currency(5435) : Currency(11000));
  }
}

// The trial passes that decide the general reduction of a direct activity count the other income
// as the ordinary pass does. No work income, a simplified activity of 10,000 claiming the
// reduction, interest of 7,000: other income "superiores a 6.500 euros" leaves the 2,000 alone
// (Ley 35/2006, art. 32.2.2.º), not 5,700, in the second trial as in the return: the trial's result
// (box 17 less box 678) is 10,000 - 2,000 = 8,000; the first trial keeps 5 % of hard-to-justify
// expenses, 9,500, so the reduction is chosen and the return drops them: box 1628 10,000, box
// 1629 2,000.
TEST_F(Limites, TheTrialPassesCountTheOtherIncomeOfTheActivityReductionAsTheReturnDoes) {
  Registro("07");
  SinOtrasRentas();
  Directa(10000);
  Intereses(7000);
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(e.ResultadoPrueba(1, 1, 0), Currency(9500));
  EXPECT_EQ(e.ResultadoPrueba(2, 1, 0), Currency(8000));
  EXPECT_EQ(Caja(casilla::RES_AE_DIRECTA), Currency(10000));
  EXPECT_EQ(Caja(casilla::RES_AE_RED_DIRECTA), Currency(2000));
}

// For the 2,000,000 of assets "deberán tenerse en cuenta todos los bienes y derechos del sujeto
// pasivo, estén o no exentos del Impuesto, computados sin considerar las cargas y gravámenes que
// disminuyan el valor de los mismos, ni tampoco las deudas" (Manual práctico de Patrimonio 2022,
// c1, quiénes están obligados a presentar la declaración; Ley 19/1991, art. 37.b). Net wealth
// 650,000 in every case, below the exempt 700,000, the debts being the rest, so the assets alone
// make the return due; only a return that is due computes box 236, the net wealth less the taxed
// part of the main home (box 2793). A main home of 400,000 is 300,000 exempt (box 243) and 100,000
// taxed (boxes 218 and 2793): with 1,800,000 of other assets 2,200,000 in all, due, box 236 at
// 650,000 - 100,000 = 550,000. A home of 300,000 is wholly exempt: with 1,700,000 it makes
// 2,000,000, not "superior a"; a cent more is due. Exempt business assets (section D) and exempt
// shares (H1, H2) count alike.
TEST_F(Limites, TheAssetsThatMakeTheWealthTaxReturnDueIncludeTheExemptOnes) {
  struct Caso {
    const char* nombre;
    Currency otros, vivienda;
    const char* exento;  // a section of exempt assets, of the value `valorExento`
    Currency valorExento;
    Currency casilla236;  // 0: the return is not due
  } const casos[] = {
      {"1,800,000 and a home of 400,000", 1800000, 400000, nullptr, 0, 550000},
      {"1,700,000 and a home of 300,000", 1700000, 300000, nullptr, 0, 0},
      {"1,700,000.01 and a home of 300,000", 1700000.01_eur, 300000, nullptr, 0, 650000},
      {"1,500,000 and exempt business assets of 500,000", 1500000, 0, "D - Bienes exentos afectos actividades",
       500000, 0},
      {"1,500,000.01 and exempt business assets of 500,000", 1500000.01_eur, 0,
       "D - Bienes exentos afectos actividades", 500000, 650000},
      {"1,500,000.01 and exempt listed shares of 500,000", 1500000.01_eur, 0, "H1-Acciones exentas negociadas",
       500000, 650000},
      {"1,500,000.01 and exempt unlisted shares of 500,000", 1500000.01_eur, 0,
       "H2-Acciones exentas no negociadas", 500000, 650000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("07");
    SinOtrasRentas();
    if (k.vivienda > Currency()) Vivienda(k.vivienda);
    const Currency gravada = k.otros + std::max(k.vivienda - Currency(300000), Currency());
    Patrimonio({{"Q -Demás bienes de contenido económico", k.otros}, {"DE-Deudas", gravada - 650000}});
    if (k.exento) Patrimonio({{k.exento, k.valorExento}});
    ASSERT_TRUE(Calcular());
    ASSERT_EQ(Caja(casilla::PAT_BIENES_NO_EXENTOS), gravada);
    ASSERT_EQ(Caja(casilla::PAT_BASE_IMPONIBLE), Currency(650000));
    EXPECT_EQ(Caja(casilla::PAT_BASE_BIENES_PRODUCTIVOS), k.casilla236);
    EXPECT_EQ(Caja(casilla::PAT_BASE_LIQUIDABLE), Currency());
  }
}

// Agriculture's small-enterprise index 0.90 applies "cuando la suma de los rendimientos netos
// minorados ... no supere la cantidad de 9.447,91 euros anuales" (Orden HFP/1335/2021, anexo I;
// Manual práctico de Renta 2022, c9, índice 7). A crop of index 0.25 whose yield before indices is
// the amount, then the general reduction of 25 %: 9,447.90 x 0.90 x 0.75 = 6,377.33; 9,447.91 gives
// 6,377.34; 9,447.92 without the index 7,085.94 (box 904, the activity's net yield).
TEST_F(Limites, AgriculturesSmallEnterpriseIndex) {
  struct Caso {
    Currency rendimiento, neto;
  } const casos[] = {{9447.90_eur, 6377.33_eur}, {9447.91_eur, 6377.34_eur}, {9447.92_eur, 7085.94_eur}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.rendimiento.TextoC().toStdString());
    Registro("07");
    BDRenta.Execute("DELETE FROM [Actividades Agrarias]");
    BDRenta.Execute(
        "INSERT INTO [Actividades Agrarias] (Codigo, Perceptor, ClaveActividad, P1_Ingreso, P1_Indice, "
        "P1_Rendimiento, PequeñaEmpresa, Calcular) VALUES ('000001', 'D-Declarante', '1-Agrícola', ?, 0.25, ?, "
        "'Sí', 'Sí')",
        {k.rendimiento * 4, k.rendimiento});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::AG_RDTO_NETO), k.neto);
  }
}

}  // namespace
}  // namespace vex::prueba
