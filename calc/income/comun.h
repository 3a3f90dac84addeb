#pragma once
// Small pieces the income calculators share: the row's fields as they read them, the scaling of
// an amount by a share, the perceptor slots and the steps that report their own errors.
#include <QString>
#include <functional>
#include <optional>

#include "calc/core/fila.h"
#include "platform/base/currency.h"
#include "platform/base/ref_funcion.h"

namespace vex {

struct EstadoCalculo;

namespace ingresos {

// The owner of a row: the first character of the column, "." for a blank or empty one.
QString Perceptor(const FilaDatos& fila, const Campo& campo);
// The first character of the column read as a number (0 when it is no digit).
int DigitoInicial(const FilaDatos& fila, const Campo& campo);
// The column holds "Sí".
bool Si(const FilaDatos& fila, const Campo& campo);
// The column as a whole number; null or a text without leading digits gives 0.
int EnteroCampo(const FilaDatos& fila, const Campo& campo);

// The column's date as the number yyyymmdd; none when the column is null or blank, error 13 when
// it holds no date.
std::optional<int> FechaNumero(const FilaDatos& fila, const Campo& campo);

// The column is a person's own return (PersonaColumna not blank), not the joint one.
bool Individual(const EstadoCalculo& e, int columna);

// share × amount, to cents.
Currency Escalar(double proporcion, Currency importe);
// A share times PorcentajeParticipacion (or another percentage column) / 100 when above 0.
double ConPorcentaje(double proporcion, Currency porcentaje);

// The slot of the perceptor in Perceptores of the column: the one that holds the code or the
// first free one, which then takes it. Error 9 when seven others fill the column.
int SlotPerceptor(EstadoCalculo& e, int columna, const QString& codigo);

// One step of a calculator: an error goes to the common report under the calculator's caption,
// the answer 99 runs the step again, any other answer comes back false so that the calculator
// leaves the row for that column, keeping what earlier steps wrote. Steps are laid out so that
// whatever can fail does so before the step changes anything. The context text goes to the report
// as it stands when the step fails, so a step may set it on its way.
bool Paso(EstadoCalculo& e, const QString& rutina, RefFuncion<void()> paso,
          const std::optional<QString>& contexto = std::nullopt);

}  // namespace ingresos
}  // namespace vex
