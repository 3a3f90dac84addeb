#pragma once
// "ImpresosPan": the official form on screen, sheet by sheet over its pictures. The main menu
// sets the caption into Parametro and the form (class "T", model "102" or "108"); the first showing asks the
// taxpayer and the holder (102) or the quarter, loads the form (formularios.h) and shows sheet 1.
// Controls by name: the viewport "PcWin" with the sheet area "PcFondo" and the edit boxes
// "Cmp_0" (numeric types) and "Cmp_1" ("A", "F") inside it, the scroll bar "Vs", the message bar
// "PcMsg" with "LbCod".
#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "results/formularios.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollBar;

namespace vex {

class ImpresosPan;

// The window's "I&mprimir" and "Imp&ortar"; an entry whose action is not available stays
// disabled. The base class offers neither.
class PuertoFormularios {
 public:
  virtual ~PuertoFormularios() = default;
  // Whether Imprimir prints.
  virtual bool ImprimirDisponible() const { return false; }
  // The open form printed.
  virtual void Imprimir(ImpresosPan& ventana) {}
  // Whether Importar imports.
  virtual bool ImportarDisponible() const { return false; }
  // The taxpayer's stored values brought into the open form.
  virtual void Importar(ImpresosPan& ventana) {}
  // The calculator over an amount box's value (F4): the accepted readout, nothing when the user
  // cancelled it or there is no calculator.
  virtual std::optional<QString> Calculadora(const QString& inicial) { return std::nullopt; }
};

class HojaImpreso;

class ImpresosPan : public QDialog {
  Q_OBJECT
 public:
  // acciones: what "I&mprimir" and "Imp&ortar" run; it must outlive the window. Without it both
  // entries stay disabled.
  explicit ImpresosPan(PuertoFormularios& acciones, QWidget* padre = nullptr);
  explicit ImpresosPan(QWidget* padre = nullptr);
  ~ImpresosPan() override;

  QString Parametro;
  // The form to show: its class ("T" typed, "A" annual) and model ("102").
  void FijarImpreso(const QString& clase, const QString& modelo) {
    clase_ = clase;
    modelo_ = modelo;
  }

  Impreso& Form() { return imp_; }
  int HojaActual() const { return hoja_; }
  int UltimaHoja() const { return ultimaHoja_; }
  int CampoActual() const { return campo_; }
  int Cambiado() const { return cambiado_; }
  QLineEdit* Cmp(int i) const;
  QWidget* PcFondo() const;
  QScrollBar* Vs() const { return vs_; }
  QLabel* PcMsg() const { return pcMsg_; }
  QLabel* LbCod() const { return lbCod_; }
  QMenuBar* Menu() const { return menu_; }
  // The entry of a menu by its caption ("&Grabar", "&Hoja/&Siguiente").
  QAction* Accion(const QString& ruta) const;
  // The sheet as drawn (picture and values).
  const QImage& Lienzo() const;

  void Form_Activate();
  void PresentarHoja(int hoja);
  void GestionDeHojas(int tecla);
  void NavegarCamposTeclado(int tecla, Qt::KeyboardModifiers estado);
  // A release of the mouse on the sheet area at a pixel of it.
  void ClickCampoHoja(Qt::MouseButton boton, Qt::KeyboardModifiers estado, QPoint pixel);
  bool OpAceptar();
  void OpEliminar();
  void OpCambioCodigo();
  void OpIniCampos();
  // Values changed outside the sheet (an import): drawn again, first field shown, form changed.
  void ValoresCambiados();
  void CargarMenu();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  friend class HojaImpreso;
  void CerrarSinPreguntas();
  // Viewport, scroll bar and message bar over the window's size.
  void Distribuir();
  bool TomarParametro();
  bool Cargar();
  void PresentarJPG(const QString& fichero);
  void DibujarHoja();
  void DibujarCampo(int slot);
  void PresentarValorCampo(int slot);
  void CambiarValorCampo(const QString& texto);
  void AlTeclear(int caja);
  void PropagarDatoRegistro(const QString& especificacion, const QString& texto);
  int CampoSiguiente(int slot, bool vuelta = false);
  int CampoAnterior(int slot, bool vuelta = false);
  // paso 1 forward, -1 backward.
  int BuscarCampo(int slot, int paso, bool vuelta);
  void AjustarDesplazamiento();
  void CargarMenuAyuda();
  QLineEdit* CajaVisible() const;
  int CajaDeTipo(const QString& tipo) const;
  QString CarpetaEdicion() const;
  // A layout error of a recalculation, reported under the operation that started it.
  void InformarError(const QString& rutina, const std::exception& e);

  PuertoFormularios& acciones_;
  Impreso imp_;
  QString clase_, modelo_;
  int hoja_ = 1, ultimaHoja_ = 0, campo_ = -1, cambiado_ = 0;
  bool primeraActivacion_ = true, tablasAbiertas_ = false, avisoHoja_ = true;
  bool guardia_[2] = {true, true};
  QWidget* pcWin_;
  HojaImpreso* pcFondo_;
  QScrollBar* vs_;
  QLabel* pcMsg_;
  QLabel* lbCod_;
  QMenuBar* menu_;
  QMenu* mImpreso_;
  QMenu* mHoja_;
  QMenu* mAyuda_;
  std::vector<QAction*> hojas_, ayudas_;
  QAction* sepImpreso_ = nullptr;
  QAction* sepHoja_ = nullptr;
  std::vector<QAction*> movimientos_;
};

// Main-menu entries 5 (model "102") and 24 (model "108"): the window of that model modally, its
// title "Modelo " + the model, printing and importing through acciones.
void AbrirImpresosPan(const QString& modelo, PuertoFormularios& acciones);

}  // namespace vex
