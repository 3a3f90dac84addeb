#pragma once
// "Modelos Presentados": the declarations of one taxpayer filed through the direct route, with
// the receipt data the agency answered (ModelosPresentados, read only), and their receipt PDF.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QAbstractTableModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace vex {

// The rest of the first line of the answer that holds the key (with its "=", anywhere in the
// line, in any letter case); empty when none does.
QString ValorIdRespuesta(const QString& clave, const QString& respuesta);

// The agency's date ("2023-05-10", "10/05/2023", "10-05-2023") as "dd-mm-yyyy"; another text
// as it came.
QString FechaRespuesta(const QString& fecha);

// One row text per filed model of the code (ordered by model, type and counter; rows whose
// answer is blank left out): model|type|date  time|receipt|NRC|amount||counter|PDF address.
// Nothing after an error of the table that was not retried.
std::optional<QStringList> CargarModelosPresentados(const QString& codigo);

class ModelosPresentados : public QDialog {
 public:
  explicit ModelosPresentados(QWidget* padre = nullptr);
  ~ModelosPresentados() override;

  QLineEdit* Cmp(int i) const { return cmp_[i]; }
  QTableView* Grid() const { return grid_; }
  QToolButton* BotonPdf() const { return pcDg_; }
  // Enter in the code field.
  void Buscar();
  void ImBrw_Click();
  void PcDg_Click();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CodigoConFoco();
  void LlenarGrid();
  void ColocarPdf();

  QLineEdit* cmp_[3];
  QLabel* imBrw_;
  QTableView* grid_;
  QToolButton* pcDg_;
  QAbstractTableModel* modelo_;
  QStringList ls_;
  bool activado_ = false;
};

// Main-menu entry 51 ("Modelos enviados (presentación directa)"): this window, modally.
void ModelosPresentadosPD();

}  // namespace vex
