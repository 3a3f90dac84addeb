#pragma once
// The record preview "VistaPrevia" (caption "Vista Previa"): every record a taxpayer has in the
// fourteen data-entry sections on one screen, one line per record, those left out of the
// calculation marked "× ". A double click or Enter on a line, or a record chosen in a
// section's search (a click on its heading), asks the taxpayer form it is built over to open
// that section at that record (EntradaAbierta::PedirSeccion) and closes the window; otherwise
// that form's pending section stays -1.
//
// It is built with the taxpayer code and shown modally. Controls: "LbCmp_0" code, "LbCmp_1" name, "Lb_0" ..
// "Lb_13" headings, "Ls_0" .. "Ls_13" lists, "LbMsg" message line, "CmOp_0" "&Salir",
// "CmpAux" the off-screen field that holds the focus while a choice closes the window.
#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vex {

class EntradaAbierta;

class VistaPrevia : public QDialog {
  Q_OBJECT
 public:
  // entrada: the taxpayer form whose tabs it names its sections after and that it asks to open
  // a record (none: the tabs' own captions, and a choice only closes it).
  explicit VistaPrevia(const QString& codigo, EntradaAbierta* entrada = nullptr, QWidget* padre = nullptr);

  const QString& Codigo() const { return codigo_; }

  // The first activation: the taxpayer's name and every section filled.
  void Form_Activate();
  void PresentaRegistros();
  void PresentaReg(int seccion, bool inicializar);
  // The record of the list's current line chosen.
  void ElegirRegistro(int lista);
  void Lb_Click(int seccion);
  void Ls_Click(int lista);
  void Ls_DblClick(int lista);

  QLabel* Lb(int i) const { return lb_.at(std::size_t(i)); }
  QListWidget* Ls(int i) const { return ls_.at(std::size_t(i)); }
  QLabel* LbMsg() const { return msg_; }

  // A list line: the mark, the description in 150 characters and the counter.
  static QString LineaLista(const QString& calcular, const QString& descripcion, const QString& contador);
  // A list's height in twips for its number of lines.
  static int AltoLista(int lineas);

 protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  std::array<QLabel*, 14> lb_{};
  std::array<QListWidget*, 14> ls_{};
  QLabel* cmp_[2];
  QLabel* msg_;
  QLineEdit* aux_;
  QPushButton* salir_;
  EntradaAbierta* entrada_;
  QString codigo_;
  bool primeraActivacion_ = true;
  bool deseleccionar_ = true;
};

// The preview of the taxpayer's records over the taxpayer form, modally: the register form's
// "V.Previa" and every section form's popup, through the forms' port.
void MostrarVistaPrevia(const QString& codigo, EntradaAbierta* entrada);

}  // namespace vex
