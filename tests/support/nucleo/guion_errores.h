#pragma once
// Scripted answers to the common error report, for the tests of code that has no windows. A
// test says which errors it expects, in order, and how each is answered; an error it did not
// expect fails the test, and an expected one that never came fails it at the end. While it
// lives it is the current report.
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/base/informe_errores.h"

namespace vex::prueba {

class GuionErrores : public InformeErrores {
 public:
  using Entrada = RegistroErrores::Entrada;

  GuionErrores();
  ~GuionErrores() override;
  GuionErrores(const GuionErrores&) = delete;
  GuionErrores& operator=(const GuionErrores&) = delete;

  // An error of no database class, which the program shows in its report window (answer 0);
  // ver looks at it.
  GuionErrores& Informe(std::function<void(const Entrada&)> ver = {});
  // A lock of the named file ("Fichero" when the caller named none), answered with
  // te::Reintentar or te::Cancelado.
  GuionErrores& Bloqueo(const QString& nombre, int respuesta);
  // A damaged database of the named file (answer 2).
  GuionErrores& Defectuosa(const QString& nombre);

  // Every error reported, expected or not.
  const std::vector<Entrada>& Vistas() const { return vistas_; }
  bool Pendiente() const { return !esperados_.empty(); }

  int Tratar(const QString& modulo, const QString& rutina, const Error& error,
             const std::optional<QString>& fichero) override;

 private:
  struct Esperado {
    int clase;  // 0 any other, 1 lock, 2 damaged
    QString nombre;
    int respuesta;
    std::function<void(const Entrada&)> ver;
  };
  std::deque<Esperado> esperados_;
  std::vector<Entrada> vistas_;
  InformeEnCurso enCurso_{this};
};

// What the program's report window shows of the error in its labels 1 to 4: the module, the
// routine, the number and the text (with the file).
QString Etiqueta(const GuionErrores::Entrada& error, int etiqueta);

}  // namespace vex::prueba
