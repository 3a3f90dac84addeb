#pragma once
// The auxiliary sheets of one code (the detail lines of properties, activities, entities and
// balances the calculation stored in OtrosResultados) as one declaration file reads them.
// Each file works on its own copy: a sheet read is gone for the rest of that file, while the
// stored sheets stay for the next file and for the next edition's year transfer.
#include <QString>
#include <utility>
#include <vector>

#include "platform/base/currency.h"

namespace vex {

struct Calculo;

struct HojaAuxiliar {
  QString persona;  // as stored, two characters
  int clase = 0;    // Campo1: the sheet kind
  int ocurrencia = 0;  // Campo2
  long contador = 0;
  std::vector<std::pair<int, Currency>> pares;  // box, amount, from pair 1 on (an empty box is 0)
};

class HojasAuxiliares {
 public:
  HojasAuxiliares() = default;
  explicit HojasAuxiliares(std::vector<HojaAuxiliar> hojas);
  // The code's stored sheets, in the order of their index (person, kind, occurrence, counter).
  static HojasAuxiliares DelCodigo(Calculo& c, const QString& codigo);

  // Reads the next sheet of that kind for the person into the box image and drops it.
  // encontrada becomes "C" when a sheet was read (clase is then stepped back by 1, so that the
  // walker walks the page again), else " ". filaConjunta: the current result row is the joint
  // return; estadoCivil: the first letter of the taxpayer's civil status.
  void Leer(int& clase, std::vector<Currency>& casillas, QString& encontrada, const QString& persona,
            const QString& titular, bool filaConjunta, const QString& estadoCivil);

  const std::vector<HojaAuxiliar>& Hojas() const { return hojas_; }

 private:
  std::vector<HojaAuxiliar> hojas_;
};

}  // namespace vex
