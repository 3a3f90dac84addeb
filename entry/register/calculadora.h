#pragma once
// "Calculadora", the four-function calculator that F4 opens on a numeric field of a data-entry
// form and the shared popup opens plain. Its readout uses the Spanish decimal comma whatever
// the machine's locale: while a number is typed without decimals the readout ends in ",", and
// the digits go in before it.
//
// Controls by name: "Number_0" to "Number_9", "Operator_0" "/" to "Operator_4" "=" (1 "+",
// 2 "x", 3 "-"), "PDecimal", "Percent", "Cancel" "C", "CancelEntry" "CE", "Importar" "V",
// "CmOp_0" "Aceptar", "CmOp_1" "Cancelar" and the readout "Readout".
#include <QDialog>
#include <QString>
#include <optional>
#include <variant>

class QLabel;
class QPushButton;

namespace vex {

class Calculadora : public QDialog {
  Q_OBJECT
 public:
  // inicial: the field's value ("12,60"); not a number (the popup's empty text) disables "V"
  // and "Aceptar".
  explicit Calculadora(const QString& inicial, QWidget* padre = nullptr);

  QString Readout() const;
  QPushButton* Boton(const QString& nombre) const;

  void Number_Click(int digito);
  void Operator_Click(int indice);
  void PDecimal_Click();
  void Percent_Click();
  void Cancel_Click();
  void CancelEntry_Click();
  void Importar_Click();
  // 0 "Aceptar": "=", then the readout is the answer; 1 "Cancelar": no answer.
  void CmOp_Click(int indice);
  // The readout accepted with "Aceptar"; nothing until then, and when cancelled or closed.
  const std::optional<QString>& Respuesta() const { return respuesta_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  enum class Entrada { Ninguna, Numero, Operador, Porcentaje, Negativo, BorradaEntrada };
  // The first operand: the readout's text as it was read, or a result once computed.
  using Valor = std::variant<QString, double>;

  void Inicio();
  void FijarReadout(const QString& texto);
  // The key's button pressed as a click would; false when the key has none.
  bool Tecla(QKeyEvent& tecla);
  static double Numero(const Valor& v);

  QString inicial_;
  QLabel* readout_;
  Valor acumulador_ = 0.0;
  Valor operando_ = 0.0;
  bool modoDecimal_ = false;
  int numOperaciones_ = 0;
  Entrada ultimaEntrada_ = Entrada::Ninguna;
  QString operadorPendiente_ = QStringLiteral(" ");
  std::optional<QString> respuesta_;
};

// The calculator shown modally with that start value: the accepted readout, nothing when the
// user cancelled or closed it.
std::optional<QString> MostrarCalculadora(const QString& inicial);

}  // namespace vex
