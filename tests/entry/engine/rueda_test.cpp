/*
 * Checks how wheel turns become row or page moves. RuedaRatonActivar hooks a control, and a turn
 * over it ends in a call to MoverData of the window that holds it. The windows here note each call
 * in movimientos, so a test can compare the exact sequence. The grid and the search box pass a
 * direction; a result page also passes its number. Deactivating must undo the hook completely.
 */
#include "entry/engine/rueda.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace vex {
namespace {

// A search window whose MoverData walks the grid's rows, stopping at either end.
class Buscador : public QDialog {
  Q_OBJECT
 public:
  Buscador() {
    grid = new QTableWidget(30, 1, this);
    grid->setObjectName("DBGrid");
    texto = new QLineEdit("(escriba aquí el valor que desea buscar)", this);
    texto->setObjectName("Text1");
    otro = new QLineEdit(this);
    otro->setObjectName("Text2");
    grid->setCurrentCell(0, 0);
  }
  // Q_INVOKABLE lets the method be called by name: this window and Resultados share no base class
  // that declares it. The row is kept between 0 and the last one.
  Q_INVOKABLE void MoverData(const QString& direccion) {
    movimientos << direccion;
    const int fila = grid->currentRow();
    if (direccion == "SIG") grid->setCurrentCell(std::min(fila + 1, grid->rowCount() - 1), 0);
    if (direccion == "ANT") grid->setCurrentCell(std::max(fila - 1, 0), 0);
  }
  QTableWidget* grid;
  QLineEdit* texto;
  QLineEdit* otro;
  QStringList movimientos;
};

class Resultados : public QDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE void MoverData(const QString& direccion, int pagina) { movimientos << direccion + QString::number(pagina); }
  QStringList movimientos;
};

// One wheel notch: negative towards the user.
void Rueda(QWidget* w, int y, int x = 0) {
  // The turn goes in the angle delta, with the pixel delta left empty. sendEvent delivers it
  // before returning, so results can be checked at once.
  QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(x, y), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QCoreApplication::sendEvent(w, &e);
}

// The row goes 0, 1, 2 and back to 1. Activating the box twice must still give a single ANT.
TEST(RuedaRaton, GridAndSearchBoxMoveTheRow) {
  Buscador b;
  RuedaRatonActivar(*b.grid);
  RuedaRatonActivar(*b.texto);
  RuedaRatonActivar(*b.texto);  // once is enough
  RuedaRatonActivar(*b.otro);   // not a kind the wheel serves
  Rueda(b.grid->viewport(), -120);
  Rueda(b.grid->viewport(), -480);  // one step whatever the distance
  EXPECT_EQ(b.grid->currentRow(), 2);
  Rueda(b.texto, 120);
  EXPECT_EQ(b.grid->currentRow(), 1);
  EXPECT_EQ(b.texto->text(), "(escriba aquí el valor que desea buscar)");
  Rueda(b.otro, -120);
  Rueda(b.texto, 0, 120);  // sideways: no row move
  EXPECT_EQ(b.movimientos, (QStringList{"SIG", "SIG", "ANT"}));
  // Stops at either end.
  for (int i = 0; i < 5; ++i) Rueda(b.grid->viewport(), 120);
  EXPECT_EQ(b.grid->currentRow(), 0);
  // Forty turns over thirty rows run past the end, and the row stays at index 29.
  for (int i = 0; i < 40; ++i) Rueda(b.grid, -120);
  EXPECT_EQ(b.grid->currentRow(), 29);
}

TEST(RuedaRaton, TheControlsOwnHandlingComesFirst) {
  Buscador b;
  b.resize(300, 200);
  // Made too low for thirty rows, so that the grid has something to scroll.
  b.grid->resize(200, 100);
  b.show();
  RuedaRatonActivar(*b.grid);
  Rueda(b.grid->viewport(), -120);
  EXPECT_GT(b.grid->verticalScrollBar()->value(), 0) << "the grid scrolled too";
  EXPECT_EQ(b.movimientos, QStringList{"SIG"});
}

// Three rounds with one counted turn each give three moves. A hook left behind would add more.
TEST(RuedaRaton, DeactivatingRestoresTheControl) {
  Buscador b;
  for (int vez = 0; vez < 3; ++vez) {
    RuedaRatonActivar(*b.grid);
    RuedaRatonActivar(*b.texto);
    Rueda(b.texto, -120);
    RuedaRatonDesactivar(*b.grid);
    RuedaRatonDesactivar(*b.texto);
    Rueda(b.texto, -120);
    Rueda(b.grid->viewport(), -120);
  }
  EXPECT_EQ(b.movimientos, (QStringList{"SIG", "SIG", "SIG"}));
  RuedaRatonDesactivar(*b.otro);  // never activated: nothing happens
}

TEST(RuedaRaton, ResultPagesByIndex) {
  Resultados r;
  auto* p0 = new QWidget(&r);
  p0->setObjectName("Pc_0");
  auto* p1 = new QWidget(&r);
  p1->setObjectName("Pc_1");
  RuedaRatonActivar(*p0);
  RuedaRatonActivar(*p1);
  // The page number comes from the end of the object name: Pc_1 turned towards the user gives
  // BAJAR1.
  Rueda(p1, -120);
  Rueda(p0, 120);
  EXPECT_EQ(r.movimientos, (QStringList{"BAJAR1", "SUBIR0"}));
}

}  // namespace
}  // namespace vex

#include "rueda_test.moc"
