#include "calc/core/anteriores.h"

#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/casillas.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "calc/core/pendientes.h"
#include "platform/base/error.h"

namespace vex {

namespace {

// Slots 1 to 4: the box set to 1 when the other parent has no NIF, and the one that gets the
// descendant's record counter.
struct CasillasHueco {
  int sinNif;
  int contador;
};
constexpr CasillasHueco kHuecos[] = {{1098, 491}, {551, 550}, {670, 669}, {763, 762}};

// The descendants' places of a column and the box of each that takes the other parent's slot.
struct Lugar {
  int lugar;
  int casilla;
};
constexpr Lugar kLugares[] = {{141, 1868},  {142, 1869},  {143, 1865},  {144, 1873},  {145, 1758},
                              {1385, 1759}, {1386, 1604}, {1387, 1600}, {1388, 1610}, {1389, 1611}};

constexpr int kT = Casillas::kColumnaTrabajo;

// The annex boxes of each origin year, oldest first: pending, applied, still pending (none for
// the oldest year, whose remainder is not written).
struct AnexoAnio {
  int pendiente, aplicado, resto;
};
constexpr AnexoAnio kAnexo[EstadoCalculo::kListasPendientes] = {
    {2184, 2185, 0}, {2186, 2187, 2188}, {2189, 2190, 2191}, {2192, 2193, 2194}, {2195, 2196, 2197}};

// Each entry of the column in the list, up to the first without a kind.
template <class F>
void PorEntradas(Matriz<RegistroPendiente, 2>& lista, int columna, F&& f) {
  for (int n = 1; n < lista.Entradas(0) && !lista(n, columna).Clase.isEmpty(); ++n) f(lista(n, columna));
}

// A group of boxes of the column moved into the work column for an auxiliary sheet.
struct Grupo {
  int prueba;
  std::vector<std::array<int, 3>> copias;  // first box, last box, first box of the work column
  int marca, numeracion, clase, desde, hasta;
};

void GrabarHojaColumna(Calculo& c, int columna, const QString& clave, const QString& modo, int desde, int hasta) {
  Casillas& k = c.e.Casillas;
  k(1, kT) = desde;
  k(2, kT) = hasta;
  if (HojaDeColumnaSeGraba(c.e, columna, modo)) GrabarHojaAuxiliar(c, columna, clave, QStringLiteral("N"));
}

}  // namespace

void SumarPlanesPorTipo(EstadoCalculo& e, int columna, int perceptor, TotalesPlanes& t) {
  const QString codigo = e.Perceptores(perceptor, columna);
  const bool consumir = e.Ejercicio <= 2020;
  const std::pair<const char*, Currency*> clases[] = {{"PLA", &t.pla}, {"PLB", &t.plb}, {"PLM", &t.plm},
                                                     {"PLP", &t.plp}, {"PLD", &t.pld}, {"PLS", &t.pls},
                                                     {"PLC", consumir ? nullptr : &t.plc}};
  for (auto& lista : e.PendientesEjercicio)
    PorEntradas(lista, columna, [&](RegistroPendiente& r) {
      if (r.Miembro != codigo) return;
      for (const auto& [clase, total] : clases)
        if (total && r.Clase == QLatin1String(clase)) {
          *total += r.ImportePendiente;
          if (consumir) r.ImportePendiente = Currency();
          return;
        }
    });
}

void CalculoPlanesPLA(Calculo& c, int columna, int perceptor, int g, Currency& holgura, const QString& clave,
                      const QString& modo) {
  EstadoCalculo& e = c.e;
  Casillas& k = e.Casillas;
  const bool fy2019 = e.Ejercicio <= 2019;
  const QString codigo = e.Perceptores(perceptor, columna);
  int destino = columna;
  const Currency anexo = k(2183, columna);
  if (!anexo.EsCero() && (fy2019 || anexo != k(g - 5, columna))) {
    k(2182, columna) = 1;
    destino = kT;
  }
  for (int i = 0; i < EstadoCalculo::kListasPendientes; ++i) {
    const AnexoAnio& a = kAnexo[i];
    PorEntradas(e.PendientesEjercicio[std::size_t(i)], columna, [&](RegistroPendiente& r) {
      if (r.Miembro != codigo || r.Clase != QLatin1String("PLA")) return;
      // Applied by an earlier call already.
      if (!fy2019 && k(a.pendiente, destino) == r.ImporteOrigen) return;
      k(2183, destino) = k(g - 5, columna);
      k(a.pendiente, destino) = r.ImporteOrigen;
      if (holgura < r.ImporteOrigen) {
        k(a.aplicado, destino) = holgura;
        if (a.resto) k(a.resto, destino) = r.ImporteOrigen - holgura;
        holgura = Currency();
      } else {
        k(a.aplicado, destino) = r.ImporteOrigen;
        holgura -= r.ImporteOrigen;
      }
    });
  }
  if (k(g + 1, columna) > Currency()) {
    k(2183, destino) = k(g - 5, columna);
    k(2198, destino) = k(g + 1, columna);
  }
  if (k(2182, columna) != Currency(1)) return;
  k(1200, columna) = fy2019 ? 42 : 175;
  k(1201, columna) = fy2019 ? 38 : 175;
  GrabarHojaColumna(c, columna, clave, modo, 2183, fy2019 ? 2198 : 2199);
  k.PonerACero(2183, 2199, kT);
  k(1200, columna) = 0;
}

void TrasladarGruposCasillas(Calculo& c, int columna, const QString& modo, const QString& clave) {
  static const Grupo kGrupos[] = {{613, {{613, 618, 604}, {612, 612, 603}}, 786, 61, 61, 603, 609},
                                  {1214, {{1214, 1219, 1513}}, 787, 26, 19, 1513, 1518},
                                  {1636, {{1636, 1639, 1630}}, 788, 27, 19, 1630, 1633},
                                  {1321, {{1321, 1323, 757}}, 790, 29, 19, 757, 759}};
  Casillas& k = c.e.Casillas;
  for (const Grupo& g : kGrupos) {
    if (k(g.prueba, columna) <= Currency()) continue;
    for (const auto& [desde, hasta, a] : g.copias)
      for (int b = desde; b <= hasta; ++b) k(a + b - desde, kT) = k(b, columna);
    k(g.marca, columna) = 1;
    k(1200, columna) = g.numeracion;
    k(1201, columna) = g.clase;
    GrabarHojaColumna(c, columna, clave, modo, g.desde, g.hasta);
    k.PonerACero(g.desde, g.hasta, kT);
    k(1200, columna) = 0;
  }
}

QString& OtrosProgenitores::operator()(int hueco, int columna) {
  if (hueco < 0 || hueco >= kHuecos || columna < 0 || columna >= int(nombres_[0].size()))
    throw Error(err::IndiceFueraDeIntervalo, {});
  return nombres_[std::size_t(hueco)][std::size_t(columna)];
}

void CompensarImportes(Casillas& casillas, int columna, Currency& a, Currency& b, int casilla) {
  Currency& destino = casillas(casilla, columna);
  if (a > b) {
    a = a - b;
    destino = destino + b;
    b = Currency();
  } else {
    destino = destino + a;
    b = b - a;
    a = Currency();
  }
}

void AnotarOtroProgenitor(Casillas& casillas, OtrosProgenitores& otros, int columna, const QString& nif,
                          long contador, const QString& nombre) {
  int hueco = 1;
  while (hueco < 7 && !otros(hueco, columna).isEmpty() && otros(hueco, columna) != nombre) ++hueco;
  otros(hueco, columna) = nombre;
  if (hueco > 4) return;
  const CasillasHueco& c = kHuecos[hueco - 1];
  if (nif.trimmed().isEmpty()) casillas(c.sinNif, columna) = Currency(1);
  const Currency numero = Currency::DesdeUnidades(contador);
  casillas(c.contador, columna) = numero;
  for (const Lugar& l : kLugares)
    if (casillas(l.lugar, columna) == numero) {
      casillas(l.casilla, columna) = Currency(hueco);
      return;
    }
}

}  // namespace vex
