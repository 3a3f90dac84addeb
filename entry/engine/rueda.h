#pragma once
// Mouse-wheel moves for controls that do not handle the wheel themselves: the search window's
// grid ("DBGrid") and search box ("Text1") move the grid's current row, the result screen's
// pages ("Pc_0", "Pc_1") scroll the page. The control's own handling of the wheel comes first;
// then its window's public MoverData is called, one step per wheel event: the search window's
// Q_INVOKABLE MoverData(QString) with "SIG" (wheel towards the user) or "ANT", the result
// screen's Q_INVOKABLE MoverData(QString, int) with "BAJAR" or "SUBIR" and the page index.

class QWidget;

namespace vex {

// By the control's name (upper-cased, without its array index); any other control is left
// alone. Activating twice installs once.
void RuedaRatonActivar(QWidget& control);
void RuedaRatonDesactivar(QWidget& control);

}  // namespace vex
