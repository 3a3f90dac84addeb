#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/reducciones.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kBasica = 2000, kAdicional = 3700;
constexpr int kTramoDesde = 11250, kTramoHasta = 14450;
constexpr double kPendiente = 1.15625;
constexpr int kOtrasRentas = 6500, kTrabajoMaximo = 4000;
constexpr int kDiscapacidad = 3500, kDiscapacidadGrave = 7750;
constexpr int kPequenas = 1620, kPequenasDesde = 8000, kPequenasHasta = 12000;
constexpr double kPendientePequenas = 0.405;
constexpr int kLimiteConjunto = 3700;
constexpr int kInicioMaximoPartida = 100000, kInicioMaximo = 20000;
constexpr double kInicio = 0.2;

}  // namespace

void ReduccionActividadesEconomicas(Calculo& c, int& marca, int columna, int q) {
  auto& e = c.e;
  auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const Currency cero;
  const bool modoC = e.TiposColumna(columna) == QLatin1String("C");
  if (marca == 1 && (C(554) + C(558) + C(556) + C(375) >= Currency(kPequenas) || modoC)) return;

  // The perceptors taken: all of the joint column, the column's own person elsewhere.
  const QString persona = e.PersonaColumna(columna).trimmed();
  Currency otras, reducible, pequenas, neto;
  Currency margen = kBasica;
  int discapacidad = 0;
  for (int k = 1; k < EstadoCalculo::kPerceptores && !e.Perceptores(k, columna).isEmpty(); ++k) {
    if (!persona.isEmpty() && e.Perceptores(k, columna) != persona) continue;
    const auto& a = e.ActividadesPerceptor(k, columna);
    const auto& t = e.TrabajoPerceptor(k, columna);
    const Currency f = a.RendimientoNetoPerceptor + a.ReduccionIrregularPerceptor;
    const Currency previo = t.RendimientoPrevioTrabajo;
    if (modoC) {
      otras += f - a.RendimientoActividadReducible + previo;
      if (t.OtrosGastosTrabajo > previo) {
        if (previo >= cero) otras -= previo;
        else otras += previo;
      }
    } else {
      otras += f - a.RendimientoActividadReducible;
    }
    if (!a.RendimientoActividadReducible.EsCero() &&
        (e.ReduccionActividadPerceptor(k, columna) == QLatin1String("S") || e.ModoPrueba == 2) &&
        t.RendimientoIntegroTrabajo < Currency(kTrabajoMaximo))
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
    if (t.ClasesPasivas == 0) discapacidad = std::max(discapacidad, e.DiscapacidadPerceptor(k, columna));
    neto += a.RendimientoNetoActividad;
  }
  if (modoC) {
    otras -= C(166);
    pequenas -= C(166);
  } else {
    otras += C(123);
    pequenas += C(123);
  }

  // Qualifying activities.
  if (reducible > cero && q == 554) {
    Currency s = kBasica;
    if (otras <= Currency(kOtrasRentas) && C(1628) < Currency(kTramoHasta)) {
      s = C(1628) <= Currency(kTramoDesde)
              ? Currency(kBasica + kAdicional)
              : RedondearImporte((kBasica + kAdicional) - (C(1628) - Currency(kTramoDesde)) * kPendiente);
      if (discapacidad > 32 && discapacidad < 65) s += kDiscapacidad;
      else if (discapacidad >= 65) s += kDiscapacidadGrave;
      s = std::min(s, reducible);
    }
    s = std::max(s, cero);
    if (!s.EsCero()) {
      C(1629) += s;
      return;
    }
  }

  // Small incomes.
  marca = 1;
  if (!(pequenas < Currency(kPequenasHasta))) return;
  C(q) = pequenas <= Currency(kPequenasDesde)
             ? Currency(kPequenas)
             : RedondearImporte(kPequenas - (pequenas - Currency(kPequenasDesde)) * kPendientePequenas);
  C(q) = std::min(C(q), std::max(neto, cero));
  // Only one kind keeps the reduction.
  for (int b : {554, 558, 556})
    if (b != q && C(b) > cero && C(b) <= C(q)) C(b) = cero;
  if (C(554) > cero && C(554) >= C(558)) C(558) = cero;
  if (C(554) > cero && C(554) >= C(556)) C(556) = cero;
  if (C(558) > cero && C(558) >= C(554)) C(554) = cero;
  const Currency limite = Currency(kLimiteConjunto) - C(103);
  if (limite < cero) {
    C(554) = C(558) = C(556) = cero;
  } else if (limite < C(554) + C(558) + C(556) + C(374) + C(376) && limite < C(q)) {
    C(q) = limite;
  }
}

void ReduccionInicioActividad(Calculo& c, int columna, int modoPrueba) {
  auto& e = c.e;
  auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const Currency cero;
  const Currency total = e.ImportesPersona(1).Importe(23);
  for (int persona = 1; persona <= 2; ++persona)
    for (int j = 1; j <= 10; ++j) {
      Currency v = e.ImportesPersona(persona).Importe(12 + j);
      if (!(v > cero)) continue;
      if (total > cero) {
        const double parte = Currency::DesdeDouble(v / total).ADouble();
        v -= RedondearImporte(parte * C(1629)) + RedondearImporte(parte * C(554));
      }
      const Currency u = v > cero ? std::min(v, Currency(kInicioMaximoPartida)) : cero;
      C(678) += RedondearImporte(u * kInicio);
    }
  // The earlier editions have no cap of the whole.
  if (e.Ejercicio >= 2022 && C(678) > Currency(kInicioMaximo)) C(678) = kInicioMaximo;
  if (modoPrueba > 0) e.ResultadoPrueba(modoPrueba, 1, columna) = C(17) - C(678);
}

}  // namespace vex
