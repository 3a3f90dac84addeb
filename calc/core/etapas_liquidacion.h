#pragma once
// The stages of the liquidation of a column after its work and activity income: the savings
// base and the pending amounts, the bases and the minimum, the scale quotas, the quota
// deductions, the result, and the closing of the column. AcumularImportes calls them in this
// order for every column through PasosCalculo.
//
// Every statement of a stage runs under the common error report; a retry repeats it, any other
// answer marks the pass interrupted and the stage returns at once. A stage entered with the pass
// already interrupted does nothing.
#include <QString>
#include <functional>

#include "calc/core/casillas.h"
#include "platform/base/currency.h"
#include "platform/base/ref_funcion.h"

namespace vex {

struct LeyAhorro;

struct Calculo;
struct PasadaLiquidacion;
struct PasosCalculo;

// Sets the six stage members of the steps.
void InstalarEtapasLiquidacion(PasosCalculo& pasos);

void GananciasLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna);
void BasesLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna);
void CuotasLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna);
void DeduccionesLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna);
void ResultadoLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna);
void CierreColumna(Calculo& c, PasadaLiquidacion& p, int columna);

// The savings scale of the fiscal year, the same for the state and the regional half.
Currency CuotaAhorro(const LeyAhorro& escala, Currency base);
// An average rate q / b truncated to four decimals, in single precision; 0 when b is not above 0.
Currency TipoMedioTruncado(Currency cuota, Currency base);

namespace etapas {

// The boxes of one column: k[n] is box n.
struct Columna {
  Casillas& casillas;
  int i;
  Currency& operator[](int casilla) const { return casillas(casilla, i); }
};

// The statements of one stage. Sentencia runs one; when its error is not retried the pass is
// marked interrupted and the rest of the stage is skipped.
class Sentencias {
 public:
  Sentencias(Calculo& c, PasadaLiquidacion& p) : c_(c), p_(p) {}
  void operator()(RefFuncion<void()> sentencia);

 private:
  Calculo& c_;
  PasadaLiquidacion& p_;
};

// Runs a stage's body with its statements; nothing when the pass is already interrupted.
void Etapa(Calculo& c, PasadaLiquidacion& p, RefFuncion<void(Sentencias&)> cuerpo);

// Round: to cents, half away from zero.
Currency R(double importe);
// a / b in double precision; error 11 when b is 0.
double Razon(Currency a, Currency b);
// The smaller and the greater of two amounts.
inline Currency Min(Currency a, Currency b) { return b < a ? b : a; }
inline Currency Max(Currency a, Currency b) { return b > a ? b : a; }

}  // namespace etapas
}  // namespace vex
