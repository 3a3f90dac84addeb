#pragma once
// "Conversiones Pesetas-Euros": an amount converted between pesetas and euros, both ways, as
// the user types, at the irrevocable rate of the peseta.
#include <QDialog>

#include "platform/base/currency.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vex {

struct Ley;

// The figures of an earlier edition: its own parameter file, else the nearest later edition's
// (the earliest editions have none, and the figures they use did not change).
const Ley& LeyEdicionAnterior(int ejercicio);

// Whole pesetas: the whole part of euros x rate + 0.5, so halves go up.
Currency EurosAPesetas(Currency euros, Currency pesetasPorEuro);
// Euros to the cent, halves away from zero.
Currency PesetasAEuros(Currency pesetas, Currency pesetasPorEuro);

class Euro : public QDialog {
 public:
  // The edition's rate (LeyEdicionAnterior).
  explicit Euro(Currency pesetasPorEuro, QWidget* parent = nullptr);

  // A click on "Pesetas" (0) or "Euros" (1).
  void Op_Click(int indice);

  QLineEdit* Cmp(int i) const { return cmp_[i]; }
  QRadioButton* Op(int i) const { return op_[i]; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Cmp_Change(int indice);

  Currency cambio_;
  bool activado_ = false;
  QLineEdit* cmp_[2];
  QRadioButton* op_[2];
  QPushButton* salir_;
};

}  // namespace vex
