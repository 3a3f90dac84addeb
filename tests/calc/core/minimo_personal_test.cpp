/*
 * Checks how P_contribuyentes turns the people of a return into columns and writes the personal,
 * age and disability boxes of each. A test sets the state e, runs the declarant and perhaps the
 * spouse through Calcular, and reads boxes with B(box, column). In a joint run column 0 is the
 * joint one, 1 the declarant's and 2 the spouse's; in individual runs the declarant takes column 0
 * and the spouse 1. Tests that run more than once clear the boxes with InicializarMatrices in
 * between, and before an individual repeat they also set NumeroColumnas to 0.
 */
#include "calc/core/minimo_personal.h"

#include <gtest/gtest.h>


#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "editions/casillas.h"
#include "editions/edicion.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/errores_jet.h"
#include "tests/calc/core/comun.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

// Google Test builds a new fixture for each test, so state carries over between the runs of one
// test but not between tests. e is declared before c because c is built on it.
class Minimo : public ::testing::Test {
 protected:
  // A person born in the year that gives the age in the fiscal year.
  PersonaContribuyente Persona(const char* persona, int edad, int discapacidad = 0, int comunidad = 9) {
    PersonaContribuyente p;
    p.persona = persona;
    p.anoNacimiento = e.Ejercicio - edad;
    p.discapacidad = discapacidad;
    p.comunidad = comunidad;
    p.psiquica = "No";
    return p;
  }
  // The declarant and then, when given, the spouse, as the taxpayer reading hands them over.
  void Calcular(const PersonaContribuyente& declarante, QString tributacion = "C",
                const PersonaContribuyente* conyuge = nullptr) {
    // A failed ASSERT leaves Calcular but not the test that called it, whose expectations still
    // run. tributacion is a copy because P_contribuyentes may rewrite its argument, as it turns
    // "s" into "I" in a later test.
    ASSERT_TRUE(P_contribuyentes(c, tributacion, declarante));
    if (conyuge) {
      QString individual = "I";
      ASSERT_TRUE(P_contribuyentes(c, individual, *conyuge));
    }
  }
  Currency B(int casilla, int columna) { return e.Casillas(casilla, columna); }

  EstadoCalculo e;
  Calculo c{e};
};

TEST_F(Minimo, ColumnsOfAJointAndOfAnIndividualSetUp) {
  e.HayConyuge = true;
  const auto d = Persona("D", 50, 40), s = Persona("C", 48, 70);
  Calcular(d, "C", &s);
  EXPECT_EQ(e.NumeroColumnas, 3);
  const char* tipos[] = {"C", "S", "S"};
  const char* personas[] = {" ", "D", "C"};
  for (int col = 0; col < 3; ++col) {
    EXPECT_EQ(e.TiposColumna(col), tipos[col]);
    EXPECT_EQ(e.PersonaColumna(col), personas[col]);
  }
  EXPECT_EQ(e.TiposColumna(3), "");
  // The spouse is a perceptor of the joint column and of the declarant's.
  for (int col = 0; col <= 1; ++col) {
    EXPECT_EQ(e.Perceptores(1, col), "D");
    EXPECT_EQ(e.DiscapacidadPerceptor(1, col), 40);
    EXPECT_EQ(e.Perceptores(2, col), "C");
    EXPECT_EQ(e.DiscapacidadPerceptor(2, col), 70);
  }
  EXPECT_EQ(e.Perceptores(1, 2), "C");
  EXPECT_EQ(e.Perceptores(2, 2), "");
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 0), 2_eur);  // one per person of the joint column
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 2), 2_eur);  // the spouse's own column counts the couple

  InicializarMatrices(e);
  e.NumeroColumnas = 0;
  Calcular(d, "I", &s);
  EXPECT_EQ(e.NumeroColumnas, 2);
  EXPECT_EQ(e.TiposColumna(0), "S");
  EXPECT_EQ(e.PersonaColumna(0), "D");
  EXPECT_EQ(e.PersonaColumna(1), "C");
  // Here the spouse is no second perceptor of the declarant's column, as in the joint set-up,
  // though the count below is still 2.
  EXPECT_EQ(e.Perceptores(2, 0), "");
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 0), 2_eur);
}

TEST_F(Minimo, ChildrenOfAgeWithoutSpouseGiveAnIndividualDeclarationWithoutTheFamilyCount) {
  e.HayConyuge = false;
  // t is a named string so that the rewriting can be seen: "s" comes back as "I", with the column
  // of an individual return but a family count of 0.
  QString t = "s";
  ASSERT_TRUE(P_contribuyentes(c, t, Persona("D", 50)));
  EXPECT_EQ(t, "I");
  EXPECT_EQ(e.TiposColumna(0), "S");
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 0), 0_eur);
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 0), 5550_eur);

  InicializarMatrices(e);
  e.NumeroColumnas = 0;
  // A letter it does not know is no error: the call returns true and opens no column.
  t = "X";
  ASSERT_TRUE(P_contribuyentes(c, t, Persona("D", 50)));
  EXPECT_EQ(e.NumeroColumnas, 0);
  EXPECT_EQ(e.TiposColumna(0), "");
}

TEST_F(Minimo, ElderlyDeclarantByCommunity) {
  struct Caso {
    int comunidad;
    Currency regional;
  } casos[] = {{9, 6700_eur}, {12, 6974.70_eur}, {1, 6990_eur}, {11, 6988_eur}, {4, 7370_eur}, {17, 7370_eur}};
  // At 70 the state minimum is 6700 in each case and the regional box varies; for community 9 the
  // two agree.
  for (const auto& k : casos) {
    InicializarMatrices(e);
    e.HayConyuge = false;
    e.EstadoCivilDeclarante = "C";
    Calcular(Persona("D", 70, 0, k.comunidad));
    EXPECT_EQ(e.EdadDeclarante, 70);
    for (int col = 0; col <= 1; ++col) {
      SCOPED_TRACE(testing::Message() << "community " << k.comunidad << " column " << col);
      EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, col), 6700_eur);
      EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, col), k.regional);
      EXPECT_EQ(B(casilla::CONTRIBUYENTES_MINIMO, col), 1_eur);
      EXPECT_EQ(B(casilla::DED_MAYORES_70_ARAGON, col), 75_eur);
      EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_LEON, col), 0_eur);
      EXPECT_EQ(B(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON, col), 1_eur);
      EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, col), 0_eur);
    }
    EXPECT_EQ(B(casilla::COMUNIDAD_PATRIMONIO, 0), Currency(k.comunidad));
    EXPECT_EQ(B(casilla::COMUNIDAD_PATRIMONIO, 1), Currency(k.comunidad));
  }
}

TEST_F(Minimo, ValenciaWithAnEarlyPeriodTakesTheGeneralAmounts) {
  e.PeriodoValencia = true;
  Calcular(Persona("D", 50, 0, 17));
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, 0), 5550_eur);
  InicializarMatrices(e);
  e.PeriodoValencia = false;
  Calcular(Persona("D", 50, 0, 17));
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, 0), 6105_eur);
}

// A first run at 80 years and 70 % without help, then the same person at 50 % with help: the state
// disability minimum falls from 12000 to 6000, of which 3000 is for the help, as the table of the
// next test shows.
TEST_F(Minimo, OldAndSeverelyDisabledDeclarant) {
  e.HayConyuge = false;
  e.EstadoCivilDeclarante = "C";
  auto p = Persona("D", 80, 70, 1);
  Calcular(p, "I");
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 0), 8100_eur);
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, 0), 8450_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 0), 12000_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD_AUT, 0), 12520_eur);
  EXPECT_EQ(B(casilla::DED_MAYORES_75_MANCHA, 0), 0_eur);
  for (int b : {casilla::DISCAPACITADOS_GRAVES, casilla::CONTRIBUYENTES_DISCAPACIDAD_GRAVE,
                casilla::MAYORES_DISCAPACITADOS, casilla::MARCA_DISCAPACIDAD_VIUDO})
    EXPECT_EQ(B(b, 0), 1_eur) << b;
  EXPECT_EQ(B(casilla::CONTRIBUYENTES_AYUDA_TERCERAS_PERSONAS, 0), 0_eur);  // no assistance
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_LEON, 0), 656_eur);
  EXPECT_EQ(B(casilla::DED_MAYORES_70_ARAGON, 0), 75_eur);

  InicializarMatrices(e);
  e.NumeroColumnas = 0;
  p.ayuda = "Sí";
  p.discapacidad = 50;
  Calcular(p, "I");
  EXPECT_EQ(B(casilla::DED_MAYORES_75_MANCHA, 0), 150_eur);  // 75 or older with disability below 65 %
  EXPECT_EQ(B(casilla::MARCA_MAYORES_75_MANCHA, 0), 1_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 0), 6000_eur);
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_LEON, 0), 300_eur);
  EXPECT_EQ(B(casilla::CONTRIBUYENTES_AYUDA_TERCERAS_PERSONAS, 0), 0_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_GRAVES, 0), 0_eur);
}

// Help raises the 3000 at 40 % to 6000, and community 4 raises its own box to 6600. At 65 % the
// amount is 12000 without help. At 32 % neither help nor disability gives anything, and the person
// is not counted as disabled.
TEST_F(Minimo, AssistanceOnlyWithHelpBelowSixtyFivePerCent) {
  struct Caso {
    int grado;
    const char* ayuda;
    int comunidad;
    Currency estatal, regional;
  } casos[] = {
      {40, "No", 9, 3000_eur, 3000_eur}, {40, "Sí", 9, 6000_eur, 6000_eur}, {40, "Sí", 4, 6000_eur, 6600_eur},
      {65, "No", 9, 12000_eur, 12000_eur}, {32, "Sí", 9, 0_eur, 0_eur},
  };
  for (const auto& k : casos) {
    InicializarMatrices(e);
    e.NumeroColumnas = 0;
    auto p = Persona("D", 40, k.grado, k.comunidad);
    p.ayuda = k.ayuda;
    Calcular(p, "I");
    EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 0), k.estatal) << k.grado << k.ayuda;
    EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD_AUT, 0), k.regional) << k.grado << k.ayuda << k.comunidad;
    EXPECT_EQ(B(casilla::DESCENDIENTES_DISCAPACITADOS, 0), Currency(k.grado > 32 ? 1 : 0));
  }
}

TEST_F(Minimo, SpouseOfSixtySixInTheBalearicsRaisesTheJointRegionalMinimum) {
  e.HayConyuge = true;
  const auto d = Persona("D", 50, 0, 4), s = Persona("C", 66, 0, 4);
  Calcular(d, "C", &s);
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, 0), 7370_eur);  // 6105, then 1265 for the age
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 0), 6700_eur);
  EXPECT_EQ(B(casilla::CONTRIBUYENTES_MINIMO, 0), 1_eur);
  // The declarant's own column: 6105 whatever the age (Decreto Legislativo 1/2014 de las Illes
  // Balears, art. 2, as the AEAT's Manual específico para personas con discapacidad, IRPF 2022,
  // gives it: 6.105 euros anuales con carácter general).
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, 1), 6105_eur);
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, 2), 7370_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_CONYUGE_LEON, 2), 0_eur);
  EXPECT_EQ(B(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON, 2), 1_eur);
  EXPECT_EQ(B(casilla::CONTRIBUYENTES_MINIMO, 1),
            0_eur);  // the spouse's age counts in the joint and the own column only
}

// Without a spouse, V, S and D give 2150 and the single-parent boxes, P gives nothing and C gives
// 3400. With a spouse even S gives 3400 and no single-parent amount.
TEST_F(Minimo, JointReductionByCivilStatus) {
  struct Caso {
    bool conyuge;
    const char* estado;
    Currency reduccion;
    Currency casilla708;
  } casos[] = {{false, "V", 2150_eur, 100_eur}, {false, "S", 2150_eur, 100_eur}, {false, "D", 2150_eur, 100_eur},
               {false, "P", 0_eur, 0_eur},      {false, "C", 3400_eur, 0_eur},   {true, "S", 3400_eur, 0_eur}};
  for (const auto& k : casos) {
    InicializarMatrices(e);
    e.HayConyuge = k.conyuge;
    e.EstadoCivilDeclarante = k.estado;
    Calcular(Persona("D", 40));
    EXPECT_EQ(B(casilla::RED_TRIBUTACION_CONJUNTA, 0), k.reduccion) << k.estado << k.conyuge;
    EXPECT_EQ(B(casilla::RED_TRIBUTACION_CONJUNTA, 1), 0_eur);
    EXPECT_EQ(B(casilla::DED_MONOPARENTAL_ANDALUCIA, 0), k.casilla708) << k.estado;
    EXPECT_EQ(B(casilla::DED_MONOPARENTAL_CANARIAS, 0), k.casilla708.EsCero() ? 0_eur : 120_eur);
  }
}

// At 80 years and 70 % this spouse would bring 8100 and 12000, the state amounts seen above for a
// declarant. With HayConyuge false and status V both stay out of all three columns, although
// column 2 is still opened.
TEST_F(Minimo, DeceasedSpouseOfAWidowAddsNoMinimum) {
  e.HayConyuge = false;
  e.EstadoCivilDeclarante = "V";
  const auto d = Persona("D", 70), s = Persona("C", 80, 70);
  Calcular(d, "C", &s);
  EXPECT_EQ(e.TiposColumna(2), "S");
  EXPECT_EQ(e.PersonaColumna(2), "C");
  for (int col = 0; col <= 1; ++col) {
    EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, col), 6700_eur) << col;
    EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, col), 6700_eur) << col;
    EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, col), 0_eur);
    EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD_AUT, col), 0_eur);
  }
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 2), 0_eur);
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, 2), 0_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 2), 0_eur);
  EXPECT_EQ(B(casilla::MARCA_DISCAPACIDAD_VIUDO, 1), 2_eur);  // a widowed declarant of 65 or more without spouse
  EXPECT_EQ(B(casilla::DISCAPACITADOS_GRAVES, 0), 0_eur);   // the deceased spouse is not counted as disabled
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 0), 2_eur);   // but is a person of the family unit
}

// The counter box depends on the kind: 70 %, or 40 % with psiquica "Sí", goes to
// DISCAPACITADOS_CONTADOR_BALEARES at 165, and 40 % without it to DISCAPACITADOS_FISICOS_BALEARES
// at 88. In the cases tried, period 2 lowers the 165 to 150 and period 1 the 88 to 80.
TEST_F(Minimo, DisabledAmountsOfTheBalearicRules) {
  struct Caso {
    int grado;
    const char* psiquica;
    int periodo;
    Currency importe;
    int contador;
  } casos[] = {{70, "No", 0, 165_eur, casilla::DISCAPACITADOS_CONTADOR_BALEARES},
               {70, "No", 2, 150_eur, casilla::DISCAPACITADOS_CONTADOR_BALEARES},
               {40, "Sí", 0, 165_eur, casilla::DISCAPACITADOS_CONTADOR_BALEARES},
               {40, "No", 0, 88_eur, casilla::DISCAPACITADOS_FISICOS_BALEARES},
               {40, "No", 1, 80_eur, casilla::DISCAPACITADOS_FISICOS_BALEARES}};
  for (const auto& k : casos) {
    InicializarMatrices(e);
    e.NumeroColumnas = 0;
    e.PeriodoBaleares = k.periodo;
    auto p = Persona("D", 40, k.grado, 9);
    p.psiquica = k.psiquica;
    Calcular(p, "I");
    EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, 0), k.importe) << k.grado << k.psiquica << k.periodo;
    EXPECT_EQ(B(k.contador, 0), 1_eur);
  }
}

// Each person of 70 % is counted in the own column, 1 or 2, and not in the joint one. The first
// run has the registered taxation as "C-Conjunta" and the second as ".", and the counts must
// agree.
TEST_F(Minimo, SecondDisabledCounterByTheRegisteredTaxation) {
  e.HayConyuge = true;
  const auto d = Persona("D", 40, 70), s = Persona("C", 40, 70);
  e.DiscapacidadDeclarante = e.DiscapacidadConyuge = 70;
  e.TributacionDeclarante = "C-Conjunta";
  Calcular(d, "C", &s);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 0), 0_eur);  // the joint column is column 0
  EXPECT_EQ(B(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 1), 1_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 2), 1_eur);

  InicializarMatrices(e);
  e.TributacionDeclarante = ".";
  Calcular(d, "C", &s);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 0), 0_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 1), 1_eur);  // the joint column just before
  EXPECT_EQ(B(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 2), 1_eur);  // two before
}

// c409, c655 and c138 are the expected COMUNIDAD_PATRIMONIO, COMUNIDAD_PATRIMONIO_ELEGIDA and
// MARCA_SIN_COMUNIDAD of column 1. Code 1 empties the first box, and the second takes 99 under
// state rules or 9 without them. Code 4 keeps the 9 and, without state rules, sets the mark in
// place of the 99.
TEST_F(Minimo, WealthTaxResidenceOfTheOwnColumn) {
  struct Caso {
    const char* codigo;
    const char* normativa;
    Currency c409, c655, c138;
  } casos[] = {
      {"0", "Sí", 9_eur, 0_eur, 0_eur},  {"1", "Sí", 0_eur, 99_eur, 0_eur}, {"1", "No", 0_eur, 9_eur, 0_eur},
      {"2", "Sí", 20_eur, 99_eur, 0_eur}, {"4", "Sí", 9_eur, 99_eur, 0_eur}, {"4", "No", 9_eur, 0_eur, 1_eur},
  };
  for (const auto& k : casos) {
    InicializarMatrices(e);
    auto p = Persona("D", 40);
    p.codigoPatrimonio = k.codigo;
    p.normativaEstatal = k.normativa;
    Calcular(p);
    SCOPED_TRACE(testing::Message() << k.codigo << k.normativa);
    EXPECT_EQ(B(casilla::COMUNIDAD_PATRIMONIO, 1), k.c409);
    EXPECT_EQ(B(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA, 1), k.c655);
    EXPECT_EQ(B(casilla::MARCA_SIN_COMUNIDAD, 1), k.c138);
    EXPECT_EQ(B(casilla::CODIGO_PATRIMONIO, 1), Currency(QString(k.codigo).toInt()));
    EXPECT_EQ(B(casilla::COMUNIDAD_PATRIMONIO, 0), 9_eur);  // the joint column keeps the community
  }
}

// No spouse is passed to Calcular: both marks come from the fields of e, and they reach the joint
// column as well as the declarant's.
TEST_F(Minimo, NonTaxpayerSpouseAndEuResidentSpouse) {
  e.HayConyuge = true;
  e.ConyugeNoContribuye = "0";
  e.ResidenteUEConyuge = "Sí";
  Calcular(Persona("D", 40));
  EXPECT_EQ(B(casilla::CONYUGE_NO_RESIDENTE, 0), 1_eur);
  EXPECT_EQ(B(casilla::CONYUGE_NO_RESIDENTE, 1), 1_eur);
  EXPECT_EQ(B(casilla::MARCA_CONYUGE_UE, 0), 1_eur);
  EXPECT_EQ(B(casilla::MARCA_CONYUGE_UE, 1), 1_eur);
}

TEST_F(Minimo, FamilyDeductionsFollowTheMinimumsOfTheJointAndTheOwnColumns) {
  e.HayConyuge = true;
  // An entry reads column, person, taxation, community, so 0DC9 is the declarant in the joint
  // column with "C" in community 9. The spouse's reading visits column 0 again and then 2, passing
  // over the declarant's column 1.
  QStringList llamadas;
  c.pasos.DeduccionesFamiliaContribuyente = [&](Calculo& k, int col, const QString& persona, const QString& trib,
                                                int comunidad) {
    // The step finds the minimum of its column already written, and it is still 5550 on the
    // spouse's visit to column 0: a couple does not add up two.
    EXPECT_EQ(k.e.Casillas(casilla::RES_MIN_CONTRIBUYENTE, col), 5550_eur);
    llamadas << QString("%1%2%3%4").arg(col).arg(persona, trib).arg(comunidad);
  };
  const auto d = Persona("D", 40), s = Persona("C", 40);
  Calcular(d, "C", &s);
  EXPECT_EQ(llamadas, QStringList({"0DC9", "1DC9", "0CI9", "2CI9"}));
}

TEST(MinimoEdiciones, EarlierEditionsHaveNoAmountsOfTheirOwnForAndaluciaGaliciaAndMadrid) {
  // The edition is given when the state is built, so this test makes its own e and c in place of
  // the fixture's.
  EstadoCalculo e(EdicionFy2021());
  Calculo c{e};
  e.EstadoCivilDeclarante = "S";
  for (int comunidad : {1, 11, 12}) {
    InicializarMatrices(e);
    e.NumeroColumnas = 0;
    PersonaContribuyente p;
    p.persona = "D";
    p.anoNacimiento = 2021 - 70;
    p.discapacidad = 40;
    p.comunidad = comunidad;
    QString t = "I";
    ASSERT_TRUE(P_contribuyentes(c, t, p));
    EXPECT_EQ(e.EdadDeclarante, 70);
    // At 70 these communities get 6990, 6988 and 6974.70 in the fixture's edition; here the
    // regional box repeats the state amount.
    EXPECT_EQ(e.Casillas(casilla::RES_MIN_CONTRIBUYENTE_AUT, 0), 6700_eur) << comunidad;
    EXPECT_EQ(e.Casillas(casilla::RES_MIN_DISCAPACIDAD_AUT, 0), 3000_eur);
    EXPECT_EQ(e.Casillas(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, 0), 80_eur);  // whatever the period
    EXPECT_EQ(e.Casillas(casilla::DED_MONOPARENTAL_CANARIAS, 0), 100_eur);
  }
}

TEST_F(Minimo, AnErrorOfTheFamilyDeductionsIsRetriedOrLeavesTheBoxesWritten) {
  int fallos = 1;
  int numero = jet::err::NoSePudoActualizar;  // a lock, offered for a retry
  // fallos-- > 0 is true once: 1 throws and leaves 0, so a second call of the step goes through.
  // numero is captured by reference, which lets the second half change the error under the same
  // step.
  c.pasos.DeduccionesFamiliaContribuyente = [&](Calculo&, int, const QString&, const QString&, int) {
    if (fallos-- > 0) throw Error(numero, DescripcionError(numero));
  };
  {
    // The scripted answer to the lock is a retry. Calcular asserts success, so the retried call
    // must have ended well, with column 1 written.
    GuionErrores guion;
    guion.Bloqueo("Fichero", te::Reintentar);
    Calcular(Persona("D", 40));
    EXPECT_EQ(e.RespuestaError, te::Reintentar);
    EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 1), 5550_eur);
  }
  InicializarMatrices(e);
  fallos = 1;
  // This error is reported instead of offered for a retry, and P_contribuyentes returns false; it
  // is called directly below because Calcular asserts true.
  numero = err::DivisionPorCero;
  GuionErrores guion;
  guion.Informe([](const GuionErrores::Entrada& d) {
    EXPECT_EQ(Etiqueta(d, 2), "Procedimiento de P_contribuyentes");
  });
  QString t = "C";
  EXPECT_FALSE(P_contribuyentes(c, t, Persona("D", 40)));
  // Column 0 keeps its 5550 because the box is written before the step that throws.
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 0), 5550_eur);
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 1), 0_eur);  // the walk stopped at the failing column
}

}  // namespace
}  // namespace vex::prueba
