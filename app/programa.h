#pragma once
// The program put together: every window and routine of the edition its program links, wired
// here and nowhere else, so that the tests start the program as its main() does. What the edition
// offers comes from its descriptor (`Edicion::ventanas`).

namespace vex {

class Principal;
struct AccionesPrincipal;

// Builds once what the windows reach (the ports of every subsystem the edition has, the forms'
// rules, the declaration files' codes, the process's error report, Qt's own texts in Spanish)
// and returns the main window's actions over them, the program's menu (app/menu_programa.h):
// start-up, the database utilities, data entry and its sections, the register, the code
// exchange, the year transfer when the previous edition is in the system; the newest edition's
// calculation and result screens, declaration files, agency exchanges and listings; the earlier
// editions' own windows. What an edition lacks stays unfilled, so its menu entries stay
// disabled. What the main window reaches is returned, for `ArrancarPrograma`.
AccionesPrincipal CablearPrograma();

// The fiscal-year 2019 main window's "&Salir" label (LbSalir, Alt+S): SalirPrograma. Its other
// entries are its menu's (MenuUtilidades2019); the data-entry forms' picture bars and search
// pictures are the forms' port's, and the taxpayer form's notes dialog of that edition its
// port's (puerto_entrada_datos.h).
void ColocarSalir(Principal& ventana);

// The whole program: the application, the wiring, start-up and the event loop.
int Programa(int argc, char** argv);

}  // namespace vex
