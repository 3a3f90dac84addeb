#pragma once
// Text comparison of the databases' keys (the JET collation): case never counts,
// letters first compare without their accents and only then by them ("na" < "ña" < "nb"),
// so that "abc" and "ABC", or "ñ" and "Ñ", are the same key while "a" and "á" are not.
// Registered on every connection as the collation JET of the text and memo columns.
#include <QString>
#include <cstdint>

namespace vex::jet {

inline constexpr char kCotejo[] = "JET";

int CompararJet(QStringView a, QStringView b);
// The same over UTF-8 bytes (the collation's callback).
int CompararJetUtf8(const char* a, int na, const char* b, int nb);

// A hash equal for texts that CompararJet takes as equal.
std::uint32_t HashJet(QStringView s);

// Like with the database layer's wildcards: "*" any run, "?" one character, "#" one digit, "[...]"
// one of a list or range ("[!...]" none of them); letters compare as in CompararJet.
bool ComoJet(QStringView texto, QStringView patron);

}  // namespace vex::jet
