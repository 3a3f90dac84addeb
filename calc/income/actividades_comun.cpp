#include "calc/income/actividades_comun.h"

#include "calc/core/estado_calculo.h"
#include "calc/income/comun.h"
#include "platform/base/error.h"

namespace vex::ingresos {

int CodigoTitular(const EstadoCalculo& e, int columna, const QString& perceptor, Currency contador) {
  if (Individual(e, columna) || perceptor == u'D') return 1;
  if (perceptor == u'C') return 2;
  if (perceptor.size() == 1 && perceptor[0].isDigit()) return perceptor[0].digitValue() + 2;
  throw Error(err::LlamadaNoValida,
              QStringLiteral("Actividad económica sin titular válido (registro %1).").arg(contador.TextoC()));
}

int ComprobarSlot(const EstadoCalculo& e, int columna, const QString& perceptor) {
  for (int s = 1; s < EstadoCalculo::kPerceptores; ++s)
    if (e.Perceptores(s, columna).isEmpty() || e.Perceptores(s, columna) == perceptor) return s;
  throw Error(err::IndiceFueraDeIntervalo,
              QStringLiteral("No caben más perceptores de actividades económicas en la declaración."));
}

}  // namespace vex::ingresos
