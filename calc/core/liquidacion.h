#pragma once
// The liquidation pass of one declaration key: what its stages share while they walk the
// columns. AcumularImportes owns one object per pass and hands it to every stage.
#include <QString>
#include <functional>

#include "platform/base/currency.h"
#include "platform/base/ref_funcion.h"

namespace vex {

struct Calculo;
struct EstadoCalculo;
struct PasosCalculo;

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

// One statement of the calculation under the common error report with the step's name: the
// answer goes to RespuestaError and the statement runs again while it is a retry. False when
// the error was not retried (already reported).
bool PasoCalculo(EstadoCalculo& e, const QString& rutina, RefFuncion<void()> sentencia);

// The liquidation of every column of the key, ended by the repeat tests and the storage of the
// results. An error that is not retried ends the pass, stores nothing and sets CalculoCorrecto
// False.
void AcumularImportes(Calculo& c, const QString& codigo, const QString& tributacion, const QString& modo);

// Sets the taxpayer and spouse reading and the liquidation pass.
void InstalarLiquidacion(PasosCalculo& pasos);

}  // namespace vex
