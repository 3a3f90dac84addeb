#pragma once
// The preview of a report: a modal window ("VistaInforme") showing its pages as they print, with
// zoom and page moves, printing through the program's print dialog, and the export formats the
// report offers, whose file is chosen in a save dialog ("DialogoExportar") shown through the
// modal-form service; an existing file is replaced only when the user says so. The window's
// caption is the report's.
//
// Controls by name: "CmImprimir", "CmExportar", "CmPrimera", "CmAnterior", "CmSiguiente",
// "CmUltima", "CbZoom" (percentages), "LbPagina" ("Página n de m"), "ImPagina" (the page drawn).
#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

#include "platform/print/informe.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vex {

class Error;

class VistaInforme : public QDialog {
  Q_OBJECT
 public:
  // The report and its rows must outlive the window.
  VistaInforme(const Informe& informe, const DatosInforme& datos, QWidget* padre = nullptr);
  ~VistaInforme() override;

  const Informe& InformeMostrado() const { return informe_; }
  int Paginas() const;
  int PaginaActual() const { return pagina_; }  // from 0
  void IrAPagina(int pagina);
  int Zoom() const { return zoom_; }
  void FijarZoom(int porcentaje);
  // The page on show, as drawn.
  const QImage& ImagenPagina() const { return imagen_; }

  // The print dialog, then every page; a cancelled dialog does nothing, any other failure goes
  // to AlFallar.
  void Imprimir();
  // The save dialog over the report's formats; the chosen file gets the format's extension
  // when it has none of its own. Failures go to AlFallar.
  void Exportar();

  // Where the window's printing and export failures go (by default a message box).
  std::function<void(const Error&)> AlFallar;

 private:
  void Redibujar();

  const Informe& informe_;
  const DatosInforme& datos_;
  std::unique_ptr<Maquetacion> maquetacion_;
  int pagina_ = 0;
  int zoom_ = 100;
  QImage imagen_;
  QLabel* imPagina_;
  QLabel* lbPagina_;
  QComboBox* cbZoom_;
  QScrollArea* area_;
};

// The file filter of an export format as the save dialog lists it: "Documento Excel (*.xls)"
// with "*.XLS" gives "Documento Excel (*.xls *.XLS)".
QString FiltroExportacion(const FormatoExportacion& formato);

}  // namespace vex
