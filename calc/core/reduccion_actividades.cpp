/*
 * Reduces the income of economic activities in one declaration column, in two separate steps that
 * read their amounts and rates from the law of the edition. The first gathers the figures of the
 * column's perceptors and then grants either the reduction for qualifying activities or, failing
 * that, the one for small incomes in the box of the kind asked for. The second takes those results
 * off each item of a newly started activity before it applies its own rate, so it needs the boxes
 * the first one fills.
 */
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/reducciones.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

// q is the box of the kind being calculated, and marca carries over between calls. It is set once
// a call gets as far as the small-income part; a call that ends with the qualifying reduction
// leaves it alone.
void ReduccionActividadesEconomicas(Calculo& c, int& marca, int columna, int q) {
  auto& e = c.e;
  auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const LeyActividades& ley = e.Ley().actividades;
  const Currency cero;
  const bool modoC = e.TiposColumna(columna) == QLatin1String("C");
  // Once marca is set, a joint column is finished, while another column goes on until its general
  // reductions add up to ley.pequenas.
  if (marca == 1 && (C(casilla::RES_AE_RED_GENERAL_DIRECTA) + C(casilla::RES_AE_RED_GENERAL_OBJETIVA) +
                             C(casilla::RES_AE_RED_GENERAL_AGRARIA) + C(casilla::ATRIB_ACT_PARTE_REDUCCIONES) >=
                         ley.pequenas ||
                     modoC))
    return;

  // The perceptors taken: all of the joint column, the column's own person elsewhere.
  const QString persona = e.PersonaColumna(columna).trimmed();
  Currency otras, reducible, pequenas, neto;
  // The part of the work income that the joint column leaves out of pequenas, shared by its
  // perceptors in slot order.
  Currency margen = ley.basica;
  int discapacidad = 0;
  for (int k = 1; k < EstadoCalculo::kPerceptores && !e.Perceptores(k, columna).isEmpty(); ++k) {
    if (!persona.isEmpty() && e.Perceptores(k, columna) != persona) continue;
    const auto& a = e.ActividadesPerceptor(k, columna);
    const auto& t = e.TrabajoPerceptor(k, columna);
    const Currency f = a.OtrasRentas();
    const Currency previo = t.RendimientoPrevioTrabajo;
    if (modoC) {
      otras += f - a.RendimientoActividadReducible + previo;
      // Work income not above the other expenses is to count as nothing: 1500 with expenses of
      // 2000 was added above and is taken out again here.
      if (t.OtrosGastosTrabajo > previo) {
        if (previo >= cero) otras -= previo;
        else otras += previo;
      }
    } else {
      otras += f - a.RendimientoActividadReducible;
    }
    if (!a.RendimientoActividadReducible.EsCero() &&
        (e.ReduccionActividadPerceptor(k, columna) == QLatin1String("S") || e.ModoPrueba == 2) &&
        ley.trabajoMaximo.Cumple(t.RendimientoIntegroTrabajo))
      reducible += a.RendimientoActividadReducible;
    if (!modoC) {
      pequenas += f;
    } else if (previo >= cero && previo < margen) {
      pequenas += f;
      margen -= previo;
    } else {
      pequenas += (previo > cero ? previo : cero) + f;
      if (previo > cero) {
        pequenas -= margen;
        margen = cero;
      }
    }
    // The highest degree among the perceptors taken decides the supplement, not their sum.
    if (t.ClasesPasivas == 0) discapacidad = std::max(discapacidad, e.DiscapacidadPerceptor(k, columna));
    neto += a.RendimientoNetoActividad;
  }
  if (modoC) {
    otras -= C(casilla::TRAB_DISCAPACIDAD);
    pequenas -= C(casilla::TRAB_DISCAPACIDAD);
  } else {
    // The loop left work income out of both sums in this case; it comes in here once, from the
    // column's own box.
    otras += C(casilla::TRAB_NETO);
    pequenas += C(casilla::TRAB_NETO);
  }

  // Qualifying activities.
  if (reducible > cero && q == casilla::RES_AE_RED_GENERAL_DIRECTA) {
    Currency s = ley.basica;
    if (ley.otrasRentas.Cumple(otras) && ley.tramoHasta.Cumple(C(casilla::RES_AE_DIRECTA))) {
      const Currency maxima = ley.basica + ley.adicional;
      // The full amount up to tramoDesde, then a falling one. For example, a maximum of 8000, a
      // start at 10000 and a slope of 1.5 give 5000 for an income of 12000.
      s = ley.tramoDesde.Cumple(C(casilla::RES_AE_DIRECTA))
              ? maxima
              : RedondearImporte(maxima.ADouble() -
                                 (C(casilla::RES_AE_DIRECTA) - ley.tramoDesde.valor) * ley.pendiente);
      // Degrees 33 to 64 take the lower supplement, 65 and above the higher one, and neither is
      // added outside the income band.
      if (discapacidad > 32 && discapacidad < 65) s += ley.discapacidad;
      else if (discapacidad >= 65) s += ley.discapacidadGrave;
      s = std::min(s, reducible);
    }
    s = std::max(s, cero);
    // A reduction that comes to zero does not return, so the small-income part still gets its
    // turn.
    if (!s.EsCero()) {
      C(casilla::RES_AE_RED_DIRECTA) += s;
      return;
    }
  }

  // Small incomes.
  marca = 1;
  if (!ley.pequenasHasta.Cumple(pequenas)) return;
  // Full amount first, then a falling one: with 1000, a start at 5000 and a slope of 0.5, an
  // income of 6000 gives 500.
  C(q) = ley.pequenasDesde.Cumple(pequenas)
             ? ley.pequenas
             : RedondearImporte(ley.pequenas.ADouble() - (pequenas - ley.pequenasDesde.valor) * ley.pendientePequenas);
  // The net income is floored at zero, so a loss gives no reduction instead of a negative one.
  C(q) = std::min(C(q), std::max(neto, cero));
  // Only one kind keeps the reduction.
  for (int b :
       {casilla::RES_AE_RED_GENERAL_DIRECTA, casilla::RES_AE_RED_GENERAL_OBJETIVA, casilla::RES_AE_RED_GENERAL_AGRARIA})
    if (b != q && C(b) > cero && C(b) <= C(q)) C(b) = cero;
  // The direct kind is tested first and wins a tie: once it has cleared the objective box, the
  // reverse test below finds nothing to do.
  if (C(casilla::RES_AE_RED_GENERAL_DIRECTA) > cero &&
      C(casilla::RES_AE_RED_GENERAL_DIRECTA) >= C(casilla::RES_AE_RED_GENERAL_OBJETIVA))
    C(casilla::RES_AE_RED_GENERAL_OBJETIVA) = cero;
  if (C(casilla::RES_AE_RED_GENERAL_DIRECTA) > cero &&
      C(casilla::RES_AE_RED_GENERAL_DIRECTA) >= C(casilla::RES_AE_RED_GENERAL_AGRARIA))
    C(casilla::RES_AE_RED_GENERAL_AGRARIA) = cero;
  if (C(casilla::RES_AE_RED_GENERAL_OBJETIVA) > cero &&
      C(casilla::RES_AE_RED_GENERAL_OBJETIVA) >= C(casilla::RES_AE_RED_GENERAL_DIRECTA))
    C(casilla::RES_AE_RED_GENERAL_DIRECTA) = cero;
  // The work reduction uses the same joint limit first. With a limit of 3700 and 3000 already
  // used, 700 remain and a C(q) of 1000 is cut to 700; a smaller C(q) is never raised.
  const Currency limite = ley.limiteConjunto - C(casilla::TRAB_REDUCCION);
  if (limite < cero) {
    C(casilla::RES_AE_RED_GENERAL_DIRECTA) = C(casilla::RES_AE_RED_GENERAL_OBJETIVA) =
        C(casilla::RES_AE_RED_GENERAL_AGRARIA) = cero;
  } else if (limite < C(casilla::RES_AE_RED_GENERAL_DIRECTA) + C(casilla::RES_AE_RED_GENERAL_OBJETIVA) +
                          C(casilla::RES_AE_RED_GENERAL_AGRARIA) + C(casilla::ATRIB_ACT_REDUCCION) +
                          C(casilla::ATRIB_ACT_REDUCCION_INICIO) &&
             limite < C(q)) {
    C(q) = limite;
  }
}

// Adds to RES_AE_RED_INICIO without clearing it, so the box must be zero when the calculation of
// the column starts.
void ReduccionInicioActividad(Calculo& c, int columna, int modoPrueba) {
  auto& e = c.e;
  auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const LeyActividades& ley = e.Ley().actividades;
  const Currency cero;
  const Currency total = e.ImportesPersona(1).Importe(23);
  for (int persona = 1; persona <= 2; ++persona)
    for (int j = 1; j <= 10; ++j) {
      Currency v = e.ImportesPersona(persona).Importe(12 + j);
      if (!(v > cero)) continue;
      if (total > cero) {
        // The item's share of the total decides how much of the earlier reductions it bears: 5000
        // out of 20000 bears a quarter, so a reduction of 2000 takes 500 off it.
        const double parte = Currency::DesdeDouble(v / total).ADouble();
        v -= RedondearImporte(parte * C(casilla::RES_AE_RED_DIRECTA)) +
             RedondearImporte(parte * C(casilla::RES_AE_RED_GENERAL_DIRECTA));
      }
      // Both the earlier reductions and the cap work on the single item, before the rate; an item
      // they use up gives zero, not a negative amount.
      const Currency u = v > cero ? std::min(v, ley.inicioMaximoPartida) : cero;
      C(casilla::RES_AE_RED_INICIO) += RedondearImporte(u * ley.inicio);
    }
  // The earlier editions have no cap of the whole.
  if (ley.inicioMaximo && C(casilla::RES_AE_RED_INICIO) > *ley.inicioMaximo)
    C(casilla::RES_AE_RED_INICIO) = *ley.inicioMaximo;
  // A trial run keeps the net income after this reduction under its mode, for the same column.
  if (modoPrueba > 0)
    e.ResultadoPrueba(modoPrueba, 1, columna) = C(casilla::RES_AE_NETO_DIRECTA) - C(casilla::RES_AE_RED_INICIO);
}

}  // namespace vex
