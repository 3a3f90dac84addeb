#pragma once
// Deductions from the tax quota: the reader of the `Deducciones Cuota` rows, which gathers the
// amounts of every class into boxes, donation rows, per-person records and business-investment
// entries, and the calculators the liquidation runs on what it gathered (main home, energy
// efficiency, double taxation, business investment, the result of an amended declaration).
#include <QString>
#include <array>
#include <functional>

#include "platform/base/currency.h"
#include "platform/base/ref_funcion.h"

namespace vex {

struct Calculo;
struct EstadoCalculo;
struct PasosCalculo;
class FilaDatos;

// Sets the reader and the calculators of this module on the steps of a run.
void InstalarDeduccionesCuota(PasosCalculo& pasos);

// ---- Reading the rows ----

// Hands the row to CalculoDeduccionCuota for every column in which it has a share, and stores
// the sheet a column asked for (box 1200).
void LeerDeduccionesCuota(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion,
                          int& marca);

// One row in one column. The share may come back multiplied by the row's participation. An error
// goes to the common report; 99 repeats the step, any other answer leaves the row for the column.
void CalculoDeduccionCuota(Calculo& c, const FilaDatos& fila, int columna, double& proporcion);

// The dwelling amounts of a purchase (modo 0) or a rehabilitation (modo 2). A purchase on or
// after 20 January 2006 moves capital and interest to the second box and zeroes them.
void AuxiliarDeduccionVivienda(EstadoCalculo& e, int columna, const QString& fechaCompra, Currency& capital,
                               Currency& intereses, bool minusvalido, int modo, const QString& clase,
                               const FilaDatos& fila);

// A business-investment row of class "M" or "N" becomes an entry of the column's FilasInversion
// (or the boxes of types "BC" and "IN"); proporcion already carries the row's participation.
void CalculoInversionesEmpresariales(Calculo& c, const FilaDatos& fila, int columna, double proporcion,
                                     const QString& clase);

// The nursery increase of the maternity deduction; month arrays are indexed 1..12.
Currency IncrementoGuarderia(Currency gasto, const std::array<int, 13>& mesesGuarderia,
                             const std::array<int, 13>& mesesAlta, const std::array<Currency, 13>& cotizaciones,
                             int numeroMesesGuarderia, const std::array<int, 13>& mesesMenorTres);

// ---- The liquidation's calculators ----

// Applies one business-investment entry against the room that the full quota leaves after the
// home and historic-heritage deductions; acumulado is the running amount of the entry's group.
void AplicarInvEmpresariales(Calculo& c, int columna, Currency cuota, int entrada, Currency& acumulado, int casilla);
void DeduccionVivienda(Calculo& c, int columna, int comunidad, const QString& tributacion);
void DeduccionEficienciaEnergetica(Calculo& c, int columna, const QString& tributacion, const QString& codigo);
void DeduccionDobleImposicion(Calculo& c, int columna);
void ResultadoRectificativa(Calculo& c, int columna, const QString& tributacion);

// ---- Shared by the files of this module ----
namespace cuota {

// The residential-building works of a person in ImportesPersona: amounts 55, 56 and 57 of the
// record (works amount, base applied in earlier years, base pending from the previous year). The
// record's integer flag is its amount 54, so these are the last three currency amounts.
inline constexpr int kObrasPersona = 54, kBaseAplicadaPersona = 55, kExcesoPersona = 56;

// The first character of the column, "." for a blank one.
QString Primero(const FilaDatos& fila, const QString& campo);
bool Si(const FilaDatos& fila, const QString& campo);
// The column as a whole number: a number, or the digits a text starts with; null gives 0.
int Entero(const FilaDatos& fila, const QString& campo);
// share × amount, to cents.
Currency Escalar(double proporcion, Currency importe);
// The step under the routine's caption: 99 runs it again, any other answer comes back false.
bool Paso(EstadoCalculo& e, const QString& rutina, RefFuncion<void()> paso);

}  // namespace cuota
}  // namespace vex
