#include <gtest/gtest.h>

#include <QStringList>

#include "calc/core/calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"
#include "platform/base/informe_errores.h"
#include "tests/calc/core/comun.h"
#include "tests/support/nucleo/carpetas.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex {
namespace {

using namespace prueba;

constexpr int kBloqueo = 3260;  // a lock: the report offers to retry

// The six stages as the pass runs them, every calculator they call writing down its name.
class EtapaCadena : public ConCarpetas {
 protected:
  EtapaCadena() {
    InstalarEtapasLiquidacion(c.pasos);
    p.codigo = "000001";
    p.tributacion = "I";
    e.ComunidadDeclarante = 7;
    PasosCalculo& s = c.pasos;
    s.AplicarImportesPendientes = [this](Calculo&, int, Currency, int casilla, const QString& clase, int) {
      Anotar("Pendientes " + clase + QString::number(casilla));
    };
    s.CompensarPerdidasPendientes = [this](Calculo&, int) { Anotar("Perdidas"); };
    s.CalcularReduccionPensiones = [this](Calculo&, int, const QString&, const QString&) { Anotar("Pensiones"); };
    s.CompensarBases = [this](Calculo&, int, const QString&, const QString&) { Anotar("Bases"); };
    s.DeduccionVivienda = [this](Calculo&, int, int, const QString&) { Anotar("Vivienda"); };
    s.CalculoDeduccionesAutonomicasPrevias = [this](Calculo&, int, int) { Anotar("Previas"); };
    s.DeduccionEficienciaEnergetica = [this](Calculo&, int, const QString&, const QString&) { Anotar("Eficiencia"); };
    s.CalculoDeduccionesAutonomicas = [this](Calculo&, int, int, const QString&, const QString&) {
      Anotar("Autonomicas");
    };
    s.DeduccionDobleImposicion = [this](Calculo&, int) { Anotar("DobleImposicion"); };
    s.ResultadoRectificativa = [this](Calculo&, int, const QString&) { Anotar("Rectificativa"); };
    s.AtribuirPendientes = [this](Calculo&, int, const QString&, const QString&) { Anotar("Atribuir"); };
    s.CalculoCuotaPatrimonio = [this](Calculo&, int, int, int, QString& marca, const QString&, int) {
      Anotar("Patrimonio " + marca);
    };
  }

  void Anotar(const QString& nombre) {
    llamadas << nombre;
    if (fallo.first == nombre && fallo.second > 0) {
      --fallo.second;
      throw Error(numeroFallo, DescripcionError(numeroFallo));
    }
  }

  // A single person's column with work and savings income, as the first stages leave it.
  void Columna() {
    e.TiposColumna(0) = "S";
    e.PersonaColumna(0) = "D";
    k(casilla::RES_SALDO_RENDIMIENTOS) = 30000;  // the general income total
    k(casilla::CM_AHORRO_NETO) = 1000;  // movable capital
    k(casilla::GP_GANANCIAS_ATRIBUCION_AHORRO) = 2000;
    k(casilla::GP_PERDIDAS_ATRIBUCION_AHORRO) = 500;
    k(casilla::RES_MIN_CONTRIBUYENTE) = 5550;
    k(casilla::RES_MIN_CONTRIBUYENTE_AUT) = 5550;
    k(casilla::RET_TRABAJO) = 4000;
  }

  void Etapas() {
    for (const PasosCalculo::Etapa* etapa :
         {&c.pasos.GananciasLiquidacion, &c.pasos.BasesLiquidacion, &c.pasos.CuotasLiquidacion,
          &c.pasos.DeduccionesLiquidacion, &c.pasos.ResultadoLiquidacion, &c.pasos.CierreColumna})
      if (*etapa) (*etapa)(c, p, 0);
  }

  Currency& k(int casilla) { return e.Casillas(casilla, 0); }

  EstadoCalculo e;
  Calculo c{e};
  PasadaLiquidacion p;
  QStringList llamadas;
  std::pair<QString, int> fallo;  // the calculator that fails, and how many times
  int numeroFallo = kBloqueo;
};

TEST_F(EtapaCadena, ASinglePersonsColumnFromItsIncomeToItsResult) {
  Columna();
  Etapas();
  EXPECT_EQ(llamadas, QStringList({"Pendientes DP1797", "Perdidas", "Pensiones", "Bases", "Vivienda", "Eficiencia",
                                   "Autonomicas", "DobleImposicion", "Atribuir", "Patrimonio N"}));
  EXPECT_FALSE(p.interrumpida);
  EXPECT_EQ(k(casilla::BI_AHORRO), 2500_eur);
  EXPECT_EQ(k(casilla::DA_BASES), 32500_eur);
  EXPECT_EQ(k(casilla::RES_BL_GENERAL), 30000_eur);
  EXPECT_EQ(k(casilla::BL_AHORRO), 2500_eur);
  EXPECT_EQ(k(casilla::MINIMO_EN_BASE_GENERAL), 5550_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL), 3055.50_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_GENERAL_AUT), 3055.50_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_ESTATAL), 0.1018_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_AHORRO), 237.50_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_AHORRO_AUT), 237.50_eur);
  EXPECT_EQ(k(casilla::TIPO_MEDIO_AHORRO_ESTATAL), 9.5_eur);
  EXPECT_EQ(k(casilla::CUOTA_INTEGRA_TOTAL), 6586_eur);
  EXPECT_EQ(k(casilla::PAT_MINIMO_EXENTO), 700000_eur);
  EXPECT_EQ(k(casilla::CUOTA_LIQUIDA_ESTATAL), 3293_eur);
  EXPECT_EQ(k(casilla::CUOTA_LIQUIDA_AUTONOMICA), 3293_eur);
  EXPECT_EQ(k(casilla::RES_CUOTA_LIQUIDA_TOTAL), 6586_eur);
  EXPECT_EQ(k(casilla::RES_PAGOS_CUENTA), 4000_eur);
  EXPECT_EQ(k(casilla::CUOTA_DIFERENCIAL), 2586_eur);
  EXPECT_EQ(k(casilla::RES_RESULTADO), 2586_eur);
  EXPECT_EQ(k(casilla::RESULTADO_AUTONOMICO_NETO), 3293_eur);
  EXPECT_EQ(e.ImportesPersona(1).Importe(2), 32500_eur);
  EXPECT_EQ(e.ImportesPersona(1).Importe(52), 30000_eur);
  EXPECT_EQ(p.marca, "N");
}

TEST_F(EtapaCadena, ARetriedStatementRunsAgainAndThePassGoesOn) {
  Columna();
  fallo = {"Vivienda", 1};
  GuionErrores guion;
  guion.Bloqueo("Fichero", te::Reintentar);
  Etapas();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(e.RespuestaError, te::Reintentar);
  EXPECT_FALSE(p.interrumpida);
  EXPECT_EQ(llamadas.count("Vivienda"), 2);
  EXPECT_EQ(k(casilla::CUOTA_DIFERENCIAL), 2586_eur);
}

TEST_F(EtapaCadena, AStatementNotRetriedEndsThePassAtOnce) {
  Columna();
  fallo = {"Vivienda", 1};
  {
    GuionErrores guion;
    guion.Bloqueo("Fichero", te::Cancelado);
    Etapas();
  }
  EXPECT_EQ(e.RespuestaError, te::Cancelado);
  EXPECT_TRUE(p.interrumpida);
  // Nothing after the failing statement: neither the rest of its stage nor the later stages.
  EXPECT_EQ(llamadas.mid(4), QStringList({"Vivienda"}));
  EXPECT_EQ(k(casilla::DEDUCCIONES_TOTAL), 0_eur);
  EXPECT_EQ(k(casilla::MARCA_ANUALIDADES), 0_eur);
  EXPECT_EQ(p.marca, " ");

  // Any other error is reported in the error window and ends the pass as well.
  InicializarMatrices(e);
  Columna();
  p = PasadaLiquidacion{};
  llamadas.clear();
  fallo = {"Pensiones", 1};
  numeroFallo = err::LlamadaNoValida;
  {
    GuionErrores guion;
    guion.Informe();
    Etapas();
  }
  EXPECT_EQ(e.RespuestaError, te::Otro);
  EXPECT_TRUE(p.interrumpida);
  EXPECT_EQ(llamadas, QStringList({"Pendientes DP1797", "Perdidas", "Pensiones"}));
  EXPECT_EQ(k(casilla::BL_GENERAL), 0_eur);
}

TEST_F(EtapaCadena, AnArithmeticErrorIsReportedToo) {
  Columna();
  k(casilla::RIC_DOTACION) = 1;
  k(casilla::TIPO_MEDIO_TOTAL) = 1;  // the reserve divides by the general base, 0 here
  k(casilla::RES_SALDO_RENDIMIENTOS) = 0;
  GuionErrores guion;
  guion.Informe();
  c.pasos.CuotasLiquidacion = {};
  Etapas();
  EXPECT_TRUE(p.interrumpida);
  EXPECT_FALSE(llamadas.contains("DobleImposicion"));
}

}  // namespace
}  // namespace vex
