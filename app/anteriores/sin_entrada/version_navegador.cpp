/*
 * Lets a window go on only when the browser version passed in is above 10. Otherwise it shows a
 * warning with that number, closes the window and returns false, so the caller can tell that the
 * window is closing and must not carry on with it.
 */
#include "app/anteriores/sin_entrada/version_navegador.h"

#include <QString>
#include <QWidget>

#include "platform/ui/mensajes.h"

namespace vex {

bool ComprobarVersionNavegador(QWidget& ventana, int version) {
  // Whole versions are compared, so 11 passes silently, while 10 and also 0 fall through to the
  // warning.
  if (version > 10) return true;
  const QString texto =
      QStringLiteral("Se ha detectado que en este ordenador la versión instalada del navegador Internet Explorer es la ") +
      QString::number(version) +
      QStringLiteral(".\nSegún la Agencia Tributaria la versión mínima de Internet Explorer para acceder correctamente a su\n"
                     "Sede Electrónica ha de ser la versión 11.\n\n"
                     "En consecuencia, por razones de seguridad, no se garantiza un correcto funcionamiento al acceder\n"
                     "a la Sede Electrónica con versiones de Internet Explorer anteriores a la 11.\n\n"
                     "Para solicitar el número de referencia puede acceder directamente a la Sede Electrónica de la\n"
                     "Agencia Tributaria con su navegador habitual.\n\n");
  MsgBox(texto, mb::OK | mb::Exclamacion, QStringLiteral("  INFORMACIÓN - Versión de Internet Explorer"));
  ventana.close();
  return false;
}

}  // namespace vex
