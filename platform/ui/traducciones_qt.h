#pragma once
// Qt's own texts (the standard buttons, the file and print dialogs, the fields' context menus,
// the browser's) in Spanish, from the catalogues Qt ships ("qtbase_es.qm" …) in its
// translations folder. The program's own texts are Spanish already.

namespace vex {

// Installs them into the running application once; false when Qt's base catalogue is missing
// (Qt's texts then stay in English).
bool CargarTraduccionesQt();

}  // namespace vex
