#pragma once
// The main window's own small windows: the exit confirmation and the busy window.
#include <QDialog>

class QLabel;

namespace vex {

// "¿ Desea salir de la aplicación ?": only "No" keeps the program; "Sí", Esc and closing the box
// let it close.
class VexSalir : public QDialog {
 public:
  explicit VexSalir(QWidget* parent = nullptr);
  void CmdOp_Click(int indice);
  // True once "No" was pressed.
  bool DijoNo() const { return no_; }

 private:
  bool no_ = false;
};

// A small modeless window saying what the program is busy with.
class EnProceso : public QDialog {
 public:
  explicit EnProceso(QWidget* parent = nullptr);
  QLabel* LbMsg() const { return lbMsg_; }

 private:
  QLabel* lbMsg_;
};

// Shows the busy window with that text (the default one when empty) and the main window's
// caption, and lets pending window events run once. The caller closes it when done.
std::unique_ptr<EnProceso> VerEnProceso(const QString& texto, QWidget* principal);

}  // namespace vex
