#pragma once
// The text-file viewer "PresentaInf" (caption "Presentar Información"): a text file shown with
// every line indented by five blanks, and printed under its caption. The earlier editions'
// print module opens it over its incident file.
//
// It is built with its caption and the file's path and shown modally. Controls: the text "Cmp_0", the buttons "Cm_0" Cancelar, "Cm_1" Imprimir, "Cm_2"
// Ayuda, the frame "Shape1_1".
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace vex {

class Shape;

class PresentaInf : public QDialog {
  Q_OBJECT
 public:
  explicit PresentaInf(const QString& titulo = {}, const QString& fichero = {}, QWidget* padre = nullptr);

  const QString& Titulo() const { return titulo_; }
  const QString& Fichero() const { return fichero_; }

  // The caption set and the file loaded; a missing file is told and closes the window.
  // Run when the window shows.
  void Form_Activate();
  void CargarInf();
  void ImprimirInf();
  void Cm_Click(int indice);
  QPlainTextEdit* Cmp() const { return cmp_; }

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  QPlainTextEdit* cmp_;
  QPushButton* cm_[3];
  Shape* shape_;
  QString titulo_, fichero_;
  bool activacionPendiente_ = false;
};

}  // namespace vex
