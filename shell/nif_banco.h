#pragma once
// Checks of what the data-entry forms are typed: the control letter of a DNI-based NIF and the
// control digits of a bank account code (CCC: bank, office, control digits, account number).
// Both offer the correction in a question; the caller stores what they return.
#include <QString>

namespace vex {

// Upper-cases and trims the caller's NIF and returns it checked. Eight digits receive their
// letter; eight digits and a wrong letter ask whether to change it. Anything else (an NIE, a
// company's NIF, a text of more than nine characters) is returned as it is, for the caller's
// validation to judge.
QString ComprobarLetraDNI(QString& nif);

// Whether a NIF (trimmed, any case) is well formed with its control character right: a DNI
// (eight digits and letter), an NIE (X, Y or Z, seven digits and letter), the NIFs K, L and M
// of persons without DNI, and an entity's (letter, seven digits, control digit or letter).
bool NifCorrecto(const QString& nif);

// The control digits to store for the account: the given ones when bank, office or account is
// empty or not a number, or when they are right; the right ones when the given are blank.
// Wrong ones give "**" without preguntar, else the question whether to replace them. On a
// failure (a character that is no digit) the user is told and the given digits come back.
QString ValidarDCBanco(const QString& banco, const QString& oficina, const QString& digitos, const QString& cuenta,
                       bool preguntar);

// A 20-character account (trimmed) with its control digits (positions 9 and 10) checked,
// asking; any other text unchanged.
QString CorregirDCCuenta(const QString& cuenta);

// "12345678Z" as "12345678.Z"; any other text unchanged.
QString NifConPunto(const QString& nif);
// The trimmed NIF, without the dot of NifConPunto.
QString NifSinPunto(const QString& nif);

}  // namespace vex
