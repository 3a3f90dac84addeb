#pragma once
// Numbers, amounts and dates as text with Spain's conventions ("1.234,56", "dd-mm-yyyy"),
// independent of the machine's locale. The number patterns are the ones the program formats
// with: "0", "#", "," (thousands grouping), "." (decimal point), "%" and literal text.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/base/currency.h"

namespace vex {

// Rounds half away from zero on the value's 15-digit decimal form, as the runtime's Format.
QString FormatoNumero(double valor, QStringView patron);
QString FormatoNumero(Currency valor, QStringView patron);
// "#,##0.00" with Spanish separators.
QString FormatoImporte(Currency valor);

// Date patterns: "dd", "d", "mm", "m", "mmmm" (month name), "yyyy", "yy"; time: "hh", "nn", "ss".
QString FormatoFecha(const QDate& fecha, QStringView patron);
QString FormatoFechaHora(const QDateTime& momento, QStringView patron);
// "jueves, 15 de diciembre de 2022": the long date of Spain's regional settings.
QString FechaLarga(const QDate& fecha);

// A number typed the Spanish way: "." groups thousands, "," is the decimal comma, an optional
// sign and exponent; nothing when the text is not a number.
std::optional<double> NumeroDesdeTexto(QStringView texto);
// The same read exactly into currency (rounded half to even beyond four decimals); error 6
// beyond the currency's range, as the runtime's conversion raises.
std::optional<Currency> ImporteDesdeTexto(QStringView texto);
bool EsNumerico(QStringView texto);
// Val: the number at the start of the text, with "." as decimal point; blanks are skipped and
// reading stops at the first character that cannot continue the number; 0 when there is none.
double Val(QStringView texto);
// "d-m-yyyy", "d/m/yyyy" or "d.m.yyyy" (two-digit years: 00-29 are 20xx, 30-99 are 19xx).
std::optional<QDate> FechaDesdeTexto(QStringView texto);

}  // namespace vex
