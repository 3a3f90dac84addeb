#include "calc/core/instalar.h"

#include "calc/core/resultados.h"

namespace vex {

void CrearTablasCalculo(jet::Database& temporal) {
  CrearResultados(temporal);
  CrearOtrosResultados(temporal);
  CrearResultadosDeclaraciones(temporal);
}

}  // namespace vex
