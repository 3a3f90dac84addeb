#pragma once
// The one entry of the tax calculation: every code of the list computed in its passes, the
// results of the final pass left in the result tables.
#include <QString>
#include <QStringList>
#include <memory>

namespace vex {

struct Calculo;
class LecturaEnGrupos;

// While it lives, each calculation of one code of the list reads the input tables with the
// codes that follow it, as a run over the whole list does: for a caller that calculates the
// codes of a list one by one (the declaration files' run). Nothing may write those tables
// meanwhile. Nested ones: the innermost holds. The run tables one code of the list opens stay
// open for the list's next codes, and are closed when it ends (the calculation must outlive it).
class LecturaDeLaLista {
 public:
  explicit LecturaDeLaLista(const QStringList& codigos);
  ~LecturaDeLaLista();
  LecturaDeLaLista(const LecturaDeLaLista&) = delete;
  LecturaDeLaLista& operator=(const LecturaDeLaLista&) = delete;

 private:
  friend void CalcularRentas(Calculo& c, const QString& codigos, bool& ok, const QString& modo);
  std::unique_ptr<LecturaEnGrupos> grupos_;
  LecturaDeLaLista* anterior_;
  Calculo* abiertas_ = nullptr;  // whose run tables the list keeps open
};

// codigos: one taxpayer code or several joined by "|"; modo: empty (interactive) or "E"
// (batch). On a normal end ok receives CalculoCorrecto; when the run tables cannot be opened
// or closed, or an error of the driver is not retried, ok becomes False.
void CalcularRentas(Calculo& c, const QString& codigos, bool& ok, const QString& modo);

// "Abrir" opens the run tables (MiembrosUF, Resultados, OtrosResultados, LegalRenta); any other
// action closes those that are open. False after an error that was not retried.
bool AbrirCerrarTablas(Calculo& c, const QString& accion);

}  // namespace vex
