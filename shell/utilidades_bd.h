#pragma once
// The main menu's database utilities: the value search, the analysis of the databases against
// the edition's templates, and the telephone and e-mail list (entry 16).

#include "shell/ficheros.h"

namespace vex {

struct AccionesPrincipal;

// Fills the main window's hooks of those windows; the analysis reads the disks' free bytes with
// espacioLibre.
void InstalarUtilidadesBD(AccionesPrincipal& principal, LectorEspacioLibre espacioLibre = EspacioLibreEnDisco);

}  // namespace vex
