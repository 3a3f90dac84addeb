#pragma once
// What the income readers plug into a run.
namespace vex {

struct PasosCalculo;

// The readers of work income, movable capital and special income attributions. The readers of
// real estate, direct activities and gains come with their calculators (lectores.h).
void InstalarIngresos(PasosCalculo& pasos);

}  // namespace vex
