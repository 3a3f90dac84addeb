#pragma once
// The items of a helper's command line: pieces between separators, each trimmed; a piece's first
// three characters, upper-cased, are its key ("/X=") and the rest its value, as given.
#include <QChar>
#include <QList>
#include <QString>

namespace vex {

struct Item {
  QString clave;
  QString valor;
};

// In the line's order; a caller that keeps the last of each key lets a later item replace an
// earlier one.
QList<Item> LeerItems(const QString& linea, QChar separador);

}  // namespace vex
