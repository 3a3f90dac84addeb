#include "helpers/comun/items.h"

#include <QStringList>

#include "platform/base/textos.h"

namespace vex {

QList<Item> LeerItems(const QString& linea, QChar separador) {
  QStringList piezas;
  TrocearTexto(linea, separador, piezas);
  QList<Item> items;
  items.reserve(piezas.size());
  for (const QString& pieza : piezas) {
    const QString item = Recortar(pieza);
    items.append({item.left(3).toUpper(), item.mid(3)});
  }
  return items;
}

}  // namespace vex
