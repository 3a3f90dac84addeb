#pragma once
// The code-management windows: the code exchange "TraspasarCodigos" (import and export of a
// range of taxpayers as export files), its pickers of export files "SelecCodigosASCII" and of
// model-100 files "SelecCodigosEx", the change and duplicate of a code "CambiarDuplicarCodigo"
// and the notes dialog "Notas" (the taxpayer's notes, or the support export's contact data).
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "entry/register/selec_codigo.h"
#include "transfer/gestion_codigos.h"
#include "transfer/intercambio.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vex {

class Shape;

// The settings of the exchange, [General] of "VEX.INI": "CarpetaIntercambio", the exchange
// folder (the user's home + "KWO/" when missing), and "VisorExportacion", the outside viewer of
// export files that F12 starts in the import mode (no key: F12 does nothing).
QString CarpetaIntercambio();

class TraspasarCodigos : public QDialog {
 public:
  // modo 'I' import, 'E' export; only the tag "T" is opened.
  explicit TraspasarCodigos(char modo, QWidget* padre = nullptr);

  QLineEdit* Cmp(int i) const { return cmp_[std::size_t(i)]; }  // 0 Origen, 1 Destino
  QCheckBox* ChAviso() const { return aviso_; }
  QPushButton* CmOp(int i) const { return cmOp_[std::size_t(i)]; }
  QLabel* LbTras() const { return lbTras_; }
  Intercambio& Estado() { return x_; }

  // The selection button: the import or the export of the mode.
  void Seleccionar();
  void SeleccionarDirectorio(int campo);

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Importar();
  void Exportar();
  void Carpetas(bool recortar);

  Intercambio x_;
  std::array<QLineEdit*, 2> cmp_{};
  QCheckBox* aviso_;
  std::array<QPushButton*, 2> cmOp_{};
  QLabel* lbTras_;
  QWidget* imagen_;
  Shape* shCmp_;
  int foco_ = 0;
  bool activado_ = false;
};

// What both file pickers share: the list, its count and the three buttons; the origin folder
// is the opener's. The list is filled at the first showing; with nothing
// to offer the picker tells so and closes. Its answer, Respuesta(), is what "&Aceptar" chose;
// none when the picker was left or closed itself.
class SelectorFicheros : public QDialog {
 public:
  QString origen;  // ending in "/"

  QListWidget* LsLimites() const { return lista_; }
  QPushButton* CmOp(int i) const { return cmOp_[std::size_t(i)]; }  // 0 Salir, 1 Aceptar, 2 Eliminar
  QLabel* LbNumCod() const { return numero_; }
  // The first showing's filling; false when the picker is to close.
  bool Activar();
  const std::optional<QString>& Respuesta() const { return respuesta_; }

 protected:
  SelectorFicheros(const QString& nombre, const QString& titulo, int ancho, QWidget* padre);
  virtual bool Cargar() = 0;
  // The answer of "&Aceptar" from the list as it stands.
  virtual QString Aceptar() = 0;
  virtual void Eliminar() = 0;
  // The list's entries told, the buttons enabled while there are some.
  void Contar();
  void Vacia(const QString& titulo);

  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

  QListWidget* lista_;
  QLabel* numero_;
  std::array<QPushButton*, 3> cmOp_{};
  bool activado_ = false;
  std::optional<QString> respuesta_;
};

// This edition's export files of the origin folder; "Aceptar" answers the codes of every entry
// left in the list, selected or not, "|"-joined.
class SelecCodigosASCII : public SelectorFicheros {
 public:
  explicit SelecCodigosASCII(QWidget* padre = nullptr);

 protected:
  bool Cargar() override;
  QString Aceptar() override;
  void Eliminar() override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The model-100 files of the year before the edition's in the origin folder, all selected;
// "Aceptar" answers the selected entries' file names, "|"-joined (empty when none is selected).
class SelecCodigosEx : public SelectorFicheros {
 public:
  explicit SelecCodigosEx(QWidget* padre = nullptr);

 protected:
  bool Cargar() override;
  QString Aceptar() override;
  void Eliminar() override;
};

// "Cambiar - Duplicar Códigos": the tag "C" changes a code, "D" duplicates it; a preset code
// stands in "Código Actual", locked. The window stays open for another operation.
class CambiarDuplicarCodigo : public SelectorCodigo {
  Q_OBJECT
 public:
  CambiarDuplicarCodigo(char modo, const QString& codigo, QWidget* padre = nullptr);
  QLabel* LbMsg() const { return lbMsg_; }
  CambioCodigo& Estado() { return c_; }
  // "&Aceptar": the checks, then the operation; true when it was done.
  bool Aceptar();

 protected:
  void AlActivar() override;
  QString CodigoBusqueda() const override;
  QLineEdit* CampoBusqueda() const override;
  void Responder() override {}
  void Cmp_GotFocus(int indice) override;
  bool Cmp_KeyDown(int indice, int tecla, Qt::KeyboardModifiers estado) override;

 private:
  CambioCodigo c_;
  QString preset_;
  QLabel* lbMsg_;
  int campoBusqueda_ = 0;
};

// What the notes dialog is opened for: the taxpayer form's "Anotar" edits the
// taxpayer's notes, the support export ("EXPO") asks the contact data and the incident.
enum class ModoNotas { Anotar, Exportar };

class Notas : public QDialog {
 public:
  Notas(ModoNotas modo, const QString& codigo, QWidget* padre = nullptr);

  QPlainTextEdit* Texto() const { return texto_; }
  QLineEdit* Cmp(int i) const { return cmp_[std::size_t(i - 1)]; }  // 1 telephone, 2 e-mail, 3 person
  QPushButton* CmOp(int i) const { return cmOp_[std::size_t(i)]; }
  // "&Aceptar": true when the dialog closes accepted.
  bool Aceptar();
  // The accepted text: the notes or the contact answer; none when left.
  const std::optional<QString>& Respuesta() const { return respuesta_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  ModoNotas modo_;
  QPlainTextEdit* texto_;
  std::array<QLineEdit*, 3> cmp_{};
  std::array<QPushButton*, 2> cmOp_{};
  Shape* shCmp_;
  std::optional<QString> respuesta_;
};

// The taxpayer's notes in the dialog: true when accepted, the text then replaced.
bool EditarNota(const QString& codigo, QString& nota);
// The support export's contact answer for the code; none when left.
std::optional<QString> PedirContactoExportacion(const QString& codigo);

// The taxpayer form's support export of the code (exportar_codigo.h), for its port (its
// ExportarCodigo); its notes are EditarNota.
void ExportarCodigoSoporte(QWidget& formulario, const QString& codigo);
// The icon popup's "  Duplicar el Código": the duplicate window with that code preset, when the
// register has taxpayers.
void DuplicarCodigoDesdeMenu(const QString& codigo);

}  // namespace vex
