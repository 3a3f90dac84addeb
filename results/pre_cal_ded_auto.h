#pragma once
// The window of the regional deductions of one declaration: a page per community ("Pc_0" ..
// "Pc_14"), the captions "Lb_<i>" and the amounts "Cmp_0" .. "Cmp_334" that the result screen
// fills, and "&Salir" ("CmOp"). The page asked for shows in the frame "PcMarco", which scrolls
// when the page is taller than the screen leaves room for.
#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QScrollArea;

namespace vex {

class PreCalDedAuto : public QDialog {
 public:
  // pagina: the community's page to show (the first for one out of range).
  explicit PreCalDedAuto(int pagina = 0, QWidget* padre = nullptr);

  QLabel* Cmp(int indice) const { return cmp_.at(std::size_t(indice)); }
  QWidget* Pagina(int pagina) const { return pc_.at(std::size_t(pagina)); }
  int PaginaPedida() const { return pagina_; }
  // The first display: the page asked for, the window sized around it.
  void Form_Activate();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  std::array<QLabel*, 335> cmp_{};
  std::array<QWidget*, 15> pc_{};
  QScrollArea* marco_ = nullptr;
  QPushButton* salir_ = nullptr;
  int pagina_;
  bool primera_ = true;
};

}  // namespace vex
