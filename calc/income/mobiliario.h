#pragma once
// Movable capital: one row of Capital Mobiliario (interest, dividends, insurance, rentals of
// movable goods, other movable-capital income) into one declaration column, and the wealth-tax
// value of the asset behind it.
#include <QString>

namespace vex {

struct EstadoCalculo;
struct TablasDelContribuyente;
class FilaDatos;

// destino is the column whose boxes take the row (a perceptor column 4 to 6 of the joint return,
// else the row's own column `propia`); persona is "D", "C" or the perceptor column's number, the
// code under which the savings items are kept. Errors go to the common report; the row is then
// left for that column. A row of the run's `tablas` is read once for all the taxpayer's passes.
void CalculoCapitalMobiliario(EstadoCalculo& e, int destino, double proporcion, const FilaDatos& fila, int propia,
                              const QString& persona, const TablasDelContribuyente* tablas = nullptr);

// The wealth-tax value of the row's asset, added into the wealth boxes of the column by asset
// class. The share is the reader's, before any participation percentage. A row of the run's `tablas`
// is read once for all the taxpayer's passes.
void ValorPatrimonialMobiliario(EstadoCalculo& e, int columna, double proporcion, const FilaDatos& fila,
                                const TablasDelContribuyente* tablas = nullptr);

}  // namespace vex
