#pragma once
// The two windows that collect the holders' reference numbers and start the fiscal-data
// import: RefBorrador for the taxpayer of the taxpayer form, RefBorrador2 for a declaration
// code that does not exist yet. "Ratificar" opens the outside viewer on the holder's data.
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "agency/datos_fiscales.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vex {

class Shape;

class RefBorrador : public QDialog {
  Q_OBJECT
 public:
  // The references of the taxpayer form (fields 67 and 68); the spouse's part disabled
  // without a spouse.
  RefBorrador(const QString& declarante, const QString& conyuge, bool conConyuge, CampoFicha ficha,
              QWidget* padre = nullptr);

  // Nothing when the user left, false when accepted, true when the import was asked for; the
  // references as typed, trimmed.
  std::optional<bool> Respuesta() const { return respuesta_; }
  QString Declarante() const;
  QString Conyuge() const;

  void CmOp_Click(int indice);
  void CmRat_Click(int indice);
  QLineEdit& Cmp(int i) { return *cmp_[size_t(i)]; }
  QPushButton& CmOp(int i) { return *cmOp_[size_t(i)]; }
  QCheckBox& ChVer() { return *chVer_; }
  // Drawn 15 twips outside the field that has the focus.
  Shape& Resalte() { return *resalte_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  Shape* resalte_ = nullptr;
  CampoFicha ficha_;
  std::optional<bool> respuesta_;
  std::array<QLineEdit*, 2> cmp_{};
  std::array<QPushButton*, 3> cmOp_{};
  std::array<QPushButton*, 2> cmRat_{};
  QCheckBox* chVer_ = nullptr;
};

class RefBorrador2 : public QDialog {
  Q_OBJECT
 public:
  explicit RefBorrador2(QWidget* padre = nullptr);

  void CmOp_Click(int indice);
  void CmRat_Click(int indice);
  QLineEdit& Cmp(int i) { return *cmp_[size_t(i)]; }
  QCheckBox& ChVer() { return *chVer_; }
  Shape& Resalte() { return *resalte_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  Shape* resalte_ = nullptr;
  bool Comprobar();
  void Informar(const QString& texto, int campo);

  std::array<QLineEdit*, 7> cmp_{};
  std::array<QPushButton*, 2> cmOp_{};
  std::array<QPushButton*, 2> cmRat_{};
  QCheckBox* chVer_ = nullptr;
};

// The taxpayer form's reference dialog and import, and main-menu entry 2.
void InstalarAgencia();

}  // namespace vex
