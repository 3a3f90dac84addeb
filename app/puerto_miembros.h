#pragma once
// The family form's windows in a program: the register's pickers and contribution forms, and the
// contributions button of an edition whose form has it (app/anteriores/cotizaciones_miembros.h).
#include "entry/register/cotizaciones.h"

namespace vex {

struct VentanasEdicion;

class PuertoMiembrosPrograma : public PuertoMiembrosRegistro {
 public:
  // The edition's descriptor, which outlives the program.
  explicit PuertoMiembrosPrograma(const VentanasEdicion& ventanas) : ventanas_(ventanas) {}

  bool CotizacionesMiembroDisponible() const override;
  void CotizacionesMiembro(MiembrosUF& formulario) override;

 private:
  const VentanasEdicion& ventanas_;
};

}  // namespace vex
