#pragma once
// The common error report: every routine that traps an error hands it here with its module's
// caption (or its window's name) and its own label ("AbrirBDs%()"). Where the report goes is an
// interface: the program answers with its message boxes and the error-report window
// (shell/errores.h), a batch run or a test with a record of what was reported.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/ref_funcion.h"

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

class InformeErrores {
 public:
  virtual ~InformeErrores() = default;
  // Reports the error the caller is handling; fichero names the file or table involved. The
  // answer is one of te.
  virtual int Tratar(const QString& modulo, const QString& rutina, const Error& error,
                     const std::optional<QString>& fichero) = 0;
};

// The error's text as the report shows it: "Fichero: " + the file + "\n" + the text when a file
// is named, else the text alone.
QString TextoDelInforme(const Error& error, const std::optional<QString>& fichero);

// Keeps every error reported and asks nobody: a lock is answered as a cancelled retry, a
// damaged database as such, anything else as reported.
class RegistroErrores : public InformeErrores {
 public:
  struct Entrada {
    QString modulo, rutina;
    int numero = 0;
    QString descripcion;
    std::optional<QString> fichero;
  };
  int Tratar(const QString& modulo, const QString& rutina, const Error& error,
             const std::optional<QString>& fichero) override;
  const std::vector<Entrada>& Entradas() const { return entradas_; }

 private:
  std::vector<Entrada> entradas_;
};

// The process's report: the one installed (the program installs its own at start), else a
// record that nothing reads.
InformeErrores& InformeDelProceso();
void InstalarInformeErrores(InformeErrores* informe);

// While it lives, errors go to the given report instead of the one current before (nothing
// changes for none); a calculation run makes its caller's report current this way.
class InformeEnCurso {
 public:
  explicit InformeEnCurso(InformeErrores* informe);
  ~InformeEnCurso();
  InformeEnCurso(const InformeEnCurso&) = delete;
  InformeEnCurso& operator=(const InformeEnCurso&) = delete;

 private:
  InformeErrores* anterior_;
};

// Reports the error the caller is handling to the current report.
int TratarError(const QString& modulo, const QString& rutina, const Error& error,
                const std::optional<QString>& fichero = std::nullopt);

// Runs the statement; an error it raises goes to TratarError, and the statement runs again
// while the answer is te::Reintentar. Nothing when the statement ran through; else the final
// answer (te::Otro, te::Cancelado or te::Defectuosa), the error having been reported.
std::optional<int> EjecutarReintentando(const QString& modulo, const QString& rutina,
                                        RefFuncion<void()> sentencia,
                                        const std::optional<QString>& fichero = std::nullopt);

}  // namespace vex
