/*
 * Runs the regional deductions of one column. Each public function opens a column frame and
 * executes the step block that the community supplies for the law in force. The early function
 * runs the early block or does nothing; the others go through Final, which clears the other
 * communities' boxes before the block writes its own. A community without a block for the
 * calculator called still gets that clearing.
 */
#include "calc/regional/calculadoras.h"

#include <optional>

#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/regional/bloques.h"
#include "calc/regional/comunidades.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace {

// Null when the community has no entry or no early block; the caller then leaves the column
// untouched.
const PasosAutonomicos* Previas(const EstadoCalculo& e, int comunidad) {
  const BloquesAutonomicos* b = BloquesAutonomicosDe(comunidad);
  return b && b->previas ? b->previas(e.Ley()) : nullptr;
}

// The community's final block, when this is the calculator its descriptor names.
const PasosAutonomicos* Finales(const EstadoCalculo& e, int comunidad, CalculadoraAutonomica calculadora) {
  // A community passed to a calculator other than its descriptor's gets null here, so Final clears
  // and computes nothing.
  const DescriptorComunidad* d = DescriptorDeComunidad(comunidad);
  const BloquesAutonomicos* b = BloquesAutonomicosDe(comunidad);
  return d && b && b->final && d->calculadora == calculadora ? b->final(e.Ley()) : nullptr;
}

// The final calculators: the clearing frame, then the community's block.
void Final(EstadoCalculo& e, int columna, int comunidad, const QString& tributacion, CalculadoraAutonomica calculadora,
           const std::optional<QString>& rutina) {
  ColumnaAutonomica k(e, columna, tributacion);
  // The other regions' boxes are cleared as a step of their own, without a list made for it.
  const auto limpiar = [&] { LimpiarOtrasComunidades(e, columna, comunidad); };
  // Without a routine name the clearing runs bare and its errors pass to the caller. With one, a
  // true result from EjecutarReintentando leaves before the block, so its steps do not run.
  if (!rutina)
    limpiar();
  else if (EjecutarReintentando({}, *rutina, limpiar))
    return;
  if (const PasosAutonomicos* bloque = Finales(e, comunidad, calculadora)) EjecutarPasos(k, *bloque, rutina);
}

}  // namespace

void CalculoDeduccionesAutonomicasPrevias(EstadoCalculo& e, int columna, int comunidad) {
  const PasosAutonomicos* bloque = Previas(e, comunidad);
  if (!bloque) return;
  ColumnaAutonomica k(e, columna, QStringLiteral(" "));
  EjecutarPasos(k, *bloque, std::nullopt);
}

void CalculoDeduccionesAndalucia(EstadoCalculo& e, int columna, int comunidad, const QString&,
                                 const QString& tributacion) {
  Final(e, columna, comunidad, tributacion, CalculadoraAutonomica::Andalucia,
        QStringLiteral("Procedimiento de Calculo de Autonomias 1"));
}

void CalculoDeduccionesAragonAsturiasCanarias(EstadoCalculo& e, int columna, int comunidad,
                                              const QString& tributacion) {
  Final(e, columna, comunidad, tributacion, CalculadoraAutonomica::AragonAsturiasCanarias, std::nullopt);
}

void CalculoDeduccionesAutonomicas(EstadoCalculo& e, int columna, int comunidad, const QString&,
                                   const QString& tributacion) {
  Final(e, columna, comunidad, tributacion, CalculadoraAutonomica::Autonomicas,
        QStringLiteral("Procedimiento de Calculo de Autonomias"));
}

}  // namespace vex
