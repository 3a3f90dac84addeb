#pragma once
// Every section form of the data entry, with its rules and dialogs, registered in one call: the
// programs and whatever opens the forms by their section index.

namespace vex {

class PuertoInmobiliario;

// inmobiliario: the edition's additions to the property form (none: the common form), which
// outlive the forms.
void InstalarSeccionesEntrada(PuertoInmobiliario* inmobiliario = nullptr);

}  // namespace vex
