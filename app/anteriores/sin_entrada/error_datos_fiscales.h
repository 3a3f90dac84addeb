#pragma once
// "Disconformidad con Datos Fiscales": the kinds of the agency's fiscal data the taxpayer
// disagrees with, one tick each, kept as an 18-character flag string ("0" clear, "1" ticked,
// "2" grey) with a "Sí"/"No" indicator. No register column holds them (the taxpayer's and the
// member's form fields that the form would address are bound to other columns), so the form
// hands both back to its opener and writes nothing itself.
#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

namespace vex {

class ErrorDatosFiscales : public QDialog {
 public:
  static constexpr int kCasillas = 18;

  // tag: "D" the declarant, "C" the spouse (empty: the form loads and keeps nothing);
  // cadena: the opener's flag string.
  ErrorDatosFiscales(const QString& tag, const QString& cadena, QWidget* parent = nullptr);

  // The boxes from a flag string: padded with "0" and cut to 18; a character that is no digit
  // leaves its box as it was.
  void CargarDisconformidad(const QString& cadena);
  // "&Aceptar": the flag string and the indicator of the boxes, then closes.
  void GuardarDisconformidad();

  // What "&Aceptar" left for the opener (empty before, and with an empty tag).
  const QString& Cadena() const { return cadena_; }
  const QString& Indicador() const { return indicador_; }

  QCheckBox* ChDF(int i) const { return ch_[i]; }
  QPushButton* CmOp(int i) const { return cmOp_[i]; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString tag_, inicial_, cadena_, indicador_;
  bool activado_ = false;
  QCheckBox* ch_[kCasillas];
  QPushButton* cmOp_[2];
};

}  // namespace vex
