#pragma once
// The section forms that are the frame and their layout: work income, imputed income of
// transparent entities and the base reductions.
#include "entry/sections/formulario_seccion.h"

namespace vex {

// Section 1, one row per payer and perceptor.
class Trabajo : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  explicit Trabajo(PuertoMnt& puerto, QWidget* padre = nullptr);
  QList<ReglaValidacion> ReglasValidacion() const override;
};

// Section 7, one row per entity whose income is imputed to the taxpayer. Its pictures react to
// nothing; the bar labels take the clicks.
class TransFis : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  explicit TransFis(PuertoMnt& puerto, QWidget* padre = nullptr);
  QList<ReglaValidacion> ReglasValidacion() const override;
};

// Section 9, one row per reduction of the general base. Enter checks the letter of its NIFs.
class Reducciones : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  explicit Reducciones(PuertoMnt& puerto, QWidget* padre = nullptr);
  QList<ReglaValidacion> ReglasValidacion() const override;
};

}  // namespace vex
