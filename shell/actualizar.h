#pragma once
// The window that brings the register of an old general database up to the current set of
// columns, according to the version number its opener sets; it runs when shown and
// closes. Its progress is a text of indented lines.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vex {

namespace jet {
class Database;
}

class Actualizar : public QDialog {
 public:
  explicit Actualizar(QWidget* parent = nullptr);

  int Version = 0;

  // The register update for that version over the data folder's general and detail databases.
  void OpActualizar();
  // A progress line: five blanks per level, "• " before a table (level 1).
  void Imprimir(int nivel, const QString& texto);
  QString Progreso() const;

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  bool AbrirBD(jet::Database& db, const QString& ruta);

  QPlainTextEdit* cmpAct_;
  QPushButton* continuar_;
  bool activado_ = false;
};

}  // namespace vex
