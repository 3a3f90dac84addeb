// The program of the fiscal-year 2019 edition.
#include "apps/anteriores/programa_anterior.h"

int main(int argc, char** argv) { return vex::ProgramaAnterior(argc, argv); }
