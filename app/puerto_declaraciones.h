#pragma once
// The print dialog's services as the program offers them: its calculation and writers
// (declfiles), and the agency's declaration-files window, whose "Directa" route files through
// the agency's direct filing.
#include "agency/presentacion_directa.h"
#include "declfiles/imprimir.h"

namespace vex {

class DeclaracionesConAgencia final : public DeclaracionesDelPrograma {
 public:
  void ValidarPat(const QString& carpeta, const QString& pares, EntradaAbierta* entrada) override;

 private:
  PresentacionDirectaAgencia directa_;
};

}  // namespace vex
