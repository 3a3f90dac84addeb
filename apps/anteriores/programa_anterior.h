#pragma once
// The program of an earlier edition: the main window with what that edition offers over the
// shared libraries. Which edition it is comes from the edition object library its program links.

namespace vex {

// Fills the hooks of the windows the earlier editions have: start-up with the edition's register
// upgrade, error report, database utilities, data entry and its sections, the taxpayer register,
// the code exchange and the year transfer from the previous edition. The calculation, the declarations, the result screens and the agency's
// exchanges stay unfilled, so their menu entries stay disabled.
void InstalarProgramaAnterior();

// The whole program: the application, the hooks, start-up and the event loop.
int ProgramaAnterior(int argc, char** argv);

}  // namespace vex
