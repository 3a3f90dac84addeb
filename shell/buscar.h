#pragma once
// The window in which the user finds a value in any column of any record of the office's two
// databases, and views a matching record column by column.
#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vex {

namespace jet {
class Database;
}

// The hit line of a record: the table's name in 25 columns (cut or padded) and the record text.
QString LineaHallazgo(const QString& tabla, const QString& texto);

class Buscar : public QDialog {
 public:
  explicit Buscar(QWidget* parent = nullptr);

  // "&Buscar" or Enter in the field: both databases searched for the field's text.
  void OpBuscarValores();
  // Appends the hits of one database for the value, already upper-cased.
  void BuscarValor(jet::Database& db, const QString& valor);
  // False for the tables never searched.
  static bool FicheroAceptado(const QString& tabla);
  // Double-click, Enter on the list or "&Ver ...": the selected hit column by column.
  void VerRegistro();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  // Where each list line came from: the database it was found in and the values of its record
  // (empty for a "-" line), so that the view neither looks in the other database nor splits a
  // value that holds "|".
  struct Hallazgo {
    jet::Database* base = nullptr;
    QString tabla;
    QStringList valores;
  };
  void Añadir(const QString& linea, Hallazgo h);
  void OcultarVista();

  QLineEdit* cmp_;
  QPushButton *buscar_, *salir_, *ver_;
  QListWidget* lsRes_;
  QLabel* lbTabla_;
  QPlainTextEdit* cmpVer_;
  std::vector<Hallazgo> hallazgos_;
  QString valor_;
};

}  // namespace vex
