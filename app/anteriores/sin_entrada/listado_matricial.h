#pragma once
// The raw listing for tractor-feed printers of the fiscal-year 2019 edition, which nothing
// calls: pages of text lines printed on the program's printer with the alignment stops of the
// official forms' raw print.
#include <QString>
#include <QStringList>
#include <vector>

namespace vex {

inline constexpr int kLineasContinuo = 72;
inline constexpr int kLineasHoja = 70;

// paginas[p][l] is line l + 1 of page p + 1. Paper "C" (continuous): every page, 72 lines each;
// any other (sheet by sheet): the first page, 70 lines. A page with fewer lines is completed
// with blank ones and the lines past the count are left out. The document is "Listado modelo "
// + modelo + " (continuo)" or " (hoja a hoja)". A printer that takes no tractor paper and is not
// changed for one prints nothing.
void ImprimirMatricial(const std::vector<QStringList>& paginas, const QString& modelo, const QString& papel);

}  // namespace vex
