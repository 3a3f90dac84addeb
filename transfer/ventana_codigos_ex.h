#pragma once
// "Importar Códigos Externos": the fiscal-year 2019 edition's window over the model-100 import
// (transfer/importar_modelo100.h). It is the code exchange's import window with its own
// caption, folders, note and selection: the picker of model-100 files SelecCodigosEx.
#include "transfer/ventanas_codigos.h"

namespace vex {

// [General] "CarpetaCodigosExternos" of "VEX.INI", the folder the agency files are looked for
// in first (the user's home + "CodigosExternos/" when missing).
QString CarpetaCodigosExternos();

class TraspasarCodigosEx : public TraspasarCodigos {
 public:
  explicit TraspasarCodigosEx(QWidget* padre = nullptr);
  // The selection button: the checks, the picker and the run.
  void SeleccionarFicherosEx();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool activadoEx_ = false;
};

// Main-menu entry 25 of the edition: the window, modal.
void AbrirImportacionExterna();

}  // namespace vex
