#pragma once
// The rules whose shape recurs in the deductions of every community, written once so that a
// community states what its act says and never how to compare, round or add it:
//
// - an income limit as the act words it: its row gives the figure and the comparison ("no
//   supere", "no sea superior a", "hasta" let the limit itself pass, "inferior a" does not). The
//   parameter file holds the legal figures, never a cent added, and the comparison beside each
//   (`Limite`, calc/core/ley.h); the code never states one (LimiteDe);
// - a cap that is a share of a base (of the regional full quota, of the taxable base): ParteDe,
//   TopeParte;
// - an amount for each person or child (PorCada); the rows of a table that count children or
//   persons add to their box over the rows, never set it (regla::HijosOrden, carga.h);
// - a tax scale holds every bracket's cumulative quota as the decree prints it
//   (the cuota rows of the scales in parametros.csv), never derived from the bracket below: the decree may fix the
//   top bracket's quota apart (Asturias' 11,359.32 at 70,000, not 11,359.31).
#include <QString>

#include "calc/core/ley.h"
#include "platform/base/currency.h"

namespace vex {

class ColumnaAutonomica;
class TablaParametros;

// An income limit of the individual and of the joint return, each as its row gives it.
struct LimiteLegal {
  Limite individual, conjunta;
};

// The rows `nombre`.individual and `nombre`.conjunta.
LimiteLegal LimiteDe(const TablaParametros& t, const QString& nombre);
// One row for both kinds of return.
LimiteLegal LimiteUnico(const TablaParametros& t, const char* nombre);
LimiteLegal LimiteUnico(const Limite& limite);

// The base passes the limit of the column's kind; a column neither individual nor joint passes none.
bool Cumple(const ColumnaAutonomica& k, Currency base, const LimiteLegal& limite);

// The part of a base that caps a deduction, rounded to cents; 0 when the base is negative.
Currency ParteDe(Currency base, double parte);
// The box lowered to that part of the base.
void TopeParte(ColumnaAutonomica& k, int casilla, Currency base, double parte);

// An amount for each of n (persons, children, rows' counts), rounded to cents.
Currency PorCada(Currency importe, Currency n);

}  // namespace vex
