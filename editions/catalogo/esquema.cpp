#include "editions/catalogo/catalogo.h"

namespace vex {

namespace {

QString Corchetes(const QString& nombre) { return u'[' + nombre + u']'; }

QString CrearTabla(const TablaEdicion& t) {
  QStringList clave;
  for (const IndiceEdicion& x : t.indices)
    if (x.primario) clave << x.columnas;
  QStringList cols;
  for (const ColumnaTabla& c : t.columnas) {
    QString s = Corchetes(c.nombre) + u' ' + c.TipoSql();
    // A counter is filled by the engine and never Null.
    const bool enClave = clave.contains(c.nombre, Qt::CaseInsensitive);
    if ((c.requerida || enClave) && c.tipo != QLatin1String("COUNTER")) s += QStringLiteral(" NOT NULL");
    cols << s;
  }
  return QStringLiteral("CREATE TABLE ") + Corchetes(t.nombre) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
         QStringLiteral(");");
}

QString CrearIndice(const TablaEdicion& t, const IndiceEdicion& x) {
  QStringList cols;
  for (const QString& c : x.columnas) cols << Corchetes(c);
  QString s = QStringLiteral("CREATE ");
  if (x.unico && !x.primario) s += QStringLiteral("UNIQUE ");
  s += QStringLiteral("INDEX ") + Corchetes(x.nombre) + QStringLiteral(" ON ") + Corchetes(t.nombre) +
       QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
  if (x.primario) s += QStringLiteral(" WITH PRIMARY");
  return s + u';';
}

}  // namespace

QStringList SentenciasEsquema(const CatalogoEdicion& catalogo, BaseDatos base) {
  QStringList r;
  for (const TablaEdicion& t : catalogo.Tablas()) {
    if (t.base != base) continue;
    r << CrearTabla(t);
    for (const IndiceEdicion& x : t.indices) r << CrearIndice(t, x);
  }
  return r;
}

QString TextoEsquema(const CatalogoEdicion& catalogo, BaseDatos base) {
  return SentenciasEsquema(catalogo, base).join(u'\n') + u'\n';
}

}  // namespace vex
