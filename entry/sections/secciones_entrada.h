#pragma once
// The section forms of sections 1 to 13 by their index, as the programs' forms' port makes them;
// each carries its own checks, derived columns and display extras.
#include <memory>

namespace vex {

class FormularioMnt;
class PuertoInmobiliario;
class PuertoMnt;

// Whether the index has a form here (1 to 13).
bool HaySeccionEntrada(int indice);
// The form of section 1 to 13, not loaded yet, reaching its windows through the port and, the
// property form, the edition's additions (none: the common form); both outlive it. Nothing for
// any other index.
std::unique_ptr<FormularioMnt> CrearSeccionEntrada(int indice, PuertoMnt& puerto,
                                                   PuertoInmobiliario* inmobiliario = nullptr);

}  // namespace vex
