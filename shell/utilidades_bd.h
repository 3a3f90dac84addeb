#pragma once
// The main menu's database utilities: the value search, the analysis of the databases against
// the edition's templates, and the telephone and e-mail list (entry 16).

#include "platform/base/sin_puerto.h"
#include "shell/ficheros.h"
#include "shell/tel_email.h"

namespace vex {

struct AccionesPrincipal;

// Fills the main window's hooks of those windows; the telephone list dials with marcador (which
// outlives the entries), the analysis reads the disks' free bytes with espacioLibre.
void InstalarUtilidadesBD(AccionesPrincipal& principal, MarcadorTelefono& marcador = SinPuerto<MarcadorTelefono>(),
                          LectorEspacioLibre espacioLibre = EspacioLibreEnDisco);

}  // namespace vex
