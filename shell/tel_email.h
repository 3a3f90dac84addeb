#pragma once
// The list of the telephones and e-mail addresses of the register's taxpayers and of the
// representatives, from which the user writes to the selected person.
#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <vector>

class QItemSelectionModel;
class QPushButton;
class QTableView;

namespace vex {

// The grid's rows: name, NIF, telephone, e-mail and the table the person comes from.
class ModeloTelEmail : public QAbstractTableModel {
 public:
  static constexpr int kColumnas = 5;
  using QAbstractTableModel::QAbstractTableModel;

  void Fijar(std::vector<QStringList> filas);
  const QStringList& Fila(int fila) const { return filas_[size_t(fila)]; }

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

  // The selected row numbers, each enclosed in ";" (";0;;3;"), in ascending order.
  static QString UnboundRowsSelected(const QItemSelectionModel& seleccion);
  // Deletes the rows that text lists, from the last to the first.
  void UnboundDeleteRows(const QString& filas);

 private:
  std::vector<QStringList> filas_;
};

// The dialer of this list's "Llamar por &Teléfono": the earlier editions' modem. The class itself
// is no dialer (this edition has none), and the button is then not available. The telephone
// fields' F4 dial through their forms' ports.
class MarcadorTelefono {
 public:
  virtual ~MarcadorTelefono() = default;
  virtual bool Disponible() const { return false; }
  // The number as it stands; the dialer cleans it.
  virtual void Marcar(const QString& numero) {}
};

class TelEmail : public QDialog {
 public:
  // The dialer outlives the window.
  explicit TelEmail(MarcadorTelefono& marcador, QWidget* parent = nullptr);

  // The row texts of both tables ("name|NIF|telephone|e-mail|table"); true when both were read.
  bool BuscarRegistros();
  // Appends the rows of one table (Contribuyentes of the general database, Representantes of
  // the detail one) whose name is not blank.
  bool CargarRegistros(const QString& tabla);
  void LlenarGrid();
  // BuscarRegistros and LlenarGrid: false when the reading failed or found nobody, and the
  // window is then not shown.
  bool Preparar();
  // "Enviar un &Email": the mail program addressed to the current row's e-mail.
  void EnviarEmail();
  // "Llamar por &Teléfono": the dialer with the current row's telephone.
  void LlamarTelefono();

  const QStringList& Ls() const { return ls_; }
  ModeloTelEmail& Modelo() { return modelo_; }
  QTableView* DbGrid() const { return grid_; }
  QPushButton* BotonLlamar() const { return llamar_; }

 private:
  MarcadorTelefono& marcador_;
  QStringList ls_;
  ModeloTelEmail modelo_;
  QTableView* grid_;
  QPushButton *llamar_, *email_, *salir_;
};

}  // namespace vex
