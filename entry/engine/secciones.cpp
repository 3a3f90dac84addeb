#include "entry/engine/secciones.h"

#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"

namespace vex {

namespace {
constexpr Seccion kSecciones[] = {
    {0, "MiembrosUF", "MiembrosUF", 1},
    {1, "Trabajo", "Rendimientos Trabajo", 2},
    {2, "Inmobiliario", "Capital Inmobiliario", 3},
    {3, "Mobiliario", "Capital Mobiliario", 4},
    {4, "Directa", "Actividades Directas", 5},
    {5, "Modulos", "Actividades Estimacion Objetiva", 6},
    {6, "Agrarias", "Actividades Agrarias", 7},
    {7, "TransFis", "Transparencia Fiscal", 8},
    {8, "IncrePat", "Ganancias Patrimoniales", 9},
    {9, "Reducciones", "Reducciones Base", 10},
    {10, "DedCuota", "Deducciones Cuota", 11},
    {11, "DedAuto", "Autonomicas", 12},
    {12, "OtrosDatos", "Datos Patrimoniales", 13},
    {13, "Pendientes", "Importes Pendientes", 14},
};

}  // namespace

const Seccion* SeccionDe(int indice) {
  return indice >= 0 && indice < int(std::size(kSecciones)) ? &kSecciones[indice] : nullptr;
}

const Seccion* SeccionDeFormulario(const QString& formulario) {
  for (const Seccion& s : kSecciones)
    if (formulario == QLatin1String(s.formulario)) return &s;
  return nullptr;
}

QString TablaDeSeccion(int indice, const QString& codigo) {
  const Seccion* s = SeccionDe(indice);
  if (!s) return {};
  if (indice != 11) return QString::fromUtf8(s->tabla);
  if (!SituarContribuyente(codigo)) return {};
  const QString comunidad = RsContribuyentes.Field("ComunidadAutonoma").Texto();
  if (comunidad.trimmed().isEmpty()) return {};
  // The code names a table: only two digits may become part of a table's name, and only the
  // communities 1 to 20 have one.
  const QString digitos = (QStringLiteral("00") + comunidad).right(2);
  if (!digitos.at(0).isDigit() || !digitos.at(1).isDigit() || digitos.toInt() < 1 || digitos.toInt() > 20) return {};
  return QStringLiteral("Autonomicas") + digitos;
}

}  // namespace vex
