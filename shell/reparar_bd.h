#pragma once
// The window in which the user repairs and compacts a database file that start-up found
// damaged. Start-up shows it modally (MostrarModal) once the shared databases are closed:
//   RepararBD w; MostrarModal(w);
#include <QDialog>
#include <functional>

#include "shell/ficheros.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vex {

class EtiquetaPulsable;

// Repairs the database file and compacts it in place, keeping its password (conexion,
// ";pwd=..."). The work files go beside it ("MDB1.MDB" the compacted copy, "MDB2.CPY" the file as
// it was), leftovers of an earlier run removed first; the file as it was is kept until the
// compacted one has been renamed into its place; alCompactar is called as the compaction starts.
// Raises vex::Error.
void RepararCompactar(const QString& ruta, const QString& conexion, const std::function<void()>& alCompactar = {});
// Whether the file system of the file has room for its repair and compaction: more than twice
// the file plus 1,000,000 bytes free, as espacioLibre reads them. unidad receives the file
// system's root.
bool EspacioParaCompactar(const QString& ruta, QString* unidad = nullptr,
                          const LectorEspacioLibre& espacioLibre = EspacioLibreEnDisco);

class RepararBD : public QDialog {
 public:
  explicit RepararBD(QWidget* parent = nullptr);

  // "Inicio": after the user agrees to replace the file, repairs it and compacts it; the file
  // as it was is kept beside it ("MDB2.CPY") until the repaired one is in place.
  void OpRepararBD();
  // The picture: a file chooser (shown modally, object name "SeleccionarMdb") starting in the
  // field's folder.
  void SeleccionarMdb();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Terminar();

  QLineEdit* cmp_;
  EtiquetaPulsable* image1_;
  QLabel* lb_;
  QPushButton* inicio_;
  QPushButton* salir_;
};

}  // namespace vex
