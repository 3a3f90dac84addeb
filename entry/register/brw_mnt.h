#pragma once
// The search grid "BrwMnt": the rows of a browse (Busqueda) in a read-only grid "DbGrid" with a
// search box "Text1" laid over the bar "DtBrw" under it and a hint line "Lb_0". A click on a
// heading sorts by that column's sort term, the typed text finds the nearest row of the sort
// column, the keys and the mouse wheel move the row, and the chosen row's key (ClaveBusqueda)
// is the window's answer. The window is handed the browse and its open record set; sorting
// opens the browse's query again on the same database, with the same bound values and another
// ordering clause, and never puts typed text into a statement.
#include <QDialog>
#include <QString>

#include "entry/engine/busqueda.h"
#include "platform/jet/dao.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

namespace vex {

class ModeloFilas;

class BrwMnt : public QDialog {
  Q_OBJECT
 public:
  // The grid opens on the record set's current row (the first when it has none).
  BrwMnt(const Busqueda& busqueda, jet::Recordset& filas, QWidget* padre = nullptr);
  ~BrwMnt() override;

  // The opening steps of the first activation; later calls do nothing.
  void Form_Activate();
  // "SIG" the next row, "ANT" the previous one, each stopping at the end; other texts nothing.
  Q_INVOKABLE void MoverData(const QString& operacion);
  // The current row's key as the answer, and the window closes.
  void RetornaValor();
  // The chosen row's key; empty until one is chosen, and when the window was left.
  const QString& Respuesta() const { return respuesta_; }
  // The bar's caption and the search box's tooltip name that column.
  void AsignaNomCol(int columna);
  // Stands on the nearest row to the text in the sort column (Algorithms of the type-ahead).
  void LocalizarValor(const QString& texto);
  // A click on the heading of that column.
  void Ordenar(int columna);

  int ColumnaOrden() const { return columnaOrden_; }
  // The ordering clause now in force ("Codigo" as opened, "Nombre DESC" after sorting).
  const QString& Orden() const { return busqueda_.orden; }
  // The browse it shows (its order as now sorted) and the rows it was handed.
  const Busqueda& Definicion() const { return busqueda_; }
  jet::Recordset& Filas() const { return filas_; }
  int FilaActual() const;
  QTableView* Grid() const { return grid_; }
  QLineEdit* Texto1() const { return texto_; }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;

 private:
  void Colocar();
  void IrAFila(int fila);
  bool Descendente() const;
  bool TeclaGrid(int tecla);
  void Form_Unload();

  Busqueda busqueda_;
  jet::Recordset& filas_;
  ModeloFilas* modelo_;
  QTableView* grid_;
  QFrame* barra_;
  QLabel* tituloBarra_;
  QLineEdit* texto_;
  QLabel* pista_;
  QString respuesta_;
  int columnaOrden_ = 0;
  bool primeraActivacion_ = true;
  bool descargado_ = false;
  bool buscando_ = false;
};

// The register's search window (a VentanaBusqueda): BrwMnt over the rows, shown modally; the
// chosen row's key, empty when it was left.
QString MostrarBrwMnt(const Busqueda& busqueda, jet::Recordset& filas);

}  // namespace vex
