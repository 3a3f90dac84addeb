#pragma once
// The family form's windows in a program: the register's pickers and contribution forms, the
// contributions button of an edition whose form has it (app/anteriores/cotizaciones_miembros.h)
// and the modem dialer of an edition with one.
#include "entry/register/cotizaciones.h"

namespace vex {

struct VentanasEdicion;

class PuertoMiembrosPrograma : public PuertoMiembrosRegistro {
 public:
  // The edition's descriptor, which outlives the program.
  explicit PuertoMiembrosPrograma(const VentanasEdicion& ventanas) : ventanas_(ventanas) {}

  bool CotizacionesMiembroDisponible() const override;
  void CotizacionesMiembro(MiembrosUF& formulario) override;
  // The modem of an edition that has one (app/anteriores/telefono.h).
  void MarcarTelefono(const QString& numero) override;

 private:
  const VentanasEdicion& ventanas_;
};

}  // namespace vex
