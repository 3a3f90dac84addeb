#pragma once
// Small pieces the steps of a pass share over the run's record sets.
#include <QString>

#include "calc/core/fila.h"
#include "platform/jet/dao.h"

namespace vex {

struct Calculo;

// Box and amount pairs of an auxiliary sheet row.
inline constexpr int kParesHoja = 100;

// The record set is open and stands on a row.
bool TieneFilaActual(const jet::Recordset& rs);

// Positions RsMiembrosUF on the code's spouse row; False when there is none.
bool SituarConyuge(Calculo& c, const QString& codigo);

// The current row of a record set, as the readers take it.
class FilaRecordset : public FilaDatos {
 public:
  explicit FilaRecordset(const jet::Recordset& rs) : rs_(rs) {}
  QVariant Valor(const QString& campo) const override;

 private:
  const jet::Recordset& rs_;
};

}  // namespace vex
