#pragma once
// What the results display hands to the program at start.

namespace vex {

struct AccionesPrincipal;
class PuertoCalculo;
class PuertoFormularios;
class PuertoResultados;

// The result screen becomes section 99 of the data-entry forms ("Calcular" of the taxpayer
// form and of the section forms reaches it), and its run is calculo's (the wiring gives the
// whole calculation); its "&Imprimir" and "&Resumen" are ventanas' (VentanasResultados prints
// the pages and opens the summary). The data summary (main-menu entry 11, the taxpayer form's)
// and the official forms, printing and importing through formularios, come with it. All three
// must outlive the installed hooks.
void InstalarPrecalculo(AccionesPrincipal& principal, PuertoCalculo& calculo, PuertoResultados& ventanas,
                        PuertoFormularios& formularios);

}  // namespace vex
