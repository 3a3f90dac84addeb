#include "calc/income/filas_recordadas.h"

#include <functional>

namespace vex::ingresos {

bool EsFilaDe(const FilasLeidas& filas, const FilaDatos& fila) {
  const int n = filas.Cuantas();
  if (n == 0) return false;
  // The rows lie side by side: a row of theirs is one between the first and the last.
  const std::less_equal<const FilaDatos*> antes;
  return antes(&filas.Fila(0), &fila) && antes(&fila, &filas.Fila(n - 1));
}

std::shared_ptr<const FilasLeidas> FilasDeLaFila(const TablasDelContribuyente* tablas, const FilaDatos& fila) {
  if (!tablas) return nullptr;
  for (const auto& filas : tablas->consultas)
    if (filas && EsFilaDe(*filas, fila)) return filas;
  return nullptr;
}

}  // namespace vex::ingresos
