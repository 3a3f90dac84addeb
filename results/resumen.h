#pragma once
// The joint-versus-individual summary "Resumen": the joint return of the family beside the
// individual returns of its members, read from the summary list it is handed (6 declarations of
// 18 cells, each ended by "|": Precalculo::ListaResumen), the cheaper taxation recommended, the
// adviser's choice stored in the taxpayer form with the declaration state and the compensation
// between spouses, and the comparison printed.
//
// Controls: the amounts "LbImp_0" .. "LbImp_107" (cell index = declaration x 18 + row; the
// marker cells 17, 35, .. 107 stay empty), the captions "LbCmp_0" .. "LbCmp_21", the options
// "Op_0" (joint) and "Op_1" (individual), "LbTri", the buttons "CmOp_0" Salir, "CmOp_1"
// Imprimir, "CmOp_2" Aceptar, the frames "Sh_0" (the grid) and "Sh_1" (the options), and the
// notice "LbAviso" over the individual columns.
//
// A list whose joint declaration was produced and no individual one (the taxation "Conjunta"
// was stored, so the run kept only the joint result) has nothing to compare: no option is
// preselected, the notice tells how to get the individual returns, and "&Aceptar" waits for
// the adviser's own choice.
#include <QDialog>
#include <QString>
#include <array>

#include "platform/base/currency.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace vex {

class EntradaAbierta;
class Shape;

class Resumen : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kCeldas = 108, kFilas = 18;

  // entrada: the taxpayer form the adviser's choice is written into (none: nothing is).
  explicit Resumen(EntradaAbierta* entrada = nullptr, QWidget* padre = nullptr);

  // The summary list, as Precalculo::ListaResumen writes it.
  const QString& Lista() const { return lista_; }
  void FijarLista(const QString& lista) { lista_ = lista; }

  // Fills the grid from the list and selects the recommended option (on every showing).
  void Form_Activate();
  // A cell of the list; a missing cell or one that is not a number counts as 0.
  Currency Celda(int indice) const;
  // 0 joint, 1 individual, -1 none chosen.
  int Opcion() const;
  // Whether the list held both taxations, so that the recommendation compares them.
  bool Comparada() const { return comparada_; }
  void Op_Click(int indice);
  void CmOp_Click(int indice);
  void OpAceptar();
  void ImprimirResumen();
  // The answer to its opener: the adviser's choice was stored in the taxpayer form, so the
  // result screen closes too.
  bool Elegida() const { return elegida_; }

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void CrearControles();
  void AplicarColores();

  EntradaAbierta* entrada_;
  QString lista_;
  bool elegida_ = false;
  std::array<Currency, kCeldas> celdas_{};
  bool comparada_ = true;
  std::array<QLabel*, kCeldas> lbImp_{};
  std::array<QLabel*, 22> lbCmp_{};
  std::array<QRadioButton*, 2> op_{};
  QLabel* lbTri_ = nullptr;
  QLabel* lbAviso_ = nullptr;
  std::array<QPushButton*, 3> cmOp_{};
  std::array<Shape*, 2> sh_{};
};

}  // namespace vex
