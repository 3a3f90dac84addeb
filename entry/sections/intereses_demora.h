#pragma once
// The late-payment interest of undue deductions: per calendar year between a start and an end
// date, at the yearly rates of the edition's table, each year's part kept to four decimals.
#include <QDate>
#include <QString>
#include <vector>

#include "platform/base/currency.h"

namespace vex {

// The yearly rates, indexed by the years between a part's calendar year and the campaign year
// (0: the campaign year itself). Each edition keeps its own table.
const std::vector<float>& TiposInteresDemora(int campana);

// A date text as the calculator shows it ("dd-mm-yyyy"), a Saturday or Sunday moved to the
// next Monday; empty when the text is no date.
QString FechaLaborable(const QString& texto);

// The end of the voluntary period of the year option (0 to 5: campaign year - 6 + option).
QString FechasEjercicio(int campana, int opcion);

struct InteresDemora {
  Currency interes;
  int dias = 0;  // the days shown
};

// The interest of an amount from inicio to fin; ingresar adds the day of payment.
InteresDemora CalcularInteresDemora(int campana, Currency importe, QDate inicio, QDate fin, bool ingresar);

}  // namespace vex

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vex {

// The calculator opened from the pending-amounts form for the year in LbEjer: two rows of
// amounts (state and regional part) from their start dates to a common end date; "&Aplicar"
// writes the total interest into field 10 and the total amount into field 9 of the opener.
class CalculadoraInteresesDemora : public QDialog {
  Q_OBJECT
 public:
  CalculadoraInteresesDemora(QWidget& pendientes, int ejercicio);

  QLineEdit* cTxCmp(int i) const;
  QComboBox* cCbTipo(int fila) const;
  QLabel* cLbDias(int fila) const;
  void Form_Activate();
  // 0 "&Aplicar", 2 "&Salir".
  void cCmOp_Click(int indice);
  // Leaving a text box: its format and the interests that depend on it.
  void cTxCmp_LostFocus(int i);
  void cCbTipo_Click(int fila);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

 private:
  bool CalculaUnInteres(int campo);
  bool ValidarFechaInicio(int fila);
  QString FechaOpcion() const;

  QWidget& pendientes_;
  int campana_;
  int opcion_ = 5;
  bool activada_ = false;
};

}  // namespace vex
