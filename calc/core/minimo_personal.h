#pragma once
// The declaration columns of the declarant and the spouse, and each person's share of the
// personal and family situation in them: the state and regional personal minimums with their
// age, disability and assistance increases, the joint-taxation reduction, the counters of
// persons by age and disability, the wealth-tax residence and the amounts the regional
// deductions read.
#include <QString>

namespace vex {

struct Calculo;

// What the taxpayer and spouse reading hand over of one person.
struct PersonaContribuyente {
  QString persona;            // "D" declarant, "C" spouse
  int anoNacimiento = 0;      // year of birth
  int discapacidad = 0;       // degree in per cent
  QString ayuda;              // AyudaTercerasPersonas: "Sí" when the person needs others' help
  QString CumpleanosNoAlcanzado;  // "X" when the birthday falls after the end of the tax period
  int comunidad = 0;
  QString normativaEstatal = QStringLiteral("Sí");  // the wealth tax under the state rules
  QString codigoPatrimonio = QStringLiteral("0");   // first character of TributaPatrimonio
  QString psiquica;           // MinusvaliaPsiquica: "Sí" / "No"
};

// tributacion: " " or "C" set up the joint and the declarant's column; "I" adds an individual
// column for the person; "s" (children of age without a spouse) does the same as "I" without
// the family count and comes back as "I"; any other value sets up no column. Then every column
// that is joint or the person's own receives the person's minimums. False when an error was
// not retried (already reported): the boxes written so far stay.
bool P_contribuyentes(Calculo& c, QString& tributacion, const PersonaContribuyente& p);

}  // namespace vex
