#pragma once
// The main window's start-up over the databases: the program and data folders, the temporary
// database and its result tables, and the opening of the databases, with the closing at exit.
#include <QString>
#include <functional>

namespace vex {

struct AccionesPrincipal;

class Principal;

// Windows of start-up that other subsystems provide; each missing one has the behaviour said here.
//  - the program folder's chooser, shown when [General] "PathAplicacion" is empty: it leaves
//    the chosen folder in FormResult (empty: cancelled). Missing: start-up ends without a word;
//  - the weekly backup of the databases. Missing: no backup;
//  - the schema upgrade of the opened detail database. Missing: nothing is upgraded;
//  - the repair window, shown with the databases closed after the user asked for a repair.
//    Missing: the answer counts as No and a new data folder is asked for.
inline std::function<void(const QString& titulo, const QString& inicio, const QString& patron)> GanchoSelecDir;
inline std::function<void()> GanchoCopiaSeguridad;
inline std::function<void()> GanchoReformatear;
inline std::function<void()> GanchoRepararBD;

// The start-up steps from the program folder to the opened databases; false: the program is
// to close without asking (the failing step has told the user).
bool ArranqueDatos(Principal& ventana);

// Unloads the main window, as its closing does: the databases are closed and the program ends
// (the earlier editions' exit; the fiscal-year 2019 edition binds it to its "&Salir" label).
void SalirPrograma();

// Fills the main window's start-up and closing hooks and the data-folder label of the
// databases with this start-up, and what every program's menu reaches in the shell itself: the
// register's check of the taxpayer entries (HayContribuyentes), the agency's manual (entry 19)
// and the start of other programs (ActivarOLanzar), for the main menu and the icon popup.
void InstalarArranque(AccionesPrincipal& principal);

}  // namespace vex
