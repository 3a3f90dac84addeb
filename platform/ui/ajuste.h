#pragma once
// Forms laid out by hand, in the pixels of the font they were designed in, made to fit the texts
// in the font they show: the program's forms keep their places and grow only where a text needs
// room.
#include <QSize>

class QWidget;

namespace vex {

// Widens every caption (a label without a picture) and button of the container, and of the
// containers inside it, that its text does not fit: what stands at its right moves right by as
// much, what spans across it widens with it, and the container grows to hold its children. A
// word-wrapped label widens until its lines fit its height. A scroll area grows with the panel
// it shows. Run once the texts are set; controls without a text are left as they are.
void AjustarAnchosATextos(QWidget& contenedor);

// Moves a window that reaches beyond its screen's free area back into it (as far as it fits).
void MantenerEnPantalla(QWidget& ventana);

// The width a control needs for its text (0 for one that has none to fit).
int AnchoNecesario(const QWidget& control);

// Whether the control's text shows whole at its present size.
bool TextoCabe(const QWidget& control);

// The largest size a window may take: the screen of the lowest resolution the program supports.
inline constexpr QSize kPantallaMinima(1366, 768);

}  // namespace vex
