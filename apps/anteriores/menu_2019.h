#pragma once
// What only the fiscal-year 2019 edition's main menu does: entry 21, the manual updater; entry
// 25, the import of taxpayers from the agency's model-100 files; and the backup of the databases
// in pieces with its restore, items 5 and 6 of "Utilidades para Base de Datos".

namespace vex {

// Entry 21: the updater's program path (FormResult) goes to Principal::ActualizarVersion, which
// closes the program; nothing happens when the updater answers nothing.
void ActualizarManual();

// The backup (5) or the restore (6) with every database closed, as their files are copied or
// replaced; false when the databases could not be opened again.
bool CopiaConBasesCerradas(int item);

// Adds the entries and fills their hooks; before the main window is made.
void InstalarMenu2019();

}  // namespace vex
