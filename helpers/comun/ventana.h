#pragma once
// Placement of the helper programs' windows.

class QWidget;

namespace vex {

// On a screen taller than 8000 twips, moves the window to the middle of the screen shifted by
// the offsets (twips); its size stays. On a smaller screen it stays where the system put it.
void CentrarForm(QWidget& ventana, int arriba = 0, int izquierda = 0);

}  // namespace vex
