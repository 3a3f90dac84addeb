#pragma once
// The wealth tax of the declaration columns: the wealth-data rows shared among the columns, and
// the quota of a column from its wealth boxes and its income-tax figures.
#include <QString>

namespace vex {

struct Calculo;
struct PasosCalculo;
class FilaDatos;

// A row of Datos Patrimoniales: its value goes to every column where the row's owners have a
// share. Traps nothing; the per-column step reports its own errors.
void LeerDatosPatrimoniales(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion,
                            int& marca);
// The row's value times the share (and its ownership percentage) added to the boxes of its
// section in the column. An error goes to the common report; unless retried it ends the step
// for this column, keeping what was already added.
void CalculoOtrosDatosPatrimonio(Calculo& c, const FilaDatos& fila, int columna, double proporcion);

// The wealth-tax return of an individual column: obligation, base, quota by the scale of the
// community, the joint limit with the income tax, the deductions and bonuses, the amount to pay.
// marca "N" is the liquidation's call: under joint income tax ("C") it stops before the limit,
// which the result storage's later call, marked "S", works out over every individual column.
// The column's wealth scale is loaded here for the community. Traps nothing.
void CalculoCuotaPatrimonio(Calculo& c, int columna, int imprimirDeclarante, int imprimirConyuge, QString& marca,
                            const QString& tributacion, int comunidad);

// Plugs the reader and the quota into a run's steps.
void InstalarPatrimonio(PasosCalculo& pasos);

}  // namespace vex
