#pragma once
// What the results display hands to the program at start.
#include <QString>

namespace vex {

struct AccionesPrincipal;
class PuertoCalculo;
class PuertoEntradaDatos;
class PuertoFormularios;
class PuertoMnt;
class PuertoResultados;

// The result screen of the code, modally: section 99 of the data-entry forms ("Calcular" of the
// taxpayer form and of the section forms reaches it through the taxpayer form's port). Its run
// is calculo's (the wiring gives the whole calculation); its "&Imprimir" and "&Resumen" are
// ventanas' (VentanasResultados prints the pages and opens the summary); the section forms of
// its jumps are secciones' (the taxpayer form's forms' port).
void AbrirPrecalculo(const QString& codigo, PuertoCalculo& calculo, PuertoResultados& ventanas, PuertoMnt& secciones);

// The data summary (main-menu entry 11, its code picker entrada's) and the official forms,
// printing and importing through formularios. Both must outlive the installed hooks.
void InstalarPrecalculo(AccionesPrincipal& principal, PuertoEntradaDatos& entrada, PuertoFormularios& formularios);

}  // namespace vex
