#pragma once
// Main-menu entry 7, "Devolución prestaciones maternidad": the family members of a code range
// born in a chosen year or later, or adopted in it or later, one heading line per taxpayer
// (code, name, address) before its members, printed by RptRevisionMaternidad over the scratch
// table ResultadosDeclaraciones.
//
// The dialog "LimitesMat" (caption "Seleccionar Contribuyentes ..."): "Desde" (Cmp_0, Lim1,
// "A09"), "Hasta" (Cmp_1, Lim2, "A09", first "ZZZZZZZZZ"), "Año de nacimiento inicio
// búsqueda" (Cmp_2, "AñoNacimiento", "n04", first "2014"), "&Aceptar" (CmOp_1), "&Salir"
// (CmOp_0). Its answer, Respuesta(): the two limits blank-padded (cut) to 9, ",", the year as
// typed; none when the dialog was left.
#include <QString>
#include <optional>

#include "entry/register/selec_codigo.h"

namespace vex {

class LimitesMat : public SelectorCodigo {
  Q_OBJECT
 public:
  explicit LimitesMat(QWidget* padre = nullptr);
  bool Validaciones() override;
  const std::optional<QString>& Respuesta() const { return respuesta_; }

 protected:
  void AlActivar() override;
  QString CodigoBusqueda() const override;
  QLineEdit* CampoBusqueda() const override;
  void Responder() override;
  void Cmp_GotFocus(int indice) override;
  bool Cmp_KeyDown(int indice, int tecla, Qt::KeyboardModifiers estado) override;
  bool Cmp_KeyPress(int indice, int caracter) override;

 private:
  int campoBusqueda_ = 0;
  std::optional<QString> respuesta_;
};

// The filiation text of a member by its Perceptor: "Declarante" ("D..."), "Conyuge" ("C..."),
// "Ambos" otherwise.
QString FiliacionMaternidad(const QString& perceptor);

void ListadoMaternidad();

}  // namespace vex
