#pragma once
// "Acerca de Renta": the edition and version of the program, the supplier's contact lines and
// the machine it runs on (its name, the system, the browser engine). Beside it the program's own
// system-information window, which stands where the system's version window was, and
// RunTimeInfo, which says where missing system components are downloaded.
//
// Settings ("VEX.INI"): [General] "NombreDespacho" (the office); the contact lines [Proveedor]
// "Telefono", [Aplicaciones] "Web" and [General] "EmailSoporte" (each line left out when
// missing); [Proveedor] "HostWeb" (the engine's installer is its "/version/utilidades/
// edgesetup.exe"); RunTimeInfo's links [Proveedor] "EnlaceUtilidades" and "EnlaceRunTime".
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace vex {

class AcercaDe : public QDialog {
 public:
  explicit AcercaDe(QWidget* padre = nullptr);

  // Lb_0, the contact label, the caption and the office's name in Label1.
  void PresentarInf2();
  // The machine's lines appended to Label1; the download button only without the engine.
  void Activar();
  void CmdImprimir_Click();
  void ImMasDatos_Click();
  void CmdDescargar_Click();

 protected:
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;

 private:
  QLabel* lb0_;
  QLabel* lbContacto_;
  QLabel* label1_;
  QPushButton* descargar_;
  bool activado_ = false;
};

// The address of the browser engine's installer on the supplier's web host.
QString DireccionInstaladorNavegador();

// The system, its kernel, the processor, the machine's name and the libraries' versions.
class InformacionSistema : public QDialog {
 public:
  explicit InformacionSistema(QWidget* padre = nullptr);
};
// Its lines, "caption: value".
QStringList LineasInformacionSistema();

class RunTimeInfo : public QDialog {
 public:
  explicit RunTimeInfo(QWidget* padre = nullptr);
  // Opens the link's address (0 the clients' area, 1 the run-time) and closes.
  void Enlace_Click(int indice);
};

// Entry 23 of the main window: the box modally over the main window.
void MostrarAcercaDe();

}  // namespace vex
