#pragma once
// The section walker of the model-100 file: for a range of pages of the layout, each page's
// rule decides whether its section is present, takes its element from the section template
// into the document, adds the wrappers of groups and gives each repeated instance its line;
// then every item is evaluated. Repeated sections are walked again over the code's next
// auxiliary sheet of the page's kind.
#include <QString>

namespace vex {

struct Fichero100;
struct Bloque100;

struct Recorrido100 {
  int desde = 1, hasta = 190;
  int tipoTributacion = 1;       // 1 individual, 2 joint
  int comunidad = 0;             // the taxpayer's community
  bool compensacion = false;     // the compensation layout
  QString* lineaApertura = nullptr;  // the opening line of block 1 while not placed; emptied when placed
  int familiaCompleta = 0;       // 1: every activity of a joint return belongs to this block
  QString letraTributacion;      // first letter of the taxation choice ("C" joint)
  QString estadoCivil;           // first letter of the taxpayer's civil status
};

// Fills the block for the pages desde..hasta. The items of repeated pages have their line
// changed: the layout must be loaded again before a range is walked a second time.
void SeleccionarSeccionesXml(Fichero100& f, Bloque100& b, const Recorrido100& r);

}  // namespace vex
