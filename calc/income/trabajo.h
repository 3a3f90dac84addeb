#pragma once
// Work income: one row of Rendimientos Trabajo (a job, a pension or other work income of one
// perceptor) into one declaration column.
namespace vex {

struct EstadoCalculo;
struct TablasDelContribuyente;
class FilaDatos;

// The row is the perceptor's alone, so it is never scaled by a share: the reader calls this for
// every column where the row's share is above 0. In the joint column the spouse's rows are kept
// in column 4 and the members' in column 5 (marca says which was used last), while the
// withholdings, the disability increase and the perceptor records stay in the joint column.
// Errors go to the common report; the row is then left for that column. A row of the run's
// `tablas` is read once for all the taxpayer's passes.
void CalculoRendimientosTrabajo(EstadoCalculo& e, int columna, const FilaDatos& fila, int& marca,
                                const TablasDelContribuyente* tablas = nullptr);

}  // namespace vex
