#pragma once
// The common set-up of a form: the main window's icon, its place on the screen and the colour
// theme on its frames, labels and buttons.
#include <QPoint>
#include <QSize>

class QWidget;

namespace vex {

// Where a form goes, in twips: centred and shifted by the offsets; a form taller than 10000
// twips on a screen of at most 12000 goes a quarter of the free height from the top, without
// the top offset.
QPoint PosicionFormulario(QSize pantalla, QSize formulario, int arriba, int izquierda);

// Icon, position (PosicionFormulario on the form's screen) and colours: Shape borders in
// ColorTema1, label text in ColorTema3, command buttons in ColorTema2 (colorBotones) and in
// "Ms Sans Serif" 10 (fuenteBotones); the list "LsCmp" in ColorTexto and the focus frame
// "ShCmp" rectangular in ColorTema1. Controls a form lacks are passed over.
void FormInicializar(QWidget& formulario, int arriba, int izquierda, bool fuenteBotones, bool colorBotones);

}  // namespace vex
