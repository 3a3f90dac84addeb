#pragma once
// The main menu's database utilities: the value search, the analysis of the databases against
// the edition's templates, and the telephone and e-mail list (entry 16).

#include "platform/base/sin_puerto.h"
#include "shell/ficheros.h"
#include "shell/tel_email.h"

namespace vex {

// "Buscar un Valor": the search window, modally.
void BuscarUnValor();
// "Analizar la Base de Datos": the databases are held exclusively while the window works on
// them, so they are closed before it and opened again after it; false when they cannot be. The
// window reads the disks' free bytes with espacioLibre.
bool AnalizarBasesDatos(LectorEspacioLibre espacioLibre = EspacioLibreEnDisco);
// Entry 16: the list, dialling with marcador. It is read before the window shows: a register
// with nobody to list shows nothing.
void MostrarTelEmail(MarcadorTelefono& marcador = SinPuerto<MarcadorTelefono>());

}  // namespace vex
