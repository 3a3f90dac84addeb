#pragma once
// Auxiliary sheets: a detail line laid out in the work column 7, stored as one row of
// OtrosResultados with the sheet kind, its running number and the line's non-zero boxes.
#include <QString>

namespace vex {

struct Calculo;

// Stores the sheet of the column: the kind is box 1200 of the column (box 1201 goes to Campo1),
// the range that of the kind or boxes 1 and 2 of column 7. Neither clears column 7 nor resets
// box 1200. On an error that is not retried the row is not saved and the answer is false.
bool GrabarHojaAuxiliar(Calculo& c, int columna, const QString& codigo, const QString& = QStringLiteral("N"));

// The key's stored sheets read, for the final pass to write its own over them (they are left
// where they stand when unchanged); false, with nothing read, outside such a pass.
bool LeerHojasEnSuSitio(Calculo& c, const QString& codigo);

// At the end of that pass: the stored sheets it did not write again go.
void QuitarHojasNoEscritas(Calculo& c);

// The counter box of a sheet kind, 0 for a kind without one.
int ContadorHoja(int clase);

}  // namespace vex
