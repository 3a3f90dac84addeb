// The reductions for contributions to social-welfare systems of a column, their application
// against the base and the annexes of what stays pending.
#include <gtest/gtest.h>

#include <map>

#include "calc/core/reducciones.h"
#include "editions/casillas.h"
#include "editions/edicion.h"
#include "platform/base/informe_errores.h"
#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

// Runs the pension reductions on an in-memory return and reads the results back from the same box
// matrix. A test seeds the available base, a perceptor and the contributions of a column, calls
// Calcular, and compares boxes, annex ranges and the inputs the calculation rewrites. Three tests
// go below that entry point, two to the step that applies an amount against the base and one to
// the retry wrapper. All fixture tests share the state e and the calculation c, so a loop that
// reuses a column has to reset what the previous case left there.
class Pensiones : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
  }
  // Box number first, column second; the reference is writable, so the same call seeds an input
  // and reads a result.
  Currency& C(int b, int col) { return e.Casillas(b, col); }
  // The perceptor of slot k with the given net work income.
  int Perceptor(int col, int k, const QString& codigo, Currency trabajo) {
    e.Perceptores(k, col) = codigo;
    e.TrabajoPerceptor(k, col).RendimientoPrevioTrabajo = trabajo;
    return k;
  }
  AportacionesDePerceptor& A(int k, int col) { return e.AportacionesPerceptor(k, col); }
  TrabajoDePerceptor& T(int k, int col) { return e.TrabajoPerceptor(k, col); }
  // A pending entry of origin year i (1 the oldest) at position n.
  RegistroPendiente& Pendiente(int i, int n, int col, const QString& miembro, const QString& clase, Currency importe) {
    // Years count from 1 but the container from 0, so i = 3 is element 2. The returned reference
    // points into the state, which lets a test see what the calculation leaves of the entry.
    RegistroPendiente& r = e.PendientesEjercicio[std::size_t(i - 1)](n, col);
    r.Miembro = miembro;
    r.Clase = clase;
    // Both amounts start equal: nothing of the entry has been used yet.
    r.ImporteOrigen = r.ImportePendiente = importe;
    r.Marca = "*";
    return r;
  }
  void Calcular(int col, const QString& trib) { CalcularReduccionPensiones(c, col, trib, "000001"); }
  // The boxes of a column that are not 0 within a range.
  std::map<int, Currency> NoCero(int col, int desde, int hasta) {
    // Both ends of the range are included. Comparing the whole map also proves that no other box
    // of the range was filled, which separate checks of single boxes would miss.
    std::map<int, Currency> m;
    for (int b = desde; b <= hasta; ++b)
      if (!C(b, col).EsCero()) m[b] = C(b, col);
    return m;
  }
};

TEST_F(Pensiones, OwnContributionsAreCappedAndLimitedByThirtyPercentOfTheIncome) {
  struct Caso {
    // With 50,000 of income 30 % is 15,000, so only the 1,500 cap acts. With 4,000 it is 1,200: of
    // 1,500 contributed 300 is carried. The 2,000 of the last case is cut to 1,500 first, so its
    // excess is again 300 and not 800.
    int trabajo, propias, reduccion, exceso;
  } casos[] = {{50000, 2000, 1500, 0}, {4000, 1500, 1200, 300}, {4000, 2000, 1200, 300}};
  for (const auto& k : casos) {
    // Clears the figures of the previous case; the family columns have to be set up again after
    // it.
    InicializarMatrices(e);
    ColumnasFamilia(e);
    C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 1) = 40000;
    Perceptor(1, 1, "D", k.trabajo);
    A(1, 1).AportacionPersonal = k.propias;
    Calcular(1, "I");
    SCOPED_TRACE(k.trabajo);
    // The calculation writes the capped amount back over the contribution entered, so the input
    // cannot be reused for another run.
    EXPECT_EQ(A(1, 1).AportacionPersonal, Currency(std::min(k.propias, 1500)));
    EXPECT_EQ(C(casilla::PLANES_PENSIONES_PROPIOS, 1), Currency(std::min(k.propias, 1500)));
    EXPECT_EQ(C(casilla::RES_RED_PREVISION, 1), Currency(k.reduccion));
    EXPECT_EQ(C(casilla::RED_PLANES_APLICADA, 1), Currency(k.reduccion));
    EXPECT_EQ(C(casilla::RED_PLANES_PENSIONES, 1), Currency(k.reduccion));
    if (k.exceso == 0) {
      // Nothing pending and this year's amount fits: no annex.
      EXPECT_TRUE(NoCero(1, 2182, 2280).empty());
    } else {
      EXPECT_EQ(NoCero(1, 2182, 2280), (std::map<int, Currency>{{2183, 2}, {2198, k.exceso}}));
    }
  }
}

TEST_F(Pensiones, PendingGeneralExcessesAreTakenOldestFirstUpToTheGeneralLimit) {
  C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 1) = 40000;
  Perceptor(1, 1, "D", 50000);
  // Origin 6,000 fits whole under the limit of 10,000 and leaves 4,000 of room for the next year's
  // 5,000. Neither 30 % of the income (15,000) nor the base (40,000) gets in the way.
  RegistroPendiente& r2019 = Pendiente(3, 1, 1, "D", "PLA", 6000);
  RegistroPendiente& r2020 = Pendiente(4, 1, 1, "D", "PLA", 5000);
  Pendiente(4, 2, 1, "C", "PLA", 700);  // another member's
  Calcular(1, "I");
  EXPECT_TRUE(r2019.ImportePendiente.EsCero());
  // The partly used entry keeps its full 5,000 here; the split between applied and left shows only
  // in the annex boxes.
  EXPECT_EQ(r2020.ImportePendiente, Currency(5000));
  // This box takes the pending total before the limit, 6,000 + 5,000, without the other member's
  // 700.
  EXPECT_EQ(C(casilla::PLANES_PENSIONES_PLA, 1), Currency(11000));
  EXPECT_EQ(C(casilla::RES_RED_PREVISION, 1), Currency(10000));
  // Each of these years has a run of three boxes: pending, applied and left. 2191 is absent
  // because nothing is left of the 6,000; 2192 to 2194 show 5,000 = 4,000 + 1,000.
  EXPECT_EQ(NoCero(1, 2182, 2198), (std::map<int, Currency>{
                                       {2183, 2}, {2189, 6000}, {2190, 6000}, {2192, 5000}, {2193, 4000}, {2194, 1000}}));
}

TEST_F(Pensiones, AnExpiringPendingAmountIsAppliedAsFarAsTheBaseGoes) {
  // The base is the tightest limit here: 600 against 15,000 from the income and 10,000 from the
  // general limit.
  C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 1) = 600;
  Perceptor(1, 1, "D", 50000);
  Pendiente(1, 1, 1, "D", "PLA", 1000);
  Calcular(1, "I");
  EXPECT_EQ(C(casilla::RES_RED_PREVISION, 1), Currency(600));
  // The oldest year has no box for what is left: it expires.
  EXPECT_EQ(NoCero(1, 2182, 2198), (std::map<int, Currency>{{2183, 2}, {2184, 1000}, {2185, 600}}));
}

TEST_F(Pensiones, WorkerDecidedContributionsUseTheRoomLeftByOwnContributions) {
  C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 1) = 40000;
  Perceptor(1, 1, "D", 50000);
  T(1, 1).DecisionTrabajador = 3000;
  T(1, 1).PlanesPensionEmpresarial = 500;
  A(1, 1).AportacionPersonal = 1000;
  A(1, 1).AportacionPromotor = 100;
  Calcular(1, "I");
  EXPECT_EQ(C(casilla::PLANES_EMPRESARIAL_DECISION, 1), Currency(1000));
  EXPECT_EQ(C(casilla::APORTACION_PERSONAL_EMPRESA, 1), Currency());
  // The 500 of the company plan and the promoter's 100 are added in this box. The 100 also appears
  // in its own box below, but counts once in the total of 2,600.
  EXPECT_EQ(C(casilla::PLANES_PENSION_EMPRESARIAL, 1), Currency(600));
  EXPECT_EQ(C(casilla::PLANES_PENSIONES_PROPIOS, 1), Currency(1000));
  EXPECT_EQ(C(casilla::PLANES_PROMOTOR, 1), Currency(100));
  // Own 1,000, the company's 600 and the worker-decided 1,000.
  EXPECT_EQ(C(casilla::RES_RED_PREVISION, 1), Currency(2600));
}

TEST_F(Pensiones, TheSpousesSystemReducesBelowEightThousandOfHerIncome) {
  // The two incomes sit on either side of the threshold, which is strict: 7,999 gives the
  // reduction and 8,000 does not.
  for (int renta : {7999, 8000}) {
    InicializarMatrices(e);
    ColumnasFamilia(e);
    C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 0) = 40000;
    C(casilla::APORTACIONES_CONYUGE, 0) = 1200;
    C(casilla::APORTACIONES_CONYUGE_PENDIENTE, 0) = 300;
    Perceptor(0, 1, "D", 30000);
    Perceptor(0, 2, "C", renta);
    Calcular(0, "C");
    SCOPED_TRACE(renta);
    // 1,200 of this year and 300 pending exceed the cap, so the reduction stops at 1,000.
    const Currency s = renta < 8000 ? Currency(1000) : Currency();
    EXPECT_EQ(C(casilla::RED_PLANES_CONYUGE, 0), s);
    EXPECT_EQ(C(casilla::RES_RED_PREVISION_CONYUGE, 0), s);
    EXPECT_EQ(C(casilla::MARCA_ANEXO_PLANES, 0), renta < 8000 ? Currency(2) : Currency());
    // When the income rules the reduction out, both contribution boxes are emptied as well;
    // otherwise they keep what was entered.
    EXPECT_EQ(C(casilla::APORTACIONES_CONYUGE, 0), renta < 8000 ? Currency(1200) : Currency());
    EXPECT_EQ(C(casilla::APORTACIONES_CONYUGE_PENDIENTE, 0), renta < 8000 ? Currency(300) : Currency());
  }
}

TEST_F(Pensiones, ADisabledPersonsOwnContributionsStopAtTheCeiling) {
  e.PsiquicaDeclarante = true;
  C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 1) = 100000;
  Perceptor(1, 1, "D", 50000);
  e.DiscapacidadPerceptor(1, 1) = 40;  // with the mental-disability flag it counts as 65
  // The 1,500 cap on ordinary contributions does not apply to this person: the ceiling of 24,250
  // does, and 30,000 - 24,250 = 5,750 is carried.
  A(1, 1).AportacionPersonal = 30000;
  Calcular(1, "I");
  EXPECT_EQ(C(casilla::RES_RED_DISCAPACITADOS, 1), Currency(24250));
  EXPECT_EQ(C(casilla::RED_PLANES_DISCAPACITADOS, 1), Currency(24250));
  // This box keeps the full contribution, unlike the ordinary case, where the capped amount is
  // written. The ordinary boxes checked next must stay at 0, or the same money would reduce twice.
  EXPECT_EQ(C(casilla::APORTACION_PERSONAL_PLANES, 1), Currency(30000));
  EXPECT_TRUE(C(casilla::RES_RED_PREVISION, 1).EsCero());
  EXPECT_TRUE(C(casilla::PLANES_PENSIONES_PROPIOS, 1).EsCero());
  // The 5,750 left over appears in both annexes, in 1519 and in 2230.
  EXPECT_EQ(NoCero(1, 1513, 1519), (std::map<int, Currency>{{1513, 2}, {1517, 24250}, {1519, 5750}}));
  EXPECT_EQ(NoCero(1, 2214, 2230), (std::map<int, Currency>{{2215, 2}, {2230, 5750}}));
}

TEST_F(Pensiones, ProtectedEstatesShareTheRoomOfOneContributor) {
  C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 0) = 100000;
  Perceptor(0, 1, "C", 50000);
  // The two estates add up to 16,000 but share 10,000 of room: the first takes its 8,000 and the
  // second the remaining 2,000.
  A(1, 0).AportacionPatrimonioProtegido(1) = 8000;
  A(1, 0).AportacionPatrimonioProtegido(2) = 8000;
  A(1, 0).ContadorMinusvalido(1) = 31;
  A(1, 0).ContadorMinusvalido(2) = 32;
  Calcular(0, "C");
  EXPECT_EQ(C(casilla::RES_RED_PATRIMONIO_PROTEGIDO, 0), Currency(10000));
  EXPECT_EQ(C(casilla::RED_PATRIMONIOS_PROTEGIDOS, 0), Currency(10000));
  // Each estate has its own row, six boxes after the previous one, holding the code, the disabled
  // person's counter and the amount applied rather than the amount contributed.
  EXPECT_EQ(NoCero(0, 1630, 1641),
            (std::map<int, Currency>{{1630, 3}, {1631, 31}, {1633, 8000}, {1636, 3}, {1637, 32}, {1639, 2000}}));
}

TEST_F(Pensiones, AnnexRowsOfAPersonsOwnColumnCarryCodeTwo) {
  // No reset is needed between the rounds, as they work on different columns. The same person "C"
  // gets code 2 in column 2 and code 3 in column 0.
  for (int col : {0, 2}) {
    C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, col) = 100000;
    Perceptor(col, 1, "C", 50000);
    A(1, col).AportacionPatrimonioProtegido(1) = 500;
    A(1, col).AportacionMinusvalido(1) = 400;
    A(1, col).AportacionDeportistas = 300;
    Calcular(col, "C");
  }
  EXPECT_EQ(C(casilla::PLANES_CONYUGE_CODIGO, 2), Currency(2));
  EXPECT_EQ(C(casilla::PLANES_DISCAPACITADO_1_CODIGO, 2), Currency(2));
  EXPECT_EQ(C(casilla::ANTERIOR_PLANES_CODIGO, 2), Currency(2));
  EXPECT_EQ(C(casilla::PLANES_CONYUGE_CODIGO, 0), Currency(3));
  EXPECT_EQ(C(casilla::PLANES_DISCAPACITADO_1_CODIGO, 0), Currency(3));
  EXPECT_EQ(C(casilla::ANTERIOR_PLANES_CODIGO, 0), Currency(3));
  // A member's sportsmen row counts the digit plus 4, the other rows plus 3.
  InicializarMatrices(e);
  ColumnasFamilia(e);
  C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 0) = 100000;
  // For member "1" the sportsmen row gives 1 + 4 = 5 and the disability row 1 + 3 = 4.
  Perceptor(0, 1, "1", 50000);
  A(1, 0).AportacionDeportistas = 300;
  A(1, 0).AportacionMinusvalido(1) = 400;
  Calcular(0, "C");
  EXPECT_EQ(C(casilla::ANTERIOR_PLANES_CODIGO, 0), Currency(5));
  EXPECT_EQ(C(casilla::PLANES_DISCAPACITADO_1_CODIGO, 0), Currency(4));
}

TEST_F(Pensiones, SportsmenReduceWhatTheirIncomeAllowsAndCarryTheRest) {
  C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 1) = 100000;
  Perceptor(1, 1, "D", 6000);
  // The limit here is the whole net work income, not 30 % of it: 6,000 is applied and 4,000 goes
  // to box 2280.
  A(1, 1).AportacionDeportistas = 10000;
  Calcular(1, "I");
  EXPECT_EQ(C(casilla::ANTERIOR_PLANES_759, 1), Currency(10000));
  EXPECT_EQ(C(casilla::RED_MUTUALIDAD_DEPORTISTAS, 1), Currency(6000));
  EXPECT_EQ(C(casilla::RES_RED_DEPORTISTAS, 1), Currency(6000));
  EXPECT_EQ(NoCero(1, 2264, 2280), (std::map<int, Currency>{{2265, 2}, {2280, 4000}}));
}

TEST_F(Pensiones, ASecondPersonsAnnexGoesToASheet) {
  C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 0) = 100000;
  Perceptor(0, 1, "D", 50000);
  Perceptor(0, 2, "C", 50000);
  // Both entries are of the fifth year, whose boxes start at 2195, and fit whole, so the joint
  // reduction is 800 + 900.
  Pendiente(5, 1, 0, "D", "PLA", 800);
  Pendiente(5, 2, 0, "C", "PLA", 900);
  Calcular(0, "C");
  EXPECT_EQ(C(casilla::RES_RED_PREVISION, 0), Currency(1700));
  EXPECT_EQ(NoCero(0, 2182, 2198), (std::map<int, Currency>{
                                       {2182, 1}, {2183, 2}, {2195, 800}, {2196, 800}}));
  // The column only has room for the first person's annex. Once the second one is stored as a
  // sheet, column 7 and the sheet's class box must be empty again.
  EXPECT_TRUE(NoCero(7, 0, 3300).empty());
  EXPECT_TRUE(C(casilla::HOJA_CLASE, 0).EsCero());
  auto hojas = c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados", jet::dbOpenSnapshot);
  ASSERT_EQ(hojas.RecordCount(), 1);
  EXPECT_EQ(hojas.Field("Campo1").AsInt(), 174);
  EXPECT_EQ(hojas.Field("Campo2").AsInt(), 1);
  std::map<int, Currency> pares;
  // A sheet holds up to 100 pairs of box and amount, filled from the first on, so the first null
  // box ends the list.
  for (int n = 1; n <= 100 && !hojas.Field(QString("Casilla%1").arg(n)).EsNulo(); ++n)
    pares[hojas.Field(QString("Casilla%1").arg(n)).AsInt()] = hojas.Field(QString("Cantidad%1").arg(n)).AsCurrency();
  EXPECT_EQ(pares, (std::map<int, Currency>{{2183, 3}, {2195, 900}, {2196, 900}}));
}

TEST_F(Pensiones, ApplicationAgainstTheBase) {
  struct Caso {
    // The field reduccion is the final content of the box, previo included. In the last case
    // 24,250 - 23,000 leaves room for 1,250, so 1,750 of the 3,000 remains and the base falls to
    // 98,750.
    int base, importe, previo, reduccion, resto, baseDespues;
  } casos[] = {
      {500, 500, 0, 500, 0, 0},              // the whole base is used
      {100000, 30000, 0, 24250, 5750, 75750},  // the ceiling of the box
      {1000, 3000, 0, 1000, 2000, 0},
      {100000, 3000, 23000, 24250, 1750, 98750},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.importe);
    InicializarMatrices(e);
    ColumnasFamilia(e);
    e.Perceptores(1, 1) = "D";
    C(casilla::RES_RED_DISCAPACITADOS, 1) = k.previo;
    pensiones::Perceptor p(c, 1, 1, "000001", "I");
    p.base = k.base;
    // The call lowers x and p.base in place: x comes back as the part not applied.
    Currency x = k.importe;
    pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_DISCAPACITADOS, "PLMA", 1513);
    EXPECT_EQ(C(casilla::RES_RED_DISCAPACITADOS, 1), Currency(k.reduccion));
    EXPECT_EQ(x, Currency(k.resto));
    EXPECT_EQ(p.base, Currency(k.baseDespues));
  }
}

TEST_F(Pensiones, TheJointColumnDiscountsWhatTheEarlierPassReducedWhenTheBaseFallsShort) {
  // The earlier pass's joint figures: box 684 of 1,000 of which box 42 took 400.
  e.ImportesPersona(0).Importe(32) = 1000;
  e.ImportesPersona(0).Importe(33) = 400;
  e.Perceptores(1, 0) = "D";
  struct Caso {
    int c1515;
    // With 100 in the earlier box the discount is 400 - 100 = 300, leaving 2,700; the 500 the base
    // takes now is not subtracted on top. With 0 there the discount is 1,200, leaving 1,800.
    int resto;
  } casos[] = {{0, 3000 - 1200}, {100, 3000 - (400 - 100)}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.c1515);
    // The call adds to what the box already holds, so the previous case's 500 has to go first.
    C(casilla::RES_RED_DISCAPACITADOS, 0) = Currency();
    C(casilla::PLANES_DISCAPACITADO_PREVIO_1, 0) = k.c1515;
    pensiones::Perceptor p(c, 0, 1, "000001", "C");
    p.base = 500;
    Currency x = 3000;
    pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_DISCAPACITADOS, "PLMA", 1513);
    EXPECT_EQ(C(casilla::RES_RED_DISCAPACITADOS, 0), Currency(500));
    EXPECT_EQ(x, Currency(k.resto));
    EXPECT_TRUE(p.base.EsCero());
  }
}

TEST_F(Pensiones, ARetriedStepStartsAgainFromTheFiguresItFound) {
  C(casilla::RES_RED_PREVISION, 1) = 100;
  C(casilla::RES_TRAB_NETO_REDUCIDO, Casillas::kColumnaTrabajo) = 7;
  C(casilla::RES_RED_PREVISION, 2) = 50;
  T(1, 1).ContribucionesSeguros = 10;
  A(1, 1).AportacionPersonal = 20;
  Pendiente(2, 1, 1, "D", "PLA", 30);
  e.ImportesPersona(0).Importe(32) = 40;
  int intentos = 0;
  // The step adds instead of assigning, so a figure not put back before the retry would end one
  // too high.
  const auto paso = [&] {
    C(casilla::RES_RED_PREVISION, 1) += 1;
    C(casilla::RES_TRAB_NETO_REDUCIDO, Casillas::kColumnaTrabajo) += 1;
    T(1, 1).ContribucionesSeguros += 1;
    A(1, 1).AportacionPersonal += 1;
    e.PendientesEjercicio[1](1, 1).ImportePendiente += 1;
    e.ImportesPersona(0).Importe(32) += 1;
    // It fails after all the changes and only on the first attempt, so the retry has every figure
    // to restore.
    if (++intentos == 1) throw Error(3260, "Bloqueo");
  };
  {
    // The block ends this guide before the second one below is created.
    GuionErrores guion;
    guion.Bloqueo("Pensiones", te::Reintentar);
    EXPECT_TRUE(pensiones::Intentar(c, 1, "Calcula pensiones", paso));
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(intentos, 2);
  // Each figure once more, as after one attempt; another column is left alone.
  EXPECT_EQ(C(casilla::RES_RED_PREVISION, 1), Currency(101));
  EXPECT_EQ(C(casilla::RES_TRAB_NETO_REDUCIDO, Casillas::kColumnaTrabajo), Currency(8));
  EXPECT_EQ(C(casilla::RES_RED_PREVISION, 2), Currency(50));
  EXPECT_EQ(T(1, 1).ContribucionesSeguros, Currency(11));
  EXPECT_EQ(A(1, 1).AportacionPersonal, Currency(21));
  EXPECT_EQ(e.PendientesEjercicio[1](1, 1).ImportePendiente, Currency(31));
  EXPECT_EQ(e.ImportesPersona(0).Importe(32), Currency(41));

  // Another answer leaves what the failed attempt computed.
  intentos = 0;
  GuionErrores guion;
  guion.Bloqueo("Pensiones", te::Cancelado);
  EXPECT_FALSE(pensiones::Intentar(c, 1, "Calcula pensiones", paso));
  // The counter was reset, so the step fails again; without a retry its addition stays, 101 + 1 =
  // 102.
  EXPECT_EQ(C(casilla::RES_RED_PREVISION, 1), Currency(102));
  EXPECT_EQ(e.RespuestaError, te::Cancelado);
}

TEST(PensionesEdicion, EarlierEditionsLeaveTheColumnWithANotice) {
  // The fixture's state is not used, as this test needs one built for another edition, and it must
  // exist before the calculation that refers to it.
  EstadoCalculo e(EdicionFy2021());
  Calculo c(e);
  ColumnasFamilia(e);
  e.Perceptores(1, 1) = "D";
  e.AportacionesPerceptor(1, 1).AportacionPersonal = 1000;
  e.Casillas(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES, 1) = 10000;
  CalcularReduccionPensiones(c, 1, "I", "000001");
  // A second column is run to check that the notice is not repeated: "2021" must occur once in the
  // accumulated text.
  CalcularReduccionPensiones(c, 0, "I", "000001");
  EXPECT_TRUE(e.Casillas(casilla::RES_RED_PREVISION, 1).EsCero());
  EXPECT_EQ(e.AvisoCalculo.count("2021"), 1);
}

}  // namespace
}  // namespace vex::prueba
