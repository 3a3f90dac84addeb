#pragma once
// What the regional deductions plug into a calculation run.

namespace vex {

struct PasosCalculo;

// The reader of the community table and the regional calculators of the liquidation.
void InstalarDeduccionesAutonomicas(PasosCalculo& pasos);

}  // namespace vex
