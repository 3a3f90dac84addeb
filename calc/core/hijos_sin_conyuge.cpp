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
  jet::Recordset rs;
  const auto paso = [&](const std::function<void()>& sentencia) {
    return !EjecutarReintentando({}, rutina, sentencia).has_value();
  };
  // Only the children the calculation takes, and none who died before the year: a deceased
  // minor does not make a single-parent family.
  if (!paso([&] {
        rs = c.BDRenta.OpenRecordset(
            QStringLiteral("SELECT FechaNacimiento, Year(FechaNacimiento) AS [AñoNacimiento], Discapacidad, "
                           "FechaFallecimiento, NifOtroPadre, ApeNomOtroPadre FROM [MiembrosUF] WHERE Codigo = ? "
                           "AND Calcular = 'Sí' AND (RentasAnuales < 8001 OR ImprimeRenta <> '.') "
                           "AND Left(Parentesco, 1) = 'H'"),
            jet::dbOpenSnapshot, 0, {codigo});
      }))
    return;
  FilaRecordset fila(rs);
  familia::Miembro m;
  m.fila = &fila;
  bool fin = true;
  bool alguno = false;
  if (!paso([&] { fin = rs.Eof(); })) fin = true;
  while (!fin) {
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
    if (!paso([&] {
          rs.MoveNext();
          fin = rs.Eof();
        }))
      break;
  }
  if (rs.IsOpen()) paso([&] { rs.Close(); });
}

}  // namespace vex
