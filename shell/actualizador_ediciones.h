#pragma once
// The earlier editions' version updaters. Neither starts anything: each gives the path of the
// update program back to its opener (which hands it to Principal::ActualizarVersion).
//
// Manual: the user names a local package "VEX*.VEX" received from the supplier; its detached
// signature, the same path + ".sig", must verify before the program (the package path +
// ".exe", by InvertirFichero) is made.
// Automatic: the supplier's version page "/version/<campaign year>/vex<prefix>.txt" on the web
// host ([Proveedor] "HostWeb", over HTTPS) tells the version there ("###" + four characters;
// "___1" when there is news); the program "vex<prefix>.exe" (or "vex<prefix>.zip" holding it)
// is downloaded into the temporary folder and handed on only when what was downloaded verifies
// against its signature, its address + ".sig": the archive before it is unpacked (within
// VEXUnZip's bounds), not the program it holds.
//
// Signatures are checked by net::DescargaVerificada against the key of [Actualizaciones]
// "ClavePublica" (a PEM file); a file whose SHA-256 is [Actualizaciones] "ResumenSHA256", the
// digest the supplier published, passes as well.
// [Proveedor] "EsperaVersion" gives the seconds the version page is waited for (30 when unset).
// Paths keep their case: this platform's file names tell cases apart.
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vex {

struct Edicion;
class Principal;

// "Actualizar versión" of the edition: the manual updater; a program it made goes to the main
// window's update step, which closes the program.
void ActualizarManual(Principal& principal);
// The same with the automatic updater, the main window's update notice hidden first.
void ActualizarAutomaticaAnterior(Principal& principal);

// "Actualizador de Versiones - Manual".
class BuscarUpdate : public QDialog {
 public:
  explicit BuscarUpdate(QWidget* parent = nullptr);

  // The field as it stands (the package path).
  QString Paquete() const;
  void FijarPaquete(const QString& ruta);
  // The check and conversion of "&Aceptar"; true closes the dialog with the program made.
  bool PrepararActualizacion();
  // The path of the update program made; nothing until one is.
  const std::optional<QString>& Programa() const { return programa_; }
  // The file chooser.
  void OpBuscar();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Activar();

  QLineEdit* cmp_;
  bool activado_ = false;
  std::optional<QString> programa_;
};

// "Actualizador de Versiones - Automático".
class BuscarUpdateAuto : public QDialog {
 public:
  // For the edition the program was built for unless another is named.
  explicit BuscarUpdateAuto(QWidget* parent = nullptr);
  BuscarUpdateAuto(const Edicion& edicion, QWidget* parent = nullptr);

  // "https://<host>/version/<campaign year>/".
  QString DireccionBase() const { return base_; }
  // The first activation: the version check and what follows from it (a message, and the
  // dialog closed unless a download is offered). Runs once.
  void Activar();
  // True when the server's version is not below the edition's; version is what the page gave
  // (empty when nothing came, "**" when the page had no version mark).
  bool ActualizarVesion(QString& version);
  // "Descargar ahora   >>>": the program downloaded and checked becomes Programa(); closes the
  // dialog.
  void DescargarActualizacion();
  // The same from the zip-packed program.
  void DescargarActualizacionZip();
  // One address into a file; false (told) for an unreachable server or an error page.
  bool DescargarFicheroWeb(const QString& direccion, const QString& ruta, QLabel* progreso);
  static bool EsUnHTML(const QString& texto);
  // The path of the program downloaded and checked; nothing until one is.
  const std::optional<QString>& Programa() const { return programa_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // The downloaded file verified against its signature; deleted (and told) when it does not.
  bool Verificar(const QString& ruta, const QString& direccion);

  const Edicion& edicion_;
  QString prefijo_, base_;
  QLabel* lb0_;
  QLabel* lb1_;
  QPushButton* descargar_;
  QPushButton* novedades_;
  bool activado_ = false;
  std::optional<QString> programa_;
};

}  // namespace vex
