#pragma once
// What the calculation core hands to the shell at program start.

namespace vex {

// The result tables are created in the temporary database each time it is opened.
void InstalarTablasResultados();

}  // namespace vex
