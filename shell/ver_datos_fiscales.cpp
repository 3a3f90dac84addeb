#include "shell/ver_datos_fiscales.h"

#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/ui/mensajes.h"
#include "shell/consultas.h"

namespace vex {

void VerDatosFiscalesPersona(int persona, const QString&, const LectorFichaContribuyente& lector) {
  const auto Campo = [&lector](int campo) { return lector ? lector(campo) : QString(); };
  QString nif, apellido1, referencia, titular;
  try {
    if (persona == 0) {
      nif = Campo(19);
      apellido1 = Campo(1);
      referencia = Campo(67);
      titular = QStringLiteral("D");
    } else if (persona == 1) {
      QString fecha, permanente, cuenta;
      DatosConyuge(Campo(0), nif, apellido1, fecha, permanente, cuenta);
      referencia = Campo(68);
      titular = QStringLiteral("C");
    }
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(QStringLiteral("Rutinas de Mantenimiento"), QStringLiteral("VerDatosFiscalesPersona()"), ErrorDesde(e));
    return;
  }
  AbrirVisorDatosFiscales(nif, apellido1, referencia, titular);
}

}  // namespace vex
