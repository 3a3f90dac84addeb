#pragma once
// "Estado de la declaración" (main-menu entry 3): a holder's NIF and reference from the register,
// sent to the outside viewer in mode 4 to ask the agency for the state of the presented return.
// The mode: "D" (from the menu) shows this edition's box-32 amounts, disabled, and
// does not check the validity date; "B" (the reference mode) checks it; "F" sends as both do.
// A holder sent without a reference turns the window into "B" with the reference page as its
// address, the validity dates enabled for the next send.
#include <QString>

#include "agency/num_ref.h"

namespace vex {

class ConsultasAEAT : public VentanaTitularesAEAT {
  Q_OBJECT
 public:
  explicit ConsultasAEAT(QWidget* padre = nullptr);

  // The caption the window takes when it is first shown.
  void FijarTitulo(const QString& titulo) { titulo_ = titulo; }
  void FijarModo(const QString& modo) { modo_ = modo; }
  const QString& Modo() const { return modo_; }

  void Form_Activate();
  bool Validaciones(int titular);
  void OpBorradorCertificado(int titular);

  void CmOp_Click(int titular) override;
  void ImBuscar_Click() override;

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void ModoReferencia();

  QString titulo_, modo_;
  QString paginaReferencia_;
  bool primeraActivacion_ = true;
};

// Main-menu entry 3: the window in mode "D" with the entry's caption, or, with a browser engine
// of version 10 or earlier, the notice about it instead.
void AbrirEstadoDeclaracion();

}  // namespace vex
