#pragma once
// The print dialog: the declarations folder and date of a batch, the recalculation of its codes
// when it opens, the generation run on Aceptar and the hand-over of the files produced to the
// declaration-files window.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "declfiles/generacion.h"
#include "platform/print/impresora.h"

class QLineEdit;
class QPushButton;
class QFrame;

namespace vex {

struct Calculo;
class EntradaAbierta;
class EtiquetaPulsable;

// What the dialog works with, which its opener hands it. The base class offers nothing: the
// codes' calculation fails, there are no tables, the generation services are unset and no
// declaration-files window opens.
class PuertoDeclaraciones {
 public:
  virtual ~PuertoDeclaraciones() = default;
  // The calculation of the "|"-joined codes; false when it failed (it has told the user).
  virtual bool CalcularRentas(const QString& codigos) { return false; }
  // The calculation whose tables the run reads; none without one.
  virtual Calculo* TablasCalculo() { return nullptr; }
  // The services of the generation run.
  virtual const ServiciosGeneracion& Generacion() const;
  // The declaration-files window, shown modally with the folder and the pairs of the files, over
  // the taxpayer form the print dialog was opened from (none from the main menu).
  virtual void ValidarPat(const QString& carpeta, const QString& pares, EntradaAbierta* entrada) {}
};

// The program's calculation and writers: the whole calculation over the program's databases,
// made afresh on every CalcularRentas and left for the writers to read, and the model-100 and
// model-714 writers. The declaration-files window is the wiring's to add.
class DeclaracionesDelPrograma : public PuertoDeclaraciones {
 public:
  DeclaracionesDelPrograma();
  ~DeclaracionesDelPrograma() override;
  DeclaracionesDelPrograma(const DeclaracionesDelPrograma&) = delete;
  DeclaracionesDelPrograma& operator=(const DeclaracionesDelPrograma&) = delete;

  bool CalcularRentas(const QString& codigos) override;
  Calculo* TablasCalculo() override;
  const ServiciosGeneracion& Generacion() const override { return generacion_; }

 private:
  struct CalculoActual;
  // One code calculated again into the current calculation (made when there is none).
  bool Recalcular(const QString& codigo);

  std::unique_ptr<CalculoActual> actual_;
  ServiciosGeneracion generacion_;
};

// The pairs "code,stem|" of a run's result "|C1|C2_@_|S1|S2"; empty when there are none.
QString HayPatrimonios(const QString& resultado);

class Imprimir : public QDialog {
 public:
  // servicios: the calculation, the run's services and the declaration-files window; it must
  // outlive the dialog. Without it the dialog closes on opening, its calculation failed.
  // entrada: the taxpayer form the dialog is opened from, which the files written mark and the
  // declaration-files window reads; none from the main menu.
  explicit Imprimir(PuertoDeclaraciones& servicios, EntradaAbierta* entrada = nullptr, QWidget* parent = nullptr);
  explicit Imprimir(QWidget* parent = nullptr);

  // The "|"-joined codes, set by the opener.
  QString Codigos;

  // The first activation: the codes recalculated; false when the dialog is to close.
  bool Activar();
  void Aceptar();
  void ValidarPatrimonio();
  void ElegirCarpeta();
  // The printer set-up of the program's printer (Ctrl+P).
  void ConfigurarImpresora();

  QLineEdit* Cmp(int i) const { return cmp_[i]; }
  QPushButton* CmOp(int i) const { return cmOp_[i]; }
  // The taxpayer form it was opened from; none from the main menu.
  EntradaAbierta* Entrada() const { return entrada_; }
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

  PuertoDeclaraciones& servicios_;
  EntradaAbierta* entrada_;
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
// code, opened over that form.
void ImprimirDesdeEntradaDatos(const QString& codigo, PuertoDeclaraciones& servicios, EntradaAbierta* entrada);
// The main menu's opening, with the codes the range dialog returned.
void ImprimirDesdeMenu(const QString& codigos, PuertoDeclaraciones& servicios);

}  // namespace vex
