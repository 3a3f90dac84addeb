#pragma once
// The window that checks the office's two databases against the edition's empty templates,
// restores the tables, columns and indexes they lack, lists what it cannot mend, and then
// repairs and compacts both databases. The main menu closes the shared databases around it.
#include <QDialog>
#include <QStringList>
#include <array>

#include "platform/jet/dao.h"
#include "shell/ficheros.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vex {

class AnalizarBD : public QDialog {
 public:
  // espacioLibre reads the room the repair and compaction of each database need.
  explicit AnalizarBD(QWidget* parent = nullptr, LectorEspacioLibre espacioLibre = EspacioLibreEnDisco);
  ~AnalizarBD() override;

  // The analysis runs as soon as the window shows, without the warning or the final message.
  bool SinAvisos = false;

  // The whole run: compare and mend both databases, repair and compact them, tell the end and
  // close the window; with findings the report is written.
  void OpAnalizar(bool mensajeFinal);
  // The user's general database, its template, the user's detail database, its template: the
  // user's exclusively, the templates read-only. True when all four opened.
  bool AbrirBD();
  // Compares the user's database with its template and mends it; the number of findings.
  int CompararMDBs(const jet::Database& plantilla, jet::Database& usuario);
  // Repairs and compacts one database in place when its file system has room for it; what the
  // repair of a damaged file could not bring back, in words (TextoReparacion), empty for a sound one.
  QString RepararCompactarBD(const QString& ruta, const QString& conexion);
  // The list into "ANALISIS.TXT" of the user's temporary folder.
  void OpGuardarAnalisis();
  void Aviso();
  // The report's path.
  static QString RutaAnalisis();
  // One of the first cuenta entries of a that are not empty equals, without regard to case, an
  // entry of b before b's first empty one.
  static bool ListasCoinciden(const QStringList& a, const QStringList& b, int cuenta);

 protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void done(int resultado) override;

 private:
  void Linea(const QString& texto);
  void Mensaje(const QString& texto);
  void CerrarBasesAnalisis();
  bool AñadirCampo(jet::Database& usuario, const QString& tabla, const jet::Field& campo);

  // User general, template general, user detail, template detail.
  std::array<jet::Database, 4> bases_;
  const LectorEspacioLibre espacioLibre_;
  QListWidget* lsRes_;
  QLabel* lbMsg_;
  QPushButton *salir_, *inicio_, *guardar_;
  bool activado_ = false;
};

}  // namespace vex
