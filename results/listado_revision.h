#pragma once
// Main-menu entry 26, the window "RevisionRentas" (caption "Comprobación de declaraciones de
// renta presentadas"): every presented return (a taxpayer whose declaration state begins with
// "2") is calculated again with this version, and each compared item that changed against the
// rows stored by the earlier version (the version snapshot of Resultados) gives a line of
// RptRevisionRentas; without any, one line says that all are correct. A code whose new
// calculation fails gets one line saying so and is not compared.
//
// Controls: "CmOp_1" "&Inicio", "CmOp_0" "&Salir", "CmOp_2" "&Guardar ...", the message label
// "LbMsg", the caption "Lb" ("Resultados del Análisis") and the list "LsRes", which stays empty.
#include <QDialog>
#include <vector>

#include "results/puerto_calculo.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vex {

// A compared item: a box, plus a second box when given.
struct CasillaRevision {
  int casilla;
  int suma;  // 0: none
  const char* descripcion;
};
// The 37 items in the order they are compared.
const std::vector<CasillaRevision>& CasillasRevision();

class RevisionRentas : public QDialog {
  Q_OBJECT
 public:
  // calculo: the new calculation of each presented return (PuertoCalculo::Calcular).
  explicit RevisionRentas(PuertoCalculo& calculo, QWidget* padre = nullptr);

  QPushButton* CmOp(int indice) const;
  QLabel* LbMsg() const { return lbMsg_; }
  QListWidget* LsRes() const { return lsRes_; }
  // 1 runs the re-check, then every command closes the window.
  void CmOp_Click(int indice);
  void OpInicio();

 private:
  PuertoCalculo& calculo_;
  QLabel* lbMsg_;
  QListWidget* lsRes_;
};

}  // namespace vex
