#pragma once
// "SelecCodigo": the taxpayer code and the quarter of a quarterly official form. The quarter it
// is built with: "" asks the quarter, "A" hides it (annual form), "4" shows it disabled, another digit proposes
// it. The answer, in Parametro: "E," + quarter + "," + code; empty when the user left.
#include <QString>

#include "entry/register/selec_codigo.h"

namespace vex {

class SelecCodigo : public SelectorCodigo {
  Q_OBJECT
 public:
  explicit SelecCodigo(const QString& trimestre, QWidget* padre = nullptr);
  QString Parametro;
  bool Validaciones() override;

 protected:
  void AlActivar() override;
  QString CodigoBusqueda() const override;
  void Responder() override;
  bool Cmp_KeyDown(int indice, int tecla, Qt::KeyboardModifiers estado) override;

 private:
  QString trimestre_;
};

}  // namespace vex
