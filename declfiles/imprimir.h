#pragma once
// The print dialog: the declarations folder and date of a batch, the recalculation of its codes
// when it opens, the generation run on Aceptar and the hand-over of the files produced to the
// declaration-files window.
#include <QDialog>
#include <QString>
#include <functional>

#include "declfiles/generacion.h"
#include "platform/print/impresora.h"

class QLineEdit;
class QPushButton;
class QFrame;

namespace vex {

struct AccionesPrincipal;

struct Calculo;
class EtiquetaPulsable;

// "E" when the dialog was opened from the taxpayer form, empty from the main menu; the writers
// read it.
inline QString OrigenImpresion;

// What the dialog works with, which the program fills once its calculation is built.
struct ServiciosDeclaraciones {
  // The calculation of the "|"-joined codes; false when it failed (it has told the user).
  std::function<bool(const QString& codigos)> CalcularRentas;
  // The calculation whose tables the run reads.
  std::function<vex::Calculo*()> TablasCalculo;
  ServiciosGeneracion generacion;
  // The declaration-files window, shown modally with the folder and the pairs of the files.
  std::function<void(const QString& carpeta, const QString& pares)> ValidarPat;
};
ServiciosDeclaraciones& Declaraciones();

// The pairs "code,stem|" of a run's result "|C1|C2_@_|S1|S2"; empty when there are none.
QString HayPatrimonios(const QString& resultado);

class Imprimir : public QDialog {
 public:
  explicit Imprimir(QWidget* parent = nullptr);

  // The "|"-joined codes, set by the opener.
  QString Tag;

  // The first activation: the codes recalculated; false when the dialog is to close.
  bool Activar();
  void Aceptar();
  void ValidarPatrimonio();
  void ElegirCarpeta();
  // The printer set-up of the program's printer (Ctrl+P).
  void ConfigurarImpresora();

  QLineEdit* Cmp(int i) const { return cmp_[i]; }
  QPushButton* CmOp(int i) const { return cmOp_[i]; }
  // The pairs list of the files produced, which CmOp(2) hands on.
  const QString& ParesGenerados() const { return pares_; }
  // The codes the last run could not generate.
  const QStringList& CodigosFallidos() const { return fallidos_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool ValidarCarpetaEnvio();

  bool primera_ = true;
  QString codigos_;
  QString pares_;
  QStringList fallidos_;
  QLineEdit* cmp_[2];
  QPushButton* cmOp_[3];
  EtiquetaPulsable* image1_;
  QFrame* shCmp_;
};

// The taxpayer form's print button, once its own checks and save are done: the dialog for that
// code, opened as from that form.
void ImprimirDesdeEntradaDatos(const QString& codigo);
// The main menu's opening, with the codes the range dialog returned.
void ImprimirDesdeMenu(const QString& codigos);

// Main-menu entry 4: the range dialog, then the print dialog.
void InstalarDeclaraciones(AccionesPrincipal& principal);

}  // namespace vex
