#include "helpers/nubo/navegador_nubo.h"

#include "platform/base/ansi.h"
#include "platform/browser/navegador.h"
#include "platform/ui/mensajes.h"
#include "shell/procesos.h"
#include "editions/edicion.h"

namespace vex::nubo {

QString DireccionVista(const QString& nif) {
  return QStringLiteral("/wlpl/DFPA-D182/SvVisDF%1Net?nif=")
             .arg(EdicionActual().ejercicio % 100, 2, 10, QChar(u'0')) +
         nif + QStringLiteral("&pdp=S");
}

bool NifParaDireccion(const QString& nif) {
  if (nif.isEmpty()) return false;
  for (const QChar c : nif)
    if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
  return true;
}

void PackBytes(QByteArray& bytes, const QString& texto) {
  if (texto.isEmpty()) return;
  bytes = AAnsi(texto);
  bytes.replace(' ', '+');
}

QString ConFinesCrLf(QString texto) {
  return texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

browser::Fallo CargarPagina(browser::Navegador& navegador, const QString& direccion, const QByteArray& cuerpo,
                            QString& ultima) {
  ultima = direccion;
  QList<QPair<QByteArray, QByteArray>> cabeceras;
  if (!cuerpo.isEmpty()) cabeceras.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
  browser::Fallo f = navegador.Navegar(QUrl(direccion), cuerpo, cabeceras, !cuerpo.isEmpty());
  if (f == browser::Fallo::Ninguno) f = navegador.EsperarPagina();
  return f;
}

void MostrarErrorNavegador(int numero, const QString& descripcion, const QString& direccion, const QString& titulo) {
  PunteroNormal();
  const QString informacion = QStringLiteral("Información ") + QString::number(numero);
  switch (numero) {
    case browser::kErrorSinObjeto:
      MsgBox(QStringLiteral("Error ") + QString::number(numero) +
                 QStringLiteral("\nSe ha detectado un error al acceder a la página web."),
             mb::Informacion, titulo);
      return;
    case browser::kErrorSinPropiedad:
      MsgBox(QStringLiteral("Error al acceder a la siguiente dirección de internet:\n\n") + direccion, mb::Informacion,
             informacion);
      return;
    case browser::kErrorServidorRemoto:
      MsgBox(QStringLiteral("No se ha podido acceder a la web de la AEAT.\nVerifique si tiene acceso a internet."),
             mb::Informacion, informacion);
      return;
    default:
      MsgBox(QStringLiteral("Error ") + QString::number(numero) + u'\n' + descripcion, mb::Informacion, titulo);
  }
}

bool HayErroresWB(browser::Navegador& navegador) { return navegador.Valor(QStringLiteral("NIF")).has_value(); }

}  // namespace vex::nubo
