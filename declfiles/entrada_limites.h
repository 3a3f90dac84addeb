#pragma once
// The choice of the taxpayers whose declaration files one batch generates: the register's
// taxpayers of this application that file individually or jointly, moved between two lists.
// Accepting gives the chosen codes back, "|"-joined.
#include <QDialog>
#include <QString>
#include <optional>

#include "platform/jet/dao.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vex {

class EntradaLimites : public QDialog {
 public:
  explicit EntradaLimites(QWidget* parent = nullptr);
  ~EntradaLimites() override;

  // The first activation: the list of taxpayers; false when the dialog is to close (nothing to
  // choose, or the query failed).
  bool Activar();

  void CargarCodigos();
  void InsertarLimite(int n);
  void EliminarLimite(int n);
  QString ListaCodigosSeleccionados() const;
  // The codes accepted, "|"-joined; nothing until the user accepts, and again once he leaves.
  const std::optional<QString>& Elegidos() const { return elegidos_; }

  // One row: the name cut or padded to 31, a blank, the code padded to 12, the state letter,
  // six blanks and the taxation letter.
  static QString FilaLista(const QString& nombre, const QString& codigo, const QString& estado,
                           const QString& tributacion);

  // The headings of the lists, each standing over the first character of its column.
  static QString Cabecera();
  // The note of the taxpayers the list leaves out for want of a chosen taxation; empty for none.
  static QString NotaExcluidos(const QStringList& codigos);

  QListWidget* LsLim() const { return lsLim_; }
  QListWidget* LsLimSel() const { return lsLimSel_; }
  QPushButton* CmSel(int i) const { return cmSel_[i]; }
  QPushButton* CmOp(int i) const { return cmOp_[i]; }
  QLabel* LbExcluidos() const { return excluidos_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The taxpayers of this application without a joint or individual taxation, by code.
  static QStringList Excluidos();
  void Mover(QListWidget& origen, QListWidget& destino, bool todas);
  void Aceptar();
  void Salir();

  bool primera_ = true;
  std::optional<QString> elegidos_;
  jet::Recordset rs_;
  QListWidget* lsLim_;
  QListWidget* lsLimSel_;
  QPushButton* cmSel_[4];
  QPushButton* cmOp_[2];
  QLabel* excluidos_;
};

// Opens the dialog modally, as the main menu does: the codes chosen, nothing when the user left.
std::optional<QString> MostrarEntradaLimites();

}  // namespace vex
