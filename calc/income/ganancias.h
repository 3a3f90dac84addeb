#pragma once
// Capital gains and losses: one row of Ganancias Patrimoniales (public aids and other gains of
// the general base, other savings gains, prizes and gambling losses, or one transmission of an
// element) into one declaration column, and the run's loading of the gains' tables.
#include <QString>

#include "platform/base/currency.h"

namespace vex {

struct Calculo;
struct EstadoCalculo;
struct TablaCoeficientes;
class FilaDatos;

// Once per run: the exempt wealth minimum of the edition into the run, and a check that the
// edition has its coefficient tables (error 5 otherwise: a lookup would have nothing to find).
void CargarCoeficientes(Calculo& c);

// The calculator that LectorGananciasPatrimoniales hands every column of a row (the signature
// of CalculadorGanancias). The two limits are the person's remaining ones and are lowered;
// -1 marks a transmission limit that has run out. Errors go to the common report under the
// calculator's caption; 99 repeats the step, any other answer leaves the row for that column.
void CalculoGananciaPatrimonial(Calculo& c, const FilaDatos& fila, int columna, double proporcion,
                                Currency& limiteTransmisiones, Currency& limiteVitalicias, int columnaLector,
                                const QString& perceptor, const QString& tributacion, const QString& codigo);

// Adds the amount to the column's CodigosImporte slot of the code (the first free slot when the
// code has none), storing the text; the list grows past its last slot.
void AcumularImportePorCodigo(EstadoCalculo& e, int columna, Currency importe, const QString& texto,
                              const QString& codigo);

namespace ganancias {

// Full years of holding from one yyyymmdd day to another: a year begun counts whole, the same
// day counts 1, and an end before the start gives 0.
int AnosTenencia(int desde, int hasta);
// Days from one yyyymmdd day to another (negative when the second is earlier).
int Dias(int desde, int hasta);
// The update coefficient of the pair; a pair the table lacks raises error 5 naming it.
Currency Coeficiente(const TablaCoeficientes& tabla, int transmision, int adquisicion);

}  // namespace ganancias
}  // namespace vex
