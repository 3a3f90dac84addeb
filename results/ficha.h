#pragma once
// The taxpayer file ("Ficha del contribuyente"): the window "Ficha" (caption "Listado de la
// Ficha") in which the user checks the parts to print (ChOp_0 .. ChOp_14, the cover OpPortada)
// for one taxpayer, the printing of the checked parts after one printer choice, each as a report
// of its own (ficha_informes.h), one part shown on screen for the section forms' card
// operation, main-menu entry 9, and the release of the file's reports.
#include <QDialog>
#include <QString>
#include <functional>
#include <map>

#include "platform/print/informe.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace vex {

class Ficha : public QDialog {
  Q_OBJECT
 public:
  explicit Ficha(QWidget* padre = nullptr);

  // What the opener sets before showing it: the taxpayer's code and name.
  void FijarContribuyente(const QString& codigo, const QString& nombre);
  const QString& Codigo() const { return codigo_; }
  const QString& Nombre() const { return nombre_; }

  QLabel* LbCod() const { return lbCod_; }
  QCheckBox* ChOp(int indice) const;
  QCheckBox* OpPortada() const { return portada_; }
  QPushButton* CmOp(int indice) const;

  // 0 "&Salir" closes the window, 1 "&Imprimir" prints the checked parts.
  void CmOp_Click(int indice);
  void OpImprimir();

  // Closing releases the file's reports (LiberarInformesFicha).
  void done(int resultado) override;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLabel* lbCod_;
  QCheckBox* portada_;
  QString codigo_, nombre_;
  bool activada_ = false;
};

// How a part ended: printed (or shown), left out without output (no rows where the part needs
// them, a community without a regional report, an index that is no part), or given up after an
// error that was reported.
enum class SalidaParte { Impresa, Omitida, Fallida };

// Prints or shows one part (0 to 14) of the file for a code. The code line follows "Código  "
// in the page header of every part but the taxpayer's; comunidad ("01" to "19") chooses the
// regional report of part 12. With enPantalla the part is shown in the preview window with
// the export formats; otherwise it prints on the program's printer, after the print dialog
// when conDialogo; a part shown on screen releases the file's reports once it ends (it is a
// section form's card, the one use of them). A failing statement goes to TratarError ("Rutinas
// Impreso", "ListarSubFicha()"); its retry repeats it, any other answer releases the file's reports.
SalidaParte ListarSubFicha(int indice, const QString& codigo, const QString& lineaCodigo, bool conDialogo,
                           bool enPantalla, const QString& comunidad);

// The reports of the file made since the last release (those printed stay until then), by name.
const std::map<QString, Informe>& InformesFichaAbiertos();
// Releases the file's reports and closes the record sets of the report data environment: its
// parts' commands (Contribuyentes to Pendientes and the regional ones) and the listings'; every
// failure ignored.
void LiberarInformesFicha();
// Closes the record sets of DedAuto01 to DedAuto19 that are open; failures ignored.
void CerrarInformesAutonomicas();

// The pause between two printed parts, which lets the printer take each job on its own; window
// events run meanwhile. Tests set it to 0.
inline double SegundosEntreApartados = 2;

// The window of a taxpayer with the name it shows, modally: the taxpayer form's card.
void MostrarFicha(const QString& codigo, const QString& nombre);

// Main-menu entry 9: the register's search window; the window for each code of the answer that
// is in the register, one after the other; the hourglass meanwhile (the register's check before
// the entry restored the pointer).
void OpFichaContribuyentes();
// The window for each code of an answer (codes between "|") that is in the register, one after
// the other; an empty answer opens nothing.
void AbrirFichas(const QString& respuesta);

}  // namespace vex
