#include "calc/income/bloques.h"

#include "calc/core/estado_calculo.h"
#include "editions/casillas.h"

namespace vex {

void PedirHoja(EstadoCalculo& e, int columna, const BloqueDetalle& bloque, int hasta) {
  auto& c = e.Casillas;
  constexpr int T = Casillas::kColumnaTrabajo;
  if (!bloque.sinContador) {
    Currency& contador = c(bloque.contador, columna);
    if (contador < Currency(bloque.maximo)) {
      contador += 1;
    } else {
      if (!bloque.topeRetenido) throw Error(err::Desbordamiento, DescripcionError(err::Desbordamiento));
      contador = bloque.maximo;
    }
  }
  c(casilla::HOJA_CLASE, columna) = c(casilla::HOJA_CAMPO1, columna) = bloque.clase;
  c(casilla::HOJA_DESDE, T) = bloque.desde;
  c(casilla::HOJA_HASTA, T) = hasta > 0 ? hasta : bloque.hasta;
}

}  // namespace vex
