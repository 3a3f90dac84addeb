#pragma once
// The main menu's database utilities: the value search, the analysis of the databases against
// the edition's templates, and the telephone and e-mail list (entry 16).

namespace vex {

struct AccionesPrincipal;

// Fills the main window's hooks of those windows.
void InstalarUtilidadesBD(AccionesPrincipal& principal);

}  // namespace vex
