#pragma once
// The main window's popup "ver datos fiscales": the fiscal-data viewer for the taxpayer or the
// spouse of the open taxpayer form. The shell does not know that form: the caller hands how its
// fields are read.
#include <QString>
#include <functional>

namespace vex {

// A field of the open taxpayer form as text (0 code, 1 first surname, 19 NIF, 67 and 68 the
// taxpayer's and the spouse's draft references); empty without the form.
using LectorFichaContribuyente = std::function<QString(int campo)>;

// 0: the taxpayer (fields 19, 1, 67, holder "D"); 1: the spouse of the code in field 0
// (DatosConyuge) with the reference in field 68, holder "C"; any other value passes empty
// texts, which ends in the missing-data message. The fields are read with lector (none: all
// empty). The tag ("DF", "RT") is not used.
void VerDatosFiscalesPersona(int persona, const QString& etiqueta, const LectorFichaContribuyente& lector);

}  // namespace vex
