#include "calc/core/anteriores.h"

#include "calc/core/casillas.h"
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

}  // namespace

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
