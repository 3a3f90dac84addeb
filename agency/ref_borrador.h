#pragma once
// The two windows that collect the holders' reference numbers and start the fiscal-data
// import: RefBorrador for the taxpayer of the taxpayer form, RefBorrador2 for a declaration
// code that does not exist yet. "Ratificar" opens the outside viewer on the holder's data.
#include <QDialog>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "agency/datos_fiscales.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vex {

class EntradaAbierta;

class Shape;

// What both windows share: their fields, the "Ratificar" of each holder, the box that F1 shows
// and hides, the highlight drawn 15 twips outside the field that has the focus, and the keys
// that move the focus.
class VentanaReferencias : public QDialog {
  Q_OBJECT
 public:
  QLineEdit& Cmp(int i) { return *cmp_.at(size_t(i)); }
  QCheckBox& ChVer() { return *chVer_; }
  Shape& Resalte() { return *resalte_; }
  virtual void CmOp_Click(int indice) = 0;
  virtual void CmRat_Click(int indice) = 0;

 protected:
  VentanaReferencias(const QString& nombre, const QString& titulo, int campos, QWidget* padre);
  // The field, the holder's "Ratificar" and the box at their designed places (pixels).
  QLineEdit* NuevoCampo(int indice, int x, int y, int ancho);
  void NuevoRatificar(int indice, int x, int y);
  void NuevoVisualizar(int x, int y);
  // A window's own handling of a key in a field before the common one; true when used.
  virtual bool TeclaPropia(int campo, QKeyEvent& tecla);
  bool eventFilter(QObject* objeto, QEvent* evento) override;

  std::vector<QLineEdit*> cmp_;
  std::array<QPushButton*, 2> cmRat_{};
  QCheckBox* chVer_ = nullptr;
  Shape* resalte_ = nullptr;
};

class RefBorrador : public VentanaReferencias {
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

  void CmOp_Click(int indice) override;
  void CmRat_Click(int indice) override;
  QPushButton& CmOp(int i) { return *cmOp_[size_t(i)]; }

 private:
  CampoFicha ficha_;
  std::optional<bool> respuesta_;
  std::array<QPushButton*, 3> cmOp_{};
};

class RefBorrador2 : public VentanaReferencias {
  Q_OBJECT
 public:
  explicit RefBorrador2(QWidget* padre = nullptr);

  void CmOp_Click(int indice) override;
  void CmRat_Click(int indice) override;

 protected:
  // Enter in a NIF field checks its letter; Esc closes.
  bool TeclaPropia(int campo, QKeyEvent& tecla) override;

 private:
  bool Comprobar();
  void Informar(const QString& texto, int campo);

  std::array<QPushButton*, 2> cmOp_{};
};

// The taxpayer form's reference dialog and fiscal-data import over that form, modally, for its
// port (its RefBorrador and DatosFiscales); without the form its fields read empty.
std::optional<bool> RefBorradorEntradaDatos(QString& declarante, QString& conyuge, bool conConyuge,
                                            EntradaAbierta* entrada);
void DatosFiscalesEntradaDatos(EntradaAbierta* entrada);

}  // namespace vex
