#pragma once
// The general view "VistaGeneral": every taxpayer of this application (register flag Apl2 = 1)
// with the number of records in each of the 14 sections, in the grid "Dg" under the rotated
// section captions "PcFich". The user picks a taxpayer (Enter, double-click) or a count cell
// and, through the search grid, one record of that section (F4, a click on the count "TxDg"
// laid over the cell). The answer is "section,code,counter": the section index, or "E" when one
// of the columns 0 to 2 was current, the row's code and the chosen record's Contador (0 for a
// taxpayer alone); empty when the user left.
//
// The rows come from the detail database, into which the register table is linked first.
#include <QDialog>
#include <QString>

#include "platform/jet/dao.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace vex {

class ModeloFilas;

// The view's query sorted by its column 0 (Codigo), 1 (Nif) or 2 (Apellido1): code, NIF,
// "Apellido1 Apellido2, Nombre" and one count per section "C0" to "C13"; a section without
// records counts Null, except the regional one, C11, the sum over the 20 regional tables.
QString ConsultaVistaGeneral(int columnaOrden);

// The short caption of section 0 to 13 ("Unidad Familiar" … "C.Pendientes").
QString TituloCortoSeccion(int seccion);

class VistaGeneral : public QDialog {
  Q_OBJECT
 public:
  // The view stands on the first code not below this one when it opens (the last row when
  // every code is below it; no move for an empty code).
  explicit VistaGeneral(const QString& codigo, QWidget* padre = nullptr);
  ~VistaGeneral() override;

  // The first activation's work; later calls do nothing.
  void Form_Activate();
  // The rows sorted by column 0, 1 or 2.
  void MontarConsulta(int columna);
  void SituarCodigo(const QString& codigo);
  // The records of that section of the current taxpayer in the search grid: the chosen one
  // answers; leaving the grid keeps the view open.
  void RetornarSeleccion(int seccion);
  // Answers with the current column's section and row's code and that counter, and closes.
  void DevolverValor(const QString& contador);
  // Asks for a value and stands on the first row not below it in the sort column.
  void ImBuscar_Click();
  // A click on a column heading: columns 0 to 2 sort, the others are refused.
  void Cabecera_Click(int columna);

  const QString& Respuesta() const { return respuesta_; }
  int ColumnaOrden() const { return columnaOrden_; }
  QTableView* Dg() const { return grid_; }
  int FilaActual() const;
  int ColumnaActual() const;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

 private:
  void Colocar();
  void CeldaActual();
  // mostrar: scrolled into view.
  void IrA(int fila, int columna, bool mostrar = true);
  QString CodigoFila(int fila) const;
  // section < 0: the taxpayer alone ("E").
  void Responder(int seccion, const QString& codigo, const QString& contador);

  QString codigoInicial_;
  QString respuesta_;
  jet::Recordset filas_;
  ModeloFilas* modelo_;
  QTableView* grid_;
  QWidget* cabeceras_;
  QLineEdit* txDg_;
  QLabel* titulo_;
  QLabel* mensaje_[2];
  QLabel* imBuscar_;
  int columnaOrden_ = 0;
  bool primeraActivacion_ = true;
};

// The general view for the code, modally, for the taxpayer form's port (its VistaGeneral): the
// view's answer.
QString AbrirVistaGeneral(const QString& codigo);

}  // namespace vex
