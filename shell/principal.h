#pragma once
// The main window of the program: start-up, the menu of the program's functions and exit.
#include <QDate>
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "shell/menu_iconos.h"
#include "shell/menu_principal.h"

class QFrame;
class QLabel;
class QMenu;

namespace vex {

class EtiquetaPulsable;
class Principal;

// What the main window reaches in the subsystems built on top of the shell: the program's menu
// (app/menu_programa.h) fills them, each with a window or routine of the subsystem that owns it,
// and the wiring hands them to the window; a menu entry whose action is missing stays disabled.
struct AccionesPrincipal {
  // The start-up steps that find the folders and prepare and open the databases (folders, data
  // folder, temporary database and its result tables, weekly backup, opening loop with repair or
  // another folder, schema upgrade). False: start-up failed and the program closes without
  // asking (the failing step has told the user).
  std::function<bool(Principal&)> ArranqueDatos;
  std::function<void()> CerrarBDs;
  // Closes and releases the temporary database, which stays open until exit.
  std::function<void()> CerrarBDTemporal;
  // Shows CambiarDir modally: the new data folder when accepted, nothing when the user left.
  std::function<std::optional<QString>()> CambiarDir;
  // CambiarDirectorioDatos after the window: false when the databases could not be opened again.
  std::function<bool()> ReabrirTrasCambiarDir;
  std::function<bool()> HayContribuyentes;
  // Data entry, opened at that section when there is one.
  std::function<void(std::optional<int> seccion)> EntradaDatos;
  // The code chooser (the "|"-joined codes chosen, nothing when the user left) and the print
  // dialog.
  std::function<std::optional<QString>()> EntradaLimites;
  std::function<void(const QString& codigos)> Imprimir;
  std::function<void()> TraspasoEjer;
  // Closes the databases, runs the analysis and opens them again: false when they cannot be.
  std::function<bool()> AnalizarBaseDatos;
  // Brings the application with that window title to the front or starts it; when missing the
  // program is just started.
  std::function<void(const QString& titulo, const QString& programa, const QStringList& argumentos)> ActivarOLanzar;
  // What the entries of the program's menu (AccionMenu::Programa and Edicion) open, and the
  // items of the popups.
  std::map<OpMenu, std::function<void()>> Entradas;
  std::map<ItemCodigos, std::function<void()>> MnCod;
  std::function<void()> BuscarValor;
  // The fiscal-year 2019 edition's backup in pieces (MnBD 5) and its restore (MnBD 6): the items
  // are there only when filled; false when the databases cannot be opened again (the program
  // then closes without asking).
  std::function<bool()> CopiaSeguridad;
  std::function<bool()> RestaurarCopia;
  std::map<int, std::function<void()>> MnDatosFiscales;  // 0 the taxpayer's, 1 the spouse's
  // The items of the forms' icon popup, which the window gives the icon form it loads.
  MenuConIconos::Acciones MenuOjo;
};

// Whether a menu entry can be clicked and, when not, why: "Función no disponible en esta
// versión." (kFuncionNoDisponible) when this version lacks its window, else what it waits for.
struct EstadoOpcion {
  bool habilitada;
  QString motivo;
};

// Whether the seasonal pictures are shown on that day: 17 December of the campaign year to 5
// January of the next.
bool TemporadaNavidad(const QDate& hoy, int campana);

class Principal : public QMainWindow {
 public:
  // The command line as the program received it (its arguments joined with blanks).
  explicit Principal(AccionesPrincipal acciones, const QString& lineaComandos = {}, QWidget* parent = nullptr);
  ~Principal() override;

  // The start-up steps of the first activation; later activations do nothing.
  void Form_Activate();
  // The steps that need the folders and the databases, then the user manual's entry and the
  // command line. False when the program is to close.
  bool ArrancarDatos();

  // The menu.
  void LbOp_Click(OpMenu opcion);
  void LlamarOpcion(const QString& operacion, std::optional<int> seccion = std::nullopt);
  void ProcesarLineaComandos();
  void AbrirTraspasoEjercicio();
  void CambiarDirectorioDatos();
  bool PedirNuevoDirectorioDatos();
  void BuscarExesAnteriores();
  void MnExes_Click(int item);
  void MnCod_Click(ItemCodigos item);
  void MnBD_Click(ItemUtilidadesBD item);
  // The entries enabled or not, each with its reason as its tooltip while disabled, decided
  // again whenever the window is activated and each popup as it is shown. Entry 111 "Traspaso de
  // datos" needs the previous edition's detail database in the data folder.
  void ActualizarTraspaso();
  EstadoOpcion Estado(OpMenu opcion) const;
  // Shows or hides an entry's label.
  void MostrarOpcion(OpMenu opcion, bool visible);
  EtiquetaPulsable* LbOp(OpMenu opcion) const;
  QMenu* MnExes() const { return mnExes_; }
  QMenu* MnCod() const { return mnCod_; }
  QMenu* MnBD() const { return mnBD_; }
  QLabel* LbPathDatos() const;

  // Colours.
  void CambiarColorApli();
  void AsignarRestoColores();
  void Seleccionar(std::optional<OpMenu> opcion);
  void ColorNormal();
  void MsgVerAuto(bool mostrar);

  // Closing.
  void CerrarSinPreguntar();
  // For the editions' updaters: an update is pending, [Actualizaciones] "EjecutarEXE" names
  // this program, and the program closes without asking. The update program named (none for an
  // update already started) is started once the window has closed the databases, so that it can
  // replace them and the programs; it starts "EjecutarEXE" when it has finished. One that does
  // not start is told, and "EjecutarEXE" cleared.
  void ActualizarVersion(const QString& programa);
  bool ActualizacionPendiente() const { return actualizacionPendiente_; }
  const QString& ProgramaActualizacion() const { return programaActualizacion_; }
  std::optional<OpMenu> OtraAplicacion() const { return otraAplicacion_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;

 private:
  bool Form_KeyDown(int tecla, Qt::KeyboardModifiers mods);
  void Form_Unload();
  void Puntas(class QPainter& g);
  void ConstruirMenu();
  void ActualizarOpciones();
  void ActualizarMenu(QMenu& menu);
  void OtraAplicacionClick(OpMenu opcion);
  void AplicacionOficina(const QString& programa, const QString& ventana);
  bool OpcionDisponible(OpMenu opcion) const;
  bool HayContribuyentes() const;
  // The data folder under the menu, after every step of this window that (re)opens the
  // databases: start-up, the change of folder, the analysis, the backup and its restore.
  void MostrarPathDatos();

  const AccionesPrincipal acciones_;
  QString lineaComandos_;
  // Pending start-up; set again, close without asking.
  bool pendienteArranque_ = true;
  std::optional<OpMenu> otraAplicacion_;
  bool actualizacionPendiente_ = false;
  QString programaActualizacion_;
  bool descargado_ = false;

  std::map<OpMenu, EtiquetaPulsable*> lbOp_;
  std::vector<QLabel*> lbTit_, lbPunto_;
  std::array<QFrame*, 5> lineaSup_{};
  QFrame* lineaInf_ = nullptr;
  QLabel *lbEjercicio_, *lbVer_, *lbFecha_, *lbVerAuto_, *imApli_, *imNom_, *imNav_, *imTema_;
  EtiquetaPulsable *lbPathDatos_, *imAyuda_;
  QMenu *mnCod_, *mnBD_, *mnDatosFiscales_, *mnExes_;
};

// The main window while it exists.
Principal* VentanaPrincipal();

// Builds the main window of the edition with the program's command line, shows it and runs its
// start-up; the caller runs the event loop unless start-up has closed the window.
std::unique_ptr<Principal> ArrancarPrograma(AccionesPrincipal acciones, const QString& lineaComandos = {});

}  // namespace vex
