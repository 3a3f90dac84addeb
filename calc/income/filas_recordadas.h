#pragma once
// A calculator's reading of an input row, kept for the taxpayer's later passes. A run reads each
// of the taxpayer's input tables once for all his passes (TablasDelContribuyente), and every pass
// hands the same rows to the calculators again, column by column: a calculator that reads a row
// into a struct of its own reads it once and takes the struct again for the other columns and
// passes. The readings are kept only while the rows they were taken from live: they belong to
// one set of rows, held weakly, and are dropped when a row of another set comes; a row outside a
// run's tables (a record set's, a test's) is read every time.
#include <deque>
#include <memory>
#include <utility>

#include "calc/core/fila.h"
#include "calc/core/tablas.h"

namespace vex::ingresos {

// The taxpayer's rows set that holds `fila`, none when it is no row of theirs.
std::shared_ptr<const FilasLeidas> FilasDeLaFila(const TablasDelContribuyente* tablas, const FilaDatos& fila);
// `fila` is one of the rows of `filas`.
bool EsFilaDe(const FilasLeidas& filas, const FilaDatos& fila);

// The readings of one calculator, each by its row and by what else the reading depends on
// (`Clave`: the fiscal year, the share); one object per calculator and thread.
template <class T, class Clave>
class FilasRecordadas {
 public:
  // The row's reading for `clave`, `leer()` the first time; an error of `leer` keeps nothing.
  // The reference lasts until the next call.
  template <class F>
  const T& Leer(const TablasDelContribuyente* tablas, const FilaDatos& fila, const Clave& clave, F&& leer) {
    if (const auto filas = filas_.lock(); filas && EsFilaDe(*filas, fila)) {
      for (const Lectura& l : lecturas_)
        if (l.fila == &fila && l.clave == clave) return l.valor;
    } else if (auto nuevas = FilasDeLaFila(tablas, fila)) {
      filas_ = std::move(nuevas);
      lecturas_.clear();
    } else {
      // No row of the taxpayer's tables: nothing to keep it by.
      suelta_ = std::make_unique<T>(leer());
      return *suelta_;
    }
    lecturas_.push_back(Lectura{&fila, clave, leer()});
    return lecturas_.back().valor;
  }

  // How many readings are kept (for the tests).
  std::size_t Guardadas() const { return lecturas_.size(); }

 private:
  struct Lectura {
    const FilaDatos* fila;
    Clave clave;
    T valor;
  };
  std::weak_ptr<const FilasLeidas> filas_;  // the rows the readings were taken from
  std::deque<Lectura> lecturas_;
  std::unique_ptr<T> suelta_;
};

}  // namespace vex::ingresos
