#pragma once
// What the calculation core hands to the program at start.
#include "platform/jet/dao.h"

namespace vex {

// The result tables, created in the temporary database each time the program opens it
// (the creator the program gives the shell's start-up). Each creator reports its own failure; start-up goes on
// with what could be made.
void CrearTablasCalculo(jet::Database& temporal);

}  // namespace vex
