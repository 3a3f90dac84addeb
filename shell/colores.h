#pragma once
// The colour theme: its number, kept per edition in the settings, and the program-wide colours
// that every form's set-up applies. They hold theme 1 until AsignaColorAPL runs.
#include <QColor>

namespace vex {

// 0 to 3.
extern int TemaColor;

extern QColor ColorTema1, ColorTema2, ColorTema3, ColorTema4, ColorTema5;
extern QColor ColorTexto;           // text of fields, labels and lists
extern QColor ColorBlanco;          // text on coloured title labels
extern QColor ColorGris;            // neutral backgrounds
extern QColor ColorTitulo;          // section titles, lines and bullets, marked labels
extern QColor ColorCampoMarcado;    // background of highlighted fields
extern QColor ColorFondoControles;  // background of the common controls
extern QColor ColorResalte;         // labels and lines that must stand out

// The theme of this edition: [General] "Color" + campaign year of "VEX.INI"; 1 when the key is
// missing or does not hold a theme number.
int RetornaColorAPL();
// Fills the colour globals with the theme's colours (a number outside 0 to 3 counts as 1).
void AsignaColorAPL(int tema);
// Colour n (1 to 5) of a theme, without touching the globals: the pictures of every theme are
// drawn from it.
QColor ColorDeTema(int tema, int n);

}  // namespace vex
