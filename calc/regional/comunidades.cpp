#include "calc/regional/comunidades.h"

#include "calc/core/estado_calculo.h"

namespace vex {

const std::vector<DatosComunidad>& Comunidades() {
  // Clearing order: 12, 4, 8, 17, 13, 6, 11, 7, 1, 5, 10, 3, 2; then the two without a group.
  static const std::vector<DatosComunidad> k = {
      {12, {1507, 1459, 1460, 1466, 1242}},
      {4, {1444, 1478, 1121, 1126}},
      {8, {1482, 1483, 1500, 1529, 1530}},
      {17, {355, 1294, 1138, 1417, 1418, 734}},
      {13, {1450, 1451, 1606}},
      {6, {1594, 1595, 1488, 1489, 780}},
      {11, {1465, 1295, 1505, 1146}},
      {7, {151, 1411, 1412}},
      {1, {427, 708, 709, 419, 1856}},
      {5, {712, 752, 753, 714, 1576}},
      {10, {1799, 124, 1798}},
      {3, {1706, 651, 417}},
      {2, {2018, 710, 675}},
      {9, {}},
      {16, {}},
  };
  return k;
}

const DatosComunidad* DatosDeComunidad(int comunidad) {
  for (const DatosComunidad& d : Comunidades())
    if (d.codigo == comunidad) return &d;
  return nullptr;
}

void LimpiarOtrasComunidades(EstadoCalculo& e, int columna, int comunidad) {
  for (const DatosComunidad& d : Comunidades())
    if (d.codigo != comunidad)
      for (int b : d.limpieza) e.Casillas(b, columna) = Currency();
}

void LimpiarCasillasComunes(EstadoCalculo& e, int columna) {
  for (int b : {713, 1433, 1128, 1598, 665, 1434, 1414, 1428, 1136}) e.Casillas(b, columna) = Currency();
}

}  // namespace vex
