#pragma once
// The program put together: every window and routine of the edition its program links, wired
// here and nowhere else, so that the tests start the program as its main() does. What the edition
// offers comes from its descriptor (`Edicion::ventanas`).

namespace vex {

class Principal;
struct AccionesPrincipal;

// Fills the hooks of every subsystem the edition has: start-up, error report, database
// utilities, data entry and its sections, the register, the code exchange, the year transfer
// when the previous edition is in the system; the newest edition's calculation and result
// screens, declaration files, agency exchanges and listings; the earlier editions' own windows;
// Qt's own texts in Spanish. What an edition lacks stays unfilled, so its menu entries stay
// disabled. What the main window reaches is returned, for `ArrancarPrograma`.
AccionesPrincipal CablearPrograma();

// The fiscal-year 2019 main window's own: "Utilidades para Base de Datos" items 5 and 6 (the
// databases closed while the backup in pieces or its restore works, opened again afterwards; the
// program closes when they cannot be), entry 21 (the manual updater) and entry 25 (the import of
// the agency's model-100 files); the data-entry forms' picture bars and search pictures. The
// taxpayer form's notes dialog of that edition is its port's (puerto_entrada_datos.h).
void CablearUtilidades2019(AccionesPrincipal& principal);
// That main window's "&Salir" label (LbSalir, Alt+S): SalirPrograma.
void ColocarSalir(Principal& ventana);

// The whole program: the application, the wiring, start-up and the event loop.
int Programa(int argc, char** argv);

}  // namespace vex
