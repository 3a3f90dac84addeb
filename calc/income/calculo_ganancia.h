#pragma once
// The worked gain of one row of Ganancias Patrimoniales, as the gains form's calculation report
// shows it step by step: the holding years, the update of the acquisition value, the reduction
// of elements held before 1997 (its part before 20-01-2006 and the 400,000 limit), the half
// exempt of real estate bought in 2012, the taxi-licence reduction, the reinvestment and the
// share imputed in an instalment sale. It changes nothing; the return's figure is
// CalculoGananciaPatrimonial's, and the imputation of an instalment sale follows it.
#include <QString>
#include <array>

namespace vex {

class FilaDatos;

struct TextosGanancia {
  static constexpr int kValores = 33;
  // The texts the report templates hold as "[C0]" to "[C31]"; 8, 17, 30 and 32 stay empty.
  std::array<QString, kValores> valores;
  // "InfCalGP1" to "InfCalGP4"; empty when the row has no report.
  QString plantilla;
};

// The row's report for the fiscal year's edition; `titulo` is the taxpayer's title as the form
// shows it. Errors (a date or amount that cannot be read, a coefficient the tables lack) go to
// the common error report: Retry repeats the step, any other answer ends with the template as
// far as it was set.
TextosGanancia CGanancia(const FilaDatos& fila, const QString& titulo, int ejercicio);

}  // namespace vex
