/*
 * Works through the tax settlement one column at a time and stores the results once the columns
 * are done. For each column it settles savings capital, work income and activity income in that
 * order, then runs the installed stages from gains to column closing. The steps share the boxes of
 * the calculation state, so each builds on figures the earlier ones left there. The steps run
 * through a wrapper that turns a standard exception into a retry or a stop. Before storing, a last
 * check may ask for the whole pass to be repeated, in which case nothing is saved.
 */
#include "calc/core/liquidacion.h"

#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/contribuyente.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/resultados.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace {

using namespace literales;

const QString kRutina = QStringLiteral("Procedimiento Acumular Importes");
const Currency kDesconocido = 999999;  // an individual figure not produced in this pass

// One object serves one run. It holds references to the calculation and its state, so both must
// outlive it, and the current column index decides which boxes, person and column type the helpers
// refer to.
class Liquidacion {
 public:
  Liquidacion(Calculo& c, const QString& codigo, const QString& tributacion, const QString& modo) : c_(c), e_(c.e) {
    p_.codigo = codigo;
    p_.tributacion = tributacion;
    p_.modo = modo;
  }

  void Ejecutar() {
    auto& pasos = c_.pasos;
    // The order matters, since the stages run as listed and share p_ and the column's boxes. An
    // entry with no function installed is skipped.
    const PasosCalculo::Etapa* etapas[] = {&pasos.GananciasLiquidacion,   &pasos.BasesLiquidacion,
                                           &pasos.CuotasLiquidacion,      &pasos.DeduccionesLiquidacion,
                                           &pasos.ResultadoLiquidacion,   &pasos.CierreColumna};
    // The first column with an empty type ends the loop, so columns must be filled from 0 without
    // gaps.
    for (int i = 0; i < EstadoCalculo::kColumnas && !e_.TiposColumna(i).isEmpty(); ++i) {
      i_ = i;
      if (!Paso([&] { Preparacion(); }) || !Paso([&] { Trabajo(); }) || !Actividades()) return Interrumpir();
      for (const PasosCalculo::Etapa* etapa : etapas) {
        if (!*etapa) continue;
        // A stage can stop the run in two ways: by an exception that is not retried, or by setting
        // p_.interrumpida itself.
        if (!Paso([&] { (*etapa)(c_, p_, i); }) || p_.interrumpida) return Interrumpir();
      }
    }
    bool repetir = false;
    if (!Paso([&] { repetir = Repetir(); })) return Interrumpir();
    // A repeat is not a failure: CalculoCorrecto stays as it was, and the flags set in Repetir
    // carry the request.
    if (repetir) return;
    if (!Paso([&] { GrabarResultados(c_, p_.codigo, p_.tributacion, p_.marca, e_.ComunidadDeclarante); }))
      Interrumpir();
  }

 private:
  // Returns a reference into the state for column i_, so assigning to C(b) changes the stored box.
  Currency& C(int b) { return e_.Casillas(b, i_); }
  bool Paso(RefFuncion<void()> paso) { return PasoCalculo(e_, kRutina, paso); }

  // Nothing more is computed or stored; the run reports the failure.
  void Interrumpir() {
    p_.interrumpida = true;
    e_.CalculoCorrecto = false;
  }

  bool Conjunta() const { return e_.TiposColumna(i_) == u'C'; }
  const QString& Persona() const { return e_.PersonaColumna(i_); }

  void Preparacion() {
    const QString& persona = Persona();
    if (C(casilla::MARCA_DECLARACION_INDIVIDUAL).EsCero()) C(casilla::MARCA_DECLARACION_INDIVIDUAL) = 1;
    if ((persona == u'C' && e_.PatrimonioColumnaConyuge) ||
        ((persona == u'D' || persona == u' ') && e_.PatrimonioColumnaDeclarante))
      C(casilla::MARCA_DECLARACION_INDIVIDUAL) = 2;
    C(casilla::CM_AHORRO_NETO) =
        C(casilla::RES_CMA_NETO) + C(casilla::RES_CMA_ATRIBUCION) + C(casilla::RES_CMA_ATRIBUCION_2);
    // A loss leaves the net box as a positive amount in its own box. With 100, -300 and 50 the sum
    // is -150, so the loss box gets 150 and the net becomes 0.
    if (C(casilla::CM_AHORRO_NETO) < Currency()) {
      C(casilla::SALDO_GP_AHORRO_NEGATIVO) = -C(casilla::CM_AHORRO_NETO);
      C(casilla::CM_AHORRO_NETO) = Currency();
    }
  }

  // Gathers facts from the recipients first, then takes the expenses off the net income one after
  // another, and finally applies the work reduction to what is left.
  void Trabajo() {
    const Currency cero;
    int D = 0;
    bool H = false, M = false;
    Currency S;
    // Recipients count from 1, and the first empty entry ends the list.
    for (int p = 1; p < EstadoCalculo::kPerceptores && !e_.Perceptores(p, i_).isEmpty(); ++p) {
      TrabajoDePerceptor& t = e_.TrabajoPerceptor(p, i_);
      t.TrabajoNeto += t.PlanesPensionEmpresarial + t.ContribucionesSeguros + t.DecisionTrabajador;
      if (t.RentasExentas > cero) {
        // A column with a person code loses both counts outright. With a blank person, one is
        // taken off each positive count for every recipient with exempt income.
        if (Persona() != u' ') {
          C(casilla::HIJOS_RENTAS_EXENTAS) = C(casilla::MAYORES_DISCAPACITADOS) = cero;
        } else {
          for (int b : {casilla::HIJOS_RENTAS_EXENTAS, casilla::MAYORES_DISCAPACITADOS})
            if (C(b) > cero) C(b) -= 1;
        }
      }
      // S is tested later against the limit on other income. A joint column adds up every
      // recipient, an individual one just its own person.
      if (e_.Perceptores(p, i_) == Persona() || Conjunta()) S += e_.ActividadesPerceptor(p, i_).OtrasRentas();
      if (!t.TrabajoNeto.EsCero()) {
        const int grado = e_.DiscapacidadPerceptor(p, i_);
        // Keeps the highest degree found among recipients with non-zero work income and
        // ClasesPasivas at 0.
        if (grado > D && t.ClasesPasivas == 0) D = grado;
        if (t.DesplazaTrabajo) H = true;
        if (t.MovilidadGeografica) M = true;
      }
    }
    const LeyTrabajo& ley = e_.Ley().trabajo;
    // R is the income still available to absorb expenses, so together they cannot exceed a
    // positive net. With income of 1500 and a first limit of 2000, that expense becomes 1500 and
    // the next two become 0.
    Currency R = std::max(C(casilla::TRAB_RDTO_NETO), cero);
    C(casilla::TRAB_OTROS_GASTOS) = std::min(ley.otrosGastos, R);
    R -= C(casilla::TRAB_OTROS_GASTOS);
    if (M) {
      C(casilla::TRAB_MOVILIDAD) = ley.otrosGastosMovilidad;
      C(casilla::TRAB_MOVILIDAD_RENDIMIENTO) = C(casilla::TRAB_RDTO_NETO);
    }
    C(casilla::TRAB_MOVILIDAD) = std::min(C(casilla::TRAB_MOVILIDAD), R);
    R -= C(casilla::TRAB_MOVILIDAD);
    // The amount already in the box acts as a ceiling here. Degrees 33 to 64 without H use the
    // ordinary limit; 65 and above, or any degree over 32 with H, use the assistance limit.
    if (D > 32)
      C(casilla::TRAB_DISCAPACIDAD) = std::min(
          C(casilla::TRAB_DISCAPACIDAD), D < 65 && !H ? ley.gastosDiscapacidad : ley.gastosDiscapacidadAsistencia);
    C(casilla::TRAB_DISCAPACIDAD) = std::min(C(casilla::TRAB_DISCAPACIDAD), R);
    R -= C(casilla::TRAB_DISCAPACIDAD);
    // Both limits look at the net before expenses. Up to the lower limit the full maximum applies;
    // beyond it the reduction shrinks in a straight line down to zero. For instance, with a
    // maximum of 5000, a lower limit of 14000 and a coefficient of 1.5, a net of 15000 gives 5000
    // - 1500 = 3500.
    if (ley.reduccionLimiteSuperior.Cumple(C(casilla::TRAB_RDTO_NETO)) && ley.reduccionOtrasRentas.Cumple(S)) {
      Currency A = ley.reduccionLimiteInferior.Cumple(C(casilla::TRAB_RDTO_NETO))
                       ? ley.reduccionMaxima
                       : RedondearImporte(ley.reduccionMaxima.ADouble() -
                                          (C(casilla::TRAB_RDTO_NETO) - ley.reduccionLimiteInferior.valor) *
                                              ley.reduccionCoeficiente);
      if (A < cero) A = cero;
      C(casilla::TRAB_REDUCCION) = A;
    }
    C(casilla::TRAB_NETO) = C(casilla::TRAB_RDTO_NETO) - C(casilla::TRAB_OTROS_GASTOS) - C(casilla::TRAB_MOVILIDAD) -
                            C(casilla::TRAB_DISCAPACIDAD);
    if (C(casilla::TRAB_NETO) <= cero) C(casilla::TRAB_REDUCCION) = cero;
    C(casilla::RES_TRAB_NETO_REDUCIDO) = C(casilla::TRAB_NETO);
    // The reduction may bring the net to zero but not below: a net of 3000 with a reduction of
    // 5000 uses 3000. A negative net passes through unchanged and stays out of the positive
    // general income.
    if (C(casilla::RES_TRAB_NETO_REDUCIDO) > cero && C(casilla::RES_TRAB_NETO_REDUCIDO) < C(casilla::TRAB_REDUCCION))
      C(casilla::TRAB_REDUCCION) = C(casilla::RES_TRAB_NETO_REDUCIDO);
    C(casilla::RES_TRAB_NETO_REDUCIDO) -= C(casilla::TRAB_REDUCCION);
    if (C(casilla::RES_TRAB_NETO_REDUCIDO) > cero)
      C(casilla::RENTA_GENERAL_POSITIVA) += C(casilla::RES_TRAB_NETO_REDUCIDO);
  }

  // The reductions of the three kinds of activity income and of the start of an activity.
  bool Actividades() {
    const Currency cero;
    const bool reducir = e_.ModoPrueba == 0 || e_.ModoPrueba == 2;
    const auto& reduccion = c_.pasos.ReduccionActividadesEconomicas;
    int A = 0;
    // Reports success when no reduction function is installed, so the chain goes on with the box
    // as it stands.
    const auto reducirEn = [&](int casilla) {
      return Paso([&] {
        if (reduccion) reduccion(c_, A, i_, casilla);
      });
    };
    if (C(casilla::RES_AE_DIRECTA) > cero && reducir && !reducirEn(casilla::RES_AE_RED_GENERAL_DIRECTA)) return false;
    // The objective figure is copied from its net box here because the next test and reduction
    // read it; the agricultural one follows the same pattern.
    if (!Paso([&] {
          C(casilla::RES_AE_NETO_DIRECTA) = C(casilla::RES_AE_DIRECTA) - C(casilla::RES_AE_RED_DIRECTA);
          C(casilla::RES_AE_OBJETIVA) = C(casilla::RES_AE_NETO_OBJETIVA);
        }))
      return false;
    if (C(casilla::RES_AE_OBJETIVA) > cero && reducir && !reducirEn(casilla::RES_AE_RED_GENERAL_OBJETIVA)) return false;
    if (!Paso([&] { C(casilla::RES_AE_AGRARIA) = C(casilla::RES_AE_NETO_AGRARIA); })) return false;
    if (C(casilla::RES_AE_AGRARIA) > cero && reducir && !reducirEn(casilla::RES_AE_RED_GENERAL_AGRARIA)) return false;
    // The sum is taken before Reparto can replace the three reductions. The order of the rest is
    // also fixed, as Netos subtracts what InicioActividad and Reparto leave in the boxes.
    return Paso([&] {
             C(casilla::RED_ARRENDAMIENTO_VIVIENDA) += C(casilla::RES_AE_RED_GENERAL_DIRECTA) +
                                                       C(casilla::RES_AE_RED_GENERAL_OBJETIVA) +
                                                       C(casilla::RES_AE_RED_GENERAL_AGRARIA);
           }) &&
           Paso([&] { InicioActividad(); }) && Paso([&] { Reparto(); }) && Paso([&] { Netos(); });
  }

  // Joint columns are handed to an installed function. For individual ones, the ten partial
  // amounts in entries 13 to 22 are reduced separately, then added up under an optional overall
  // cap.
  void InicioActividad() {
    const Currency cero;
    const LeyActividades& ley = e_.Ley().actividades;
    if (Conjunta()) {
      if (c_.pasos.ReduccionInicioActividad) c_.pasos.ReduccionInicioActividad(c_, i_, e_.ModoPrueba);
      return;
    }
    const ImportesDePersona& r = e_.ImportesPersona(Persona() == u'C' ? 4 : 3);
    const Currency total = r.Importe(23);
    for (int j = 1; j <= 10; ++j) {
      const Currency partida = r.Importe(12 + j);
      if (!(partida > cero)) continue;
      Currency x = partida;
      // Each part bears the direct-method reductions in proportion to its share of the total. A
      // part of 4000 out of 10000, with reductions of 1000 and 500, becomes 4000 - 400 - 200 =
      // 3400.
      if (total > cero) {
        const double parte = Currency::DesdeDouble(partida / total).ADouble();
        x = partida - RedondearImporte(C(casilla::RES_AE_RED_DIRECTA) * parte) -
            RedondearImporte(C(casilla::RES_AE_RED_GENERAL_DIRECTA) * parte);
      }
      const Currency y = std::min(std::max(x, cero), ley.inicioMaximoPartida);
      C(casilla::RES_AE_RED_INICIO) += RedondearImporte(y * ley.inicio);
    }
    if (ley.inicioMaximo) C(casilla::RES_AE_RED_INICIO) = std::min(C(casilla::RES_AE_RED_INICIO), *ley.inicioMaximo);
    // Trial modes record the direct net less the start reduction, so that their outcomes are kept
    // apart by mode and column.
    if (e_.ModoPrueba > 0)
      e_.ResultadoPrueba(e_.ModoPrueba, 1, i_) = C(casilla::RES_AE_NETO_DIRECTA) - C(casilla::RES_AE_RED_INICIO);
  }

  // Index of the amounts record used by Reparto and Netos: 0 for joint, 1 for person D, 2 for
  // anyone else. InicioActividad reads different records, 3 and 4.
  int Registro() const {
    if (Conjunta()) return 0;
    return Persona() == u'D' ? 1 : 2;
  }

  // The person's activity reductions of the preliminary pass shared out by kind.
  void Reparto() {
    const Currency cero;
    const ImportesDePersona& r = e_.ImportesPersona(Registro());
    const Currency total = r.Importe(47);
    if (!(total > cero)) return;
    // Entries 48, 49 and 50 are the ones Netos writes in the preliminary pass. If their sum or the
    // total is not positive, the reductions stay as Actividades left them.
    const Currency X = r.Importe(48) + r.Importe(50) + r.Importe(49);
    if (!(X > cero)) return;
    // The check on total above keeps this division valid. With a total of 10000 and X of 2000, an
    // income of 4000 receives 800.
    const auto parte = [&](Currency renta) { return RedondearImporte(renta / total * X.ADouble()); };
    if (C(casilla::RES_AE_DIRECTA) > cero && X != C(casilla::RES_AE_DIRECTA)) {
      if (!C(casilla::ATRIB_ACT_PARTE_REDUCCIONES).EsCero() || !C(casilla::RES_AE_OBJETIVA).EsCero() ||
          !C(casilla::RES_AE_AGRARIA).EsCero())
        C(casilla::RES_AE_RED_GENERAL_DIRECTA) = parte(C(casilla::RES_AE_DIRECTA));
      // When direct income is the sole kind and smaller than X, the reduction equals that income:
      // 1500 against an X of 2000 gives 1500.
      if (C(casilla::RES_AE_OBJETIVA).EsCero() && C(casilla::RES_AE_AGRARIA).EsCero() &&
          C(casilla::RES_AE_DIRECTA) < X && C(casilla::RES_AE_ATRIBUCION).EsCero())
        C(casilla::RES_AE_RED_GENERAL_DIRECTA) = C(casilla::RES_AE_DIRECTA);
    }
    if (C(casilla::RES_AE_OBJETIVA) > cero)
      C(casilla::RES_AE_RED_GENERAL_OBJETIVA) = parte(C(casilla::RES_AE_OBJETIVA));
    if (C(casilla::RES_AE_AGRARIA) > cero && C(casilla::RES_AE_AGRARIA) < total)
      C(casilla::RES_AE_RED_GENERAL_AGRARIA) = parte(C(casilla::RES_AE_AGRARIA));
  }

  void Netos() {
    const Currency cero;
    C(casilla::RES_AE_NETO_DIRECTA) -= C(casilla::RES_AE_RED_GENERAL_DIRECTA);
    // A start reduction larger than the direct income is dropped whole, not trimmed: 500 against
    // 300 becomes 0.
    if (C(casilla::RES_AE_DIRECTA) > cero && C(casilla::RES_AE_DIRECTA) < C(casilla::RES_AE_RED_INICIO))
      C(casilla::RES_AE_RED_INICIO) = cero;
    C(casilla::RES_AE_NETO_DIRECTA) -= C(casilla::RES_AE_RED_INICIO);
    C(casilla::RES_AE_NETO_OBJETIVA) -= C(casilla::RES_AE_RED_GENERAL_OBJETIVA);
    // The agricultural reduction is trimmed instead, so 1000 against a net of 800 becomes 800 and
    // leaves 0.
    if (C(casilla::RES_AE_RED_GENERAL_AGRARIA) > cero &&
        C(casilla::RES_AE_NETO_AGRARIA) < C(casilla::RES_AE_RED_GENERAL_AGRARIA))
      C(casilla::RES_AE_RED_GENERAL_AGRARIA) = C(casilla::RES_AE_NETO_AGRARIA);
    C(casilla::RES_AE_NETO_AGRARIA) -= C(casilla::RES_AE_RED_GENERAL_AGRARIA);
    for (int b : {casilla::RES_AE_NETO_DIRECTA, casilla::RES_AE_NETO_OBJETIVA, casilla::RES_AE_NETO_AGRARIA})
      if (C(b) > cero) C(casilla::RENTA_GENERAL_POSITIVA) += C(b);
    // Stored after the trimming above, so a later pass shares out the reductions actually applied.
    if (e_.PasadaPreliminar == 1) {
      CasillasPreliminaresColumna& k = e_.CasillasPreliminares(i_);
      k.Casilla554 = C(casilla::RES_AE_RED_GENERAL_DIRECTA);
      k.Casilla1301 = C(casilla::ACT_DIRECTA_NETO_PROPIO);
      k.Casilla556 = C(casilla::RES_AE_RED_GENERAL_AGRARIA);
      k.Casilla555 = C(casilla::RES_AE_AGRARIA);
      k.Casilla558 = C(casilla::RES_AE_RED_GENERAL_OBJETIVA);
      k.Casilla557 = C(casilla::RES_AE_OBJETIVA);
      ImportesDePersona& r = e_.ImportesPersona(Registro());
      r.Importe(48) = C(casilla::RES_AE_RED_GENERAL_DIRECTA);
      r.Importe(50) = C(casilla::RES_AE_RED_GENERAL_OBJETIVA);
      r.Importe(49) = C(casilla::RES_AE_RED_GENERAL_AGRARIA);
    }
    // Without direct income, the subtraction above would have left a negative net, so both boxes
    // are cleared before the balance is summed.
    if (C(casilla::RES_AE_RED_INICIO) > cero && C(casilla::RES_AE_DIRECTA).EsCero())
      C(casilla::RES_AE_RED_INICIO) = C(casilla::RES_AE_NETO_DIRECTA) = cero;
    // The balance takes signed amounts, so losses offset gains, unlike the positive general
    // income. It is rounded after each of the three partial sums.
    C(casilla::RES_SALDO_RENDIMIENTOS) = RedondearImporte(
        C(casilla::RES_TRAB_NETO_REDUCIDO) + C(casilla::RES_CM_NETO) + C(casilla::RES_INM_RENTAS_IMPUTADAS) +
        C(casilla::RES_INM_NETO_REDUCIDO) + C(casilla::RES_AE_NETO_DIRECTA) + C(casilla::RES_AE_NETO_OBJETIVA));
    C(casilla::RES_SALDO_RENDIMIENTOS) = RedondearImporte(
        C(casilla::RES_SALDO_RENDIMIENTOS) + C(casilla::RES_AE_NETO_AGRARIA) + C(casilla::RES_CM_ATRIBUCION) +
        C(casilla::RES_INM_ATRIBUCION) + C(casilla::RES_AE_ATRIBUCION) + C(casilla::RES_AIE));
    C(casilla::RES_SALDO_RENDIMIENTOS) =
        RedondearImporte(C(casilla::RES_SALDO_RENDIMIENTOS) + C(casilla::RES_TFI) +
                         C(casilla::RES_DERECHOS_IMAGEN_TFI) + C(casilla::RES_DERECHOS_IMAGEN));
  }

  // True when the pass must be repeated before anything is stored: the joint column needs
  // figures of the individual ones, or the regional rules read figures of a whole pass.
  bool Repetir() {
    if (e_.PasadaFinal) return false;
    const auto& ind = e_.ImportesIndividuales;
    const auto conocido = [&](Currency ImportesIndividualesPersona::*campo) {
      return ind(1).*campo != kDesconocido || ind(2).*campo != kDesconocido;
    };
    const int com = e_.ComunidadDeclarante;
    // A known individual figure for either person is enough to ask for a repeat, provided the
    // settlement flag is not yet set.
    bool repetir = !e_.RepetirPasadaLiquidacion &&
                   (conocido(&ImportesIndividualesPersona::Casilla132) ||
                    conocido(&ImportesIndividualesPersona::Casilla125));
    // A community without a descriptor gives no regional reason to repeat; the amounts checked
    // next still can.
    if (!repetir && !e_.RepetirPasada) {
      const DescriptorComunidad* d = DescriptorDeComunidad(com);
      repetir = (d && d->repitePrimeraPasada) || e_.ImportesPersona(2).Importe(9) > Currency();
      for (int col = 0; col <= 2; ++col)
        repetir = repetir || e_.Casillas(casilla::RES_DED_CONY_DISCAPACIDAD, col) > Currency();
    }
    // Both flags are set together so that, while they stay set, the next check returns false and
    // the passes do not repeat endlessly.
    if (repetir) e_.RepetirPasada = e_.RepetirPasadaLiquidacion = true;
    return repetir;
  }

  Calculo& c_;
  EstadoCalculo& e_;
  PasadaLiquidacion p_;
  int i_ = 0;
};

}  // namespace

// Runs the step until it finishes or the error handler answers something other than retry; that
// answer stays in RespuestaError. A retry runs the whole step again from its start, and exceptions
// not derived from std::exception pass through to the caller.
bool PasoCalculo(EstadoCalculo& e, const QString& rutina, RefFuncion<void()> sentencia) {
  for (;;) {
    try {
      sentencia();
      return true;
    } catch (const std::exception& error) {
      e.RespuestaError = TratarError({}, rutina, ErrorDesde(error));
      if (e.RespuestaError != te::Reintentar) return false;
    }
  }
}

// A new object per call means a repeated pass starts with a fresh p_.
void AcumularImportes(Calculo& c, const QString& codigo, const QString& tributacion, const QString& modo) {
  Liquidacion(c, codigo, tributacion, modo).Ejecutar();
}

void InstalarLiquidacion(PasosCalculo& pasos) {
  pasos.LeerContribuyente = LeerContribuyente;
  pasos.LeerConyuge = LeerConyuge;
  pasos.AcumularImportes = AcumularImportes;
}

}  // namespace vex
