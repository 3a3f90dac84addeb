#pragma once
// IBAN check digits of a bank account (ISO 13616, ISO 7064 mod 97-10).
#include <QString>

namespace vex {

namespace jet {
class Recordset;
}

// Each letter of the country code as its number (A = 10 … Z = 35), followed by "00": "ES" gives
// "142800". Empty unless the code is exactly two letters.
QString PaisIBANANumeros(const QString& pais);

// The country code (upper-cased) followed by the two check digits of the account, blanks in it
// ignored; empty when the country is unknown or the account is not exactly the country's
// number of digits.
QString ValidarIBAN(const QString& pais, const QString& cuenta);

// Writes BancoIBAN of every row from its BancoEntidad, BancoOficina, BancoDC and BancoCuenta
// (Spanish accounts; a single blank when they give no IBAN) and goes back to the first row.
void CalcularIBAN(jet::Recordset& rs);

}  // namespace vex
