#pragma once
// "Notas", the fiscal-year 2019 edition's notes dialog of the taxpayer form: the taxpayer's
// title over the notes text, and under them a band that fades from white to black, with the
// exit (cancel) and save (accept) pictures on it.
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace vex {

class EntradaAbierta;
class Shape;

class NotasEdicion2019 : public QDialog {
 public:
  // The band along the bottom, its fade's columns and where its black begins (twips).
  static constexpr int kAltoBanda = 670, kInicioDegradado = 100, kInicioNegro = 356;

  // entrada: the taxpayer form whose taxpayer the band names; none names no one.
  explicit NotasEdicion2019(const QString& nota, const EntradaAbierta* entrada = nullptr, QWidget* padre = nullptr);

  QString Texto() const;
  // The pictures' labels: 0 cancels, 1 accepts.
  void LbOp_Click(int indice);

 protected:
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void DibujarBarraNotas();

  QString nota_;
  const EntradaAbierta* entrada_;
  QPlainTextEdit* cmp_;
  QLabel* lbCodigo_;
  Shape* shCod_;
};

// The taxpayer form's notes through this dialog (the port's Notas of an edition with the
// fiscal-year 2019 utilities) over that form: true when accepted, the text then replaced.
bool EditarNotaEdicion2019(QString& nota, const EntradaAbierta* entrada);

}  // namespace vex
