#pragma once
// "Máquina Virtual": the java the plain-paper listing runs the print module with, asked for
// when neither the setting nor PATH gives one. The choice is stored as [General] "Java" of
// VEX.INI, where the listing reads it; nothing is copied into a system folder.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vex {

inline constexpr char kNombreJava[] = "java";

class BuscarJv : public QDialog {
 public:
  explicit BuscarJv(QWidget* parent = nullptr);

  // 0 "Cancelar", 1 "Aceptar", 2 "Búsqueda manual", 3 "Búsqueda automática".
  void CmOp_Click(int indice);
  // "Cancelar" or the window closed without a java.
  bool Cancelado() const { return cancelado_; }

  QLineEdit* Cmp() const { return cmp_; }
  QPushButton* CmOp(int indice) const { return cmOp_[indice]; }

 private:
  bool cancelado_ = true;
  QLineEdit* cmp_;
  QLabel* lb_;
  QPushButton* cmOp_[4];
};

// The executable files called `nombre` under the folder and its subfolders, depth first,
// symbolic links not followed. The walk stops after `limite` files found or `carpetas` folders
// visited; `completa` then says false.
QStringList BuscarFicheros(const QString& raiz, const QString& nombre, int limite, int carpetas, bool& completa);

// "Búsqueda automática de ... ": the user's home folder searched and the files found offered in a
// list; the chosen path, empty when nothing was found or the user left.
QString BuscarJvAuto(const QString& nombre);

}  // namespace vex
