// The program of the fiscal-year 2021 edition.
#include "app/programa.h"

int main(int argc, char** argv) { return vex::Programa(argc, argv); }
