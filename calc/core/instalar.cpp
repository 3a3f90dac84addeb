#include "calc/core/instalar.h"

#include "calc/core/resultados.h"
#include "shell/bases_datos.h"

namespace vex {

void InstalarTablasResultados() {
  // Each creator reports its own failure; start-up goes on with what could be made.
  CrearTablasResultados = [](jet::Database& temporal) {
    CrearResultados(temporal);
    CrearOtrosResultados(temporal);
    CrearResultadosDeclaraciones(temporal);
  };
}

}  // namespace vex
