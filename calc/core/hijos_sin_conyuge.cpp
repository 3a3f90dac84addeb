// The taxation that the children of a declarant without a spouse allow: none but the individual
// one without children, the single-parent unit while a child is a minor or disabled.
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/miembros.h"
#include "calc/core/tablas.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"

namespace vex {

void HijosSinConyuge(Calculo& c, QString& tributacion, const QString& codigo) {
  const QString rutina = QStringLiteral("Procedimiento de hijos sin cónyuge");
  EstadoCalculo& e = c.e;
  e.DeduccionCuotaPendiente.clear();
  tributacion = QStringLiteral("I");
  const auto paso = [&](RefFuncion<void()> sentencia) {
    return !EjecutarReintentando({}, rutina, sentencia).has_value();
  };
  // Only the children the calculation takes, and none who died before the year: a deceased
  // minor does not make a single-parent family.
  static const ConsultaPorCodigo hijos(
      QStringLiteral("SELECT Codigo, FechaNacimiento, Year(FechaNacimiento) AS [AñoNacimiento], Discapacidad, "
                     "FechaFallecimiento, NifOtroPadre, ApeNomOtroPadre FROM [MiembrosUF]"),
      QStringLiteral(" AND Calcular = 'Sí' AND (RentasAnuales < 8001 OR ImprimeRenta <> '.') AND Left(Parentesco, 1) = 'H'"));
  std::shared_ptr<const FilasLeidas> filas;
  if (!paso([&] {
        filas = FilasDeLaEjecucion(c, hijos, codigo);
        if (filas) return;
        jet::Recordset rs = c.BDRenta.OpenRecordset(hijos.DeUnCodigo(), jet::dbOpenSnapshot, 0, {codigo});
        filas = std::make_shared<const FilasLeidas>(rs);
      }))
    return;
  familia::Miembro m;
  bool alguno = false;
  for (int i = 0; i < filas->Cuantas(); ++i) {
    m.fila = &filas->Fila(i);
    bool parar = false;
    const bool bien = paso([&] {
      if (m.Lleno("FechaFallecimiento") && m.Anio("FechaFallecimiento") < e.Ejercicio) return;
      if (!alguno) tributacion = QStringLiteral(" ");
      alguno = true;
      const QString nacimiento = m.Texto("FechaNacimiento").trimmed();
      if (nacimiento.isEmpty() || nacimiento.startsWith(QLatin1String("00"))) return;
      const int edad = e.Ejercicio - m.Entero("AñoNacimiento");
      if (m.Entero("Discapacidad") < 32 && edad > 17) {
        tributacion = QStringLiteral("s");
        return;
      }
      tributacion = QStringLiteral(" ");
      parar = true;
    });
    if (!bien || parar) break;
  }
}

}  // namespace vex
