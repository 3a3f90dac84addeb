#pragma once
// An input row as the calculation reads it: a column's value by the column's name, compared
// without regard to case as the databases compare names. The run's record sets hand their
// current row over this way; tests build rows in memory.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/base/currency.h"

namespace vex {

class FilaDatos {
 public:
  virtual ~FilaDatos() = default;
  // The column's value, null for a null column; a column the row lacks raises error 3265.
  virtual QVariant Valor(const QString& campo) const = 0;
};

// The column as text; a null column gives the empty text.
QString TextoCampo(const FilaDatos& fila, const QString& campo);
// The column as an amount; a null column gives 0, a text that is no amount raises error 13.
Currency ImporteCampo(const FilaDatos& fila, const QString& campo);
// The column as a date; none for a null or blank column, a text that is no date raises error 13.
std::optional<QDate> FechaCampo(const FilaDatos& fila, const QString& campo);

// A row held in memory.
class FilaMemoria : public FilaDatos {
 public:
  FilaMemoria& Poner(const QString& campo, const QVariant& valor);
  QVariant Valor(const QString& campo) const override;

 private:
  QHash<QString, QVariant> valores_;
};

}  // namespace vex
