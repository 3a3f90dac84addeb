#pragma once
// The taxpayer form's windows that the register itself has: the code chooser (selec_codigo.h),
// the general view (vista_general.h), the list pickers (selectores.h) and the detail dialogs of
// the family unit (miembros_uf.h). The result screen, the print dialog, the summary, the notes,
// the support export and the agency's dialogs lie above the register: the program adds them.
#include "entry/register/entrada_datos.h"

namespace vex {

class PuertoMiembrosUF;

class PuertoEntradaRegistro : public PuertoEntradaDatos {
 public:
  // The family form's port, which the detail dialogs open their windows through; it outlives
  // this one.
  explicit PuertoEntradaRegistro(PuertoMiembrosUF& miembros) : miembros_(miembros) {}

  QString SelecUnCodigo() override;
  bool VistaGeneralDisponible() const override { return true; }
  QString VistaGeneral(const QString& codigo) override;
  bool SelectorDisponible() const override { return true; }
  void Selector(QWidget& formulario, const QString& selector, const QString& argumento) override;
  void MasDatos(QWidget& formulario, const QString& dialogo, const QString& tag) override;

 private:
  PuertoMiembrosUF& miembros_;
};

}  // namespace vex
