#pragma once
// The read-only rows of a record set as a table model for the grids of data entry (the search
// grid, the general view). The rows are read once, as display texts; row i is the record set's
// absolute position i, so that a grid's current row and the record set's current record can be
// kept together. The grids themselves are made alike by CrearRejilla.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QTableView;
class QWidget;

namespace vex::jet {
class Recordset;
class Valor;
}  // namespace vex::jet

namespace vex {

struct ColumnaModelo {
  QString campo;    // the record set's field
  QString titulo;   // the heading
  Qt::Alignment alineacion = Qt::AlignLeft;
  QString formato;  // "#,##0.00", "#0.00" or empty
};

// A value as a grid cell shows it: Null empty, a date "dd-mm-yyyy", a number in the column's
// Spanish format when it has one, anything else in its ordinary text form.
QString TextoCelda(const jet::Valor& valor, const QString& formato);

class ModeloFilas : public QAbstractTableModel {
 public:
  explicit ModeloFilas(QObject* padre = nullptr) : QAbstractTableModel(padre) {}

  // Reads every row of the record set; its current record is left where it was.
  void Cargar(jet::Recordset& filas, QList<ColumnaModelo> columnas);
  const QList<ColumnaModelo>& Columnas() const { return columnas_; }
  QString Texto(int fila, int columna) const;

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

 private:
  QList<ColumnaModelo> columnas_;
  std::vector<QStringList> filas_;
};

// A read-only grid over the model, of that name: one selected item or row, no editing, rows
// of a fixed height (pixels) without row headings, headings at the rows' height, the wheel and
// the keys as a grid has them, and the theme's highlight.
QTableView* CrearRejilla(QWidget& padre, const QString& nombre, ModeloFilas& modelo, bool filasEnteras, int altoFila);

}  // namespace vex
