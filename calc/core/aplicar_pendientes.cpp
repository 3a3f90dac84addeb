#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/pendientes.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kAnosAplicables = 4;  // the oldest list is never applied

// Applies the kind's entries of one list of the column against what is available, adding what
// it applies to the target box: whole when it suffices, else in proportion to what each entry
// has pending. Each entry is one statement that paso runs.
template <class Paso>
void AplicarLista(EstadoCalculo& e, int lista, int columna, const QString& clase, Currency& disponible, int casilla,
                  Paso&& paso) {
  auto& m = e.PendientesEjercicio[std::size_t(lista)];
  const auto enUso = [&](int k) { return k < m.Entradas() && m(k, columna).Marca == QLatin1String("*"); };
  Currency total;
  paso([&] {
    for (int k = 1; enUso(k); ++k)
      if (m(k, columna).Clase == clase) total += m(k, columna).ImportePendiente;
  });
  if (total <= Currency()) return;
  const double razon = disponible < total ? disponible / total : 1.0;
  for (int k = 1; enUso(k); ++k) {
    RegistroPendiente& r = m(k, columna);
    if (r.Clase != clase) continue;
    paso([&] {
      Currency aplicado = RedondearImporte(r.ImportePendiente * razon);
      if (aplicado > disponible) aplicado = disponible;
      e.Casillas(casilla, columna) += aplicado;
      r.ImportePendiente -= aplicado;
      disponible -= aplicado;
    });
  }
}

}  // namespace

void AplicarImportesPendientes(Calculo& c, int columna, Currency disponible, int casilla, const QString& clase,
                               int ejercicio) {
  EstadoCalculo& e = c.e;
  int desde, hasta;
  if (ejercicio == e.Ejercicio + 1) {
    desde = EstadoCalculo::kListasPendientes - kAnosAplicables;
    hasta = EstadoCalculo::kListasPendientes - 1;
  } else {
    desde = hasta = ListaPendientes(e, ejercicio);
    if (desde < EstadoCalculo::kListasPendientes - kAnosAplicables) return;
  }
  if (disponible < Currency()) disponible = Currency();
  Sentencias paso(QStringLiteral("Procedimiento importes pendientes."), true);
  for (int lista = desde; lista <= hasta; ++lista) AplicarLista(e, lista, columna, clase, disponible, casilla, paso);
}

void CompensarPerdidasPendientes(Calculo& c, int columna) {
  EstadoCalculo& e = c.e;
  const auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const Currency cuarto = RedondearImporte(C(casilla::RES_SALDO_RENDIMIENTOS) * 0.25);

  // The losses of earlier years first; a failure here goes to the liquidation's own handler.
  Currency disponible = cuarto;
  for (int lista = EstadoCalculo::kListasPendientes - kAnosAplicables; lista < EstadoCalculo::kListasPendientes;
       ++lista)
    AplicarLista(e, lista, columna, QString(pendiente::DP1), disponible, casilla::RES_GP_PENDIENTE_RENDIMIENTOS,
                 [](const auto& sentencia) { sentencia(); });

  // Then this year's own items, up to the same quarter; the two together never exceed it.
  Currency resto = cuarto;
  for (int k = 1; k < e.ListaPartidas.Entradas() && !e.ListaPartidas(k, columna).Marca.isEmpty(); ++k) {
    Partida& p = e.ListaPartidas(k, columna);
    if (p.Marca != QLatin1String("*")) continue;
    if (p.Importe < resto) {
      C(casilla::RES_GP_COMPENSADO) += p.Importe;
      resto -= p.Importe;
      p.Importe = Currency();
    } else {
      C(casilla::RES_GP_COMPENSADO) += resto;
      p.Importe -= resto;
      resto = Currency();
    }
  }
  if (cuarto - C(casilla::RES_GP_PENDIENTE_RENDIMIENTOS) < C(casilla::RES_GP_COMPENSADO))
    C(casilla::RES_GP_COMPENSADO) = cuarto - C(casilla::RES_GP_PENDIENTE_RENDIMIENTOS);
}

}  // namespace vex
