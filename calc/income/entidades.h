#pragma once
// Income obtained through an entity under the income-attribution regime, declared entity by
// entity: the column's register of entities and the entity block of boxes.
#include <QString>

#include "calc/core/matriz.h"
#include "platform/base/currency.h"

namespace vex {

struct EstadoCalculo;
class FilaDatos;

// Entities a declaration column can hold; one more is an error.
inline constexpr int kEntidadesColumna = 50;

// In a namespace of its own, apart from the register's entry type of the same name.
namespace ingresos {

// Registers one row of attributed income in the declaration column. The first entity of the
// column writes its block into the column's own boxes; every further one asks for a sheet of
// kind 17 and sets columnaBloque to the work column (the caller restores its own column and the
// reader stores the sheet). `clase` is the kind ("M", "I", "G", "DS", "DN", "B", "A") and
// `importes` its amounts, numbered as the callers fill them; the kinds "DS", "DN", "B" and "A"
// may lower some entries in place. `inicioActividad` is "Sí" for an activity in its start-up
// years. Traps nothing: a failure, the 51st entity among them, goes to the caller's report.
void EntidadAtribucion(EstadoCalculo& e, int& columnaBloque, int columna, const QString& perceptor,
                       const QString& nif, Currency porcentaje, const QString& clase, Matriz<Currency>& importes,
                       const QString& inicioActividad, const FilaDatos& fila);

}  // namespace ingresos
}  // namespace vex
