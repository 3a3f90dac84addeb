#include "shell/errores.h"

#include "editions/edicion.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/mensajes.h"
#include "shell/globales.h"

namespace vex {

namespace {

InformeError Informe(const QString& modulo, const QString& rutina, const Error& error,
                     const std::optional<QString>& fichero) {
  InformeError inf;
  inf.aplicacion = (IdAplicacion.isEmpty() ? EdicionActual().IdAplicacion() : IdAplicacion) + " - Versión " +
                   EdicionActual().Version();
  inf.modulo = modulo;
  inf.rutina = rutina;
  inf.numero = QString::number(error.numero());
  inf.descripcion = TextoDelInforme(error, fichero);
  return inf;
}

}  // namespace

int ErroresPrograma::Tratar(const QString& modulo, const QString& rutina, const Error& error,
                            const std::optional<QString>& fichero) {
  PunteroNormal();
  const int clase = ClaseError(error.numero());
  const QString nombre = fichero.value_or(QStringLiteral("Fichero"));
  if (clase == 1) {
    const int r = MsgBox(nombre + QStringLiteral(" bloqueado(a) en estos momentos."), mb::ReintentarCancelar | mb::Pregunta,
                         QStringLiteral("Información"));
    return r == rb::Reintentar ? te::Reintentar : te::Cancelado;
  }
  if (clase == 2) {
    // The repair is the program's own: start-up offers it when it meets a damaged database.
    MsgBox(nombre + QStringLiteral(" está defectuosa o el formato de la base de datos es incorrecto.") + "\n\n" +
               QStringLiteral("Salga de esta aplicación y vuelva a abrirla: al arrancar le ofrecerá reparar la base "
                              "de datos. Si el problema persiste anote este error y contacte con VEX."),
           mb::Informacion, QStringLiteral("Información"));
    return te::Defectuosa;
  }
  PunteroEspera();
  PresentarError(Informe(modulo, rutina, error, fichero));
  PunteroNormal();
  return te::Otro;
}

void PresentarErrorNoAtrapado(const QString& modulo, const QString& rutina, const Error& error) {
  PunteroNormal();
  PresentarError(Informe(modulo, rutina, error, std::nullopt));
  PunteroNormal();
}

void InstalarErroresPrograma() {
  static ErroresPrograma programa;
  InstalarInformeErrores(&programa);
}

}  // namespace vex
