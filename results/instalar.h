#pragma once
// What the results display hands to the program at start.

namespace vex {

struct AccionesPrincipal;
class PuertoCalculo;

// The result screen becomes section 99 of the data-entry forms ("Calcular" of the taxpayer
// form and of the section forms reaches it), and its run is calculo's (the wiring gives the
// whole calculation; it must outlive the installed hooks); its "&Imprimir" and "&Resumen" print
// the pages and open the summary. The data summary (main-menu entry 11, the taxpayer form's)
// comes with it.
void InstalarPrecalculo(AccionesPrincipal& principal, PuertoCalculo& calculo);

}  // namespace vex
