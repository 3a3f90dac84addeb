#pragma once
// The tables the generators of the declaration files read by key, opened at once.
namespace vex {

struct Calculo;

// Re-creates Calculo::TablasCalculo and opens its entries as indexed table record sets (entries
// 15 to 17 and 19 stay closed; the caller opens the regional table into 19). False after an
// error that was not retried, with the entries opened so far left open for the caller.
bool AbrirTablasCalculo(Calculo& c);

}  // namespace vex
