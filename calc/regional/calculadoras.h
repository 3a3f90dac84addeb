#pragma once
// The calculators of the regional deductions that the liquidation calls for each column: the
// early one of some communities, and exactly one final one, which first clears the boxes of
// every other community.
#include <QString>

namespace vex {

struct EstadoCalculo;

// Communities 6, 10, 13, 16 and 17, before the rental deduction. Errors reach the caller.
void CalculoDeduccionesAutonomicasPrevias(EstadoCalculo& e, int columna, int comunidad);
// Community 1; modo is not used.
void CalculoDeduccionesAndalucia(EstadoCalculo& e, int columna, int comunidad, const QString& modo,
                                 const QString& tributacion);
// Communities 2, 3 and 5. Errors reach the caller.
void CalculoDeduccionesAragonAsturiasCanarias(EstadoCalculo& e, int columna, int comunidad, const QString& tributacion);
// Every other community; a code without deductions only clears. modo is not used.
void CalculoDeduccionesAutonomicas(EstadoCalculo& e, int columna, int comunidad, const QString& modo,
                                   const QString& tributacion);

}  // namespace vex
