#include "agency/validar_pat_lista.h"

#include <QFileInfo>

#include "shell/configuracion.h"
#include "shell/ficheros.h"
#include "shell/xml_texto.h"

namespace vex {

QString DesescaparXml(const QString& texto) {
  QString t = texto;
  t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
  // Last, so that an escaped entity ("&amp;lt;") stays the entity's text.
  return t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

QString TitularModelo100(const QString& xml) {
  return DesescaparXml(ValorElementoXml(xml, QStringLiteral("DP_APENOM_D")));
}

QString BuscarNombre(const QString& ruta) {
  const QString nif = QFileInfo(ruta).fileName().left(9).toUpper();
  const QString texto = LeerFicheroCompleto(ruta).toUpper();
  if (nif.isEmpty() || texto.isEmpty()) return {};
  const qsizetype p = texto.indexOf(nif);
  return p < 0 ? QString() : texto.mid(p + nif.size(), 80).trimmed();
}

QString LineaFichero(const QString& codigo, const QString& nombre, const QString& fichero) {
  return u' ' + codigo.leftJustified(12, u' ') + nombre.leftJustified(47, u' ', true) + fichero;
}

QStringList LineasFicheros(const QString& carpeta, const QString& producidos) {
  const QString folder = ConBarraFinal(carpeta);
  QStringList lineas;
  for (const QString& item : producidos.split(u'|', Qt::SkipEmptyParts)) {
    const qsizetype coma = item.indexOf(u',');
    const QString codigo = coma < 0 ? item : item.left(coma);
    const QString raiz = coma < 0 ? QString() : item.mid(coma + 1);
    QString fichero, nombre;
    if (raiz.endsWith(u'0')) {
      fichero = raiz + QStringLiteral(".xml");
      if (QFileInfo::exists(folder + fichero)) nombre = TitularModelo100(LeerFicheroCompleto(folder + fichero));
    } else {
      fichero = raiz + QStringLiteral(".714");
      nombre = BuscarNombre(folder + fichero);
    }
    lineas << LineaFichero(codigo, nombre, fichero);
  }
  return lineas;
}

}  // namespace vex
