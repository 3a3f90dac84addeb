#pragma once
// A register of three taxpayers of this application for the search windows: A1, B2 and C3
// (first names ANA, BEATRIZ and CARMEN, NIFs 3…, 1… and 2…), on the taxpayer form's office.
#include <QHeaderView>
#include <QTableView>
#include <QWheelEvent>

#include "tests/entry/register/entrada_datos_prueba.h"

namespace vex::prueba {

class BaseBusquedas : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    BDGeneral.Execute("DELETE FROM Contribuyentes");
    for (const auto& [codigo, nombre, nif] :
         {std::tuple{"A1", "ANA", "30000000L"}, {"B2", "BEATRIZ", "10000000Z"}, {"C3", "CARMEN", "20000000M"}}) {
      Contribuyente(codigo, QStringLiteral("APELLIDO") + codigo, 1);
      BDGeneral.Execute("UPDATE Contribuyentes SET Nombre = ?, Nif = ? WHERE Codigo = ?",
                        {QString::fromUtf8(nombre), QString::fromUtf8(nif), QString::fromUtf8(codigo)});
    }
    RsContribuyentes.Requery();
  }

  // A click on the heading of column c, where the user would click it.
  static void ClicCabecera(QTableView& grid, int c) {
    QHeaderView* h = grid.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 4, h->height() / 2));
  }
  // One wheel notch over the widget: negative towards the user.
  static void Rueda(QWidget* w, int y) {
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, y), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
  }
  // The texts of a grid column, top to bottom.
  static QStringList ColumnaGrid(const QTableView& grid, int c) {
    QStringList t;
    for (int f = 0; f < grid.model()->rowCount(); ++f) t << grid.model()->index(f, c).data().toString();
    return t;
  }
  static QString Actual(const QTableView& grid, int c = 0) {
    return grid.model()->index(grid.currentIndex().row(), c).data().toString();
  }
};

}  // namespace vex::prueba
