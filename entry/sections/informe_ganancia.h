#pragma once
// The calculation report of the capital-gains form ("Informe"): the row is saved, its gain is
// worked out (CGanancia, calc/income/calculo_ganancia.h) and one of the edition's RTF templates
// "InfCalGP1.rtf" .. "InfCalGP4.rtf" is filled with the texts and opened in the document viewer.
#include <QString>
#include <array>

#include "calc/income/calculo_ganancia.h"

namespace vex {

class IncrePat;

// The template's text with "[C0]" .. "[C31]" replaced by the values, in ascending order and
// without regard to case; each value is escaped for RTF first. A value holding a higher
// placeholder is filled in its turn.
QString RellenarPlantilla(QString texto, const std::array<QString, TextosGanancia::kValores>& valores);

// A text as RTF body text: "\", "{" and "}" escaped, characters beyond ASCII as their
// Windows-1252 code ("\'e9"), or as "\u" + their code when the code page lacks them.
QString EscaparRtf(const QString& texto);

// Fills the edition's template of that name into the user's temporary folder (the file replaced
// whole) and opens it: through the desktop when the edition folder holds "1.rtf", else in the
// document viewer. A missing template is told and nothing is written.
void InformeCalculo(const QString& plantilla, const std::array<QString, TextosGanancia::kValores>& valores);

// The "Informe" label's work on the form.
void InformeCalculoGanancia(IncrePat& formulario);

}  // namespace vex
