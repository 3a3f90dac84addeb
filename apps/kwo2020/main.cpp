// The program of the fiscal-year 2019 edition.
#include "apps/anteriores/menu_2019.h"
#include "apps/anteriores/programa_anterior.h"

int main(int argc, char** argv) {
  vex::InstalarMenu2019();
  return vex::ProgramaAnterior(argc, argv);
}
