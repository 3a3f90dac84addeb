#pragma once
// The code-range dialog of the listings, "LimitesCod" (caption "Seleccionar Contribuyentes
// ..."): "Desde" (Cmp_0) and "Hasta" (Cmp_1), the order under "Clasificado por :" (Fr_0: Op_0
// "N.I.F.", Op_1 "Apellidos y nombre", Op_2 "Código", the last one chosen), "&Aceptar" (CmOp_1)
// and "&Salir" (CmOp_0). ModoSoloCodigos chooses the codes-only mode of the code export.
// Its answer, Respuesta(): the two limits blank-padded (cut) to 9 characters joined by ",", in
// listing mode followed by "," and the order column ("Nif", "Apellido1", "Codigo"); none when
// the dialog was left.
//
// BuscarLimites turns a range into the codes of this application's taxpayers.
#include <QString>
#include <optional>

#include "entry/register/selec_codigo.h"

class QGroupBox;
class QRadioButton;

namespace vex {

class LimitesCod : public SelectorCodigo {
  Q_OBJECT
 public:
  explicit LimitesCod(QWidget* padre = nullptr);

  QRadioButton* Op(int indice) const;
  // What the caller of the codes-only mode does before showing it: the mode chosen, the order
  // hidden, the commands moved up and the window 2650 twips high.
  void ModoSoloCodigos();
  bool SoloCodigos() const { return soloCodigos_; }
  bool Validaciones() override;
  const std::optional<QString>& Respuesta() const { return respuesta_; }

 protected:
  void AlActivar() override;
  QString CodigoBusqueda() const override;
  QLineEdit* CampoBusqueda() const override;
  void Responder() override;
  void Cmp_GotFocus(int indice) override;
  bool Cmp_KeyDown(int indice, int tecla, Qt::KeyboardModifiers estado) override;

 private:
  QGroupBox* marco_;
  bool soloCodigos_ = false;
  int campoBusqueda_ = 0;
  std::optional<QString> respuesta_;
};

// The search picture shown 45 twips right of a code field, for that field.
void MostrarBusquedaJunto(QWidget& imagen, const QLineEdit& campo);

// The limit as the answer holds it: cut or blank-padded to 9 characters.
QString LimiteRelleno(const QString& limite);
// The codes of Contribuyentes with Apl2 = 1 from the lower limit (the text's first 9
// characters, trimmed) to the upper one (its last 9), both included, "|"-joined in code order,
// descending when the lower limit sorts after the upper one; empty when none (or after a failure,
// reported).
QString BuscarLimites(const QString& limites);

}  // namespace vex
