#pragma once
// The result tables of the temporary database and the storage of the declaration columns.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/base/currency.h"

namespace vex {

namespace jet {
class Database;
class Valor;
}
class Casillas;
struct Calculo;

// Creators of the result tables, each only when its table is missing; False after an error
// that was not retried (already reported). CrearResultados further takes the snapshot of
// Resultados the first time this version meets a temporary database without it.
bool CrearResultados(jet::Database& temporal);
bool CrearOtrosResultados(jet::Database& temporal);
bool CrearResultadosDeclaraciones(jet::Database& temporal);

// The snapshot's name: "Resultados" and the program version without its point.
QString NombreResultadosVersion();

// The stored image of a column: one signed 64-bit little-endian count of ten-thousandths per
// box; the first and the last box are always 0.
QByteArray BloqueCasillas(const Casillas& casillas, int columna);
// The amount of a box in an image (0 beyond its end), as the readers of the results decode it.
Currency ImporteBloque(const QByteArray& bloque, int casilla);

// The boxes of one stored column, decoded from its image; a box beyond the image, or beyond
// the edition's count, is 0.
class CasillasFila {
 public:
  CasillasFila() = default;
  // The first numCasillas values of the image (8 bytes each).
  CasillasFila(const QByteArray& imagen, int numCasillas);
  // A stored Cantidad; a Null one gives every box 0.
  CasillasFila(const jet::Valor& cantidad, int numCasillas);
  Currency operator[](int casilla) const;
  // The sum of a box formula ("a+b-c", box numbers); an empty formula is 0.
  Currency Suma(const char* formula) const;

 private:
  std::vector<Currency> v_;
};

// "  " joint, "A " declarant, "B " spouse, "H" and the digit for a member's own return.
QString CodigoPersona(const QString& personaColumna);

// Settles the result boxes of every column and stores each in Resultados. An error that stops
// the storing sets CalculoCorrecto False.
void GrabarResultados(Calculo& c, const QString& codigo, const QString& tributacion, QString& individual,
                      int comunidad);

// Ends a final pass that wrote its result rows over the stored ones: the key's rows it did not
// write go (all of them when it wrote none).
void QuitarResultadosNoEscritos(Calculo& c);

}  // namespace vex
