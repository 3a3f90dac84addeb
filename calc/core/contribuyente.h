#pragma once
// The declarant's register row and the spouse's family row taken into a declaration: the run
// fields of both persons (community, ages, disability, civil status, tax period, payment and
// wealth-tax choices) and their declaration columns and minimums.
#include <QString>

namespace vex {

struct Calculo;

// Reads the register row of the key through RsContribuyentes (opened on BDGeneral when it is
// not open) and removes the key's stored results. tributacion takes the register's choice
// ("C" or "I") when there is one; modo "E" (batch) skips a taxpayer without a choice. The code
// comes back empty when the key is not computed: no birth date, a batch run without a choice,
// or (with CalculoCorrecto False) a code missing from the register or an error not retried.
void LeerContribuyente(Calculo& c, QString& tributacion, QString& codigo, const QString& modo);

// Reads the spouse's row of MiembrosUF (the key's "Cónyuge" row) and adds the spouse's column;
// a spouse who died in the year clears HayConyuge. Its errors reach the caller.
void LeerConyuge(Calculo& c, QString& tributacion, const QString& codigo);

}  // namespace vex
