#pragma once
// Reductions of the general base: the rows of "Reducciones Base" shared among the columns, the
// reductions for contributions to social-welfare systems with their annexes of excesses, and
// the reductions of the net income of economic activities.
#include <QString>
#include <array>
#include <functional>
#include <set>
#include <utility>

#include "platform/base/currency.h"
#include "platform/base/ref_funcion.h"

namespace vex {

struct Calculo;
struct PasosCalculo;
class FilaDatos;

// Sets the reader of "Reducciones Base" and the three calculators of the liquidation.
void InstalarReducciones(PasosCalculo& pasos);

// ---- Base-reduction rows ----

// Offers the row to every column in which its perceptor has a share. The row is read once,
// before any column changes: a value of the wrong type goes to the error report and the row
// adds nothing.
void LeerReduccionesBase(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion,
                         int& marca);
// Adds the row into the column, every amount scaled by the share.
void CalculoReduccionesBase(Calculo& c, const FilaDatos& fila, int columna, double proporcion);

// ---- Contributions to social-welfare systems ----

// The reductions of one column, after the liquidation left in box 132 the base they may use.
void CalcularReduccionPensiones(Calculo& c, int columna, const QString& tributacion, const QString& codigo);

namespace pensiones {

// The perceptor being computed: what the application of the reductions and the annexes share.
struct Perceptor {
  Perceptor(Calculo& calculo, int col, int k, const QString& clave, const QString& trib)
      : c(calculo), columna(col), slot(k), codigo(clave), tributacion(trib) {}

  Calculo& c;
  int columna = 0;
  int slot = 0;
  QString codigo;       // the declaration key
  QString tributacion;  // the first letter of the taxation choice
  Currency base;        // the general base still available (G)
  bool agotada = false; // the base was found exhausted by an earlier application
  // The pending entries (kind, origin year 1..5) already written into an annex, so that a later
  // call for the same kind records only this year's excess.
  std::set<std::pair<QString, int>> escritos;
  // Blocks written into the work column because the column's own block holds another person's
  // annex; stored as sheets when the perceptor is done.
  std::array<bool, 6> desviados{};

  QString Codigo() const;  // the perceptor's code in Perceptores
  int CodigoPersona() const;  // the person code of the annex blocks
};

// The general kinds "PLA" and "PLS": the pending lines A(1..5) against the base, this year's
// amount A(6) (A(7) the whole of it when only part fits), the pending amounts at the start
// into casillaPendiente (605 or 606). total is consumed by the pending lines.
void CalculaPensiones(Perceptor& p, std::array<Currency, 8>& lineas, Currency& total, const QString& clase,
                      int casillaPendiente);
// Applies x against the base on the reduction box (42, 694 or 686, none above 24,250) and writes
// its annex; fila is the first box of the column's annex row. On return x holds what was not
// applied.
void AplicarPlanesMinusvalidos(Perceptor& p, Currency& x, int casillaReduccion, const QString& clase, int fila);
// The per-year annex of one kind: the perceptor's pending entries take importe oldest year
// first; exceso, when above 0, is this year's amount left for later years.
void AplicarPendientesPlanes(Perceptor& p, int fila, Currency& importe, const QString& clase,
                             Currency exceso = Currency());
// Stores as sheets the blocks of the perceptor written into the work column.
void GrabarAnexosDesviados(Perceptor& p);

// Runs the step of a column under the common error report with "Pensiones" as the file. The
// answer 99 runs it again from the state it started from, so that nothing is added twice; any
// other answer leaves what the failed attempt had computed. False when the step did not run
// through. The step changes only that column's figures, the work column and the persons' amounts.
bool Intentar(Calculo& c, int columna, const QString& rutina, RefFuncion<void()> paso);

}  // namespace pensiones

// ---- Economic activities ----

// The reduction for qualifying activities (box 1629) or for small incomes (box casilla: 554,
// 558 or 556); marca becomes 1 once the small-income reduction was worked out.
void ReduccionActividadesEconomicas(Calculo& c, int& marca, int columna, int casilla);
// The reduction for activities started recently (box 678) of the joint column.
void ReduccionInicioActividad(Calculo& c, int columna, int modoPrueba);

}  // namespace vex
