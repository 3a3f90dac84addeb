#include "shell/errores.h"

#include "editions/edicion.h"
#include "platform/ui/mensajes.h"
#include "shell/globales.h"

namespace vex {

int ClaseError(int numero) {
  switch (numero) {
    case 3000: case 3006: case 3008: case 3009: case 3185: case 3186: case 3187: case 3188:
    case 3189: case 3045: case 3197: case 3260: case 3261: case 3262: case 3356:
      return 1;
    case 3049: case 3051: case 3343:
      return 2;
    default:
      return numero;
  }
}

int TratarError(const QString& modulo, const QString& rutina, const Error& error, const std::optional<QString>& fichero) {
  PunteroNormal();
  const int clase = ClaseError(error.numero());
  const QString nombre = fichero.value_or(QStringLiteral("Fichero"));
  if (clase == 1) {
    const int r = MsgBox(nombre + QStringLiteral(" bloqueado(a) en estos momentos."), mb::ReintentarCancelar | mb::Pregunta,
                         QStringLiteral("Información"));
    return r == rb::Reintentar ? te::Reintentar : te::Cancelado;
  }
  if (clase == 2) {
    MsgBox(nombre + QStringLiteral(" está defectuosa o el formato de la base de datos es incorrecto.") + "\n\n" +
               QStringLiteral("Salga de esta aplicación y ejecute el programa Tesbrol.Exe que está en el directorio "
                              "C:\\WINDOWS. Si el problema persiste anote este error y contacte con VEX."),
           mb::Informacion, QStringLiteral("Información"));
    return te::Defectuosa;
  }
  PunteroEspera();
  InformeError inf;
  inf.aplicacion = (IdAplicacion.isEmpty() ? EdicionActual().IdAplicacion() : IdAplicacion) + " - Versión " +
                   EdicionActual().Version();
  inf.modulo = modulo;
  inf.rutina = rutina;
  inf.numero = QString::number(error.numero());
  inf.descripcion = fichero ? "Fichero: " + *fichero + "\n" + error.descripcion() : error.descripcion();
  PresentarError(inf);
  PunteroNormal();
  return te::Otro;
}

std::optional<int> EjecutarReintentando(const QString& modulo, const QString& rutina,
                                        const std::function<void()>& sentencia,
                                        const std::optional<QString>& fichero) {
  for (;;) {
    int r;
    try {
      sentencia();
      return std::nullopt;
    } catch (const std::exception& e) {
      r = TratarError(modulo, rutina, ErrorDesde(e), fichero);
    }
    if (r != te::Reintentar) return r;
  }
}

}  // namespace vex
