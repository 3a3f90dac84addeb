#pragma once
// The program's main menu: for every entry and popup item of the main window, by number, the
// window or routine of the subsystem that owns what it opens; the window's start-up and closing
// steps; the items of the forms' icon popup. What the edition lacks stays out, so that its
// entries stay disabled.

namespace vex {

struct AccionesPrincipal;
struct Edicion;
class MarcadorTelefono;
class PuertoCalculo;
class PuertoDeclaraciones;
class PuertoEntradaDatos;
class PuertoFormularios;
class PuertoMnt;

// The ports the menu's windows are opened over, built once by the wiring; they outlive the menu.
struct PuertosMenu {
  MarcadorTelefono& marcador;          // the telephone list's dialer
  PuertoDeclaraciones& declaraciones;  // the print dialog's calculation and writers
  PuertoEntradaDatos& entrada;         // the taxpayer form's windows, the data summary's code picker
  PuertoMnt& formularios;              // the data-entry forms, for the blank data-collection sheets
  PuertoCalculo& calculo;              // the listings' and the re-check's runs
  PuertoFormularios& impresos;         // the official forms' printing and import
};

// The main window's actions for the edition.
AccionesPrincipal MenuPrograma(const Edicion& edicion, const PuertosMenu& puertos);

// The fiscal-year 2019 main window's own, which MenuPrograma adds in the edition with those
// utilities: "Utilidades para Base de Datos" items 5 and 6 (the databases closed while the backup
// in pieces or its restore works, opened again afterwards; the program closes when they cannot
// be), entry 21 (the manual updater) and entry 25 (the import of the agency's model-100 files).
void MenuUtilidades2019(AccionesPrincipal& menu);

}  // namespace vex
