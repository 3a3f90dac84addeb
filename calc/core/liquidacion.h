#pragma once
// The liquidation pass of one declaration key: what its stages share while they walk the
// columns. AcumularImportes owns one object per pass and hands it to every stage.
#include <QString>

#include "platform/base/currency.h"

namespace vex {

struct PasadaLiquidacion {
  QString codigo;       // the declaration key
  QString tributacion;  // "C", "I" or " "
  QString modo;         // "" interactive, "E" batch
  // The pass's one-character mark: blank at the start, "N" once a column that is not the joint
  // one has been processed; the wealth-tax quota may change it.
  QString marca = QStringLiteral(" ");
  // The joint column's state plus regional liquid quota, kept for the individual columns of the
  // same pass when DeduccionCuotaPendiente is set, else 0.
  Currency CuotaLiquidaPrevia;
  // Set by a stage whose error was not retried: the pass ends at once and stores nothing.
  bool interrumpida = false;
};

}  // namespace vex
