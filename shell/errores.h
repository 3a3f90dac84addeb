#pragma once
// The common error report: every routine that traps an error hands it here with its module's
// caption (or its window's name) and its own label ("AbrirBDs%()").
#include <QString>
#include <functional>
#include <optional>

#include "platform/base/error.h"

namespace vex {

// Answers of TratarError.
namespace te {
inline constexpr int Otro = 0;        // reported in the error-report window
inline constexpr int Cancelado = 1;   // a lock whose retry was cancelled
inline constexpr int Defectuosa = 2;  // a damaged database
inline constexpr int Reintentar = 99; // repeat the failing statement
}  // namespace te

// 1 for the lock class, 2 for the damaged class, else the number itself.
int ClaseError(int numero);

// Reports the error the caller is handling; fichero names the file or table involved.
int TratarError(const QString& modulo, const QString& rutina, const Error& error,
                const std::optional<QString>& fichero = std::nullopt);

// Runs the statement; an error it raises goes to TratarError, and the statement runs again
// while the answer is te::Reintentar. Nothing when the statement ran through; else the final
// answer (te::Otro, te::Cancelado or te::Defectuosa), the error having been reported.
std::optional<int> EjecutarReintentando(const QString& modulo, const QString& rutina,
                                        const std::function<void()>& sentencia,
                                        const std::optional<QString>& fichero = std::nullopt);

// The contents of the error-report window.
struct InformeError {
  QString aplicacion;   // IdAplicacion + " - Versión " + version
  QString modulo;
  QString rutina;
  QString numero;
  QString descripcion;  // "Fichero: " + file + "\n" + text, or the text alone
};

// Shows the error-report window (shell/presentar_error.h) modally.
void PresentarError(const InformeError& informe);

}  // namespace vex
