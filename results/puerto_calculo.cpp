#include "results/puerto_calculo.h"

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "shell/bases_datos.h"

namespace vex {

void PuertoCalculo::Calcular(const QString&, bool& ok, QString&) { ok = false; }

bool PuertoCalculo::CalcularLote(const QString&) { return false; }

void CalculoDelPrograma::Calcular(const QString& codigo, bool& ok, QString& aviso) {
  EstadoCalculo estado;
  Calculo c = CalculoPrograma(estado, BDGeneral, BDRenta, BDLegal, BDTemporal);
  CalcularRentas(c, codigo, ok, QString());
  aviso = estado.AvisoCalculo;
}

bool CalculoDelPrograma::CalcularLote(const QString& codigo) {
  EstadoCalculo estado;
  Calculo c = CalculoPrograma(estado, BDGeneral, BDRenta, BDLegal, BDTemporal);
  bool ok = true;
  CalcularRentas(c, codigo, ok, QStringLiteral("E"));
  return ok;
}

}  // namespace vex
