#include "calc/core/totales_autonomicos.h"

#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "editions/casillas.h"

namespace vex {

void SumarDeduccionesAutonomicas(EstadoCalculo& e, int columna, int comunidad) {
  // Read without marking the boxes written: the next pass then clears only what was set.
  const Casillas& leidas = e.Casillas;
  for (const DescriptorComunidad& d : Comunidades()) {
    Currency total;
    for (int b : d.sumandos) total += leidas(b, columna);
    if (leidas(d.total, columna) != total) e.Casillas(d.total, columna) = total;
    if (d.codigo == comunidad) e.Casillas(casilla::RES_DED_AUTONOMICAS, columna) = total;
  }
}

}  // namespace vex
