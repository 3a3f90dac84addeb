#pragma once
// The hidden form that holds the pictures of every colour theme and the popup of views that the
// data-entry forms open from their eye picture. It is loaded once at start-up and every form
// takes its pictures from it by theme number; the main window gives it the popup's actions.
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QTimer;

namespace vex {

class MenuConIconos : public QWidget {
 public:
  // What the popup's items open. The program's wiring takes them from the subsystems that build
  // the forms behind them; an item whose action is missing stays disabled.
  struct Acciones {
    std::function<void()> vistaPreviaEntrada;                 // EntradaDatos.OpVistaPrevia
    std::function<void()> vistaGeneralEntrada;                // EntradaDatos.ImVistaGen_Click
    std::function<void(const QString& formulario)> vistaPreviaSeccion;  // the section form's OpVistaPrevia
    std::function<void()> abrirManual;                        // AbrirManual with 99
    std::function<void()> calculadora;                        // form Calculadora, modally
    std::function<void()> buscarUnCodigo;                     // EntradaDatos.BuscarUnCodigo
    std::function<bool()> hayContribuyentes;                  // HayContribuyentes
    std::function<void(const QString& codigo)> duplicarCodigo;  // CambiarDuplicarCodigo in mode 'D'
  };

  explicit MenuConIconos(Acciones acciones = {});
  ~MenuConIconos() override;

  using Serie = std::array<QPixmap, 4>;  // one picture per theme
  Serie ImApli, ImNom, ImBuscar, ImBuscar2, ImInfo, ImMasDatos, ImPregunta, ImPregunta2, ImPorcen, ImImprimir,
      BotonDebajo;
  QPixmap VerDatosFis, ImporDatosFis, RegAEAT;
  std::array<QPixmap, 12> Imagen;

  const Acciones& AccionesMenu() const { return acciones_; }
  void FijarAcciones(Acciones acciones);

  // Set by whoever opens the popup.
  QString FrmName;
  QString CodDec;

  QMenu* MnuOjo() const { return mnuOjo_; }
  // The item of that index (0, 10, … 90); nothing for another index.
  QAction* MnOp(int indice) const;
  void MnOp_Click(int indice);
  void OpVistaPrevia();
  // The deferred action waiting for the timer ("VP", "VG" or empty).
  QString AccionPendiente() const { return accion_; }

 private:
  void Diferir(const QString& accion);
  void EjecutarPendiente();

  Acciones acciones_;
  QMenu* mnuOjo_;
  QTimer* temporizador_;
  QString accion_;
};

// The loaded form, loading it when it is not.
MenuConIconos& MenuIconos();
void DescargarMenuConIconos();

// Puts the picture (and the one for the checked state) beside the item at that position of the
// menu, separators counted.
void MenuPonerIcono(QMenu& menu, int posicion, const QPixmap& imagen, const QPixmap& marcado = {});
// Before a form shows the popup: remembers the form and the taxpayer code; "  Vista General",
// "  Seleccionar un código", the separator before "  Duplicar el Código" and that item are
// shown only for EntradaDatos.
void PrepararMenuVista(const QString& formulario, const QString& codigo);

}  // namespace vex
