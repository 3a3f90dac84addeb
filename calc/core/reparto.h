#pragma once
// How a row of the input tables is shared among the declaration columns and the perceptors of a
// column, and the item lists of a column. None of these traps errors: a failure goes to the
// calling reader, which reports it.
#include <QString>

#include "platform/base/currency.h"

namespace vex {

struct EstadoCalculo;

// The row's share in the column: 1, 0.5 or 0. The perceptors are the first characters of the
// row's perceptor columns; a blank one counts as "." (nobody), and a single-owner row passes "."
// as the second.
double ProporcionPerceptor(const EstadoCalculo& e, const QString& perceptor1, const QString& perceptor2,
                           int columna);

// Divides the first two amounts between the row's perceptors as resolved for the column and
// adds them, and for the kinds "I", "M" and "G" the third amount, into their
// ActividadesPerceptor slots. The third amount is read as it stands when it is added: a caller
// that passes its first amount there too adds the divided value. The divided amounts and the
// resolved perceptors come back. A
// perceptor that finds no slot free raises error 9 and the row adds nothing.
void RepartirEntrePerceptores(EstadoCalculo& e, int columna, Currency& importe1, Currency& importe2,
                              QString& perceptor1, QString& perceptor2, const QString& clase,
                              const Currency& importe3);

// Adds the amount to the column's PartidasColumna entry of that code and kind (entries 1 to 7,
// then entry 8 for everything that does not fit).
void AcumularPartida(EstadoCalculo& e, int columna, Currency importe, const QString& clase,
                     const QString& marca, const QString& codigo);

// Appends an item to the column's ListaPartidas, which grows as needed.
void AnadirPartida(EstadoCalculo& e, int columna, Currency importe, const QString& marca, const QString& codigo);

}  // namespace vex
