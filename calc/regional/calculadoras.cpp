#include "calc/regional/calculadoras.h"

#include <optional>

#include "calc/regional/calculadora.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/madrid.h"

namespace vex {

namespace {

// The blocks of each calculator; null while the community has none.
const PasosAutonomicos* Previas(int comunidad) {
  switch (comunidad) {
    default: return nullptr;  // 6, 10, 13, 16 and 17 come with their blocks
  }
}

const PasosAutonomicos* Andalucia() { return nullptr; }

const PasosAutonomicos* AragonAsturiasCanarias(int comunidad) {
  switch (comunidad) {
    default: return nullptr;  // 2, 3 and 5 come with their blocks
  }
}

const PasosAutonomicos* Autonomicas(int comunidad) {
  switch (comunidad) {
    case 12: return &DeduccionesMadrid();
    default: return nullptr;  // 4, 6, 7, 8, 9, 11 and 17 come with their blocks
  }
}

// The final calculators: the clearing frame, then the community's block.
void Final(EstadoCalculo& e, int columna, int comunidad, const QString& tributacion, const PasosAutonomicos* bloque,
           const std::optional<QString>& rutina) {
  ColumnaAutonomica k(e, columna, tributacion);
  const PasosAutonomicos limpieza = {
      paso::Propio([comunidad](ColumnaAutonomica& c) { LimpiarOtrasComunidades(c.e, c.columna, comunidad); })};
  if (!EjecutarPasos(k, limpieza, rutina)) return;
  if (bloque) EjecutarPasos(k, *bloque, rutina);
}

}  // namespace

void CalculoDeduccionesAutonomicasPrevias(EstadoCalculo& e, int columna, int comunidad) {
  const PasosAutonomicos* bloque = Previas(comunidad);
  if (!bloque) return;
  ColumnaAutonomica k(e, columna, QStringLiteral(" "));
  EjecutarPasos(k, *bloque, std::nullopt);
}

void CalculoDeduccionesAndalucia(EstadoCalculo& e, int columna, int comunidad, const QString&,
                                 const QString& tributacion) {
  Final(e, columna, comunidad, tributacion, comunidad == 1 ? Andalucia() : nullptr,
        QStringLiteral("Procedimiento de Calculo de Autonomias 1"));
}

void CalculoDeduccionesAragonAsturiasCanarias(EstadoCalculo& e, int columna, int comunidad,
                                              const QString& tributacion) {
  Final(e, columna, comunidad, tributacion, AragonAsturiasCanarias(comunidad), std::nullopt);
}

void CalculoDeduccionesAutonomicas(EstadoCalculo& e, int columna, int comunidad, const QString&,
                                   const QString& tributacion) {
  Final(e, columna, comunidad, tributacion, Autonomicas(comunidad),
        QStringLiteral("Procedimiento de Calculo de Autonomias"));
}

}  // namespace vex
