#pragma once
// The frame of the small modal dialogs that hold the details of the record a form shows
// ("MasDatos…"). They own no record set: at their first showing they copy some fields of the
// form that opened them (the parent) into their own fields, the user edits them, and
// "&Aceptar" checks them, copies them back, recomputes the parent's totals and sets the
// parent's changed mark, so that the parent stores them with its record at its next save.
// "&Cancelar" and Esc close without writing back.
//
// A dialog subclasses the frame: its constructor creates the fields (CrearCampo, creation order
// = tab order) and says which fields it copies (Copiar) and which hold a NIF (CamposNif); it
// types them in DefinirCampos (DefinirCampo with the catalogue's type codes), enables them in
// AlActivar and checks them in Comprobar. Controls by name, as the engine expects: fields
// "Cmp_<i>", labels "Lb_<i>", the list "LsCmp", the focus frame "ShCmp", the buttons "CmOp_0"
// "&Cancelar", "CmOp_1" "&Aceptar" (and "CmOp_2" when asked), the help line "LbAyuda" with
// "ImInfo" when the dialog has one.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vex {

class PuertoMnt;
class Validacion;

class DialogoDetalle : public QDialog {
  Q_OBJECT
 public:
  // padre: the form whose fields are copied; conAyuda: the help line under the fields.
  DialogoDetalle(const QString& nombre, const QString& titulo, QWidget& padre, bool conAyuda = true);
  ~DialogoDetalle() override;

  QWidget& Padre() const { return padre_; }
  // The windows of the form the dialog stands over (through the dialogs between): its calculator
  // serves the dialog's F4. A parent that is no form offers none.
  PuertoMnt& Mnt() const;
  QLineEdit* Cmp(int indice) const;
  QPushButton* CmOp(int indice) const;

  // The first showing's work (load and first activation); later calls do nothing.
  void Form_Activate();
  // 0 "&Cancelar", 1 "&Aceptar", 2 the third button's action.
  virtual void CmOp_Click(int indice);
  // The dialog's checks: the findings in one box ("Verificar los siguientes datos:", an empty
  // line, one "=> " line each), the focus on the first failing field; true without findings.
  bool Validaciones();

 protected:
  // A field with its caption label "Lb_<indice>" at its left (no label for an empty caption);
  // geometry in pixels of the dialog, or of the container (a frame or box of the dialog) that
  // holds the field and its label.
  QLineEdit* CrearCampo(int indice, const QRect& geometria, const QString& etiqueta = {}, int anchoEtiqueta = 180,
                        QWidget* contenedor = nullptr);
  QLabel* Etiqueta(int indice) const;
  // The third button, "CmOp_2", with its caption; its click runs accion.
  void AnadirBoton(const QString& titulo, std::function<void()> accion);
  // Field i of the dialog is field campoPadre of the parent.
  void Copiar(int campo, int campoPadre) { copias_.append({campo, campoPadre}); }
  void CamposNif(QList<int> campos) { nif_ = std::move(campos); }
  // Places the buttons and sizes the dialog below the last row of fields (pixels).
  void Ajustar(int ancho, int alto);

  virtual void DefinirCampos() = 0;
  // The dialog's own enabling, after the copy in.
  virtual void AlActivar() {}
  // Adds the findings (Fallo(field, -1, text): the dialog's fields are not coloured); may tidy
  // the fields. Returns false to drop every finding and accept.
  virtual bool Comprobar(Validacion& v) = 0;
  // The parent's totals after the copy back.
  virtual void TotalesPadre() {}
  // The copy back of "&Aceptar": the pairs of Copiar; a dialog whose copy depends on its data
  // writes its own, field by field.
  virtual void CopiarAlPadre();
  void CopiarAlPadre(int campo, int campoPadre);

  virtual void Cmp_GotFocus(int indice);
  virtual void Cmp_LostFocus(int indice);
  virtual void Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado);
  virtual void Cmp_KeyPress(int indice, int& caracter);

  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  struct Copia {
    int campo, campoPadre;
  };
  void CopiarDesdePadre();
  bool FiltrarCampo(QLineEdit& campo, int indice, QEvent* evento);

  QWidget& padre_;
  bool conAyuda_;
  bool primeraActivacion_ = true;
  QList<Copia> copias_;
  QList<int> nif_;
  std::function<void()> accionTercera_;
};

// Shows the dialog modally, with the parent's field painted in the highlight colour meanwhile
// (none: nothing painted). What MostrarModal returns.
int MostrarDetalle(DialogoDetalle& dialogo, QLineEdit* resaltado = nullptr);

}  // namespace vex
