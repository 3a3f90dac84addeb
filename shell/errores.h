#pragma once
// The program's answer to the common error report (platform/base/informe_errores.h): a lock is
// offered for retry, a damaged database is explained, anything else opens the error-report
// window.
#include <QString>

#include "platform/base/informe_errores.h"

namespace vex {

class ErroresPrograma : public InformeErrores {
 public:
  int Tratar(const QString& modulo, const QString& rutina, const Error& error,
             const std::optional<QString>& fichero) override;
};

// Makes the program's answer the process's report; the programs with windows call it at start.
void InstalarErroresPrograma();

// An error that reached the application object: the error-report window, whatever its class (a
// lock cannot be retried there: the statement is gone), and the program goes on. The programs
// with windows build their application object with it (platform/ui/aplicacion.h).
void PresentarErrorNoAtrapado(const QString& modulo, const QString& rutina, const Error& error);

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
