#pragma once
// The modal folder chooser: a folder tree, the files of the folder that match a pattern, and
// the chosen folder's text, which accepting gives back (Elegida); cancelling gives nothing.
#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace vex {

class SelecDir : public QDialog {
 public:
  explicit SelecDir(QWidget* parent = nullptr);

  // The folder to start in; cleared at activation when it names no folder.
  QString Inicio;
  // The file list's pattern ("*.*" unless the caller sets another, such as "*.EXE").
  void FijarPatron(const QString& patron);

  QString Carpeta() const;  // the folder the tree and the file list show
  QStringList Ficheros() const;
  // The folder's text as accepted; empty until then and when cancelled.
  const QString& Elegida() const { return elegida_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Activar();
  void IrA(const QString& carpeta);
  void LlenarFicheros(const QString& carpeta);

  QString patron_ = QStringLiteral("*.*");
  QString carpeta_;
  QString elegida_;
  QFileSystemModel* modelo_;
  QTreeView* dir_;
  QListWidget* file_;
  QLineEdit* cmp_;
};

}  // namespace vex
