#include "agency/validar_pat_peticion.h"

#include "platform/base/textos.h"

namespace vex {

QString CodigoIdioma(const QString& lenguajePdf) {
  if (lenguajePdf == u"1") return QStringLiteral("CA");
  if (lenguajePdf == u"2") return QStringLiteral("GL");
  if (lenguajePdf == u"3") return QStringLiteral("VA");
  return QStringLiteral("ES");
}

QString CuerpoValidacion(bool modelo100, int ejercicio, const QString& texto, const QString& idioma,
                         bool borrador) {
  QString fichero = texto;
  fichero.remove(QStringLiteral("\r\n"));
  if (modelo100) fichero.remove(u'\t');
  QString cuerpo = QStringLiteral("MOD=") + CodificarUrl(modelo100 ? QStringLiteral("100") : QStringLiteral("714")) +
                   QStringLiteral("&EJF=") + CodificarUrl(QString::number(ejercicio)) + QStringLiteral("&FIC=") +
                   CodificarUrl(fichero) + QStringLiteral("&IDI=") + CodificarUrl(idioma);
  if (borrador) cuerpo += QStringLiteral("&SINVL=");
  return cuerpo;
}

}  // namespace vex
