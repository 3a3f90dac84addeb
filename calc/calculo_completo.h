#pragma once
// The whole calculation: every module's steps plugged into one run.
namespace vex {

struct Calculo;
struct EstadoCalculo;
struct PasosCalculo;

// Sets every step the calculation modules provide. The coefficient tables of the gains have no
// loader yet, so CargarCoeficientes stays empty (the exempt wealth minimum is the state's own
// default); so do the readers of real estate, activities and gains, which come with their
// calculators.
void InstalarCalculo(PasosCalculo& pasos);

// A run over the program's open databases (shell/bases_datos.h) with every step set. The run
// keeps its own record set of the register, so the windows' current taxpayer does not move.
Calculo CalculoPrograma(EstadoCalculo& estado);

}  // namespace vex
