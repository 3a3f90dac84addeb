// The program of the newest edition, fiscal year 2022.
#include "app/programa.h"

int main(int argc, char** argv) { return vex::Programa(argc, argv); }
