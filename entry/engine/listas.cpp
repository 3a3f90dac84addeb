#include "entry/engine/listas.h"

#include <QStringList>

#include "editions/catalogo/catalogo.h"
#include "editions/edicion.h"
#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"

namespace vex {

namespace {

// A literal of the engine's SQL; apostrophes doubled so that no item can break the text.
QString Literal(const QString& s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

}  // namespace

const CatalogoEdicion* CatalogoActual() { return CatalogoEdicion::DeEjercicio(EdicionActual().ejercicio); }

QString ListaValores(const QString& nombre) {
  if (const CatalogoEdicion* c = CatalogoActual()) return c->ListaValores(nombre);
  MsgBox(QStringLiteral("No se han encontrado los elementos de la lista ") + nombre.toUpper(), mb::Informacion,
         QStringLiteral("Información"));
  return {};
}

QString EspecificacionListaValores(const QString& nombre, int filas) {
  return QStringLiteral("****") + QStringLiteral("%1").arg(filas, 2, 10, QLatin1Char('0')) + ListaValores(nombre);
}

QString ExpresionListaSQL(const QString& lista, const QString& columna) {
  const QString items = ListaValores(lista);
  if (items.isEmpty()) return {};
  QStringList partes;
  const int n = TrocearTexto(items, u'|', partes);
  const int pares = n / 2;
  QString s = QStringLiteral(",");
  for (int i = 0; i < pares; ++i)
    s += QStringLiteral("iif(") + columna + u'=' + Literal(partes[2 * i + 1]) + u',' +
         Literal(Recortar(partes[2 * i])) + u',';
  s += QStringLiteral("''") + QString(pares, u')') + QStringLiteral(" as v") + columna;
  return s;
}

}  // namespace vex
