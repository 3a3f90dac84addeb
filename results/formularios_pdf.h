#pragma once
// Model 102 printed by filling its PDF form: the form's values into the office's guide template
// (an XFDF text whose field values are "#" + position + "#"), written beside a copy of the blank
// PDF form in the temporary folder, and the outside PDF form filler ("VexPdf" of the program
// folder) started on it, not waited for. The template "Guia" + model + ".xfdf" and the blank
// form "Mod" + model + ".pdf" are the office's, in the edition folder.
#include <QString>
#include <QStringList>

#include "results/formularios.h"

namespace vex {

inline constexpr int kValoresPdf = 51;

// The value list of model 102 (kValoresPdf texts) from sheet 1; field 11 keeps its account
// without blanks.
QStringList ValoresPdf102(Impreso& imp);
// "I&mprimir" of model 102.
void PDF102(Impreso& imp);
// The numbers that follow the XFDF's path on the filler's command line.
QString NumerosRellenador(const QString& modelo);
// The template with its placeholders "#0#" to "#49#" replaced, each once, by the values
// (escaped for XML).
QString RellenarPlantilla(const QString& plantilla, const QStringList& valores);
// Writes the XFDF, copies the blank PDF when needed and starts the filler. False when it did
// not get that far (told or reported under the window's name).
bool RellenarPdf(const Impreso& imp, const QString& modelo, const QStringList& valores);

}  // namespace vex
