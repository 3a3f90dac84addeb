#pragma once
// The reports of the taxpayer file: the cover FPortada and the 33 part reports (FContribuyentes
// to FPendientes, FDedAuto01 to FDedAuto19). The cover is a definition of the edition; a part
// report is the edition's frame FMarco (page header and footer) with a detail band laid out
// from the edition's list of values (editions/fy2022/informes/ficha.csv): each value to the
// right of its caption on a grid of three cells a row, read left to right and top to bottom, a
// value that needs more room taking more cells, and the list's headings across the band.
#include <QString>
#include <QStringList>
#include <array>

#include "platform/print/informe.h"

namespace vex {

// A part of the file, by its index (0 to 14): its check box, report and command, its title and
// whether it prints only when the code has rows. Part 12 names the regional report and command
// without their community digits.
struct ParteFicha {
  int indice;
  const char* casilla;
  const char* informe;
  const char* comando;
  const char* titulo;
  bool soloConFilas;
};
const std::array<ParteFicha, 15>& PartesFicha();

// The 34 report names, the cover first.
QStringList NombresInformesFicha();

// "ANDALUCIA" ... "MELILLA" for community codes 1 to 19; empty for any other.
QString NombreComunidadFicha(int comunidad);
// The name in spaced capitals: " A N D A L U C I A " (words three blanks apart).
QString NombreEspaciado(const QString& nombre);
// Whether the community has no regional deductions (14, 15, 18, 19).
bool ComunidadSinDeducciones(int comunidad);

// A report of the file by name (without regard to case); raises Error (err::ElementoNoEncontrado
// of platform/jet) for a name that is none of the 34.
Informe InformeFicha(const QString& nombre);
// The command a report reads: "Contribuyentes" for FPortada and FContribuyentes, "DedAuto16" for
// FDedAuto16, and so on; empty for a name that is none of the 34.
QString ComandoInformeFicha(const QString& nombre);

}  // namespace vex
