#pragma once
// The browser check of the fiscal-year 2020 and 2019 reference-number window: the agency's site
// wants version 11 or later of the browser; the engine's major version stands for it.
class QWidget;

namespace vex {

// True when the version is later than 10. Otherwise the warning naming it (0: no engine) and
// the window closes.
bool ComprobarVersionNavegador(QWidget& ventana, int version);

}  // namespace vex
