#include "calc/regional/instalar.h"

#include "calc/core/calculo.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"

namespace vex {

void InstalarDeduccionesAutonomicas(PasosCalculo& pasos) {
  pasos.RepartirDeduccionesAutonomicas = RepartirDeduccionesAutonomicas;
  pasos.CalculoDeduccionesAutonomicasPrevias = [](Calculo& c, int columna, int comunidad) {
    CalculoDeduccionesAutonomicasPrevias(c.e, columna, comunidad);
  };
  pasos.CalculoDeduccionesAndalucia = [](Calculo& c, int columna, int comunidad, const QString& modo,
                                         const QString& tributacion) {
    CalculoDeduccionesAndalucia(c.e, columna, comunidad, modo, tributacion);
  };
  pasos.CalculoDeduccionesAragonAsturiasCanarias = [](Calculo& c, int columna, int comunidad,
                                                      const QString& tributacion) {
    CalculoDeduccionesAragonAsturiasCanarias(c.e, columna, comunidad, tributacion);
  };
  pasos.CalculoDeduccionesAutonomicas = [](Calculo& c, int columna, int comunidad, const QString& modo,
                                           const QString& tributacion) {
    CalculoDeduccionesAutonomicas(c.e, columna, comunidad, modo, tributacion);
  };
}

}  // namespace vex
