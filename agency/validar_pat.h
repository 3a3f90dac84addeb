#pragma once
// The declaration files window: the files the print dialog produced, their validation and draft
// by the agency's validation service, and their sending by reference, certificate, batch or the
// direct filing.
#include <QDialog>
#include <QString>
#include <functional>

#include "agency/certificados.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace vex {

class EntradaAbierta;
class EtiquetaPulsable;
class Shape;

// What the window hands to other parts of the program. The base class hands nothing on.
class PuertoValidarPat {
 public:
  virtual ~PuertoValidarPat() = default;
  // The "Directa" route once the file has validated: the window, the selected line's taxpayer
  // code, the file, the model ("100" or "714") and the certificate chosen for the filing. Not
  // available, the route does nothing.
  virtual void PresentacionDirecta(QWidget* ventana, const QString& codigo, const QString& fichero,
                                   const QString& modelo, const CertificadoPresentacion& certificado) {}
};

// "Ficheros Telemáticos ": Carpeta and Pares (the "code,stem|" pairs) are set by the opener.
class ValidarPat : public QDialog {
 public:
  // Actions of ValidarPatrimonio.
  enum Modo { Enviar = 0, Validar = 1, Borrador = 2 };
  // Routes of CbPresentar.
  enum Ruta { Referencia = 0, Certificado = 1, PorLotes = 2, Directa = 3 };

  // puerto: where the "Directa" route hands the file; it must outlive the window. Without it the
  // route does nothing. entrada: the taxpayer form the print dialog was opened from, whose fields
  // give the reference route its holder's reference; without one the register gives it.
  explicit ValidarPat(PuertoValidarPat& puerto, EntradaAbierta* entrada = nullptr, QWidget* padre = nullptr);
  explicit ValidarPat(QWidget* padre = nullptr);

  QString Carpeta;
  QString Pares;

  QLineEdit& Cmp(int i) const;
  QComboBox& CbModelo() const { return *cbModelo_; }
  QComboBox& CbPresentar() const { return *cbPresentar_; }
  QListWidget& List1() const { return *lista_; }
  QPushButton& CmOp(int i) const { return *cmOp_[i]; }
  // The file of the certificate chosen or read back, which the line alone cannot tell.
  const QString& FicheroCertificado() const { return ficheroCertificado_; }

  // The first activation: the file list, the choice lists and the certificate fields.
  void Activar();
  // A button: the settings are written first, then 0 closes and 1 to 3 send, validate, draft.
  void CmOp_Click(int i);
  void ValidarPatrimonio(int modo);
  void ImSel_Click();
  void Img1_Click();
  void CbPresentar_Click();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void GrabarAjustes();
  void ConectarAEAT(const QString& ruta, int modo, const QString& fichero);
  bool ValidacionModelos(const QString& modelo, const QString& ruta);
  void ValidacionAEAT(bool modelo100, const QString& ruta, bool validar, const QString& idioma);
  void ConectarConReferencia(bool modelo100, const QString& nif, const QString& codigo);
  void Enmarcar(QWidget& control);

  PuertoValidarPat& puerto_;
  EntradaAbierta* entrada_;
  QLineEdit* cmp_[4];
  QComboBox* cbModelo_;
  QComboBox* cbPresentar_;
  QListWidget* lista_;
  QPushButton* cmOp_[4];
  EtiquetaPulsable* imSel_;
  EtiquetaPulsable* img1_;
  QList<QWidget*> bloqueCertificado_;
  QList<QWidget*> notas_;
  Shape* marco_;
  QString ficheroCertificado_;
  bool primera_ = true;
};

// The window over the folder and the pairs, shown modally (the print dialog's hand-over), its
// "Directa" route handing on to puerto, over the taxpayer form it was opened from, if any.
void MostrarValidarPat(const QString& carpeta, const QString& pares, PuertoValidarPat& puerto,
                       EntradaAbierta* entrada = nullptr);

}  // namespace vex
