#pragma once
// Section 6: agricultural, livestock and forestry activities under objective estimation. A grid
// of product lines (income, yield index, yield), of which only those the kind of activity may
// have are enabled; each line's yield is its income times its index. Saving a row derives the
// declaration's flag and split columns from what was entered.
#include <QString>

#include "entry/engine/registro_mnt.h"
#include "entry/sections/formulario_seccion.h"

namespace vex {

// One product line of the grid: its caption and its three fields.
struct LineaProducto {
  int producto;
  const char* rotulo;
  int ingreso, indice, rendimiento;
};
// The 21 lines in grid order (products 2, 6, 9, 12 and 13 have an own-land and a leased-land line).
const LineaProducto (&LineasProducto())[21];

class Agrarias : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  explicit Agrarias(PuertoMnt& puerto, QWidget* padre = nullptr);

  // The yield of the line of a changed income or index field (line 16: of any of its fields).
  void CalRdtoModulo(int indice);
  // Field 4: enables the lines of the kind shown and zeroes the others' incomes and yields.
  void Cmp_Change(int indice) override;
  // Its checks, its derived columns (DerivadosAgrarias) and its lines on display.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) override;
  void MostrarExtra(jet::Recordset& rs) override;

 protected:
  bool PrimeraPresentacion() override;

 private:
  void LineasDeClave();
};

// The derived columns of a row being saved (in edit mode), from its columns.
void DerivadosAgrarias(QWidget& formulario, jet::Recordset& rs, PasosGrabar& pasos);

}  // namespace vex
