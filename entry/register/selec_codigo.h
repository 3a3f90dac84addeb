#pragma once
// The two taxpayer-code pickers, both captioned "Seleccionar ...": "SelecUnCodigo" asks for a
// code and offers the five most recent taxpayers of the settings file ([UltimosCodigosKWO] "0"
// to "4"); "SelecSocio" asks for a code and a holder (declarant, spouse, child 1 or 2) for the
// official forms. Both check that the code is in the register (the findings under "Verificar
// los siguientes datos:" in a box titled "Validaciones", one "- " line each, the dialog staying
// open) and offer the search grid over the register ("EntradaDatos"). A code is answered as
// typed, trailing blanks included.
//
// Controls by name: the fields "Cmp_0" (and "Cmp_1"), their captions "Lb_0" ("Lb_1"), the search
// picture "ImBrw", the focus frame "ShCmp", the buttons "CmOp_1" "&Aceptar" and "CmOp_0"; the
// recent list "LsUltim" or the holder's list "LsCmp".
#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vex {

class Shape;

// What both pickers share: the code field, the search picture, the frame, the buttons and the
// check of the code.
class SelectorCodigo : public QDialog {
  Q_OBJECT
 public:
  QLineEdit* Cmp(int indice) const;
  QPushButton* CmOp(int indice) const;
  // The first showing's work; later calls do nothing.
  void Form_Activate();
  // 0 leaves without an answer, 1 accepts once the code passes the checks.
  void CmOp_Click(int indice);
  // The search picture: the register's search grid; a chosen code replaces the field's text.
  void ImBrw_Click();
  // The checks of "&Aceptar": true without findings.
  virtual bool Validaciones();

 protected:
  // vacio: the finding of an empty code; salir: the leaving button's caption.
  SelectorCodigo(const QString& nombre, const QString& vacio, const QString& salir, QWidget* padre);

  QLineEdit* CrearCampo(int indice, const QRect& geometria, const QString& etiqueta);
  // Places the buttons under the fields and sizes the dialog (pixels).
  void Ajustar(int ancho, int arribaBotones);
  QWidget* ImBrw() const { return imBrw_; }

  virtual void AlActivar() = 0;
  // The code the search grid opens on.
  virtual QString CodigoBusqueda() const = 0;
  // The field the search serves (and Ctrl+L opens the search from): the first one.
  virtual QLineEdit* CampoBusqueda() const { return Cmp(0); }
  virtual void Responder() = 0;
  virtual void Cmp_GotFocus(int indice);
  // Keys a field does not handle in common; true when the key was used.
  virtual bool Cmp_KeyDown(int indice, int tecla, Qt::KeyboardModifiers estado) = 0;
  virtual bool Cmp_KeyPress(int indice, int caracter) { return false; }

  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  bool FiltrarCampo(QLineEdit& campo, int indice, QEvent* evento);

  QString vacio_;
  QWidget* imBrw_;
  Shape* shCmp_;
  bool primeraActivacion_ = true;
};

class SelecUnCodigo : public SelectorCodigo {
  Q_OBJECT
 public:
  explicit SelecUnCodigo(QWidget* padre = nullptr);
  // The list emptied and filled again from the settings file; enabled when it has lines.
  void CargarCodigosRecientes();
  QListWidget* LsUltim() const { return lista_; }
  // The code as typed, empty when the user left.
  const QString& Respuesta() const { return respuesta_; }

 protected:
  void AlActivar() override;
  QString CodigoBusqueda() const override;
  void Responder() override;
  bool Cmp_KeyDown(int indice, int tecla, Qt::KeyboardModifiers estado) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QListWidget* lista_;
  QString respuesta_;
};

class SelecSocio : public SelectorCodigo {
  Q_OBJECT
 public:
  explicit SelecSocio(QWidget* padre = nullptr);
  QListWidget* LsCmp() const { return lista_; }
  // "E," + the holder's letter ("D", "C", "1", "2") + "," + the code as typed; empty when the
  // user left.
  const QString& Respuesta() const { return respuesta_; }

 protected:
  void AlActivar() override;
  QString CodigoBusqueda() const override { return {}; }
  void Responder() override;
  void Cmp_GotFocus(int indice) override;
  bool Cmp_KeyDown(int indice, int tecla, Qt::KeyboardModifiers estado) override;
  bool Cmp_KeyPress(int indice, int caracter) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The clicked line of the list into its field, and the focus moved on.
  void ElegirLinea();

  QListWidget* lista_;
  QString respuesta_;
};

// Shows the pickers modally and gives their answers. ElegirUnCodigo is the taxpayer form's code
// search (its port's SelecUnCodigo), which the shared popup's "  Seleccionar un código" reaches too.
QString ElegirUnCodigo();
QString ElegirSocio();

}  // namespace vex
