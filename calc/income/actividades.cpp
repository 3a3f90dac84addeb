#include "calc/income/actividades.h"

#include "calc/core/calculo.h"
#include "calc/income/lectores.h"

namespace vex {

void InstalarActividades(PasosCalculo& pasos) {
  pasos.LeerActividadesDirectas = LectorActividadesDirectas(
      [](Calculo& c, const FilaDatos& fila, int columna, double proporcion, const QString&) {
        CalculoActividadDirecta(c.e, fila, columna, proporcion, c.tablasDelContribuyente);
      });
  pasos.LeerActividadesModulos = LectorActividadesModulos(
      [](Calculo& c, const FilaDatos& fila, int columna, double proporcion, const QString&) {
        CalculadorModulos(c, fila, columna, proporcion);
      });
  pasos.LeerActividadesAgrarias = LectorActividadesAgrarias(
      [](Calculo& c, const FilaDatos& fila, int columna, double proporcion, const QString&) {
        CalculadorAgrario(c.e, fila, columna, proporcion);
      });
}

}  // namespace vex
