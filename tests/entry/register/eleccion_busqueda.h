#pragma once
// The user's choice in the register's search grid "BrwMnt", for a test's script: what the test
// decides from the browse and its rows is chosen in the real window as the user would choose it.
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QString>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>

#include "entry/engine/busqueda.h"
#include "entry/register/brw_mnt.h"
#include "platform/jet/dao.h"

namespace vex::prueba {

// The key of the row to choose, from the browse and its rows (standing on the grid's current
// row); empty, the user leaves the window.
using EleccionBusqueda = std::function<QString(const Busqueda& busqueda, jet::Recordset& filas)>;

// A key pressed on the grid.
inline void TeclaEnRejilla(QTableView& grid, Qt::Key tecla) {
  QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier);
  QCoreApplication::sendEvent(&grid, &pulsada);
}

// For Guion::Formulario("BrwMnt", ...): the row whose key the choice gives is made the grid's
// current row and Enter chooses it; an empty key is Esc. A key no row has fails the test and
// leaves the window.
inline std::function<void(QDialog&)> ElegirEnBusqueda(EleccionBusqueda eleccion) {
  return [eleccion = std::move(eleccion)](QDialog& d) {
    auto& ventana = static_cast<BrwMnt&>(d);
    QTableView* grid = ventana.Grid();
    jet::Recordset& filas = ventana.Filas();
    if (ventana.FilaActual() >= 0) filas.SetAbsolutePosition(ventana.FilaActual());
    const QString clave = eleccion(ventana.Definicion(), filas);
    int fila = -1;
    for (int i = 0; !clave.isEmpty() && i < grid->model()->rowCount(); ++i) {
      filas.SetAbsolutePosition(i);
      if (ClaveBusqueda(ventana.Definicion().tipo, filas) == clave) {
        fila = i;
        break;
      }
    }
    if (!clave.isEmpty() && fila < 0) ADD_FAILURE() << "no row of the grid has the key " << clave.toStdString();
    if (fila < 0) {
      TeclaEnRejilla(*grid, Qt::Key_Escape);
      return;
    }
    grid->setCurrentIndex(grid->model()->index(fila, 0));
    TeclaEnRejilla(*grid, Qt::Key_Return);
  };
}

}  // namespace vex::prueba
