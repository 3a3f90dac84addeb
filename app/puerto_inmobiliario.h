#pragma once
// The property form's and the depreciation dialog's additions in a program: the COVID expenses
// and the property selector of the earlier editions that have them (app/anteriores).
#include "entry/sections/inmobiliario.h"

namespace vex {

struct VentanasEdicion;

class PuertoInmobiliarioPrograma : public PuertoInmobiliario {
 public:
  // The edition's descriptor, which outlives the program.
  explicit PuertoInmobiliarioPrograma(const VentanasEdicion& ventanas) : ventanas_(ventanas) {}

  bool GastosCovidDisponible() const override;
  void GastosCovid(Inmobiliario& formulario) override;
  bool SelectorAccesoriosDisponible() const override;
  void SelectorAccesorios(QWidget& dialogo, QComboBox& cbIn) override;

 private:
  const VentanasEdicion& ventanas_;
};

}  // namespace vex
