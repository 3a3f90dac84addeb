#include "calc/core/totales_autonomicos.h"

#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "editions/casillas.h"

namespace vex {

void SumarDeduccionesAutonomicas(EstadoCalculo& e, int columna, int comunidad) {
  for (const DescriptorComunidad& d : Comunidades()) {
    Currency total;
    for (int b : d.sumandos) total += e.Casillas(b, columna);
    e.Casillas(d.total, columna) = total;
    if (d.codigo == comunidad) e.Casillas(casilla::RES_DED_AUTONOMICAS, columna) = total;
  }
}

}  // namespace vex
