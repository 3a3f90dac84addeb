#include "calc/core/tarifas.h"

#include <cmath>

#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

template <class Tramo>
void Escribir(Matriz<Tramo>& tabla, const std::vector<Tramo>& tramos) {
  int fila = 1;
  for (const Tramo& t : tramos) tabla(fila++) = t;
}

const EscalasEjercicio& Escalas(const EstadoCalculo& e) {
  if (!e.Escalas) throw Error(err::LlamadaNoValida, QStringLiteral("Sin escalas para el ejercicio %1").arg(e.Ejercicio));
  return *e.Escalas;
}

int NumeroCasilla(Currency c) { return int(c.Diezmilesimas() / Currency::kEscala); }

}  // namespace

void CargarTarifas(EstadoCalculo& e, int comunidad, Currency comunidadPatrimonio) {
  const EscalasEjercicio& escalas = Escalas(e);
  Escribir(e.EscalaEstatal, escalas.estatal);
  Escribir(e.EscalaAutonomica, escalas.autonomicaGeneral);
  for (const EscalaComunidad& c : escalas.autonomicas)
    if (c.comunidad == comunidad) {
      const bool corto = e.PeriodoValencia && !c.tramosPeriodoCorto.empty();
      Escribir(e.EscalaAutonomica, corto ? c.tramosPeriodoCorto : c.tramos);
    }
  CargarTarifaPatrimonio(e, comunidadPatrimonio);
}

void CargarTarifaPatrimonio(EstadoCalculo& e, Currency comunidadPatrimonio) {
  const EscalasEjercicio& escalas = Escalas(e);
  Escribir(e.EscalaPatrimonio, escalas.patrimonioEstatal);
  for (const PatrimonioComunidad& c : escalas.patrimonios)
    if (Currency(c.comunidad) == comunidadPatrimonio) Escribir(e.EscalaPatrimonio, c.tramos);
}

void BuscarTramoEscala(EstadoCalculo& e, const QString& escala, int columna, Currency base, Currency& limite,
                       Currency& cuota, Currency& tipo) {
  const Matriz<TramoRenta>& tabla = escala == QLatin1String("E") ? e.EscalaEstatal : e.EscalaAutonomica;
  for (int fila = 1; fila <= EstadoCalculo::kFilasEscalaRenta; ++fila) {
    const TramoRenta& t = tabla(fila);
    if (!Cumple(base, t.desde, t.limite)) continue;
    if (limite > Currency()) {
      e.Casillas(NumeroCasilla(limite), columna) = t.limite;
      e.Casillas(NumeroCasilla(cuota), columna) = t.cuota;
      e.Casillas(NumeroCasilla(tipo), columna) = t.tipo;
    } else {
      limite = t.limite;
      cuota = t.cuota;
      tipo = t.tipo;
    }
    return;
  }
}

void BuscarTramoEscala(EstadoCalculo& e, const QString& escala, int columna, Currency base, int casillaLimite,
                       int casillaCuota, int casillaTipo) {
  Currency l(casillaLimite), c(casillaCuota), t(casillaTipo);
  BuscarTramoEscala(e, escala, columna, base, l, c, t);
}

Currency CuotaTramo(Currency base, Currency limite, Currency cuota, Currency tipo) {
  // The product in currency arithmetic (four decimals, half to even); the per cent of it to cents.
  const __int128 p = __int128((base - limite).Diezmilesimas()) * tipo.Diezmilesimas();
  __int128 q = p / Currency::kEscala;
  const __int128 r = p % Currency::kEscala, doble = 2 * (r < 0 ? -r : r);
  if (doble > Currency::kEscala || (doble == Currency::kEscala && q % 2 != 0)) q += p < 0 ? -1 : 1;
  // q is the part above the limit in millionths of a euro.
  return RedondearImporte(double(q) / 1e6) + cuota;
}

Currency TipoMedioEscala(EstadoCalculo& e, const QString& escala, int columna, Currency base) {
  Currency limite, cuota, tipo;
  BuscarTramoEscala(e, escala, columna, base, limite, cuota, tipo);
  const Currency total = CuotaTramo(base, limite, cuota, tipo);
  // In single precision, as the rate has always been kept.
  const float media = base > Currency() ? float(total / base) : 0.0f;
  const float escalada = media * 10000.0f;
  return Currency::DesdeDiezmilesimas(std::int64_t(std::floor(escalada)));
}

}  // namespace vex
